// The catalog's store: Disk_Ent.ini, disk identity, the drive entry and the list built from them.
#include "catalog/logic/CatalogList.h"
#include "catalog/logic/CatalogModel.h"
#include "catalog/logic/DriveEntry.h"
#include "catalog/store/DiskEntry.h"
#include "catalog/store/DiskInfo.h"
#include "common/VideoTypes.h"
#include "platform/files.h"
#include "tests/support/capabilities.h"
#include "tests/support/catalog_sandbox.h"

namespace {

using namespace catalog;
using catalogtest::CatalogSandbox;
using namespace Qt::Literals::StringLiterals;

using testsupport::NoReadOverride;

QStringList texts(const QList<ListEntry>& entries) {
  QStringList out;
  for (const ListEntry& e : entries) out << e.text();
  return out;
}

class Store : public CatalogSandbox {
 protected:
  CatalogPaths paths;
  void SetUp() override {
    setDrives({{'C', "FIX", "0000C0DE"}, {'D', "FIX", "0000D15C"}, {'E', "REMOVE", "AB12CD34"},
               {'Q', "CDROM", "11223344", "MOVIES"}});
    useCatalogFolder();
    paths.catalogFolder = catalogFolder();
    paths.diskEntryFile = catalogFolder() + "Disk_Ent.ini";
    ASSERT_TRUE(store::ensureDiskEntryFile(paths.diskEntryFile));
  }
  bool catalogDirExists(const QString& relative) const { return QFileInfo(catalogHost(relative)).isDir(); }
};

TEST_F(Store, DiskEntryLinesRoundTrip) {
  struct Case {
    const char* section;
    const char* serial;
    store::DiskValue value;
    const char16_t* stored;
    int countBack;
  } cases[] = {
      {"FIX", "0000C0DE", {true, 0, "C"}, u"100C", 0},
      {"FIX", "0000D15C", {false, 1, u"データ"_s}, u"001データ", 1},
      {"REMOVE", "AB12CD34", {true, 99, u"ＭＯ１"_s}, u"199ＭＯ１", 99},
      {"REMOVE", "MOVIES00", {false, 150, u"映画"_s}, u"099映画", 99},  // capped, not "50"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.serial);
    ASSERT_TRUE(store::writeDiskValue(paths.diskEntryFile, c.section, c.serial, store::formatValue(c.value)));
    EXPECT_EQ(store::readDiskValue(paths.diskEntryFile, c.section, c.serial), QString::fromUtf16(c.stored));
    const store::DiskValue back = store::parseValue(QString::fromUtf16(c.stored));
    EXPECT_EQ(back.root, c.value.root);
    EXPECT_EQ(back.count, c.countBack);
    EXPECT_EQ(back.nickname, c.value.nickname);
    QString section;
    EXPECT_EQ(store::serial_to_nicname(paths.diskEntryFile, c.serial, &section), c.value.nickname);
    EXPECT_EQ(section, c.section);
    EXPECT_EQ(store::nicname_to_serial(paths.diskEntryFile, c.section, c.value.nickname), c.serial);
  }
  EXPECT_EQ(diskEntryText(), QString::fromUtf16(u"[FIX]\r\n0000C0DE=100C\r\n0000D15C=001データ\r\n"
                                                u"[REMOVE]\r\nAB12CD34=199ＭＯ１\r\nMOVIES00=099映画\r\n"));
  // The file before the last write is kept beside it.
  QFile bak(catalogHost("Disk_Ent.Bak"));
  ASSERT_TRUE(bak.open(QIODevice::ReadOnly));
  EXPECT_EQ(platform::codepage::fromCp932(bak.readAll()),
            QString::fromUtf16(u"[FIX]\r\n0000C0DE=100C\r\n0000D15C=001データ\r\n[REMOVE]\r\nAB12CD34=199ＭＯ１\r\n"));
  // Empty values and the serial 00000000 are no disks; nicknames are looked up per section.
  ASSERT_TRUE(store::writeDiskValue(paths.diskEntryFile, "FIX", "0000D15C", ""));
  ASSERT_TRUE(store::writeDiskValue(paths.diskEntryFile, "FIX", "00000000", "100Z"));
  QStringList serials;
  for (const auto& l : store::readDiskLines(paths.diskEntryFile)) serials << l.serial;
  EXPECT_EQ(serials, QStringList({"0000C0DE", "AB12CD34", "MOVIES00"}));
  EXPECT_EQ(store::serial_to_nicname(paths.diskEntryFile, "0000D15C"), "");
  EXPECT_EQ(store::nicname_to_serial(paths.diskEntryFile, "FIX", u"ＭＯ１"_s), "");
}

TEST_F(Store, ANulInAStoredValueIsDroppedAndTheValueWritesBack) {
  const QByteArray file("[FIX]\r\nAAAA1111=105ab\0cd\r\n[REMOVE]\r\n", 37);
  ASSERT_TRUE(platform::files::replaceFile(catalogHost("Disk_Ent.ini"), file));
  const QString value = store::readDiskValue(paths.diskEntryFile, u"FIX"_s, u"AAAA1111"_s);
  EXPECT_EQ(value, u"105abcd"_s);
  ASSERT_EQ(store::readDiskLines(paths.diskEntryFile).size(), 1);
  EXPECT_EQ(store::readDiskLines(paths.diskEntryFile)[0].value, u"105abcd"_s);
  EXPECT_TRUE(store::writeDiskValue(paths.diskEntryFile, u"FIX"_s, u"AAAA1111"_s, value));
  EXPECT_TRUE(store::writeDiskValue(paths.diskEntryFile, u"FIX"_s, u"AAAA1111"_s,
                                    store::withNickname(value, QString(u"x"_s) + QChar(0) + u"y"_s)));
  EXPECT_EQ(store::readDiskValue(paths.diskEntryFile, u"FIX"_s, u"AAAA1111"_s), u"105xy"_s);
}

TEST(DiskValue, DecodingTable) {
  // One rule for every reader (the list, the search, renaming, the drive entry).
  struct Case {
    const char16_t* value;
    bool root;
    int count;
    const char16_t* nickname;
    const char16_t* renamed;  // withNickname(value, "N")
  } cases[] = {
      {u"100C", true, 0, u"C", u"100N"},
      {u"012データ", false, 12, u"データ", u"012N"},
      {u"199ＭＯ１", true, 99, u"ＭＯ１", u"199N"},
      {u"", false, 0, u"", u"000N"},
      {u"1", true, 0, u"", u"100N"},     // short: a rename does not glue the name to "1"
      {u"15", true, 5, u"", u"105N"},
      {u"105", true, 5, u"", u"105N"},
      {u"x05A", false, 5, u"A", u"005N"},  // a root flag that is no digit is no root
      {u"2-1A", true, 0, u"A", u"100N"},   // never a negative count
      {u"0abA B", false, 0, u"A B", u"000N"},
      {u"000=x[y]", false, 0, u"=x[y]", u"000N"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.value).toStdString());
    const store::DiskValue v = store::parseValue(QString::fromUtf16(c.value));
    EXPECT_EQ(v.root, c.root);
    EXPECT_EQ(v.count, c.count);
    EXPECT_EQ(v.nickname, QString::fromUtf16(c.nickname));
    EXPECT_EQ(store::withNickname(QString::fromUtf16(c.value), u"N"_s), QString::fromUtf16(c.renamed));
  }
}

