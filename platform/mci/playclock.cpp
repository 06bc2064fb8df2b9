/*
 * Reckons the current frame from a base frame and base time, or takes it from the sound while that
 * gives one, and turns a frame number back into its due time.
 */
#include "platform/mci/playclock.h"

#include <algorithm>

namespace platform::mci {

void PlayClock::standAt(double frame) {
  base_ = frame;
  running_ = false;
}

void PlayClock::runFrom(double frame, Time now) {
  base_ = frame;
  baseTime_ = now;
  running_ = true;
}

void PlayClock::setSpeed(int speed, Time now) {
  // Moving the base first counts the time already passed at the old speed; otherwise the position
  // would jump.
  if (running_) runFrom(frameAt(now), now);
  speed_ = speed;
}

double PlayClock::frameAt(Time now) const {
  if (!running_) return base_;
  if (heard_) {
    if (const std::optional<double> heard = heard_()) return *heard;
  }
  const double seconds = std::chrono::duration<double>(now - baseTime_).count();
  return base_ + dir_ * seconds * fps_ * speed_ / 1000.0;
}

PlayClock::Time PlayClock::due(int number, Time now) const {
  if (speed_ <= 0) return now;
  // Ten frames ahead at 25 fps and speed 2000: 10 / 50 = 0.2 s.
  const double seconds = (number - frameAt(now)) * dir_ / (fps_ * speed_ / 1000.0);
  return now + std::chrono::duration_cast<Time::duration>(
                   std::chrono::duration<double>(std::max(0.0, seconds)));
}

bool PlayClock::late(int number, Time now) const {
  if (speed_ <= 0 || !running_) return false;
  const double at = frameAt(now);
  return dir_ > 0 ? number + 1 < at : number - 1 > at;
}

}  // namespace platform::mci
