// The player as a user meets it under a window manager (openbox, on this test's own X server):
// the window comes back where it was left, to the pixel, at every start and however it was
// moved (by a tool, by the window manager's keyboard move, by dragging its title bar); and the
// desktop's end request ends it whatever is open, a message box included, writing what closing
// writes.
#include "platform/windows.h"
#include "tests/support/sandbox.h"

#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <ostream>
#include <unistd.h>
// Last: Xlib's macros would spoil the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

// Places read in failures.
std::ostream& operator<<(std::ostream& os, const QPoint& p) { return os << p.x() << "," << p.y(); }

using namespace Qt::Literals::StringLiterals;
namespace win = platform::windows;

namespace {

// The test's own connection, for what a tool or the user does to the window.
Display* display() {
  static Display* d = XOpenDisplay(nullptr);
  return d;
}

bool windowManagerRuns() {
  Display* d = display();
  Atom type = 0;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  const bool found = XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False), 0, 1,
                                        False, XA_WINDOW, &type, &format, &n, &after, &data) == Success &&
                     n == 1;
  if (data) XFree(data);
  return found;
}

// No one holds the pointer: the window manager has ended a move it made with it.
bool pointerFree() {
  Display* d = display();
  const int grab = XGrabPointer(d, DefaultRootWindow(d), False, 0, GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
  if (grab == GrabSuccess) XUngrabPointer(d, CurrentTime);
  XSync(d, False);
  return grab == GrabSuccess;
}

QPoint topLeft(win::Handle h) {
  const auto r = win::windowRect(h);
  return r ? QPoint(r->left, r->top) : QPoint(-1, -1);
}

class PlayerWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The window manager's usual title-bar drag, and a key that moves the focused window.
    wmConfig = new testsupport::SandBoxDir;
    const QString rc = wmConfig->write(u"rc.xml"_s, R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew></focus>
  <keyboard>
    <keybind key="C-A-Right"><action name="MoveRelative"><x>30</x><y>20</y></action></keybind>
  </keyboard>
  <mouse>
    <dragThreshold>1</dragThreshold>
    <context name="Titlebar">
      <mousebind button="Left" action="Drag"><action name="Move"/></mousebind>
    </context>
  </mouse>
</openbox_config>
)");
    wm = new QProcess;
    wm->setProgram(u"openbox"_s);
    wm->setArguments({u"--config-file"_s, rc});
    wm->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    wm->start();
    ASSERT_TRUE(wm->waitForStarted());
    ASSERT_TRUE(testsupport::waitFor(windowManagerRuns));
  }
  static void TearDownTestSuite() {
    wm->terminate();
    wm->waitForFinished();
    delete wm;
    delete wmConfig;
  }
  void SetUp() override {
    prog = box.mkdir(u"prog"_s);
    // The program in a folder of the test's own, where it keeps its settings.
    for (const QString& suffix : {u""_s, u".thumbnail"_s, u".window"_s}) {
      const QString from = QStringLiteral(QUORVIX_EXE) + suffix, to = prog + u"/QUORVIX"_s + suffix;
      if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        ASSERT_TRUE(QFile::copy(from, to));
      }
    }
    env.insert(u"HOME"_s, box.path());
    env.insert(u"XDG_DATA_HOME"_s, box.file(u"data"_s));
    env.insert(u"SDL_AUDIODRIVER"_s, u"dummy"_s);
  }
  void TearDown() override {
    if (p.state() != QProcess::NotRunning) p.kill(), p.waitForFinished();
  }
  QString settingsFile() const { return prog + u"/QUORVIX.ini"_s; }
  // A number the player wrote to its settings; nullopt when the key is missing.
  std::optional<int> setting(const QString& key) const {
    QFile f(settingsFile());
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const auto m = QRegularExpression(u"(?m)^"_s + key + u"= *(-?\\d+)\\r?$"_s).match(QString::fromLatin1(f.readAll()));
    return m.hasMatch() ? std::optional<int>(m.captured(1).toInt()) : std::nullopt;
  }
  // The windows of the player's class the window manager lists.
  static std::vector<win::Handle> playerWindows() {
    std::vector<win::Handle> out;
    for (win::Handle h : win::topLevelWindows())
      if (win::className(h) == u"QUORVIX"_s && win::isManaged(h)) out.push_back(h);
    return out;
  }
  // Starts the player; its main window once the window manager has framed it (0 while some
  // other window of it shows too).
  win::Handle start(const QStringList& args = {}) {
    p.setProgram(prog + u"/QUORVIX"_s);
    p.setArguments(args);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start();
    if (!p.waitForStarted()) return 0;
    win::Handle h = 0;
    testsupport::waitFor([&] {
      const auto w = playerWindows();
      h = w.size() == 1 ? w[0] : 0;
      return h != 0;
    });
    return h;
  }
  // Closes it as its close box does and waits for its end.
  bool close(win::Handle h) {
    return win::closeWindow(h) && p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit &&
           p.exitCode() == 0;
  }
  // The place the settings hold, in pixels (1440 twips per inch at 96 pixels per inch).
  QPoint stored() const { return QPoint(setting(u"left"_s).value_or(-1) / 15, setting(u"top"_s).value_or(-1) / 15); }

  static inline QProcess* wm = nullptr;
  static inline testsupport::SandBoxDir* wmConfig = nullptr;
  testsupport::SandBoxDir box;
  QString prog;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  QProcess p;
};