TEST_F(Store, DisksAreFoundUnderFixThenRemove) {
  ASSERT_TRUE(store::writeDiskValue(paths.diskEntryFile, "REMOVE", "AB12CD34", "012ＭＯ"));
  ASSERT_TRUE(store::writeDiskValue(paths.diskEntryFile, "FIX", "AB12CD34", "100固定"));
  QString section;
  auto disk = store::findDisk(paths.diskEntryFile, "AB12CD34", &section);
  ASSERT_TRUE(disk);
  EXPECT_EQ(section, "FIX");
  EXPECT_EQ(disk->nickname, u"固定"_s);
  ASSERT_TRUE(store::writeDiskValue(paths.diskEntryFile, "FIX", "AB12CD34", ""));
  disk = store::findDisk(paths.diskEntryFile, "AB12CD34", &section);
  ASSERT_TRUE(disk);
  EXPECT_EQ(section, "REMOVE");
  EXPECT_EQ(disk->count, 12);
  EXPECT_FALSE(store::findDisk(paths.diskEntryFile, "0000D15C"));
}

TEST_F(Store, UnsafeLabelsAreNotUsedAsSerials) {
  struct Case {
    const char16_t* label;
    const char* serial;
  } cases[] = {
      {u"MOVIES", "MOVIES00"},        {u"ABC", "ABC00000"},
      {u"ISO9660", "11223344"},       {u"", "11223344"},
      {u"A=B", "11223344"},           {u"[DISK]", "11223344"},
      {u"..\\..\\x", "11223344"},     {u"../etc", "11223344"},
      {u"A\tB", "11223344"},          {u"映画の記録ディスク１", "\xE6\x98\xA0\xE7\x94\xBB\xE3\x81\xAE\xE8\xA8\x98\xE9\x8C\xB2\xE3\x83\x87\xE3\x82\xA3\xE3\x82\xB9"},
  };
  for (const Case& c : cases) {
    const QString label = QString::fromUtf16(c.label);
    SCOPED_TRACE(label.toStdString());
    setDrives({{'C', "FIX", "0000C0DE"}, {'Q', "CDROM", "11223344", label}});
    const QString expected = QString::fromUtf8(c.serial).left(8);
    EXPECT_EQ(Get_Serial_CDROM_then_Vol("Q"), expected);
    EXPECT_EQ(store::isSafeSerial(expected), true);
  }
  // A removable disk is known by its volume serial whatever its label.
  setDrives({{'C', "FIX", "0000C0DE"}, {'E', "REMOVE", "AB12CD34", "MOVIES"}});
  EXPECT_EQ(Get_Serial_CDROM_then_Vol("E"), "AB12CD34");
  // A value with an unsafe serial is never written.
  EXPECT_FALSE(store::writeDiskValue(paths.diskEntryFile, "REMOVE", "A=B00000", "100x"));
}

