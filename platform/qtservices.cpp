/*
 * Routes message boxes, file dialogs and file progress through Qt and gives the application the
 * name and icon the desktop shows.
 */
#include "platform/qtservices.h"

#include "platform/dialogs.h"
#include "platform/fileprogress.h"
#include "platform/program.h"

#include <QApplication>
#include <QIcon>

namespace platform {

void useQtServices() {
  dialogs::useQtDialogs();
  files::useProgressDialogs();
}

void useDesktopIdentity(const QString& applicationName, const QString& desktopId) {
  QCoreApplication::setApplicationName(applicationName);
  QGuiApplication::setDesktopFileName(desktopId);
  // Only the fallback: fromTheme returns this picture when the icon theme has no icon named
  // desktopId.
  const QIcon built(programHostDir() + u'/' + desktopId + QStringLiteral(".png"));
  QApplication::setWindowIcon(QIcon::fromTheme(desktopId, built));
}

bool windowPlacesKnown() { return !QGuiApplication::platformName().startsWith(QStringLiteral("wayland")); }

}  // namespace platform
