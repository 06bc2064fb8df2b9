#include "catalog/logic/MakeRun.h"

#include "catalog/logic/Options.h"
#include "catalog/store/Listing.h"
#include "catalog/store/Thumbnails.h"
#include "common/File_Manage.h"
#include "common/Fingerprint.h"
#include "common/PlayerInfo.h"
#include "common/VideoTypes.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"

#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace catalog {
namespace {

namespace thumbnails = store::thumbnails;

QString base(const QString& name) { return common::baseOfName(name); }

bool hostFileExists(const QString& windowsPath) {
  const QString host = platform::paths::toHost(windowsPath);
  return !host.isEmpty() && QFileInfo(host).isFile() && QFileInfo(host).size() > 0;
}

}  // namespace

MakeRun::MakeRun(QObject* parent) : QObject(parent) {}

MakeRun::~MakeRun() { abandon(); }

QString MakeRun::arguments(const QString& videoPath, const QString& bmpPath, bool manual, int stripFrames,
                           bool fingerprint) {
  return u" AVI="_s + videoPath + (manual ? u"/TIMR=-1"_s : u"/TIMR=3"_s) + u"/BMP="_s + bmpPath +
         u"/BS50%/TXT"_s + (stripFrames > 0 ? u"/STRIP="_s + QString::number(stripFrames) : QString()) +
         (fingerprint ? u"/PRINT"_s : QString());
}

int MakeRun::defaultPlayers(int cores, std::optional<bool> rotational) {
  const int n = rotational.value_or(true) ? 2 : cores;
  return std::clamp(std::min(n, cores), 1, kMostPlayers);
}

MakeRun::Prepared MakeRun::prepare(const Request& request) {
  request_ = request;
  todo_.clear();
  removed_.clear();
  failures_.clear();
  videos_.clear();
  leftOut_.clear();
  shared_.clear();
  sameBase_.clear();
  done_ = 0;
  next_ = 0;
  workersStarted_ = 0;
  cancelled_ = false;
  if (request.videoFolder.isEmpty()) return Prepared::MediumRemoved;
  if (request.catalogDir.isEmpty()) return Prepared::NoCatalogDir;
  std::optional<QStringList> pictures = QStringList();
  if (!common::Dir_Exists(request.catalogDir)) common::Make_Dir(request.catalogDir);
  else pictures = store::filesMatching(request.catalogDir, thumbnails::picturePattern());
  const std::optional<QStringList> videos = store::filesMatching(request.videoFolder, common::videoPattern(), &leftOut_);
  if (!videos) return Prepared::NoAvi;
  videos_ = *videos;
  // Videos of one base and different extensions would write one thumbnail and one info file:
  // none of them is made, and the run says so.
  sameBase_ = common::sameBaseGroups(*videos);
  const std::optional<QStringList> playable = store::filesMatching(request.videoFolder, thumbnails::playablePattern());
  const thumbnails::Pairing pairing = thumbnails::pair(pictures.value_or(QStringList()), *videos,
                                                       playable.value_or(*videos));
  // Only listings that succeeded may take anything away.
  if (pictures && playable) prune(pairing.orphans);
  if (videos->isEmpty()) return removed_.isEmpty() ? Prepared::NoAvi : Prepared::NothingToDo;
  todo_ = pairing.toMake;
  if (request.fingerprint && !request.manual) todo_ << withoutFingerprint(pairing);
  stripsFrom_ = todo_.size();
  if (pictures && stripFrames() > 0) {
    const std::optional<QStringList> strips = store::filesMatching(request.catalogDir, thumbnails::stripPattern());
    if (strips)
      for (const QString& video : thumbnails::withoutStrip(*pictures, *strips, *videos))
        if (!todo_.contains(video)) todo_ << video;
  }
  return todo_.isEmpty() ? Prepared::NothingToDo : Prepared::Ready;
}

QStringList MakeRun::withoutFingerprint(const thumbnails::Pairing& pairing) const {
  // The videos of the kinds taken that have their pictures (neither to make nor of one base
  // with another video) and whose catalog info file holds no fingerprint.
  QStringList out;
  QStringList grouped;
  for (const QStringList& group : sameBase_) grouped << group;
  for (const QString& video : videos_) {
    if (pairing.toMake.contains(video) || grouped.contains(video)) continue;
    const QString info = request_.catalogDir + thumbnails::infoName(base(video));
    if (!common::File_Exists(info)) continue;
    if (!common::fingerprint::fromLine(common::playerinfo::readFingerprint(info, options::kPlayerSection)))
      out << video;
  }
  return out;
}

void MakeRun::prune(const QStringList& orphans) {
  // What holds the user's comment or mark goes only when the user says so.
  const QStringList commented = thumbnails::withUserData(request_.catalogDir, orphans);
  const bool all = commented.isEmpty() || thumbnails::confirmRemove(request_.videoFolder, commented);
  for (const QString& base : orphans)
    if (all || !commented.contains(base)) removed_ << thumbnails::remove(request_.catalogDir, base);
}

