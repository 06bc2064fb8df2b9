#pragma once
// Number <-> text as the settings and info files hold them.
#include <QString>

namespace player {

// Numeric value of a text the way the files' readers take it: leading blanks, a sign, digits
// and one decimal point; reading stops at the first other character; no number gives 0.
double textValue(const QString& text);

// Number-to-text with the leading blank of a non-negative number (" 1", " 63.4", "-1").
// Fractions keep their leading zero (" 0.5") so every reader takes them.
QString numberText(double value);
// The same without the blank ("1", "63.4").
QString plainNumberText(double value);

}  // namespace player