TEST_F(Store, DriveEntryMirrorsTheFoldersWithVideos) {
  clip('D', "root.avi");
  clip('D', "MOVIES/a.avi");
  clip('D', "Winnt2/b.avi");
  clip('D', "winnt/c.avi");      // the system folder is never catalogued
  mkdir('D', "Empty");           // no video: no directory
  box.write(driveRelative('D') + "/Texts/readme.txt", "x");
  // Left from before: a folder now gone, and one whose name differs only in case.
  box.mkdir("drive_C/Cat/0000D15C/Gone");
  box.write("drive_C/Cat/0000D15C/Gone/g.bmp", "BM");
  box.mkdir("drive_C/Cat/0000D15C/movies");

  EXPECT_EQ(driveEntry(paths, "D", "0000D15C", "FIX", {}), 0);
  EXPECT_EQ(store::readDiskValue(paths.diskEntryFile, "FIX", "0000D15C"), "102D");
  EXPECT_TRUE(catalogDirExists("0000D15C/MOVIES"));
  EXPECT_TRUE(catalogDirExists("0000D15C/Winnt2"));
  for (const char* gone : {"0000D15C/winnt", "0000D15C/Empty", "0000D15C/Texts", "0000D15C/Gone",
                           "0000D15C/movies"})
    EXPECT_FALSE(catalogDirExists(gone)) << gone;

  // A given nickname is kept on the next entry without one.
  EXPECT_EQ(driveEntry(paths, "D", "0000D15C", "FIX", u"データ"_s), 0);
  EXPECT_EQ(driveEntry(paths, "D", "0000D15C", "FIX", {}), 0);
  EXPECT_EQ(store::readDiskValue(paths.diskEntryFile, "FIX", "0000D15C"), u"102データ"_s);

  // Every video deleted: the line is emptied and the catalog directory goes with its memo.
  ASSERT_TRUE(store::writeDiskMemo(store::diskInfFile(paths.catalogFolder, "0000D15C"), "memo"));
  for (const char* f : {"root.avi", "MOVIES/a.avi", "Winnt2/b.avi"}) QFile::remove(host('D', f));
  EXPECT_EQ(driveEntry(paths, "D", "0000D15C", "FIX", {}), 1);
  EXPECT_EQ(store::readDiskValue(paths.diskEntryFile, "FIX", "0000D15C"), "");
  EXPECT_FALSE(catalogDirExists("0000D15C"));
}

