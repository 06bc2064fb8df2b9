// The macro editor offscreen: loading and saving the macro file, the palette, the block
// comments, and a compile error shown on its line (a picture of it is kept in QO_SHOTS when
// that names a folder).
#include "player/windows/Form_EDIT.h"

#include "common/Text_List_Box_Manage.h"
#include "fake_mci.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/program.h"
#include "player/engine/Session.h"
#include "recorder.h"
#include "tests/support/sandbox.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

using namespace player;
using playertest::FakeMci;

namespace {

// Types text into a widget as key presses, each going through the widget's event filters.
void typeInto(QWidget* w, const QString& text) {
  for (const QChar ch : text) {
    // Qt's key codes for Latin letters and digits equal the upper-case character codes, so "p" and
    // "P" both give Key_P. The case survives only in the event's text.
    const int key = ch == u' ' ? int(Qt::Key_Space) : int(ch.toUpper().unicode());
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &release);
  }
}

// Sends a left press and release just inside the widget's corner, for widgets such as labels that
// have no click() of their own. sendEvent delivers at once, so the result can be checked on
// return. The release names no held buttons, because Qt reports the state after the event.
void click(QWidget* w) {
  const QPointF at(2, 2);
  QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

// Joins a real Session and Form_EDIT to a fake device, with dialogs answered by script. The order
// of the members matters: session is built from mci, and editor from session, so each must be
// declared after what it uses. They are destroyed in the reverse order.
class Editor : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // QApplication keeps references to argc and argv, so they are static and outlive this
    // function. A process may hold one application only, hence the qApp check.
    static int argc = 1;
    static char name[] = "test_player_editor";
    static char* argv[] = {name, nullptr};
    if (!qApp) new QApplication(argc, argv);
  }
  // Runs after the members are built, so the editor already exists when the program identity is
  // set.
  void SetUp() override {
    platform::setProgramIdentity(box.path(), QStringLiteral("QUORVIX"));
    session.play.length = 200;
    // Only the name is made here. A test that writes no clip.mcr first starts with a macro file
    // that does not exist.
    macroFile = platform::paths::toWindows(box.file(QStringLiteral("clip.mcr")));
  }
  void TearDown() override { platform::setProgramIdentity({}, {}); }

  testsupport::SandBoxDir box;
  platform::dialogs::ScriptedDialogs dialogs;
  FakeMci mci;
  Session session{mci.backend(), StartFlags{}};
  // The position as the owner of playback gives it: the device's.
  Form_EDIT editor{session.play,
                   [this] { return session.mci.MCI_Status(QStringLiteral("position")).toInt(); }};
  QString macroFile;
};

TEST_F(Editor, LoadsEditsAndSavesTheMacroFileInTheCodePage) {
  editor.setMacroFile(macroFile);
  // With no file on disk the editor offers a single comment line that explains the comment sign
  // itself.
  EXPECT_EQ(editor.Tex->toPlainText(), QStringLiteral(";1ｶﾗﾑ目が『;』の時はｺﾒﾝﾄ\n"));
  EXPECT_TRUE(editor.Cmd[5]->isEnabled());
  editor.Tex->setPlainText(QStringLiteral("MESSAGE 再生\nPLAY 1 TO 2"));
  // Starts empty, so the check below tells "never called" apart from "called with false".
  std::optional<bool> colour;
  editor.onMacroFileChanged = [&](bool exists) { colour = exists; };
  editor.show();
  editor.Cmd[5]->click();
  EXPECT_FALSE(editor.isVisible());
  EXPECT_EQ(colour, true);
  // Saving turns each \n into \r\n and ends the last line, which had no break in the editor.
  EXPECT_EQ(box.read(QStringLiteral("clip.mcr")),
            platform::codepage::toCp932(QStringLiteral("MESSAGE 再生\r\nPLAY 1 TO 2\r\n")));

  editor.setMacroFile(macroFile);  // read back: the caret after the first character
  EXPECT_EQ(editor.Tex->toPlainText(), QStringLiteral("MESSAGE 再生\nPLAY 1 TO 2\n"));
  EXPECT_EQ(editor.Tex->textCursor().position(), 1);

  editor.Tex->setPlainText(QStringLiteral("  \n"));  // only blanks: the file goes
  editor.Cmd[5]->click();
  EXPECT_EQ(colour, false);
  EXPECT_FALSE(QFile::exists(box.file(QStringLiteral("clip.mcr"))));
}

TEST_F(Editor, CancelAsksBeforeDroppingChanges) {
  box.write(QStringLiteral("clip.mcr"), "EXIT\r\n");
  editor.setMacroFile(macroFile);
  editor.show();
  editor.Tex->setFocus();
  typeInto(editor.Tex, QStringLiteral("X"));
  // The answer must be queued before the click that asks for it. No keeps the window and the typed
  // X. Yes, further down, closes it and drops the change.
  dialogs.messageAnswers.push_back(platform::dialogs::IdNo);
  editor.Cmd[6]->click();
  EXPECT_TRUE(editor.isVisible());
  dialogs.messageAnswers.push_back(platform::dialogs::IdYes);
  editor.Cmd[6]->click();
  EXPECT_FALSE(editor.isVisible());
  EXPECT_EQ(dialogs.texts().last(), QStringLiteral("変更を保存しなくてよいですか？"));
  EXPECT_EQ(editor.Tex->toPlainText(), QStringLiteral("EXIT\n"));  // reloaded
}

