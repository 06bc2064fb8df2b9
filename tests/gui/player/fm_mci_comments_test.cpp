// The comment line of the main window with the real device, offscreen (or under Xvfb, where
// QO_SHOTS names a folder for screenshots of the line and of the editor over the player).
#include "common/File_Manage.h"
#include "player/app/QUORVIX.h"
#include "player/engine/Settings.h"
#include "player/windows/Fm_MCI.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/program.h"
#include "tests/fixtures/clip_writer.h"
#include "tests/support/sandbox.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QScreen>
#include <gtest/gtest.h>

using namespace player;
using namespace Qt::Literals::StringLiterals;

namespace {

class CommentWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "test_player_comments";
    static char* argv[] = {name, nullptr};
    if (!qApp) new QApplication(argc, argv);
  }
  void SetUp() override {
    platform::setProgramIdentity(box.path(), u"QUORVIX"_s);
    window.onLoopLeft = [](int) {};
  }
  void TearDown() override {
    window.close();
    platform::setProgramIdentity({}, {});
  }
  // A clip of `frames` frames at 25 per second with its memo lines beside it.
  QString clip(int frames, const QString& memos) {
    fixtures::ClipSpec params(fixtures::VideoCodec::Mjpeg, 320, 240, {25, 1}, frames);
    const QString path = box.file(u"clip.avi"_s);
    EXPECT_TRUE(fixtures::writeClip(path, params));
    box.write(u"clip.txt"_s, platform::codepage::toCp932(u"[QUORVIX]\r\n"_s + memos));
    return platform::paths::toWindows(path);
  }
  void choose(const QString& caption) {
    for (QAction* a : window.Menu_Lab_CMT->actions())
      if (a->text() == caption) a->trigger();
  }
  // Whether the drawn line has pixels of this colour.
  bool lineDrawnIn(QColor colour) {
    const QImage image = window.Lab_CMT->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y) == colour) return true;
    return false;
  }
  void shot(QWidget* w, const char* name) {
    const QByteArray dir = qgetenv("QO_SHOTS");
    if (dir.isEmpty()) return;
    QDir().mkpath(QString::fromLocal8Bit(dir));
    // The screen as the X server shows it, after the window system has caught up.
    testsupport::waitFor([] { return false; }, std::chrono::milliseconds(300));
    const QPixmap p = w->screen() ? w->screen()->grabWindow(0) : w->grab();
    p.save(QString::fromLocal8Bit(dir) + u'/' + QString::fromLatin1(name));
  }

  testsupport::SandBoxDir box;
  platform::dialogs::ScriptedDialogs dialogs;
  Session session{realMciBackend(), StartFlags{}};
  Fm_MCI window{session};
};

TEST_F(CommentWindow, ACommentShowsInItsColourWhilePlayingAndTheModeIsKept) {
  common::App_INI_Write(settings::kStatus, u" 1"_s);
  window.Form_Load();
  window.show();
  window.runLoop();
  EXPECT_EQ(window.commentLine.mode(), 1);
  // The mode is read once: a later change of the file does nothing to the running window.
  common::App_INI_Write(settings::kStatus, u" 0"_s);
  window.select_new_file(clip(250, u"memoN=2\r\nmemo0=10～(12):赤いコメント\r\nmemo1=200～220(9):blue\r\n"_s));
  ASSERT_TRUE(testsupport::waitFor([&] { return window.Lab_CMT->text() == u"赤いコメント"; }));
  EXPECT_GE(window.play.position, 10);
  EXPECT_TRUE(lineDrawnIn(QColor(0xFF, 0, 0)));
  shot(&window, "comment.png");
  // "ファイル情報" replaces the text at once, in black.
  choose(u"ファイル情報"_s);
  EXPECT_EQ(window.Lab_CMT->text(), session.video.fileInfo);
  EXPECT_TRUE(lineDrawnIn(QColor(0, 0, 0)));
  EXPECT_FALSE(lineDrawnIn(QColor(0xFF, 0, 0)));
  choose(u"コメント"_s);
  window.close();
  EXPECT_EQ(common::App_INI_Read(settings::kStatus).trimmed(), u"1");
}

