// Choosing a list entry and the removable-disk monitor's tick, and the model's change signals:
// the main window's list handlers without a window.
#include "catalog/logic/CatalogModel.h"
#include "catalog/logic/EntryChoice.h"

#include <gtest/gtest.h>

namespace {

using namespace catalog;
using namespace Qt::Literals::StringLiterals;

// Each row gives an entry, the serial stored for its disk now and the selection expected from
// both. The first row has the serial in lower case while the drive map holds 0000D15C: drive D is
// still found, and the catalog directory keeps the spelling it was given.
TEST(EntryChoice, ChoosingAnEntrySetsUpItsFolders) {
  const DriveMap fixed = {{u"C"_s, u"0000C0DE"_s}, {u"D"_s, u"0000D15C"_s}};
  struct Case {
    ListEntry entry;
    QString serial;  // as Disk_Ent.ini holds it now
    EntryChoice::Fault fault;
    QString videoFolder, catalogDir;
  } cases[] = {
      {{kMarkFixed, u"DATA"_s, {}, u"FIX"_s, u"0000d15c"_s}, u"0000d15c"_s, EntryChoice::None, u"D:\\"_s,
       u"C:\\Cat\\0000d15c\\"_s},
      {{kMarkFixed, u"DATA"_s, u"Movies"_s, u"FIX"_s, u"0000D15C"_s}, u"0000D15C"_s, EntryChoice::None,
       u"D:\\Movies\\"_s, u"C:\\Cat\\0000D15C\\Movies\\"_s},
      // A fixed disk whose drive went since the scan: shown, without its videos.
      {{kMarkFixed, u"OLD"_s, {}, u"FIX"_s, u"12345678"_s}, u"12345678"_s, EntryChoice::DriveGone, {},
       u"C:\\Cat\\12345678\\"_s},
      // An away or removable disk: the removable monitor finds its folder, not the choice.
      {{kMarkFixedAway, u"OLD"_s, {}, u"FIX"_s, u"12345678"_s}, u"12345678"_s, EntryChoice::None, {},
       u"C:\\Cat\\12345678\\"_s},
      {{kMarkRemove, u"MOVIE05"_s, u"Trip"_s, u"REMOVE"_s, u"AB12CD34"_s}, u"AB12CD34"_s, EntryChoice::None, {},
       u"C:\\Cat\\AB12CD34\\Trip\\"_s},
      // Another copy of the program removed the disk from Disk_Ent.ini.
      {{kMarkFixed, u"DATA"_s, {}, u"FIX"_s, u"0000D15C"_s}, {}, EntryChoice::SerialUnknown, {}, {}},
  };
  // Nickname, folder and section are expected from the entry in every row, even where the choice
  // reports a fault.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry.text().toStdString());
    // The stored serial is passed beside the entry because the two can disagree: in the last row
    // the entry still has 0000D15C and the stored one is empty, which gives SerialUnknown and no
    // folders.
    const EntryChoice r = chooseEntry(c.entry, c.serial, u"C:\\Cat\\"_s, fixed);
    EXPECT_EQ(r.fault, c.fault);
    EXPECT_EQ(r.sel.videoFolder, c.videoFolder);
    EXPECT_EQ(r.sel.catalogDir, c.catalogDir);
    EXPECT_EQ(r.sel.nickname, c.entry.nickname);
    EXPECT_EQ(r.sel.folderName, c.entry.folder);
    EXPECT_EQ(r.sel.section, c.entry.section);
    // With no serial there is no disk directory to name, so the path must stay empty rather than
    // become C:\Cat\\Disk_Inf.ini.
    EXPECT_EQ(r.sel.diskInfFile, c.serial.isEmpty() ? QString() : u"C:\\Cat\\"_s + c.serial + u"\\Disk_Inf.ini"_s);
  }
}

// The map goes from letter to serial, so the disk is searched for by value. A folder name is added
// to the root with a closing backslash, and a serial that no drive holds gives an empty path.
TEST(EntryChoice, ARemovableDiskIsFoundInTheMapByItsSerialInAnyCase) {
  Selection s;
  s.serial = u"ab12cd34"_s;
  EXPECT_EQ(removableFolder(s, {{u"E"_s, u"AB12CD34"_s}}), u"E:\\"_s);
  s.folderName = u"Trip"_s;
  EXPECT_EQ(removableFolder(s, {{u"Q"_s, u"11223344"_s}, {u"E"_s, u"AB12CD34"_s}}), u"E:\\Trip\\"_s);
  EXPECT_EQ(removableFolder(s, {{u"Q"_s, u"11223344"_s}}), QString());
  EXPECT_EQ(removableFolder(s, {}), QString());
}

