#pragma once
// Searching the catalog: every video info file of every registered disk, by file name and/or
// comment words, with one word or two joined by OR or AND. It reads only the catalog folder,
// so it works with every medium absent. Long work as start/step/cancel: the window drives the
// steps from its event loop and shows the hits of each step as they come.
#include "catalog/logic/CatalogState.h"
#include "catalog/store/InfoIndex.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <deque>
#include <memory>
#include <optional>

namespace catalog::store {
class DiskValues;
}

namespace catalog {

struct SearchQuery {
  bool names = true;      // search the file names
  bool comments = false;  // search the comment words of the info files
  QString word1;
  QString word2;
  QString mode;  // empty, "OR" or "AND"
};

// A found video: its base name and its place label (NICK, or NICK\FOLDER).
struct SearchHit {
  QString name;
  QString place;
  QString entry;  // the catalog list entry without its mark (the folder as it is named)
  bool operator==(const SearchHit&) const = default;
};
// The result item's text: "name / place", or "place / name" when ordered by folder.
QString hitText(const SearchHit& hit, bool byFolder);

// A word matches a text when the text contains it, compared without regard to case, width or
// kana type, or when the text contains a run that matches it as a wildcard pattern ("*", "?",
// "#", "[...]"). A bracket that does not close is a plain character.
class WordMatcher {
 public:
  explicit WordMatcher(const QString& word);
  bool matches(const QString& text, const QString& foldedText) const;
  bool empty() const { return folded_.isEmpty(); }

 private:
  QString folded_;
  QString pattern_;  // "*" + word + "*", or empty when the word holds no wildcard
};

// The text searched for a video: its name (when names are searched) followed directly by its
// comment words (when comments are searched).
QString searchedText(const SearchQuery& q, const QString& name, const QString& commentWords);

class CatalogSearch {
 public:
  CatalogSearch();
  ~CatalogSearch();
  // Starts over; nothing is read until step().
  void start(const CatalogPaths& paths, const SearchQuery& query);
  // Does up to `budget` files' worth of work and appends the hits found to *hits. False when
  // the search has ended (all read or cancelled).
  bool step(int budget, QList<SearchHit>* hits);
  void cancel();
  bool running() const { return running_; }
  // Where a comment search keeps its derived index of the info files (one file per catalog
  // folder, store/InfoIndex): a folder of this machine, outside the catalog. Empty (the
  // default): none, every info file is read.
  void setIndexFolder(const QString& hostFolder) { indexFolder_ = hostFolder; }
  // Threads that list the folders and read the info files at once (this one among them): the
  // folders ahead of the one being matched are listed and read side by side (a large folder in
  // runs of files), and the hits are taken in their order, so the hits and the index are those
  // of one thread. By default the machine's cores, up to kMostThreads; set before start().
  void setThreads(int threads) { threads_ = std::max(1, threads); }
  static constexpr int kMostThreads = 16;

 private:
  class Pool;
  struct Folder {
    QString path;   // Windows path ending with "\"
    QString place;  // NICK or NICK\FOLDER
    QString entry;
    QString host;   // its host folder (empty: none)
  };
  struct Job;
  void expandDisk(const QString& serial);
  void postFolders(int* budget);
  bool test(const QString& file, const QByteArray& comment);
  bool matches(const QString& text) const;

  CatalogPaths paths_;
  SearchQuery query_;
  WordMatcher first_{QString()};
  WordMatcher second_{QString()};
  QStringList disks_;       // serials still to open
  QList<Folder> folders_;   // folders still to hand to the pool
  // The folders handed to the pool, in order; the first is being matched from fileAt_ on.
  std::deque<std::shared_ptr<Job>> jobs_;
  qsizetype fileAt_ = 0;
  int threads_ = 1;
  std::unique_ptr<Pool> pool_;  // while a search runs
  std::unique_ptr<store::DiskValues> diskValues_;  // Disk_Ent.ini as the search started
  bool running_ = false;
  QString indexFolder_;
  // Comments met in this search: the text of their bytes and, when the comment alone is
  // searched, the answer.
  struct Memo {
    QString text;
    bool match = false;
  };
  QHash<QByteArray, Memo> memo_;
  static constexpr qsizetype kMemoEntries = 20000;
};

}  // namespace catalog

namespace catalog {

// The scroll value that brings item i of the grid into view (the grid's rows, grid::geometry).
// The value is kept when the item is in view.
int scrollForItem(int item, int displayMode, int value, int visibleHeight, int maximum);

}  // namespace catalog
