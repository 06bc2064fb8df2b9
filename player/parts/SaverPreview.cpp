/*
 * Steps a bouncing colour and reads a window id from text, hexadecimal after 0x and decimal
 * otherwise.
 */
#include "player/parts/SaverPreview.h"

#include <QString>

namespace player {

QColor PreviewColour::step(const std::function<double()>& random) {
  if (!started_) {
    started_ = true;
    for (int& v : value_) v = int(random() * 256);
  }
  for (std::size_t i = 0; i < value_.size(); ++i) {
    value_[i] += delta_[i];
    // Clamping before the step turns round keeps the value in QColor's range: a blue of 254 plus 4
    // is 258, becomes 255, and the next step gives 251.
    if (value_[i] >= 256) value_[i] = 255, delta_[i] = -delta_[i];
    else if (value_[i] < 1) value_[i] = 1, delta_[i] = -delta_[i];
  }
  return QColor(value_[0], value_[1], value_[2]);
}

quint64 windowIdText(const QString& text) {
  bool ok = false;
  const QString t = text.trimmed();
  const quint64 id = t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)
                         ? t.mid(2).toULongLong(&ok, 16)
                         : t.toULongLong(&ok, 10);
  return ok ? id : 0;
}

}  // namespace player
