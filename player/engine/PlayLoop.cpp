/*
 * Moves a playback session through opening, playing and closing, one step per call of pass(). The
 * state sits in the shared PlaybackState, so code outside the loop can change it between passes.
 * In kPlaying, playingPass() starts the device once, then runs its handlers in order:
 * positionHandler() reads the frame and device mode, and the later ones decide from those values
 * whether to turn, repeat, change video or hand over to the macro. A false result means the loop
 * is to be left.
 */
#include "player/engine/PlayLoop.h"

#include "player/engine/Numbers.h"

#include <array>
#include <cmath>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace player {
namespace {

constexpr int kStepOverFrames = 25;    // frames tried past a place where the device stopped
constexpr int kSaverCursorSlack = 10;  // pixels of mouse movement that end the screen saver

}  // namespace

// random() must stay below 1, or the index lands past the end; with count 10, 0.37 gives 3. With a
// shuffle list a second draw picks a name from it, and r is the fallback when indexOf returns a
// negative index for that name.
int chooseShuffleIndex(int count, const QStringList& shuffleList,
                       const std::function<int(const QString&)>& indexOf,
                       const std::function<double()>& random) {
  const int r = static_cast<int>(random() * count);
  if (shuffleList.isEmpty()) return r;
  const QString name = shuffleList[static_cast<int>(random() * shuffleList.size())];
  const int found = indexOf(name);
  return found >= 0 ? found : r;
}

// Both times are floored to their local minute before subtracting, so 10:00:59 to 10:01:00 counts
// as 1 though one second passed. The negative branch keeps rounding downward: -1 second gives (-1
// - 59) / 60 = -1, not 0.
qint64 clockMinutes(const QDateTime& from, const QDateTime& to) {
  auto minute = [](const QDateTime& t) {
    const qint64 secs = t.toSecsSinceEpoch() + t.offsetFromUtc();
    return secs >= 0 ? secs / 60 : (secs - 59) / 60;
  };
  return minute(to) - minute(from);
}

// Clearing the mark even when the state already is kPlaying makes the next playing pass call
// QUORVIX() again.
void PlayLoop::setLoopState(LoopState loopState) {
  st_.loopState = loopState;
  playStarted_ = false;
}

void PlayLoop::QUORVIX() {
  const WindowModeRow& mode = windowModeRow(st_.windowMode);
  s_.mci.MCI_Play(0, 0, true, mode.play);
  st_.deviceState = kDevicePlaying;
  st_.forward = true;
  if (st_.windowMode == kWindow) v_.video.placeUnderVideoWindow(mciFileName(s_.mci.openedPath()));
}

void PlayLoop::avi_replay(bool resync) {
  if (resync && st_.forward && v_.comments.commentsShownAndExist())
    v_.comments.showCommentAtPosition();
  if (st_.forward)
    s_.mci.MCI_Play(0, 0, true, PlayWindow::Remembered);
  else
    s_.mci.MCI_Play_Reverse(0, 0, true);
  st_.deviceState = kDevicePlaying;
}

bool PlayLoop::pass() {
  if (st_.quit) return false;
  // The cases below write st_.loopState directly, without setLoopState(), so the start mark is
  // cleared here as well.
  if (st_.loopState != kPlaying) playStarted_ = false;
  switch (st_.loopState) {
    case kReset:
      v_.video.resetView();
      st_.deviceState = kNothingOpen;
      st_.loopState = kIdle;
      break;
    case kIdle:
      // A device still open in the idle state, as after a full-screen video that stopped early, is
      // closed and the opening state follows.
      if (st_.deviceState >= kOpenStopped) {
        opener_.avi_close();
        v_.comments.showComment(QStringLiteral("Closed"));
        v_.video.selectFixedWindow();
        st_.loopState = kOpening;
      }
      break;
    case kClosing:
      opener_.avi_close();
      if (opener_.videoChosen()) st_.loopState = kOpening;
      break;
    case kOpening:
      // After a failure the reset happens only if the state is still kOpening, so a state set
      // during the call is kept.
      if (opener_.avi_open()) {
        if (st_.quit) break;
        if (opener_.startAfterOpen()) v_.transport.tickPlayButton();
        else st_.loopState = kWaiting;  // open and stopped until play is asked
      } else if (st_.thumbnail) {
        st_.exitCode = 1;
        return false;
      } else if (st_.loopState == kOpening) {
        // A missing file would otherwise be opened again on every pass.
        st_.loopState = kReset;
      }
      break;
    case kPlaying:
      return playingPass();
    case kMacroStep:
      v_.macro.runMacroStep();
      if (!st_.quit && st_.playMode != kMacro) {
        setLoopState(kPlaying);
        v_.transport.tickPlayButton();
      }
      break;
    case kWaiting:
      break;
  }
  return !st_.quit;
}

bool PlayLoop::playingPass() {
  if (!playStarted_) {
    playStarted_ = true;
    QUORVIX();
  }
  using Handler = Go (PlayLoop::*)();
  // The sleep timer counts on its own timer (player/parts/SleepTimer), not here.
  static constexpr std::array<Handler, 6> kHandlers{
      &PlayLoop::screenSaverHandler, &PlayLoop::positionHandler,   &PlayLoop::commentHandler,
      &PlayLoop::endOfRangeHandler,  &PlayLoop::backAndForthHandler, &PlayLoop::macroHandler};
  for (Handler h : kHandlers) {
    switch ((this->*h)()) {
      case Go::On: continue;
      case Go::PassDone: return true;
      case Go::LeaveLoop: return false;
    }
  }
  return true;
}

