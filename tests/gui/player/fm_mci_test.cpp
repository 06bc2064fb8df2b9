// The main window with the real device on the offscreen platform: opening, playing,
// replaying at the end of the range, the idle title and leaving the loop.
#include "common/File_Manage.h"
#include "player/windows/Fm_MCI.h"
#include "player/engine/Settings.h"
#include "player/engine/MCI_Sub.h"
#include "player/app/QUORVIX.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/program.h"
#include "tests/fixtures/clip_writer.h"
#include "tests/fixtures/frame_pattern.h"
#include "tests/support/sandbox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

using namespace player;

namespace {

// Drives the main window through its widgets and handlers against the real media backend, and
// checks both the window's state and the device behind it. A test usually calls Form_Load, then
// runLoop, then select_new_file, and from there polls window.play with waitFor while the loop's
// timer goes on firing. Settings and clips live in the sandbox folder, and message boxes end up in
// the scripted dialogs' list. Tests that need other start flags or a second start build their own
// Session and Fm_MCI beside the fixture's.
class Window : public ::testing::Test {
 protected:
  // QApplication keeps references to argc and argv, so both are static and outlive this call. A
  // process can hold one application object, hence the qApp check before creating it.
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "test_player_window";
    static char* argv[] = {name, nullptr};
    if (!qApp) new QApplication(argc, argv);
  }
  // The window member is already built when this runs, so the sandbox identity counts from
  // Form_Load on. It puts QUORVIX.ini into the box instead of a real settings folder.
  void SetUp() override {
    platform::setProgramIdentity(box.path(), QStringLiteral("QUORVIX"));
    window.onLoopLeft = [this](int code) { leftWith = code; };
  }
  // The window closes before the identity is cleared, so settings stored on closing still land in
  // the sandbox.
  void TearDown() override {
    window.close();
    platform::setProgramIdentity({}, {});
  }
  // The name is fixed, so a second call in the same test replaces the first clip. The write is
  // checked with EXPECT because ASSERT needs a function returning void.
  QString clip(int frames) {
    fixtures::ClipSpec params;
    params.frames = frames;
    const QString path = box.file(QStringLiteral("clip.avi"));
    EXPECT_TRUE(fixtures::writeClip(path, params));
    return platform::paths::toWindows(path);
  }
  // Frame number shown in the video picture box.
  int shownFrame() { return fixtures::readFrameNumber(window.Pic1->grab().toImage()); }

  // Declaration order matters: members are destroyed in reverse, so the window goes before the
  // session it was built on, and both go before the dialogs and the folder.
  testsupport::SandBoxDir box;
  platform::dialogs::ScriptedDialogs dialogs;
  Session session{realMciBackend(), StartFlags{}};
  Fm_MCI window{session};
  // Empty until the loop is left, which keeps "still running" apart from an exit code of 0.
  std::optional<int> leftWith;
};

TEST_F(Window, PlaysAChosenClipInsideTheWindow) {
  window.Form_Load();
  window.show();
  window.runLoop();
  window.select_new_file(clip(60));
  // Both conditions are needed: the state alone would be met before any frame has gone by, the
  // position alone says nothing about the device's state.
  ASSERT_TRUE(testsupport::waitFor([&] {
    return window.play.deviceState == kDevicePlaying && window.play.position >= 5;
  }));
  EXPECT_EQ(window.windowTitle(), u"Quorvix - clip.avi");
  EXPECT_EQ(window.play.windowMode, kFixed);
  EXPECT_TRUE(window.Chk_PLAY->isChecked());
  EXPECT_EQ(window.File1->currentItem()->text(), u"clip.avi");
  // Reads the number drawn into the picture itself, so a device that counts frames without
  // painting into Pic1 fails here.
  EXPECT_TRUE(testsupport::waitFor([&] { return shownFrame() >= 5; }));
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Window, RepeatStartsAgainFromTheFirstFrame) {
  window.Form_Load();
  window.runLoop();
  window.select_new_file(clip(20));
  // The clip ends at frame 19. Seeing 15 or more and then less than 10 can come only from a jump
  // back, and the wide margins allow for polls that miss single frames.
  ASSERT_TRUE(testsupport::waitFor([&] { return window.play.position >= 15; }));
  EXPECT_TRUE(testsupport::waitFor([&] { return window.play.position < 10; }));
  EXPECT_EQ(window.play.loopState, kPlaying);
}

