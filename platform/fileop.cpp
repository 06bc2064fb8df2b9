/*
 * Copies, moves, renames or deletes a file or folder tree as a job that is planned first and then
 * carried out in small steps. start() settles the target, asks the user and fills items_; each
 * step() then does one item, or one chunk of a file, so a caller can show progress or cancel in
 * between. Files are written under a partial name and renamed into place when complete. Each way
 * of ending passes through stopWith(), which cleans up and sets the result. runJob() drives a
 * whole job, through a presenter when one is set.
 */
#include "platform/fileop.h"

#include "platform/dialogs.h"
#include "platform/files.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::files {
namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

// lstat does not follow links, so a link that leads nowhere still counts as an existing entry.
bool entryExists(const QString& path) {
  struct stat st {};
  return ::lstat(native(path).constData(), &st) == 0;
}

// isDir() follows links, hence the second test: a link to a folder is handled as a link, and
// removal never descends into the folder it points to.
bool isRealDir(const QString& path) {
  const QFileInfo fi(path);
  return fi.isDir() && !fi.isSymLink();
}

QStringList childrenOf(const QString& dir) {
  QStringList names = QDir(dir).entryList(
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
  std::sort(names.begin(), names.end());
  return names;
}

bool ask(const QString& question, const QString& title) {
  return dialogs::msgBox(question, dialogs::YesNo | dialogs::Question, title) == dialogs::IdYes;
}

bool confirmOverwrite(const QString& target) {
  const QString name = QFileInfo(target).fileName();
  const QString text = isRealDir(target)
      ? QStringLiteral("このフォルダには既に「") + name + QStringLiteral("」フォルダがあります。\n"
                                                     "中のファイルを置き換えますか？")
      : QStringLiteral("「") + name + QStringLiteral("」は既にあります。\n置き換えますか？");
  return ask(text, QStringLiteral("上書きの確認"));
}

bool confirmDelete(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  const QString text = isRealDir(path)
      ? QStringLiteral("フォルダ「") + name + QStringLiteral("」とその内容をすべて削除しますか？")
      : QStringLiteral("「") + name + QStringLiteral("」を削除しますか？");
  return ask(text, QStringLiteral("削除の確認"));
}

// The added "/" keeps siblings apart: "/a/bc" starts with "/a/b" but is not inside it.
bool isInside(const QString& path, const QString& folder) {
  const QString f = QFileInfo(folder).canonicalFilePath();
  const QString p = QFileInfo(path).absoluteFilePath();
  return !f.isEmpty() && (p == f || p.startsWith(f + QLatin1Char('/')));
}

}  // namespace

FileJob::FileJob(Operation op, QString hostFrom, QString hostTo)
    : op_(op), from_(QDir::cleanPath(hostFrom)), to_(std::move(hostTo)) {}

// Dropping an unfinished job removes its partial file but leaves finished items in place.
FileJob::~FileJob() { discardPartial(); }

// True means that steps remain. False means the job is already over and result() tells how, which
// may be Success when a single rename did it all.
bool FileJob::start() {
  if (from_.isEmpty() || !entryExists(from_)) return stopWith(SourceMissing);
  if (op_ == Operation::Delete) {
    if (!confirmDelete(from_)) return stopWith(Cancelled);
    planRemove(from_);
    return !items_.isEmpty();
  }
  if (to_.isEmpty()) return stopWith(SourceMissing);
  QString target = QDir::cleanPath(to_);
  // With from_ "/v/a.avi", a rename to "b.avi" gives "/v/b.avi", while a copy or move to an
  // existing folder "/w" gives "/w/a.avi".
  if (op_ == Operation::Rename && !to_.contains(QLatin1Char('/')))
    target = QFileInfo(from_).absolutePath() + QLatin1Char('/') + to_;
  else if (op_ != Operation::Rename && isRealDir(target))
    target += QLatin1Char('/') + QFileInfo(from_).fileName();
  to_ = target;
  // A copy of a link to a file copies the file; one that leads nowhere has nothing to copy.
  if (op_ == Operation::Copy && QFileInfo(from_).isSymLink() && !QFileInfo(from_).isDir()) {
    if (!QFileInfo(from_).isFile()) return stopWith(SourceMissing);
    followLink_ = true;
  }
  // Canonical paths are compared so that the same file reached through a linked folder is
  // recognised before the overwrite question.
  if (entryExists(to_) && QFileInfo(to_).canonicalFilePath() == QFileInfo(from_).canonicalFilePath())
    return stopWith(SameFile);
  if (isRealDir(from_) && isInside(to_, from_)) return stopWith(TargetInsideSource);
  if (entryExists(to_) && !confirmOverwrite(to_)) return stopWith(Cancelled);
  return plan();
}

