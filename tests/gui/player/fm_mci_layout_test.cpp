// Where the main window and its drawer go, with the real device, offscreen (or under Xvfb,
// where QO_SHOTS names a folder for screenshots): in the "Window" mode the player sits under
// the video's own window and follows it; the drawer's default place leaves the open panel's
// controls free.
#include "player/app/QUORVIX.h"
#include "player/windows/Fm_MCI.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/program.h"
#include "tests/fixtures/clip_writer.h"
#include "tests/support/sandbox.h"
#include "window_test.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <gtest/gtest.h>

using namespace player;
using namespace Qt::Literals::StringLiterals;

namespace {

class Layout : public playertest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    window.onLoopLeft = [](int) {};
    window.Form_Load();
    window.show();
    window.runLoop();
  }
  void TearDown() override {
    window.close();
    WindowTest::TearDown();
  }
  QString clip(int width, int height, fixtures::FrameRate fps = {25, 1}, int frames = 250) {
    fixtures::ClipSpec params(fixtures::VideoCodec::Mjpeg, width, height, fps, frames);
    const QString path = box.file(u"clip.avi"_s);
    EXPECT_TRUE(fixtures::writeClip(path, params));
    return platform::paths::toWindows(path);
  }
  // The device's own window of the "Window" mode: a window of this program titled with the
  // video's file name.
  QWidget* videoWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != &window && w->isVisible() && w->windowTitle().compare(u"clip.avi"_s, Qt::CaseInsensitive) == 0)
        return w;
    return nullptr;
  }
  bool under(QWidget* video) {
    const QRect v = video->frameGeometry();
    return window.frameGeometry().top() == v.top() + v.height() - 2;
  }
  void shot(const char* name) {
    const QByteArray dir = qgetenv("QO_SHOTS");
    if (dir.isEmpty()) return;
    QDir().mkpath(QString::fromLocal8Bit(dir));
    // A grey backdrop under every window: the video area's black stands out from the screen's.
    QWidget backdrop(nullptr, Qt::FramelessWindowHint);
    backdrop.setStyleSheet(u"background: #6a8caf"_s);
    backdrop.setGeometry(window.screen()->geometry());
    backdrop.show();
    backdrop.lower();
    // The screen as the X server shows it, after the window system has caught up.
    testsupport::waitFor([] { return false; }, std::chrono::milliseconds(500));
    const QPixmap p = window.screen() ? window.screen()->grabWindow(0) : window.grab();
    p.save(QString::fromLocal8Bit(dir) + u'/' + QString::fromLatin1(name));
  }

  Session session{realMciBackend(), StartFlags{}};
  Fm_MCI window{session};
};