TEST_F(Window, PauseAndResume) {
  window.Form_Load();
  window.runLoop();
  window.select_new_file(clip(200));
  ASSERT_TRUE(testsupport::waitFor([&] { return window.play.position >= 3; }));
  window.Chk_PLAY->click();  // untick: pause
  // Checked without waiting: the click has to pause before it returns. The next line asks the
  // device itself, so the window's own record is not the sole witness.
  EXPECT_EQ(window.play.deviceState, kPaused);
  EXPECT_EQ(session.mci.MCI_Status(QStringLiteral("mode")), u"paused");
  const qint32 paused = window.play.position;
  window.Chk_PLAY->click();  // tick: resume
  // Asking for more than three frames past the pause rules out a position that was merely reported
  // late.
  EXPECT_TRUE(testsupport::waitFor([&] { return window.play.position > paused + 3; }));
}

TEST_F(Window, IdleTitleTurnsUntilAVideoIsChosen) {
  window.Form_Load();
  window.runLoop();
  ASSERT_TRUE(testsupport::waitFor([&] { return window.Timer1->isActive(); }));
  EXPECT_FALSE(window.Chk_PLAY->isEnabled());
  window.select_new_file(clip(30));
  // The idle timer has to stop inside select_new_file, before the event loop turns again; playing
  // itself may take longer and is waited for.
  EXPECT_FALSE(window.Timer1->isActive());
  EXPECT_TRUE(testsupport::waitFor([&] { return window.play.deviceState == kDevicePlaying; }));
}

TEST_F(Window, ClosingTheWindowLeavesTheLoopAndClosesTheDevice) {
  window.Form_Load();
  window.runLoop();
  window.select_new_file(clip(30));
  ASSERT_TRUE(testsupport::waitFor([&] { return window.play.deviceState == kDevicePlaying; }));
  // Taken while the device is open, so the status query after closing names exactly the device
  // that was used.
  const QString alias = session.mci.alias();
  window.close();
  ASSERT_TRUE(testsupport::waitFor([&] { return leftWith.has_value(); }));
  EXPECT_EQ(*leftWith, 0);
  QString reply;
  EXPECT_NE(session.mci.MCI_Send("status " + alias + " mode", reply), 0u);  // no such device any more
}

TEST_F(Window, PlaceAndPanelAreKeptInTheSettingsFile) {
  window.Form_Load();
  window.show();
  window.move(40, 60);
  window.Cmd_SMALL_Click(0);
  window.close();
  // Pixels are stored at 15 twips each: y 60 gives top 900 and x 40 gives left 600.
  EXPECT_TRUE(box.read(QStringLiteral("QUORVIX.ini")).contains("top= 900\r\nleft= 600\r\n"));  // twips
  EXPECT_EQ(common::App_INI_Read(settings::kPanel), u"1");
  // A second session and window stand in for the next program start; Form_Load has to turn the
  // stored twips back into pixels.
  Session next{realMciBackend(), StartFlags{}};
  Fm_MCI again{next};
  again.Form_Load();
  EXPECT_EQ(again.pos(), QPoint(40, 60));
}

// The size box shows exactly when the stored capture size needs one, the first choice
// ("AVIと同じ", also when nothing is stored) included.
TEST_F(Window, TheSizeBoxFollowsTheStoredCaptureSizeAtSetUp) {
  // A missing key and a stored 0 are separate cases because both must lead to the first choice
  // with the box hidden.
  const struct {
    const char* stored;  // nullptr: no key
    int choice;
    bool box;
  } cases[] = {{nullptr, 0, false}, {" 0", 0, false}, {" 1", 1, true}, {" 3", 3, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "none");
    // Each round starts without a settings file, so nothing stored by the round before can decide
    // the result.
    QFile::remove(box.file(QStringLiteral("QUORVIX.ini")));
    if (c.stored) common::App_INI_Write(settings::kBmpSizeMode, QString::fromLatin1(c.stored));
    Session s{realMciBackend(), StartFlags{}};
    Fm_MCI w{s};
    w.Form_Load();
    EXPECT_EQ(w.Combo_BMPSIZ->currentIndex(), c.choice);
    // The window is not shown here, so isVisible would be false for every child; isHidden tells
    // whether the box itself was hidden.
    EXPECT_EQ(!w.Tex_BMPSIZ->isHidden(), c.box);
  }
}

