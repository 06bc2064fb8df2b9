// The item actions and the folder menu of the main window on the test's own drives, with the
// real player on this test's X display: playing from the grid, copying, moving and deleting a
// video with its side files, renaming and gathering folders, dragging and driving the editor.
#include "catalog/logic/ItemFiles.h"
#include "catalog/windows/Canvas.h"
#include "catalog/windows/Form1.h"
#include "common/System.h"
#include "platform/dialogs.h"
#include "platform/fileprogress.h"
#include "platform/windows.h"
#include "tests/fixtures/clip_reader.h"
#include "tests/support/capabilities.h"
#include "tests/support/catalog_sandbox.h"
#include "tests/support/widget_app.h"

#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

namespace {

using namespace Qt::Literals::StringLiterals;
namespace win = platform::windows;
using platform::dialogs::IdNo;
using platform::dialogs::IdYes;

// The comma expression calls the function for its side effect while the globals of this file are
// initialised; the true only gives the constant a value.
const bool kQuiet = (fixtures::quietFfmpegLog(), true);

// Fixture for the tests below: each starts with three drives, a player and a help text in the
// program folder, and an empty folder Backup on E. A test creates videos with video(), starts the
// form on one entry with open(), queues the answers for the coming dialogs, acts through press(),
// choose() or a menu handler, and then compares tree(), the dialogs shown and the form's model.
// The ASSERT macros in the helpers leave only the helper, so the test that called it runs on after
// such a failure.
class ItemActions : public catalogtest::CatalogSandbox {
 protected:
  // Answers must be queued before the action that asks for them, and they are used up in order:
  // two folder answers serve two successive clicks. What was asked can be read afterwards in shown
  // and texts().
  platform::dialogs::ScriptedDialogs dialogs;