TEST_F(Layout, InWindowModeThePlayerSitsUnderTheVideosWindowAndFollowsIt) {
  window.move(300, 20);
  window.Opt_WIN[kWindow]->click();
  EXPECT_EQ(window.play.windowMode, kWindow);
  window.select_new_file(clip(320, 240));
  ASSERT_TRUE(testsupport::waitFor([&] { return window.play.deviceState == kDevicePlaying; }));
  QWidget* video = nullptr;
  ASSERT_TRUE(testsupport::waitFor([&] { return (video = videoWindow()) != nullptr; }));
  ASSERT_TRUE(testsupport::waitFor([&] { return under(video); }));
  const int left = window.frameGeometry().left();
  // The video window moved: the player follows, its left edge stays.
  video->move(40, 60);
  ASSERT_TRUE(testsupport::waitFor([&] { return video->frameGeometry().topLeft() == QPoint(40, 60); }));
  EXPECT_TRUE(testsupport::waitFor([&] { return under(video); }));
  EXPECT_EQ(window.frameGeometry().left(), left);
  // Near the screen's bottom the player stays on the screen.
  const QRect screen = window.screen()->availableGeometry();
  video->move(40, screen.bottom() - 100);
  EXPECT_TRUE(testsupport::waitFor([&] {
    return window.frameGeometry().bottom() == screen.bottom() &&
           window.frameGeometry().top() >= screen.top();
  }));
  video->move(40, 60);
  ASSERT_TRUE(testsupport::waitFor([&] { return under(video); }));
  shot("window-mode.png");
  // Back in "Fixed" the player stays where the user puts it.
  window.Opt_WIN[kFixed]->click();
  ASSERT_TRUE(testsupport::waitFor([&] {
    return window.play.deviceState == kDevicePlaying && !videoWindow();
  }));
  window.move(left, 30);
  EXPECT_TRUE(testsupport::waitFor([&] { return window.frameGeometry().top() == 30; }));
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Layout, TheDrawersDefaultPlaceLeavesTheOpenPanelsControlsFree) {
  window.select_new_file(clip(160, 120));
  ASSERT_TRUE(testsupport::waitFor([&] { return window.play.deviceState == kDevicePlaying; }));
  window.Cmd_SMALL_Click(0);
  const QWidget* drawer[] = {window.Pic_HIKIDASI, window.File1, window.List_FILE1};
  const QWidget* panel[] = {window.Cmd_AB[0], window.Cmd_AB[1], window.Lab_AB[0], window.Lab_AB[1],
                            window.Cmd_AB_SAVE, window.Cmd_DEL, window.Check_TMR,
                            window.Frame1, window.Frame4};
  for (const QWidget* d : drawer)
    for (const QWidget* p : panel) {
      SCOPED_TRACE(d->objectName().toStdString() + " over " + p->objectName().toStdString());
      EXPECT_FALSE(d->geometry().intersects(p->geometry()));
    }
  // The list can be drawn out over the panel and snaps back to the same place.
  const int rest = window.Pic_HIKIDASI->x();
  EXPECT_EQ(rest, window.Check_TMR->geometry().right() + 1 + 4);
  EXPECT_EQ(window.File1->x(), rest + 8);
  shot("panel-drawer.png");
  window.close();
  Session next{realMciBackend(), StartFlags{}};
  Fm_MCI again{next};
  again.Form_Load();
  EXPECT_EQ(again.Pic_HIKIDASI->x(), rest);  // kept, and read back
}

// The position label shows its whole text in both units, on a long clip too (59 minutes,
// 3540 frames); the comment line keeps the rest of the row.
TEST_F(Layout, ThePositionShowsWholeInBothUnits) {
  window.select_new_file(clip(160, 120, {1, 1}, 3540));
  ASSERT_TRUE(testsupport::waitFor([&] {
    return window.play.deviceState == kDevicePlaying && window.play.position >= 2;
  }));
  window.Chk_PLAY->click();
  const auto whole = [&] {
    const QLabel* l = window.Lab_POS;
    return l->contentsRect().width() >= l->fontMetrics().horizontalAdvance(l->text());
  };
  EXPECT_TRUE(window.Lab_POS->text().endsWith(u" / 3540"_s)) << window.Lab_POS->text().toStdString();
  EXPECT_TRUE(whole());
  window.Lab_POS_Click();
  EXPECT_TRUE(window.Lab_POS->text().endsWith(u" / 59:00"_s)) << window.Lab_POS->text().toStdString();
  EXPECT_TRUE(whole()) << window.Lab_POS->width();
  EXPECT_LT(window.Lab_POS->geometry().right(), window.Cmd_SMALL[0]->x());
  EXPECT_LT(window.Lab_CMT->geometry().right(), window.Lab_POS->x());
  EXPECT_GE(window.Lab_CMT->width(), 60);
  shot("position-minutes.png");
}

// The play button is a toggle button, down while playing, its picture whole in either state.
TEST_F(Layout, ThePlayButtonIsAToggleButtonWithItsPictureWhole) {
  auto* b = qobject_cast<QPushButton*>(window.Chk_PLAY);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->isCheckable());
  window.select_new_file(clip(160, 120));
  ASSERT_TRUE(testsupport::waitFor([&] { return window.play.deviceState == kDevicePlaying; }));
  for (bool playing : {true, false}) {
    SCOPED_TRACE(playing ? "playing" : "paused");
    EXPECT_EQ(b->isChecked(), playing);
    EXPECT_EQ(b->text(), playing ? u"■"_s : u"▶"_s);
    QStyleOptionButton option;
    option.initFrom(b);
    option.text = b->text();
    const QRect room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
    const QRect glyph = b->fontMetrics().boundingRect(b->text());
    EXPECT_GE(room.width(), glyph.width());
    EXPECT_GE(room.height(), b->fontMetrics().height());
    if (playing) b->click();
  }
}

}  // namespace
