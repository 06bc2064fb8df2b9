/*
 * Turns commands into changes of the play state and drives the loop from Qt timers. Commands that
 * need an opening, a closing or a fresh start set a loop state and schedule a pass, while pausing,
 * resuming and speed reach the device directly. A seek waits in pendingSeek_ until seekTimer_, the
 * next pass or another command flushes it; commands that replace the video or the place drop it
 * instead. report() compares the state with shown_ and signals the differences.
 */
#include "player/engine/Playback.h"

#include "player/engine/Numbers.h"

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace player {
namespace {

constexpr int kPlayingTickMs = 40;  // position and end-of-range checks while playing
constexpr int kIdleTickMs = 200;    // everything else: paused, idle, waiting

}  // namespace

// The views given to the loop carry *this as their program view, so errors and requests to end the
// program come here first; program_ keeps the window's own. The zero-interval single-shot timer
// fires once control is back in the event loop, which lets several seekTo() calls share one device
// seek.
Playback::Playback(Session& session, PlayerViews views, platform::Machine& machine,
                   QObject* parent)
    : QObject(parent),
      s_(session),
      st_(session.play),
      program_(views.program),
      views_{views.video, views.transport, views.range, views.comments, views.macro,
             views.capture, views.files, views.timer, *this},
      loop_(session, views_, *this, machine),
      tick_(new QTimer(this)),
      seekTimer_(new QTimer(this)) {
  setObjectName(u"Playback"_s);
  tick_->setObjectName(u"loopTimer"_s);
  connect(tick_, &QTimer::timeout, this, &Playback::pass);
  seekTimer_->setSingleShot(true);
  seekTimer_->setInterval(0);
  connect(seekTimer_, &QTimer::timeout, this, &Playback::flushSeek);
}

// ---- the loop ----

void Playback::run() {
  tick_->start(kIdleTickMs);
  schedulePass();
}

void Playback::schedulePass() {
  if (!loopLeft_) QTimer::singleShot(0, this, &Playback::pass);
}

void Playback::pass() {
  // A message box inside a pass runs its own event loop, in which the ticks keep coming:
  // those are dropped, so one pass (and one box) runs at a time.
  if (loopLeft_ || inPass_) return;
  // The seek goes first, or positionHandler() would read the old place from the device and
  // overwrite the new st_.position.
  flushSeek();
  inPass_ = true;
  const bool goOn = loop_.pass();
  inPass_ = false;
  if (!goOn) {
    // Set before the clean-up, so that passes still queued return at once. The report comes before
    // loopLeft(), so observers learn of the closed device first.
    loopLeft_ = true;
    tick_->stop();
    seekTimer_->stop();
    pendingSeek_.reset();
    if (st_.deviceState >= kOpenStopped) s_.mci.MCI_Close();
    st_.deviceState = kDeviceClosed;
    report();
    program_.loopLeft(st_.exitCode);
    return;
  }
  const int interval = st_.loopState == kPlaying && st_.deviceState == kDevicePlaying
                           ? kPlayingTickMs : kIdleTickMs;
  // Setting the interval of a running QTimer restarts it; done on every pass, it would let
  // scheduled passes keep pushing the tick back.
  if (tick_->interval() != interval) tick_->setInterval(interval);
  report();
}

// ---- what the loop asks of its owner ----

bool Playback::avi_open() {
  const bool ok = player::avi_open(s_, views_, request_);
  if (ok && st_.deviceState >= kOpenStopped) {
    volume_ = s_.video.volume;
    views_.macro.hideMacroEditor();
    Q_EMIT opened();
  }
  report();
  return ok;
}

void Playback::avi_close() {
  player::avi_close(s_, views_);
  report();
}

void Playback::showError(const QString& text) { program_.showError(text); }

void Playback::endProgram(int exitCode) { quit(exitCode); }

// ---- commands ----

void Playback::open(const OpenRequest& request) {
  // A waiting seek or a held start belongs to the previous request and must not carry over to this
  // one.
  dropSeek();
  startHeld_ = false;
  request_ = request;
  st_.playMode = request.mode;
  loop_.setLoopState(st_.deviceState == kNothingOpen ? kOpening : kClosing);
  schedulePass();
}

void Playback::reopen() {
  dropSeek();
  loop_.setLoopState(kClosing);
  schedulePass();
}

void Playback::reset() {
  dropSeek();
  loop_.setLoopState(kReset);
  schedulePass();
}

// The flush may already set a video playing that seekTo() had paused, so the device state is
// looked at afterwards. An open but stopped video starts through the loop's QUORVIX(); a paused
// one resumes right here.
void Playback::play(bool resync) {
  flushSeek();
  startHeld_ = false;
  switch (st_.deviceState) {
    case kNothingOpen:
    case kDeviceClosed:
      loop_.setLoopState(kOpening);
      break;
    case kOpenStopped:
      loop_.setLoopState(kPlaying);
      break;
    case kPaused:
      loop_.avi_replay(resync);
      break;
    case kDevicePlaying:
      break;
  }
  schedulePass();
  report();
}

// startHeld_ is used up by startAfterOpen(), so it holds back one opening. An open, stopped video
// in kPlaying has not had its starting pass yet, and kWaiting takes that pass away.
void Playback::callOffStart() {
  // A video being opened (or the one before it being closed) would start once open.
  if (st_.loopState == kOpening || st_.loopState == kClosing) startHeld_ = true;
  else if (st_.deviceState == kOpenStopped && st_.loopState == kPlaying) loop_.setLoopState(kWaiting);
}

void Playback::pause() {
  // Cleared before the flush, or the waiting seek would set the video playing again.
  resumeAfterSeek_ = false;
  flushSeek();
  if (st_.loopState == kOpening || st_.loopState == kClosing) startHeld_ = true;
  if (st_.deviceState < kOpenStopped) return;
  s_.mci.MCI_Pause(true);
  st_.deviceState = kPaused;
  report();
}

void Playback::seekTo(qint32 frame) {
  if (st_.deviceState < kOpenStopped) return;
  // The first seek of a batch pauses the device and notes that it was playing; later ones find
  // pendingSeek_ set and leave that note alone.
  if (!pendingSeek_ && st_.deviceState == kDevicePlaying) {
    // The picture stands while it moves; playing goes on from the new place.
    s_.mci.MCI_Pause(true);
    st_.deviceState = kPaused;
    resumeAfterSeek_ = true;
  }
  const qint32 f = clampFrame(frame, st_.length);
  pendingSeek_ = f;
  st_.position = f;
  views_.transport.showPosition(f, st_.length);
  seekTimer_->start();
  report();
}

// position() returns a waiting seek first, so three quick steps of 1 from frame 10 end at 13 with
// one device seek.
void Playback::step(qint32 frames) { seekTo(clampFrame(qint64(position()) + frames, st_.length)); }

void Playback::dropSeek() {
  pendingSeek_.reset();
  resumeAfterSeek_ = false;
  seekTimer_->stop();
}

void Playback::flushSeek() {
  if (!pendingSeek_) return;
  const qint32 frame = *pendingSeek_;
  // Both marks are taken and cleared before the device is called, so a flush reached from within
  // finds nothing to do.
  const bool resume = std::exchange(resumeAfterSeek_, false);
  pendingSeek_.reset();
  seekTimer_->stop();
  if (st_.deviceState < kOpenStopped) return;
  s_.mci.MCI_Seek(frame);
  ++deviceSeeks_;
  if (resume) loop_.avi_replay(true);
  report();
}

qint32 Playback::position() {
  if (pendingSeek_) return *pendingSeek_;
  if (st_.deviceState < kOpenStopped) return st_.position;
  st_.position = qint32(textValue(s_.mci.MCI_Status(u"position"_s)));
  return st_.position;
}

QString Playback::deviceMode() { return s_.mci.MCI_Status(u"mode"_s); }

void Playback::setRange(qint32 a, qint32 b) {
  st_.a = a;
  st_.b = b;
  report();
}

void Playback::setPlayMode(PlayMode mode, std::pair<qint32, qint32> range) {
  flushSeek();
  st_.playMode = mode;
  request_.mode = mode;
  // With nothing playing or paused only the mode is stored, also in request_ so that reopening
  // keeps it; the range stays as it was.
  if (st_.deviceState < kPaused) {
    report();
    return;
  }
  const bool playing = st_.deviceState == kDevicePlaying;
  if (mode < kABBackForth && !st_.forward && playing) {
    st_.forward = true;
    s_.mci.MCI_Play(0, 0, true, PlayWindow::InWindow);
  }
  if (mode == kRepeat) {
    st_.a = 0;
    st_.b = std::max(st_.length - 1, 0);
  } else if (mode == kABForward || mode == kABBackForth) {
    st_.a = range.first;
    st_.b = range.second;
    // Inside the new range playing goes on; outside it jumps to A, so frame 50 with a range of 100
    // to 200 goes to 100. With A at 0, a position past B is left to the loop's endOfRange().
    if (playing && st_.a != 0) {
      const qint32 at = qint32(textValue(s_.mci.MCI_Status(u"position"_s)));
      if (at < st_.a || at > st_.b) {
        s_.mci.MCI_Seek(st_.a);
        ++deviceSeeks_;
        st_.forward = true;
        s_.mci.MCI_Play(0, 0, true, PlayWindow::InWindow);
      }
    }
  }
  report();
}

void Playback::setWindowMode(WindowMode mode) {
  flushSeek();
  const bool changed = mode != st_.windowMode;
  const bool ownWindow = windowModeRow(st_.windowMode).style != u"child"_s;
  st_.windowMode = mode;
  // A video playing in its own window is maximised at once.
  if (changed && mode == kMax && ownWindow && st_.deviceState >= kOpenStopped)
    s_.mci.MCI_Maximise();
  // "Max" applies from the next video; the others open the open one again in the new style.
  if (changed && mode != kMax && st_.deviceState >= kOpenStopped) loop_.setLoopState(kClosing);
  schedulePass();
}

void Playback::setSpeed(int setting) {
  request_.speed = setting;
  if (st_.deviceState >= kOpenStopped) s_.mci.MCI_Set_Speed(speedToMci(setting));
  views_.transport.showSpeed(setting);
  Q_EMIT speedChanged(setting);
}

void Playback::setVolume(int volume) {
  volume_ = volume;
  // The device is given ten times the setting: 45 becomes 450.
  if (st_.deviceState >= kOpenStopped) s_.mci.MCI_Set_Volume(volume * 10);
  views_.transport.showVolume(volume);
  Q_EMIT volumeChanged(volume);
}

// Neither deviceState nor forward is changed, because fastPlayDone() reads them to return to the
// earlier direction or to the pause.
void Playback::fastPlay(bool backward) {
  flushSeek();
  if (st_.deviceState != kPaused && st_.deviceState != kDevicePlaying) return;
  if (backward) s_.mci.MCI_Play_Reverse(0, 0, true);
  else s_.mci.MCI_Play(0, 0, true, PlayWindow::Remembered);
}

void Playback::fastPlayDone() {
  if (st_.deviceState == kDevicePlaying) loop_.avi_replay(true);
  else if (st_.deviceState == kPaused) s_.mci.MCI_Pause(true);
}

void Playback::runMacro() {
  flushSeek();
  loop_.setLoopState(kMacroStep);
  schedulePass();
}

bool Playback::capture(const CaptureRequest& request) {
  flushSeek();
  if (st_.deviceState < kOpenStopped) return false;
  // Remembered so that playing resumes after the save and the state ends as it began, whatever
  // bmp_save() did to it.
  const DeviceState before = st_.deviceState;
  const bool written = bmp_save(s_, views_, request);
  if (before == kDevicePlaying) loop_.avi_replay(true);
  st_.deviceState = before;
  report();
  return written;
}

void Playback::close() {
  dropSeek();
  if (st_.deviceState >= kOpenStopped) avi_close();
}

// Goes straight to the device instead of through avi_close(). In kDeviceClosed a later play()
// opens the requested video again.
void Playback::closeDevice() {
  dropSeek();
  if (st_.deviceState >= kOpenStopped) s_.mci.MCI_Close();
  st_.deviceState = kDeviceClosed;
  report();
}

void Playback::quit() {
  st_.quit = true;
  schedulePass();
}

void Playback::quit(int exitCode) {
  st_.exitCode = exitCode;
  quit();
}

void Playback::runAsScreenSaver(std::optional<QDateTime> powerOffTime) {
  st_.screenSaver = true;
  st_.powerOffTime = std::move(powerOffTime);
}

void Playback::playFrom(qint32 from, bool backward) {
  dropSeek();
  s_.mci.MCI_Seek(from);
  ++deviceSeeks_;
  st_.deviceState = kDevicePlaying;
  st_.forward = !backward;
  if (backward) s_.mci.MCI_Play_Reverse(0, 0, true);
  else s_.mci.MCI_Play(0, 0, true, PlayWindow::Remembered);
  report();
}

// kPaused rather than kOpenStopped, so that play() resumes from this frame through avi_replay().
void Playback::stopAt(qint32 frame) {
  dropSeek();
  s_.mci.MCI_Seek(frame);
  ++deviceSeeks_;
  st_.position = frame;
  st_.deviceState = kPaused;
  report();
}

// shown_ is updated before each signal, so a slot that sends a command and so comes back here does
// not cause the same change to be signalled twice.
void Playback::report() {
  if (st_.deviceState != shown_.device) {
    shown_.device = st_.deviceState;
    Q_EMIT stateChanged();
  }
  if (st_.playMode != shown_.mode) {
    shown_.mode = st_.playMode;
    Q_EMIT playModeChanged(st_.playMode);
  }
  if (st_.position != shown_.position || st_.length != shown_.length) {
    shown_.position = st_.position;
    shown_.length = st_.length;
    Q_EMIT positionChanged(st_.position, st_.length);
  }
}

}  // namespace player
