// The memo editor on drives of the test's own drive table, offscreen.
#include "player/windows/Form_TEX.h"

#include "player/engine/VideoInfo.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "tests/unit/drives/drive_sandbox.h"
#include "tests/support/widget_app.h"

#include <QApplication>
#include <QPointer>
#include <gtest/gtest.h>

using namespace player;
using namespace Qt::Literals::StringLiterals;

namespace {

// Drives C and E start with the same memo file. A test first calls table() to describe the drives,
// then editor() to open a window on one of them, and works it through its handlers. The window's
// callbacks record seeks in sought and saved lines in saved, and file() gives the bytes on the
// drive to compare with stored.
class Editor : public drivetest::DriveSandbox {
 protected:
  static void SetUpTestSuite() { testsupport::widgetApp(); }
  void SetUp() override {
    insert('C');
    insert('E');
    // A memo line reads start～end(colour):text. abc breaks that form, memo9 lies past the count in
    // memoN, and volume is a setting that a save of the memos must keep.
    const QString memos = u"[QUORVIX]\r\nvolume=80\r\nmemoN=2\r\nmemo0=10～20(12):first\r\n"
                          u"memo1=abc\r\nmemo9=left over\r\n"_s;
    stored = platform::codepage::toCp932(memos);
    write('C', "clip.txt", stored);
    write('E', "clip.txt", stored);
  }
  void table(bool eReadOnly) {
    // E's section has to stay last, because the ReadOnly line is appended to whichever section
    // ends the table.
    setTable("[A]\r\nKind=REMOVE\r\n" + driveSection('C', "FIX", "0000C0DE") +
             driveSection('E', "REMOVE", "AB12CD34") + (eReadOnly ? "ReadOnly=1\r\n" : ""));
  }
  // An editor of drive's clip.txt; the open video is `open` (empty: none).
  Form_TEX* editor(char drive, const QString& open = {}) {
    Form_TEX::Player p;
    // Captured by value, since the window calls this after editor() has returned.
    p.openInfoFile = [open] { return open; };
    p.position = [] { return 250; };
    p.frameCount = [] { return 1000; };
    p.seekPaused = [this](qint32 f) { sought << f; };
    p.memosSaved = [this](const QStringList& l) { saved = l; };
    // Tests keep the result in a QPointer and accept either a null pointer or a hidden window as
    // closed.
    auto* e = new Form_TEX(QString(drive) + u":\\clip.txt"_s, u"QUORVIX"_s, std::move(p));
    e->show();
    return e;
  }
  QByteArray file(char drive) { return box.read(QString("drive_%1/clip.txt").arg(drive)); }

