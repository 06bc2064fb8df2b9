// The catalog and its player where only Wayland is there: a headless weston of the test's own,
// a session bus of its own, WAYLAND_DISPLAY set and no DISPLAY. The catalog cannot see the
// player's window there; it finds and closes it through the session bus, so choosing a second
// video leaves one player, playing the second. With QO_SHOTS naming a folder, weston's own
// screenshots of the player and the catalog land there.
#include "catalog/windows/Canvas.h"
#include "catalog/windows/Form1.h"
#include "platform/dialogs.h"
#include "platform/fileprogress.h"
#include "platform/windows.h"
#include "platform/windows_bus.h"
#include "tests/support/catalog_sandbox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace Qt::Literals::StringLiterals;
namespace win = platform::windows;

// weston and the bus, started before the application so that it connects to them.
struct Session {
  QTemporaryDir runtime;
  QProcess weston, bus;
  QString socket = u"qo-wayland-test"_s;
  QString failure;

  bool start() {
    if (QStandardPaths::findExecutable(u"weston"_s).isEmpty()) return fail(u"weston is not installed"_s);
    if (QStandardPaths::findExecutable(u"dbus-daemon"_s).isEmpty()) return fail(u"dbus-daemon is not installed"_s);
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    qunsetenv("DISPLAY");
    qunsetenv("QT_QPA_PLATFORM");
    qputenv("XDG_SESSION_TYPE", "wayland");
    weston.setProcessChannelMode(QProcess::MergedChannels);
    // The pixman renderer draws into memory, where the screenshooter reads it.
    QStringList args{u"--backend=headless-backend.so"_s, u"--use-pixman"_s, u"--socket="_s + socket,
                     u"--width=1280"_s, u"--height=1024"_s, u"--idle-time=0"_s};
    if (!qEnvironmentVariableIsEmpty("QO_SHOTS")) args << u"--debug"_s;  // lets the screenshooter in
    weston.start(u"weston"_s, args);
    if (!weston.waitForStarted()) return fail(u"weston did not start"_s);
    // Ready once its socket is there; it logs as it starts.
    const QString path = runtime.path() + u'/' + socket;
    QByteArray log;
    QElapsedTimer t;
    t.start();
    while (!QFileInfo::exists(path) && weston.state() == QProcess::Running && t.elapsed() < 30000) {
      weston.waitForReadyRead(500);
      log += weston.readAll();
    }
    if (!QFileInfo::exists(path)) return fail(u"weston made no socket: "_s + QString::fromUtf8(log));
    qputenv("WAYLAND_DISPLAY", socket.toUtf8());

    bus.start(u"dbus-daemon"_s, {u"--session"_s, u"--nofork"_s, u"--print-address=1"_s});
    QByteArray address;
    while (!address.contains('\n') && bus.waitForReadyRead(10000)) address += bus.readAllStandardOutput();
    if (!address.contains('\n')) return fail(u"the session bus did not start"_s);
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.trimmed());
    return true;
  }
  bool fail(const QString& why) {
    failure = why;
    return false;
  }
  ~Session() {
    for (QProcess* p : {&bus, &weston}) {
      p->terminate();
      if (!p->waitForFinished(10000)) p->kill(), p->waitForFinished();
    }
  }
};

Session* session = nullptr;

class WaylandPlayers : public catalogtest::CatalogSandbox {
 protected:
  platform::dialogs::ScriptedDialogs dialogs;