TEST_F(Editor, PaletteExplainsAndInsertsWords) {
  editor.setMacroFile(macroFile);
  editor.Tex->clear();
  editor.show();
  // x of the middle of a palette label's character at index i.
  const auto at = [&](int label, qsizetype i) {
    const QFontMetrics fm(editor.Lab_CMD[std::size_t(label)]->font());
    const QString caption = editor.Lab_CMD[std::size_t(label)]->text();
    // The mean of the character's left and right edges: were each character 8 pixels wide, index 4
    // would give (32 + 40) / 2 = 36.
    return (fm.horizontalAdvance(caption.left(i)) + fm.horizontalAdvance(caption.left(i + 1))) / 2;
  };
  const QString first = editor.Lab_CMD[0]->text();
  // The pointer is over the middle of the word, yet the whole word SPEED is picked.
  editor.Lab_CMD_MouseMove(0, at(0, first.indexOf(u"EED")));
  EXPECT_EQ(editor.Lab_CMD_RED->text(), QStringLiteral("SPEED"));
  EXPECT_TRUE(editor.Lab_CMD_RED->isVisible());
  EXPECT_TRUE(editor.Lab_SETU->text().startsWith(QStringLiteral("SPEED x\r\n")));
  editor.Lab_CMD_MouseMove(0, at(0, 4));  // the comma after PLAY
  EXPECT_FALSE(editor.Lab_CMD_RED->isVisible());

  editor.Lab_CMD_MouseMove(0, at(0, 0));
  // Goes through the label's own mouse handling, while the later picks call the handler directly.
  click(editor.Lab_CMD_RED);
  const QString keys = editor.Lab_CMD[2]->text();
  editor.Lab_CMD_MouseMove(2, at(2, keys.indexOf(u"１")));
  EXPECT_EQ(editor.Lab_CMD_RED->text(), QStringLiteral("１"));
  editor.Lab_CMD_RED_Click();
  // Finds the entry by the letters inside its brackets. Picking it acts as a typed space, so after
  // "PLAY 1" it also brings in the TO. The full-width １ picked before goes in as a plain 1.
  editor.Lab_CMD_MouseMove(2, at(2, keys.indexOf(u"SP")));
  EXPECT_EQ(editor.Lab_CMD_RED->text(), QStringLiteral("(SP)"));
  editor.Lab_CMD_RED_Click();
  EXPECT_EQ(editor.Tex->toPlainText(), QStringLiteral("PLAY 1 TO "));
  editor.Lab_CMD_MouseMove(1, at(1, 9));  // EXIT goes on a line of its own
  editor.Lab_CMD_RED_Click();
  EXPECT_EQ(editor.Tex->toPlainText(), QStringLiteral("PLAY 1 TO \nEXIT"));
  QTextCursor c = editor.Tex->textCursor();
  c.setPosition(2);  // inside the first line: the word goes on a line after it
  editor.Tex->setTextCursor(c);
  // Only END is looked up, but the entry is the two words END LOOP and is inserted as a whole.
  editor.Lab_CMD_MouseMove(0, at(0, first.indexOf(u"END")));
  editor.Lab_CMD_RED_Click();
  EXPECT_EQ(editor.Tex->toPlainText(), QStringLiteral("PLAY 1 TO \nEND LOOP\nEXIT"));
  EXPECT_TRUE(editor.modified());
}

TEST_F(Editor, CommentsAndUncommentsTheSelectedLines) {
  editor.setMacroFile(macroFile);
  editor.Tex->setPlainText(QStringLiteral("PLAY 1 TO 2\n;STOP 1 AT 3\nEXIT\nSPEED 2"));
  QTextCursor c = editor.Tex->textCursor();
  c.setPosition(3);
  c.setPosition(common::Edit_Line_Start(editor.Tex, 3), QTextCursor::KeepAnchor);  // ends at line 3's start
  editor.Tex->setTextCursor(c);
  editor.Cmd[1]->click();
  EXPECT_EQ(editor.Tex->toPlainText(), QStringLiteral(";PLAY 1 TO 2\n;STOP 1 AT 3\n;EXIT\nSPEED 2"));
  c.setPosition(0);
  // The start is looked up again because the first line has grown: ";PLAY 1 TO 2" and its break
  // take 13 characters, so the selection runs from 0 to 15. A partly selected line is uncommented
  // too, while ;EXIT lies outside.
  c.setPosition(common::Edit_Line_Start(editor.Tex, 1) + 2, QTextCursor::KeepAnchor);
  editor.Tex->setTextCursor(c);
  editor.Cmd[2]->click();
  EXPECT_EQ(editor.Tex->toPlainText(), QStringLiteral("PLAY 1 TO 2\nSTOP 1 AT 3\n;EXIT\nSPEED 2"));
}