TEST_F(Window, TheUsersCaptureInAThumbnailRunWritesThePictureAndEnds) {
  fixtures::ClipSpec params;
  params.frames = 100;
  const QString clip = box.file(QStringLiteral("clip.avi"));
  ASSERT_TRUE(fixtures::writeClip(clip, params));
  Session run{realMciBackend(), StartFlags{true, false}};  // "/TIMR=-1/BMP=..."
  Fm_MCI thumbnail{run};
  // Hides the fixture's window of the same name, so the lines below act on the thumbnail run. Its
  // onLoopLeft has to be set again, as SetUp did that for the fixture's window alone.
  auto& window = thumbnail;
  window.onLoopLeft = [&](int code) { leftWith = code; };
  window.Form_Load();
  window.Tex_SEC->setText(QStringLiteral("-1"));
  window.Opt_TMG[1]->setChecked(true);
  // setChecked does not emit clicked, so the handler is called by hand.
  window.Opt_TMG_Click(1);
  const QString bmp = box.file(QStringLiteral("thumb.bmp"));
  window.Tex_BMP->setText(platform::paths::toWindows(bmp));
  window.runLoop();
  window.select_new_file(platform::paths::toWindows(clip));
  ASSERT_TRUE(testsupport::waitFor([&] { return window.play.position >= 10; }));
  ASSERT_TRUE(window.Cmd_SAVE->isEnabled());
  window.Cmd_SAVE->click();
  ASSERT_TRUE(testsupport::waitFor([&] { return leftWith.has_value(); }));
  EXPECT_EQ(*leftWith, 0);
  // Playback goes on between the wait and the click, so the saved frame may be later than 10 but
  // not earlier.
  EXPECT_GE(fixtures::readFrameNumberFromBmp(bmp), 10);
  EXPECT_EQ(box.read(QStringLiteral("QUORVIX.ini")).indexOf("bmp size"), -1);  // not in this run
}

TEST_F(Window, AFileThatIsNoVideoOpensNothing) {
  window.Form_Load();
  window.runLoop();
  box.write(QStringLiteral("notes.txt"), "x");
  window.select_new_file(platform::paths::toWindows(box.file(QStringLiteral("notes.txt"))));
  EXPECT_EQ(window.Lab_CMT->text(), u"Closed");
  EXPECT_EQ(window.play.deviceState, kNothingOpen);
}

// A message box runs an event loop of its own, in which the loop's timer keeps firing. This
// double holds its box open until that timer has fired three times, as a user reading it would.
class SlowDialogs : public platform::dialogs::ScriptedDialogs {
 public:
  explicit SlowDialogs(QObject* loopTimer) : timer_(loopTimer) {}
  int message(const QString& text, int style, const QString& title) override {
    // A tick during the wait may ask for a second box. It is recorded at once instead of waiting
    // too, and so shows up in the count the test checks.
    if (open_) return ScriptedDialogs::message(text, style, title);  // a box inside a box
    open_ = true;
    QEventLoop inner;
    int ticks = 0;
    // Each timeout ends one exec, and the loop below enters it three times (ticks 0, 1 and 2). The
    // timer must be running, or exec would not return.
    auto c = QObject::connect(timer_, SIGNAL(timeout()), &inner, SLOT(quit()));
    while (ticks++ < 3) inner.exec();
    QObject::disconnect(c);
    open_ = false;
    // Recorded after the wait, so a message in the list means that its box has closed.
    return ScriptedDialogs::message(text, style, title);
  }

 private:
  // Not owned; it belongs to the window and has to outlive this object.
  QObject* timer_;
  bool open_ = false;
};

TEST_F(Window, ABrokenVideoGivesExactlyOneMessage) {
  window.Form_Load();
  window.runLoop();
  auto* loopTimer = window.findChild<QTimer*>(QStringLiteral("loopTimer"));
  ASSERT_NE(loopTimer, nullptr);
  SlowDialogs slow(loopTimer);
  // The length 16 is given explicitly because the header contains zero bytes, at which a plain
  // string would end.
  box.write(QStringLiteral("broken.avi"), QByteArray("RIFF\x10\0\0\0AVI LIST", 16) + QByteArray(500, 'x'));
  window.select_new_file(platform::paths::toWindows(box.file(QStringLiteral("broken.avi"))));
  ASSERT_TRUE(testsupport::waitFor([&] { return !slow.shown.empty(); }));
  // Let the loop run on for a while after the box closed: nothing opens it again.
  int more = 0;
  // Counts from after the box closed: five further passes give the loop time to try the file
  // again, which would add a second message.
  QObject::connect(loopTimer, &QTimer::timeout, [&] { ++more; });
  ASSERT_TRUE(testsupport::waitFor([&] { return more >= 5; }));
  ASSERT_EQ(slow.shown.size(), 1u);
  EXPECT_TRUE(slow.shown[0].text.contains(u"ｵｰﾌﾟﾝ失敗"));
  EXPECT_EQ(window.play.deviceState, kNothingOpen);
}