  void SetUp() override {
    testsupport::widgetApp();
    platform::files::useProgressDialogs();
    // The eight-digit serial names the disk's directory in the catalog, so videos of D are
    // catalogued under C:\Cat\0000D15C. Only E has a label here, which is why remembered folders
    // on it are expected as [BACKUP]\... and not by drive letter.
    setDrives({{'C', "FIX", "0000C0DE"}, {'D', "FIX", "0000D15C"}, {'E', "FIX", "0000E0E0", "BACKUP"}});
    // Copies, not links: the player finds its drive table beside its own executable (its
    // halves lie beside it).
    for (const char* suffix : {"", ".thumbnail", ".window"}) {
      // QFile::copy does not overwrite, so a copy that is already there has to go first or the
      // assertion below would fail.
      const QString to = programFolder() + "/QUORVIX" + suffix;
      QFile::remove(to);
      ASSERT_TRUE(QFile::copy(QStringLiteral(QUORVIX_EXE) + suffix, to));
    }
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORBELLE_HELP), programFolder() + "/ORBELLE.txt"));
    useCatalogFolder();
    mkdir('E', "Backup");
  }
  // The player is a process of its own and outlives the form. One left open would show up in
  // players() of the next test on this display.
  void TearDown() override { closePlayers(); }

  // A catalogued video: the clip, its thumbnail and catalog info file; with side files the
  // player's info file and macro beside it.
  void video(const QString& folder, const QString& base, bool sideFiles = false, const QString& comment = {}) {
    // An empty folder means the drive's root. "Movies" and "a" give rel "Movies/a" and cat
    // "0000D15C/Movies"; "" and "r1" give "r1" and "0000D15C". The folder is written with forward
    // slashes because it becomes part of host paths.
    const QString rel = folder.isEmpty() ? base : folder + "/" + base;
    clip('D', rel + ".avi");
    const QString cat = folder.isEmpty() ? u"0000D15C"_s : "0000D15C/" + folder;
    // QImage::save does not create directories, so the catalog directory must exist before the
    // thumbnail is written.
    QDir().mkpath(catalogHost(cat));
    QImage thumb(160, 120, QImage::Format_RGB32);
    thumb.fill(Qt::darkGreen);
    ASSERT_TRUE(thumb.save(catalogHost(cat + "/" + base + ".bmp"), "BMP"));
    box.write("drive_C/Cat/" + cat + "/" + base + ".txt",
              platform::codepage::toCp932("[AVI]\r\ntimes= 1\r\nfilesize= 1000\r\nedit=" + comment + "\r\n"));
    if (sideFiles) {
      // This .txt has the same name as the catalog's info file but lies beside the video. A
      // catalogued video with side files therefore consists of five files: .avi, .txt and .mcr on
      // the drive, .bmp and .txt in the catalog.
      box.write(driveRelative('D') + "/" + rel + ".txt", "[Quorvix]\r\nvolume=5\r\n");
      box.write(driveRelative('D') + "/" + rel + ".mcr", "PLAY\r\n");
    }
  }
  void open(catalog::Form1& w, const QString& entry) {
    // The form takes its starting entry from this setting while loading, so it must be written
    // before Form_Load. The entry uses a backslash ("D\Movies"), or is just the letter for the
    // root.
    setSetting("Dir", entry);
    ASSERT_TRUE(w.Form_Load());
    w.show();
    ASSERT_EQ(w.model().currentName(), entry);
  }
  static void press(catalog::Form1& w, Qt::MouseButton button, double x, double y,
                    Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const QPointF at(x, y);
    // The event carries the position both within the canvas and on the screen. sendEvent delivers
    // it directly, so the handler has returned by the time press() does; no release event follows.
    QMouseEvent e(QEvent::MouseButtonPress, at, w.Pic_AVI->mapToGlobal(at), button, button, mods);
    QApplication::sendEvent(w.Pic_AVI, &e);
  }
  // Presses item n (small display mode) in its picture; the item menu then acts on it.
  static void choose(catalog::Form1& w, int n) {
    // Cells are 164 by 138 pixels in two columns, and the point lies 60 pixels into the cell: item
    // 0 is at (60, 60), item 1 at (224, 60), item 2 at (60, 198). The middle button is used
    // because the left one plays the video and the right one opens the menu.
    press(w, Qt::MiddleButton, (n % 2) * 164 + 60, (n / 2) * 138 + 60);
    ASSERT_EQ(w.model().pressed().item, n);
  }
  static QStringList players() {
    QStringList titles;
    // Players are recognised by window title alone, across all top-level windows of the display,
    // so the list also includes players that this test did not start.
    for (win::Handle h : win::topLevelWindows())
      if (win::likeMatch(win::windowTitle(h), "Quorvix*")) titles << win::windowTitle(h);
    return titles;
  }
  static void closePlayers() {
    for (win::Handle h : win::topLevelWindows())
      if (win::likeMatch(win::windowTitle(h), "Quorvix*")) win::closeWindow(h);
    // Waits for the windows to disappear, since the players close in their own processes.
    testsupport::waitFor([] { return players().isEmpty(); });
  }
  // Every file of the drives D and E and of the catalog, "drive_D/Movies/a.avi", sorted.
  QStringList tree() const {
    // Only files are listed, so an empty folder never shows up here and has to be checked with
    // QFileInfo. Disk_Inf.ini is left out, so the comparisons cover the videos' files and not the
    // disk's own record. QDirIterator promises no order, hence the sort.
    QStringList out;
    QDirIterator it(box.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString f = it.next().mid(box.path().size() + 1);
      if (f.startsWith("drive_D/") || f.startsWith("drive_E/") ||
          (f.startsWith("drive_C/Cat/0000") && !f.endsWith("Disk_Inf.ini")))
        out << f;
    }
    out.sort();
    return out;
  }
  // Takes the list by value, so the caller's list keeps its order.
  static QStringList sorted(QStringList l) {
    l.sort();
    return l;
  }
  // These are the texts as displayed, with the leading mark: "■D\Movies" here corresponds to
  // "D\Movies" in currentName().
  static QStringList entries(const catalog::Form1& w) {
    QStringList out;
    for (int i = 0; i < w.Combo1->count(); ++i) out << w.Combo1->itemText(i);
    return out;
  }
};

TEST_F(ItemActions, PlayingClosesTheRunningPlayerAndTheRightHalfOfTheCanvasIsTheRightItem) {
  for (const char* b : {"a", "b", "c", "d"}) video("Movies", b);
  catalog::Form1 w;
  open(w, "D\\Movies");
  ASSERT_EQ(w.model().gridItems.size(), 4);

  // x 325 of the 330-pixel canvas: the row's right-hand video (b), not the next row's left (c).
  press(w, Qt::LeftButton, 325, 60);
  // The whole list is compared, so the wait ends only when exactly one player is open and it shows
  // b. The long limit allows for the start of a real program.
  ASSERT_TRUE(testsupport::waitFor([] { return players() == QStringList{"Quorvix - b.avi"}; }, std::chrono::seconds(30)))
      << players().join(", ").toStdString();
  EXPECT_EQ(w.model().lastPlayed, 1);

  // Another video: the running player is closed first.
  press(w, Qt::LeftButton, 10, 138 + 60);
  // x 10 and y 198 fall in the left column of the second row, which is item 2. While b's window is
  // still open the list has another content and the wait goes on.
  ASSERT_TRUE(testsupport::waitFor([] { return players() == QStringList{"Quorvix - c.avi"}; }, std::chrono::seconds(30)))
      << players().join(", ").toStdString();
  EXPECT_EQ(w.model().lastPlayed, 2);
  EXPECT_EQ(w.model().gridItems[1].playState, 2);
  EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" | ").toStdString();

  // Below the last row nothing happens.
  press(w, Qt::LeftButton, 10, 2 * 138 + 60);
  // y 336 would be row 2 and so item 4, but the four videos are items 0 to 3. The item pressed
  // before stays the current one.
  EXPECT_EQ(w.model().pressed().item, 2);
}