  void SetUp() override {
    if (!session->failure.isEmpty()) GTEST_SKIP() << session->failure.toStdString();
    platform::files::useProgressDialogs();
    setDrives({{'C', "FIX", "0000C0DE"}, {'D', "FIX", "0000D15C"}});
    // Copies: the player reads the drive table beside its own executable.
    for (const char* suffix : {"", ".thumbnail", ".window"})
      ASSERT_TRUE(QFile::copy(QStringLiteral(QUORVIX_EXE) + suffix, programFolder() + "/QUORVIX" + suffix));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORBELLE_HELP), programFolder() + "/ORBELLE.txt"));
    // The player's place from an earlier run.
    box.write(kProg + "/QUORVIX.ini", "[QUORVIX]\r\nleft=1500\r\ntop=1200\r\n");
    useCatalogFolder();
    for (const char* base : {"a", "b"}) {
      clip('D', u"Movies/"_s + base + u".avi"_s);
      QDir().mkpath(catalogHost("0000D15C/Movies"));
      QImage thumb(160, 120, QImage::Format_RGB32);
      thumb.fill(Qt::darkCyan);
      ASSERT_TRUE(thumb.save(catalogHost(u"0000D15C/Movies/"_s + base + u".bmp"_s), "BMP"));
      box.write(u"drive_C/Cat/0000D15C/Movies/"_s + base + u".txt"_s, "[AVI]\r\ntimes= 1\r\nfilesize= 1000\r\n");
    }
  }
  void TearDown() override {
    for (win::Handle h : win::topLevelWindows()) win::closeWindow(h);
    testsupport::waitFor([] { return win::topLevelWindows().empty(); });
  }
  // The players as the catalog finds them: title and handle.
  static QStringList players() {
    QStringList out;
    for (win::Handle h : win::topLevelWindows())
      if (win::likeMatch(win::windowTitle(h), u"Quorvix*"_s)) out << win::windowTitle(h);
    return out;
  }
  static void play(catalog::Form1& w, int item) {
    const QPointF at(item * 164 + 60, 60);
    QMouseEvent e(QEvent::MouseButtonPress, at, w.Pic_AVI->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w.Pic_AVI, &e);
  }
  // weston's picture of its screen (only with QO_SHOTS set).
  static void shot(const QString& name) {
    const QString dir = qEnvironmentVariable("QO_SHOTS");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    QProcess shooter;
    shooter.setWorkingDirectory(dir);
    shooter.start(u"weston-screenshooter"_s, {});
    shooter.waitForFinished(20000);
    // It names its file by the time: give it ours.
    QDir d(dir);
    const QStringList made = d.entryList({u"wayland-screenshot-*.png"_s}, QDir::Files, QDir::Time);
    if (!made.isEmpty()) {
      QFile::remove(d.filePath(name));
      QFile::rename(d.filePath(made.first()), d.filePath(name));
    }
  }
};

TEST_F(WaylandPlayers, ChoosingASecondVideoClosesTheFirstPlayer) {
  EXPECT_EQ(QGuiApplication::platformName(), u"wayland"_s);
  EXPECT_TRUE(qEnvironmentVariableIsEmpty("DISPLAY"));
  setSetting("Dir", "D\\Movies");
  catalog::Form1 w;
  ASSERT_TRUE(w.Form_Load());
  w.show();
  ASSERT_EQ(w.model().gridItems.size(), 2);

  play(w, 0);
  ASSERT_TRUE(testsupport::waitFor([] { return players() == QStringList{u"Quorvix - a.avi"_s}; },
                                   std::chrono::seconds(30)))
      << players().join(", ").toStdString();
  const std::vector<win::Handle> first = win::topLevelWindows();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(win::className(first[0]), u"QUORVIX"_s);
  const pid_t firstPid = pid_t(first[0] & ~(win::Handle(1) << 30));
  std::printf("first player: %s, %s (pid %d)\n", qPrintable(win::windowTitle(first[0])),
              qPrintable(win::kBusWindowPrefix + QString::number(firstPid)), int(firstPid));
  shot(u"desktop-wayland-player.png"_s);

  play(w, 1);
  ASSERT_TRUE(testsupport::waitFor([] { return players() == QStringList{u"Quorvix - b.avi"_s}; },
                                   std::chrono::seconds(30)))
      << players().join(", ").toStdString();
  const std::vector<win::Handle> second = win::topLevelWindows();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_NE(second[0], first[0]);
  // The first player's process has ended, not only left the bus.
  EXPECT_TRUE(testsupport::waitFor([&] { return ::kill(firstPid, 0) != 0; }));
  std::printf("second player: %s (pid %d); the first is gone\n", qPrintable(win::windowTitle(second[0])),
              int(second[0] & ~(win::Handle(1) << 30)));
  EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" | ").toStdString();
  shot(u"desktop-wayland-catalog-and-player.png"_s);

  // Closed through the bus as well; the compositor placed the windows, so the stored place stays.
  ASSERT_TRUE(win::closeWindow(second[0]));
  ASSERT_TRUE(testsupport::waitFor([] { return players().isEmpty(); }));
  const QByteArray ini = box.read(kProg + "/QUORVIX.ini");
  EXPECT_TRUE(ini.contains("left=1500\r\n") && ini.contains("top=1200\r\n")) << ini.toStdString();
  EXPECT_TRUE(ini.contains("Panel=")) << ini.toStdString();  // the player did write its settings
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  Session s;
  session = &s;
  s.start();
  // The application comes after the session's environment: it connects to weston.
  int argc2 = 1;
  char name[] = "test_catalog_wayland";
  char* argv2[] = {name, nullptr};
  std::unique_ptr<QApplication> app;
  if (s.failure.isEmpty()) app = std::make_unique<QApplication>(argc2, argv2);
  const int result = RUN_ALL_TESTS();
  return result;
}
