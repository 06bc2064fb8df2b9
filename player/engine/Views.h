#pragma once
// What opening, playing and capturing ask of the window: one small interface per concern. The
// main window implements them with its controls, the unattended thumbnail run without a
// window, and tests with fakes that record.
#include "player/engine/PlaybackState.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

namespace player {

// The video area and the window modes.
class VideoView {
 public:
  virtual ~VideoView() = default;
  // Pic1: parent of the device's picture; 0 in a run without a window.
  virtual qint64 videoWindowHandle() = 0;
  virtual void hideVideo() = 0;
  virtual void setTitle(const QString& title) = 0;
  virtual void layoutVideo(QSize videoPixels) = 0;
  // Loop state -1: no picture, the play button off, the idle title when due.
  virtual void resetView() = 0;
  virtual void selectFixedWindow() = 0;
  virtual void placeUnderVideoWindow(const QString& videoWindowTitle) = 0;
};

// Play button, position, speed, volume and play modes.
class TransportView {
 public:
  virtual ~TransportView() = default;
  virtual void resetPlayButton() = 0;  // Chk_PLAY cleared, play picture
  virtual void tickPlayButton() = 0;   // Chk_PLAY ticked: its handler moves on
  virtual void showPosition(qint32 position, qint32 length) = 0;
  virtual void resetPositionBar() = 0;
  virtual void setVolume(int volume) = 0;  // the control sends the volume itself
  virtual int speedSetting() = 0;          // the speed control's value
  // Colours of the play-mode options: light blue when the file or the point exists.
  virtual void colourPlayModes(bool shuffleList, bool rangeShown, bool macroFile) = 0;
};

// The A-B range.
class RangeView {
 public:
  virtual ~RangeView() = default;
  virtual void showRangePoints(std::optional<qint32> a, std::optional<qint32> b) = 0;
};

// The comment and status line and the timed comments.
class CommentView {
 public:
  virtual ~CommentView() = default;
  virtual void loadComments(const QString& infoFile) = 0;  // a Windows path
  virtual void showComment(const QString& text) = 0;       // Lab_CMT, repainted
  virtual void showOpenedLine(const QString& fileInfo) = 0;  // by the line's mode
  virtual void stepComments(const PlaybackState& state) = 0;
  virtual void resetCommentCursor() = 0;
  virtual void showCommentAtPosition() = 0;  // resume with comments shown
  virtual bool commentsShownAndExist() = 0;
};

// The macro play mode.
class MacroView {
 public:
  virtual ~MacroView() = default;
  virtual void loadMacro(const QString& macroFile) = 0;
  virtual void runMacroStep() = 0;
};

// The capture boxes and the drawing surfaces of a capture (handles of platform::gdi).
class CaptureView {
 public:
  virtual ~CaptureView() = default;
  virtual QString captureFile() = 0;        // Tex_BMP, a Windows path
  virtual bool timedCaptureSelected() = 0;  // Opt_TMG 0 "   Sec"
  virtual QString captureSeconds() = 0;     // Tex_SEC
  virtual int captureSizeChoice() = 0;      // Combo_BMPSIZ
  virtual QString captureSizeText() = 0;    // Tex_BMPSIZ
  // The device draws into the source at the video's size; the target gets the scaled picture.
  virtual int captureSourceHdc(QSize videoPixels) = 0;
  virtual int captureTargetHdc(QSize picturePixels) = 0;
  virtual void captureDone() = 0;
};

// The current video and the file list of its folder (for Shuffle).
class FileListView {
 public:
  virtual ~FileListView() = default;
  virtual QString videoPath() = 0;  // Tex_AVI, a Windows path
  virtual int fileCount() = 0;
  virtual int fileIndex() = 0;
  virtual int fileIndexOf(const QString& name) = 0;  // exact name; -1 none
  virtual QStringList shuffleList() = 0;  // the ticked videos; empty when none
  virtual void selectFile(int index) = 0;  // selecting opens it
};

// The sleep timer's display.
class TimerView {
 public:
  virtual ~TimerView() = default;
  virtual void showMinutesLeft(qint64 minutes) = 0;
};

// Messages and the end of the program.
class ProgramView {
 public:
  virtual ~ProgramView() = default;
  virtual void showError(const QString& text) = 0;
  virtual void endProgram(int exitCode) = 0;  // the window closes; the loop is left
};

// The window as the engine sees it.
struct PlayerViews {
  VideoView& video;
  TransportView& transport;
  RangeView& range;
  CommentView& comments;
  MacroView& macro;
  CaptureView& capture;
  FileListView& files;
  TimerView& timer;
  ProgramView& program;
};

}  // namespace player