TEST_F(Store, HundredFoldersAreStoredAsNinetyNine) {
  for (int i = 0; i < 100; ++i) clip('D', QString("F%1/v.avi").arg(i, 3, 10, QChar('0')));
  EXPECT_EQ(driveEntry(paths, "D", "0000D15C", "FIX", {}), 0);
  EXPECT_EQ(store::readDiskValue(paths.diskEntryFile, "FIX", "0000D15C"), "099D");
  // The list comes from the catalog directories: all 100 folders are there.
  const CatalogEntries e = buildCatalogEntries(paths.catalogFolder, paths.diskEntryFile, {{"D", "0000D15C"}}, {});
  EXPECT_EQ(e.entries.size(), 100);
}

TEST_F(Store, ALetterTakenByAnotherDiskGetsTheSerialAdded) {
  ASSERT_TRUE(store::writeDiskValue(paths.diskEntryFile, "FIX", "0BADF00D", "100D"));
  clip('D', "x.avi");
  EXPECT_EQ(driveEntry(paths, "D", "0000D15C", "FIX", {}), 0);
  EXPECT_EQ(store::readDiskValue(paths.diskEntryFile, "FIX", "0000D15C"), "100D(0000D15C)");
  EXPECT_EQ(store::nicname_to_serial(paths.diskEntryFile, "FIX", "D(0000D15C)"), "0000D15C");
  EXPECT_EQ(store::nicname_to_serial(paths.diskEntryFile, "FIX", "D"), "0BADF00D");
}

