// Disk registration through Disk_Ent.ini: register, rename, remove, reorder, free space.
#include "catalog/logic/DiskRegistry.h"
#include "catalog/logic/DriveEntry.h"
#include "catalog/store/DiskEntry.h"
#include "catalog/store/DiskInfo.h"
#include "tests/support/catalog_sandbox.h"

namespace {

using namespace catalog;
using catalogtest::CatalogSandbox;
using namespace Qt::Literals::StringLiterals;

// Each test starts from a hand-made catalog: a fixed C and two removable drives, drive maps filled
// in directly instead of by a scan, and a small Disk_Ent.ini. The tests change that file through
// the registry and store functions, then compare its whole text, its backup and the catalog
// directories. The maps and the drives must name the same serials, or the checks for a mounted
// disk would fail for the wrong reason.
class Registry : public CatalogSandbox {
 protected:
  CatalogPaths paths;
  DriveMaps maps;
  void SetUp() override {
    setDrives({{'C', "FIX", "0000C0DE"}, {'E', "REMOVE", "AB12CD34"}, {'F', "REMOVE", "0000F00F"}});
    useCatalogFolder();
    paths.catalogFolder = catalogFolder();
    paths.diskEntryFile = catalogFolder() + "Disk_Ent.ini";
    maps.fixedMap = {{"C", "0000C0DE"}};
    maps.removableMap = {{"E", "AB12CD34"}, {"F", "0000F00F"}};
    // 11111111 is a registered disk with root flag 1 and count 01; 22222222 has an empty value, so
    // its line exists but names no disk.
    writeEntry(u"[FIX]\r\n0000C0DE=100C\r\n[REMOVE]\r\n11111111=101MUSIC01\r\n22222222=\r\n"_s);
  }
  // Writes the file directly, not through the store, so a test can set up any starting state.
  void writeEntry(const QString& text) { box.write("drive_C/Cat/Disk_Ent.ini", platform::codepage::toCp932(text)); }
  // A backup that cannot be opened gives an empty string, so a comparison with real text fails.
  QString bakText() const {
    QFile f(catalogHost("Disk_Ent.Bak"));
    return f.open(QIODevice::ReadOnly) ? platform::codepage::fromCp932(f.readAll()) : QString();
  }
};

TEST_F(Registry, NicknamesAreCheckedOnRegisterAndRename) {
  // Typed text is put in upper case and loses its backslash here; nicknameRefusal takes names as
  // they are.
  EXPECT_EQ(typedNickname(u"music02\\x"_s), u"MUSIC02X"_s);
  struct Case {
    const char16_t* nickname;
    // Serial of the disk that may keep the name, as in a rename; empty when no disk is exempt.
    const char* except;
    const char16_t* refusal;  // empty: accepted
  } cases[] = {
      {u"", "", u"ディスクに名前を付けて下さい。"},
      {u"MUSIC01", "", u"『MUSIC01』は既に登録済みです。"},
      {u"C", "AB12CD34", u"『C』は既に登録済みです。"},  // the other section's disk counts too
      {u"MUSIC01", "11111111", u""},                      // a disk keeps its own name
      {u"music01", "", u""},                               // case-sensitive
      {u"A\\B", "", u"名前に『\\』や制御文字は使えません。"},
      {u"A\nB", "", u"名前に『\\』や制御文字は使えません。"},
      {u"😀", "", u"名前に使えない文字が含まれています。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.nickname).toStdString());
    EXPECT_EQ(nicknameRefusal(paths.diskEntryFile, QString::fromUtf16(c.nickname), c.except),
              QString::fromUtf16(c.refusal));
  }
}

TEST_F(Registry, RegisteringChecksNameMediumAndDrive) {
  QString drive;
  EXPECT_EQ(registrationRefusal(paths, maps, "REMOVE", "AB12CD34", "MUSIC01", &drive), u"『MUSIC01』は既に登録済みです。"_s);
  EXPECT_EQ(registrationRefusal(paths, maps, "REMOVE", "AB12CD34", "X\\Y", &drive), u"名前に『\\』や制御文字は使えません。"_s);
  // AB12CD34 is only in the removable map, so asking for it under FIX finds no mounted disk.
  EXPECT_TRUE(registrationRefusal(paths, maps, "FIX", "AB12CD34", "NEW", &drive).startsWith(u"選択されたディスクは装着されていません。\n"_s));
  eject('F');
  // The lower-case serial still matches F in the map, so the refusal is about the ejected drive
  // and not an absent disk.
  EXPECT_EQ(registrationRefusal(paths, maps, "REMOVE", "0000f00f", "NEW", &drive), u"ドライブ F の準備ができていません。"_s);
  ASSERT_EQ(registrationRefusal(paths, maps, "REMOVE", "AB12CD34", "MOVIE05", &drive), QString());
  EXPECT_EQ(drive, "E");
  // The registration itself is the drive entry: a disk without videos is refused by it.
  EXPECT_EQ(driveEntry(paths, drive, "AB12CD34", "REMOVE", "MOVIE05"), 1);
  clip('E', "MOVIES/a.avi");
  EXPECT_EQ(driveEntry(paths, drive, "AB12CD34", "REMOVE", "MOVIE05"), 0);
  // 001 means no video in the root and one folder with videos.
  EXPECT_EQ(store::readDiskValue(paths.diskEntryFile, "REMOVE", "AB12CD34"), u"001MOVIE05"_s);
  EXPECT_TRUE(QFileInfo(catalogHost("AB12CD34/MOVIES")).isDir());
}

TEST_F(Registry, RenameKeepsFlagAndCountAndTheBackup) {
  const QString before = diskEntryText();
  EXPECT_EQ(renameDisk(paths, "REMOVE", "11111111", "MUSIC02"), QString());
  EXPECT_EQ(store::readDiskValue(paths.diskEntryFile, "REMOVE", "11111111"), u"101MUSIC02"_s);
  // Holds only while the rename is a single write: a second one would replace the backup with the
  // already renamed text.
  EXPECT_EQ(bakText(), before);
  EXPECT_EQ(renameDisk(paths, "REMOVE", "11111111", "C"), u"『C』は既に登録済みです。"_s);
  EXPECT_EQ(renameDisk(paths, "REMOVE", "11111111", "A\\B"), u"名前に『\\』や制御文字は使えません。"_s);
  EXPECT_EQ(renameDisk(paths, "REMOVE", "22222222", "NEW"), u"このディスクは登録されていません。"_s);
  // None of the three refused renames has touched the line.
  EXPECT_EQ(store::readDiskValue(paths.diskEntryFile, "REMOVE", "11111111"), u"101MUSIC02"_s);
}

TEST_F(Registry, RemoveEmptiesTheLineAndTheCatalog) {
  box.write("drive_C/Cat/11111111/a.txt", "x");
  EXPECT_FALSE(removalAsks(paths, "11111111"));  // one entry only: no question
  box.write("drive_C/Cat/11111111/MOVIES/b.txt", "x");
  EXPECT_TRUE(removalAsks(paths, "11111111"));
  common::TextWorkList work;
  ASSERT_TRUE(removeDisk(paths, "REMOVE", "11111111", work));
  EXPECT_FALSE(QFileInfo::exists(catalogHost("11111111")));
  // The key stays with an empty value, so the other lines keep their text and place.
  EXPECT_EQ(diskEntryText(), u"[FIX]\r\n0000C0DE=100C\r\n[REMOVE]\r\n11111111=\r\n22222222=\r\n"_s);
  EXPECT_TRUE(registeredDisks(paths.diskEntryFile).size() == 1);
}

TEST_F(Registry, ReorderKeepsWhatWasWrittenMeanwhile) {
  writeEntry(u"[FIX]\r\n0000C0DE=100C\r\n0000D15C=100D\r\n\r\n[REMOVE]\r\n11111111=101MUSIC01\r\n"
             u"22222222=\r\n33333333=101MUSIC03\r\n"_s);
  // Headings are items too, shown with a leading backslash; the blank line and the empty 22222222
  // are left out.
  const QList<store::OrderItem> shown = store::readDiskOrder(paths.diskEntryFile);
  QStringList texts, lines;
  for (const auto& o : shown) texts << o.text, lines << o.line;
  EXPECT_EQ(texts, QStringList({"\\[FIX]", "C", "D", "\\[REMOVE]", "MUSIC01", "MUSIC03"}));
  // The window moves D up and MUSIC03 up...
  lines.swapItemsAt(1, 2);
  lines.swapItemsAt(4, 5);
  // ...while a registration and a rename are written.
  ASSERT_TRUE(store::writeDiskValue(paths.diskEntryFile, "REMOVE", "AB12CD34", "100MOVIE05"));
  // The lines taken earlier still say MUSIC01, so the reorder must match by serial and not write
  // its old text back.
  ASSERT_TRUE(store::writeDiskValue(paths.diskEntryFile, "REMOVE", "11111111", "101MUSIC1B"));
  const QString before = diskEntryText();
  ASSERT_TRUE(store::applyDiskOrder(paths.diskEntryFile, lines));
  // The unshown lines hold their places: 22222222 stays between the two swapped disks, and the new
  // AB12CD34 stays last.
  EXPECT_EQ(diskEntryText(), u"[FIX]\r\n0000D15C=100D\r\n0000C0DE=100C\r\n\r\n[REMOVE]\r\n33333333=101MUSIC03\r\n"
                             u"22222222=\r\n11111111=101MUSIC1B\r\nAB12CD34=100MOVIE05\r\n"_s);
  EXPECT_EQ(bakText(), before);
}

TEST_F(Registry, ReorderMovesLinesWithTheirBytes) {
  // A hand-edited nickname holding bytes that are no CP932 ("\xE9\x31") keeps them.
  const QByteArray file = "[REMOVE]\r\n11111111=101A\xE9\x31\r\n22222222=101B\r\n";
  // Raw bytes are written here because writeEntry encodes from a QString, which cannot carry the
  // invalid pair.
  box.write("drive_C/Cat/Disk_Ent.ini", file);
  QStringList lines;
  for (const auto& o : store::readDiskOrder(paths.diskEntryFile)) lines << o.line;
  ASSERT_EQ(lines.size(), 3);
  lines.swapItemsAt(1, 2);
  ASSERT_TRUE(store::applyDiskOrder(paths.diskEntryFile, lines));
  // Compared as bytes, since decoding could hide a changed one.
  EXPECT_EQ(box.read("drive_C/Cat/Disk_Ent.ini"), QByteArray("[REMOVE]\r\n22222222=101B\r\n11111111=101A\xE9\x31\r\n"));
}

TEST_F(Registry, FreeSpaceListIsWideAndLargestFirst) {
  writeEntry(u"[FIX]\r\n0000C0DE=100C\r\n[REMOVE]\r\n11111111=101NAME\r\n33333333=101BIG\r\n"_s);
  box.mkdir("drive_C/Cat/11111111");
  box.mkdir("drive_C/Cat/33333333");
  ASSERT_TRUE(store::writeDiskSpace(store::diskInfFile(paths.catalogFolder, "11111111"), {1536.0 * 1024 * 1024, 0}));
  ASSERT_TRUE(store::writeDiskMemo(store::diskInfFile(paths.catalogFolder, "11111111"), "backup"));
  ASSERT_TRUE(store::writeDiskSpace(store::diskInfFile(paths.catalogFolder, "33333333"), {3.0e12, 0}));
  // The callback gives the free space of a mounted drive in bytes, so the result does not depend
  // on the real disk.
  const auto items = freeSpaceList(paths, {{"C", "0000C0DE"}}, [](const QString&) { return 2048.0 * 1024 * 1024; });
  ASSERT_EQ(items.size(), 3);
  // 3.0e12 / 1048576 is about 2861022.95, cut to one decimal and padded to 12 characters.
  EXPECT_EQ(items[0].text, u"   2861022.9MByte - ○BIG"_s);  // over 1 TB: not cut
  EXPECT_EQ(items[1].text, u"      2048.0MByte - □Cﾄﾞﾗｲﾌﾞ (AVIﾌｧｲﾙの保存に不使用)"_s);
  EXPECT_EQ(items[2].text, u"      1536.0MByte - ○NAME (backup)"_s);
  EXPECT_EQ(items[2].serial, "11111111");
  // The nickname is taken back out of the shown text, without the mark in front and the memo in
  // brackets.
  EXPECT_EQ(freeSpaceNickname(items[2].text), "NAME");
  EXPECT_EQ(freeSpaceNickname(items[0].text), "BIG");
}

}  // namespace