TEST_F(ItemActions, CopyCarriesTheSideFilesAndTheDestinationJoinsTheList) {
  video("Movies", "a", true, u"保存版"_s);
  catalog::Form1 w;
  open(w, "D\\Movies");
  // Taken after the form has loaded, so that only changes made by the actions count as
  // differences.
  const QStringList before = tree();

  // Too deep, then a good folder and a new name.
  dialogs.folderAnswers = {u"E:\\Backup\\Old\\"_s, u"E:\\Backup\\"_s};
  // One name is enough for two clicks: the first is refused because of its folder, before a name
  // is asked for.
  dialogs.inputAnswers = {u"a2"_s};
  choose(w, 0);
  w.click_pic_Click(u"コピー"_s);
  EXPECT_EQ(dialogs.texts().last(), u"コピー先はﾙｰﾄﾃﾞｨﾚｸﾄﾘまたはそのｻﾌﾞﾃﾞｨﾚｸﾄﾘです。\nそれ以上深いﾃﾞｨﾚｸﾄﾘは指定できません。"_s);
  w.click_pic_Click(u"コピー"_s);
  EXPECT_EQ(dialogs.shown.back().title, u"コピー先のﾌｧｲﾙ名を指定して下さい"_s);
  EXPECT_EQ(dialogs.shown.back().defaultText, u"a"_s);
  EXPECT_TRUE(dialogs.shown.back().text.startsWith(u"Push OK Button\n    File Size: "_s));
  EXPECT_EQ(w.model().itemStatus, u"コピーしました"_s);
  // Comparing with the old list plus five files also shows that the source lost nothing.
  EXPECT_EQ(tree(), sorted(before + QStringList{"drive_E/Backup/a2.avi", "drive_E/Backup/a2.txt", "drive_E/Backup/a2.mcr",
                                                 "drive_C/Cat/0000E0E0/Backup/a2.bmp", "drive_C/Cat/0000E0E0/Backup/a2.txt"}));
  EXPECT_EQ(box.read("drive_E/Backup/a2.avi"), box.read("drive_D/Movies/a.avi"));
  EXPECT_EQ(box.read("drive_E/Backup/a2.mcr"), "PLAY\r\n");
  // The copy's comment is the original one with a further part added after a slash; the mark of
  // the kept video comes along.
  EXPECT_EQ(catalog::items::readComment(u"C:\\Cat\\0000E0E0\\Backup\\a2.txt"_s), u"保存版/コピー"_s);
  EXPECT_EQ(setting("Copy"), u"[BACKUP]\\Backup\\"_s);
  // The destination's new folder is in the list, and the shown entry stays.
  EXPECT_TRUE(entries(w).contains(u"■E\\Backup"_s)) << entries(w).join(" ").toStdString();
  EXPECT_EQ(w.model().currentName(), u"D\\Movies"_s);

  // The same name into the same folder is refused.
  dialogs.folderAnswers = {u"D:\\Movies\\"_s};
  dialogs.inputAnswers = {u"a"_s};
  // The item chosen at the start is still the pressed one, so a menu action can be repeated
  // without choosing again.
  w.click_pic_Click(u"コピー"_s);
  EXPECT_EQ(dialogs.texts().last(), u"コピー元とコピー先が同じです。"_s);
}

