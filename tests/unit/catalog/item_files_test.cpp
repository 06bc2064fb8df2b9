// The item menu's file work, the folder menu's work on the drive, the press on the grid and
// the video editor's request, without a window.
#include "catalog/logic/FolderOps.h"
#include "catalog/logic/DriveEntry.h"
#include "catalog/logic/Grid.h"
#include "catalog/logic/ItemFiles.h"
#include "catalog/logic/SideFiles.h"
#include "catalog/logic/VideoEditor.h"
#include "catalog/store/Listing.h"
#include "common/VideoTypes.h"
#include "platform/dialogs.h"
#include "platform/fileop.h"
#include "platform/files.h"
#include "tests/support/capabilities.h"
#include "tests/support/catalog_sandbox.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QMap>
#include <optional>
#include <csignal>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace catalog;
using namespace Qt::Literals::StringLiterals;

// The click on the grid: the column is never beyond the right-hand one.
TEST(PressedItem, RowsColumnsAndTheBarBand) {
  const struct {
    int mode;
    double x, y;
    int count;
    int item;
    bool bars;
  } rows[] = {
      {DisplaySmall, 10, 20, 4, 0, false},
      {DisplaySmall, 159, 20, 4, 0, false},
      {DisplaySmall, 160, 20, 4, 1, false},
      {DisplaySmall, 325, 20, 4, 1, false},   // the canvas's last pixels: the right-hand item
      {DisplaySmall, 329.4, 138 + 5, 4, 3, true},
      {DisplaySmall, 325, 138 + 15, 4, 3, true},
      {DisplaySmall, 325, 138 + 16, 4, 3, false},
      {DisplaySmall, 200, 140, 3, -1, true},  // the empty right cell of an odd last row
      {DisplaySmall, 10, 2 * 138, 4, -1, true},  // below the last row
      {DisplayLarge, 325, 258 + 100, 2, 1, false},
      {DisplayLarge, 10, 258 * 2, 2, -1, true},
      {DisplaySmall, -1, 20, 4, -1, false},
  };
  for (const auto& r : rows) {
    bool bars = !r.bars;
    EXPECT_EQ(grid::pressedItem(r.mode, r.x, r.y, r.count, &bars), r.item) << r.x << "," << r.y;
    if (r.item >= 0) {
      EXPECT_EQ(bars, r.bars) << r.x << "," << r.y;
    }
  }
}

TEST(ItemRules, NamesDepthsAndComments) {
  for (const char* name : {"clip", "新しい名前", "a b", "x.avi"}) EXPECT_TRUE(items::validBareName(QString::fromUtf8(name))) << name;
  for (const char* name : {"", ".", "..", "a\\b", "C:x", "a/b", "a*", "a?"})
    EXPECT_FALSE(items::validBareName(QString::fromUtf8(name))) << name;
  EXPECT_FALSE(items::tooDeep("E:\\"));
  EXPECT_FALSE(items::tooDeep("E:\\Clips\\"));
  EXPECT_TRUE(items::tooDeep("E:\\Clips\\Old\\"));

  const struct {
    const char* comment;
    const char* refusal;
    bool scheduled;  // counted by the grid and deleted without asking
  } rows[] = {
      {"", "", false},
      {"テスト", "", false},
      {"削除予定", "", true},
      {"編集/削除予定", "", true},
      {"削除予定です", "", true},
      // Refused: not scheduled, so the grid does not count what cannot be deleted.
      {"保存版/削除予定", "削除するには『保存版』のコメントを外して下さい。", false},
      {"削除予定/マスター", "削除するには『マスター』のコメントを外して下さい。", false},
      {"編集/マスター", "削除するには『マスター』のコメントを外して下さい。", false},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(items::deleteRefusal(QString::fromUtf8(r.comment)), QString::fromUtf8(r.refusal)) << r.comment;
    EXPECT_EQ(items::scheduledForDeletion(QString::fromUtf8(r.comment)), r.scheduled) << r.comment;
  }
}

