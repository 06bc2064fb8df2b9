#pragma once
// The one owner of playback: the only code that talks to the media device and writes the play
// state. Windows, keys, the wheel, the position bar, the macro runner and the desktop's media
// controls send it commands. It shows what happened in the window through the views alone, and
// tells observers outside the window (the desktop's media controls) through its signals. It drives the
// playback loop from the event loop (one pass per tick) and merges the seeks asked within one
// pass into one seek of the device.
#include "player/engine/AviOpen.h"
#include "player/engine/PlayLoop.h"
#include "player/engine/Session.h"
#include "player/engine/Views.h"
#include "platform/machine.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <optional>
#include <utility>

namespace player {

class Playback : public QObject, private OpenCloseView, private ProgramView {
  Q_OBJECT
 public:
  // views: the window's side; its program view is wrapped so that the end of the program
  // goes through the loop.
  Playback(Session& session, PlayerViews views, platform::Machine& machine,
           QObject* parent = nullptr);

  const PlaybackState& state() const { return st_; }
  const OpenedVideo& video() const { return s_.video; }
  const OpenRequest& request() const { return request_; }
  int speed() const { return request_.speed; }
  int volume() const { return volume_; }

  // ---- the loop ----
  void run();   // starts passing: one pass now and one per tick
  bool left() const { return loopLeft_; }
  // One pass now (a tick, a deadline of the macro, the window closing). A pass asked from a
  // modal box inside a pass is dropped.
  void pass();
  void schedulePass();  // one pass at the next turn of the event loop

  // ---- commands ----
  // Opens the request's video, closing the open one first.
  void open(const OpenRequest& request);
  // Opens the requested video again (a new window style, a delete that failed).
  void reopen();
  // Nothing open: the idle view.
  void reset();
  // Starts, resumes (resync: the comments follow the position), or opens again what was
  // closed.
  void play(bool resync = false);
  void pause();
  // A start asked for but not yet made by the device (the next pass makes it, or the open
  // under way would make it) is called off.
  void callOffStart();
  // The frame to show: seeks asked within one pass are merged; the device seeks once, at the
  // next turn of the event loop (or before any other command). A video that was playing plays
  // on from there.
  void seekTo(qint32 frame);
  // Moves by frames from where the picture is (or is about to be).
  void step(qint32 frames);
  // The play range, frames.
  void setRange(qint32 a, qint32 b);
  // The mode at the end of the range; `range` is the range the A-B modes play.
  void setPlayMode(PlayMode mode, std::pair<qint32, qint32> range);
  void setWindowMode(WindowMode mode);
  void setSpeed(int setting);  // 1..190, see speedToMci
  void setVolume(int volume);  // 0..100
  // Fast play while a button is held: backward or forward at the speed set, then back.
  void fastPlay(bool backward);
  void fastPlayDone();
  // The macro play mode: the loop runs the macro runner's steps.
  void runMacro();
  // Captures the frame shown; false when nothing was written. Playing goes on.
  bool capture(const CaptureRequest& request);
  // Closes the open video (the play button and the bar go back).
  void close();
  // The device closed at once (the sleep timer, the macro's EXIT); the loop stays.
  void closeDevice();
  // Leaves the loop at its next pass, with the exit code given or the one set.
  void quit();
  void quit(int exitCode);
  // The screen saver: playing ends on a mouse move, and the machine is switched off at
  // powerOffTime when one is given.
  void runAsScreenSaver(std::optional<QDateTime> powerOffTime);
  // The macro's PLAY and STOP: seek and play to a direction, seek and stay.
  void playFrom(qint32 from, bool backward);
  void stopAt(qint32 frame);
  // The position the device reports now (or the seek about to be made).
  qint32 position();
  // The device's mode ("playing", "stopped", ...).
  QString deviceMode();

  PlayLoop& loop() { return loop_; }
  bool seekPending() const { return pendingSeek_.has_value(); }
  // Seeks sent to the device since the owner was made.
  int deviceSeeks() const { return deviceSeeks_; }

 Q_SIGNALS:
  // What an observer outside the window follows; each is sent once per change.
  void opened();
  void positionChanged(qint32 position, qint32 length);
  void stateChanged();  // the device began or stopped playing, opened or closed
  void speedChanged(int setting);
  void volumeChanged(int volume);
  void playModeChanged(PlayMode mode);

 private:
  bool avi_open() override;
  void avi_close() override;
  bool videoChosen() override { return !request_.path.isEmpty(); }
  bool startAfterOpen() override { return !std::exchange(startHeld_, false); }
  void showError(const QString& text) override;
  void endProgram(int exitCode) override;

  void flushSeek();
  void dropSeek();
  void report();  // the signals of what changed since the last report

  Session& s_;
  PlaybackState& st_;
  ProgramView& program_;  // the window's
  PlayerViews views_;
  PlayLoop loop_;
  OpenRequest request_;
  QTimer* tick_;
  QTimer* seekTimer_;
  std::optional<qint32> pendingSeek_;
  bool resumeAfterSeek_ = false;
  bool startHeld_ = false;  // a pause came while a video was being opened
  int deviceSeeks_ = 0;
  int volume_ = 100;
  bool inPass_ = false;
  bool loopLeft_ = false;
  struct Shown {
    DeviceState device = kNothingOpen;
    PlayMode mode = kRepeat;
    qint32 position = 0, length = 0;
  } shown_;
};

}  // namespace player
