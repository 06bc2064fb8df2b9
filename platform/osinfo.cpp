/*
 * Builds the system name from the first two dotted parts of the release that uname reports.
 */
#include "platform/osinfo.h"

#include <QStringList>
#include <sys/utsname.h>

namespace platform::os {

QString name() {
  struct utsname u {};
  if (::uname(&u) != 0) return QStringLiteral("Linux");
  const QStringList parts = QString::fromLatin1(u.release).split(QLatin1Char('.'));
  QString version = parts.value(0);
  if (parts.size() > 1) {
    QString minor;
    // Only leading digits count: "6.1-rc3" gives "1".
    for (QChar c : parts[1]) {
      if (!c.isDigit()) break;
      minor += c;
    }
    version += QLatin1Char('.') + minor;
  }
  return QStringLiteral("Linux") + version;
}

}  // namespace platform::os
