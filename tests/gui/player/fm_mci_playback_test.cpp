// The play modes, the macro, the keys and the wheel in the main window with the real device,
// offscreen: every one of them goes through the owner of playback, and the device's commands
// are counted on their way to it.
#include "platform/codepage.h"
#include "platform/paths.h"
#include "player/app/QUORVIX.h"
#include "player/parts/Wheel.h"
#include "player/windows/Fm_MCI.h"
#include "tests/fixtures/clip_writer.h"
#include "window_test.h"

#include <QKeyEvent>
#include <QWheelEvent>

using namespace player;

namespace {

class Modes : public playertest::WindowTest {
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
  // The real device, with every command but the status queries recorded on its way.
  MciBackend countingBackend() {
    MciBackend b = realMciBackend();
    b.send = [this, send = b.send](const QString& command, QString* reply) {
      if (!command.startsWith(u"status")) sent << command.section(u' ', 0, 0);
      return send(command, reply);
    };
    return b;
  }
  QString clip(const QString& name, int frames) {
    fixtures::ClipSpec params;
    params.frames = frames;
    params.fps = {15, 1};
    const QString path = box.file(name);
    EXPECT_TRUE(fixtures::writeClip(path, params));
    return platform::paths::toWindows(path);
  }
  void openPlaying(const QString& path) {
    window.select_new_file(path);
    ASSERT_TRUE(testsupport::waitFor([&] { return window.play.deviceState == kDevicePlaying; }));
  }
  void chooseMode(int option) {
    window.Opt_NEXT[option]->click();
    ASSERT_TRUE(window.Opt_NEXT[option]->isChecked());
  }
  // A point of the range at a frame: the picture there, then A or B.
  void mark(int ab, qint32 frame) {
    window.playback().seekTo(frame);
    window.Cmd_AB[ab]->click();
  }
  // A clip of 120 frames paused with its range marked, in the play mode of the option.
  void pausedWithRange(qint32 a, qint32 b, int option) {
    openPlaying(clip(QStringLiteral("clip.avi"), 120));
    window.Chk_PLAY->click();
    mark(0, a);
    mark(1, b);
    chooseMode(option);
  }
  void key(int k) {
    QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(to, &press);
  }
  qint32 devicePosition() { return session.mci.MCI_Status(QStringLiteral("position")).toInt(); }
  // A clip with its macro, opened in the macro mode: the runner waits for the play button.
  void openWithMacro(int frames, const QString& macro) {
    const QString path = clip(QStringLiteral("clip.avi"), frames);
    box.write(QStringLiteral("clip.mcr"), platform::codepage::toCp932(macro));
    chooseMode(4);
    window.select_new_file(path);
    ASSERT_TRUE(testsupport::waitFor([&] { return window.play.loopState == kMacroStep; }));
  }

