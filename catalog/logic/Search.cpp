#include "catalog/logic/Search.h"

#include "catalog/logic/Grid.h"
#include "catalog/store/DiskEntry.h"
#include "catalog/store/Listing.h"
#include "catalog/store/OpenFolder.h"
#include "common/InfoFile.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/windows.h"

#include <algorithm>

namespace catalog {

using namespace Qt::Literals::StringLiterals;

QString hitText(const SearchHit& hit, bool byFolder) {
  return byFolder ? hit.place + u" / "_s + hit.name : hit.name + u" / "_s + hit.place;
}

WordMatcher::WordMatcher(const QString& word) : folded_(platform::codepage::foldForCompare(word)) {
  static const QString wild = u"*?#["_s;
  if (std::any_of(word.begin(), word.end(), [](QChar c) { return wild.contains(c); }))
    pattern_ = u'*' + word + u'*';
}

bool WordMatcher::matches(const QString& text, const QString& foldedText) const {
  if (foldedText.contains(folded_)) return true;
  return !pattern_.isEmpty() && platform::windows::likeMatch(text, pattern_);
}

QString searchedText(const SearchQuery& q, const QString& name, const QString& commentWords) {
  return (q.names ? name : QString()) + (q.comments ? commentWords : QString());
}

CatalogSearch::CatalogSearch() = default;
CatalogSearch::~CatalogSearch() = default;

void CatalogSearch::start(const CatalogPaths& paths, const SearchQuery& query) {
  paths_ = paths;
  query_ = query;
  first_ = WordMatcher(query.word1);
  second_ = WordMatcher(query.word2);
  disks_.clear();
  folders_.clear();
  files_.clear();
  open_.reset();
  diskValues_ = std::make_unique<store::DiskValues>(paths.diskEntryFile);
  for (const QString& name : store::subFolders(paths.catalogFolder).value_or(QStringList()))
    if (name.size() == 8) disks_.append(name.toUpper());
  std::sort(disks_.begin(), disks_.end());
  running_ = !query.word1.isEmpty() && (query.names || query.comments);
}

void CatalogSearch::cancel() {
  running_ = false;
  disks_.clear();
  folders_.clear();
  files_.clear();
  open_.reset();
}

void CatalogSearch::expandDisk(const QString& serial) {
  const std::optional<store::DiskValue> disk = diskValues_->find(serial);
  if (!disk || disk->nickname.isEmpty()) return;
  const QString& nickname = disk->nickname;
  const QString diskFolder = paths_.catalogFolder + serial + u'\\';
  if (disk->root) folders_.append({diskFolder, nickname, nickname});
  if (disk->count != 0)
    for (const QString& sub : store::subFolders(diskFolder).value_or(QStringList()))
      folders_.append({diskFolder + sub + u'\\', nickname + u'\\' + sub.toUpper(), nickname + u'\\' + sub});
}

bool CatalogSearch::test(const QString& file, QString* name) const {
  *name = file.chopped(4);
  QString comment;
  if (query_.comments) {
    // unreadable counts as empty
    comment = platform::codepage::fromCp932(common::info::commentBytes(open_->read(file).value_or(QByteArray())));
  }
  const QString text = searchedText(query_, *name, comment);
  const QString folded = platform::codepage::foldForCompare(text);
  const bool a = first_.matches(text, folded);
  if (query_.mode == u"OR"_s) return a || second_.matches(text, folded);
  if (query_.mode == u"AND"_s) return a && second_.matches(text, folded);
  return a;
}

bool CatalogSearch::step(int budget, QList<SearchHit>* hits) {
  while (running_ && budget > 0) {
    if (!files_.isEmpty()) {
      const QString file = files_.takeFirst();
      --budget;
      QString name;
      if (test(file, &name)) hits->append({name, current_.place, current_.entry});
    } else if (!folders_.isEmpty()) {
      current_ = folders_.takeFirst();
      --budget;
      // One lookup of the host folder; the names listed are its own, so they join it as they are.
      current_.host = platform::paths::toHost(current_.path);
      if (current_.host.endsWith(u'/')) current_.host.chop(1);
      open_.reset();
      if (current_.host.isEmpty()) continue;
      // The folder stays open while its files are read: each is opened by its name alone.
      open_ = std::make_unique<store::OpenFolder>(current_.host);
      for (const QString& f : open_->filesMatching(u"*.txt"_s).value_or(QStringList()))
        if (!f.startsWith(u'.') && f.compare(u"pagefile.sys"_s, Qt::CaseInsensitive) != 0 && f.size() > 4)
          files_.append(f);
    } else if (!disks_.isEmpty()) {
      --budget;
      expandDisk(disks_.takeFirst());
    } else {
      running_ = false;
      open_.reset();
    }
  }
  return running_;
}

}  // namespace catalog

namespace catalog {

int findVideo(const QStringList& files, const QString& name) {
  for (int i = 0; i < files.size(); ++i)
    if (files[i].chopped(std::min<qsizetype>(4, files[i].size())).compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

int scrollForItem(int item, int displayMode, int value, int visibleHeight, int maximum) {
  const int height = grid::geometry(displayMode).rowHeight;
  const int top = grid::cellY0(displayMode, item);
  if (value > top + height - 80 || value < top - visibleHeight + 80) return std::min(top, maximum);
  return value;
}

}  // namespace catalog
