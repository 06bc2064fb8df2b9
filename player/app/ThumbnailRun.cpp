#include "player/app/ThumbnailRun.h"

#include "player/app/ThumbnailBounds.h"
#include "platform/mci/avinput.h"

#include "player/engine/AviOpen.h"
#include "player/engine/Settings.h"
#include "platform/files.h"
#include "platform/gdi.h"

#include "platform/paths.h"
#include "platform/program.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace player {
namespace {

// The window side of opening and capturing without a visible window: the device draws only
// into the capture surfaces; everything else that would be shown is dropped.
class HeadlessView : public QuietViews {
 public:
  ~HeadlessView() override {
    for (int hdc : {source_, target_})
      if (hdc) platform::gdi::unregisterSurface(hdc);
  }
  int captureSourceHdc(QSize size) override { return surface(source_, size); }
  int captureTargetHdc(QSize size) override { return surface(target_, size); }
  void showError(const QString& text) override { QTextStream(stderr) << text << '\n'; }

 private:
  static int surface(int& hdc, QSize size) {
    if (!hdc) hdc = platform::gdi::registerSurface(size);
    else platform::gdi::resizeSurface(hdc, size);
    return hdc;
  }
  int source_ = 0;
  int target_ = 0;
};

// What the command line asks to open and capture: the capture boxes hold what it gave, or
// what the window's set-up would have left in them. fitSide > 0: the picture is fitted into
// fitSide x fitSide with its shape kept, never enlarged, whatever the request and the
// settings say.
OpenRequest openRequestOf(const StartRequest& r, int fitSide) {
  OpenRequest o;
  o.path = r.videoPath;
  o.capture.file = r.bmpFile.value_or(QString());
  o.capture.timed = r.captureChoice == 0;
  o.capture.seconds = r.seconds.value_or(QString());
  // Without "/BS" the size is the one the user chose last; "/BS=" alone keeps its text.
  o.capture.sizeChoice = r.sizeChoice.value_or(
      std::clamp(int(settings::readNumber(settings::kBmpSizeMode)), 0, 3));
  o.capture.sizeText = r.sizeText.value_or(sizeTextForChoice(
      o.capture.sizeChoice, settings::read(settings::bmpSizeKey(o.capture.sizeChoice)), {}));
  o.capture.fitSide = fitSide;
  o.capture.stripFrames = r.stripFrames;
  return o;
}

// Opens, captures and closes; the exit status of runThumbnail.
int captureHeadless(const StartRequest& request, MciBackend backend, int fitSide) {
  Session session(std::move(backend), StartFlags{request.thumbnail, request.textInfo, request.fingerprint});
  HeadlessView view;
  PlayerViews views = PlayerViews::of(view);
  if (!avi_open(session, views, openRequestOf(request, fitSide))) return 1;
  if (!session.play.quit) {  // opened but nothing captured: the choice was not "   Sec"
    avi_close(session, views);
    return 2;
  }
  return session.play.exitCode;
}

// A name for the work folder's link to the video: its extension kept when it is plain.
QByteArray linkName(const QByteArray& video) {
  const QByteArray name = video.mid(video.lastIndexOf('/') + 1);
  const qsizetype dot = name.lastIndexOf('.');
  const QString suffix = dot <= 0 ? QString() : QString::fromLatin1(name.mid(dot + 1)).toLower();
  static const QRegularExpression plain(u"^[a-z0-9]{1,8}$"_s);
  return plain.match(suffix).hasMatch() ? "video." + suffix.toLatin1() : QByteArray("video");
}

void say(const QString& text) { QTextStream(stderr) << "QUORVIX --thumbnail: " << text << '\n'; }

}  // namespace

int runThumbnail(int argc, char** argv, const StartRequest& request, MciBackend backend) {
  // No window system at all: no display connection, no fonts, nothing on the screen.
  QCoreApplication app(argc, argv);
  // Thumbnail and technical data can be made again: the catalog's making run flushes them
  // to disk once at its end instead of each player every file.
  platform::files::deferSync(true);
  return captureHeadless(request, std::move(backend), 0);
}

