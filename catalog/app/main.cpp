#include "catalog/logic/CopiesCommand.h"
#include "catalog/logic/Options.h"
#include "catalog/store/Settings.h"
#include "catalog/windows/Form1.h"
#include "common/File_Manage.h"
#include "platform/program.h"
#include "platform/qtservices.h"
#include "platform/standard_options.h"
#include "platform/termination.h"
#include "platform/windows.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QWindow>
#include <cstdio>

namespace {

// The runs of the command line that need no window and no display.
int commandLineRun(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList arguments = app.arguments().mid(1);
  catalog::CopiesSetting setting;
  const QString folder = catalog::settings::read(catalog::settings::key::kCatalogPath).trimmed();
  if (!folder.isEmpty()) setting.catalogFolder = common::Tail_Backslash(folder, QStringLiteral("+"));
  setting.section = catalog::options::kPlayerSection;
  setting.cacheHost = platform::settingsHostDir() + QStringLiteral("/PrintIndex.cache");
  QTextStream out(stdout), err(stderr);
  return catalog::runCopiesCommand(arguments, setting, out, err);
}

// The answer to "--help".
const char* const kUsage =
    "Usage: orbelle\n"
    "Catalogs every video on every disk, online or not, as grids of thumbnails.\n"
    "The first start asks for the catalog folder; the settings are ORBELLE.ini.\n"
    "\n"
    "  --help      shows this text\n"
    "  --version   shows the version\n"
    "  --copies WINDOWS_PATH   the other copies of that video, one line each\n"
    "  --single [SERIAL]       the videos (of that disk, or of all) on no other disk\n"
    "\n"
    "See orbelle(1).\n";

}  // namespace

int main(int argc, char** argv) {
  if (int status = 0; platform::answerStandardOption(argc, argv, "orbelle " QO_VERSION "\n", kUsage, &status))
    return status;
  {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    if (catalog::isCopiesCommand(arguments)) return commandLineRun(argc, argv);
  }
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
