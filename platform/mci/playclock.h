#pragma once
// The play clock of a device: which frame is due when. It stands at a frame (stopped, paused,
// or a play whose first picture is not on show yet) or runs from one at a time, forward or
// back, at a speed (1000 = the file's rate; 0 = unpaced: every picture is due at once). While
// it follows the sound, the frame heard is the frame it stands at. Not thread-safe: its owner
// locks it.
#include <chrono>
#include <functional>
#include <optional>

namespace platform::mci {

class PlayClock {
 public:
  using Time = std::chrono::steady_clock::time_point;

  void setFrameRate(double fps) { fps_ = fps; }
  double frameRate() const { return fps_; }

  void standAt(double frame);            // not running
  void runFrom(double frame, Time now);  // running from `frame` at `now`
  bool running() const { return running_; }
  void setDirection(int dir) { dir_ = dir < 0 ? -1 : 1; }
  int direction() const { return dir_; }
  // A running clock goes on from the frame it has reached.
  void setSpeed(int speed, Time now);
  int speed() const { return speed_; }
  // heardFrame gives the frame the sound is at, nullopt while it has none; running, the clock
  // then follows it. Empty: the system clock alone.
  void followSound(std::function<std::optional<double>()> heardFrame) {
    heard_ = std::move(heardFrame);
  }
  bool followsSound() const { return bool(heard_); }

  double frameAt(Time now) const;
  // When frame `number` is due (now when it is due already, or the clock is unpaced).
  Time due(int number, Time now) const;
  // More than a frame behind the clock (never while it stands or is unpaced).
  bool late(int number, Time now) const;

 private:
  double fps_ = 25;
  double base_ = 0;  // frame base_ at time baseTime_
  Time baseTime_{};
  bool running_ = false;
  int dir_ = 1;
  int speed_ = 1000;
  std::function<std::optional<double>()> heard_;
};

}  // namespace platform::mci