// Runs one monitor step on plain data: the state before, the letters mounted now and a fake probe
// in place of real drives. A test changes inDrives or before, calls tick and reads the returned
// state and flips.
class DriveTickTest : public ::testing::Test {
 protected:
  // Two removable disks, each with a root entry and a folder; a fixed disk first.
  QList<ListEntry> entries = {{kMarkFixed, u"DATA"_s, {}, u"FIX"_s, u"0000D15C"_s},
                              {kMarkRemoveAway, u"MOVIE05"_s, {}, u"REMOVE"_s, u"AB12CD34"_s},
                              {kMarkRemoveAway, u"MOVIE05"_s, u"Trip"_s, u"REMOVE"_s, u"AB12CD34"_s},
                              {kMarkRemove, u"CD1"_s, {}, u"REMOVE"_s, u"11223344"_s}};
  DriveMaps before;
  QStringList probed;  // the enabled letters each probe was asked about
  DriveMap inDrives;   // what the probe finds

  // Both letters are enabled but only Q holds a disk, which matches the marks in entries. The
  // current and previous maps start equal, so a step without changes has nothing to report.
  void SetUp() override {
    before.removableLetters = u"EQ"_s;
    before.enabledRemovable = u"EQ"_s;
    before.removableMap = before.previousRemovableMap = {{u"Q"_s, u"11223344"_s}};
    inDrives = before.removableMap;
  }
  DriveTick tick(const QString& lettersNow, bool autoShow) {
    // The probe answers only for the enabled letters it is handed, so a disk in a disabled drive
    // stays unseen even when inDrives holds it.
    return driveTick(before, lettersNow, [this](const DriveMaps& d) {
      probed << d.enabledRemovable;
      DriveMap out;
      for (auto it = inDrives.cbegin(); it != inDrives.cend(); ++it)
        if (d.enabledRemovable.contains(it.key())) out.insert(it.key(), it.value());
      // The 1 is the index of the first removable entry, behind the one fixed disk; it must follow
      // if entries is reordered.
      return out;
    }, entries, 1, autoShow);
  }
};

TEST_F(DriveTickTest, NothingChangedFlipsNothing) {
  const DriveTick t = tick(u"EQ"_s, true);
  EXPECT_FALSE(t.changed);
  EXPECT_TRUE(t.flips.isEmpty());
  EXPECT_EQ(t.show, -1);
  EXPECT_EQ(t.drives, before);
}

// The serial is in lower case here and in upper case in the entries, yet both entries of the disk
// flip. The second round starts from the same state, so a step must hand back its new state and
// leave before as it was.
TEST_F(DriveTickTest, ADiskPutInFlipsItsEntriesAndShowsTheFirstOneWhenAsked) {
  inDrives.insert(u"E"_s, u"ab12cd34"_s);
  for (bool autoShow : {false, true}) {
    const DriveTick t = tick(u"EQ"_s, autoShow);
    EXPECT_TRUE(t.changed);
    ASSERT_EQ(t.flips.size(), 2);
    EXPECT_EQ(t.flips[0].index, 1);
    EXPECT_EQ(t.flips[0].mark, kMarkRemove);
    EXPECT_TRUE(t.flips[0].inserted);
    EXPECT_EQ(t.flips[1].index, 2);
    EXPECT_EQ(t.show, autoShow ? 1 : -1);
    EXPECT_EQ(t.drives.removableMap, inDrives);
    EXPECT_EQ(t.drives.previousRemovableMap, inDrives);
  }
}

TEST_F(DriveTickTest, ADiskTakenOutFlipsBackAndShowsNothing) {
  inDrives.clear();
  const DriveTick t = tick(u"EQ"_s, true);
  EXPECT_TRUE(t.changed);
  ASSERT_EQ(t.flips.size(), 1);
  EXPECT_EQ(t.flips[0].index, 3);
  EXPECT_EQ(t.flips[0].mark, kMarkRemoveAway);
  EXPECT_FALSE(t.flips[0].inserted);
  EXPECT_EQ(t.show, -1);
}

