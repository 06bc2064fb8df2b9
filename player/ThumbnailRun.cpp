#include "player/ThumbnailRun.h"

#include "player/AviOpen.h"
#include "platform/gdi.h"

#include <QApplication>
#include <QTextStream>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace player {
namespace {

// The window side of avi_open without a visible window: the capture boxes hold what the command
// line gave; everything that would be drawn is dropped.
class HeadlessView : public AviView {
 public:
  explicit HeadlessView(const StartRequest& r) : r_(r) {}
  ~HeadlessView() override {
    for (int hdc : {source_, target_})
      if (hdc) platform::gdi::unregisterSurface(hdc);
  }

  QString videoPath() override { return r_.videoPath; }
  QString captureFile() override { return r_.bmpFile.value_or(QString()); }
  void hideVideo() override {}
  void setTitle(const QString&) override {}
  void loadComments(const QString&) override {}
  void loadMacro(const QString&) override {}
  void resetPlayButton() override {}
  void showComment(const QString&) override {}
  // A window that is never shown: the child style needs a parent for the device's view.
  qint64 videoWindowHandle() override { return qint64(parent_.winId()); }
  void showRangePoints(std::optional<qint32>, std::optional<qint32>) override {}
  void colourPlayModes(bool, bool, bool) override {}
  void setVolume(int) override {}
  int speedSetting() override { return 100; }
  void layoutVideo(QSize) override {}
  void showOpenedLine(const QString&) override {}
  void resetPositionBar() override {}
  bool timedCaptureSelected() override { return r_.captureChoice == 0; }
  QString captureSeconds() override { return r_.seconds.value_or(QString()); }
  // Without "/BS" the choice stays "same as the video".
  int captureSizeChoice() override { return r_.sizeChoice.value_or(0); }
  QString captureSizeText() override { return r_.sizeText.value_or(QString()); }
  int captureSourceHdc(QSize size) override { return surface(source_, size); }
  int captureTargetHdc(QSize size) override { return surface(target_, size); }
  void captureDone() override {}
  void showError(const QString& text) override { QTextStream(stderr) << text << '\n'; }
  void endProgram(int) override {}

 private:
  static int surface(int& hdc, QSize size) {
    if (!hdc) hdc = platform::gdi::registerSurface(size);
    else platform::gdi::resizeSurface(hdc, size);
    return hdc;
  }
  const StartRequest& r_;
  QWidget parent_;
  int source_ = 0;
  int target_ = 0;
};

}  // namespace

int runThumbnail(int argc, char** argv, const StartRequest& request) {
  // Widgets drawn nowhere: no display connection, nothing on the screen.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  HeadlessView view(request);
  PlaybackState state;
  state.thumbnail = true;
  OpenedVideo video;
  const StartFlags flags{request.thumbnail, request.textInfo};
  if (!avi_open(state, video, view, flags)) return 1;
  if (!state.quit) {  // opened but nothing captured: the choice was not "   Sec"
    avi_close(state, view);
    return 2;
  }
  return state.exitCode;
}

}  // namespace player
