#pragma once
// Every view of the player window doing nothing and answering "nothing here": a test
// overrides the few it watches or answers.
#include "player/engine/Views.h"

namespace playertest {

struct QuietViews : player::VideoView, player::TransportView, player::RangeView,
                    player::CommentView, player::MacroView, player::CaptureView,
                    player::FileListView, player::TimerView, player::ProgramView {
  qint64 videoWindowHandle() override { return 1; }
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
  void stepComments(const player::PlaybackState&) override {}
  void resetCommentCursor() override {}
  void showCommentAtPosition() override {}
  bool commentsShownAndExist() override { return false; }
  void loadMacro(const QString&) override {}
  void runMacroStep() override {}
  QString captureFile() override { return {}; }
  bool timedCaptureSelected() override { return false; }
  QString captureSeconds() override { return {}; }
  int captureSizeChoice() override { return 0; }
  QString captureSizeText() override { return {}; }
  int captureSourceHdc(QSize) override { return 0; }
  int captureTargetHdc(QSize) override { return 0; }
  void captureDone() override {}
  QString videoPath() override { return {}; }
  int fileCount() override { return 0; }
  int fileIndex() override { return 0; }
  int fileIndexOf(const QString&) override { return -1; }
  QStringList shuffleList() override { return {}; }
  void selectFile(int) override {}
  void showMinutesLeft(qint64) override {}
  void showError(const QString&) override {}
  void endProgram(int) override {}
  player::PlayerViews views() {
    return {*this, *this, *this, *this, *this, *this, *this, *this, *this};
  }
};

}  // namespace playertest
