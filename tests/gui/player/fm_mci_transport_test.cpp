// Keys, the A-B range and frame capture in the main window with the real device, offscreen.
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/program.h"
#include "player/app/QUORVIX.h"
#include "player/windows/Fm_MCI.h"
#include "tests/fixtures/clip_writer.h"
#include "tests/fixtures/frame_pattern.h"
#include "tests/support/sandbox.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace player;

namespace {

// Sends key, mouse and wheel events to the main window and checks the frame position, the A-B
// range, the window mode and the picture files that result. Most tests begin with openPaused,
// which leaves a 15 frames per second clip paused at frame 0 with the focus on Pic_POSP, so that a
// key is a command and not text. seek then sets an exact frame and waits until the device has
// caught up. Range files, pictures and settings go to the sandbox, and messages are collected in
// dialogs.
class Controls : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "test_player_window";
    static char* argv[] = {name, nullptr};
    if (!qApp) new QApplication(argc, argv);
  }
  // The identity is set before any test calls Form_Load, so settings are read from the sandbox.
  // Most tests here have no use for the exit code, so the callback does nothing.
  void SetUp() override {
    platform::setProgramIdentity(box.path(), QStringLiteral("QUORVIX"));
    window.onLoopLeft = [](int) {};
  }
  void TearDown() override {
    window.close();
    platform::setProgramIdentity({}, {});
  }
  // Opens a clip of `frames` frames (15 per second) and pauses it at its first frame.
  void openPaused(int frames, QSize size = QSize(160, 120)) {
    fixtures::ClipSpec params;
    params.frames = frames;
    params.width = size.width();
    params.height = size.height();
    // At 15 frames per second a step of one second is 15 frames and one of ten seconds is 150, the
    // numbers the key test counts on.
    params.fps = {15, 1};
    const QString path = box.file(QStringLiteral("clip.avi"));
    ASSERT_TRUE(fixtures::writeClip(path, params));
    window.Form_Load();
    window.show();
    window.runLoop();
    window.select_new_file(platform::paths::toWindows(path));
    ASSERT_TRUE(testsupport::waitFor([&] { return window.play.deviceState == kDevicePlaying; }));
    // The play button is ticked while the clip plays, so one click unticks it and pauses.
    window.Chk_PLAY->click();
    ASSERT_EQ(window.play.deviceState, kPaused);
    seek(0);  // a slow machine may have shown a frame or two before the pause
    key(Qt::Key_Home);  // not the window's: nothing happens
    // Gives the keys that follow a target that is no text box; a test that wants typing moves the
    // focus itself.
    window.Pic_POSP->setFocus();
  }
  // A key pressed and released on the focused widget, through the application's filters.
  void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier, const QString& text = {}) {
    // Without a focused widget the key goes to the window, so the helper also works before any
    // focus is set.
    QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
    // The text matters for text boxes: a line edit inserts the event's text, not the key code.
    // sendEvent delivers at once, so results can be checked on the next line.
    QKeyEvent press(QEvent::KeyPress, k, m, text);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, k, m, text);
    QApplication::sendEvent(to, &release);
  }
  void seek(qint32 frame) {
    key(Qt::Key_Right);  // through the window's own path: pauses and seeks
    // An absolute target, so the single frame moved by the key above does not matter.
    window.playback().seekTo(frame);
    // seekTo may leave the device's own seek for a later pass. Waiting keeps a following capture
    // from reading the frame before.
    ASSERT_TRUE(testsupport::waitFor([&] { return !window.playback().seekPending(); }));
  }
  // The information file has the clip's name with .txt and is read as code page 932.
  QString info() { return platform::codepage::fromCp932(box.read(QStringLiteral("clip.txt"))); }

  // The window is declared last and so destroyed first, while its session, the dialogs and the
  // folder still exist.
  testsupport::SandBoxDir box;
  platform::dialogs::ScriptedDialogs dialogs;
  Session session{realMciBackend(), StartFlags{}};
  Fm_MCI window{session};
};

