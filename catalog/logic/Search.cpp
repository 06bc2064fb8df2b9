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
  indexing_ = false;
  oldIndex_.reset();
  memo_.clear();
  diskValues_ = std::make_unique<store::DiskValues>(paths.diskEntryFile);
  for (const QString& name : store::subFolders(paths.catalogFolder).value_or(QStringList()))
    if (name.size() == 8) disks_.append(name.toUpper());
  std::sort(disks_.begin(), disks_.end());
  running_ = !query.word1.isEmpty() && (query.names || query.comments);
}

void CatalogSearch::cancel() {
  running_ = false;
  indexing_ = false;
  oldIndex_.reset();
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
  // One lookup of the disk's host folder: its folders' names are its own entries, so each joins
  // it as it is (the lookup of the longer path would find each by that same name).
  const QString diskHost = platform::paths::toHost(diskFolder);
  auto hostOf = [&diskHost](const QString& sub) {
    QString host = diskHost.isEmpty() || sub.isEmpty() ? diskHost
                   : diskHost.endsWith(u'/')                ? diskHost + sub
                                                            : diskHost + u'/' + sub;
    if (host.endsWith(u'/')) host.chop(1);
    return host;
  };
  if (disk->root) folders_.append({diskFolder, nickname, nickname, hostOf({})});
  if (disk->count == 0 || diskHost.isEmpty()) return;
  for (const QString& sub : store::OpenFolder(diskHost).folders().value_or(QStringList()))
    folders_.append({diskFolder + sub + u'\\', nickname + u'\\' + sub.toUpper(), nickname + u'\\' + sub, hostOf(sub)});
}

// The comment of an info file of the current folder: from the index while the file keeps the
// stamp it was read with, else from the file (unreadable counts as empty).
QByteArray CatalogSearch::commentBytes(const QString& file) {
  if (!indexing_) return common::info::commentBytes(open_->read(file).value_or(QByteArray()));
  const std::optional<store::FileStamp> stamp = open_->stamp(file);
  const store::InfoIndex::Entry* old = nullptr;
  if (oldIndex_) {  // both in listing order
    const auto& entries = oldIndex_->entries;
    while (oldAt_ < entries.size() && entries[oldAt_].name < file) ++oldAt_;
    if (oldAt_ < entries.size() && entries[oldAt_].name == file) old = &entries[oldAt_];
  }
  if (old && old->known && stamp && old->stamp == *stamp) {
    newIndex_.entries.append(*old);
    return old->comment;
  }
  store::InfoIndex::Entry entry;
  entry.name = file;
  // Taken after the stamp: a change in between gives the file a later stamp, read again next time.
  entry.comment = common::info::commentBytes(open_->read(file).value_or(QByteArray()));
  if (stamp && store::InfoIndex::settled(*stamp)) {
    entry.known = true;
    entry.stamp = *stamp;
  }
  newIndex_.entries.append(entry);
  return entry.comment;
}

// Once every file of the folder has been read: its index is written when it changed.
void CatalogSearch::finishFolder() {
  if (indexing_ && files_.isEmpty() && (!oldIndex_ || !(*oldIndex_ == newIndex_))) newIndex_.save(indexFolder_);
  indexing_ = false;
  oldIndex_.reset();
  newIndex_ = {};
}

bool CatalogSearch::matches(const QString& text) const {
  const QString folded = platform::codepage::foldForCompare(text);
  const bool a = first_.matches(text, folded);
  if (query_.mode == u"OR"_s) return a || second_.matches(text, folded);
  if (query_.mode == u"AND"_s) return a && second_.matches(text, folded);
  return a;
}

bool CatalogSearch::test(const QString& file, QString* name) {
  *name = file.chopped(4);
  if (!query_.comments) return matches(searchedText(query_, *name, {}));
  const QByteArray bytes = commentBytes(file);
  // A catalog's comments repeat (the offered words): the same bytes decode to the same text,
  // and when the comment alone is searched they give the same answer. Kept for one search,
  // within a bound.
  if (memo_.size() > kMemoEntries) memo_.clear();
  auto it = memo_.constFind(bytes);
  if (it == memo_.cend()) {
    Memo m{platform::codepage::fromCp932(bytes), false};
    if (!query_.names) m.match = matches(searchedText(query_, *name, m.text));
    it = memo_.insert(bytes, m);
  }
  return query_.names ? matches(searchedText(query_, *name, it->text)) : it->match;
}

// Opens the current folder and lists its info files: the index's list while the folder keeps
// the stamp it was listed with, else the folder's.
void CatalogSearch::listFolder() {
  open_.reset();
  if (current_.host.isEmpty()) return;
  // The folder stays open while its files are read: each is opened by its name alone.
  open_ = std::make_unique<store::OpenFolder>(current_.host);
  // The folder's stamp comes before its listing: a change after it gives a later stamp.
  const std::optional<store::FileStamp> stamp =
      query_.comments && !indexFolder_.isEmpty() ? open_->stamp() : std::nullopt;
  indexing_ = stamp.has_value();
  if (indexing_) {
    oldIndex_ = store::InfoIndex::load(indexFolder_, current_.host);
    oldAt_ = 0;
    newIndex_ = store::InfoIndex();
    newIndex_.folder = current_.host;
    newIndex_.stamp = *stamp;
    if (oldIndex_ && oldIndex_->listingHolds && oldIndex_->stamp == *stamp && store::InfoIndex::settled(*stamp)) {
      for (const store::InfoIndex::Entry& e : oldIndex_->entries) files_.append(e.name);
      newIndex_.listingHolds = true;
      newIndex_.entries.reserve(files_.size());
      return;
    }
  }
  bool onlyFiles = true;
  for (const QString& f : open_->filesMatching(u"*.txt"_s, &onlyFiles).value_or(QStringList()))
    if (!f.startsWith(u'.') && f.compare(u"pagefile.sys"_s, Qt::CaseInsensitive) != 0 && f.size() > 4)
      files_.append(f);
  // A listing of regular files only: while the folder keeps its stamp, every name stays the same
  // file of the same kind (a link could come to lead to a folder without the folder changing).
  if (!indexing_) return;
  newIndex_.listingHolds = onlyFiles && store::InfoIndex::settled(*stamp);
  newIndex_.entries.reserve(files_.size());
}

bool CatalogSearch::step(int budget, QList<SearchHit>* hits) {
  while (running_ && budget > 0) {
    if (!files_.isEmpty()) {
      const QString file = files_.takeFirst();
      --budget;
      QString name;
      if (test(file, &name)) hits->append({name, current_.place, current_.entry});
    } else if (!folders_.isEmpty()) {
      finishFolder();
      current_ = folders_.takeFirst();
      --budget;
      listFolder();
    } else if (!disks_.isEmpty()) {
      --budget;
      expandDisk(disks_.takeFirst());
    } else {
      finishFolder();
      running_ = false;
      open_.reset();
    }
  }
  return running_;
}

}  // namespace catalog

namespace catalog {

int scrollForItem(int item, int displayMode, int value, int visibleHeight, int maximum) {
  const int height = grid::geometry(displayMode).rowHeight;
  const int top = grid::cellY0(displayMode, item);
  if (value > top + height - 80 || value < top - visibleHeight + 80) return std::min(top, maximum);
  return value;
}

}  // namespace catalog