  QStringList sent;  // the verbs of the commands the device got
  Session session{countingBackend(), StartFlags{}};
  Fm_MCI window{session};
};

TEST_F(Modes, AStormOfWheelNotchesInOnePassIsOneSeekOfTheDevice) {
  openPlaying(clip(QStringLiteral("clip.avi"), 300));
  window.Chk_PLAY->click();  // paused
  ASSERT_EQ(window.play.deviceState, kPaused);
  window.playback().seekTo(0);
  ASSERT_TRUE(testsupport::waitFor([&] { return !window.playback().seekPending(); }));
  sent.clear();
  const int seeksBefore = window.playback().deviceSeeks();
  qint32 expected = 0;
  Wheel wheel;  // what the window's own wheel makes of each notch
  for (int notch = 0; notch < 15; ++notch) {  // all within this turn of the event loop
    QWheelEvent turn(QPointF(5, 5), window.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window.Pic_POSP, &turn);
    expected = wheelTarget(expected, wheel.add(-120), window.play.length);
  }
  EXPECT_EQ(sent.count(QStringLiteral("seek")), 0);
  EXPECT_EQ(window.playback().position(), expected);
  ASSERT_TRUE(testsupport::waitFor([&] { return !window.playback().seekPending(); }));
  EXPECT_EQ(sent.count(QStringLiteral("seek")), 1);
  EXPECT_EQ(window.playback().deviceSeeks(), seeksBefore + 1);
  EXPECT_EQ(expected, 15);  // a frame a notch: every notch counted, none lost in the merge
  EXPECT_EQ(devicePosition(), expected);
  EXPECT_EQ(window.play.deviceState, kPaused);
}

TEST_F(Modes, ABForwardPlaysFromAToBAndStartsAgainAtA) {
  pausedWithRange(30, 45, 2);
  EXPECT_EQ(window.play.playMode, kABForward);
  EXPECT_EQ(std::pair(window.play.a, window.play.b), std::pair(30, 45));
  window.playback().seekTo(5);
  window.Chk_PLAY->click();
  ASSERT_TRUE(testsupport::waitFor([&] { return window.play.position >= 42; }));
  EXPECT_TRUE(testsupport::waitFor([&] { return window.play.position < 36; }));
  EXPECT_GE(window.play.position, 30);
  EXPECT_TRUE(window.play.forward);
}

TEST_F(Modes, ABBackAndForthTurnsAtBAndAgainAtA) {
  pausedWithRange(20, 35, 3);
  EXPECT_EQ(window.play.playMode, kABBackForth);
  window.playback().seekTo(20);
  window.Chk_PLAY->click();
  ASSERT_TRUE(testsupport::waitFor([&] { return !window.play.forward; }));
  EXPECT_GE(window.play.position, 33);
  EXPECT_TRUE(sent.contains(QStringLiteral("play")));
  ASSERT_TRUE(testsupport::waitFor([&] { return window.play.forward; }));
  EXPECT_LE(window.play.position, 22);
  // Repeat plays the whole video forward again.
  chooseMode(0);
  EXPECT_EQ(std::pair(window.play.a, window.play.b), std::pair(0, 119));
  EXPECT_TRUE(window.play.forward);
}

TEST_F(Modes, ShuffleChoosesOnlyAmongTheTickedVideos) {
  const QString first = clip(QStringLiteral("a.avi"), 15);
  clip(QStringLiteral("b.avi"), 15);
  clip(QStringLiteral("c.avi"), 15);
  openPlaying(first);
  ASSERT_EQ(window.List_FILE1->count(), 3);
  for (int i = 0; i < 3; ++i)  // only c takes part
    window.List_FILE1->item(i)->setCheckState(i == 2 ? Qt::Checked : Qt::Unchecked);
  chooseMode(1);
  EXPECT_EQ(window.play.playMode, kShuffle);
  ASSERT_TRUE(testsupport::waitFor(
      [&] { return window.playback().request().path.endsWith(u"c.avi"); }));
  EXPECT_EQ(window.File1->currentItem()->text(), u"c.avi");
  EXPECT_TRUE(testsupport::waitFor([&] {
    return window.windowTitle() == u"Quorvix - c.avi" && window.play.deviceState == kDevicePlaying;
  }));
}

TEST_F(Modes, AMacroChosenBeforeOpeningRunsWhenTheVideoOpens) {
  openWithMacro(90, QStringLiteral("SPEED 2\r\nVOLUME 40\r\nPLAY 10 TO 60\r\n"));
  window.Mac_Play();
  ASSERT_TRUE(testsupport::waitFor([&] { return window.play.position >= 20; }));
  // SPEED and VOLUME reached the device through the owner; the bars only show them.
  EXPECT_EQ(window.playback().speed(), 110);
  EXPECT_EQ(window.HScroll_SPD->value(), 110);
  EXPECT_EQ(window.Lab_SPEED->text(), u"2.00");
  EXPECT_EQ(window.playback().volume(), 40);
  EXPECT_EQ(window.HScroll_VOL->value(), 40);
  EXPECT_TRUE(sent.contains(QStringLiteral("setaudio")));
}

TEST_F(Modes, AKeyDuringAMacroStopsItAndStepsOneFrame) {
  openWithMacro(300, QStringLiteral("PLAY 10 TO 280\r\n"));
  window.Chk_PLAY->setChecked(true);
  window.Chk_PLAY_Click();  // the play button starts the macro
  ASSERT_TRUE(testsupport::waitFor([&] { return window.play.position >= 20; }));
  window.Pic_POSP->setFocus();
  key(Qt::Key_Right);  // a step pauses the picture, and with it the macro
  EXPECT_FALSE(window.Chk_PLAY->isChecked());
  EXPECT_EQ(window.play.deviceState, kPaused);
  ASSERT_TRUE(testsupport::waitFor([&] { return !window.playback().seekPending(); }));
  const qint32 stood = devicePosition();
  sent.clear();
  // Passes go on: the stopped macro sends nothing more, the picture stands.
  int passes = 0;
  auto* tick = window.findChild<QTimer*>(QStringLiteral("loopTimer"));
  ASSERT_NE(tick, nullptr);
  QObject::connect(tick, &QTimer::timeout, [&] { ++passes; });
  ASSERT_TRUE(testsupport::waitFor([&] { return passes >= 5; }));
  EXPECT_FALSE(sent.contains(QStringLiteral("play")));
  EXPECT_FALSE(sent.contains(QStringLiteral("seek")));
  EXPECT_EQ(devicePosition(), stood);
}

}  // namespace
