#include "catalog/windows/Form1.h"
#include "platform/qtservices.h"
#include "platform/standard_options.h"
#include "platform/termination.h"
#include "platform/windows.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QWindow>
#include <cstdio>

namespace {

// The answer to "--help".
const char* const kUsage =
    "Usage: orbelle\n"
    "Catalogs every video on every disk, online or not, as grids of thumbnails.\n"
    "The first start asks for the catalog folder; the settings are ORBELLE.ini.\n"
    "\n"
    "  --help      shows this text\n"
    "  --version   shows the version\n"
    "\n"
    "See orbelle(1).\n";

}  // namespace

int main(int argc, char** argv) {
  if (int status = 0; platform::answerStandardOption(argc, argv, "orbelle " QO_VERSION "\n", kUsage, &status))
    return status;
  // X11 where an X server is reachable: the player's window modes and the catalog's hold on
  // the player see the windows there.
  platform::windows::preferX11();
  QApplication app(argc, argv);
  platform::useQtServices();
  platform::useDesktopIdentity(QStringLiteral("ORBELLE"), QStringLiteral("org.quorvix.Orbelle"));
  catalog::Form1 window;
  if (!window.Form_Load()) return 1;
  // An end request of the desktop or the terminal closes the window as its close box does.
  platform::onTermination([&window](int) { window.close(); });
  // For start-up timing (bench/catalog/scale_bench): with QO_REPORT_READY set, one line "ready"
  // on standard output the first time the event loop waits with the window exposed and its
  // folder drawn.
  if (qEnvironmentVariableIsSet("QO_REPORT_READY")) {
    auto* ready = new QObject(&window);
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, ready,
                     [&window, ready, told = false]() mutable {
                       const QWindow* handle = window.windowHandle();
                       if (told || window.drawing() || !handle || !handle->isExposed()) return;
                       told = true;
                       std::fputs("ready\n", stdout);
                       std::fflush(stdout);
                       ready->deleteLater();
                     });
  }
  return app.exec();
}