// One check for the item menu's copy, move and delete: the first refusal in the order each
// operation meets it, nothing while the step it needs is still to come.
TEST(ItemMenuChecks, CopyMoveAndDeleteRefusals) {
  using R = items::Request;
  const QString deep = u"はﾙｰﾄﾃﾞｨﾚｸﾄﾘまたはそのｻﾌﾞﾃﾞｨﾚｸﾄﾘです。\nそれ以上深いﾃﾞｨﾚｸﾄﾘは指定できません。"_s;
  // A copy of D:\Movies\a.avi (100 bytes) or a move, to a destination with 50 bytes free.
  auto copy = [](const char* dest, bool writable, const char* name) {
    R r{R::Copy, u"D:\\Movies\\"_s, false, u"a"_s, {}, QString::fromUtf8(dest), writable,
        name ? QString::fromUtf8(name) : QString(), 100, 50, {}};
    if (!dest) r.dest = QString();
    return r;
  };
  auto move = [](const char* dest, bool writable) {
    return R{R::Move, u"D:\\Movies\\"_s, false, u"a"_s, {}, QString::fromUtf8(dest), writable, {}, 100, 50, {}};
  };
  const struct {
    R request;
    QString refusal;
  } rows[] = {
      {copy(nullptr, false, nullptr), u""_s},                             // nothing chosen yet
      {copy("E:\\A\\B\\", false, nullptr), u"コピー先"_s + deep},         // too deep before unwritable
      {copy("E:\\", false, nullptr), u"『E:\\』には書き込みできません。"_s},
      {copy("E:\\", true, nullptr), u""_s},                              // the name is still to be asked
      {copy("E:\\", true, "a\\b"), u"ファイル名が不適切です。"_s},
      {copy("D:\\Movies\\", true, "A"), u"コピー元とコピー先が同じです。"_s},
      {copy("E:\\", true, "a"), u"コピー先のディスク空き容量が足りません。"_s},
      {move("E:\\A\\B\\", false), u"『E:\\A\\B\\』には書き込みできません。"_s},  // unwritable before too deep
      {move("E:\\A\\B\\", true), u"移動先"_s + deep},
      {move("d:\\movies\\", true), u"移動元と移動先が同じです。"_s},
      {move("E:\\", true), u"移動先のディスク空き容量が足りません。"_s},
      {move("D:\\Other\\", true), u""_s},  // within one drive a move takes no room
  };
  for (const auto& row : rows)
    EXPECT_EQ(items::refusal(row.request), row.refusal) << row.request.dest.toStdString();

  R ok = copy("E:\\", true, "b");
  ok.destFree = 100;
  EXPECT_EQ(items::refusal(ok), u""_s);
  // The source first, whatever else is wrong.
  for (R::Kind kind : {R::Copy, R::Move, R::Delete}) {
    R away = copy("E:\\A\\B\\", false, "");
    away.kind = kind;
    away.sourceFolder.clear();
    EXPECT_EQ(items::refusal(away), u"このﾒﾃﾞｨｱは外されています"_s);
  }
  // A protected medium refuses a move and a delete; a copy only reads it.
  R locked = move("E:\\", true);
  locked.sourceProtected = true;
  EXPECT_EQ(items::refusal(locked), u"このﾒﾃﾞｨｱはﾌﾟﾛﾃｸﾄされています。"_s);
  locked.kind = R::Delete;
  EXPECT_EQ(items::refusal(locked), u"このﾒﾃﾞｨｱはﾌﾟﾛﾃｸﾄされています。"_s);
  locked.kind = R::Copy;
  locked.newBase = u"b"_s;
  locked.destFree = 100;
  EXPECT_EQ(items::refusal(locked), u""_s);
  R del = move(nullptr, false);
  del.kind = R::Delete;
  del.comment = u"編集/マスター"_s;
  EXPECT_EQ(items::refusal(del), u"削除するには『マスター』のコメントを外して下さい。"_s);
  del.comment = u"削除予定"_s;
  EXPECT_EQ(items::refusal(del), u""_s);
}

TEST(VideoEditorRequest, ProgramsPathsAndKeys) {
  EXPECT_TRUE(editor::isWindowsProgram("C:\\VSTUDIO2\\VEDITOR.EXE"));
  EXPECT_TRUE(editor::isWindowsProgram("C:\\x\\editor.exe"));
  EXPECT_FALSE(editor::isWindowsProgram("C:\\usr\\bin\\shotcut"));
  EXPECT_EQ(editor::winePath("/home/u/Videos/クリップ 1.avi"), u"Z:\\home\\u\\Videos\\クリップ 1.avi"_s);
  const QList<editor::KeyStep> steps = editor::keySteps("Z:\\v\\a.avi");
  ASSERT_EQ(steps.size(), 3);
  EXPECT_EQ(steps[0].window, u"VideoStudio Video Editor - untitled"_s);
  EXPECT_EQ(steps[0].keys, u"%CLV"_s);
  EXPECT_EQ(steps[0].literal, 1);
  EXPECT_EQ(steps[1].window, u"Load Video File"_s);
  EXPECT_EQ(steps[1].keys, u"Z:\\v\\a.avi"_s);
  EXPECT_EQ(steps[1].literal, 0);  // typed as it stands, "%" and "+" included
  EXPECT_EQ(steps[2].keys, u"{ENTER}"_s);
  EXPECT_EQ(steps[2].literal, 1);
}

