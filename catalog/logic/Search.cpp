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
#include <deque>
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

// Helper threads that run the tasks posted, in the order posted (a task posted first goes ahead
// of those waiting); the thread that waits for a
// result runs the tasks still waiting too, so without helpers all runs in order on it. Ending
// the pool drops the tasks not begun and waits for those begun.
class CatalogSearch::Pool {
 public:
  explicit Pool(int helpers) {
    for (int i = 0; i < helpers; ++i) threads_.emplace_back([this] { help(); });
  }
  ~Pool() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
      tasks_.clear();
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }
  // first: ahead of the tasks waiting (the rest of a folder begun before the next folders).
  void post(std::function<void()> task, bool first = false) {
    {
      std::lock_guard lock(mutex_);
      if (first) tasks_.push_front(std::move(task));
      else tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
  }
  // Runs waiting tasks here, or waits for the helpers, until done() (read under the pool's lock;
  // a task sets what it reads before it returns).
  template <typename Done>
  void waitUntil(Done&& done) {
    std::unique_lock lock(mutex_);
    while (!done()) {
      if (tasks_.empty()) {
        finished_.wait(lock);
        continue;
      }
      runOne(lock);
    }
  }

 private:
  void runOne(std::unique_lock<std::mutex>& lock) {
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    lock.unlock();
    task();
    task = nullptr;
    lock.lock();
    finished_.notify_all();
  }
  void help() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || !tasks_.empty(); });
      if (stop_) return;
      runOne(lock);
    }
  }
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  std::deque<std::function<void()>> tasks_;
  bool stop_ = false;
};

namespace {

// What the reading of one info file gave: its comment, and for the index its stamp and the
// entry of the old index it was listed under (null: none).
struct Read {
  const store::InfoIndex::Entry* old = nullptr;
  std::optional<store::FileStamp> stamp;
  QByteArray comment;
  bool fromIndex = false;  // the old entry holds: the file was not read
};

// Files of one folder read by one task.
constexpr qsizetype kFilesPerTask = 256;
// Folders handed to the pool ahead of the one being matched, per thread.
constexpr size_t kFoldersAheadPerThread = 4;

}  // namespace

// One folder of the search: listed and read on the pool's threads (its files in runs of
// kFilesPerTask, each run a task of its own), matched on the search's thread once done. The
// tasks touch only their job.
struct CatalogSearch::Job {
  Folder folder;
  bool comments = false;
  QString indexFolder;  // empty: no index
  std::unique_ptr<store::OpenFolder> open;
  // The folder's index: as found (none when missing or unusable) and as it will be written.
  bool indexing = false;
  std::optional<store::InfoIndex> oldIndex;
  store::InfoIndex newIndex;
  QStringList files;
  std::vector<Read> reads;
  std::atomic<qsizetype> unread{0};  // runs of files not read yet
  std::atomic<bool> done{false};

  void list();
  void readRun(qsizetype from, qsizetype to);
  void finish();
};

// Opens the folder and lists its info files: the index's list while the folder keeps the stamp
// it was listed with, else the folder's.
void CatalogSearch::Job::list() {
  if (folder.host.isEmpty()) return;
  // The folder stays open while its files are read: each is opened by its name alone.
  open = std::make_unique<store::OpenFolder>(folder.host);
  // The folder's stamp comes before its listing: a change after it gives a later stamp.
  const std::optional<store::FileStamp> stamp = comments && !indexFolder.isEmpty() ? open->stamp() : std::nullopt;
  indexing = stamp.has_value();
  if (indexing) {
    oldIndex = store::InfoIndex::load(indexFolder, folder.host);
    newIndex.folder = folder.host;
    newIndex.stamp = *stamp;
    if (oldIndex && oldIndex->listingHolds && oldIndex->stamp == *stamp && store::InfoIndex::settled(*stamp)) {
      files.reserve(oldIndex->entries.size());
      for (const store::InfoIndex::Entry& e : oldIndex->entries) files.append(e.name);
      newIndex.listingHolds = true;
      return;
    }
  }
  bool onlyFiles = true;
  for (const QString& f : open->filesMatching(u"*.txt"_s, &onlyFiles).value_or(QStringList()))
    if (!f.startsWith(u'.') && f.compare(u"pagefile.sys"_s, Qt::CaseInsensitive) != 0 && f.size() > 4)
      files.append(f);
  // A listing of regular files only: while the folder keeps its stamp, every name stays the same
  // file of the same kind (a link could come to lead to a folder without the folder changing).
  if (indexing) newIndex.listingHolds = onlyFiles && store::InfoIndex::settled(*stamp);
}

// The comments of files [from, to): from the index while the file keeps the stamp it was read
// with, else from the file (unreadable counts as empty).
void CatalogSearch::Job::readRun(qsizetype from, qsizetype to) {
  for (qsizetype i = from; i < to; ++i) {
    Read& read = reads[size_t(i)];
    const QString& file = files[i];
    if (indexing) {
      // Every file is stamped, also when the folder keeps its stamp: a file rewritten in place
      // (an editor saving over it) changes its own stamp, never its folder's.
      read.stamp = open->stamp(file);
      if (read.old && read.old->known && read.stamp && read.old->stamp == *read.stamp) {
        read.fromIndex = true;
        read.comment = read.old->comment;
        continue;
      }
    }
    // Taken after the stamp: a change in between gives the file a later stamp, read again next time.
    read.comment = common::info::commentBytes(open->read(file).value_or(QByteArray()));
  }
  if (--unread == 0) finish();
}