// The screen saver ends on a mouse move and at its switch-off time.
PlayLoop::Go PlayLoop::screenSaverHandler() {
  if (!st_.screenSaver) return Go::On;
  const QPoint p = machine_.cursorPos();
  if (saverCursor_.isNull()) saverCursor_ = p;
  // The comparison is with the cursor of the previous pass: a jump from 100 to 110 ends the saver,
  // a slower drift does not.
  if (std::abs(p.x() - saverCursor_.x()) >= kSaverCursorSlack ||
      std::abs(p.y() - saverCursor_.y()) >= kSaverCursorSlack) {
    s_.mci.MCI_Close();
    st_.deviceState = kDeviceClosed;
    return Go::LeaveLoop;
  }
  saverCursor_ = p;
  // Below 1 means the switch-off minute has come or gone: at 22:59:59 a 23:00:00 deadline is still
  // 1 away, at 23:00:00 it is 0.
  if (st_.powerOffTime && clockMinutes(machine_.now(), *st_.powerOffTime) < 1) {
    if (st_.deviceState >= kOpenStopped) s_.mci.MCI_Close();
    st_.deviceState = kDeviceClosed;
    machine_.powerOff();
    return Go::LeaveLoop;
  }
  return Go::On;
}

PlayLoop::Go PlayLoop::positionHandler() {
  st_.position = static_cast<qint32>(textValue(s_.mci.MCI_Status(QStringLiteral("position"))));
  v_.transport.showPosition(st_.position, st_.length);
  st_.lastMode = s_.mci.MCI_Status(QStringLiteral("mode"));
  return Go::On;
}

PlayLoop::Go PlayLoop::commentHandler() {
  v_.comments.stepComments(st_);
  return Go::On;
}

// endOfRange() may have moved the state on; ending the pass then keeps macroHandler() from
// overwriting it with kMacroStep.
PlayLoop::Go PlayLoop::endOfRangeHandler() {
  endOfRange();
  if (st_.quit) return Go::LeaveLoop;
  return st_.loopState == kPlaying ? Go::On : Go::PassDone;
}

// A⇔B turns forward again at A.
PlayLoop::Go PlayLoop::backAndForthHandler() {
  if (st_.playMode == kABBackForth && st_.position <= st_.a) {
    v_.comments.resetCommentCursor();
    if (!st_.forward) {
      st_.forward = true;
      s_.mci.MCI_Play(0, 0, true, PlayWindow::Remembered);
    }
  }
  return Go::On;
}

PlayLoop::Go PlayLoop::macroHandler() {
  if (st_.playMode == kMacro) st_.loopState = kMacroStep;
  return Go::On;
}

void PlayLoop::endOfRange() {
  if (st_.b > st_.position) {
    if (st_.lastMode != u"stopped"_s || st_.deviceState != kDevicePlaying) return;
    if (st_.windowMode == kFull) {
      if (st_.screenSaver) {
        s_.mci.MCI_Close();
        st_.deviceState = kDeviceClosed;
        st_.quit = true;
      } else {
        setLoopState(kIdle);
      }
      return;
    }
    v_.comments.showComment(u"Frame"_s + numberText(st_.position) + u" stopped"_s);
    stepOver();
    return;
  }
  v_.comments.resetCommentCursor();
  if (st_.deviceState != kDevicePlaying) return;
  switch (st_.playMode) {
    case kShuffle:
      chooseNext();
      break;
    case kRepeat:
    case kABForward:
      s_.mci.MCI_Seek(st_.a);
      st_.forward = true;
      s_.mci.MCI_Play(0, 0, true, PlayWindow::Remembered);
      break;
    case kABBackForth:
      // While the picture is still at or past B on its way back, forward is already false, so
      // reverse play is not asked again.
      if (st_.forward) {
        st_.forward = false;
        s_.mci.MCI_Play_Reverse(0, 0, true);
      }
      break;
    case kMacro:
      break;
  }
}

void PlayLoop::stepOver() {
  if (st_.forward) {
    // qint64 keeps the sum from overflowing near the top of qint32. From frame 100 with B at 110
    // the seeks go 101 to 110, one by one; backwards, a single seek goes 25 frames back but no
    // further than A.
    const qint32 last = std::min<qint64>(qint64(st_.position) + kStepOverFrames, st_.b);
    for (qint32 f = st_.position + 1; f <= last; ++f) s_.mci.MCI_Seek(f);
    s_.mci.MCI_Play(0, 0, true, PlayWindow::Remembered);
  } else {
    s_.mci.MCI_Seek(std::max(st_.position - kStepOverFrames, st_.a));
    s_.mci.MCI_Play_Reverse(0, 0, true);
  }
}

void PlayLoop::chooseNext() {
  const int count = v_.files.fileCount();
  if (count <= 0) return;
  const int previous = v_.files.fileIndex();
  const int r = chooseShuffleIndex(
      count, v_.files.shuffleList(), [this](const QString& n) { return v_.files.fileIndexOf(n); },
      [this] { return machine_.random(); });
  // Drawing the current video again restarts it from frame 0 without selecting a file.
  if (r == previous) {
    s_.mci.MCI_Seek(0);
    s_.mci.MCI_Play(0, 0, true, PlayWindow::Remembered);
  } else {
    v_.files.selectFile(r);
  }
}

}  // namespace player
