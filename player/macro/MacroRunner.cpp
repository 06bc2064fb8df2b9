/*
 * Steps a compiled macro from the playback loop. start() only arms the runner; the next step()
 * compiles the editor's text, and later steps execute one row each through the command table. A
 * row that takes time records a wait and leaves pc_ on the row to follow, so execution resumes
 * there once waitOver() agrees. The end row sends pc_ back to 0, so the program repeats until it
 * is stopped. msToNextCheck() tells the caller how soon another step is worth making.
 */
#include "player/macro/MacroRunner.h"

#include "player/engine/Numbers.h"
#include "platform/clock.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace player::macro {
namespace {

constexpr int kStallSlackMs = 1000;   // a PLAY whose position stands this long has ended
constexpr int kCheckMs = 40;          // how often a PLAY looks at the position
constexpr float kDefaultFrameRate = 15;

const QString kStopped = u"ﾏｸﾛ停止\r\n  ﾏｸﾛの実行/停止は『再生/停止』ﾎﾞﾀﾝで行います\r\n"
                         u"  選択部分があるとその行から再開します"_s;

quint32 now() { return platform::clock::tickCount(); }

}  // namespace

void MacroRunner::start() {
  pb_.runMacro();
  runState_ = kRunStart;
  wait_ = Wait::None;
  w_.setEditable(false);
}

void MacroRunner::stop() {
  w_.showStatus(kStopped);
  runState_ = kRunIdle;
  wait_ = Wait::None;
  pb_.pause();
  w_.setEditable(true);
}

void MacroRunner::step() {
  if (pb_.state().quit) return;
  switch (runState_) {
    case kRunIdle:
      // Nothing to do until the play button calls start().
      return;
    case kRunStart:
      compileAndStart();
      return;
    case kRunning:
      if (wait_ != Wait::None && !waitOver()) return;
      wait_ = Wait::None;
      execute();
      return;
  }
}

void MacroRunner::compileAndStart() {
  w_.showStatus(u"ﾏｸﾛｺﾝﾊﾟｲﾙ"_s);
  Compiled c = compile(w_.macroText(), pb_.state().length);
  if (c.error) {
    // Releasing the button runs stop(), which writes its own status text, so the error text has to
    // be shown afterwards.
    w_.releasePlayButton();
    runState_ = kRunIdle;
    w_.showStatus(c.error->message() + u"\r\n    ﾏｸﾛ停止しました。"_s);
    w_.showCompileError(*c.error);
    return;
  }
  program_ = std::move(c.program);
  w_.showStatus(u"ﾏｸﾛ実行中\r\n  実行中はﾏｸﾛの編集不可"_s);
  runState_ = kRunning;
  pc_ = 0;
  loopRow_ = 0;
  // A start inside a loop body meets the loop's end with 0 here: the count drops to -1 and
  // execution goes on without using loopRow_.
  loopLeft_ = 0;
  cycleWaited_ = false;
  // The first row compiled from the selected line wins; a line that produced no row leaves pc_ at
  // 0.
  if (const std::optional<int> line = w_.selectedLine()) {
    for (int r = 0; r < program_.count; ++r)
      if (program_.rows[std::size_t(r)].line == *line) {
        pc_ = r;
        break;
      }
  }
}

void MacroRunner::execute() {
  const Row& row = program_.rows[std::size_t(pc_)];
  if (row.op == kEnd) {
    pc_ = 0;
    // A cycle that waited for nothing idles one frame before it repeats.
    if (!cycleWaited_) {
      // At 25 frames a second the pause is 40 ms; the fallback rate avoids a division by zero.
      const float rate = pb_.state().frameRate > 0 ? pb_.state().frameRate : kDefaultFrameRate;
      wait_ = Wait::Deadline;
      waitStart_ = now();
      waitMs_ = quint32(std::lround(1000 / rate));
      windowMode_ = pb_.state().windowMode;
    }
    cycleWaited_ = false;
    return;
  }
  if (w_.editorShown()) w_.showRunningLine(row.line);
  for (const Command& c : commandTable())
    if (c.op == row.op) {
      (this->*c.run)(row);
      return;
    }
}