TEST_F(ItemActions, MoveCarriesEverythingOrNothingAndOffersToRemoveTheEmptiedFolder) {
  video("Movies", "a", true);
  video("Movies", "b", true);
  catalog::Form1 w;
  open(w, "D\\Movies");
  const QStringList start = tree();

  // Fails half-way: the videos and its files beside it could move, its thumbnail cannot
  // (a file stands where the destination's catalog directory belongs). Everything goes back.
  mkdir('E', "Half");
  // A plain file with the name of the needed directory makes it impossible to create that
  // directory, so the move fails at the catalog files and not at the video.
  box.write("drive_C/Cat/0000E0E0/Half", "in the way");
  dialogs.folderAnswers = {u"E:\\Half\\"_s};
  choose(w, 1);
  w.click_pic_Click(u"移動"_s);
  EXPECT_EQ(dialogs.texts().last(), u"『C:\\Cat\\0000D15C\\Movies\\b.bmp』が移動できませんでした。"_s);
  EXPECT_EQ(w.model().itemStatus, u"移動キャンセル"_s);
  // The obstacle is the only addition to the starting list, which proves that files already moved
  // came back and that no partial copies stayed on E.
  EXPECT_EQ(tree(), sorted(start + QStringList{"drive_C/Cat/0000E0E0/Half"}));

  // A destination folder that cannot be written: nothing moves, nothing is lost (the first file
  // the move copies, the info file beside the video, is the one that cannot be written).
  {
    // Permission bits do not hold back a process with root's override, so the guard has to succeed
    // and stay in scope while the move runs. Otherwise Locked could be written and the failure
    // would not occur.
    testsupport::NoReadOverride noOverride;
    ASSERT_TRUE(noOverride.ok());
    mkdir('E', "Locked");
    QFile::setPermissions(host('E', "Locked"), QFile::ReadOwner | QFile::ExeOwner);
    dialogs.folderAnswers = {u"E:\\Locked\\"_s};
    w.click_pic_Click(u"移動"_s);
    // The write bit comes back before the checks, so a failing check cannot leave the folder
    // locked.
    QFile::setPermissions(host('E', "Locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  EXPECT_EQ(dialogs.texts().last(), u"『D:\\Movies\\b.txt』が移動できませんでした。"_s);
  // Locked is empty and therefore does not appear in the list; the expected state is the same as
  // after the first failure.
  EXPECT_EQ(tree(), sorted(start + QStringList{"drive_C/Cat/0000E0E0/Half"}));

  // A move that works takes every file; the default folder is remembered by the disk's label.
  dialogs.folderAnswers = {u"E:\\Backup\\"_s};
  w.click_pic_Click(u"移動"_s);
  EXPECT_EQ(setting("Move"), u"[BACKUP]\\Backup\\"_s);
  // The expected list is built from the start state: b's five files leave D and its catalog
  // directory, five appear for E, and the obstacle from the first attempt is still there.
  QStringList moved = start;
  for (const char* f : {"drive_D/Movies/b.avi", "drive_D/Movies/b.txt", "drive_D/Movies/b.mcr",
                        "drive_C/Cat/0000D15C/Movies/b.bmp", "drive_C/Cat/0000D15C/Movies/b.txt"})
    moved.removeAll(f);
  moved << "drive_E/Backup/b.avi" << "drive_E/Backup/b.txt" << "drive_E/Backup/b.mcr"
        << "drive_C/Cat/0000E0E0/Backup/b.bmp" << "drive_C/Cat/0000E0E0/Backup/b.txt" << "drive_C/Cat/0000E0E0/Half";
  EXPECT_EQ(tree(), sorted(moved));
  EXPECT_EQ(w.model().gridItems.size(), 1);
  EXPECT_TRUE(entries(w).contains(u"■E\\Backup"_s));

  // The last video out of the folder: the folder may go, and its catalog directory with it.
  dialogs.folderAnswers = {u"E:\\Backup\\"_s};
  // This answers the question whether the emptied folder should be removed; it is asked only when
  // the last video has left.
  dialogs.messageAnswers = {IdYes};
  choose(w, 0);
  w.click_pic_Click(u"移動"_s);
  EXPECT_EQ(dialogs.texts().last(), u"フォルダ『D:\\Movies』は空になりました。フォルダを削除しますか？"_s);
  EXPECT_FALSE(QFileInfo::exists(host('D', "Movies")));
  EXPECT_FALSE(QFileInfo::exists(catalogHost("0000D15C/Movies")));
  EXPECT_FALSE(entries(w).contains(u"■D\\Movies"_s)) << entries(w).join(" ").toStdString();
  EXPECT_TRUE(QFileInfo::exists(host('E', "Backup/a.mcr")));
}

TEST_F(ItemActions, DeleteAsksTwiceRefusesKeptVideosAndTakesEveryFile) {
  video("Movies", "a", true, u"保存版/削除予定"_s);
  video("Movies", "b", true);
  video("Movies", "c", true, u"削除予定"_s);
  catalog::Form1 w;
  open(w, "D\\Movies");
  const QStringList start = tree();

  // Video a carries both marks, kept and scheduled for deletion. The kept one wins, and the
  // refusal comes without any question.
  choose(w, 0);
  w.click_pic_Click(u"削除"_s);
  EXPECT_EQ(dialogs.texts().last(), u"削除するには『保存版』のコメントを外して下さい。"_s);

  // "Delete?" Yes, "stop?" Yes: nothing happens.
  choose(w, 1);
  // The second question is put the other way round, so Yes to both cancels. Only Yes followed by
  // No deletes.
  dialogs.messageAnswers = {IdYes, IdYes};
  w.click_pic_Click(u"削除"_s);
  EXPECT_EQ(dialogs.texts().mid(dialogs.texts().size() - 2),
            QStringList({u"『D:\\Movies\\b.avi』を削除します"_s, u"『D:\\Movies\\b.avi』の削除をやめる？"_s}));
  // The style is a set of flags, so the bit is masked out. The last but one dialog is the first
  // question, whose default button must be the second one, so that a hasty Enter does not agree to
  // the deletion.
  EXPECT_EQ(dialogs.shown[dialogs.shown.size() - 2].style & platform::dialogs::DefaultButton2,
            platform::dialogs::DefaultButton2);
  EXPECT_EQ(tree(), start);

  dialogs.messageAnswers = {IdYes, IdNo};
  w.click_pic_Click(u"削除"_s);
  QStringList left = start;
  for (const char* f : {"drive_D/Movies/b.avi", "drive_D/Movies/b.txt", "drive_D/Movies/b.mcr",
                        "drive_C/Cat/0000D15C/Movies/b.bmp", "drive_C/Cat/0000D15C/Movies/b.txt"})
    left.removeAll(f);
  EXPECT_EQ(tree(), left);
  EXPECT_EQ(w.model().gridItems.size(), 2);

  // Scheduled for deletion: no question.
  const qsizetype asked = dialogs.texts().size();
  // With b gone, c has moved up from index 2 to index 1.
  choose(w, 1);
  w.click_pic_Click(u"削除"_s);
  EXPECT_EQ(dialogs.texts().size(), asked);
  EXPECT_FALSE(QFileInfo::exists(host('D', "Movies/c.avi")));
  EXPECT_FALSE(QFileInfo::exists(catalogHost("0000D15C/Movies/c.bmp")));
}

TEST_F(ItemActions, RenameTheShownFolderWithItsCatalogDirectory) {
  video("Movies", "a", true);
  clip('D', "Taken/t.avi");
  catalog::Form1 w;
  open(w, "D\\Movies");
  const qsizetype count = entries(w).size();

  // The first name differs from the existing folder Taken only in case. It must count as taken
  // although the host's file system may tell the two apart; the second name is for the next click.
  dialogs.inputAnswers = {u"taken"_s, u"Films"_s};
  w.Menu_Folder_Click(0);
  EXPECT_EQ(dialogs.shown.back().text, u"『D:\\taken』は既に存在します。"_s);
  EXPECT_TRUE(QFileInfo(host('D', "Movies")).isDir());

  w.Menu_Folder_Click(0);
  EXPECT_EQ(dialogs.shown[dialogs.shown.size() - 1].title, u"フォルダ名の変更"_s);
  EXPECT_TRUE(QFileInfo::exists(host('D', "Films/a.avi")));
  EXPECT_TRUE(QFileInfo::exists(host('D', "Films/a.mcr")));
  EXPECT_TRUE(QFileInfo::exists(catalogHost("0000D15C/Films/a.bmp")));
  EXPECT_FALSE(QFileInfo::exists(host('D', "Movies")));
  EXPECT_FALSE(QFileInfo::exists(catalogHost("0000D15C/Movies")));
  EXPECT_EQ(w.model().currentName(), u"D\\Films"_s);
  // An unchanged count shows that the renamed entry replaced the old one and was not added beside
  // it.
  EXPECT_EQ(entries(w).size(), count);
  EXPECT_EQ(w.model().sel.videoFolder, u"D:\\Films\\"_s);
  EXPECT_EQ(w.model().gridItems.size(), 1);

  // Home: the shown entry.
  w.Menu_Folder_Click(5);
  EXPECT_EQ(setting("HOME"), u"D\\Films"_s);
}

TEST_F(ItemActions, GatheringTheRootSkipsNamesTheFolderHolds) {
  video("", "r1", true);
  video("", "r2");
  clip('D', "Movies/r2.avi");  // the folder's own r2
  const QByteArray ownR2 = box.read("drive_D/Movies/r2.avi");
  catalog::Form1 w;
  open(w, "D");
  ASSERT_EQ(w.model().gridItems.size(), 2);

  // On a root entry the same menu item gathers the videos of the root into a folder instead of
  // renaming. It asks for the name and then, as Movies exists, for confirmation.
  dialogs.inputAnswers = {u"Movies"_s};
  dialogs.messageAnswers = {IdYes};
  w.Menu_Folder_Click(0);
  const auto& asked = dialogs.shown[0];
  // The count is taken before names are compared: r2 is included in the two although it stays
  // behind.
  EXPECT_EQ(asked.text, u"2個のAVIﾌｧｲﾙを指定ﾌｫﾙﾀﾞに移動します"_s);
  EXPECT_EQ(asked.title, u"D::  Folder Name"_s);
  EXPECT_EQ(dialogs.shown[1].text, u"D:\\Movies は既に存在します。よろしいですか？"_s);
  EXPECT_EQ(dialogs.texts().last(), u"『D:\\Movies』に同じ名前のﾌｧｲﾙがあるので、次のﾌｧｲﾙは移動しませんでした。\nr2.avi"_s);
  // All five files of r1 have to arrive, while r2 must still be in the root together with its
  // thumbnail.
  for (const char* f : {"drive_D/Movies/r1.avi", "drive_D/Movies/r1.txt", "drive_D/Movies/r1.mcr",
                        "drive_C/Cat/0000D15C/Movies/r1.bmp", "drive_C/Cat/0000D15C/Movies/r1.txt",
                        "drive_D/r2.avi", "drive_C/Cat/0000D15C/r2.bmp"})
    EXPECT_TRUE(QFileInfo::exists(box.file(f))) << f;
  EXPECT_FALSE(QFileInfo::exists(host('D', "r1.avi")));
  EXPECT_EQ(box.read("drive_D/Movies/r2.avi"), ownR2);
  // The disk's tree knows the folder: the list shows it, and it is shown.
  EXPECT_EQ(entries(w), QStringList({u"■D"_s, u"■D\\Movies"_s}));
  EXPECT_EQ(w.model().currentName(), u"D\\Movies"_s);
}

TEST_F(ItemActions, DragOffersTheFilesAndCommentsOnlyWhenTheDropTookThem) {
  video("Movies", "a", true);
  setSetting("ﾄﾞﾗｯｸﾞでｺﾒﾝﾄ", "1");
  setSetting("ﾄﾞﾗｯｸﾞｺﾒﾝﾄ", u"CD-Rﾊﾞｯｸｱｯﾌﾟ済"_s);
  catalog::Form1 w;
  open(w, "D\\Movies");
  // The replacement for the drag captures both variables by reference: each press refills offered,
  // and a new value in answer changes the outcome of the next press.
  QList<QUrl> offered;
  Qt::DropAction answer = Qt::IgnoreAction;
  // Takes the place of the real drag, which would need a drop target. The callback owns the data
  // it is given and must delete it.
  w.runDrag = [&](QMimeData* data) {
    offered = data->urls();
    delete data;
    return answer;
  };
  press(w, Qt::LeftButton, 60, 60, Qt::ControlModifier);
  // The video comes first, then the files beside it; the catalog's thumbnail and info file are not
  // offered.
  EXPECT_EQ(offered, QList<QUrl>({QUrl::fromLocalFile(host('D', "Movies/a.avi")), QUrl::fromLocalFile(host('D', "Movies/a.txt")),
                                  QUrl::fromLocalFile(host('D', "Movies/a.mcr"))}));
  EXPECT_EQ(catalog::items::readComment(u"C:\\Cat\\0000D15C\\Movies\\a.txt"_s), QString());  // cancelled
  answer = Qt::CopyAction;
  // Two accepted drops add the comment twice, joined by a slash: an equal comment already present
  // does not prevent another.
  press(w, Qt::LeftButton, 60, 60, Qt::ControlModifier);
  press(w, Qt::LeftButton, 60, 60, Qt::ControlModifier);
  EXPECT_EQ(catalog::items::readComment(u"C:\\Cat\\0000D15C\\Movies\\a.txt"_s), u"CD-Rﾊﾞｯｸｱｯﾌﾟ済/CD-Rﾊﾞｯｸｱｯﾌﾟ済"_s);
  EXPECT_TRUE(players().isEmpty());  // a drag plays nothing
}

TEST_F(ItemActions, RemakeDeletesTheJpegOnlyOnceTheNewPictureIsThere) {
  video("Movies", "a");
  // The catalog now holds a JPEG and no bitmap, so the remade picture gets a different name and
  // the old file has to be removed separately.
  QFile::rename(catalogHost("0000D15C/Movies/a.bmp"), catalogHost("0000D15C/Movies/a.jpg"));
  catalog::Form1 w;
  open(w, "D\\Movies");
  // Stand-ins for the player: one closed without saving, one that saves the picture.
  box.write(kProg + "/quits", "#!/bin/sh\nexit 0\n");
  // As the player does: the picture is written beside its place and renamed into it.
  const QString target = catalogHost("0000D15C/Movies/a.bmp");
  box.write(kProg + "/saves", ("#!/bin/sh\ncp '" + box.file("picture.bmp") + "' '" + target + ".new' && mv '" +
                               target + ".new' '" + target + "'\n").toUtf8());
  QImage(160, 120, QImage::Format_RGB32).save(box.file("picture.bmp"), "BMP");
  for (const char* s : {"quits", "saves"})
    QFile::setPermissions(box.file(kProg + "/" + s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  w.model().paths.playerProgram = box.file(kProg + "/quits");
  choose(w, 0);
  w.click_pic_Click(u"カタログ再作成"_s);
  // The player runs beside the form, so the result may be checked only after the form has noticed
  // its end.
  ASSERT_TRUE(testsupport::waitFor([&] { return !w.remaking(); }));
  // A player that ends without a picture must cost nothing: the old thumbnail stays and no
  // conversion becomes due.
  EXPECT_TRUE(QFileInfo::exists(catalogHost("0000D15C/Movies/a.jpg")));
  EXPECT_FALSE(w.model().converterPending);

  w.model().paths.playerProgram = box.file(kProg + "/saves");
  w.click_pic_Click(u"カタログ再作成"_s);
  ASSERT_TRUE(testsupport::waitFor([&] { return !w.remaking(); }));
  EXPECT_FALSE(QFileInfo::exists(catalogHost("0000D15C/Movies/a.jpg")));
  EXPECT_TRUE(QFileInfo::exists(catalogHost("0000D15C/Movies/a.bmp")));
  EXPECT_TRUE(w.model().converterPending);
  // The grid must point to the new file as well, since the JPEG it named before is gone.
  EXPECT_EQ(w.model().gridItems[0].thumbnail, u"a.bmp"_s);
}

TEST_F(ItemActions, TheEditorStandInGetsTheKeysAndThePath) {
  video("Movies", "a");
  box.write("drive_C/VSTUDIO2/VEDITOR.EXE", "MZ");
  const QString record = box.file("editor.txt");
  qputenv("EDITOR_STANDIN_RECORD", QFile::encodeName(record));
  qputenv("QO_WINE", QFile::encodeName(QStringLiteral(EDITOR_STANDIN)));
  setSetting("VSTUDIO2", u"C:\\VSTUDIO2\\VEDITOR.EXE"_s);
  {
    catalog::Form1 w;
    open(w, "D\\Movies");
    ASSERT_TRUE(w.click_pic->actions().at(0)->isVisible());
    choose(w, 0);
    w.click_pic_Click(u"ビデオ編集"_s);
    // Driving the editor with keys continues after the click has returned; editing() stays true
    // until it is over.
    ASSERT_TRUE(testsupport::waitFor([&] { return !w.editing(); }, std::chrono::seconds(40)));
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" | ").toStdString();
  }
  // The path is the last line of the record, so its presence shows that the earlier lines are
  // written too.
  ASSERT_TRUE(testsupport::waitFor([&] { return box.read("editor.txt").contains("path="); }));
  // Wine shows the host's root as drive Z, so /x/a.avi becomes Z:\x\a.avi.
  const QString wine = "Z:" + QString(host('D', "Movies/a.avi")).replace('/', '\\');
  EXPECT_EQ(QString::fromUtf8(box.read("editor.txt")),
            "args=" + box.file("drive_C/VSTUDIO2/VEDITOR.EXE") + "\nkeys=Alt+C,L,V\npath=" + wine + "\n");

  // A Linux editor gets the video's path as its argument.
  QFile::remove(record);
  QFile::copy(QStringLiteral(EDITOR_STANDIN), box.file("drive_C/VSTUDIO2/cutter"));
  setSetting("VSTUDIO2", u"C:\\VSTUDIO2\\cutter"_s);
  {
    catalog::Form1 w;
    open(w, "D\\Movies");
    choose(w, 0);
    w.click_pic_Click(u"ビデオ編集"_s);
    ASSERT_TRUE(testsupport::waitFor([&] { return QFileInfo::exists(record); }));
  }
  // With a native editor the record has only the argument line: no keys are sent, and the path
  // keeps its host form.
  EXPECT_EQ(QString::fromUtf8(box.read("editor.txt")), "args=" + host('D', "Movies/a.avi") + "\n");

  // No editor: the item is hidden.
  setSetting("VSTUDIO2", u"C:\\VSTUDIO2\\GONE.EXE"_s);
  catalog::Form1 w;
  open(w, "D\\Movies");
  EXPECT_FALSE(w.click_pic->actions().at(0)->isVisible());
  // The environment belongs to the whole process, so values left behind would reach the tests that
  // run later.
  qunsetenv("QO_WINE");
  qunsetenv("EDITOR_STANDIN_RECORD");
}

TEST_F(ItemActions, AWriteProtectedMediumKeepsItsVideos) {
  video("Movies", "a");
  catalog::Form1 w;
  open(w, "D\\Movies");
  const QStringList start = tree();
  // The owner's write bit cleared on the drive's root stands for a locked card.
  QFile::setPermissions(driveHost('D'), QFile::ReadOwner | QFile::ExeOwner);
  choose(w, 0);
  // Only the root lost its write bit; Movies itself could still be written. The refusal therefore
  // comes from the program's own check of the drive and not from a failed file operation.
  for (const QString& c : {u"移動"_s, u"削除"_s}) {
    w.click_pic_Click(c);
    EXPECT_EQ(dialogs.texts().last(), u"このﾒﾃﾞｨｱはﾌﾟﾛﾃｸﾄされています。"_s) << c.toStdString();
  }
  QFile::setPermissions(driveHost('D'), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_EQ(w.model().writeState, catalog::WriteProtected);
  EXPECT_EQ(tree(), start);
}

TEST_F(ItemActions, FolderAndHelpMenusOpenTheFolderTheCatalogAndTheHelpText) {
  video("Movies", "a");
  // The desktop's programs: a recorder of what they were asked to open.
  box.write("bin/record", ("#!/bin/sh\necho \"$*\" >> '" + box.file("opened.txt") + "'\n").toUtf8());
  QFile::setPermissions(box.file("bin/record"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // The program replaces {file} and {line} before starting the command. The words open and edit
  // are fixed parts that show in the record which of the two commands was used.
  qputenv("QO_OPEN", QFile::encodeName(box.file("bin/record") + " open {file}"));
  qputenv("QO_EDITOR", QFile::encodeName(box.file("bin/record") + " edit {file} {line}"));
  // The help text is opened as a copy in the cache directory, so this keeps that copy inside the
  // sandbox.
  qputenv("XDG_CACHE_HOME", QFile::encodeName(box.file("cache")));
  box.write(kProg + "/ORBELLE.jpg", "JPEG");
  catalog::Form1 w;
  open(w, "D\\Movies");
  const QList<QAction*> help = w.Menu_Help->actions();
  ASSERT_GE(help.size(), 5);
  EXPECT_EQ(help[3]->text(), u"はじめに"_s);
  // The number in an action's name is not its position in the menu: the action at position 3 is
  // called Menu_Help(4).
  EXPECT_EQ(help[3]->objectName(), u"Menu_Help(4)"_s);
  w.Menu_Folder_Click(2);
  w.Menu_Folder_Click(3);
  w.Menu_Help_Click(1);
  w.Menu_Help_Click(5);  // "カタログ一覧", line 8 of the help text
  const QStringList expected = {"open " + host('D', "Movies/"), "open " + catalogHost("0000D15C/Movies/"),
                                "open " + programFolder() + "/ORBELLE.jpg",
                                "edit " + box.file("cache") + "/quorvix/help/ORBELLE.txt 8"};  // its UTF-8 copy
  // The recorders run as separate processes and may finish in any order, so the lines are sorted
  // before comparing. Doubled slashes from joined paths are reduced to one, as they name the same
  // file.
  auto opened = [&] {
    QStringList lines = QString::fromUtf8(box.read("opened.txt")).split('\n', Qt::SkipEmptyParts);
    for (QString& l : lines) l.replace("//", "/");
    lines.sort();
    return lines;
  };
  EXPECT_TRUE(testsupport::waitFor([&] { return opened().size() == expected.size(); }));
  EXPECT_EQ(opened(), sorted(expected));
  qunsetenv("QO_OPEN");
  qunsetenv("QO_EDITOR");
  qunsetenv("XDG_CACHE_HOME");
}

TEST_F(ItemActions, MediumAwayOpensOnlyTheInformationWindow) {
  video("Movies", "a");
  catalog::Form1 w;
  open(w, "D\\Movies");
  // Changed after loading, so the grid still has its thumbnails while the folder of the videos is
  // unknown.
  w.model().sel.videoFolder.clear();  // as for a disk that is not attached
  w.model().sel.section = u"FIX"_s;
  press(w, Qt::RightButton, 60, 60);
  const QList<QAction*> a = w.click_pic->actions();
  // The right press has opened the menu; it is closed here so that it does not catch the mouse
  // presses that follow.
  w.click_pic->hide();
  for (int i : {0, 1, 7, 8, 9}) EXPECT_FALSE(a[i]->isEnabled()) << i;
  for (int i : {2, 3, 5}) EXPECT_TRUE(a[i]->isEnabled()) << i;
  EXPECT_EQ(w.windowTitle(), u"Orbelle"_s);
  press(w, Qt::LeftButton, 60, 60);
  EXPECT_TRUE(players().isEmpty());
  // The handler is called directly, past the disabled menu items, to show that each action checks
  // for the medium itself.
  for (const QString& c : {u"コピー"_s, u"移動"_s, u"削除"_s, u"カタログ再作成"_s, u"ビデオ編集"_s}) {
    w.click_pic_Click(c);
    EXPECT_EQ(dialogs.texts().last(), u"このﾒﾃﾞｨｱは外されています"_s) << c.toStdString();
  }
  // Actions are told apart by their caption, so a text that matches none ends in the message about
  // a mismatched menu name.
  w.click_pic_Click(u"閉じる"_s);
  EXPECT_EQ(dialogs.texts().last(), u"ﾌﾟﾛｸﾞﾗﾑｴﾗｰ：ﾒﾆｭｰ名称不一致=閉じる"_s);
}

}  // namespace
