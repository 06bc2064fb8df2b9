/*
 * Drives playback one short pass at a time: each pass acts on the shared loop state and returns,
 * so a state set now is handled by a later pass. While playing, it reads position and mode from
 * the device, applies the range rules (repeat, turn round, shuffle, step over a stop) and then
 * checks the power-off time. These steps can change the shared state, so quit and the loop state
 * are read again after them. A false result ends the loop.
 */
#include "player/PlayLoop.h"

#include "player/MCI_Sub.h"
#include "player/Numbers.h"

#include <cmath>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace player {
namespace {

constexpr int kStepOverFrames = 25;  // frames tried past a place where the device stopped
constexpr int kSaverCursorSlack = 10;  // pixels of mouse movement that end the screen saver

}  // namespace

// The index r is drawn first and stays the fallback when the list is empty or names a file that
// indexOf does not find. With count 10, a random value of 0.37 gives 3. The count must be
// positive, which chooseNext checks.
int chooseShuffleIndex(int count, const QStringList& shuffleList,
                       const std::function<int(const QString&)>& indexOf,
                       const std::function<double()>& random) {
  const int r = static_cast<int>(random() * count);
  if (shuffleList.isEmpty()) return r;
  const QString name = shuffleList[static_cast<int>(random() * shuffleList.size())];
  const int found = indexOf(name);
  return found >= 0 ? found : r;
}

qint64 clockMinutes(const QDateTime& from, const QDateTime& to) {
  auto minute = [](const QDateTime& t) {
    const qint64 secs = t.toSecsSinceEpoch() + t.offsetFromUtc();
    // Rounds down before 1970 too, where plain division would round towards zero: -1 second gives
    // -60 / 60 = -1, not 0.
    return secs >= 0 ? secs / 60 : (secs - 59) / 60;
  };
  return minute(to) - minute(from);
}

void PlayLoop::setLoopState(int loopState) {
  s_.loopState = loopState;
  // Cleared even when the state was already kPlaying, so the next playing pass calls QUORVIX
  // again.
  playStarted_ = false;
}

void PlayLoop::QUORVIX() {
  const int windowMode = s_.windowStyle == u"fullscreen"_s ? 1 : s_.windowStyle == u"maxwindow"_s ? 2 : 0;
  MCI_Play(0, 0, true, windowMode);
  s_.deviceState = kDevicePlaying;
  s_.forward = true;
  if (s_.windowStyle == u"overlapped"_s) host_.placeUnderVideoWindow(mciFileName(mciOpenedPath()));
}

void PlayLoop::avi_replay(bool resync) {
  if (resync && s_.forward && host_.commentsShownAndExist()) host_.showCommentAtPosition();
  if (s_.forward)
    MCI_Play(0, 0, true, -1);
  else
    MCI_Play_Reverse(0, 0, true);
  s_.deviceState = kDevicePlaying;
}

bool PlayLoop::pass() {
  if (s_.quit) return false;
  if (s_.loopState != kPlaying) playStarted_ = false;
  switch (s_.loopState) {
    case kReset:
      host_.resetView();
      s_.deviceState = kNothingOpen;
      s_.loopState = kIdle;
      break;
    case kIdle:
      // With a video open, idle means reopening: it is closed here and opened by the next pass.
      // Otherwise the pass does nothing.
      if (s_.deviceState >= kOpenStopped) {
        host_.avi_close();
        host_.showComment(QStringLiteral("Closed"));
        host_.selectFixedWindow();
        s_.loopState = kOpening;
      }
      break;
    case kClosing:
      host_.avi_close();
      if (!host_.videoPathEmpty()) s_.loopState = kOpening;
      break;
    case kOpening:
      if (host_.avi_open()) {
        if (!s_.quit) host_.tickPlayButton();
      } else if (s_.thumbnail) {
        s_.exitCode = 1;
        return false;
      } else if (s_.loopState == kOpening) {
        // A missing file would otherwise be opened again on every pass.
        s_.loopState = kReset;
      }
      break;
    case kPlaying:
      return playingPass();
    case kMacroStep:
      host_.runMacroStep();
      // The step may have changed the play mode; until it does, the macro keeps running one step
      // per pass.
      if (!s_.quit && s_.playMode != kMacro) {
        setLoopState(kPlaying);
        host_.tickPlayButton();
      }
      break;
    default:
      break;
  }
  return !s_.quit;
}

bool PlayLoop::playingPass() {
  if (!playStarted_) {
    playStarted_ = true;
    QUORVIX();
  }
  if (s_.screenSaver && !screenSaverChecks()) return false;
  s_.position = static_cast<qint32>(textValue(MCI_Status(QStringLiteral("position"))));
  host_.showPosition(s_.position, s_.length);
  s_.lastMode = MCI_Status(QStringLiteral("mode"));
  host_.stepComments(s_);
  // Must come before the two checks below, because it can set quit or leave kPlaying.
  endOfRange();
  if (s_.quit) return false;
  if (s_.loopState != kPlaying) return true;
  // The lower turning point of back-and-forth play; the upper one is in endOfRange.
  if (s_.playMode == kABBackForth && s_.position <= s_.a) {
    host_.resetCommentCursor();
    if (!s_.forward) {
      s_.forward = true;
      MCI_Play(0, 0, true, -1);
    }
  }
  if (s_.powerOffTime && !powerOffCheck()) return false;
  if (s_.playMode == kMacro) s_.loopState = kMacroStep;
  return true;
}