bool MacroRunner::waitOver() {
  if (pb_.state().windowMode != windowMode_) return true;
  const quint32 t = now();
  // The unsigned difference stays right when the tick counter wraps: from 4294967290 to 10 is 16
  // ms.
  if (wait_ == Wait::Deadline) return t - waitStart_ >= waitMs_;
  const qint32 p = readPosition();
  if (backward_ ? p <= target_ : p >= target_) return true;
  // The device may stop short of the end (the last frame, a click in full screen, a file
  // that ends early): then the position no longer moves.
  if (pb_.deviceMode() == u"stopped") return true;
  if (p != lastPosition_) {
    lastPosition_ = p;
    lastMove_ = t;
    return false;
  }
  return int(t - lastMove_) >= stallLimitMs();
}

qint32 MacroRunner::readPosition() {
  const qint32 p = pb_.position();
  w_.showPosition(p, pb_.state().length);
  return p;
}

// Two frame times at the current speed, and a second of slack.
int MacroRunner::stallLimitMs() {
  const float rate = pb_.state().frameRate > 0 ? pb_.state().frameRate : kDefaultFrameRate;
  // At rate 15 and speed 1.0 the limit is 133 + 1000 = 1133 ms. Slower play moves the position
  // less often and so gets longer; the floor of 1 keeps the divisor above zero.
  const double speed = std::max(1, speedToMci(pb_.speed())) / 1000.0;
  return int(2000 / (rate * speed)) + kStallSlackMs;
}

std::optional<int> MacroRunner::msToNextCheck() const {
  if (runState_ != kRunning) return runState_ == kRunStart ? std::optional(0) : std::nullopt;
  if (wait_ == Wait::Deadline) {
    const quint32 passed = now() - waitStart_;
    // Tested before subtracting, since an overdue deadline would wrap to a huge unsigned value.
    return passed >= waitMs_ ? 0 : int(waitMs_ - passed);
  }
  return wait_ == Wait::Play ? kCheckMs : 0;
}

// ---- the commands ----

void MacroRunner::runPlay(const Row& row) {
  const qint32 from = qint32(row.x1), to = qint32(row.x2);
  backward_ = from >= to;
  pb_.playFrom(from, backward_);
  ++pc_;
  cycleWaited_ = true;
  wait_ = Wait::Play;
  target_ = to;
  lastPosition_ = -1;
  lastMove_ = waitStart_ = now();
  windowMode_ = pb_.state().windowMode;
}

void MacroRunner::runSpeed(const Row& row) {
  const double x = row.x1;
  // Two scales that meet at 1: 0.5 gives 50, 1 gives 100, 2 gives 110.
  pb_.setSpeed(int(std::lround(x <= 1 ? x * 100 : x * 10 + 90)));
  ++pc_;
}

void MacroRunner::runMessage(const Row& row) {
  w_.showMessage(program_.messages.value(int(row.x1)));
  ++pc_;
}

void MacroRunner::runLoop(const Row& row) {
  loopRow_ = pc_ + 1;
  loopLeft_ = int(std::lround(row.x1));
  ++pc_;
}

void MacroRunner::runEndLoop(const Row&) {
  // The test follows the body, so LOOP 3 counts 2, 1, 0 and runs it three times.
  --loopLeft_;
  pc_ = loopLeft_ < 1 ? pc_ + 1 : loopRow_;
}

void MacroRunner::runStop(const Row& row) {
  pb_.stopAt(qint32(row.x2));
  readPosition();
  ++pc_;
  cycleWaited_ = true;
  wait_ = Wait::Deadline;
  waitStart_ = now();
  waitMs_ = quint32(std::lround(double(row.x1) * 1000));
  windowMode_ = pb_.state().windowMode;
}

void MacroRunner::runVolume(const Row& row) {
  pb_.setVolume(int(std::lround(row.x1)));
  ++pc_;
}

void MacroRunner::runExit(const Row&) {
  if (w_.editorShown()) {
    w_.releasePlayButton();  // stops the macro; the counter stays on EXIT
    return;
  }
  pb_.closeDevice();
  w_.endPlayer();
}

}  // namespace player::macro