bool FileJob::plan() {
  if (op_ != Operation::Copy) {
    // A rename within one file system is one step; a move falls back to copy and delete.
    const bool mergeFolders = isRealDir(from_) && isRealDir(to_);
    // The system's rename replaces a folder only when it is empty, so a move onto an existing
    // folder goes item by item instead.
    if (!mergeFolders && ::rename(native(from_).constData(), native(to_).constData()) == 0)
      return stopWith(Success);
    if (op_ == Operation::Rename) return stopWith(AccessDenied);
    // errno still comes from the rename above, so no call may be put between them. Only EXDEV, a
    // target on another file system, leads on to copying.
    if (!mergeFolders && errno != EXDEV) return stopWith(AccessDenied);
  }
  QDir().mkpath(QFileInfo(to_).absolutePath());
  planCopy(from_, to_);
  // Removals are queued after the whole copy, so nothing of the source goes until every file has
  // arrived.
  if (op_ == Operation::Move) planRemove(from_);
  return true;
}

// A folder is listed before its contents, since it must exist when they are written. Links inside
// the tree stay links; followLink_ applies to the top path alone.
void FileJob::planCopy(const QString& from, const QString& to) {
  const QFileInfo fi(from);
  if (fi.isSymLink() && !(followLink_ && from == from_)) {
    items_.append({Item::MakeLink, from, to, 0});
  } else if (fi.isDir()) {
    items_.append({Item::MakeDir, from, to, 0});
    for (const QString& name : childrenOf(from))
      planCopy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name);
  } else {
    items_.append({Item::CopyFile, from, to, fi.size()});
    totalBytes_ += fi.size();
  }
}

// Contents come before their folder, because rmdir takes only empty folders.
void FileJob::planRemove(const QString& path) {
  if (isRealDir(path)) {
    for (const QString& name : childrenOf(path)) planRemove(path + QLatin1Char('/') + name);
    items_.append({Item::RemoveDir, path, {}, 0});
  } else {
    items_.append({Item::RemoveFile, path, {}, 0});
  }
}

bool FileJob::step() {
  if (finished_) return false;
  if (cancelRequested_) return stopWith(Cancelled);
  if (next_ >= items_.size()) return stopWith(Success);
  faultPoint("job step");
  const Item& item = items_[next_];
  current_ = QFileInfo(item.from).fileName();
  bool done = false;
  if (!doItem(item, done)) return stopWith(AccessDenied);
  // An unfinished file leaves next_ where it is, so the next step continues with its next chunk.
  if (done) ++next_;
  if (next_ >= items_.size()) return stopWith(Success);
  return true;
}

bool FileJob::doItem(const Item& item, bool& done) {
  done = true;
  const QByteArray from = native(item.from), to = native(item.to);
  switch (item.kind) {
    case Item::MakeDir:
      // A folder that was already there is not recorded in created_, so undoing leaves it alone.
      if (isRealDir(item.to)) return true;
      if (::mkdir(to.constData(), 0777) != 0) return false;
      created_.append(item.to);
      return true;
    case Item::MakeLink: {
      char buf[4096];
      const ssize_t n = ::readlink(from.constData(), buf, sizeof buf - 1);
      if (n < 0) return false;
      buf[n] = '\0';
      if (entryExists(item.to) && !isRealDir(item.to)) ::unlink(to.constData());
      if (::symlink(buf, to.constData()) != 0) return false;
      created_.append(item.to);
      return true;
    }
    case Item::CopyFile:
      return copyChunk(item, done);
    case Item::RemoveFile:
      // Set before the attempt: from here on stopWith() keeps the copies, as the source may no
      // longer be whole.
      removedSource_ = true;
      return ::unlink(from.constData()) == 0 || errno == ENOENT;
    case Item::RemoveDir:
      removedSource_ = true;
      return ::rmdir(from.constData()) == 0;
  }
  return false;
}