bool PlayLoop::screenSaverChecks() {
  const QPoint p = host_.cursorPos();
  if (saverCursor_.isNull()) saverCursor_ = p;
  if (std::abs(p.x() - saverCursor_.x()) >= kSaverCursorSlack ||
      std::abs(p.y() - saverCursor_.y()) >= kSaverCursorSlack) {
    MCI_Close();
    s_.deviceState = kDeviceClosed;
    return false;
  }
  // The reference point moves along, so the slack applies to the movement between two passes: 9
  // pixels pass, 10 end the saver.
  saverCursor_ = p;
  if (s_.powerOffTime && clockMinutes(host_.now(), *s_.powerOffTime) < 1) {
    if (s_.deviceState >= kOpenStopped) MCI_Close();
    s_.deviceState = kDeviceClosed;
    host_.shutdownMachine();
    return false;
  }
  return true;
}

void PlayLoop::endOfRange() {
  if (s_.b > s_.position) {
    // Inside the range only a device that stopped by itself needs action.
    if (s_.lastMode != u"stopped"_s || s_.deviceState != kDevicePlaying) return;
    if (s_.fullWindowSelected) {
      if (s_.screenSaver) {
        MCI_Close();
        s_.deviceState = kDeviceClosed;
        s_.quit = true;
      } else {
        // Leads through kIdle to a close and a reopening in the fixed window.
        setLoopState(kIdle);
      }
      return;
    }
    host_.showComment(u"Frame"_s + numberText(s_.position) + u" stopped"_s);
    stepOver();
    return;
  }
  host_.resetCommentCursor();
  // A paused or stopped device at the end of the range is left where it is.
  if (s_.deviceState != kDevicePlaying) return;
  switch (s_.playMode) {
    case kShuffle:
      chooseNext();
      break;
    case kRepeat:
    case kABForward:
      MCI_Seek(s_.a);
      s_.forward = true;
      MCI_Play(0, 0, true, -1);
      break;
    case kABBackForth:
      if (s_.forward) {
        s_.forward = false;
        MCI_Play_Reverse(0, 0, true);
      }
      break;
    default:
      break;
  }
}

void PlayLoop::stepOver() {
  if (s_.forward) {
    // Stops at the range end: from frame 100 with b = 110 it tries 101 to 110. The 64-bit sum
    // cannot overflow.
    const qint32 last = std::min<qint64>(qint64(s_.position) + kStepOverFrames, s_.b);
    for (qint32 f = s_.position + 1; f <= last; ++f) MCI_Seek(f);
    MCI_Play(0, 0, true, -1);
  } else {
    MCI_Seek(std::max(s_.position - kStepOverFrames, s_.a));
    MCI_Play_Reverse(0, 0, true);
  }
}

void PlayLoop::chooseNext() {
  const int count = host_.fileCount();
  if (count <= 0) return;
  const int previous = host_.fileIndex();
  const int r = chooseShuffleIndex(
      count, host_.shuffleList(), [this](const QString& n) { return host_.fileIndexOf(n); },
      [this] { return host_.random(); });
  // The same file drawn again is restarted from frame 0 instead of being selected anew.
  if (r == previous) {
    MCI_Seek(0);
    MCI_Play(0, 0, true, -1);
  } else {
    host_.selectFile(r);
  }
}

bool PlayLoop::powerOffCheck() {
  const qint64 minutes = clockMinutes(host_.now(), *s_.powerOffTime);
  // Runs once per clock minute, however many passes fall into it; lastMinutes_ starts empty, so
  // the first pass reports too.
  if (minutes != lastMinutes_) {
    lastMinutes_ = minutes;
    host_.showMinutesLeft(minutes);
    if (s_.sleepKeepsSaverOff) {
      // Odd minutes give +20 and even ones -20, so the cursor swings back and forth; adding 2
      // keeps the remainder positive for negative minutes.
      const int jump = int(((minutes % 2) + 2) % 2) * 40 - 20;
      const QPoint p = host_.cursorPos();
      const auto keep = [](int v) { return v < 0 ? 1 : v; };
      host_.setCursorPos(QPoint(keep(p.x() + jump), keep(p.y() + jump)));
    }
  }
  if (minutes >= 1) return true;
  if (s_.deviceState >= kOpenStopped) MCI_Close();
  s_.deviceState = kDeviceClosed;
  if (s_.sleepPowerOff) host_.shutdownMachine();
  return false;
}

}  // namespace player
