#pragma once
// Number <-> text as the settings and info files hold them.
#include <QString>
#include <limits>

namespace player {

// Numeric value of a text the way the files' readers take it: leading blanks, a sign, digits
// and one decimal point; reading stops at the first other character; no number gives 0.
double textValue(const QString& text);
// textValue made whole (towards zero) and kept within lo..hi: a text naming a number beyond
// what the caller's type holds gives the nearer end.
qint64 wholeValue(const QString& text, qint64 lo, qint64 hi);
inline qint32 wholeValue32(const QString& text) {
  return qint32(wholeValue(text, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

// Number-to-text with the leading blank of a non-negative number (" 1", " 63.4", "-1").
// Fractions keep their leading zero (" 0.5") so every reader takes them.
QString numberText(double value);
// The same without the blank ("1", "63.4").
QString plainNumberText(double value);

// A frame kept within 0 and length - 1 (0 for a video without frames).
qint32 clampFrame(qint64 frame, qint32 length);

}  // namespace player
