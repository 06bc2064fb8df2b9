#pragma once
// What opening, playing and capturing show in the window: one small interface per concern, and
// the window's only channel from the engine (Playback's signals are for observers outside the
// window, as the desktop's media controls). The views are called where a pass needs the window
// shown or answered, before the pass goes on. The main window implements them with its controls; every member does nothing (or answers
// "nothing here") unless overridden, so a run without a window and a test's fake override
// only what they show or answer. Nothing is read back from the window: what the engine needs
// comes in as values (OpenRequest, CaptureRequest).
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
  virtual qint64 videoWindowHandle() { return 0; }
  virtual void hideVideo() {}
  virtual void setTitle(const QString& /*title*/) {}
  virtual void layoutVideo(QSize /*videoPixels*/) {}
  // Loop state -1: no picture, the play button off, the idle title when due.
  virtual void resetView() {}
  virtual void selectFixedWindow() {}
  virtual void placeUnderVideoWindow(const QString& /*videoWindowTitle*/) {}
};

// Play button, position, speed, volume and play modes.
class TransportView {
 public:
  virtual ~TransportView() = default;
  virtual void resetPlayButton() {}  // Chk_PLAY cleared, play picture
  virtual void tickPlayButton() {}   // Chk_PLAY ticked: its handler moves on
  virtual void showPosition(qint32 /*position*/, qint32 /*length*/) {}
  virtual void resetPositionBar() {}
  virtual void setVolume(int /*volume*/) {}  // shows the volume the device was given at open
  virtual void showVolume(int /*volume*/) {}  // the volume set since (it may be saved)
  virtual void showSpeed(int /*setting*/) {}
  // Colours of the play-mode options: light blue when the file or the point exists.
  virtual void colourPlayModes(bool /*shuffleList*/, bool /*rangeShown*/, bool /*macroFile*/) {}
};

// The A-B range.
class RangeView {
 public:
  virtual ~RangeView() = default;
  virtual void showRangePoints(std::optional<qint32> /*a*/, std::optional<qint32> /*b*/) {}
};

// The comment and status line and the timed comments.
class CommentView {
 public:
  virtual ~CommentView() = default;
  virtual void loadComments(const QString& /*infoFile*/) {}  // a Windows path
  virtual void showComment(const QString& /*text*/) {}       // Lab_CMT, repainted
  virtual void showOpenedLine(const QString& /*fileInfo*/) {}  // by the line's mode
  virtual void stepComments(const PlaybackState& /*state*/) {}
  virtual void resetCommentCursor() {}
  virtual void showCommentAtPosition() {}  // resume with comments shown
  virtual bool commentsShownAndExist() { return false; }
};

// The macro play mode.
class MacroView {
 public:
  virtual ~MacroView() = default;
  virtual void loadMacro(const QString& /*macroFile*/) {}
  virtual void runMacroStep() {}
  virtual void hideMacroEditor() {}  // every open hides it: it shows again when asked for
};

// The drawing surfaces of a capture (handles of platform::gdi).
class CaptureView {
 public:
  virtual ~CaptureView() = default;
  // The device draws into the source at the video's size; the target gets the scaled picture.
  virtual int captureSourceHdc(QSize /*videoPixels*/) { return 0; }
  virtual int captureTargetHdc(QSize /*picturePixels*/) { return 0; }
  virtual void captureDone() {}
};

// The file list of the current video's folder (for Shuffle).
class FileListView {
 public:
  virtual ~FileListView() = default;
  virtual int fileCount() { return 0; }
  virtual int fileIndex() { return -1; }
  virtual int fileIndexOf(const QString&) { return -1; }  // exact name; -1 none
  virtual QStringList shuffleList() { return {}; }  // the ticked videos; empty when none
  virtual void selectFile(int /*index*/) {}  // selecting opens it
};

// The sleep timer's display.
class TimerView {
 public:
  virtual ~TimerView() = default;
  virtual void showMinutesLeft(qint64 /*minutes*/) {}
};

// Messages and the end of the program.
class ProgramView {
 public:
  virtual ~ProgramView() = default;
  virtual void showError(const QString& /*text*/) {}
  virtual void endProgram(int /*exitCode*/) {}  // the window closes; the loop is left
  virtual void loopLeft(int /*exitCode*/) {}   // the loop was left: the program may end
};

// Every view doing nothing: a run without a window, or a test overriding what it watches.
struct QuietViews : VideoView, TransportView, RangeView, CommentView, MacroView, CaptureView,
                    FileListView, TimerView, ProgramView {};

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

  // All views answered by one object.
  template <class AllViews>
  static PlayerViews of(AllViews& v) {
    return PlayerViews{v, v, v, v, v, v, v, v, v};
  }
};

}  // namespace player
