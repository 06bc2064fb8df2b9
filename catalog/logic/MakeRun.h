#pragma once
// Catalog making: the player is asked, for each video without a thumbnail, for the frame, the
// picture and the technical data. The automatic run starts its players once as workers that
// take one video after another (a request line each, answered by a line); the manual run starts
// one player per video. A run is a state machine driven by the players' signals; nothing here
// waits or handles events. Up to `parallel` players work at once.
#include "catalog/store/Thumbnails.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

class QProcess;
class QTimer;

namespace catalog {

class MakeRun : public QObject {
  Q_OBJECT
 public:
  struct Request {
    QString videoFolder;  // Windows path ending in "\"; empty when the medium is away
    QString catalogDir;   // Windows path ending in "\"
    QString player;       // host path of the player
    bool manual = false;  // "/TIMR=-1": the user picks the frame
    // > 0: the automatic run makes a strip of that many frames with each thumbnail, and makes
    // the strips missing beside thumbnails there are.
    int stripFrames = 0;
    // The automatic run asks for each video's fingerprint ("/PRINT"), and makes again the
    // videos whose info file has none.
    bool fingerprint = false;
    int parallel = 1;
    // A worker that has not answered a request by then is ended and replaced; its video fails.
    int workerLimitMs = 60000;
  };
  enum class Prepared { Ready, MediumRemoved, NoCatalogDir, NoAvi, NothingToDo };

  explicit MakeRun(QObject* parent = nullptr);
  // Ends every player still running and removes what it left half done.
  ~MakeRun() override;

  // Lists the videos and thumbnails, deletes the thumbnails (and info files) that belong to no
  // video (store::thumbnails' orphan rule: asking first for those holding a comment or mark) and
  // builds the to-do list. Ready when there is something to make; NoAvi when the folder holds
  // no video and nothing was taken away.
  Prepared prepare(const Request& request);
  // Starts the first players; finished() follows when the last one has ended.
  void start();
  // Starts no further player. The workers are ended at once and what they had begun is removed,
  // so only whole pairs of thumbnail and info file stay; in the manual run the open player is
  // ended too.
  void cancel();
  // Ends every running player at once (the window is closing); no signal follows.
  void abandon();

  bool running() const { return running_; }
  bool cancelled() const { return cancelled_; }
  int total() const { return int(todo_.size()); }
  int done() const { return done_; }
  int playersRunning() const { return int(active_.size()); }
  QStringList failures() const { return failures_; }
  QStringList removedThumbnails() const { return removed_; }
  // Names of the video folder that no Windows path can carry (a "\" or a line break in them,
  // bytes that do not decode), shown as the user can read them: left out of the run.
  QStringList leftOut() const { return leftOut_; }
  // Videos not made because their thumbnail would land on the file of a video spelled in other
  // letters ("clip.avi" beside "Clip.avi" and its thumbnail "Clip"): that file is never replaced.
  QStringList sharedNames() const { return shared_; }
  // Videos of one base and different extensions ("A.avi", "A.mp4"), one group each: not made.
  QList<QStringList> sameBaseVideos() const { return sameBase_; }
  // The making report's lines on leftOut(), sharedNames() and sameBaseVideos(); empty when
  // all are empty.
  QString namesReport() const;

  // The player's argument text for one video (one argument; the player reads it whole).
  static QString arguments(const QString& videoPath, const QString& bmpPath, bool manual, int stripFrames = 0,
                           bool fingerprint = false);
  // The player's switch that makes it a worker: it reads argument texts, one a line, and
  // answers each with a line holding the exit status its own run would have ended with.
  static constexpr const char* kWorkerSwitch = "--worker";
  // Workers started in this run (replacements included).
  int workersStarted() const { return workersStarted_; }

  // Players at once when the settings leave it open, for a machine of `cores` processors and a
  // video folder on a disk that turns (true), is solid state (false) or is not known. Each player
  // decodes on about one core: solid state serves as many readers as there are cores, up to
  // kMostPlayers; a turning disk seeks between readers, so it gets two (one on one core); a disk
  // of unknown kind is taken as one that turns.
  static int defaultPlayers(int cores, std::optional<bool> rotational);
  static constexpr int kMostPlayers = 8;

 Q_SIGNALS:
  void playerStarted();
  void progress(int done, int total);
  void finished();

 private:
  struct Worker;
  struct Job {
    QString video;  // file name
    QString bmp;    // Windows path
    QString txt;
    bool txtExisted = false;
    bool stripOnly = false;  // the video has its thumbnail: only the strip is missing
    bool bmpExisted = false;
    QProcess* process = nullptr;  // its own player (manual run)
    Worker* worker = nullptr;     // the worker making it (automatic run)
  };
  struct Worker {
    QProcess* process = nullptr;
    QTimer* limit = nullptr;
    Job* job = nullptr;  // the video it is making; null while it waits for one
    QByteArray answer;   // the part of an answer line read so far
  };
  void fill();
  void prepareJob(Job& job);
  void launch(Job& job);
  void assign(Job& job);
  Worker* startWorker();
  void answered(Worker* worker);
  void workerEnded(Worker* worker);
  void endIdleWorkers();
  void ended(Job& job, bool failed);
  void removeHalfDone(const Job& job);
  QStringList withoutFingerprint(const store::thumbnails::Pairing& pairing) const;
  void prune(const QStringList& orphans);
  int stripFrames() const;  // of the strips this run makes (none in the manual run)
  void settle();
  // Whether the catalog file at path (Windows) is the video's own: spelled with the video's
  // base, or found without regard to case while no video is spelled as it is.
  bool ownFile(const QString& path, const QString& video) const;

  Request request_;
  QStringList todo_;
  qsizetype stripsFrom_ = 0;  // todo_ from here on: videos whose strip alone is missing
  QStringList videos_;
  QStringList leftOut_;
  QStringList shared_;
  QList<QStringList> sameBase_;
  QList<Job*> active_;
  QList<Worker*> workers_;
  int workersStarted_ = 0;
  int next_ = 0;
  int done_ = 0;
  QStringList failures_;
  QStringList removed_;
  bool running_ = false;
  bool cancelled_ = false;
};

}  // namespace catalog
