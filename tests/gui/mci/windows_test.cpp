// Pictures in windows: inside a parent widget (child style), in an own top-level window
// titled with the file name (overlapped), and full screen, where a click stops playing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "platform/mci/mci.h"
#include "tests/support/sandbox.h"
#include "tests/unit/mci/clips.h"

using testsupport::waitFor;
using platform::mci::mciSendString;

namespace {

// Gives the reply on success and "ERROR n" on failure, so one string comparison covers both: a
// test that expects "" also fails when the command returns an error code.
QString send(const QString& command) {
  QString reply;
  const unsigned c = mciSendString(command, &reply);
  return c ? QStringLiteral("ERROR %1").arg(c) : reply;
}

// Gives null when no top-level window has the title, which lets a test check that a window has
// gone as well as find it.
QWidget* topLevelTitled(const QString& title) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowTitle() == title) return w;
  return nullptr;
}

// Grabs what the widget shows now and reads the frame number from that picture, so 17 means frame
// 17 is on view, whatever position the device reports.
int shownBy(QWidget* w) { return mcitest::readPattern(w->grab().toImage()); }

class Windows : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The folder and the clip are made once and shared by every test here; the clip lies inside
    // the folder, so the folder must last until the suite ends.
    dir_ = new testsupport::SandBoxDir;
    clip_ = mcitest::makeClip(dir_->path(), {"Clip One.avi", {"-c:v", "mjpeg"}, 40, "25", {}});
  }
  static void TearDownTestSuite() { delete dir_; }
  static testsupport::SandBoxDir* dir_;
  static QString clip_;
};
testsupport::SandBoxDir* Windows::dir_ = nullptr;
QString Windows::clip_;

TEST_F(Windows, ChildStyleDrawsInsideTheParentAtTheVideoSize) {
  ASSERT_FALSE(clip_.isEmpty());
  QWidget box;
  box.resize(320, 240);
  box.show();
  const QString open = QStringLiteral("open \"%1\" alias c style child parent %2")
                           .arg(clip_).arg(box.winId());
  ASSERT_EQ(send(open), "");
  const auto children = box.findChildren<QWidget*>();
  ASSERT_EQ(children.size(), 1);
  QWidget* view = children.first();
  EXPECT_EQ(view->size(), QSize(160, 120));
  // The device reports the handle of the view it made, not that of the parent given at open.
  EXPECT_EQ(send("status c window handle"), QString::number(view->winId()));
  ASSERT_EQ(send("seek c to 17"), "");
  EXPECT_TRUE(waitFor([&] { return shownBy(view) == 17; }));
  // In MCI 1000 is normal speed, so 8000 plays the 13 frames from 20 to 33 eight times as fast.
  ASSERT_EQ(send("set c speed 8000"), "");
  ASSERT_EQ(send("play c from 20 to 33"), "");
  EXPECT_TRUE(waitFor([&] { return send("status c mode") == "stopped" && shownBy(view) == 33; }));

  QWidget other;  // "window handle" moves the picture into another widget
  other.resize(200, 200);
  other.show();
  ASSERT_EQ(send(QStringLiteral("window c handle %1").arg(other.winId())), "");
  // The same widget is moved, so the pointer taken from the first parent still serves.
  EXPECT_EQ(view->parentWidget(), &other);
  ASSERT_EQ(send("window c state hide"), "");
  EXPECT_FALSE(view->isVisible());
  ASSERT_EQ(send("close c"), "");
  EXPECT_TRUE(other.findChildren<QWidget*>().isEmpty());
}

TEST_F(Windows, ChildStyleNeedsAParentWindow) {
  // Each open is expected to fail, so the three can share an alias and need no close.
  EXPECT_EQ(send("open \"" + clip_ + "\" alias c style child parent 12345"), "ERROR 346");
  EXPECT_EQ(send("open \"" + clip_ + "\" alias c style child"), "ERROR 273");
  EXPECT_EQ(send("open \"" + clip_ + "\" alias c style sideways"), "ERROR 290");
}

TEST_F(Windows, OverlappedWindowIsTitledWithTheFileName) {
  QWidget owner;
  ASSERT_EQ(send(QStringLiteral("open \"%1\" alias o style overlapped parent %2")
                     .arg(clip_).arg(owner.winId())), "");
  QWidget* window = topLevelTitled("Clip One.avi");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->size(), QSize(160, 120));
  ASSERT_EQ(send("set o speed 10000"), "");
  ASSERT_EQ(send("play o from 30 to 39 window"), "");
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(waitFor([&] { return send("status o mode") == "stopped" && shownBy(window) == 39; }));
  ASSERT_EQ(send("close o"), "");
  // Looks the window up by title again, because the old pointer may dangle after the close.
  EXPECT_TRUE(waitFor([&] { return topLevelTitled("Clip One.avi") == nullptr; }));
}

TEST_F(Windows, FullScreenStopsOnAClick) {
  ASSERT_EQ(send("open \"" + clip_ + "\" alias f style overlapped"), "");
  ASSERT_EQ(send("set f speed 10"), "");  // slow: still playing when the click comes
  ASSERT_EQ(send("play f fullscreen"), "");
  QWidget* full = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isFullScreen()) full = w;
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(send("status f mode"), "playing");
  QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  // sendEvent delivers the press before it returns, so the mode can be checked at once without
  // waiting. No release is sent: the press alone must stop the playing.
  QApplication::sendEvent(full, &click);
  EXPECT_EQ(send("status f mode"), "stopped");
  EXPECT_FALSE(full->isVisible());
  ASSERT_EQ(send("close f"), "");
}

}  // namespace

int main(int argc, char** argv) {
  // Widgets need the application object first, and it keeps a reference to argc, which therefore
  // has to outlive it.
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