TEST_F(Controls, ArrowKeysStepByFrameSecondAndTenSeconds) {
  openPaused(400);
  key(Qt::Key_Right);
  EXPECT_EQ(window.play.position, 1);
  // Ctrl adds one second: 1 + 15 = 16. Shift then adds ten: 16 + 150 = 166.
  key(Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(window.play.position, 16);
  key(Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(window.play.position, 166);
  key(Qt::Key_Left);
  EXPECT_EQ(window.play.position, 165);
  EXPECT_EQ(window.Lab_POS->text(), QStringLiteral("165 / 400"));
  key(Qt::Key_T);
  // Frame 165 at 15 a second is 11.00 s; the length, 400 / 15 = 26.67 s, appears as 00:27.
  EXPECT_EQ(window.Lab_POS->text(), QStringLiteral("00:11.00 / 00:27"));
  key(Qt::Key_5, Qt::KeypadModifier);
  EXPECT_EQ(window.HScroll_SPD->value(), 140);
  EXPECT_EQ(window.Lab_SPEED->text(), QStringLiteral("5.00"));
  EXPECT_TRUE(dialogs.shown.empty());
}

// F11 and a double click on the picture reach "Full" and come back to "Fixed" from it; a
// text box keeps F11 and a single click is no double click.
TEST_F(Controls, F11AndADoubleClickOnThePictureToggleFull) {
  openPaused(100);
  key(Qt::Key_F11);
  EXPECT_TRUE(window.Opt_WIN[kFull]->isChecked());
  // The option button and the mode in use are checked separately, since a ticked button alone
  // would not prove the change.
  EXPECT_EQ(window.play.windowMode, kFull);
  key(Qt::Key_F11);
  EXPECT_TRUE(window.Opt_WIN[kFixed]->isChecked());
  EXPECT_EQ(window.play.windowMode, kFixed);

  // Sends one event of the given type, so the press and the double click can be judged apart from
  // each other.
  const auto click = [&](QEvent::Type type) {
    const QPointF at(20, 20);
    QMouseEvent e(type, at, window.Pic1->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.Pic1, &e);
  };
  click(QEvent::MouseButtonPress);
  EXPECT_TRUE(window.Opt_WIN[kFixed]->isChecked());
  click(QEvent::MouseButtonDblClick);
  EXPECT_TRUE(window.Opt_WIN[kFull]->isChecked());
  click(QEvent::MouseButtonDblClick);
  EXPECT_TRUE(window.Opt_WIN[kFixed]->isChecked());

  // The window is in Fixed at this point, so an F11 that got past the text box would show as Full.
  window.Tex_AVI->setFocus();
  key(Qt::Key_F11);
  EXPECT_TRUE(window.Opt_WIN[kFixed]->isChecked());
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Controls, ATextBoxKeepsItsKeys) {
  openPaused(100);
  key(Qt::Key_Right);
  window.Tex_AVI->setFocus();
  // Emptied first, so the final comparison sees just what the keys typed.
  window.Tex_AVI->clear();
  key(Qt::Key_A, {}, QStringLiteral("a"));
  key(Qt::Key_B, {}, QStringLiteral("b"));
  key(Qt::Key_C, {}, QStringLiteral("c"));
  // The cursor stands behind "abc", so Delete has nothing to remove in the box; the check at the
  // end shows that the clip was not deleted instead.
  key(Qt::Key_Delete);
  key(Qt::Key_Space, {}, QStringLiteral(" "));
  EXPECT_EQ(window.Tex_AVI->text(), QStringLiteral("abc "));
  EXPECT_FALSE(window.range().shown());         // A and B were not pressed
  EXPECT_EQ(window.play.deviceState, kPaused);  // Space did not play
  EXPECT_TRUE(QFile::exists(box.file(QStringLiteral("clip.avi"))));  // Delete deleted nothing
}

TEST_F(Controls, RangeSetSavedAndShownAgainOnOpening) {
  openPaused(300, QSize(480, 240));
  // A is deliberately set behind B. The labels and the file keep the order as marked, 40 and 25,
  // while playing sorts it to 25 and 40.
  seek(40);
  key(Qt::Key_A);
  seek(25);
  key(Qt::Key_B);
  EXPECT_EQ(window.Lab_AB[0]->text(), QStringLiteral("40"));
  EXPECT_EQ(window.Lab_AB[1]->text(), QStringLiteral("25"));
  window.Opt_NEXT[2]->click();  // A⇒B plays from the smaller to the larger
  EXPECT_EQ(window.play.a, 25);
  EXPECT_EQ(window.play.b, 40);
  EXPECT_TRUE(window.Cmd_AB_SAVE->isEnabled());
  // C saves the range, after which the save button is off because nothing is left to store.
  key(Qt::Key_C);
  EXPECT_FALSE(window.Cmd_AB_SAVE->isEnabled());
  EXPECT_TRUE(info().contains(QStringLiteral("start=40\r\nstop=25\r\n")));

  // Another video, then this one again.
  const QString first = window.Tex_AVI->text();
  const QString other = box.file(QStringLiteral("other.avi"));
  ASSERT_TRUE(fixtures::writeClip(other, fixtures::ClipSpec()));
  window.select_new_file(platform::paths::toWindows(other));
  ASSERT_TRUE(testsupport::waitFor([&] { return window.windowTitle().endsWith(u"other.avi"); }));
  EXPECT_TRUE(window.Opt_NEXT[0]->isChecked());  // an A-B mode gives way to Repeat
  window.select_new_file(first);
  ASSERT_TRUE(testsupport::waitFor([&] {
    // Accepts paused as well as playing, since the range is shown in either state.
    return window.windowTitle().endsWith(u"clip.avi") && window.play.deviceState >= kPaused;
  }));
  EXPECT_TRUE(window.Opt_NEXT[0]->isChecked());
  EXPECT_EQ(window.Lab_AB[0]->text(), QStringLiteral("40"));
  // Repeat runs over the whole clip, 0 to 299 for 300 frames, although the label still shows the
  // stored 40.
  EXPECT_EQ(window.play.a, 0);  // shown, not used
  EXPECT_EQ(window.play.b, 299);
  EXPECT_FALSE(window.Opt_NEXT[2]->styleSheet().isEmpty());  // blue: a stored range

  // A picture of the panel for a person to look at (QO_SCREENSHOT=file.png under Xvfb).
  if (const QByteArray shot = qgetenv("QO_SCREENSHOT"); !shot.isEmpty()) {
    // V opens the panel; it is pressed just when the panel is closed, so that it does not shut an
    // open one.
    if (!window.panelOpen(0)) key(Qt::Key_V);
    // The file list's drawer pushed to the right, out of the range's way.
    const auto mouse = [&](QEvent::Type type, int x, Qt::MouseButtons held) {
      QMouseEvent e(type, QPointF(x, 10), window.Pic_HIKIDASI->mapToGlobal(QPointF(x, 10)),
                    Qt::LeftButton, held, Qt::NoModifier);
      QApplication::sendEvent(window.Pic_HIKIDASI, &e);
    };
    mouse(QEvent::MouseButtonPress, 2, Qt::LeftButton);
    // The drag goes in steps of 10 pixels, twelve moves from 12 to 122, with the button held
    // throughout as in a real drag.
    for (int x = 12; x <= 122; x += 10) mouse(QEvent::MouseMove, x, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, 122, Qt::NoButton);
    window.Chk_PLAY->click();
    seek(250);
    // Lets pending paint events run, so the grabbed picture shows the new frame.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.grab().save(QString::fromLocal8Bit(shot)));
  }
}

TEST_F(Controls, ClearingEmptiesAnExistingInfoFileOnly) {
  openPaused(100);
  seek(10);
  key(Qt::Key_A);
  // The menu's items call the handler with their caption.
  const auto items = window.Menu_Lab_AB->actions();
  // The range was marked but not saved, so there is no clip.txt yet; clearing must empty the
  // labels without creating one.
  items[3]->trigger();  // "A-B 消去"
  EXPECT_FALSE(window.range().shown());
  EXPECT_FALSE(QFile::exists(box.file(QStringLiteral("clip.txt"))));
  EXPECT_TRUE(window.Lab_AB[0]->text().isEmpty());
}

TEST_F(Controls, SaveWritesTheShownFrameAtEachSizeAndCountsUp) {
  openPaused(100);
  // The clip is 160x120. Choice 0 keeps that size, 1 takes 100x60 as written, 2 limits the height
  // 999 to 120, and 3 reads 50 as a percentage, giving 80x60.
  const QSize sizes[] = {QSize(160, 120), QSize(100, 60), QSize(80, 120), QSize(80, 60)};
  const char* texts[] = {"", "100x60", "80x999", "50"};
  // All four differ, so a picture left over from the previous round would be noticed by its
  // number.
  const qint32 frames[] = {17, 42, 63, 88};
  window.Tex_BMP->setText(platform::paths::toWindows(box.file(QStringLiteral("shot00.bmp"))));
  for (int m = 0; m < 4; ++m) {
    seek(frames[m]);
    window.Combo_BMPSIZ->setCurrentIndex(m);
    window.Tex_BMPSIZ->setText(QString::fromLatin1(texts[m]));
    key(Qt::Key_P);
    // Each save raises the number in the name box, so round 0 writes shot00.bmp and round 3
    // shot03.bmp; after that the box offers shot04.
    const QString file = box.file(QStringLiteral("shot%1.bmp").arg(m, 2, 10, QLatin1Char('0')));
    const QImage saved(file);
    EXPECT_EQ(saved.size(), sizes[m]) << m;
    EXPECT_EQ(fixtures::readFrameNumberFromBmp(file), frames[m]) << m;
  }
  EXPECT_TRUE(window.Tex_BMP->text().endsWith(QStringLiteral("shot04.bmp")));
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Controls, AFailedSaveSaysSoAndKeepsTheName) {
  openPaused(50);
  // The folder "gone" does not exist, so the file cannot be created. The name must stay as it was,
  // not count up as after a successful save.
  const QString name = platform::paths::toWindows(box.file(QStringLiteral("gone/x00.bmp")));
  window.Tex_BMP->setText(name);
  window.Cmd_SAVE->click();
  EXPECT_EQ(window.Tex_BMP->text(), name);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_TRUE(dialogs.shown[0].text.contains(QStringLiteral("x00.bmp』は作成できません")));
}

TEST_F(Controls, StartWritesEveryFrameFromAToB) {
  openPaused(100);
  seek(12);
  key(Qt::Key_A);
  seek(16);
  key(Qt::Key_B);
  window.Opt_TMG[2]->click();
  window.Tex_BMP->setText(platform::paths::toWindows(box.file(QStringLiteral("c.bmp"))));
  window.Cmd_SAVE_AB_BMP->click();
  // The series goes on after the click has returned, so the test polls until it is over before it
  // looks at the folder.
  ASSERT_TRUE(testsupport::waitFor([&] { return !window.seriesRunning(); }));
  // Name filters ignore case by default, so a plain c.bmp would be counted too and break the exact
  // number below.
  const QStringList files = QDir(box.path()).entryList({QStringLiteral("c*.BMP")}, QDir::Files);
  ASSERT_EQ(files.size(), 5);  // B - A + 1
  for (int f = 12; f <= 16; ++f)
    EXPECT_EQ(fixtures::readFrameNumberFromBmp(box.file(QStringLiteral("c%1.BMP").arg(f, 2, 10,
                                                                                    QLatin1Char('0')))),
              f);
  EXPECT_TRUE(window.Cmd_SAVE_AB_BMP->isEnabled());
}

TEST_F(Controls, HalfNotchesOfTheWheelAddUpAndTheMiddleButtonPlays) {
  openPaused(2000);
  const auto wheel = [&](int delta) {
    QWheelEvent e(QPointF(10, 10), window.mapToGlobal(QPointF(10, 10)), QPoint(),
                  QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window.Pic1, &e);
  };
  // A full notch is 120 units. The first half moves nothing and is kept; the second completes the
  // notch and steps one frame, negative being forward.
  wheel(-60);
  EXPECT_EQ(window.play.position, 0);
  wheel(-60);
  EXPECT_EQ(window.play.position, 1);
  // Two notches in a single event move four frames, from 1 to 5, not two; the single notch back
  // then moves one.
  wheel(-240);
  EXPECT_EQ(window.play.position, 5);
  wheel(120);
  EXPECT_EQ(window.play.position, 4);
  // The release alone, without a press before it, is enough to start playing.
  QMouseEvent up(QEvent::MouseButtonRelease, QPointF(10, 10), window.mapToGlobal(QPointF(10, 10)),
                 Qt::MiddleButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(window.Pic1, &up);
  EXPECT_TRUE(testsupport::waitFor([&] { return window.play.deviceState == kDevicePlaying; }));
}

TEST_F(Controls, TheNameBoxSaysWhatSavingWouldDo) {
  openPaused(30);
  const auto colour = [&](const QString& relative) {
    // Setting the text is all it takes: the colour has to be up to date when setText returns,
    // without an event loop turn.
    window.Tex_BMP->setText(platform::paths::toWindows(box.file(relative)));
    return window.Tex_BMP->styleSheet();
  };
  box.write(QStringLiteral("old.bmp"), "BM");
  EXPECT_TRUE(colour(QStringLiteral("new.bmp")).contains(u"#ffffff"));
  EXPECT_TRUE(colour(QStringLiteral("old.bmp")).contains(u"#ffff80"));      // overwrite
  EXPECT_TRUE(colour(QStringLiteral("gone/new.bmp")).contains(u"#ff8080"));  // no folder
  EXPECT_TRUE(colour(QStringLiteral("new.png")).contains(u"#ff8080"));       // no ".BMP"
}

TEST_F(Controls, AFailedCaptureInTheUsersThumbnailRunEndsItWithAnError) {
  fixtures::ClipSpec params;
  params.frames = 40;
  const QString clip = box.file(QStringLiteral("clip.avi"));
  ASSERT_TRUE(fixtures::writeClip(clip, params));
  // The start flags belong to the session, so this run needs its own session and window; the
  // fixture's window stays unloaded.
  Session run{realMciBackend(), StartFlags{true, false}};  // "/TIMR=-1/BMP=..."
  Fm_MCI thumbnail{run};
  std::optional<int> left;
  thumbnail.onLoopLeft = [&](int code) { left = code; };
  thumbnail.Form_Load();
  thumbnail.Opt_TMG[1]->setChecked(true);
  thumbnail.Opt_TMG_Click(1);
  thumbnail.Tex_BMP->setText(platform::paths::toWindows(box.file(QStringLiteral("gone/t.bmp"))));
  thumbnail.runLoop();
  thumbnail.select_new_file(platform::paths::toWindows(clip));
  // Saving needs an open video, so the click waits until the device is at least paused.
  ASSERT_TRUE(testsupport::waitFor([&] { return thumbnail.play.deviceState >= kPaused; }));
  thumbnail.Cmd_SAVE->click();
  ASSERT_TRUE(testsupport::waitFor([&] { return left.has_value(); }));
  EXPECT_NE(*left, 0);
  // The fixture's dialogs catch this window's messages too. One message and a non-zero exit code
  // are expected together, so a caller can tell the failed run from a good one.
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_TRUE(dialogs.shown[0].text.endsWith(u"t.bmp』は作成できません"));
}

}  // namespace
