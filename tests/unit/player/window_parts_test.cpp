// The window-free parts of the main window: the window's size around the video, the drawer
// handle, the shuffle subset file and deleting the current video.
#include "player/parts/FileList.h"
#include "player/parts/Shuffle.h"
#include "player/parts/VideoDelete.h"
#include "player/parts/WindowSize.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "tests/unit/drives/drive_sandbox.h"

#include <QFile>
#include <unistd.h>
#include <gtest/gtest.h>

using namespace player;
using namespace Qt::Literals::StringLiterals;
using platform::dialogs::IdNo;
using platform::dialogs::IdYes;

namespace {

// ---- set_window_size ----

constexpr QMargins kDecoration(1, 23, 1, 1);  // a title bar of 23 pixels, 1-pixel borders
const QRect kScreen(0, 0, 1280, 1024);

struct SizeRow {
  int line;
  QSize video;
  bool panel, capture;
  QPoint place;         // the window's top-left before
  QRect videoRect;      // Pic1 in the client area
  int barTop;
  QSize client;
  QPoint placeAfter;
  int fileListHeight;   // 0: unchanged
};

TEST(WindowSize, TableOfVideosAndPanelsOnA1280x1024Screen) {
  const QPoint p(100, 300);
  const SizeRow rows[] = {
      // 160 x 120 is centred in the 340 x 260 area.
      {__LINE__, {160, 120}, false, false, p, {90, 70, 160, 120}, 260, {340, 296}, p, 0},
      {__LINE__, {160, 120}, true, false, p, {90, 70, 160, 120}, 260, {340, 506}, p, 205},
      {__LINE__, {160, 120}, true, true, p, {90, 70, 160, 120}, 260, {340, 606}, p, 305},
      {__LINE__, {320, 240}, false, false, p, {10, 10, 320, 240}, 260, {340, 296}, p, 0},
      {__LINE__, {320, 240}, true, false, p, {10, 10, 320, 240}, 260, {340, 506}, p, 205},
      {__LINE__, {320, 240}, true, true, p, {10, 10, 320, 240}, 260, {340, 606}, p, 305},
      // 640 x 480 fills the width; an open panel reaching below the screen moves the window up.
      {__LINE__, {640, 480}, false, false, p, {0, 0, 640, 480}, 480, {640, 516}, p, 0},
      {__LINE__, {640, 480}, true, false, p, {0, 0, 640, 480}, 480, {640, 726}, {100, 274}, 205},
      {__LINE__, {640, 480}, true, true, p, {0, 0, 640, 480}, 480, {640, 826}, {100, 174}, 305},
      // 1920 x 1080 is larger than the screen: the window fills it, its title bar on top.
      {__LINE__, {1920, 1080}, false, false, p, {0, 0, 1920, 1080}, 1080, {1278, 1000}, {0, 0}, 0},
      {__LINE__, {1920, 1080}, true, false, p, {0, 0, 1920, 1080}, 1080, {1278, 1000}, {0, 0}, 0},
      {__LINE__, {1920, 1080}, true, true, p, {0, 0, 1920, 1080}, 1080, {1278, 1000}, {0, 0}, 0},
      // No picture: the video area goes and the panel starts at the top.
      {__LINE__, {0, 0}, false, false, p, {170, 0, 0, 0}, 0, {340, 36}, p, 0},
      // A place stored on a monitor that is gone, or above the screen, comes back onto it.
      {__LINE__, {320, 240}, false, false, {3000, -200}, {10, 10, 320, 240}, 260, {340, 296}, {938, 0}, 0},
      {__LINE__, {320, 240}, true, false, {-900, 2000}, {10, 10, 320, 240}, 260, {340, 506}, {0, 494}, 205},
  };
  for (const SizeRow& r : rows) {
    SCOPED_TRACE(r.line);
    WindowSizeInput in;
    in.video = r.video;
    in.panelOpen = r.panel;
    in.captureOpen = r.capture;
    in.frame = QRect(r.place, QSize(300, 300));
    in.decoration = kDecoration;
    in.available = kScreen;
    const WindowSize out = set_window_size(in);
    EXPECT_EQ(out.video, r.videoRect);
    EXPECT_EQ(out.videoArea, !r.video.isEmpty());
    EXPECT_EQ(out.barTop, r.barTop);
    EXPECT_EQ(out.client, r.client);
    EXPECT_EQ(out.framePos, r.placeAfter);
    EXPECT_EQ(out.fileListHeight.value_or(0), r.fileListHeight);
    // The whole title bar is on the screen.
    const QRect titleBar(out.framePos, QSize(out.client.width() + 2, kDecoration.top()));
    EXPECT_TRUE(kScreen.contains(titleBar)) << titleBar.x() << "," << titleBar.y();
  }
}

TEST(WindowSize, FileListWidthKeepsTheOldOneWhenTooNarrow) {
  EXPECT_EQ(fileListWidth(640, 340, 50), 640 - 348 - 4);
  EXPECT_EQ(fileListWidth(340, 334, 50), 50);  // 340 - 342 - 4 is too narrow
  EXPECT_EQ(fileListWidth(340, 308, 50), 50);  // exactly 20: still kept
  EXPECT_EQ(fileListWidth(340, 307, 50), 21);
}

TEST(DrawerDrag, MovesWithinItsLimitsAndSnapsBack) {
  DrawerDrag d;
  const int limit = 300;
  EXPECT_EQ(d.move(3, false, 250, limit), 250);  // no button: nothing moves
  d.press(3);
  EXPECT_EQ(d.move(53, true, 250, limit), 300);   // to the limit
  EXPECT_EQ(d.move(13, true, 300, limit), 300);   // beyond it: stays
  EXPECT_EQ(d.move(-97, true, 300, limit), 200);
  EXPECT_EQ(d.move(-200, true, 200, limit), 200);  // to 0: not below 3 pixels
  EXPECT_EQ(d.move(-189, true, 200, limit), 8);    // far to the left
  EXPECT_TRUE(d.dragging());
  EXPECT_EQ(d.move(5, true, 8, limit), 10);       // 2 pixels right: not yet
  EXPECT_EQ(d.move(6, true, 10, limit), limit);    // 3 pixels: snaps back to the limit
  EXPECT_FALSE(d.dragging());
  EXPECT_EQ(d.move(-100, true, limit, limit), limit);  // the drag has ended
}

// Window mode "Window": the player's top one row above the video window's bottom row, the
// whole player kept on the screen.
TEST(WindowSize, PlaceUnderTheVideoWindowKeptOnTheScreen) {
  const QRect screen(0, 0, 1280, 1024);
  const QSize player(342, 320);
  struct Row {
    int line;
    QRect video;        // the video window with its decoration
    QPoint playerAt;    // the player's top-left before
    QPoint expected;
  };
  const Row rows[] = {
      // Bottom row 100 + 264 - 1 = 363; one less: 362. The left edge stays.
      {__LINE__, {200, 100, 330, 264}, {50, 700}, {50, 362}},
      {__LINE__, {0, 0, 160, 120}, {0, 0}, {0, 118}},
      // A video window near the bottom: the player goes up until its bottom is the screen's.
      {__LINE__, {200, 800, 330, 200}, {50, 0}, {50, 1024 - 320}},
      // A player off the screen's right or left edge comes back onto it.
      {__LINE__, {200, 100, 330, 264}, {1200, 0}, {1280 - 342, 362}},
      {__LINE__, {200, 100, 330, 264}, {-80, 0}, {0, 362}},
      // A video window as tall as the screen: the top stays on the screen.
      {__LINE__, {0, 0, 640, 1024}, {10, 10}, {10, 1024 - 320}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    EXPECT_EQ(placeUnderVideo(r.video, QRect(r.playerAt, player), screen), r.expected);
  }
  // A screen smaller than the player: its top-left corner.
  EXPECT_EQ(placeUnderVideo({0, 0, 160, 120}, QRect({40, 40}, player), QRect(0, 0, 300, 200)),
            QPoint(0, 0));
}

// ---- the names the player opens ----

TEST(FileList, OneRuleForTheNamesOfVideos) {
  const struct {
    const char16_t* name;
    bool video;
  } rows[] = {
      {u"C:\\CLIP\\A.AVI", true},   {u"a.avi", true},       {u"a.Mpg", true},
      {u"a.MPEG", true},               {u"a.mpe", false},      {u"a.mp4", false},
      {u"a.avi.txt", false},           {u"avi", false},        {u"a.mpg ", false},
      {u"C:\\x.mpg\\a.mcr", false}, {u"", false},
  };
  for (const auto& r : rows) {
    const QString name = QString::fromUtf16(r.name);
    EXPECT_EQ(isVideoName(name), r.video) << name.toStdString();
    // The patterns and the dialog's filter say the same.
    bool matched = false;
    for (const QString& p : videoPatterns()) matched |= platform::files::wildcardMatch(p, name);
    EXPECT_EQ(matched, r.video) << name.toStdString();
  }
  EXPECT_EQ(videoDialogFilter(u"V"_s), u"V"_s + QChar(0) + u"*.avi;*.mpg;*.mpeg"_s + QChar(0));
}

// The setting widens (or narrows) the rule everywhere at once; nothing usable keeps the default.
TEST(FileList, TheKindsComeFromTheSetting) {
  useVideoTypes(u"AVI mp4 .MKV webm ts"_s);
  EXPECT_TRUE(isVideoName(u"D:\\Movies\\clip.MP4"_s));
  EXPECT_TRUE(isVideoName(u"rec.ts"_s));
  EXPECT_TRUE(isVideoName(u"a.avi"_s));
  EXPECT_FALSE(isVideoName(u"a.mpg"_s));  // not listed
  EXPECT_FALSE(isVideoName(u"a.mov"_s));
  EXPECT_EQ(videoDialogFilter(u"V"_s), u"V"_s + QChar(0) + u"*.avi;*.mp4;*.mkv;*.webm;*.ts"_s + QChar(0));
  useVideoTypes(u"* ../x"_s);
  EXPECT_EQ(videoTypes(), (QStringList{u"AVI"_s, u"MPG"_s, u"MPEG"_s}));
  useVideoTypes(QString());
  EXPECT_TRUE(isVideoName(u"a.mpeg"_s));
  EXPECT_FALSE(isVideoName(u"a.mp4"_s));
}

// A file of a kind the player does not take is answered with a note naming the setting; a
// kind taken, a missing file and a folder get none.
class UntakenKind : public drivetest::DriveSandbox {
 protected:
  void SetUp() override {
    insert('C');
    setTable(driveSection('C', "FIX"));
    box.write("drive_C/a.mkv", "x");
    box.write("drive_C/a.avi", "x");
    box.write("drive_C/README", "x");
    box.mkdir("drive_C/b.mkv");
  }
  void TearDown() override { useVideoTypes(QString()); }
};

TEST_F(UntakenKind, TheNoteNamesTheKindAndTheSetting) {
  useVideoTypes(u"AVI MPG"_s);
  const QString note = untakenKindNote(u"C:\\a.mkv"_s);
  EXPECT_TRUE(note.contains(u"『a.mkv』"_s)) << note.toStdString();
  EXPECT_TRUE(note.contains(u" MKV "_s)) << note.toStdString();
  EXPECT_TRUE(note.contains(u"ビデオの種類"_s)) << note.toStdString();
  EXPECT_TRUE(note.contains(u"VideoTypes"_s)) << note.toStdString();
  EXPECT_TRUE(note.contains(u"AVI MPG"_s)) << note.toStdString();
  EXPECT_TRUE(untakenKindNote(u"C:\\README"_s).contains(u"拡張子がない"_s));
  for (const QString& none : {u"C:\\a.avi"_s, u"C:\\missing.mkv"_s, u"C:\\b.mkv"_s})
    EXPECT_EQ(untakenKindNote(none), QString()) << none.toStdString();
  useVideoTypes(u"AVI MKV"_s);
  EXPECT_EQ(untakenKindNote(u"C:\\a.mkv"_s), QString());
}

// ---- the shuffle subset ----

TEST(Shuffle, LinesUntickTheirVideoOnce) {
  const QStringList videos{"a.AVI", "b.avi", "c.avi"};
  EXPECT_EQ(shuffle::ticks(videos, {}), (QList<bool>{true, true, true}));
  EXPECT_EQ(shuffle::ticks(videos, {"A.AVI", "ZZZ.AVI", "a.avi"}), (QList<bool>{false, true, true}));
  const QList<bool> t{false, true, false};
  EXPECT_EQ(shuffle::withTick(videos, t, true), QStringList{"b.avi"});
  EXPECT_EQ(shuffle::withTick(videos, t, false), (QStringList{"a.AVI", "c.avi"}));
}

class ShuffleFile : public drivetest::DriveSandbox {
 protected:
  void SetUp() override {
    insert('C');
    setTable(driveSection('C', "FIX"));
  }
};

TEST_F(ShuffleFile, WritesUpperCaseNamesInCp932WithCrLf) {
  box.mkdir("drive_C/Clips");
  EXPECT_FALSE(shuffle::fileExists("C:\\Clips\\"));
  EXPECT_TRUE(shuffle::readExcluded("C:\\Clips\\").isEmpty());
  ASSERT_TRUE(shuffle::writeExcluded("C:\\Clips\\", {"a.avi", u"ｶﾒﾗ.avi"_qs}));
  EXPECT_EQ(box.read("drive_C/Clips/Shuffle.txt"),
            "A.AVI\r\n" + platform::codepage::toCp932(u"ｶﾒﾗ.AVI"_qs) + "\r\n");
  EXPECT_TRUE(shuffle::fileExists("C:\\clips\\"));
  EXPECT_EQ(shuffle::readExcluded("C:\\clips\\"), (QStringList{"A.AVI", u"ｶﾒﾗ.AVI"_qs}));
  ASSERT_TRUE(shuffle::writeExcluded("C:\\Clips\\", {}));
  EXPECT_EQ(box.read("drive_C/Clips/Shuffle.txt"), "");
}

TEST_F(ShuffleFile, AWriteThatFailsSaysSo) {
  box.mkdir("drive_C/Clips/Shuffle.txt");  // a folder in the file's place
  EXPECT_FALSE(shuffle::writeExcluded("C:\\Clips\\", {"a.avi"}));
  EXPECT_FALSE(shuffle::writeExcluded("Q:\\Nowhere\\", {"a.avi"}));  // no such drive
  EXPECT_EQ(shuffle::cannotSaveText("C:\\Clips\\"), u"『C:\\Clips\\Shuffle.txt』に保存できません。"_qs);
}

// The model the file list and the shuffle list show: the folder's ticks, the chosen video,
// names found without regard to case.
TEST_F(ShuffleFile, TheVideoListKeepsTheChoiceAndTheTicks) {
  box.mkdir("drive_C/Clips");
  ASSERT_TRUE(shuffle::writeExcluded("C:\\Clips\\", {"b.avi"}));
  VideoList list;
  list.show(FolderListing{"C:\\Clips\\", {"a.avi", "b.avi", "C.AVI"}, 1});
  EXPECT_EQ(list.current(), -1);  // a listing chooses nothing by itself
  EXPECT_EQ(list.ticks(), (QList<bool>{true, false, true}));
  EXPECT_EQ(list.ticked(), (QStringList{"a.avi", "C.AVI"}));
  EXPECT_EQ(list.indexOf("c.avi"), 2);
  EXPECT_EQ(list.indexOf("d.avi"), -1);
  list.choose(2);
  EXPECT_EQ(list.currentName(), "C.AVI");
  list.choose(7);
  EXPECT_EQ(list.current(), -1);
  list.setTick(0, false);
  list.setTick(9, true);  // no such row: nothing
  EXPECT_EQ(list.unticked(), (QStringList{"a.avi", "b.avi"}));
  list.setAllTicks(false);
  EXPECT_TRUE(list.ticked().isEmpty());  // none ticked: Shuffle chooses among all
  list.loadTicks();  // back to what the file keeps
  EXPECT_EQ(list.ticked(), (QStringList{"a.avi", "C.AVI"}));
}

// ---- deleting the current video ----

// ---- the file list ----

// The player's list leaves out a name no Windows path carries and its tool tip names it.
TEST_F(ShuffleFile, TheFileListLeavesOutNamesAPathCannotCarry) {
  write('C', "V/b.avi");
  write('C', "V/A*.avi");
  write('C', "V/x\\..\\..\\victim.avi");
  write('C', "V/line\nbreak.mpg");
  write('C', "V/notes.txt");
  EXPECT_EQ(videosIn("C:\\V\\"), (QStringList{"A*.avi", "b.avi"}));
  const QStringList leftOut = leftOutVideosIn("C:\\V\\");
  EXPECT_EQ(leftOut, (QStringList{"line^Jbreak.mpg", "x\\..\\..\\victim.avi"}));
  EXPECT_EQ(leftOutNote(leftOut), QString::fromUtf8("名前に「\\」・改行・読めない文字があるため一覧に載せないビデオ：\n"
                                                    "line^Jbreak.mpg\nx\\..\\..\\victim.avi"));
  EXPECT_EQ(leftOutNote({}), QString());
  const auto listing = listFolderOf("C:\\V\\a*.AVI");
  ASSERT_TRUE(listing.has_value());
  EXPECT_EQ(listing->row, 0);
}

class Deleting : public drivetest::DriveSandbox {
 protected:
  platform::dialogs::ScriptedDialogs dialogs;
  int closed = 0;
  void SetUp() override {
    insert('C');
    insert('R');
    setTable(driveSection('C', "FIX") + driveSection('R', "FIX") + "ReadOnly=1\r\n");
  }
  DeleteResult del(const QString& path) { return deleteVideo(path, [this] { ++closed; }); }
  bool exists(const QString& relative) { return QFile::exists(box.file(relative)); }
};

TEST_F(Deleting, TwoQuestionsThenTheVideoAndItsInfoFile) {
  write('C', "V/a.avi");
  write('C', "V/a.txt");
  write('C', "V/a.mcr");
  const QString names = u"『C:\\V\\a.avi』と『C:\\V\\a.txt』"_qs;
  struct Row {
    int line;
    std::deque<int> answers;
    DeleteResult result;
  } rows[] = {
      {__LINE__, {IdNo}, DeleteResult::Declined},
      {__LINE__, {IdYes, IdYes}, DeleteResult::Declined},  // "stop deleting?" yes
      {__LINE__, {IdYes, IdNo}, DeleteResult::Deleted},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    dialogs.shown.clear();
    dialogs.messageAnswers = r.answers;
    EXPECT_EQ(del("C:\\V\\a.avi"), r.result);
    ASSERT_GE(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, names + u"を削除します"_qs);
    EXPECT_EQ(dialogs.shown[0].style, platform::dialogs::YesNo | platform::dialogs::Question |
                                          platform::dialogs::DefaultButton2);
    if (r.answers.size() > 1) {
      EXPECT_EQ(dialogs.shown[1].text, names + u"を消すのをやめますか？"_qs);
      EXPECT_EQ(dialogs.shown[1].title, u"再確認"_qs);
    }
  }
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(exists("drive_C/V/a.avi"));
  EXPECT_FALSE(exists("drive_C/V/a.txt"));
  EXPECT_TRUE(exists("drive_C/V/a.mcr"));
  EXPECT_EQ(del("C:\\V\\a.avi"), DeleteResult::Missing);
}

TEST_F(Deleting, AReadOnlyVideoIsOnlyOfferedItsAttributeFirst) {
  const QString h = write('C', "V/b.avi");
  QFile::setPermissions(h, QFile::ReadOwner);
  dialogs.messageAnswers = {IdNo};
  EXPECT_EQ(del("C:\\V\\b.avi"), DeleteResult::AttributeAsked);
  EXPECT_EQ(dialogs.texts(), QStringList{u"『C:\\V\\b.avi』は読取専用属性が設定されています。\n読取専用属性を解除しますか？"_qs});
  EXPECT_TRUE(platform::files::isReadOnly(h));
  dialogs.messageAnswers = {IdYes};
  EXPECT_EQ(del("C:\\V\\b.avi"), DeleteResult::AttributeAsked);
  EXPECT_EQ(dialogs.texts().last(), u"読取専用属性を解除しました。"_qs);
  EXPECT_FALSE(platform::files::isReadOnly(h));
  EXPECT_TRUE(QFile::exists(h));
  dialogs.messageAnswers = {IdYes, IdNo};
  EXPECT_EQ(del("C:\\V\\b.avi"), DeleteResult::Deleted);
  EXPECT_EQ(closed, 1);
}

TEST_F(Deleting, NothingIsDeletedOnAReadOnlyDriveOrFolder) {
  write('R', "V/c.avi");
  EXPECT_EQ(del("R:\\V\\c.avi"), DeleteResult::NotWritable);
  EXPECT_EQ(dialogs.texts(), QStringList{u"ファイル削除不可のメディアです"_qs});
  EXPECT_TRUE(exists("drive_R/V/c.avi"));
  if (::geteuid() != 0) {  // the superuser writes any folder
    const QString dir = box.mkdir("drive_C/Locked");
    write('C', "Locked/d.avi");
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_EQ(del("C:\\Locked\\d.avi"), DeleteResult::NotWritable);
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(exists("drive_C/Locked/d.avi"));
  }
  EXPECT_EQ(closed, 0);
}

TEST_F(Deleting, AFailedDeleteKeepsTheInfoFile) {
  write('C', "W/f.avi");
  write('C', "W/f.txt");
  dialogs.messageAnswers = {IdYes, IdNo};
  // Something takes the video's place between the questions and the deletion: a folder,
  // which no file deletion removes.
  const auto r = deleteVideo("C:\\W\\f.avi", [&] {
    QFile::remove(box.file("drive_C/W/f.avi"));
    box.mkdir("drive_C/W/f.avi/inside");
  });
  EXPECT_EQ(r, DeleteResult::Failed);
  EXPECT_TRUE(exists("drive_C/W/f.avi/inside"));
  EXPECT_TRUE(exists("drive_C/W/f.txt"));
  EXPECT_EQ(dialogs.texts().last(), u"『C:\\W\\f.avi』を削除できませんでした。"_qs);
}

}  // namespace