TEST_F(DriveTickTest, ADisabledLetterStaysDisabledAndANewLetterIsWatched) {
  before.enabledRemovable = u"Q"_s;  // E disabled in the settings window
  inDrives.insert(u"E"_s, u"AB12CD34"_s);
  inDrives.insert(u"F"_s, u"55667788"_s);
  // E was known and not enabled, so it stays out; F was not known and joins. EFQ therefore becomes
  // FQ, and this is settled before the probe runs.
  const DriveTick t = tick(u"EFQ"_s, true);
  EXPECT_EQ(probed, QStringList{u"FQ"_s});
  EXPECT_EQ(t.drives.removableLetters, u"EFQ"_s);
  EXPECT_EQ(t.drives.enabledRemovable, u"FQ"_s);
  EXPECT_TRUE(t.changed);  // F holds a disk the list does not know
  EXPECT_TRUE(t.flips.isEmpty());
  // A letter whose mount went is no longer probed.
  probed.clear();
  // This step starts from before again, where only Q is enabled. Q is no longer mounted and E
  // stays disabled, so the probe gets no letters, the map comes back empty and the entry of disk
  // 11223344 flips to away.
  const DriveTick gone = tick(u"E"_s, true);
  EXPECT_EQ(gone.drives.enabledRemovable, u""_s);
  EXPECT_EQ(probed, QStringList{u""_s});
  ASSERT_EQ(gone.flips.size(), 1);
  EXPECT_EQ(gone.flips[0].index, 3);
}

TEST(CatalogModelSignals, EachSetterTellsItsChangeOnceAndOnlyWhenTheValueChanges) {
  CatalogModel m;
  int paths = 0, drives = 0, options = 0, selection = 0, grid = 0;
  QStringList status;
  QObject::connect(&m, &CatalogModel::pathsChanged, [&] { ++paths; });
  QObject::connect(&m, &CatalogModel::drivesChanged, [&] { ++drives; });
  QObject::connect(&m, &CatalogModel::optionsChanged, [&] { ++options; });
  QObject::connect(&m, &CatalogModel::selectionChanged, [&] { ++selection; });
  QObject::connect(&m, &CatalogModel::gridChanged, [&] { ++grid; });
  QObject::connect(&m, &CatalogModel::itemStatusChanged, [&](const QString& t) { status << t; });
  CatalogPaths p;
  p.catalogFolder = u"C:\\Cat\\"_s;
  m.setPaths(p);
  m.setPaths(p);
  EXPECT_EQ(paths, 1);
  EXPECT_EQ(m.paths(), p);

  DriveMaps d;
  d.removableLetters = u"E"_s;
  m.setDrives(d);
  m.setDrives(d);
  EXPECT_EQ(drives, 1);

  m.setDisplayMode(DisplaySmall);  // the default: no change
  EXPECT_EQ(options, 0);
  m.setDisplayMode(DisplayLarge);
  m.setMarks({u"★"_s});
  m.setComments({u"旅行"_s});
  m.setAutoShow(true);
  m.setHomeEntry(u"DATA"_s);
  m.setRemovableIntervalSec(6);
  m.setConverterPending(true);
  BarSettings b;
  b.fileSizeBarMB = 400;
  m.setBars(b);
  // One signal for each of the eight calls since the display mode became large; the call with the
  // default mode added none.
  EXPECT_EQ(options, 8);
  EXPECT_EQ(m.bars().fileSizeBarMB, 400);

  Selection s;
  s.videoFolder = u"E:\\"_s;
  m.setSelection(s);
  // The folder already has this value, so the count stays at 1; clearing it and setting the write
  // state then bring it to 3.
  m.setVideoFolder(u"E:\\"_s);
  EXPECT_EQ(selection, 1);
  m.setVideoFolder(QString());
  m.setWriteState(Writable);
  EXPECT_EQ(selection, 3);
  EXPECT_EQ(m.sel().videoFolder, QString());

  m.setGridItems({GridItem{u"a.bmp"_s, {}, {}, 0}, GridItem{u"b.jpg"_s, {}, {}, 0}}, true);
  m.setPlayState(1, 1);
  m.setPlayState(1, 1);
  m.setPlayState(2, 1);  // no such item
  m.setLastPlayed(1);
  // Filling the grid, the first play state and the last played item count; the repeated state and
  // the index past the end do not.
  EXPECT_EQ(grid, 3);
  EXPECT_TRUE(m.gridTruncated());
  EXPECT_EQ(m.gridItems()[1].playState, 1);
  // Items are looked up by file name without regard to letter case.
  EXPECT_EQ(m.itemOf(u"B.JPG"_s), 1);

  m.setItemStatus(u"コピーしています"_s);
  m.setItemStatus(u"コピーしています"_s);
  EXPECT_EQ(status, QStringList{u"コピーしています"_s});
}

}  // namespace
