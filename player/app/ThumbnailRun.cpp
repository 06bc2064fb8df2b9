#include "player/app/ThumbnailRun.h"

#include "player/engine/AviOpen.h"
#include "player/engine/Settings.h"
#include "player/parts/Capture.h"
#include "platform/files.h"
#include "platform/gdi.h"

#include "platform/paths.h"
#include "platform/program.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace player {
namespace {

// The window side of opening and capturing without a visible window: the capture boxes hold
// what the command line gave, or what the window's set-up would have left in them; everything
// that would be drawn is dropped.
class HeadlessView : public VideoView, public TransportView, public RangeView,
                     public CommentView, public MacroView, public CaptureView,
                     public FileListView, public TimerView, public ProgramView {
 public:
  // fitSide > 0: the picture is fitted into fitSide x fitSide with its shape kept, never
  // enlarged, whatever the request and the settings say.
  HeadlessView(const StartRequest& r, const Session& session, int fitSide = 0)
      : r_(r), session_(session), fitSide_(fitSide) {
    // Without "/BS" the size is the one the user chose last; "/BS=" alone keeps its text.
    sizeChoice_ = r.sizeChoice.value_or(
        std::clamp(int(settings::readNumber(settings::kBmpSizeMode)), 0, 3));
    sizeText_ = r.sizeText.value_or(
        sizeTextForChoice(sizeChoice_, settings::read(settings::bmpSizeKey(sizeChoice_)), {}));
  }
  ~HeadlessView() override {
    for (int hdc : {source_, target_})
      if (hdc) platform::gdi::unregisterSurface(hdc);
  }
  PlayerViews views() {
    return PlayerViews{*this, *this, *this, *this, *this, *this, *this, *this, *this};
  }

  // No window: the device draws only into the capture surfaces.
  qint64 videoWindowHandle() override { return 0; }
  void hideVideo() override {}
  void setTitle(const QString&) override {}
  void layoutVideo(QSize) override {}
  void resetView() override {}
  void selectFixedWindow() override {}
  void placeUnderVideoWindow(const QString&) override {}
  void resetPlayButton() override {}
  void tickPlayButton() override {}
  void showPosition(qint32, qint32) override {}
  void resetPositionBar() override {}
  void setVolume(int) override {}
  int speedSetting() override { return 100; }
  void colourPlayModes(bool, bool, bool) override {}
  void showRangePoints(std::optional<qint32>, std::optional<qint32>) override {}
  void loadComments(const QString&) override {}
  void showComment(const QString&) override {}
  void showOpenedLine(const QString&) override {}
  void stepComments(const PlaybackState&) override {}
  void resetCommentCursor() override {}
  void showCommentAtPosition() override {}
  bool commentsShownAndExist() override { return false; }
  void loadMacro(const QString&) override {}
  void runMacroStep() override {}
  QString captureFile() override { return r_.bmpFile.value_or(QString()); }
  bool timedCaptureSelected() override { return r_.captureChoice == 0; }
  QString captureSeconds() override { return r_.seconds.value_or(QString()); }
  int captureSizeChoice() override { return fitSide_ > 0 ? kSizeExact : sizeChoice_; }
  QString captureSizeText() override {
    if (fitSide_ <= 0) return sizeText_;
    const QSize fitted = fitInto(session_.video.size, fitSide_);
    return QString::number(fitted.width()) + u'x' + QString::number(fitted.height());
  }
  int captureSourceHdc(QSize size) override { return surface(source_, size); }
  int captureTargetHdc(QSize size) override { return surface(target_, size); }
  void captureDone() override {}
  QString videoPath() override { return r_.videoPath; }
  int fileCount() override { return 0; }
  int fileIndex() override { return -1; }
  int fileIndexOf(const QString&) override { return -1; }
  QStringList shuffleList() override { return {}; }
  void selectFile(int) override {}
  void showMinutesLeft(qint64) override {}
  void showError(const QString& text) override { QTextStream(stderr) << text << '\n'; }
  void endProgram(int) override {}

 private:
  static int surface(int& hdc, QSize size) {
    if (!hdc) hdc = platform::gdi::registerSurface(size);
    else platform::gdi::resizeSurface(hdc, size);
    return hdc;
  }
  const StartRequest& r_;
  const Session& session_;
  int fitSide_ = 0;
  int sizeChoice_ = 0;
  QString sizeText_;
  int source_ = 0;
  int target_ = 0;
};

// Opens, captures and closes; the exit status of runThumbnail.
int captureHeadless(const StartRequest& request, MciBackend backend, int fitSide) {
  Session session(std::move(backend), StartFlags{request.thumbnail, request.textInfo});
  HeadlessView view(request, session, fitSide);
  PlayerViews views = view.views();
  if (!avi_open(session, views)) return 1;
  if (!session.play.quit) {  // opened but nothing captured: the choice was not "   Sec"
    avi_close(session, views);
    return 2;
  }
  return session.play.exitCode;
}

// A name for the work folder's link to the video: its extension kept when it is plain.
QString linkName(const QString& video) {
  const QString suffix = QFileInfo(video).suffix().toLower();
  static const QRegularExpression plain(u"^[a-z0-9]{1,8}$"_s);
  return plain.match(suffix).hasMatch() ? u"video."_s + suffix : u"video"_s;
}

}  // namespace

QSize fitInto(QSize picture, int side) {
  if (picture.isEmpty() || side <= 0) return {};
  const double scale = std::min({1.0, double(side) / picture.width(), double(side) / picture.height()});
  return QSize(std::max(1, int(std::lround(picture.width() * scale))),
               std::max(1, int(std::lround(picture.height() * scale))));
}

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
  if (job.size <= 0 || job.video.isEmpty() || job.png.isEmpty()) return 4;
  const QFileInfo video(job.video);
  if (!video.isFile()) return 1;
  // A private work folder is the program folder of this run: the user's settings and drive
  // table stay out of it, the built-in drives hold the folder, and the video is reached through
  // a link of a plain name, so any file name (back-slashes, "/BMP=", new lines) is only data.
  QTemporaryDir work(QDir::tempPath() + u"/quorvix-thumb-XXXXXX"_s);
  if (!work.isValid()) return 2;
  platform::setProgramIdentity(work.path(), u"QUORVIX"_s);
  const QString link = work.filePath(linkName(job.video));
  if (!QFile::link(video.absoluteFilePath(), link)) return 2;
  StartRequest r;
  r.mode = RunMode::Thumbnail;
  r.thumbnail = true;
  r.videoPath = platform::paths::toWindows(link);
  r.bmpFile = platform::paths::toWindows(work.filePath(u"thumb.bmp"_s));
  r.seconds = QString::fromLatin1(kCatalogThumbnailSecond);
  r.captureChoice = 0;
  if (r.videoPath.isEmpty() || r.bmpFile->isEmpty()) return 2;
  const int status = captureHeadless(r, std::move(backend), job.size);
  platform::setProgramIdentity({}, {});
  if (status != 0) return status;
  const QImage picture(work.filePath(u"thumb.bmp"_s));
  if (picture.isNull()) return 2;
  // Written under a temporary name and renamed: a reader never sees half a picture.
  QSaveFile out(job.png);
  if (!out.open(QIODevice::WriteOnly) || !picture.save(&out, "PNG") || !out.commit()) return 3;
  return 0;
}

}  // namespace player
