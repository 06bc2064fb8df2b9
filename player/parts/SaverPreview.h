#pragma once
// The screen-saver preview's colour: red, green and blue bounce between 1 and 255 with steps
// 2, 3 and 4, starting from a random colour.
#include <QColor>
#include <array>
#include <functional>

namespace player {

class PreviewColour {
 public:
  // random: [0, 1), used on the first step only.
  QColor step(const std::function<double()>& random);

 private:
  bool started_ = false;
  std::array<int, 3> value_{};
  std::array<int, 3> delta_{2, 3, 4};
};

// An X window id as the environment gives it ("0x1a00003" or decimal); 0 when not a number.
quint64 windowIdText(const QString& text);

}  // namespace player