TEST_F(CommentWindow, TheEditorOpensOverThePlayerInCommentMode) {
  window.Form_Load();
  window.show();
  window.runLoop();
  window.select_new_file(clip(100, u"memoN=1\r\nmemo0=5～50(4):edit me\r\n"_s));
  ASSERT_TRUE(testsupport::waitFor([&] { return window.play.position >= 2; }));
  EXPECT_EQ(window.commentLine.mode(), 0);
  choose(u"コメントの編集"_s);
  EXPECT_EQ(window.commentLine.mode(), 1);
  ASSERT_FALSE(window.commentEditor.isNull());
  Form_TEX& editor = *window.commentEditor;
  EXPECT_TRUE(editor.isVisible());
  EXPECT_EQ(editor.lines(), QStringList{u"5～50(4):edit me"_s});
  EXPECT_GT(editor.y(), window.y());
  // Over a player as narrow as a 320-pixel video, every control lies inside the editor.
  EXPECT_LT(window.width(), editor.Cmd_FNC[6]->geometry().right());
  for (const QWidget* c : editor.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    SCOPED_TRACE(c->objectName().toStdString());
    EXPECT_TRUE(editor.rect().contains(c->geometry()));
  }
  // Selecting the line pauses the player at its start.
  editor.List1->setCurrentRow(0);
  EXPECT_EQ(window.play.deviceState, kPaused);
  EXPECT_TRUE(testsupport::waitFor([&] { return window.play.position == 5; }));
  shot(&window, "editor.png");
  editor.Text1->setText(u"edited"_s);
  editor.Text1_Change();
  editor.Cmd_FNC_Click(6);
  EXPECT_TRUE(dialogs.shown.empty());
  // Playback uses the new memos at once.
  EXPECT_EQ(window.commentLine.memos().at(0).text, u"edited");
  EXPECT_EQ(window.Lab_CMT->text(), u"edited");
  EXPECT_TRUE(window.commentEditor.isNull() || !window.commentEditor->isVisible());
}

// Positions in the memo editor are frames: the player shows frames while it is open and the
// user's unit again when it closes, whichever way it closes.
TEST_F(CommentWindow, TheEditorShowsFramesWhileItIsOpen) {
  window.Form_Load();
  window.runLoop();
  window.select_new_file(clip(100, u"memoN=1\r\nmemo0=5～50(4):x\r\n"_s));
  ASSERT_TRUE(testsupport::waitFor([&] { return window.play.position >= 2; }));
  window.Lab_POS_Click();
  ASSERT_EQ(window.positionUnit(), kMinutes);
  EXPECT_TRUE(window.Lab_POS->text().contains(u':'));
  for (int closing : {5, -1}) {  // "破棄", the close box
    SCOPED_TRACE(closing);
    choose(u"コメントの編集"_s);
    ASSERT_FALSE(window.commentEditor.isNull());
    EXPECT_EQ(window.positionUnit(), kFrames);
    EXPECT_FALSE(window.Lab_POS->text().contains(u':'));
    if (closing >= 0) window.commentEditor->Cmd_FNC_Click(closing);
    else window.commentEditor->close();
    EXPECT_EQ(window.positionUnit(), kMinutes);
    EXPECT_TRUE(window.Lab_POS->text().contains(u':'));
    ASSERT_TRUE(testsupport::waitFor([&] { return window.commentEditor.isNull(); }));
  }
  // The user's unit is the one kept, also when the player closes with the editor open.
  choose(u"コメントの編集"_s);
  window.close();
  EXPECT_EQ(common::App_INI_Read(settings::kTimeUnit).trimmed(), u"1");
}

}  // namespace
