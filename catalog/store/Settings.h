#pragma once
// The catalog's settings file: "<program>.ini" beside the program, section "<program>".
#include <QString>

namespace catalog::settings {

// One key of the program's own section; a missing key reads as the empty text.
QString read(const QString& key);
void write(const QString& key, const QString& value);
// Numeric value of a key (empty or not a number reads as 0).
double readNumber(const QString& key);

}  // namespace catalog::settings