QString MakeRun::namesReport() const {
  QString text;
  if (!leftOut_.isEmpty())
    text += u"名前に「\\」・改行・読めない文字があるため扱わなかったファイル：\n"_s + leftOut_.join(u'\n') + u'\n';
  if (!shared_.isEmpty())
    text += u"大文字・小文字だけ違う別のビデオのファイルと名前が重なるため作らなかったサムネイル：\n"_s +
            shared_.join(u'\n') + u'\n';
  text += common::sameBaseReport(sameBase_);
  return text;
}

void MakeRun::start() {
  running_ = true;
  Q_EMIT progress(done_, total());
  fill();
}

bool MakeRun::ownFile(const QString& path, const QString& video) const {
  if (!common::File_Exists(path)) return false;
  const QString real = base(QFileInfo(platform::paths::toHost(path)).fileName());
  return real == base(video) ||
         std::none_of(videos_.cbegin(), videos_.cend(), [&](const QString& v) { return base(v) == real; });
}

void MakeRun::fill() {
  while (running_ && !cancelled_ && next_ < todo_.size() &&
         active_.size() < std::max(1, request_.parallel)) {
    auto* job = new Job;
    job->video = todo_[next_++];
    job->bmp = request_.catalogDir + thumbnails::bitmapName(base(job->video));
    job->txt = request_.catalogDir + thumbnails::infoName(base(job->video));
    job->stripOnly = next_ > stripsFrom_;
    const bool taken = [&] {
      for (const QString& name : thumbnails::fileNames(base(job->video)))
        if (const QString p = request_.catalogDir + name; common::File_Exists(p) && !ownFile(p, job->video))
          return true;
      return false;
    }();
    if (taken) {  // the player would write into the other video's files
      qCInfo(qoCatalog) << "thumbnail files of" << job->video << "belong to another video";
      shared_ << job->video;
      failures_ << job->video;
      delete job;
      Q_EMIT progress(done_, total());
      continue;
    }
    active_ << job;
    if (request_.manual) launch(*job);
    else assign(*job);
  }
  if (running_ && active_.isEmpty()) {
    // The run ends when its last worker has: the waiting ones are told there is no more.
    if (!workers_.isEmpty()) {
      endIdleWorkers();
      return;
    }
    running_ = false;
    settle();
    Q_EMIT finished();
  }
}

// The players write thumbnails and technical data without flushing each file (they can be
// made again): the run flushes the catalog's file system once, at its end, and clears what a
// player killed part-way left hidden in the catalog folder.
void MakeRun::settle() {
  const QString dir = platform::paths::toHost(request_.catalogDir);
  if (dir.isEmpty()) return;
  platform::files::removeStaleLeftovers(dir);
  platform::files::syncFileSystem(dir);
}

void MakeRun::prepareJob(Job& job) {
  Q_EMIT playerStarted();
  // A thumbnail there is stays until the player replaces it whole: a strip that fails takes
  // nothing away.
  job.bmpExisted = job.stripOnly && ownFile(job.bmp, job.video);
  if (!job.bmpExisted && ownFile(job.bmp, job.video)) common::Delete_File(job.bmp);
  job.txtExisted = common::File_Exists(job.txt);
}

int MakeRun::stripFrames() const { return request_.manual ? 0 : std::max(0, request_.stripFrames); }

void MakeRun::launch(Job& job) {
  prepareJob(job);
  job.process = new QProcess(this);
  job.process->setProgram(request_.player);
  job.process->setArguments({arguments(request_.videoFolder + job.video, job.bmp, request_.manual)});
  job.process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  Job* j = &job;
  connect(job.process, &QProcess::finished, this, [this, j] { ended(*j, false); });
  connect(job.process, &QProcess::errorOccurred, this, [this, j](QProcess::ProcessError e) {
    if (e == QProcess::FailedToStart) ended(*j, true);
  });
  job.process->start();
}

// ---- workers (the automatic run) ----

void MakeRun::assign(Job& job) {
  prepareJob(job);
  const QString text = arguments(request_.videoFolder + job.video, job.bmp, false, stripFrames(), request_.fingerprint);
  // One request is one line: a name that would break it is not sent (the listing leaves such
  // names out already).
  if (text.contains(u'\n') || text.contains(u'\r')) {
    QTimer::singleShot(0, this, [this, j = &job] { ended(*j, true); });
    return;
  }
  Worker* worker = nullptr;
  for (Worker* w : workers_)
    if (!w->job && w->process->state() != QProcess::NotRunning) worker = w;
  if (!worker) worker = startWorker();
  worker->job = &job;
  job.worker = worker;
  worker->process->write(text.toUtf8() + '\n');
  worker->limit->start(request_.workerLimitMs);
}

