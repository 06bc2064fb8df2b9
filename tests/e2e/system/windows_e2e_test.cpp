// Another program's window, found by its title, measured, typed into and closed, across
// processes on the X display.
#include "common/Key_Mouse_Manegemant.h"
#include "common/System.h"
#include "platform/windows.h"
#include "tests/support/sandbox.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
// Xlib last: its macros (None, Bool) clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace common;
using platform::windows::Handle;
using testsupport::waitFor;

namespace {

class OtherProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X display (xvfb-run)";
    out = box.file("typed.txt");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    helper.setProcessEnvironment(env);
    helper.start(QStringLiteral(WINDOW_HELPER), {QStringLiteral("Quorvix - a.avi"), out});
    ASSERT_TRUE(helper.waitForStarted());
    ASSERT_TRUE(waitFor([&] { return (window = Find_Wild_Window({}, "Quorvix*")) != 0; }));
  }
  void TearDown() override {
    if (helper.state() != QProcess::NotRunning) {
      helper.kill();
      helper.waitForFinished();
    }
  }
  QString typed() const {
    QFile f(out);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  // Waits until the text box holds expected; returns what it holds.
  QString waitTyped(const QString& expected) {
    waitFor([&] { return typed() == expected; });
    return typed();
  }

  testsupport::SandBoxDir box;
  QProcess helper;
  QString out;
  WindowHandle window = 0;
};

}  // namespace

TEST_F(OtherProgram, FoundByTitlePatternInAnyLetterCase) {
  EXPECT_EQ(Get_Window_Text(window), "Quorvix - a.avi");
  EXPECT_EQ(Find_Wild_Window({}, "QUORVIX*"), window);
  EXPECT_EQ(Find_Wild_Window({}, "quorvix - A.AVI"), window);  // equal, no wildcard
  EXPECT_EQ(Find_Wild_Window({}, "Quorvix - #.avi"), 0u);
  // The class is the helper's program name.
  EXPECT_EQ(Find_Wild_Window("window_help?r", {}), window);

  // The window's 300 x 80 pixels at (100, 120), with the window manager's frame when there
  // is one; width and height count one more.
  int left = 0, top = 0, width = 0, height = 0;
  Get_Window_Rect(window, left, top, width, height);
  const auto frame = [](int extra) { return extra >= 0 && extra < 50; };
  EXPECT_TRUE(frame(100 - left)) << left;
  EXPECT_TRUE(frame(120 - top)) << top;
  EXPECT_TRUE(frame(left + width - 1 - 400)) << width;
  EXPECT_TRUE(frame(top + height - 1 - 200)) << height;
  if (!platform::windows::isManaged(window)) {
    EXPECT_EQ(left, 100);
    EXPECT_EQ(top, 120);
    EXPECT_EQ(width, 301);
    EXPECT_EQ(height, 81);
  }
}

// The keyboard mapping as the display holds it now.
std::vector<KeySym> keyboardMap() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return {};
  int minCode = 0, maxCode = 0, perCode = 0;
  XDisplayKeycodes(d, &minCode, &maxCode);
  KeySym* syms = XGetKeyboardMapping(d, KeyCode(minCode), maxCode - minCode + 1, &perCode);
  std::vector<KeySym> map(syms, syms + (maxCode - minCode + 1) * perCode);
  XFree(syms);
  XCloseDisplay(d);
  return map;
}

TEST_F(OtherProgram, TypedKeysArriveAsText) {
  platform::windows::restoreKeyMapping();
  const std::vector<KeySym> before = keyboardMap();
  // As text: the command characters are typed as themselves, six characters.
  ASSERT_TRUE(Send_Keys_To_Window("a+b{c}", window, 0));
  EXPECT_EQ(waitTyped("a+b{c}"), "a+b{c}");
  // As key commands: Ctrl+A selects all, DEL clears, "+b" is Shift+B, "{c}" the key c.
  ASSERT_TRUE(Send_Keys_To_Window("^a{DEL}a+b{c}", window, 1));
  EXPECT_EQ(waitTyped("aBc"), "aBc");
  // Half-width katakana and a Japanese word, which the keyboard map lacks.
  ASSERT_TRUE(Send_Keys_To_Window("ﾃｽﾄ ok 日本", window, 0));
  EXPECT_EQ(waitTyped("aBcﾃｽﾄ ok 日本"), "aBcﾃｽﾄ ok 日本");
  // The spare key codes given to those characters are empty again once put back.
  EXPECT_NE(keyboardMap(), before);
  platform::windows::restoreKeyMapping();
  EXPECT_EQ(keyboardMap(), before);
  // Malformed key commands type nothing.
  EXPECT_FALSE(Send_Keys_To_Window("{ENTER", window, 1));
}

TEST_F(OtherProgram, ClosedWindowIsGone) {
  Close_Window(window);
  EXPECT_TRUE(waitFor([&] { return !platform::windows::isWindow(window); }));
  EXPECT_TRUE(helper.waitForFinished(10000));
  EXPECT_EQ(Find_Wild_Window({}, "Quorvix*"), 0u);
  EXPECT_FALSE(Send_Keys_To_Window("x", window, 0));
}

TEST_F(OtherProgram, ReparentedWindowBecomesAChild) {
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  const Window host = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 160, 120, 0, 0, 0);
  XStoreName(d, host, "preview host");
  XMapWindow(d, host);
  XSync(d, False);
  ASSERT_TRUE(platform::windows::setParent(window, Handle(host)));
  // No longer a top-level window, once a window manager has let it go.
  EXPECT_TRUE(waitFor([&] { return Find_Wild_Window({}, "Quorvix*") == 0; }));
  // At (0, 0) of the host, wherever a window manager has put the host meanwhile.
  EXPECT_TRUE(waitFor([&] {
    int left = -1, top = -1;
    Window unused = 0;
    XTranslateCoordinates(d, host, DefaultRootWindow(d), 0, 0, &left, &top, &unused);
    const auto r = platform::windows::windowRect(window);
    return r && r->left == left && r->top == top;
  }));
  XDestroyWindow(d, host);
  XCloseDisplay(d);
}

TEST(ChildWindows, AreNeverSearched) {
  if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X display (xvfb-run)";
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  const Window root = DefaultRootWindow(d);
  const Window top = XCreateSimpleWindow(d, root, 10, 10, 200, 100, 0, 0, 0);
  const Window child = XCreateSimpleWindow(d, top, 0, 0, 50, 50, 0, 0, 0);
  XStoreName(d, top, "Orbelle parent");
  XStoreName(d, child, "Quorvix child");
  XMapWindow(d, child);
  XMapWindow(d, top);
  XSync(d, False);
  EXPECT_TRUE(waitFor([&] { return Find_Wild_Window({}, "Orbelle parent") == top; }));
  EXPECT_EQ(Find_Wild_Window({}, "Quorvix child"), 0u);
  XDestroyWindow(d, top);
  XCloseDisplay(d);
}
