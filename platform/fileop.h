#pragma once
// One copy, move, delete or rename of a file or a folder tree, done in small steps so that a
// progress dialog can show it and cancel it between steps. Plain logic: no window here.
// It asks before it overwrites or deletes (platform/dialogs), never follows a symbolic link
// out of the tree it works on, and never leaves a half-written file under a target's name.
// A copy of a link given by name (not one inside a folder copied) copies the file it leads
// to, as cp does; a move, a rename and a delete act on the link itself.
#include <QList>
#include <QString>
#include <QFile>
#include <memory>

class QWidget;

namespace platform::files {

enum class Operation { Move = 1, Copy = 2, Delete = 3, Rename = 4 };

// Results: 0 success, 7 cancelled by the user (as the callers expect), others failures.
enum Result : int {
  Success = 0,
  SourceMissing = 2,
  AccessDenied = 5,
  Cancelled = 7,
  SameFile = 0x71,           // source and target are the same
  TargetInsideSource = 0x76, // a folder copied or moved into itself
};

class FileJob {
 public:
  // Host paths. For Copy and Move an existing folder as target receives the source by its
  // name; for Rename a target without "/" is a new name in the source's folder.
  FileJob(Operation op, QString hostFrom, QString hostTo = {});
  ~FileJob();

  // Plans the work and asks the confirmations; false when there is nothing left to do
  // (result() tells why). Then step() until it returns false.
  bool start();
  // Does one piece: one entry, or at most chunkBytes of a file. False when finished.
  bool step();
  // Asks the job to stop at the next step; work done so far is kept (a move puts back what
  // it copied; the file being copied is removed).
  void cancel() { cancelRequested_ = true; }
  int result() const { return result_; }
  bool finished() const { return finished_; }

  Operation operation() const { return op_; }
  QString currentName() const { return current_; }
  qint64 totalBytes() const { return totalBytes_; }
  qint64 doneBytes() const { return doneBytes_; }
  // A copy whose source is a link to a file: what was copied is the file it leads to.
  bool followedLink() const { return followLink_; }
  // Part of the work done, 0 to 1 (bytes copied and entries done).
  double progress() const;
  // Chunk size of a step; tests make it small.
  void setChunkBytes(qint64 bytes) { chunkBytes_ = bytes; }

 private:
  struct Item {
    enum Kind { MakeDir, MakeLink, CopyFile, RemoveFile, RemoveDir } kind;
    QString from;
    QString to;
    qint64 size = 0;
  };
  bool plan();
  void planCopy(const QString& from, const QString& to);
  void planRemove(const QString& path);
  bool doItem(const Item& item, bool& done);
  bool copyChunk(const Item& item, bool& done);
  bool stopWith(int result);
  void discardPartial();
  void undoCreated();

  Operation op_;
  QString from_, to_;
  QList<Item> items_;
  qsizetype next_ = 0;
  QStringList created_;  // what this job created, for a move that does not complete
  std::unique_ptr<QFile> in_, out_;
  QString partial_;
  qint64 chunkBytes_ = 1 << 20;
  qint64 totalBytes_ = 0, doneBytes_ = 0;
  QString current_;
  bool cancelRequested_ = false;
  bool removedSource_ = false;  // a move past this point keeps its copies
  bool followLink_ = false;     // a copy of a link to a file: the file is copied
  bool finished_ = false;
  int result_ = Success;
};

// A point where a file operation could be cut short (a kill, a power cut): before each step of
// a job, before a finished copy takes its name, between the files of one item. Tests install a
// hook that ends the process at the n-th point; without one nothing happens.
using FaultHook = void (*)(const char* where);
void setFaultHook(FaultHook hook);
void faultPoint(const char* where);

// Runs a started job to its end without a window.
int runToEnd(FileJob& job);

// Starts the job and runs it through the installed presenter (the progress dialog once a
// program has called useProgressDialogs()), else to its end without a window. Returns the
// job's result.
int runJob(FileJob& job, QWidget* owner);
using JobPresenter = int (*)(FileJob& job, QWidget* owner);
void setJobPresenter(JobPresenter presenter);

}  // namespace platform::files
