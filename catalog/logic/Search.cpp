#include "catalog/logic/Search.h"

#include "catalog/logic/Grid.h"
#include "catalog/store/DiskEntry.h"
#include "catalog/store/Listing.h"
#include "catalog/store/OpenFolder.h"
#include "common/InfoFile.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/windows.h"

#include <QThread>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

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

// Helper threads that take the items of a run in small runs of their own, beside the thread
// that started it. A helper woken late finds the run closed and waits for the next.
class CatalogSearch::Pool {
 public:
  explicit Pool(int helpers) {
    for (int i = 0; i < helpers; ++i) threads_.emplace_back([this] { help(); });
  }
  ~Pool() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }
  // Calls work(i) once for every i below count and returns when every call has returned.
  void run(qsizetype count, const std::function<void(qsizetype)>& work) {
    {
      std::lock_guard lock(mutex_);
      work_ = &work;
      count_ = count;
      next_ = 0;
      accepting_ = true;
      ++generation_;
    }
    wake_.notify_all();
    take(work, count);
    std::unique_lock lock(mutex_);
    accepting_ = false;
    // Every item has been taken; those still working finish theirs.
    idle_.wait(lock, [this] { return active_ == 0; });
    work_ = nullptr;
  }

 private:
  static constexpr qsizetype kRun = 4;
  void take(const std::function<void(qsizetype)>& work, qsizetype count) {
    for (qsizetype i; (i = next_.fetch_add(kRun)) < count;)
      for (qsizetype j = i; j < std::min(i + kRun, count); ++j) work(j);
  }
  void help() {
    quint64 seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stop_ || (accepting_ && generation_ != seen); });
      if (stop_) return;
      seen = generation_;
      ++active_;
      const std::function<void(qsizetype)>& work = *work_;
      const qsizetype count = count_;
      lock.unlock();
      take(work, count);
      lock.lock();
      if (--active_ == 0) idle_.notify_all();
    }
  }
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  const std::function<void(qsizetype)>* work_ = nullptr;
  qsizetype count_ = 0;
  std::atomic<qsizetype> next_{0};
  quint64 generation_ = 0;
  int active_ = 0;
  bool accepting_ = false;
  bool stop_ = false;
};

CatalogSearch::CatalogSearch() : threads_(std::clamp(QThread::idealThreadCount(), 1, kMostThreads)) {}
CatalogSearch::~CatalogSearch() = default;

void CatalogSearch::start(const CatalogPaths& paths, const SearchQuery& query) {
  paths_ = paths;
  query_ = query;
  first_ = WordMatcher(query.word1);
  second_ = WordMatcher(query.word2);
  disks_.clear();
  folders_.clear();
  files_.clear();
  fileAt_ = 0;
  reads_.clear();
  readFrom_ = 0;
  open_.reset();
  pool_.reset();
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
  fileAt_ = 0;
  reads_.clear();
  readFrom_ = 0;
  open_.reset();
  pool_.reset();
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
// stamp it was read with, else from the file (unreadable counts as empty). Runs on the pool's
// threads: it reads the folder and the old index, and writes only into its own Read.
void CatalogSearch::readOne(const QString& file, Read& read) const {
  if (indexing_) {
    // Every file is stamped, also when the folder keeps its stamp: a file rewritten in place
    // (an editor saving over it) changes its own stamp, never its folder's.
    read.stamp = open_->stamp(file);
    if (read.old && read.old->known && read.stamp && read.old->stamp == *read.stamp) {
      read.fromIndex = true;
      read.comment = read.old->comment;
      return;
    }
  }
  // Taken after the stamp: a change in between gives the file a later stamp, read again next time.
  read.comment = common::info::commentBytes(open_->read(file).value_or(QByteArray()));
}

// The read file's entry goes into the new index, in listing order; its comment comes back.
const QByteArray& CatalogSearch::keep(const QString& file, Read& read) {
  if (!indexing_) return read.comment;
  if (read.fromIndex) {
    newIndex_.entries.append(*read.old);
    return read.comment;
  }
  store::InfoIndex::Entry entry;
  entry.name = file;
  entry.comment = read.comment;
  if (read.stamp && store::InfoIndex::settled(*read.stamp)) {
    entry.known = true;
    entry.stamp = *read.stamp;
  }
  newIndex_.entries.append(std::move(entry));
  return read.comment;
}

// The next count files of the current folder, read side by side into reads_ (the entries of the
// old index they were listed under found first, as both are in listing order).
void CatalogSearch::readFiles(qsizetype count) {
  reads_.fill(Read(), count);
  readFrom_ = fileAt_;
  if (!open_) return;  // a folder that is not there: every comment empty
  if (indexing_ && oldIndex_) {
    const auto& entries = oldIndex_->entries;
    for (qsizetype i = 0; i < count; ++i) {
      const QString& file = files_[fileAt_ + i];
      while (oldAt_ < entries.size() && entries[oldAt_].name < file) ++oldAt_;
      if (oldAt_ < entries.size() && entries[oldAt_].name == file) reads_[i].old = &entries[oldAt_];
    }
  }
  const std::function<void(qsizetype)> work = [this](qsizetype i) { readOne(files_[fileAt_ + i], reads_[i]); };
  // A few files are not worth waking the helpers for.
  if (threads_ <= 1 || count < 8) {
    for (qsizetype i = 0; i < count; ++i) work(i);
    return;
  }
  if (!pool_) pool_ = std::make_unique<Pool>(threads_ - 1);
  pool_->run(count, work);
}

// Once every file of the folder has been read: its index is written when it changed.
void CatalogSearch::finishFolder() {
  if (indexing_ && allRead() && (!oldIndex_ || !(*oldIndex_ == newIndex_))) newIndex_.save(indexFolder_);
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

bool CatalogSearch::test(const QString& name, const QByteArray& bytes) {
  if (!query_.comments) return matches(searchedText(query_, name, {}));
  // A catalog's comments repeat (the offered words): the same bytes decode to the same text,
  // and when the comment alone is searched they give the same answer. Kept for one search,
  // within a bound.
  if (memo_.size() > kMemoEntries) memo_.clear();
  auto it = memo_.constFind(bytes);
  if (it == memo_.cend()) {
    Memo m{platform::codepage::fromCp932(bytes), false};
    if (!query_.names) m.match = matches(searchedText(query_, name, m.text));
    it = memo_.insert(bytes, m);
  }
  return query_.names ? matches(searchedText(query_, name, it->text)) : it->match;
}

// Opens the current folder and lists its info files: the index's list while the folder keeps
// the stamp it was listed with, else the folder's.
void CatalogSearch::listFolder() {
  open_.reset();
  files_.clear();
  fileAt_ = 0;
  reads_.clear();
  readFrom_ = 0;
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
    if (!allRead()) {
      // The files are read ahead of the matching, a run of them at once; each step matches
      // what its budget allows.
      if (query_.comments && fileAt_ >= readFrom_ + reads_.size()) readFiles(std::min(kReadAhead, files_.size() - fileAt_));
      const qsizetype count = std::min<qsizetype>(budget, query_.comments ? readFrom_ + reads_.size() - fileAt_
                                                                          : files_.size() - fileAt_);
      budget -= int(count);
      for (qsizetype i = 0; i < count; ++i) {
        const QString& file = files_[fileAt_ + i];
        const QString name = file.chopped(4);
        if (test(name, query_.comments ? keep(file, reads_[fileAt_ + i - readFrom_]) : QByteArray()))
          hits->append({name, current_.place, current_.entry});
      }
      fileAt_ += count;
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
      pool_.reset();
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