TEST_F(Window, MaxModePlaysInTheDevicesWindowMaximised) {
  window.Form_Load();
  window.runLoop();
  // The mode is chosen before opening, so the device's window has to come up in it from the start.
  window.chooseWindowMode(kMax);
  window.select_new_file(clip(100));
  ASSERT_TRUE(testsupport::waitFor([&] { return window.play.deviceState == kDevicePlaying; }));
  QWidget* view = nullptr;
  // The device's window is a separate top-level widget, so it is looked for by the clip's name in
  // its title; the main window's title holds that name too and is skipped.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != &window && w->isVisible() && w->windowTitle().contains(u"clip", Qt::CaseInsensitive)) view = w;
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(testsupport::waitFor([&] { return view->isMaximized(); }));
  EXPECT_TRUE(testsupport::waitFor([&] { return window.play.position >= 5; }));
}

// Every control of the window is there under its design name, and assistive tools (AT-SPI
// screen readers, desktop automation) can tell what it is: a caption or an accessible name.
TEST_F(Window, EveryControlIsFoundByNameAndNamedForAssistiveTools) {
  QStringList names = {"Pic_BASE", "Pic1", "Pic2", "Pic3", "Tex_AVI", "Cmd_FILE", "File1",
                       "List_FILE1", "Pic_HIKIDASI", "Chk_PLAY", "Pic_POS",
                       "Pic_POSP", "Lab_POS", "Lab_CMT", "Frame2", "HScroll_SPD", "Lab_SPEED",
                       "Frame5", "HScroll_VOL", "Lab_VOL", "Cmd_VOL_SAVE", "Frame1", "Frame4",
                       "Cmd_AB_SAVE", "Frame3", "Tex_SEC", "Tex_BMP", "Cmd_BMPFIL", "Cmd_SAVE",
                       "Combo_BMPSIZ", "Tex_BMPSIZ", "Cmd_SAVE_AB_BMP", "Label1", "Check_TMR",
                       "Cmd_DEL"};
  // Control arrays are named with their index in brackets, such as "Pic_BTN(4)"; the indices may
  // have gaps.
  const auto array = [&](const char* name, std::initializer_list<int> indices) {
    for (int i : indices) names << QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
  };
  array("Cmd_SMALL", {0, 1});
  array("Pic_BTN", {0, 1, 4, 5, 8, 9});
  array("Cmd_MAKI", {0, 1});
  array("Cmd_SPD", {0, 1, 2, 3});
  array("Opt_NEXT", {0, 1, 2, 3, 4});
  array("Opt_WIN", {0, 1, 2, 3});
  array("Cmd_AB", {0, 1});
  array("Lab_AB", {0, 1});
  array("Opt_TMG", {0, 1, 2});
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    auto* w = window.findChild<QWidget*>(name);
    ASSERT_NE(w, nullptr);
    // Stays empty for widgets other than buttons, labels and group boxes, which therefore need an
    // accessible name.
    QString caption;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) caption = b->text();
    if (auto* l = qobject_cast<QLabel*>(w)) caption = l->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) caption = g->title();
    EXPECT_FALSE(caption.isEmpty() && w->accessibleName().isEmpty());
  }
  const std::pair<const char*, QStringList> menus[] = {
      {"Menu_File1", {"キャンセル", "シャッフル対象", "最新の表示", "フォルダの変更", "エクスプローラ"}},
      {"Menu_List_FILE1", {"キャンセル", "全部選択", "全部非選択", "設定を保存する"}},
      {"Menu_Lab_AB", {"キャンセル", "ＧＯＴＯ", "A-B 元に戻す", "A-B 消去"}},
      {"Menu_Lab_CMT", {"キャンセル", "ステータス", "コメント", "ファイル情報",
                        "コメント/ファイル情報", "コメントの編集"}}};
  // Compares whole lists, so the order of the items counts as well as their captions; separators
  // are left out.
  for (const auto& [name, captions] : menus) {
    auto* menu = window.findChild<QMenu*>(QLatin1String(name));
    ASSERT_NE(menu, nullptr) << name;
    QStringList shown;
    for (QAction* a : menu->actions())
      if (!a->isSeparator()) shown << a->text();
    EXPECT_EQ(shown, captions) << name;
  }
  EXPECT_NE(window.findChild<QMenu*>(QStringLiteral("Menu_Help")), nullptr);
}

}  // namespace
