/*
 * Turns wheel deltas into a frame target: add() yields signed notches, wheelStep() their size in
 * frames, wheelTarget() the clamped frame.
 */
#include "player/parts/Wheel.h"

#include "player/parts/Transport.h"

#include <cstdlib>

namespace player {

int Wheel::add(int delta) {
  if ((delta > 0 && rest_ < 0) || (delta < 0 && rest_ > 0)) rest_ = 0;
  rest_ += delta;
  const int whole = rest_ / kNotch;
  rest_ -= whole * kNotch;
  // The cap comes after the remainder is taken, so a delta of 1200 gives 8 notches and drops two.
  const int notches = std::min(std::abs(whole), kMostNotches);
  // Away from the user (a positive delta) goes back.
  return whole > 0 ? -notches : notches;
}

qint32 wheelStep(int notches) {
  const int n = std::abs(notches);
  if (n < 1 || n > Wheel::kMostNotches) return 0;
  return n << (n - 1);
}

qint32 wheelTarget(qint32 position, int notches, qint32 length) {
  const qint64 step = wheelStep(notches);
  return clampFrame(qint64(position) + (notches < 0 ? -step : step), length);
}

}  // namespace player