// The Windows editor through Wine: the dialog gets the path and Enter only while it has the
// focus, Enter checked again; the keyboard mapping is put back when the run ends.
TEST(VideoEditorRun, KeysOnlyWhileTheDialogHasTheFocus) {
  int argc = 1;
  char name[] = "t";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  qputenv("QO_WINE", "true");  // "wine" that starts and ends at once
  struct Case {
    const char* what;
    bool userLeavesAfterPath;
    QStringList events;
    QString message;
  } cases[] = {
      {"the dialog keeps the focus", false,
       {"raise 1 %CLV", "type 2 Z:\\v\\a.avi", "type 2 {ENTER}", "restore"}, {}},
      {"the user went to another window after the path", true,
       {"raise 1 %CLV", "type 2 Z:\\v\\a.avi", "restore"},
       u"『Load Video File』にキーボードのフォーカスがないため、入力を中止しました。"_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QMap<QString, common::WindowHandle> windows{{editor::kMainTitle, 1}, {editor::kLoadTitle, 2}};
    common::WindowHandle focused = 2;
    QStringList events;
    editor::Desk desk;
    desk.find = [&](const QString& title) { return windows.value(title, 0); };
    desk.raiseAndType = [&](const QString& keys, common::WindowHandle w, int) {
      events << u"raise %1 %2"_s.arg(w).arg(keys);
      return true;
    };
    desk.typeIfFocused = [&](const QString& keys, common::WindowHandle w, int) {
      if (focused != w) return false;
      events << u"type %1 %2"_s.arg(w).arg(keys);
      if (keys == u"{ENTER}"_s) windows.remove(editor::kLoadTitle);  // the dialog closes
      else if (c.userLeavesAfterPath) focused = 99;
      return true;
    };
    desk.restoreKeys = [&] { events << u"restore"_s; };
    editor::EditorRun run(nullptr, desk);
    std::optional<QString> message;
    QObject::connect(&run, &editor::EditorRun::finished, [&](const QString& m) { message = m; });
    ASSERT_TRUE(run.start(u"C:\\VS\\VEDITOR.EXE"_s, u"C:\\v\\a.avi"_s));
    ASSERT_TRUE(testsupport::waitFor([&] { return message.has_value(); }));
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(*message, c.message);
  }
  qunsetenv("QO_WINE");
}

class ItemFiles : public catalogtest::CatalogSandbox {
 protected:
  platform::dialogs::ScriptedDialogs dialogs;
  const QString catalogDir = u"C:\\Cat\\0000D15C\\Movies\\"_s;

  void SetUp() override {
    setDrives({{'C', "FIX", "0000C0DE"},
               {'D', "FIX", "0000D15C"},
               {'E', "FIX", "0000E0E0", "BACKUP"},
               {'F', "FIX", "00000000"}});
    useCatalogFolder();
    clip('D', "Movies/clip.avi");
    box.write(driveRelative('D') + "/Movies/clip.txt", "[Quorvix]\r\nvolume=5\r\n");
    box.write(driveRelative('D') + "/Movies/clip.mcr", "PLAY\r\n");
    box.write("drive_C/Cat/0000D15C/Movies/clip.bmp", "BM-thumbnail");
    box.write("drive_C/Cat/0000D15C/Movies/clip.txt", platform::codepage::toCp932(u"[AVI]\r\nedit=保存版\r\n"_s));
    clip('D', "Movies/other.avi");  // never touched
    mkdir('E', "Backup");
  }
  QList<SideFile> files(const QString& base = u"clip"_s) const {
    return sideFilesOf(u"D:\\Movies\\"_s, catalogDir, base);
  }
  // File_Copy_Anim without a window, as the window calls it.
  static int run(const QString& op, const QString& from, const QString& to) {
    return common::File_Copy_Anim(nullptr, op, from, to);
  }
  // Every file below the drives and the catalog, "drive_D/Movies/clip.avi", sorted.
  QStringList tree() const {
    QStringList out;
    QDirIterator it(box.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString f = it.next().mid(box.path().size() + 1);
      if (f.startsWith(u"drive_"_s) && !f.contains(u"/prog/"_s) && !f.endsWith(u"Disk_Ent.ini"_s)) out << f;
    }
    out.sort();
    return out;
  }
  QStringList source() const {
    return {u"drive_C/Cat/0000D15C/Movies/clip.bmp"_s, u"drive_C/Cat/0000D15C/Movies/clip.txt"_s,
            u"drive_D/Movies/clip.avi"_s, u"drive_D/Movies/clip.mcr"_s, u"drive_D/Movies/clip.txt"_s,
            u"drive_D/Movies/other.avi"_s};
  }
  QByteArray bytes(const QString& relative) const { return box.read(relative); }
};

TEST_F(ItemFiles, TheSetOfAVideo) {
  const QList<SideFile> f = files();
  QStringList paths;
  for (const SideFile& s : f) paths << s.path;
  EXPECT_EQ(paths, QStringList({u"D:\\Movies\\clip.avi"_s, u"D:\\Movies\\clip.txt"_s, u"D:\\Movies\\clip.mcr"_s,
                                u"C:\\Cat\\0000D15C\\Movies\\clip.bmp"_s, u"C:\\Cat\\0000D15C\\Movies\\clip.txt"_s}));
  EXPECT_TRUE(f[0].isVideo());
  EXPECT_FALSE(f[1].isVideo());
  EXPECT_EQ(placedAt(f[3], u"E:\\B\\"_s, u"C:\\Cat\\X\\B\\"_s, u"new"_s), u"C:\\Cat\\X\\B\\new.bmp"_s);
  EXPECT_EQ(placedAt(f[3], u"E:\\B\\"_s, QString(), u"new"_s), QString());
  // The extension keeps its letters, so that a move keeps the name.
  clip('D', "Movies/LOUD.AVI");
  EXPECT_EQ(placedAt(sideFilesOf(u"D:\\Movies\\"_s, {}, u"LOUD"_s)[0], u"E:\\"_s, {}, u"LOUD"_s), u"E:\\LOUD.AVI"_s);
}

// Any kind of the setting is a video with the same side files; two kinds under one base are
// refused before anything moves, as their side files would be one.
TEST_F(ItemFiles, OtherKindsOfVideoAndTwoKindsUnderOneBase) {
  common::setVideoTypes({u"AVI"_s, u"MP4"_s, u"WEBM"_s});
  box.write(driveRelative('D') + "/Movies/trip.WebM", "webm");
  box.write(driveRelative('D') + "/Movies/trip.txt", "[Quorvix]\r\n");
  box.write("drive_C/Cat/0000D15C/Movies/trip.jpg", "JPEG");
  const QList<SideFile> f = files(u"trip"_s);
  ASSERT_EQ(f.size(), 3);
  EXPECT_EQ(f[0].path, u"D:\\Movies\\trip.webm"_s);
  EXPECT_TRUE(f[0].isVideo());
  EXPECT_EQ(placedAt(f[0], u"E:\\"_s, {}, u"trip"_s), u"E:\\trip.WebM"_s);
  EXPECT_TRUE(sameBaseRefusal(u"D:\\Movies\\"_s, u"trip"_s).isEmpty());

  box.write(driveRelative('D') + "/Movies/Clip.mp4", "mp4");
  EXPECT_EQ(videosOfBase(u"D:\\Movies\\"_s, u"clip"_s).size(), 2);
  const QString why = sameBaseRefusal(u"D:\\Movies\\"_s, u"clip"_s);
  EXPECT_TRUE(why.contains(u"Clip.mp4"_s) && why.contains(u"clip.avi"_s)) << why.toStdString();
  items::Request r;
  r.kind = items::Request::Move;
  r.sourceFolder = u"D:\\Movies\\"_s;
  r.base = u"clip"_s;
  r.sameBase = why;
  EXPECT_EQ(items::refusal(r), why);
  // Without the setting's kind the MP4 is no video: nothing is shared.
  common::setVideoTypes(common::kCatalogVideoTypes);
  EXPECT_TRUE(sameBaseRefusal(u"D:\\Movies\\"_s, u"clip"_s).isEmpty());
}

TEST_F(ItemFiles, CatalogDirectoriesAndDestinationKeys) {
  const char* none = "";
  const struct {
    const char* path;
    const char* dir;
  } rows[] = {
      {"D:\\Movies\\", "C:\\Cat\\0000D15C\\Movies\\"},
      {"D:\\Movies\\x.avi", "C:\\Cat\\0000D15C\\Movies\\"},
      {"d:\\", "C:\\Cat\\0000D15C\\"},
      {"E:\\New\\", "C:\\Cat\\0000E0E0\\New\\"},  // not registered: still its directory
      {"F:\\Clips\\", none},                       // no readable serial: no catalog directory
      {"Q:\\", none},                              // no such drive
      {"Movies", none},
  };
  for (const auto& r : rows)
    EXPECT_EQ(items::catalogDirOf(catalogFolder(), QString::fromUtf8(r.path)), QString::fromUtf8(r.dir)) << r.path;

  EXPECT_EQ(items::destinationKey("E:\\Backup\\"), u"[BACKUP]\\Backup\\"_s);
  EXPECT_EQ(items::destinationKey("E:\\"), u"[BACKUP]\\"_s);
  EXPECT_EQ(common::Resolve_Drive_Path(items::destinationKey("E:\\Backup\\"), 0), u"E:\\Backup\\"_s);
  // Without a label the key is the path itself: "[]" would name another drive.
  EXPECT_EQ(items::destinationKey("D:\\Movies\\"), u"D:\\Movies\\"_s);
}

TEST_F(ItemFiles, CommentsAreAppended) {
  const QString info = u"C:\\Cat\\0000D15C\\Movies\\new.txt"_s;
  EXPECT_TRUE(items::appendComment(info, u"CD-Rﾊﾞｯｸｱｯﾌﾟ済"_s));  // made when missing
  EXPECT_EQ(items::readComment(info), u"CD-Rﾊﾞｯｸｱｯﾌﾟ済"_s);
  EXPECT_TRUE(items::appendComment(info, u"CD-Rﾊﾞｯｸｱｯﾌﾟ済"_s));  // no test for one present
  EXPECT_EQ(items::readComment(info), u"CD-Rﾊﾞｯｸｱｯﾌﾟ済/CD-Rﾊﾞｯｸｱｯﾌﾟ済"_s);
  const QString other = u"C:\\Cat\\0000D15C\\Movies\\other.txt"_s;
  EXPECT_TRUE(items::appendComment(other, u"コピー"_s, true));
  EXPECT_EQ(items::readComment(other), u"/コピー"_s);
  EXPECT_FALSE(items::appendComment(u"C:\\Cat\\missing\\x.txt"_s, u"a"_s));
}

TEST_F(ItemFiles, CopyCarriesEveryFileUnderTheNewName) {
  const items::Outcome o = items::copyFiles(files(), u"E:\\Backup\\"_s, u"C:\\Cat\\0000E0E0\\Backup\\"_s, u"c2"_s, run);
  ASSERT_EQ(o.kind, items::Outcome::Done) << o.failed.toStdString();
  QStringList expected = source();
  expected << u"drive_C/Cat/0000E0E0/Backup/c2.bmp"_s << u"drive_C/Cat/0000E0E0/Backup/c2.txt"_s
           << u"drive_E/Backup/c2.avi"_s << u"drive_E/Backup/c2.mcr"_s << u"drive_E/Backup/c2.txt"_s;
  expected.sort();
  EXPECT_EQ(tree(), expected);
  EXPECT_EQ(bytes("drive_E/Backup/c2.avi"), bytes("drive_D/Movies/clip.avi"));
  EXPECT_EQ(bytes("drive_E/Backup/c2.txt"), "[Quorvix]\r\nvolume=5\r\n");
  EXPECT_EQ(bytes("drive_E/Backup/c2.mcr"), "PLAY\r\n");
  EXPECT_EQ(bytes("drive_C/Cat/0000E0E0/Backup/c2.bmp"), "BM-thumbnail");
  EXPECT_EQ(items::readComment(u"C:\\Cat\\0000E0E0\\Backup\\c2.txt"_s), u"保存版/コピー"_s);
  EXPECT_EQ(items::readComment(catalogDir + u"clip.txt"_s), u"保存版"_s);

  // A video without catalog info gets one that says it is a copy.
  QFile::remove(catalogHost("0000D15C/Movies/clip.txt"));
  ASSERT_TRUE(items::copyFiles(files(), u"E:\\"_s, u"C:\\Cat\\0000E0E0\\"_s, u"c3"_s, run).ok());
  EXPECT_EQ(items::readComment(u"C:\\Cat\\0000E0E0\\c3.txt"_s), u"/コピー"_s);
}

TEST_F(ItemFiles, ACopyThatStopsLeavesNothingBehind) {
  const struct {
    const char* what;
    int videoResult;  // what the video's copy answers; -1: the real copy
    bool blockCatalog;
    items::Outcome::Kind kind;
    const char* failed;
  } rows[] = {
      {"cancelled", 7, false, items::Outcome::Cancelled, ""},
      {"video fails", 5, false, items::Outcome::Failed, "D:\\Movies\\clip.avi"},
      {"catalog directory blocked", -1, true, items::Outcome::Failed, "C:\\Cat\\0000D15C\\Movies\\clip.bmp"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    // A file where the catalog directory should be: it cannot be made.
    if (r.blockCatalog) box.write("drive_C/Cat/0000E0E0/Backup", "in the way");
    const items::Outcome o = items::copyFiles(
        files(), u"E:\\Backup\\"_s, u"C:\\Cat\\0000E0E0\\Backup\\"_s, u"c2"_s,
        [&](const QString& op, const QString& from, const QString& to) {
          return r.videoResult < 0 ? run(op, from, to) : r.videoResult;
        });
    EXPECT_EQ(o.kind, r.kind);
    EXPECT_EQ(o.failed, QString::fromUtf8(r.failed));
    QStringList expected = source();
    if (r.blockCatalog) expected.prepend(u"drive_C/Cat/0000E0E0/Backup"_s);
    expected.sort();
    EXPECT_EQ(tree(), expected);
    QFile::remove(catalogHost("0000E0E0/Backup"));
  }
}

TEST_F(ItemFiles, MoveCarriesEveryFileOrNone) {
  const struct {
    const char* what;
    int videoResult;  // -1: the real move
    bool blockCatalog;
    items::Outcome::Kind kind;
  } rows[] = {
      {"cancelled", 7, false, items::Outcome::Cancelled},
      {"video fails", 5, false, items::Outcome::Failed},
      {"fails half-way: the catalog directory is blocked", -1, true, items::Outcome::Failed},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    if (r.blockCatalog) box.write("drive_C/Cat/0000E0E0/Backup", "in the way");
    int videoMoves = 0;
    const items::Outcome o = items::moveFiles(
        files(), u"E:\\Backup\\"_s, u"C:\\Cat\\0000E0E0\\Backup\\"_s,
        [&](const QString& op, const QString& from, const QString& to) {
          ++videoMoves;
          return r.videoResult < 0 ? run(op, from, to) : r.videoResult;
        });
    EXPECT_EQ(o.kind, r.kind);
    EXPECT_TRUE(o.strayed.isEmpty());
    QStringList expected = source();
    if (r.blockCatalog) expected.prepend(u"drive_C/Cat/0000E0E0/Backup"_s);
    expected.sort();
    EXPECT_EQ(tree(), expected);  // everything back where it was
    EXPECT_EQ(videoMoves, r.blockCatalog ? 0 : 1);  // the other files are copied before the video
    QFile::remove(catalogHost("0000E0E0/Backup"));
  }

  const QByteArray video = bytes("drive_D/Movies/clip.avi");
  ASSERT_TRUE(items::moveFiles(files(), u"E:\\Backup\\"_s, u"C:\\Cat\\0000E0E0\\Backup\\"_s, run).ok());
  EXPECT_EQ(tree(), QStringList({u"drive_C/Cat/0000E0E0/Backup/clip.bmp"_s, u"drive_C/Cat/0000E0E0/Backup/clip.txt"_s,
                                 u"drive_D/Movies/other.avi"_s, u"drive_E/Backup/clip.avi"_s,
                                 u"drive_E/Backup/clip.mcr"_s, u"drive_E/Backup/clip.txt"_s}));
  EXPECT_EQ(bytes("drive_E/Backup/clip.avi"), video);
  EXPECT_EQ(items::readComment(u"C:\\Cat\\0000E0E0\\Backup\\clip.txt"_s), u"保存版"_s);

  // A disk without catalog directory: the catalog's files stay where they are.
  ASSERT_TRUE(items::moveFiles(sideFilesOf(u"E:\\Backup\\"_s, u"C:\\Cat\\0000E0E0\\Backup\\"_s, u"clip"_s),
                               u"F:\\"_s, items::catalogDirOf(catalogFolder(), u"F:\\"_s), run).ok());
  EXPECT_TRUE(QFileInfo::exists(host('F', "clip.avi")));
  EXPECT_TRUE(QFileInfo::exists(catalogHost("0000E0E0/Backup/clip.bmp")));
}

// The move of an item killed at each point where it can be cut short, to a drive on another file
// system: afterwards the whole item is at one place or the other, never the video on one side
// and its comment on the other, and the catalog's start removes what the killed writes left.
namespace killed {
int at = 0;        // the point to die at
int reached = 0;
int note = -1;     // where the child tells the point it died at
void hook(const char* where) {
  if (++reached != at) return;
  if (::write(note, where, std::strlen(where)) < 0) ::_exit(3);
  ::raise(SIGKILL);
}
}  // namespace killed

TEST_F(ItemFiles, AMoveKilledAtAnyPointLeavesTheWholeItemOnOneSide) {
  if (!QFileInfo("/dev/shm").isDir()) GTEST_SKIP() << "no second file system";
  // E: lies on another file system than D: and the catalog.
  const QString shm = QDir("/dev/shm").filePath(QString("qo-kill-%1").arg(::getpid()));
  ASSERT_TRUE(QDir().mkpath(shm + "/Backup"));
  struct Gone {
    QString p;
    ~Gone() { platform::files::removeOwnTree(QFile::encodeName(p)); }
  } gone{shm};
  ASSERT_TRUE(QDir(driveHost('E')).removeRecursively());
  ASSERT_TRUE(QFile::link(shm, driveHost('E')));
  common::ResetDriveState();
  const QStringList sourceSide = {"drive_D/Movies/clip.avi", "drive_D/Movies/clip.txt", "drive_D/Movies/clip.mcr",
                                  "drive_C/Cat/0000D15C/Movies/clip.bmp", "drive_C/Cat/0000D15C/Movies/clip.txt"};
  const QStringList targetSide = {"drive_E/Backup/clip.avi", "drive_E/Backup/clip.txt", "drive_E/Backup/clip.mcr",
                                  "drive_C/Cat/0000E0E0/Backup/clip.bmp", "drive_C/Cat/0000E0E0/Backup/clip.txt"};
  QMap<QString, QByteArray> whole;
  for (int i = 0; i < sourceSide.size(); ++i) whole[targetSide[i]] = whole[sourceSide[i]] = bytes(sourceSide[i]);
  auto present = [&](const QStringList& side) {
    QStringList out;
    for (const QString& f : side)
      if (QFileInfo::exists(box.file(f))) out << QFileInfo(f).fileName() + (f.contains("/Cat/") ? "(cat)" : "");
    return out.join(' ');
  };
  auto complete = [&](const QStringList& side) {
    for (const QString& f : side)
      if (bytes(f) != whole[f]) return false;
    return true;
  };
  auto partials = [&] {
    QStringList out;
    for (const QString& folder : {box.file("drive_D/Movies"), shm + "/Backup", catalogHost("0000D15C/Movies"),
                                  catalogHost("0000E0E0/Backup")})
      for (const QString& n : QDir(folder).entryList({"*.partial-*"}, QDir::Files | QDir::Hidden)) out << n;
    return out;
  };
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  std::string table = "kill point | left on the source | left on the target\n";
  bool finished = false;
  for (int point = 1; point < 64 && !finished; ++point) {
    SCOPED_TRACE(point);
    const pid_t child = ::fork();
    if (child == 0) {
      killed::at = point;
      killed::note = pipeFds[1];
      platform::files::setFaultHook(killed::hook);
      const items::Outcome o = items::moveFiles(files(), u"E:\\Backup\\"_s, u"C:\\Cat\\0000E0E0\\Backup\\"_s, run);
      ::_exit(o.ok() && o.strayed.isEmpty() ? 0 : 1);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    std::string where = "(the move ran to its end)";
    if (WIFSIGNALED(status)) {
      char buf[128] = {};
      const ssize_t n = ::read(pipeFds[0], buf, sizeof buf - 1);
      where = std::string(buf, size_t(std::max<ssize_t>(n, 0)));
    } else {
      ASSERT_TRUE(WIFEXITED(status));
      ASSERT_EQ(WEXITSTATUS(status), 0);
      finished = true;
    }
    const bool sourceWhole = complete(sourceSide), targetWhole = complete(targetSide);
    // Whole at its old place, or whole at the new one with the video gone from the old.
    EXPECT_TRUE(sourceWhole || (targetWhole && !QFileInfo::exists(box.file(sourceSide[0]))))
        << where << ": source " << present(sourceSide).toStdString() << ", target " << present(targetSide).toStdString();
    if (finished) {
      EXPECT_EQ(present(sourceSide), QString());
    }
    const QStringList left = partials();
    table += std::to_string(point) + " " + where + " | " + present(sourceSide).toStdString() + " | " +
             present(targetSide).toStdString() + (left.isEmpty() ? "" : " + hidden " + left.join(' ').toStdString()) + "\n";
    // The catalog's start on these drives removes the killed process's leftovers.
    CatalogPaths paths;
    paths.catalogFolder = catalogFolder();
    paths.diskEntryFile = catalogFolder() + u"Disk_Ent.ini"_s;
    for (const auto& [drive, serial] : {std::pair{u"D"_s, u"0000D15C"_s}, std::pair{u"E"_s, u"0000E0E0"_s}})
      removeKilledWrites(paths, drive, serial);
    EXPECT_EQ(partials(), QStringList());
    // The next try starts from the whole item at its old place.
    for (const QString& f : targetSide) QFile::remove(box.file(f));
    for (const QString& f : sourceSide) box.write(f, whole[f]);
  }
  EXPECT_TRUE(finished);
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);
  std::printf("%s", table.c_str());
}

TEST_F(ItemFiles, ALinkedVideoIsCopiedAsItsFileAndMovedAndDeletedAsTheLink) {
  const QString real = clip('D', "Real/real.avi");
  ASSERT_TRUE(QFile::link(real, host('D', "Movies/linked.avi")));
  EXPECT_TRUE(items::isLinkedVideo(u"D:\\Movies\\linked.avi"_s));
  EXPECT_FALSE(items::isLinkedVideo(u"D:\\Movies\\clip.avi"_s));
  // The copy holds the data.
  ASSERT_TRUE(items::copyFiles(files(u"linked"_s), u"E:\\Backup\\"_s, {}, u"linked"_s, run).ok());
  const QFileInfo copy(host('E', "Backup/linked.avi"));
  EXPECT_FALSE(copy.isSymLink());
  EXPECT_EQ(bytes("drive_E/Backup/linked.avi"), bytes("drive_D/Real/real.avi"));
  EXPECT_EQ(items::copiedText(true), u"リンク先のファイルをコピーしました"_s);
  EXPECT_EQ(items::copiedText(false), u"コピーしました"_s);
  // A link that leads nowhere has nothing to copy.
  ASSERT_TRUE(QFile::link(host('D', "Real/none.avi"), host('D', "Movies/dangling.avi")));
  EXPECT_EQ(run(u"COPY"_s, u"D:\\Movies\\dangling.avi"_s, u"E:\\Backup\\"_s), platform::files::SourceMissing);
  EXPECT_FALSE(QFileInfo::exists(host('E', "Backup/dangling.avi")));
  // A move and a delete take the link; the file it leads to stays.
  mkdir('D', "Other");
  ASSERT_TRUE(items::moveFiles(files(u"linked"_s), u"D:\\Other\\"_s, {}, run).ok());
  EXPECT_TRUE(QFileInfo(host('D', "Other/linked.avi")).isSymLink());
  ASSERT_TRUE(items::deleteFiles(sideFilesOf(u"D:\\Other\\"_s, {}, u"linked"_s)).ok());
  EXPECT_FALSE(QFileInfo(host('D', "Other/linked.avi")).isSymLink());
  EXPECT_TRUE(QFileInfo(real).isFile());
  EXPECT_EQ(items::linkActedOnText(u"D:\\Other\\linked.avi"_s, items::Request::Delete),
            u"『D:\\Other\\linked.avi』はシンボリックリンクです。リンクを削除しました（リンク先のファイルは残っています）。"_s);
}

TEST_F(ItemFiles, DeleteTakesEveryFileAndStopsWhenTheVideoStays) {
  testsupport::NoReadOverride noOverride;
  ASSERT_TRUE(noOverride.ok());
  // A folder that cannot be written: the video stays, and so does everything else.
  QFile::setPermissions(host('D', "Movies"), QFile::ReadOwner | QFile::ExeOwner);
  items::Outcome o = items::deleteFiles(files());
  QFile::setPermissions(host('D', "Movies"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_EQ(o.kind, items::Outcome::Failed);
  EXPECT_EQ(o.failed, u"D:\\Movies\\clip.avi"_s);
  EXPECT_EQ(tree(), source());

  o = items::deleteFiles(files());
  EXPECT_TRUE(o.ok());
  EXPECT_EQ(tree(), QStringList({u"drive_D/Movies/other.avi"_s}));
}

TEST_F(ItemFiles, TheStripFollowsItsVideoThroughCopyMoveAndDelete) {
  box.write("drive_C/Cat/0000D15C/Movies/clip.sjpg", "strip");
  box.write("drive_C/Cat/0000D15C/Movies/other.sbmp", "other's strip");  // never touched
  ASSERT_TRUE(items::copyFiles(files(), u"E:\\Backup\\"_s, u"C:\\Cat\\0000E0E0\\Backup\\"_s, u"c2"_s, run).ok());
  EXPECT_EQ(bytes("drive_C/Cat/0000E0E0/Backup/c2.sjpg"), "strip");
  EXPECT_EQ(bytes("drive_C/Cat/0000D15C/Movies/clip.sjpg"), "strip");
  ASSERT_TRUE(items::moveFiles(files(), u"E:\\"_s, u"C:\\Cat\\0000E0E0\\"_s, run).ok());
  EXPECT_EQ(bytes("drive_C/Cat/0000E0E0/clip.sjpg"), "strip");
  EXPECT_FALSE(QFileInfo::exists(catalogHost("0000D15C/Movies/clip.sjpg")));
  ASSERT_TRUE(items::deleteFiles(sideFilesOf(u"E:\\"_s, u"C:\\Cat\\0000E0E0\\"_s, u"clip"_s)).ok());
  EXPECT_FALSE(QFileInfo::exists(catalogHost("0000E0E0/clip.sjpg")));
  EXPECT_FALSE(QFileInfo::exists(host('E', "clip.avi")));
  EXPECT_EQ(bytes("drive_C/Cat/0000D15C/Movies/other.sbmp"), "other's strip");
}

TEST_F(ItemFiles, RenameAFolderWithItsCatalogDirectory) {
  mkdir('D', "Taken");
  // Another folder of the name: refused, nothing changes.
  folders::Renamed r = folders::renameFolder(catalogFolder(), u"D:\\Movies\\"_s, catalogDir, u"taken"_s);
  EXPECT_EQ(r.kind, folders::Renamed::TargetExists);
  EXPECT_EQ(tree(), source());

  // The catalog directory cannot follow: the folder keeps its name.
  box.write("drive_C/Cat/0000D15C/Films", "in the way");
  r = folders::renameFolder(catalogFolder(), u"D:\\Movies\\"_s, catalogDir, u"Films"_s);
  EXPECT_EQ(r.kind, folders::Renamed::CatalogFailed);
  QFile::remove(catalogHost("0000D15C/Films"));
  EXPECT_EQ(tree(), source());

  r = folders::renameFolder(catalogFolder(), u"D:\\Movies\\"_s, catalogDir, u"Films"_s);
  ASSERT_EQ(r.kind, folders::Renamed::Done);
  EXPECT_EQ(r.videoFolder, u"D:\\Films\\"_s);
  EXPECT_EQ(r.catalogDir, u"C:\\Cat\\0000D15C\\Films\\"_s);
  EXPECT_EQ(tree(), QStringList({u"drive_C/Cat/0000D15C/Films/clip.bmp"_s, u"drive_C/Cat/0000D15C/Films/clip.txt"_s,
                                 u"drive_D/Films/clip.avi"_s, u"drive_D/Films/clip.mcr"_s,
                                 u"drive_D/Films/clip.txt"_s, u"drive_D/Films/other.avi"_s}));
  // Letter case alone is a rename too.
  r = folders::renameFolder(catalogFolder(), u"D:\\Films\\"_s, r.catalogDir, u"FILMS"_s);
  ASSERT_EQ(r.kind, folders::Renamed::Done);
  EXPECT_TRUE(QFileInfo(host('D', "FILMS")).isDir());
  EXPECT_TRUE(QFileInfo(catalogHost("0000D15C/FILMS")).isDir());
  EXPECT_FALSE(QFileInfo::exists(catalogHost("0000D15C/Films")));
}

TEST_F(ItemFiles, GatheringSkipsNamesTheTargetHolds) {
  clip('D', "a.avi");
  box.write(driveRelative('D') + "/a.mcr", "PLAY\r\n");
  box.write(driveRelative('D') + "/a.txt", "[Quorvix]\r\n");
  box.write("drive_C/Cat/0000D15C/a.jpg", "JPEG-a");
  box.write("drive_C/Cat/0000D15C/a.txt", platform::codepage::toCp932(u"[AVI]\r\nmark=★\r\n"_s));
  clip('D', "b.avi");
  box.write("drive_C/Cat/0000D15C/b.bmp", "BM-root-b");
  box.write("drive_C/Cat/0000D15C/b.txt", "[AVI]\r\nedit=root\r\n");
  // The target already has its own b with its catalog data.
  box.write(driveRelative('D') + "/Movies/B.AVI", "the target's own b");
  box.write("drive_C/Cat/0000D15C/Movies/B.bmp", "BM-target-b");

  const folders::Gathered g = folders::gatherRoot(catalogFolder(), u"D:\\"_s, u"C:\\Cat\\0000D15C\\"_s, u"D:\\Movies"_s);
  EXPECT_EQ(g.moved, QStringList({u"a.avi"_s}));
  EXPECT_EQ(g.skipped, QStringList({u"b.avi"_s}));
  EXPECT_TRUE(g.failed.isEmpty());
  EXPECT_EQ(g.catalogDir, catalogDir);
  EXPECT_EQ(bytes("drive_D/Movies/B.AVI"), "the target's own b");
  EXPECT_EQ(bytes("drive_C/Cat/0000D15C/Movies/B.bmp"), "BM-target-b");
  EXPECT_EQ(bytes("drive_C/Cat/0000D15C/Movies/a.jpg"), "JPEG-a");
  for (const char* f : {"drive_D/Movies/a.avi", "drive_D/Movies/a.mcr", "drive_D/Movies/a.txt",
                        "drive_C/Cat/0000D15C/Movies/a.txt", "drive_D/b.avi", "drive_C/Cat/0000D15C/b.bmp",
                        "drive_C/Cat/0000D15C/b.txt"})
    EXPECT_TRUE(QFileInfo::exists(box.file(f))) << f;
  for (const char* f : {"drive_D/a.avi", "drive_D/a.mcr", "drive_D/a.txt", "drive_C/Cat/0000D15C/a.jpg"})
    EXPECT_FALSE(QFileInfo::exists(box.file(f))) << f;
}

TEST_F(ItemFiles, TheEditorProgramFromTheSetting) {
  box.write("drive_C/VSTUDIO2/VEDITOR.EXE", "MZ");
  box.write("drive_C/bin/cutter", "#!/bin/sh\n");
  QFile::setPermissions(box.file("drive_C/bin/cutter"), QFile::ReadOwner | QFile::ExeOwner);
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", QFile::encodeName(box.file("drive_C/bin")) + ":" + path);
  EXPECT_EQ(editor::resolve(u"C:\\VSTUDIO2\\VEDITOR.EXE"_s), u"C:\\VSTUDIO2\\VEDITOR.EXE"_s);
  EXPECT_EQ(editor::resolve(u"C:\\VSTUDIO2\\MISSING.EXE"_s), QString());
  EXPECT_EQ(editor::resolve(u"cutter"_s), u"C:\\bin\\cutter"_s);  // a program in PATH
  EXPECT_EQ(editor::resolve(u"no-such-editor"_s), QString());
  EXPECT_EQ(editor::resolve(QString()), QString());
  qputenv("PATH", path);
}

}  // namespace