bool FileJob::copyChunk(const Item& item, bool& done) {
  done = false;
  // An open in_ marks a file in progress; later calls for the same item skip this and read on.
  if (!in_) {
    in_ = std::make_unique<QFile>(item.from);
    partial_ = partialName(item.to);
    out_ = std::make_unique<QFile>(partial_);
    if (!in_->open(QIODevice::ReadOnly) || !out_->open(QIODevice::WriteOnly | QIODevice::Truncate))
      return false;
  }
  const QByteArray chunk = in_->read(chunkBytes_);
  // A null chunk before the end is a read error; for an empty file it comes at the end and is no
  // failure.
  if (chunk.isNull() && !in_->atEnd()) return false;
  if (out_->write(chunk) != chunk.size()) return false;
  doneBytes_ += chunk.size();
  if (!in_->atEnd()) return true;
  // The data must be on the disk before the rename shows it under its final name, and before a
  // move removes the source.
  if (!out_->flush() || ::fsync(out_->handle()) != 0) return false;
  // A source cut short while it was copied (a medium pulled, another program) ends early:
  // that copy is not the file, and a move must not remove the source for it.
  if (out_->size() < item.size) return false;
  out_->close();
  setModified(partial_, QFileInfo(item.from).lastModified());
  faultPoint("copy complete, not yet in place");
  if (::rename(native(partial_).constData(), native(item.to).constData()) != 0) return false;
  // Cleared because the name no longer exists; discardPartial() has nothing left to delete.
  partial_.clear();
  in_.reset();
  out_.reset();
  created_.append(item.to);
  done = true;
  return true;
}

// Returns false so that callers can end the job and report "no more steps" in one statement.
bool FileJob::stopWith(int result) {
  discardPartial();
  // A move that stops before it removed anything of its source puts back what it copied.
  if (result != Success && op_ == Operation::Move && !removedSource_) undoCreated();
  result_ = result;
  finished_ = true;
  return false;
}

void FileJob::discardPartial() {
  if (out_) out_->close();
  if (!partial_.isEmpty()) QFile::remove(partial_);
  partial_.clear();
  in_.reset();
  out_.reset();
}

void FileJob::undoCreated() {
  // Backwards, so that files go before the folder made for them; rmdir leaves a folder that holds
  // anything else.
  for (auto it = created_.crbegin(); it != created_.crend(); ++it) {
    if (isRealDir(*it)) ::rmdir(native(*it).constData());
    else ::unlink(native(*it).constData());
  }
  created_.clear();
}

// Each item counts as one unit besides its bytes, so folders and removals advance it too. A folder
// with one 300-byte file makes 302 units: 1/302 after the folder, 302/302 at the end.
double FileJob::progress() const {
  const double whole = double(totalBytes_) + double(items_.size());
  return whole <= 0 ? 1.0 : (double(doneBytes_) + double(next_)) / whole;
}

namespace {
std::atomic<FaultHook> faultHook{nullptr};
}  // namespace

void setFaultHook(FaultHook hook) { faultHook = hook; }

void faultPoint(const char* where) {
  // The hook is read once into a local, so a change from another thread cannot make it null
  // between test and call.
  if (const FaultHook hook = faultHook) hook(where);
}

int runToEnd(FileJob& job) {
  while (job.step()) {
  }
  return job.result();
}

namespace {
JobPresenter& presenter() {
  static JobPresenter p = nullptr;
  return p;
}
}  // namespace

void setJobPresenter(JobPresenter p) { presenter() = p; }

// A presenter receives the job before start() and has to call that itself.
int runJob(FileJob& job, QWidget* owner) {
  if (presenter()) return presenter()(job, owner);
  return job.start() ? runToEnd(job) : job.result();
}

}  // namespace platform::files
