#pragma once
// The mouse wheel: deltas added up to whole notches, and the growing step of a turn.
#include <QtGlobal>

namespace player {

class Wheel {
 public:
  static constexpr int kNotch = 120;
  static constexpr int kMostNotches = 8;
  // Adds a vertical delta (positive away from the user) and returns the whole notches it
  // completes, at most 8 either way: positive steps forward (toward the user), negative back.
  // The rest waits for the next delta of the same direction; a turn the other way drops it.
  int add(int delta);

 private:
  int rest_ = 0;
};

// Frames of a turn of n notches: n × 2^(n−1) (1, 4, 12, 32, 80, 192, 448, 1024); 0 for none.
qint32 wheelStep(int notches);
// The frame a turn of signed notches leads to from position, within the video.
qint32 wheelTarget(qint32 position, int notches, qint32 length);

}  // namespace player