int runThumbnailWorker(int argc, char** argv,
                       const std::function<std::optional<StartRequest>(const QString&)>& request,
                       const std::function<MciBackend()>& backend) {
  QCoreApplication app(argc, argv);
  platform::files::deferSync(true);
  // The answers get a descriptor of their own; whatever else would print to the standard output
  // goes to the error output instead, so nothing but answers reaches the catalog.
  const int answerFd = ::dup(STDOUT_FILENO);
  if (answerFd < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) return 2;
  FILE* answers = ::fdopen(answerFd, "w");
  if (!answers) return 2;
  QFile in;
  if (!in.open(stdin, QIODevice::ReadOnly)) return 2;
  for (;;) {
    const QByteArray line = in.readLine();
    if (line.isEmpty()) break;  // the catalog has no more
    const std::optional<StartRequest> r = request(QString::fromUtf8(line).trimmed());
    const int status = r ? captureHeadless(*r, backend(), 0) : 4;
    if (std::fprintf(answers, "%d\n", status) < 0 || std::fflush(answers) != 0) break;
  }
  std::fclose(answers);
  return 0;
}

int runDesktopThumbnail(int argc, char** argv, const DesktopThumbnail& job, MciBackend backend) {
  QCoreApplication app(argc, argv);
  if (!thumbnailer::limitMemory()) say(u"cannot set the memory ceiling"_s);
  // A download not finished ends in a hole: only its data is read.
  platform::mci::setEndAtTrailingHole(true);
  return makeDesktopThumbnail(job, std::move(backend));
}

int makeDesktopThumbnail(const DesktopThumbnail& job, MciBackend backend) {
  using namespace thumbnailer;
  if (job.size <= 0 || job.video.isEmpty() || job.png.isEmpty()) return 4;
  struct stat st {};
  if (::stat(job.video.constData(), &st) != 0 || !S_ISREG(st.st_mode)) return 1;
  // A private work folder is the program folder of this run: the user's settings and drive
  // table stay out of it, the built-in drives hold the folder, and the video is reached through
  // a link of a plain name, so any file name (back-slashes, "/BMP=", new lines, bytes of another
  // code page) is only data. A killed run's folder goes at the next run.
  const QByteArray temporary = QFile::encodeName(QDir::tempPath());
  removeDeadWorkFolders(temporary);
  const QByteArray work = makeWorkFolder(temporary);
  if (work.isEmpty()) return 2;
  const QByteArray linkBytes = work + '/' + linkName(job.video);
  const QString workPath = QFile::decodeName(work);
  platform::setProgramIdentity(workPath, u"QUORVIX"_s);
  int status = ::symlink(absoluteHostPath(job.video).constData(), linkBytes.constData()) == 0 ? 0 : 2;
  const QString link = QFile::decodeName(linkBytes);
  const QString bmp = workPath + u"/thumb.bmp"_s;
  if (status == 0) {
    // The size is read before any decoder is opened: a picture too large is not decoded.
    if (const std::optional<QSize> size = declaredPictureSize(link)) {
      const QString why = sizeRefusal(*size);
      if (!why.isEmpty()) {
        say(why);
        status = 1;
      }
    }
  }
  if (status == 0) {
    StartRequest r;
    r.mode = RunMode::Thumbnail;
    r.thumbnail = true;
    r.videoPath = platform::paths::toWindows(link);
    r.bmpFile = platform::paths::toWindows(bmp);
    r.seconds = QString::fromLatin1(kCatalogThumbnailSecond);
    r.captureChoice = 0;
    status = r.videoPath.isEmpty() || r.bmpFile->isEmpty() ? 2 : captureHeadless(r, std::move(backend), job.size);
  }
  if (status == 0) {
    const QImage picture(bmp);
    QString error;
    if (picture.isNull()) status = 2;
    else if (!writePng(picture, job.png, &error)) {
      say(error);
      status = 3;
    }
  }
  platform::setProgramIdentity({}, {});
  removeWorkFolder(work);
  return status;
}

}  // namespace player
