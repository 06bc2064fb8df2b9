/*
 * Passes settings through to the INI access in common and turns their text into numbers.
 */
#include "catalog/store/Settings.h"

#include "common/File_Manage.h"

namespace catalog::settings {

QString read(const QString& key) { return common::App_INI_Read(key, 0); }

void write(const QString& key, const QString& value) { common::App_INI_Write(key, value); }

double readNumber(const QString& key) {
  bool ok = false;
  // The decimal mark is a point in every locale, so "1,5" reads as 0.
  const double v = read(key).trimmed().toDouble(&ok);
  return ok ? v : 0;
}

}  // namespace catalog::settings