TEST_F(Store, WhatCannotBeListedIsLeftAlone) {
  clip('D', "MOVIES/a.avi");
  clip('D', "Locked/b.avi");
  ASSERT_EQ(driveEntry(paths, "D", "0000D15C", "FIX", {}), 0);
  box.write("drive_C/Cat/0000D15C/Locked/b.bmp", "BM");
  box.write("drive_C/Cat/0000D15C/Locked/b.txt", "[AVI]\r\nmark=★\r\n");
  NoReadOverride noOverride;
  ASSERT_TRUE(noOverride.ok());
  // A folder that cannot be listed keeps its catalog directory and still counts.
  QFile::setPermissions(host('D', "Locked"), QFileDevice::Permissions());
  EXPECT_EQ(driveEntry(paths, "D", "0000D15C", "FIX", {}), 0);
  EXPECT_TRUE(QFileInfo::exists(catalogHost("0000D15C/Locked/b.bmp")));
  EXPECT_EQ(store::readDiskValue(paths.diskEntryFile, "FIX", "0000D15C"), "002D");
  // The update button's rule deletes nothing on a failed listing either.
  EXPECT_FALSE(updateButtonEnabled(catalogFolder() + "0000D15C\\Locked\\", "D:\\Locked\\"));
  EXPECT_TRUE(QFileInfo::exists(catalogHost("0000D15C/Locked/b.bmp")));
  // A root that cannot be listed changes nothing at all.
  const QString before = diskEntryText();
  QFile::setPermissions(driveHost('D'), QFileDevice::Permissions());
  EXPECT_EQ(driveEntry(paths, "D", "0000D15C", "FIX", {}), 0);
  EXPECT_EQ(diskEntryText(), before);
  EXPECT_TRUE(catalogDirExists("0000D15C/MOVIES"));
  QFile::setPermissions(driveHost('D'), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  QFile::setPermissions(host('D', "Locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(Store, UpdateButtonFollowsThumbnailsAndVideos) {
  const QString dir = catalogFolder() + "0000D15C\\V\\";
  box.mkdir("drive_C/Cat/0000D15C/V");
  mkdir('D', "V");
  struct Case {
    QStringList thumbs, videos;
    bool enabled;
    QStringList thumbsLeft;
  } cases[] = {
      {{}, {}, false, {}},
      {{}, {"a.avi"}, true, {}},
      {{"a.bmp"}, {"a.avi"}, false, {"a.bmp"}},
      {{"A.JPG"}, {"a.avi"}, false, {"A.JPG"}},
      {{"a.bmp", "b.bmp"}, {"a.avi"}, true, {"a.bmp", "b.bmp"}},
      {{"a.bmp"}, {"a.avi", "c.avi"}, true, {"a.bmp"}},
      // Bases pair up by exact spelling first, then in other letters, in any listing order.
      {{"b.bmp", "Clip.bmp", "a.jpg", "clip.bmp"}, {"CLIP.avi", "A.avi", "clip.avi", "B.AVI"}, false,
       {"Clip.bmp", "a.jpg", "b.bmp", "clip.bmp"}},
      {{"Clip.bmp", "clip.jpg"}, {"clip.avi"}, true, {"Clip.bmp", "clip.jpg"}},
      {{"Clip.bmp"}, {"clip.avi", "CLIP.avi"}, true, {"Clip.bmp"}},
      // Every video gone: the update has them to take away (the button only asks; the update
      // deletes).
      {{"a.bmp", "b.jpg"}, {}, true, {"a.bmp", "b.jpg"}},
      // Videos of one base and different extensions: the update makes nothing for them (it
      // reports them), so they alone leave it disabled; a thumbnail made before the second
      // came stays. Other videos count as ever.
      {{}, {"twin.avi", "Twin.MP4"}, false, {}},
      {{"twin.bmp"}, {"twin.avi", "twin.mp4"}, false, {"twin.bmp"}},
      {{}, {"twin.avi", "twin.mp4", "b.avi"}, true, {}},
      {{"b.bmp", "twin.bmp"}, {"twin.avi", "twin.mp4", "b.mp4"}, false, {"b.bmp", "twin.bmp"}},
      {{"b.bmp"}, {"twin.avi", "twin.mp4", "b.mp4", "c.avi"}, true, {"b.bmp"}},
  };
  common::setVideoTypes({"AVI", "MP4"});
  for (const Case& c : cases) {
    QDir(catalogHost("0000D15C/V")).removeRecursively();
    QDir(host('D', "V")).removeRecursively();
    box.mkdir("drive_C/Cat/0000D15C/V");
    mkdir('D', "V");
    for (const QString& t : c.thumbs) {
      box.write("drive_C/Cat/0000D15C/V/" + t, "BM");
      box.write("drive_C/Cat/0000D15C/V/" + t.left(t.size() - 4) + ".txt", "[AVI]\r\n");
    }
    for (const QString& v : c.videos) box.write(driveRelative('D') + "/V/" + v, "RIFF");
    EXPECT_EQ(updateButtonEnabled(dir, "D:\\V\\"), c.enabled) << c.thumbs.join(',').toStdString();
    QStringList left = QDir(catalogHost("0000D15C/V")).entryList({"*.bmp", "*.jpg", "*.JPG"}, QDir::Files);
    left.removeDuplicates();
    left.sort();  // in code order, whatever the listing's collation
    EXPECT_EQ(left, c.thumbsLeft);
    if (c.thumbsLeft.isEmpty()) {
      EXPECT_TRUE(QDir(catalogHost("0000D15C/V")).entryList(QDir::Files).isEmpty());
    }
  }
  common::setVideoTypes(common::kCatalogVideoTypes);
  EXPECT_FALSE(updateButtonEnabled(dir, ""));                       // disk not present
  EXPECT_TRUE(updateButtonEnabled(catalogFolder() + "NEW\\", "D:\\V\\"));  // no directory yet
}

// The values read once for all disks answer as the reader of one key does, on a file with
// sections and keys in other letters, a section met twice, a key met twice and "=" in a value.
TEST_F(Store, DiskValuesAnswerAsTheSingleRead) {
  box.write("drive_C/Cat/Disk_Ent.ini",
            platform::codepage::toCp932(u"[fix]\r\n5CA10000=001Ａ\r\n0000D15C=\r\n0000D15C=102Later\r\n\r\n"
                                        u"[REMOVE]\r\n0000d15c=101Removable\r\nAB12CD34=1==x\r\n"
                                        u"[ＦＩＸ]\r\nCAFEBABE=001Ignored\r\n[Other]\r\n11111111=x\r\n"_s));
  const store::DiskValues values(paths.diskEntryFile);
  const QStringList sections = {"FIX", "fix", "REMOVE", "Other", "Missing"};
  const QStringList serials = {"5CA10000", "5ca10000", "0000D15C", "AB12CD34", "CAFEBABE", "11111111", "NONE0000"};
  for (const QString& section : sections)
    for (const QString& serial : serials)
      EXPECT_EQ(values.value(section, serial), common::INI_Read_Text(paths.diskEntryFile, section, serial, 0))
          << section.toStdString() << " " << serial.toStdString();
  EXPECT_EQ(values.value("FIX", "5ca10000"), u"001Ａ"_s);
  EXPECT_EQ(values.value("FIX", "CAFEBABE"), "");  // in the second [FIX], which is not read
  EXPECT_EQ(values.value("REMOVE", "AB12CD34"), "1==x");
  struct Case {
    const char* serial;
    const char16_t* nickname;
    const char* section;
  } cases[] = {
      {"5CA10000", u"Ａ", "FIX"},
      {"0000D15C", u"Removable", "REMOVE"},  // its first [FIX] line is empty
      {"AB12CD34", u"x", "REMOVE"},
      {"11111111", u"", ""},
  };
  for (const Case& c : cases) {
    QString section, single;
    EXPECT_EQ(values.nickname(c.serial, &section), QString::fromUtf16(c.nickname)) << c.serial;
    EXPECT_EQ(section, c.section);
    EXPECT_EQ(store::serial_to_nicname(paths.diskEntryFile, c.serial, &single), QString::fromUtf16(c.nickname));
    EXPECT_EQ(single, c.section);
  }
  EXPECT_EQ(store::DiskValues(catalogFolder() + "Missing.ini").value("FIX", "5CA10000"), "");
}

// A folder of thousands, listed in an order unlike the videos' own: one thumbnail missing or
// one too many is still seen.
TEST_F(Store, UpdateButtonInALargeFolder) {
  const QString dir = catalogFolder() + "0000D15C\\BIG\\";
  box.mkdir("drive_C/Cat/0000D15C/BIG");
  mkdir('D', "BIG");
  const int n = 2000;
  for (int i = 0; i < n; ++i) {
    box.write(driveRelative('D') + QString("/BIG/clip%1.avi").arg(i), "");
    box.write(QString("drive_C/Cat/0000D15C/BIG/CLIP%1.jpg").arg(n - 1 - i), "");
  }
  EXPECT_FALSE(updateButtonEnabled(dir, "D:\\BIG\\"));
  QFile::remove(catalogHost("0000D15C/BIG/CLIP1234.jpg"));
  EXPECT_TRUE(updateButtonEnabled(dir, "D:\\BIG\\"));
  box.write("drive_C/Cat/0000D15C/BIG/clip1234.bmp", "");
  EXPECT_FALSE(updateButtonEnabled(dir, "D:\\BIG\\"));
  box.write("drive_C/Cat/0000D15C/BIG/gone.bmp", "");
  EXPECT_TRUE(updateButtonEnabled(dir, "D:\\BIG\\"));
  EXPECT_TRUE(QFileInfo::exists(catalogHost("0000D15C/BIG/gone.bmp")));  // only counted, never deleted
}

TEST_F(Store, ListEntriesAndRemovableFlips) {
  ASSERT_TRUE(store::writeDiskValue(paths.diskEntryFile, "FIX", "0000C0DE", "105Sys"));
  ASSERT_TRUE(store::writeDiskValue(paths.diskEntryFile, "FIX", "0BADF00D", "001Old"));
  ASSERT_TRUE(store::writeDiskValue(paths.diskEntryFile, "FIX", "0000D15C", ""));
  ASSERT_TRUE(store::writeDiskValue(paths.diskEntryFile, "REMOVE", "AB12CD34", u"001ＭＯ"_s));
  box.mkdir("drive_C/Cat/0000C0DE/A");
  box.mkdir("drive_C/Cat/0000C0DE/B");
  box.mkdir("drive_C/Cat/0BADF00D/X");
  box.mkdir("drive_C/Cat/AB12CD34/Clips");
  const CatalogEntries e = buildCatalogEntries(paths.catalogFolder, paths.diskEntryFile, {{"C", "0000C0DE"}}, {});
  EXPECT_EQ(texts(e.entries), QStringList({u"■Sys"_s, u"■Sys\\A"_s, u"■Sys\\B"_s, u"□Old\\X"_s, u"○ＭＯ\\Clips"_s}));
  EXPECT_EQ(e.firstRemovableIndex, 4);
  // A removable disk in a drive of the map is marked present from the start.
  EXPECT_EQ(texts(buildCatalogEntries(paths.catalogFolder, paths.diskEntryFile, {{"C", "0000C0DE"}},
                                      {{"E", "ab12cd34"}}).entries).last(),
            u"●ＭＯ\\Clips"_s);

  // Each entry says what it names: no text is taken apart again.
  const ListEntry mo = e.entries[4];
  EXPECT_EQ(mo, (ListEntry{u"○"_s, u"ＭＯ"_s, u"Clips"_s, u"REMOVE"_s, u"AB12CD34"_s}));
  EXPECT_EQ(mo.name(), u"ＭＯ\\Clips"_s);
  EXPECT_EQ(e.entries[0].folder, u""_s);
  EXPECT_EQ(e.entries[0].name(), u"Sys"_s);
  EXPECT_EQ(e.entries[3].section, "FIX");
  EXPECT_EQ(driveInMap({{"C", "0000C0DE"}, {"E", "AB12CD34"}}, "AB12CD34"), "E");
  EXPECT_EQ(driveInMap({{"E", "AB12CD34"}}, "ab12cd34"), "E");
  EXPECT_EQ(driveInMap({{"C", "0000C0DE"}}, "AB12CD34"), "");
  EXPECT_EQ(driveInMap({{"C", "0000C0DE"}}, ""), "");

  auto flips = removableFlips(e.entries, e.firstRemovableIndex, {{"E", "AB12CD34"}});
  ASSERT_EQ(flips.size(), 1);
  EXPECT_EQ(flips[0].index, 4);
  EXPECT_EQ(flips[0].mark, u"●"_s);
  EXPECT_TRUE(flips[0].inserted);
  QList<ListEntry> now = e.entries;
  now[4].mark = flips[0].mark;
  EXPECT_TRUE(removableFlips(now, e.firstRemovableIndex, {{"E", "AB12CD34"}}).isEmpty());
  flips = removableFlips(now, e.firstRemovableIndex, {});
  ASSERT_EQ(flips.size(), 1);
  EXPECT_EQ(flips[0].mark, u"○"_s);
  EXPECT_FALSE(flips[0].inserted);
}

TEST_F(Store, StartUpScanAndMediaMap) {
  clip('C', "Clips/a.avi");
  clip('C', "proc/p.avi");  // the root file system's pseudo folders are never scanned
  clip('D', "d.avi");
  const ScanResult r = scanDrives(paths);
  EXPECT_EQ(r.fixedMap, DriveMap({{"C", "0000C0DE"}, {"D", "0000D15C"}}));
  EXPECT_EQ(r.removableLetters, "EQ");
  EXPECT_EQ(r.failedLetters, "");
  EXPECT_EQ(store::readDiskValue(paths.diskEntryFile, "FIX", "0000C0DE"), "001C");
  EXPECT_EQ(store::readDiskValue(paths.diskEntryFile, "FIX", "0000D15C"), "100D");
  EXPECT_FALSE(catalogDirExists("0000C0DE/proc"));

  DriveMaps maps{r.fixedMap, r.removableLetters, enabledLetters(r.removableLetters, "1"), {}, {}};
  EXPECT_EQ(maps.enabledRemovable, "EQ");
  EXPECT_EQ(enabledLetters("EQ", "01"), "Q");
  EXPECT_EQ(currentRemovableMap(maps), DriveMap({{"E", "AB12CD34"}, {"Q", "MOVIES00"}}));
  eject('E');
  EXPECT_EQ(currentRemovableMap(maps), DriveMap({{"Q", "MOVIES00"}}));
  maps.enabledRemovable = "E";
  insert('E');
  EXPECT_EQ(currentRemovableMap(maps), DriveMap({{"E", "AB12CD34"}}));
}

TEST_F(Store, AnEmptyMountPointHoldsNoDisk) {
  // E: is declared a mount point; its folder exists but nothing is mounted on it.
  QSaveFile f(box.file(kProg + "/drives.ini"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QString("[Table]\r\nBuiltin=0\r\n[A]\r\nKind=REMOVE\r\n[C]\r\nFolder=%1\r\nKind=FIX\r\nSerial=0000C0DE\r\n"
                  "[E]\r\nFolder=%2\r\nKind=FIX\r\nSerial=AB12CD34\r\nMount=1\r\n")
              .arg(driveHost('C'), driveHost('E'))
              .toUtf8());
  ASSERT_TRUE(f.commit());
  common::ResetDriveState();
  insert('E');
  clip('C', "a.avi");
  box.mkdir("drive_C/Cat/AB12CD34/Kept");
  ASSERT_TRUE(store::writeDiskValue(paths.diskEntryFile, "FIX", "AB12CD34", "001E"));
  const ScanResult r = scanDrives(paths);
  EXPECT_EQ(r.failedLetters, "E");
  EXPECT_EQ(common::Media_Check("E"), 0);
  EXPECT_TRUE(catalogDirExists("AB12CD34/Kept"));
  EXPECT_EQ(store::readDiskValue(paths.diskEntryFile, "FIX", "AB12CD34"), "001E");
}

}  // namespace

namespace {

// The model: the shown entry and the one before it, a mark changed in place, busy scopes that
// nest, each change told once.
TEST(CatalogModelState, HistoryMarksAndBusy) {
  CatalogModel m;
  QStringList told;
  QObject::connect(&m, &CatalogModel::entriesChanged, [&] { told << "list"; });
  QObject::connect(&m, &CatalogModel::entryChanged, [&](int i) { told << QString("mark %1").arg(i); });
  QObject::connect(&m, &CatalogModel::currentChanged, [&](int i) { told << QString("shown %1").arg(i); });
  QObject::connect(&m, &CatalogModel::busyChanged, [&](bool b) { told << (b ? "busy" : "free"); });
  m.setEntries({{u"■"_s, u"C"_s, u"Clips"_s, u"FIX"_s, u"0000C0DE"_s},
                {u"○"_s, u"ＭＯ"_s, {}, u"REMOVE"_s, u"AB12CD34"_s}},
               1);
  EXPECT_EQ(m.current(), -1);
  EXPECT_EQ(m.currentName(), u""_s);
  m.setCurrent(0);
  m.setCurrent(0);  // the same entry: no change
  m.setCurrent(1);
  EXPECT_EQ(m.current(), 1);
  EXPECT_EQ(m.previous(), 0);
  EXPECT_EQ(m.currentName(), u"ＭＯ"_s);
  EXPECT_EQ(m.indexOfName(u"C\\Clips"_s), 0);
  EXPECT_EQ(m.indexOfName(u"C"_s), -1);
  m.setCurrent(5);  // out of range: nothing
  EXPECT_EQ(m.current(), 1);
  m.setMark(1, u"●"_s);
  m.setMark(1, u"●"_s);
  m.setMark(7, u"●"_s);
  EXPECT_EQ(m.entry(1).text(), u"●ＭＯ"_s);
  {
    CatalogModel::BusyScope outer(m);
    CatalogModel::BusyScope inner(m);
    EXPECT_TRUE(m.isBusy());
  }
  EXPECT_FALSE(m.isBusy());
  m.setEntries({}, 0);  // a new list: nothing shown, no history
  EXPECT_EQ(m.current(), -1);
  EXPECT_EQ(m.previous(), -1);
  EXPECT_EQ(told, QStringList({"list", "shown 0", "shown 1", "mark 1", "busy", "free", "list"}));
}

}  // namespace