  platform::dialogs::ScriptedDialogs dialogs;
  QByteArray stored;
  QList<qint32> sought;
  QStringList saved;
};

TEST_F(Editor, ReadOnlyDriveKeepsTheEditorOpenAndTheFileUnchanged) {
  table(true);
  QPointer<Form_TEX> e = editor('E');
  ASSERT_EQ(e->lines(), QStringList({u"10～20(12):first"_s, u"abc"_s}));
  e->List1->setCurrentRow(0);
  e->Cmd_FNC_Click(1);  // duplicate: no video open, so nothing cuts it to a length
  // The copy starts one frame after the original's end and keeps its span: 20 + 1 = 21, and 21 +
  // 10 = 31.
  EXPECT_EQ(e->lines()[1], u"21～31(12):first");
  e->Cmd_FNC_Click(6);  // "完了"
  ASSERT_EQ(dialogs.shown.size(), 1u) << dialogs.texts().join(u'|').toStdString();
  EXPECT_TRUE(dialogs.texts().first().startsWith(u"コメントを保存できませんでした。"));
  // A failed save must leave the window alive; this stops the test before a null pointer is used
  // below.
  ASSERT_FALSE(e.isNull());
  EXPECT_TRUE(e->isVisible());
  EXPECT_TRUE(e->modified());
  EXPECT_EQ(file('E'), stored);
  e->close();
}

TEST_F(Editor, DoneSortsChecksAndSaves) {
  table(false);
  QPointer<Form_TEX> e = editor('C', u"C:\\clip.txt"_s);
  // Selecting a line of the open video seeks there.
  e->List1->setCurrentRow(0);
  EXPECT_EQ(sought, QList<qint32>{10});
  e->Cmd_FNC_Click(0);  // add after it: 21..
  EXPECT_EQ(e->lines()[1], u"21～0(0):") << e->lines()[1].toStdString();
  // Handlers are called by hand after each setText. The new line becomes 5～8, ahead of the 10～20
  // it was added after, so the save has something to sort.
  e->Tex_PNT[0]->setText(u"5"_s);
  e->Tex_PNT_Change(0);
  e->Tex_PNT[1]->setText(u"8"_s);
  e->Tex_PNT_Change(1);
  e->Text1->setText(u"second\nline"_s);
  e->Text1_Change();
  e->chooseColour(9);
  // A memo takes up one line of the file, so the line break has become a space.
  EXPECT_EQ(e->Text1->text(), u"second line");
  e->Cmd_FNC_Click(6);
  EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(u'|').toStdString();
  EXPECT_TRUE(e.isNull() || !e->isVisible());
  // Sorted: the typed start goes first; the broken line stays where its start puts it.
  const auto memos = readMemos(u"C:\\clip.txt"_s, u"QUORVIX"_s, 51);
  ASSERT_EQ(memos.size(), 3u);
  // This is abc, read back as not set; 5～8 and 10～20 follow in order of their starts.
  EXPECT_FALSE(memos[0].set);
  EXPECT_EQ(memos[1].text, u"second line");
  EXPECT_EQ(memos[1].colour, 9);
  EXPECT_EQ(memos[2].text, u"first");
  EXPECT_EQ(saved.size(), 3);
  EXPECT_TRUE(platform::codepage::fromCp932(file('C')).contains(u"volume=80"));
}

// The editor counts the stored lines as playback does: a count written by hand ("2 lines")
// shows the lines playback shows, and a save keeps them.
TEST_F(Editor, TheEditorCountsTheLinesAsPlaybackDoes) {
  table(false);
  const QByteArray handWritten =
      platform::codepage::toCp932(u"[QUORVIX]\r\nmemoN=2 lines\r\nmemo0=10～20(12):first\r\nmemo1=abc\r\n"_s);
  write('C', "clip.txt", handWritten);
  ASSERT_EQ(readMemos(u"C:\\clip.txt"_s, u"QUORVIX"_s, 51).size(), 2u);
  QPointer<Form_TEX> e = editor('C');
  ASSERT_EQ(e->List1->count(), 2);
  EXPECT_EQ(e->List1->item(0)->text(), u"10～20(12):first");
  e->Cmd_FNC_Click(6);
  EXPECT_EQ(readMemos(u"C:\\clip.txt"_s, u"QUORVIX"_s, 51).size(), 2u);
  // The line end straight after the 2 proves the count was rewritten as a plain number, as
  // "memoN=2 lines" would not match.
  EXPECT_TRUE(platform::codepage::fromCp932(file('C')).contains(u"memoN=2\r\n"));
}

TEST_F(Editor, AnOverlapKeepsTheEditorOpenOnTheLineBefore) {
  table(false);
  QPointer<Form_TEX> e = editor('C', u"C:\\clip.txt"_s);
  e->List1->setCurrentRow(0);
  e->Cmd_FNC_Click(1);  // 21～31
  // Moves the copy's start from 21 to 15, inside 10～20. Done then selects the earlier line and
  // marks its end box, because that end runs past the next start.
  e->Tex_PNT[0]->setText(u"15"_s);
  e->Tex_PNT_Change(0);
  e->Cmd_FNC_Click(6);
  ASSERT_FALSE(e.isNull());
  EXPECT_TRUE(e->isVisible());
  EXPECT_EQ(e->List1->currentItem()->text(), u"10～20(12):first");
  EXPECT_FALSE(e->Tex_PNT[1]->styleSheet().isEmpty());
  EXPECT_EQ(file('C'), stored);
  e->Cmd_FNC_Click(5);  // "破棄"
  EXPECT_TRUE(e.isNull() || !e->isVisible());
  EXPECT_EQ(file('C'), stored);
}

TEST_F(Editor, OnlyTheEditedVideoIsSoughtAndTimed) {
  table(false);
  QPointer<Form_TEX> e = editor('C', u"C:\\other.txt"_s);
  e->List1->setCurrentRow(0);
  EXPECT_TRUE(sought.isEmpty());
  // The handler is called directly, which a disabled button would not prevent, so the start must
  // stay 10 by the handler's own check.
  e->Cmd_PNT_Click(0);
  EXPECT_FALSE(e->Cmd_PNT[0]->isEnabled());
  EXPECT_EQ(e->Tex_PNT[0]->text(), u"10");
  e->close();
  // The same path in other letter case still counts as the open video, so the playback position of
  // 250 goes into the end box.
  QPointer<Form_TEX> same = editor('C', u"c:\\CLIP.TXT"_s);
  same->List1->setCurrentRow(0);
  same->Cmd_PNT_Click(1);
  EXPECT_EQ(same->Tex_PNT[1]->text(), u"250");
  EXPECT_EQ(same->lines()[0], u"10～250(12):first");
  same->close();
}

}  // namespace