// Once every file has been read: the index takes each file's entry in listing order and is
// written when it changed; the folder is closed.
void CatalogSearch::Job::finish() {
  if (indexing) {
    newIndex.entries.reserve(files.size());
    for (qsizetype i = 0; i < files.size(); ++i) {
      const Read& read = reads[size_t(i)];
      if (read.fromIndex) {
        newIndex.entries.append(*read.old);
        continue;
      }
      store::InfoIndex::Entry entry;
      entry.name = files[i];
      entry.comment = read.comment;
      if (read.stamp && store::InfoIndex::settled(*read.stamp)) {
        entry.known = true;
        entry.stamp = *read.stamp;
      }
      newIndex.entries.append(std::move(entry));
    }
    if (!oldIndex || !(*oldIndex == newIndex)) newIndex.save(indexFolder);
    oldIndex.reset();
    newIndex = {};
  }
  open.reset();
  done = true;
}

CatalogSearch::CatalogSearch() : threads_(std::clamp(QThread::idealThreadCount(), 1, kMostThreads)) {}
CatalogSearch::~CatalogSearch() { cancel(); }

void CatalogSearch::start(const CatalogPaths& paths, const SearchQuery& query) {
  cancel();
  paths_ = paths;
  query_ = query;
  first_ = WordMatcher(query.word1);
  second_ = WordMatcher(query.word2);
  memo_.clear();
  diskValues_ = std::make_unique<store::DiskValues>(paths.diskEntryFile);
  for (const QString& name : store::subFolders(paths.catalogFolder).value_or(QStringList()))
    if (name.size() == 8) disks_.append(name.toUpper());
  std::sort(disks_.begin(), disks_.end());
  running_ = !query.word1.isEmpty() && (query.names || query.comments);
  if (running_) pool_ = std::make_unique<Pool>(threads_ - 1);
}

void CatalogSearch::cancel() {
  running_ = false;
  pool_.reset();  // first: the tasks begun end before their jobs go
  jobs_.clear();
  fileAt_ = 0;
  disks_.clear();
  folders_.clear();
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

// Hands folders to the pool until enough are ahead, opening disks as their folders are needed.
void CatalogSearch::postFolders(int* budget) {
  while (jobs_.size() < kFoldersAheadPerThread * size_t(threads_) && *budget > 0) {
    if (folders_.isEmpty()) {
      if (disks_.isEmpty()) return;
      --*budget;
      expandDisk(disks_.takeFirst());
      continue;
    }
    auto job = std::make_shared<Job>();
    job->folder = folders_.takeFirst();
    job->comments = query_.comments;
    job->indexFolder = indexFolder_;
    jobs_.push_back(job);
    Pool* pool = pool_.get();
    pool->post([job, pool] {
      job->list();
      const qsizetype n = job->comments && job->open ? job->files.size() : 0;
      if (n == 0) {
        job->finish();
        return;
      }
      job->reads.resize(size_t(n));
      if (job->oldIndex) {  // both in listing order
        const auto& entries = job->oldIndex->entries;
        qsizetype at = 0;
        for (qsizetype i = 0; i < n; ++i) {
          while (at < entries.size() && entries[at].name < job->files[i]) ++at;
          if (at < entries.size() && entries[at].name == job->files[i]) job->reads[size_t(i)].old = &entries[at];
        }
      }
      // A large folder is read by several threads: its later runs are tasks of their own.
      const qsizetype runs = (n + kFilesPerTask - 1) / kFilesPerTask;
      job->unread = runs;
      for (qsizetype r = 1; r < runs; ++r)
        pool->post([job, r, n] { job->readRun(r * kFilesPerTask, std::min(n, (r + 1) * kFilesPerTask)); }, true);
      job->readRun(0, std::min(n, kFilesPerTask));
    });
  }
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

bool CatalogSearch::step(int budget, QList<SearchHit>* hits) {
  while (running_ && budget > 0) {
    postFolders(&budget);
    if (jobs_.empty()) {
      if (!folders_.isEmpty() || !disks_.isEmpty()) continue;  // the budget ran out opening disks
      cancel();
      break;
    }
    Job& job = *jobs_.front();
    pool_->waitUntil([&job] { return job.done.load(); });
    // Each step matches what its budget allows, in listing order; a folder counts as one file.
    const qsizetype count = std::min<qsizetype>(budget, job.files.size() - fileAt_);
    budget -= int(count);
    for (qsizetype i = fileAt_; i < fileAt_ + count; ++i) {
      const QString name = job.files[i].chopped(4);
      if (test(name, job.comments && !job.reads.empty() ? job.reads[size_t(i)].comment : QByteArray()))
        hits->append({name, job.folder.place, job.folder.entry});
    }
    fileAt_ += count;
    if (fileAt_ == job.files.size() && budget > 0) {
      --budget;
      jobs_.pop_front();
      fileAt_ = 0;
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