// What the user or a tool does to move the window; each gives the frame's place once done, or
// nullopt when any new place will do.
std::optional<QPoint> moveByTool(win::Handle h) {
  XMoveWindow(display(), h, 420, 330);
  XSync(display(), False);
  return std::nullopt;  // where depends on how the window manager reads the request
}

// The window manager's own key for moving a window (this test's configuration gives it one).
std::optional<QPoint> moveByWindowManagerKeys(win::Handle h) {
  Display* d = display();
  const QPoint from = topLeft(h);
  const KeySym keys[] = {XK_Control_L, XK_Alt_L, XK_Right};
  for (KeySym key : keys) XTestFakeKeyEvent(d, XKeysymToKeycode(d, key), True, CurrentTime);
  for (auto it = std::rbegin(keys); it != std::rend(keys); ++it)
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, *it), False, CurrentTime);
  XSync(d, False);
  return from + QPoint(30, 20);
}

std::optional<QPoint> dragTitleBar(win::Handle h) {
  Display* d = display();
  const QPoint from = topLeft(h);
  const QPoint at = from + QPoint(60, 8);
  // Each step reaches the server before the next, and the button is let go once the window
  // follows the pointer, as a user's hand does: the window manager may begin the move late.
  XTestFakeMotionEvent(d, -1, at.x(), at.y(), CurrentTime);
  XSync(d, False);
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XSync(d, False);
  QPoint pointer = at;
  for (int step = 1; step <= 40; ++step) {
    pointer = at + QPoint(4 * step, 3 * step);
    XTestFakeMotionEvent(d, -1, pointer.x(), pointer.y(), CurrentTime);
    XSync(d, False);
    if (step >= 10 && testsupport::waitFor([&] { return topLeft(h) != from; }, std::chrono::milliseconds(100))) break;
  }
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  XSync(d, False);
  // The window manager tells the window where it is when the move ends.
  const QPoint to = from + (pointer - at);
  testsupport::waitFor([&] { return topLeft(h) == to && pointerFree(); });
  return to;
}

TEST_F(PlayerWindow, ComesBackWhereItWasLeftHoweverItWasMoved) {
  // The panel opened at start: the window is laid out again just after it is shown.
  box.write(u"prog/QUORVIX.ini"_s, "[QUORVIX]\r\ntop=4200\r\nleft=3000\r\nPanel=1\r\n");
  for (int i = 0; i < 3; ++i) {
    const win::Handle h = start();
    ASSERT_NE(h, 0u);
    EXPECT_TRUE(testsupport::waitFor([&] { return topLeft(h) == QPoint(200, 280); }))
        << "start " << i << ": " << topLeft(h).x() << "," << topLeft(h).y();
    ASSERT_TRUE(close(h));
    EXPECT_EQ(stored(), QPoint(200, 280)) << "start " << i;
  }
  const std::pair<const char*, std::optional<QPoint> (*)(win::Handle)> moves[] = {
      {"a tool", moveByTool}, {"the window manager's keys", moveByWindowManagerKeys}, {"a drag", dragTitleBar}};
  for (const auto& [how, move] : moves) {
    SCOPED_TRACE(how);
    win::Handle h = start();
    ASSERT_NE(h, 0u);
    const QPoint before = stored();
    // The window manager's keys act on the window that has the focus.
    ASSERT_TRUE(testsupport::waitFor([&] { return topLeft(h) == before && win::foregroundWindow() == h; }));
    const std::optional<QPoint> to = move(h);
    ASSERT_TRUE(testsupport::waitFor([&] { return to ? topLeft(h) == *to : topLeft(h) != before; }))
        << topLeft(h) << " from " << before;
    const QPoint left = topLeft(h);
    ASSERT_TRUE(close(h));
    EXPECT_EQ(stored(), left);
    h = start();
    ASSERT_NE(h, 0u);
    EXPECT_TRUE(testsupport::waitFor([&] { return topLeft(h) == left; }))
        << topLeft(h).x() << "," << topLeft(h).y() << " for " << left.x() << "," << left.y();
    ASSERT_TRUE(close(h));
    EXPECT_EQ(stored(), left);
  }
}

TEST_F(PlayerWindow, TheEndRequestEndsItUnderAMessageBoxWritingWhatClosingWrites) {
  // A file named as a video that is none: the open fails with a message box.
  const QString junk = box.write(u"junk.avi"_s, QByteArray(4096, 'x'));
  start({junk});
  ASSERT_TRUE(testsupport::waitFor([&] { return playerWindows().size() == 2; }));
  EXPECT_FALSE(setting(u"Panel"_s));
  p.terminate();
  ASSERT_TRUE(p.waitForFinished(20000));
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 0);
  EXPECT_EQ(setting(u"Panel"_s), 0);
  EXPECT_EQ(setting(u"timeunit"_s), 0);
  EXPECT_TRUE(setting(u"top"_s) && setting(u"left"_s));
}

}  // namespace
