#include "player/app/ThumbnailRun.h"

#include "player/engine/AviOpen.h"
#include "player/engine/Settings.h"
#include "player/parts/Capture.h"
#include "platform/files.h"
#include "platform/gdi.h"

#include <QCoreApplication>
#include <QTextStream>
#include <algorithm>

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
  explicit HeadlessView(const StartRequest& r) : r_(r) {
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
  int captureSizeChoice() override { return sizeChoice_; }
  QString captureSizeText() override { return sizeText_; }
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
  int sizeChoice_ = 0;
  QString sizeText_;
  int source_ = 0;
  int target_ = 0;
};

}  // namespace

int runThumbnail(int argc, char** argv, const StartRequest& request, MciBackend backend) {
  // No window system at all: no display connection, no fonts, nothing on the screen.
  QCoreApplication app(argc, argv);
  // Thumbnail and technical data can be made again: the catalog's making run flushes them
  // to disk once at its end instead of each player every file.
  platform::files::deferSync(true);
  HeadlessView view(request);
  PlayerViews views = view.views();
  Session session(std::move(backend), StartFlags{request.thumbnail, request.textInfo});
  if (!avi_open(session, views)) return 1;
  if (!session.play.quit) {  // opened but nothing captured: the choice was not "   Sec"
    avi_close(session, views);
    return 2;
  }
  return session.play.exitCode;
}

}  // namespace player
