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
#include "platform/windows_bus.h"
#include "player/engine/MCI_Sub.h"
#include "player/engine/Settings.h"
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
  // The preview's window lies inside another program's: it is no top-level window, so it refuses
  // the close that quit() asks of every window first. The loop is left without asking.
  platform::onTermination([](int) { QApplication::exit(0); });
  // The host destroys its window: our embedded window goes with it.
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [handle] {
    if (!platform::windows::isWindow(platform::windows::Handle(handle))) QApplication::exit(0);
  });
  watch.start(500);
  return app.exec();
}

// Both window starts: the desktop's names for the player, the dialogs and the kinds of video.
void startWindows() {
  platform::useQtServices();
  platform::useDesktopIdentity(u"QUORVIX"_s, u"org.quorvix.Quorvix"_s);
  // A first start takes today's kinds; an older settings file keeps what it had.
  if (!common::Seed_Video_Types(common::App_INI_Host(), platform::programBaseName()))
    platform::dialogs::msgBox(u"設定ファイル『"_s + common::App_INI_Host() + u"』に書き込めません"_s);
  useVideoTypes(settings::read(common::kVideoTypesKey));
}

int runWindow(int argc, char** argv, const StartRequest& r) {
  QApplication app(argc, argv);
  startWindows();
  useVideoTypes(settings::read(common::kVideoTypesKey));
  Session session(realMciBackend(), StartFlags{r.thumbnail, r.textInfo, r.fingerprint});
  Fm_MCI window(session);
  std::unique_ptr<Form_SSVR> back;
  // The desktop's logout, a service manager or Ctrl+C end the player as its close box does:
  // the device is closed and the settings written (not by the screen saver). A message box or
  // another modal window holds the loop inside its own: then every loop is left, and a box
  // asked after that answers at once, as closed without a choice.
  bool loopLeft = false;
  window.onLoopLeft = [&loopLeft](int code) {
    loopLeft = true;
    QApplication::exit(code);
  };
  platform::onTermination([&window, &loopLeft](int) {
    window.close();
    if (!loopLeft) QApplication::exit(0);
  });
  window.Form_Load();
  // The desktop's media keys and widgets, when there is a session bus; declared after the
  // window, so it goes first.
  FmMciMpris mprisTarget(window);
  std::unique_ptr<mpris::Service> mediaControls;
  // Where the catalog cannot see our window (Wayland without an X server), it finds, raises
  // and closes it through the session bus.
  platform::windows::BusWindow published({[&window] { return window.windowTitle(); },
                                          [] { return QCoreApplication::applicationName(); },
                                          [&window] {
                                            window.showNormal();
                                            window.raise();
                                            window.activateWindow();
                                          },
                                          [&window] { window.close(); }});
  if (r.mode == RunMode::Interactive) {
    published.publish();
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
  }
  // The catalog's making run asks for capture second -1: the panel and the window at their smallest.
  const bool smallest = r.mode != RunMode::ScreenSaver && r.seconds && *r.seconds == u"-1";
  if (smallest) {
    window.Cmd_SMALL_Click(0);
    window.Cmd_SMALL_Click(1);
  } else if (settings::readNumber(settings::kPanel) != 0) {
    window.Cmd_SMALL_Click(0);
  }
  // Shown at its size: a size changed while the window manager frames a new window would move
  // it (see Fm_MCI::placeFrame). The saver's picture is the device's full-screen view alone:
  // there the main window stays hidden.
  if (r.mode != RunMode::ScreenSaver) window.show();
  if (!video.isEmpty()) {
    const QString path = longPathOf(video);
    const QString untaken = untakenKindNote(path);
    if (r.mode == RunMode::Interactive && !common::File_Exists(path))
      platform::dialogs::msgBox(u"『"_s + path + u"』がありません"_s);
    else if (r.mode == RunMode::Interactive && !untaken.isEmpty())
      platform::dialogs::msgBox(untaken);
    window.select_new_file(path);
    if (r.startFrame) window.startAtFrame(*r.startFrame);
  }
  window.runLoop();
  return app.exec();
}

}  // namespace

int Main(int argc, char** argv) {
  // The sound library must leave SIGTERM and SIGINT to the program.
  qputenv("SDL_NO_SIGNAL_HANDLERS", "1");
  if (const auto status = runWithoutWindow(argc, argv)) return *status;
  platform::windows::preferX11();
  // "/FRAME=n" comes as an argument of its own before the video's; the rest is read as it is
  // without it.
  const std::optional<qint32> frame =
      argc >= 3 ? startFrameArgument(QString::fromLocal8Bit(argv[1])) : std::nullopt;
  const int skip = frame ? 1 : 0;
  // A file whose name no Windows path carries plays through a link of a name that one does.
  const std::optional<QString> linked = linkedHostFile(argc - skip, argv + skip);
  StartRequest r =
      linked ? StartRequest{} : parseCommandLine(argumentText(argc - skip, argv + skip), isHostFile);
  if (linked) r.videoPath = *linked;
  if (frame && r.mode == RunMode::Interactive && !r.videoPath.isEmpty()) r.startFrame = frame;
  switch (r.mode) {
    case RunMode::EndAtOnce:
      return 0;
    case RunMode::SaverSettings: {
      QApplication app(argc, argv);
      startWindows();
      return runSaverSettings();
    }
    case RunMode::Preview:
      return runPreview(argc, argv, r.previewHandle);
    default:
      return runWindow(argc, argv, r);
  }
}

}  // namespace player
