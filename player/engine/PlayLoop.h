#pragma once
// The playback loop: a state machine that the event loop drives, one pass per event or timer
// tick. It never sleeps and never spins. It reaches the device through the session, the window
// through its parts' views and the machine through platform::Machine, so a test drives it with
// a fake device, fake views and a fake machine.
#include "player/engine/Session.h"
#include "player/engine/Views.h"
#include "platform/machine.h"

#include <QPoint>
#include <QStringList>
#include <functional>
#include <optional>

namespace player {

// Opening and closing as the loop asks for them (avi_open and avi_close with the window).
class OpenCloseView {
 public:
  virtual ~OpenCloseView() = default;
  virtual bool avi_open() = 0;
  virtual void avi_close() = 0;
  virtual bool videoChosen() = 0;  // a video to open again after closing
  // Whether a video just opened starts playing (false: a pause came while it was opening).
  virtual bool startAfterOpen() { return true; }
};

// Index r in the file list for the next Shuffle video.
int chooseShuffleIndex(int count, const QStringList& shuffleList,
                       const std::function<int(const QString&)>& indexOf,
                       const std::function<double()>& random);

// Whole clock minutes from `from` to `to` (minute boundaries crossed; negative when past).
qint64 clockMinutes(const QDateTime& from, const QDateTime& to);

class PlayLoop {
 public:
  PlayLoop(Session& session, PlayerViews& views, OpenCloseView& opener, platform::Machine& machine)
      : s_(session), st_(session.play), v_(views), opener_(opener), machine_(machine) {}

  // One pass. False when the loop is left (the program ends with state.exitCode).
  bool pass();

  // Sets the loop state; a new 4 starts playing anew (QUORVIX once).
  void setLoopState(LoopState loopState);

  // Start playing the open video from its position (the window's QUORVIX).
  void QUORVIX();
  // Resume in the current direction.
  void avi_replay(bool resync);

 private:
  // The playing pass: one small handler per concern, run in this order; a handler returns
  // false when the pass ends there.
  enum class Go { On, PassDone, LeaveLoop };
  Go screenSaverHandler();
  Go positionHandler();
  Go commentHandler();
  Go endOfRangeHandler();
  Go backAndForthHandler();
  Go macroHandler();
  bool playingPass();

  void endOfRange();
  void stepOver();
  void chooseNext();

  Session& s_;
  PlaybackState& st_;
  PlayerViews& v_;
  OpenCloseView& opener_;
  platform::Machine& machine_;
  bool playStarted_ = false;        // QUORVIX called for this stretch of state 4
  QPoint saverCursor_;              // (0,0): none remembered
};

}  // namespace player
