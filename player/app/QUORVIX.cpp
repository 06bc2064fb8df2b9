#include "player/app/QUORVIX.h"

#include "common/File_Manage.h"
#include "common/VideoTypes.h"
#include "common/System.h"
#include "player/app/CommandLine.h"
#include "player/windows/Fm_MCI.h"
#include "player/windows/Form_SET.h"
#include "player/windows/FmMciMpris.h"
#include "player/windows/Form_SSVR.h"
#include "platform/shell.h"
#include "platform/windows.h"
#include "player/engine/MCI_Sub.h"
#include "player/engine/Settings.h"
#include "player/app/ThumbnailRun.h"
#include "player/parts/FileList.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/mci/mci.h"
#include "platform/paths.h"
#include "platform/program.h"
#include "platform/qtservices.h"
#include "platform/termination.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace player {
namespace {

// A Windows path: a drive ("C:"), a drive label ("[CD]") or a share ("\\server").
bool isWindowsPath(const QString& path) {
  return (path.size() >= 2 && path.at(1) == u':' && path.at(0).isLetter()) ||
         path.startsWith(u'[') || path.startsWith(u"\\"_s);
}

// A path of this machine (absolute or relative to the working folder) becomes the absolute
// Windows path through the drive that holds it; a Windows path stays.
QString windowsPathOf(const QString& path) {
  if (path.isEmpty() || isWindowsPath(path)) return path;
  const QString win = platform::paths::toWindows(QFileInfo(path).absoluteFilePath());
  return win.isEmpty() ? path : win;
}

// The long form of a path given on the command line (8.3 names become long names).
QString longPathOf(const QString& path) {
  const QString longPath = common::Get_Long_Name(path);
  return longPath.isEmpty() ? path : longPath;
}

void applyCatalogSwitches(Fm_MCI& w, const StartRequest& r) {
  if (r.seconds) w.Tex_SEC->setText(*r.seconds);
  if (r.captureChoice) {
    w.Opt_TMG[*r.captureChoice]->setChecked(true);
    w.Opt_TMG_Click(*r.captureChoice);
  }
  if (r.bmpFile) w.Tex_BMP->setText(*r.bmpFile);
  if (r.sizeChoice) w.Combo_BMPSIZ->setCurrentIndex(*r.sizeChoice);
  if (r.sizeText) w.Tex_BMPSIZ->setText(*r.sizeText);
}

// Given to the profile service without a folder, the saver's settings file and its copy of the
// help text live in the Windows folder.
QString saverFile(const QString& extension) {
  return common::Get_Dir_Name(u"Windows"_s) + platform::programBaseName() + extension;
}

// "再生ファイルの設定" until the user closes it.
int runSaverSettings() {
  Form_SET settings(saverFile(u".ini"_s), platform::programBaseName(), saverFile(u".txt"_s),
                    platform::shell::canPowerOff());
  settings.Form_Load();
  settings.show();
  platform::onTermination([&settings](int) { settings.reject(); });
  settings.exec();
  return 0;
}

// The screen saver: the video or folder of the screen-saver settings, full screen.
bool prepareScreenSaver(Fm_MCI& w, QString& video) {
  const QString ini = saverFile(u".ini"_s);
  const auto s = settings::readSaverSettings(
      [&](const QString& key) {
        return common::INI_Read(ini, platform::programBaseName(), key, 0);
      },
      platform::clock::now());
  w.playback().runAsScreenSaver(s.powerOffTime);
  w.choosePlayMode(s.mode ? 1 : 0);
  w.chooseWindowMode(2);
  const QString title = u"Screen Saver Error"_s;
  if (s.mode) {
    const QStringList names = player::videosIn(s.folder);
    if (names.isEmpty()) {
      platform::dialogs::msgBox(u"フォルダ『"_s + s.folder + u"』にはAVIファイルがありません"_s,
                                platform::dialogs::OkOnly, title);
      return false;
    }
    video = s.folder + names[int(platform::realMachine().random() * names.size())];
    return true;
  }
  if (s.file.isEmpty() || !common::File_Exists(s.file)) {
    platform::dialogs::msgBox(s.file.isEmpty() ? u"再生ファイルの指定がありません"_s
                                               : u"『"_s + s.file + u"』がありません"_s,
                              platform::dialogs::OkOnly, title);
    return false;
  }
  video = s.file;
  return true;
}

// "/P handle": the colour-cycling picture inside the host's preview window, until the host
// closes it. A handle that is not a window ends the program quietly.
int runPreview(int argc, char** argv, qint64 handle) {
  QApplication app(argc, argv);
  Form_SSVR preview(Form_SSVR::Mode::Preview);
  if (handle <= 0 || !preview.showInside(quint64(handle))) return 0;
  platform::onTermination([](int) { QApplication::quit(); });
  // The host destroys its window: our embedded window goes with it.
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [handle] {
    if (!platform::windows::isWindow(platform::windows::Handle(handle))) QApplication::quit();
  });
  watch.start(500);
  return app.exec();
}

// A thumbnail run at a given second needs no window: its request with the video's full path;
// nullopt for any other request.
std::optional<StartRequest> automaticThumbnail(const StartRequest& r) {
  if (r.mode != RunMode::Thumbnail || r.captureChoice != 0) return std::nullopt;
  StartRequest headless = r;
  headless.videoPath = longPathOf(windowsPathOf(r.videoPath));
  return headless;
}