TEST_F(Editor, InsertsTheCurrentFrameAndTypesTheSeparators) {
  editor.setMacroFile(macroFile);
  editor.Tex->clear();
  editor.show();
  // The frame button asks the device through the lambda given to the editor, so a child must be
  // open before the fake's position of 42 can reach the text.
  session.mci.MCI_Open_Child(1, QStringLiteral("C:\\CLIP\\A.AVI"));
  session.play.deviceState = kOpenStopped;
  mci.position = 42;
  typeInto(editor.Tex, QStringLiteral("PLAY "));
  editor.Cmd[3]->click();
  EXPECT_EQ(editor.Tex->toPlainText(), QStringLiteral("PLAY 42 TO "));
  editor.Tex->clear();
  typeInto(editor.Tex, QStringLiteral("stop 1 STOP 2 "));  // upper case only
  EXPECT_EQ(editor.Tex->toPlainText(), QStringLiteral("stop 1 STOP 2 "));
  editor.Tex->clear();
  typeInto(editor.Tex, QStringLiteral("STOP 2 "));
  // Typing the space after "STOP 2" has already added the AT, so the button completes the line as
  // "STOP 2 AT 42".
  editor.Cmd[3]->click();  // the line has its AT: the frame and a new line
  EXPECT_EQ(editor.Tex->toPlainText(), QStringLiteral("STOP 2 AT 42\n"));
}

TEST_F(Editor, ShowsACompileErrorOnItsLine) {
  editor.setMacroFile(macroFile);
  // Frames 10 to 20 lie within the length of 200, so the speed is the value that fails.
  editor.Tex->setPlainText(QStringLiteral("PLAY 10 TO 20\n  SPEED 0.005\nEXIT"));
  const macro::Compiled c = macro::compile(editor.macroText(), session.play.length);
  // Must stop the test on failure, since c.error is dereferenced below.
  ASSERT_TRUE(c.error);
  editor.showStatus(c.error->message() + QStringLiteral("\r\n    ﾏｸﾛ停止しました。"));
  editor.showCompileError(*c.error);
  // The test never calls show(): reporting the error has to bring the window up, and waitFor
  // allows for that happening a little later.
  ASSERT_TRUE(testsupport::waitFor([&] { return editor.isVisible(); }));
  EXPECT_EQ(common::Edit_Caret_Line(editor.Tex), 1);
  EXPECT_EQ(common::Edit_Caret_Column(editor.Tex), 2 + 6);  // before the number
  EXPECT_TRUE(editor.Lab_SETU->text().startsWith(QStringLiteral("ﾊﾟﾗﾒｰﾀが範囲外です。 Line 2")));
  const QString shots = qEnvironmentVariable("QO_SHOTS");
  if (!shots.isEmpty()) {
    EXPECT_TRUE(editor.grab().save(QDir(shots).filePath("form_edit_error.png")));
  }

  // Locks the text and the comment button, but the button that saves and closes stays usable.
  editor.setEditable(false);
  EXPECT_TRUE(editor.Tex->isReadOnly());
  EXPECT_FALSE(editor.Cmd[1]->isEnabled());
  EXPECT_TRUE(editor.Cmd[5]->isEnabled());
}

}  // namespace

namespace {

// HELP opens the manual beside the program at its macro heading, from whatever folder the
// player was started in (the help menu reads the same file).
TEST_F(Editor, HelpOpensTheManualBesideTheProgramFromAnyFolder) {
  testsupport::Recorder recorder(box);
  qputenv("QO_EDITOR", (testsupport::Recorder::program() + QStringLiteral(" edit {line} {file}")).toUtf8());
  box.write(QStringLiteral("QUORVIX.txt"),
            platform::codepage::toCp932(QStringLiteral("前書き\r\n■再生\r\na\r\n■マクロ言語\r\nb\r\n")));
  qputenv("XDG_CACHE_HOME", QFile::encodeName(box.file(QStringLiteral("cache"))));
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(box.mkdir(QStringLiteral("elsewhere"))));
  editor.Cmd[0]->click();
  QDir::setCurrent(before);
  qunsetenv("QO_EDITOR");
  qunsetenv("XDG_CACHE_HOME");
  EXPECT_EQ(dialogs.texts(), QStringList());
  const auto runs = recorder.runs(1);
  ASSERT_EQ(runs.size(), 1);
  // The editor is given the manual's UTF-8 copy, at the same line.
  const QString copy = box.file(QStringLiteral("cache")) + QStringLiteral("/quorvix/help/QUORVIX.txt");
  EXPECT_EQ(runs[0], (QStringList{QStringLiteral("edit"), QStringLiteral("4"), copy}));
  QFile copied(copy);
  ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(copied.readAll()).contains(QStringLiteral("■マクロ言語")));

  // Without the manual: the same message as the help menu's.
  QFile::remove(box.file(QStringLiteral("QUORVIX.txt")));
  editor.Cmd[0]->click();
  EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("『QUORVIX.txt』がありません。")});
}

}  // namespace
