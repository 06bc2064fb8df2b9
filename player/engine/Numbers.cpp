#include "player/engine/Numbers.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace player {

double textValue(const QString& text) {
  int i = 0;
  const int n = text.size();
  while (i < n && (text[i] == u' ' || text[i] == u'\t')) ++i;
  QString number;
  if (i < n && (text[i] == u'-' || text[i] == u'+')) number += text[i++];
  bool point = false;
  bool digits = false;
  for (; i < n; ++i) {
    const QChar c = text[i];
    if (c >= u'0' && c <= u'9') {
      number += c;
      digits = true;
    } else if (c == u'.' && !point) {
      number += c;
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return 0;
  return number.toDouble();
}

qint64 wholeValue(const QString& text, qint64 lo, qint64 hi) {
  const double v = std::trunc(textValue(text));
  if (v <= double(lo)) return lo;
  if (v >= double(hi)) return hi;
  return static_cast<qint64>(v);
}

QString plainNumberText(double value) {
  // Whole numbers (frame counts, byte counts) print in full; fractions with seven
  // significant digits, as the player's single-precision values print. Beyond 2^63 a number
  // is no count: it prints as a decimal.
  constexpr double kWholeLimit = 9.2e18;
  if (std::abs(value) < kWholeLimit && value == static_cast<double>(static_cast<qint64>(value)))
    return QString::number(static_cast<qint64>(value));
  QString text = QString::number(value, 'g', 7);
  if (text.contains(u'e')) text = QString::number(value, 'f', 1);
  return text;
}

QString numberText(double value) {
  const QString text = plainNumberText(value);
  return value < 0 ? text : u' ' + text;
}

qint32 clampFrame(qint64 frame, qint32 length) {
  if (length <= 0 || frame < 0) return 0;
  return static_cast<qint32>(std::min<qint64>(frame, length - 1));
}

}  // namespace player