bool isHostFile(const QString& path) { return QFileInfo(path).isFile(); }

int runWindow(int argc, char** argv, const StartRequest& r) {
  QApplication app(argc, argv);
  platform::useQtServices();
  useVideoTypes(settings::read(common::kVideoTypesKey));
  Session session(realMciBackend(), StartFlags{r.thumbnail, r.textInfo});
  Fm_MCI window(session);
  std::unique_ptr<Form_SSVR> back;
  // The desktop's logout, a service manager or Ctrl+C end the player as its close box does:
  // the device is closed and the settings written (not by the screen saver).
  platform::onTermination([&window](int) { window.close(); });
  window.Form_Load();
  // The desktop's media keys and widgets, when there is a session bus; declared after the
  // window, so it goes first.
  FmMciMpris mprisTarget(window);
  std::unique_ptr<mpris::Service> mediaControls;
  if (r.mode == RunMode::Interactive) {
    mediaControls = std::make_unique<mpris::Service>(mprisTarget);
    if (mediaControls->start()) mprisTarget.follow(*mediaControls);
    else mediaControls.reset();
  }
  QString video = windowsPathOf(r.videoPath);
  if (r.mode == RunMode::ScreenSaver) {
    // Another copy is running already.
    if (common::Find_Wild_Window(QString(), u"Screen Saver Back"_s) ||
        common::Find_Wild_Window(QString(), u"Screen Saver Error"_s))
      return 0;
    // Nothing to play: the settings window, to choose something.
    if (!prepareScreenSaver(window, video)) return runSaverSettings();
    // Under xscreensaver the picture goes into the window it names, else over the screen.
    back = std::make_unique<Form_SSVR>(Form_SSVR::Mode::Saver);
    const quint64 host = windowIdText(qEnvironmentVariable("XSCREENSAVER_WINDOW"));
    if (host && back->showInside(host)) platform::mci::setFullScreenHost(host);
    else back->showFullScreen();
  } else {
    applyCatalogSwitches(window, r);
    window.show();
  }
  if (window.Tex_SEC->text() == u"-1") {
    window.Cmd_SMALL_Click(0);
    window.Cmd_SMALL_Click(1);
  } else if (settings::readNumber(settings::kPanel) != 0) {
    window.Cmd_SMALL_Click(0);
  }
  if (!video.isEmpty()) {
    // The saver's picture is the device's full-screen view alone: the main window stays hidden.
    if (r.mode != RunMode::ScreenSaver) window.show();
    const QString path = longPathOf(video);
    if (r.mode == RunMode::Interactive && !common::File_Exists(path))
      platform::dialogs::msgBox(u"『"_s + path + u"』がありません"_s);
    window.select_new_file(path);
  }
  window.runLoop();
  return app.exec();
}

}  // namespace

MciBackend realMciBackend() {
  MciBackend b;
  b.send = [](const QString& command, QString* reply) {
    return platform::mci::mciSendString(command, reply);
  };
  b.errorString = [](unsigned code) { return platform::mci::mciGetErrorString(code); };
  b.tickMs = [] { return qint64(platform::clock::tickCount()); };
  b.waitForChange = [](const QString& alias, int ms) { platform::mci::mciWaitForChange(alias, ms); };
  b.timeOfDay = [] { return QTime::currentTime(); };
  return b;
}

QString argumentText(int argc, char** argv) {
  QStringList parts;
  for (int i = 1; i < argc; ++i) parts << QString::fromLocal8Bit(argv[i]);
  return parts.join(u' ');
}

int Main(int argc, char** argv) {
  // The sound library must leave SIGTERM and SIGINT to the program.
  qputenv("SDL_NO_SIGNAL_HANDLERS", "1");
  // A file manager's thumbnailer: "--thumbnail SIZE INPUT OUTPUT", each its own argument, so
  // the names are never read as switches.
  if (argc == 5 && qstrcmp(argv[1], "--thumbnail") == 0) {
    bool ok = false;
    const int size = QByteArray(argv[2]).toInt(&ok);
    return runDesktopThumbnail(argc, argv,
                               DesktopThumbnail{QFile::decodeName(argv[3]), QFile::decodeName(argv[4]),
                                                ok ? size : 0},
                               realMciBackend());
  }
  if (argc == 2 && qstrcmp(argv[1], "--worker") == 0)
    return runThumbnailWorker(
        argc, argv, [](const QString& text) { return automaticThumbnail(parseCommandLine(text, isHostFile)); },
        realMciBackend);
  const StartRequest r = parseCommandLine(argumentText(argc, argv), isHostFile);
  switch (r.mode) {
    case RunMode::EndAtOnce:
      return 0;
    case RunMode::SaverSettings: {
      QApplication app(argc, argv);
      platform::useQtServices();
      useVideoTypes(settings::read(common::kVideoTypesKey));
      return runSaverSettings();
    }
    case RunMode::Preview:
      return runPreview(argc, argv, r.previewHandle);
    case RunMode::Thumbnail:
      if (const auto headless = automaticThumbnail(r))
        return runThumbnail(argc, argv, *headless, realMciBackend());
      return runWindow(argc, argv, r);
    default:
      return runWindow(argc, argv, r);
  }
}

}  // namespace player