MakeRun::Worker* MakeRun::startWorker() {
  auto* w = new Worker;
  workers_ << w;
  ++workersStarted_;
  w->process = new QProcess(this);
  w->process->setProgram(request_.player);
  w->process->setArguments({QString::fromLatin1(kWorkerSwitch)});
  w->process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  w->limit = new QTimer(this);
  w->limit->setSingleShot(true);
  // Past the limit the worker is ended; its end reports the video as failed.
  connect(w->limit, &QTimer::timeout, w->process, [w] { w->process->kill(); });
  connect(w->process, &QProcess::readyReadStandardOutput, this, [this, w] { answered(w); });
  connect(w->process, &QProcess::finished, this, [this, w] { workerEnded(w); });
  connect(w->process, &QProcess::errorOccurred, this, [this, w](QProcess::ProcessError e) {
    if (e == QProcess::FailedToStart) workerEnded(w);
  });
  w->process->start();
  return w;
}

void MakeRun::answered(Worker* w) {
  w->answer += w->process->readAllStandardOutput();
  qsizetype end;
  while ((end = w->answer.indexOf('\n')) >= 0) {
    const QByteArray line = w->answer.left(end).trimmed();
    w->answer.remove(0, end + 1);
    Job* job = w->job;
    if (!job) continue;  // nothing was asked: not an answer
    w->limit->stop();
    w->job = nullptr;
    job->worker = nullptr;
    bool number = false;
    const int status = line.toInt(&number);
    ended(*job, !number || status != 0);
  }
}

void MakeRun::workerEnded(Worker* w) {
  if (!workers_.contains(w)) return;
  workers_.removeOne(w);
  w->limit->stop();
  w->process->disconnect(this);
  w->process->deleteLater();
  w->limit->deleteLater();
  // Died or ended past the limit while making a video: that video failed, once; the next one
  // gets a new worker.
  if (Job* job = w->job) {
    job->worker = nullptr;
    ended(*job, true);
  } else {
    QTimer::singleShot(0, this, &MakeRun::fill);
  }
  delete w;
}

void MakeRun::endIdleWorkers() {
  for (Worker* w : workers_) {
    if (w->job) continue;
    w->process->closeWriteChannel();
    // One that does not end at the end of its input is ended like one that hangs.
    if (!w->limit->isActive()) w->limit->start(request_.workerLimitMs);
  }
}

// ---- the end of one video ----

void MakeRun::ended(Job& job, bool failed) {
  if (!active_.contains(&job)) return;
  active_.removeOne(&job);
  // The player writes its picture beside the target and renames it into place: a file at the
  // path is whole. Without it the video failed (or the run was cancelled under it).
  if (!failed && hostFileExists(job.bmp) &&
      (stripFrames() == 0 || hostFileExists(thumbnails::stripBitmapOf(job.bmp)))) {
    ++done_;
  } else {
    removeHalfDone(job);
    if (!cancelled_) {
      failures_ << job.video;
      qCWarning(qoCatalog) << "no thumbnail made of" << job.video
                           << (failed ? "(the player failed or was ended)" : "(no picture written)");
    }
  }
  if (job.process) {
    job.process->disconnect(this);
    job.process->deleteLater();
  }
  delete &job;
  Q_EMIT progress(done_, total());
  // Start the next one from the event loop, not inside the process's signal.
  QTimer::singleShot(0, this, &MakeRun::fill);
}

void MakeRun::removeHalfDone(const Job& job) {
  if (!job.bmpExisted && ownFile(job.bmp, job.video)) common::Delete_File(job.bmp);
  if (!job.txtExisted && ownFile(job.txt, job.video)) common::Delete_File(job.txt);
}

void MakeRun::cancel() {
  if (!running_) return;
  cancelled_ = true;
  if (request_.manual)
    for (Job* j : active_) j->process->terminate();
  // Workers end now: one in the middle of a video is killed (its end removes what it began),
  // one waiting is told there is no more.
  for (Worker* w : workers_)
    if (w->job) w->process->kill();
  endIdleWorkers();
  if (active_.isEmpty()) QTimer::singleShot(0, this, &MakeRun::fill);
}

void MakeRun::abandon() {
  running_ = false;
  cancelled_ = true;
  const QList<Job*> jobs = active_;
  active_.clear();
  const QList<Worker*> workers = workers_;
  workers_.clear();
  for (Worker* w : workers) {
    w->process->disconnect(this);
    w->limit->disconnect();
    w->process->kill();
    w->process->waitForFinished(3000);
    delete w->process;
    delete w->limit;
    delete w;
  }
  for (Job* j : jobs) {
    if (j->process) {
      j->process->disconnect(this);
      j->process->kill();
      j->process->waitForFinished(3000);
      delete j->process;
    }
    removeHalfDone(*j);
    delete j;
  }
  settle();
}

}  // namespace catalog
