// The file information window's logic: the item's files, the information text, the new name and
// date checks, read-only, the magnifier, the title drum, and renaming a video with its side files.
#include "catalog/logic/InfoView.h"
#include "common/VideoTypes.h"
#include "catalog/logic/VideoRename.h"

#include "platform/windows.h"
#include "tests/support/catalog_sandbox.h"

#include <array>

namespace {

using namespace catalog;
using namespace Qt::Literals::StringLiterals;

// Runs the information window's logic against real files in a sandbox, with the catalog folder on
// drive C and the video folder on drive D. A test lays out files with the helpers, lets itemFiles
// turn the selection and a thumbnail name into paths, and hands these to the text or rename
// functions. Renaming takes two steps: planRename lists the moves and any conflict, then
// renameVideo carries the plan out, or refuses it, and reports where the files are now. Results
// are checked both in the returned values and in the folder listings.
class InfoView : public catalogtest::CatalogSandbox {
 protected:
  // The shared starting point; a test that needs an absent medium or another section copies it and
  // changes the copy.
  Selection sel;
  void SetUp() override {
    setDrives({{'C', "FIX", "0000C0DE"}, {'D', "FIX", "1C2D3E4F"}});
    sel.catalogDir = u"C:\\Cat\\1C2D3E4F\\CLIP\\"_s;
    sel.videoFolder = u"D:\\CLIP\\"_s;
    sel.serial = u"1C2D3E4F"_s;
    sel.section = u"FIX"_s;
    mkdir('C', "Cat/1C2D3E4F/CLIP");
    mkdir('D', "CLIP");
  }
  void catalogFile(const QString& name, const QByteArray& bytes = "x") {
    box.write(driveRelative('C') + "/Cat/1C2D3E4F/CLIP/" + name, bytes);
  }
  void videoFile(const QString& name, const QByteArray& bytes = "x") {
    box.write(driveRelative('D') + "/CLIP/" + name, bytes);
  }
  // Puts the section line before the given keys and encodes the whole as CP932, which the
  // half-width kana values need in order to be read back correctly.
  void infoFile(const QString& keys) { catalogFile(u"A.txt"_s, platform::codepage::toCp932(u"[AVI]\r\n"_s + keys)); }
  // Listings are sorted by name, so they can be compared with a plain list in the tests below.
  QStringList catalogNames() const { return QDir(host('C', "Cat/1C2D3E4F/CLIP")).entryList(QDir::Files, QDir::Name); }
  QStringList videoNames() const { return QDir(host('D', "CLIP")).entryList(QDir::Files, QDir::Name); }
};

TEST_F(InfoView, ItemFilesFollowTheDisk) {
  catalogFile("A.bmp");
  videoFile("A.AVI");
  videoFile("a.mcr");
  info::ItemFiles f = info::itemFiles(sel, u"A.bmp"_s, 3);
  EXPECT_EQ(f.item, 3);
  EXPECT_EQ(f.thumbnail, u"C:\\Cat\\1C2D3E4F\\CLIP\\A.bmp"_s);
  // The info path is derived from the thumbnail's name and is given although no A.txt exists; the
  // video's own info file, in contrast, stays empty when it is missing.
  EXPECT_EQ(f.catalogInfo, u"C:\\Cat\\1C2D3E4F\\CLIP\\A.txt"_s);
  EXPECT_EQ(f.video, u"D:\\CLIP\\A.AVI"_s);  // as the disk spells it
  EXPECT_EQ(f.videoInfo, u""_s);
  // Found as a.mcr on the disk, but reported with the item's own base name.
  EXPECT_EQ(f.macro, u"D:\\CLIP\\A.mcr"_s);
  EXPECT_EQ(f.videoName(), u"A.AVI"_s);
  // An empty video folder stands for a medium that is not inserted. The video's name can then only
  // be formed from the thumbnail's base and the default extension, while the paths beside the
  // video stay empty.
  Selection away = sel;
  away.videoFolder.clear();
  f = info::itemFiles(away, u"A.bmp"_s, 0);
  EXPECT_FALSE(f.mediumPresent());
  EXPECT_EQ(f.videoName(), u"A.avi"_s);
  EXPECT_EQ(f.macro, u""_s);
}

TEST_F(InfoView, InformationText) {
  const QString media = u"メディア： 固定ﾃﾞｨｽｸ、ｼﾘｱﾙNo.1C2D3E4F\r\n"_s;
  // Each case gives the info file's keys and the text after the media line. Lines depend on their
  // values: a file size that is 0 or missing drops the file line, and zero sound values are left
  // out. 12582912 / 1048576 gives the 12.0 MByte of the first case.
  const struct {
    const char16_t* keys;  // empty: no info file
    bool present;
    int16_t writeState;
    const char16_t* rest;  // after the media line
  } cases[] = {
      {u"filesize=12582912\r\ntimes= 63.4\r\npicsize=320x240\r\nframes=951\r\nframerate=15\r\ncodec=iv32\r\n", true,
       Writable,
       u"        D:\\CLIP\\(書き込み可)\r\nファイル： 12582912ﾊﾞｲﾄ(12.0MByte)\r\nビデオ： 1分3.4秒、320x240\r\n"
       u"        951ﾌﾚｰﾑ、15ﾌﾚｰﾑ/秒、iv32\r\n"},
      {u"times= 59.9\r\npicsize=160x120\r\n", true, WriteProtected,
       u"        D:\\CLIP\\(ﾗｲﾄﾌﾟﾛﾃｸﾄ)\r\nビデオ： 59.9秒、160x120\r\n        ﾌﾚｰﾑ、ﾌﾚｰﾑ/秒、\r\n"},
      {u"times= 125\r\nfilesize=0\r\nAbit=16\r\nAmono/ste=ｽﾃﾚｵ\r\nAsample=0\r\n", true, WriteUntested,
       u"        D:\\CLIP\\\r\nビデオ： 2分5.0秒、\r\n        ﾌﾚｰﾑ、ﾌﾚｰﾑ/秒、\r\nオーディオ： 16ﾋﾞｯﾄ、ｽﾃﾚｵ\r\n"},
      {u"times=\r\nAsample=22050\r\nAbit=8\r\nAmono/ste=ﾓﾉﾗﾙ\r\n", false, Writable,
       u"        (ﾒﾃﾞｨｱ未装着)\r\nビデオ： 0.0秒、\r\n        ﾌﾚｰﾑ、ﾌﾚｰﾑ/秒、\r\nオーディオ： 22.05kHz、8ﾋﾞｯﾄ、ﾓﾉﾗﾙ\r\n"},
      // a container with a header of its own: codec as users know it, sound of six channels
      {u"times= 4\r\npicsize=160x120\r\nframes=100\r\nframerate=25\r\ncodec=HEVC\r\nAsample=48000\r\n"
       u"Amono/ste=6ch\r\nAbit=0\r\n", true, Writable,
       u"        D:\\CLIP\\(書き込み可)\r\nビデオ： 4.0秒、160x120\r\n        100ﾌﾚｰﾑ、25ﾌﾚｰﾑ/秒、HEVC\r\n"
       u"オーディオ： 48kHz、6ch\r\n"},
      {u"", true, Writable, u"        D:\\CLIP\\(書き込み可)\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.keys).toStdString());
    // Clears the previous case's info file, or the last case, which has none, would read old keys.
    QFile::remove(host('C', "Cat/1C2D3E4F/CLIP/A.txt"));
    if (*c.keys) infoFile(QString::fromUtf16(c.keys));
    Selection s = sel;
    if (!c.present) s.videoFolder.clear();
    const info::ItemFiles f = info::itemFiles(s, u"A.bmp"_s, 0);
    EXPECT_EQ(info::informationText(f, c.writeState), media + QString::fromUtf16(c.rest));
  }
  Selection removable = sel;
  removable.section = u"REMOVE"_s;
  // The section alone chooses the medium's word; the serial stays the same.
  EXPECT_TRUE(info::informationText(info::itemFiles(removable, u"A.bmp"_s, 0), Writable)
                  .startsWith(u"メディア： ﾘﾑｰﾊﾞﾌﾞﾙ、ｼﾘｱﾙNo.1C2D3E4F\r\n"_s));
}

TEST_F(InfoView, TimesAndSound) {
  const struct {
    float seconds;
    const char16_t* text;
  } times[] = {{59.9f, u"59.9秒、"}, {63.4f, u"1分3.4秒、"}, {125, u"2分5.0秒、"}, {0, u"0.0秒、"},
               {60, u"1分0.0秒、"}, {3599.96f, u"59分60.0秒、"}};
  for (const auto& t : times) EXPECT_EQ(info::videoTimeText(t.seconds), QString::fromUtf16(t.text)) << t.seconds;
  // The sample rate is shown in kHz without trailing zeros, 44100 as 44.1. Parts that are empty or
  // 0 vanish together with their separators, so no sound at all gives an empty text.
  EXPECT_EQ(info::audioText(u"44100"_s, u"16"_s, u"ｽﾃﾚｵ"_s), u"44.1kHz、16ﾋﾞｯﾄ、ｽﾃﾚｵ"_s);
  EXPECT_EQ(info::audioText(u"0"_s, u"0"_s, u""_s), u""_s);
  EXPECT_EQ(info::audioText(u""_s, u""_s, u" ﾓﾉﾗﾙ "_s), u"ﾓﾉﾗﾙ"_s);
}

TEST_F(InfoView, NewNamesAndDates) {
  // A new name needs a base, a known video extension in any letter case, and neither path
  // separators nor wildcards.
  const struct {
    const char16_t* name;
    bool ok;
  } names[] = {{u"B.AVI", true}, {u"b.avi", true}, {u"旅行 2001.Avi", true}, {u"B.mpg", false},
               {u".AVI", false}, {u"", false}, {u"D:\\B.AVI", false}, {u"a\\B.AVI", false},
               {u"x/B.AVI", false}, {u"B*.AVI", false}, {u"B?.AVI", false}};
  for (const auto& n : names) EXPECT_EQ(info::validNewName(QString::fromUtf16(n.name)), n.ok) << QString::fromUtf16(n.name).toStdString();
  // The kinds of the setting, each with its own extension.
  common::setVideoTypes({u"AVI"_s, u"MP4"_s, u"TS"_s});
  for (const auto& [name, ok] : {std::pair{u"B.mp4"_s, true}, {u"b.TS"_s, true}, {u"B.mpg"_s, false},
                                 {u".ts"_s, false}, {u"B.mp4.txt"_s, false}})
    EXPECT_EQ(info::validNewName(name), ok) << name.toStdString();
  // The video types are shared by the whole process, so the default set is put back for whatever
  // runs next.
  common::setVideoTypes(common::kCatalogVideoTypes);
  // A two-digit year 01 is read as 2001 and a missing time as midnight. A day that does not exist,
  // such as 30 February, gives an invalid date and is not moved into March.
  const struct {
    const char* text;
    const char* when;  // empty: no date
  } dates[] = {{"2001/05/23 13:29:33", "2001-05-23T13:29:33"}, {"2001/5/23", "2001-05-23T00:00:00"},
               {"01/05/23 1:2", "2001-05-23T01:02:00"}, {"2001/02/30", ""}, {"yesterday", ""}, {"", ""}};
  for (const auto& d : dates) {
    const QDateTime t = info::dateOf(d.text);
    EXPECT_EQ(t.isValid() ? t.toString(Qt::ISODate) : QString(), QString(d.when)) << d.text;
  }
}

TEST_F(InfoView, ReadOnlyIsTheWriteBits) {
  videoFile("A.avi");
  const QString video = u"D:\\CLIP\\A.avi"_s;
  EXPECT_FALSE(info::isReadOnly(video));
  EXPECT_TRUE(info::setReadOnly(video, true));
  EXPECT_TRUE(info::isReadOnly(video));
  // Read-only must clear the write bit for owner, group and others alike; one left set would fail
  // here.
  EXPECT_FALSE(QFileInfo(host('D', "CLIP/A.avi")).permissions() &
               (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
  EXPECT_TRUE(info::setReadOnly(video, false));
  EXPECT_FALSE(info::isReadOnly(video));
  // A missing file is reported as a failure, not passed over.
  EXPECT_FALSE(info::setReadOnly(u"D:\\CLIP\\missing.avi"_s, true));
  // The date: shown as the file holds it.
  common::Set_File_Time(video, u"2001/05/23 13:29:33"_s);
  EXPECT_EQ(info::fileTimeText(video), u"2001/05/23 13:29:33"_s);
  EXPECT_EQ(info::fileTimeText(u"D:\\CLIP\\missing.avi"_s), u""_s);
}

TEST_F(InfoView, WriteTestProbesOnce) {
  EXPECT_EQ(info::writeTest(WriteUntested, u"D:\\CLIP\\A.avi"_s), Writable);
  // Only WriteUntested leads to a probe; a known state is returned as it is.
  EXPECT_EQ(info::writeTest(WriteProtected, u"D:\\CLIP\\A.avi"_s), WriteProtected);  // kept
  // Only the drive's root loses its write bit, while the CLIP folder below keeps its own, so the
  // expected WriteProtected shows that the root is what gets probed.
  QFile(driveHost('D')).setPermissions(QFile::ReadOwner | QFile::ExeOwner);  // a locked card
  EXPECT_EQ(info::writeTest(WriteUntested, u"D:\\CLIP\\A.avi"_s), WriteProtected);
  // The drive is still locked here, yet the earlier answer stands: a known Writable is not tested
  // again.
  EXPECT_EQ(info::writeTest(Writable, u"D:\\CLIP\\A.avi"_s), Writable);
  // Gives the write bit back, so that the sandbox can be changed again after the test.
  QFile(driveHost('D')).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(InfoView, Magnifier) {
  // The lens corner is the rounded pointer minus 40, held to 0..240 and 0..160. The source corner
  // is the pointer minus 15, held to 0..288 and 0..208, which keeps it 32 short of the 320x240
  // edges. For (100.6, 50.4) the pointer is (101, 50), giving 61, 10 and 86, 35.
  const struct {
    double x, y;
    info::Magnifier m;
  } cases[] = {
      {5, 5, {0, 0, 0, 0}},
      {319, 239, {240, 160, 288, 208}},
      {160, 120, {120, 80, 145, 105}},
      {100.6, 50.4, {61, 10, 86, 35}},
      {40, 40, {0, 0, 25, 25}},
  };
  for (const auto& c : cases) {
    const info::Magnifier m = info::magnifierAt(c.x, c.y);
    EXPECT_EQ((std::array{m.left, m.top, m.sx, m.sy}), (std::array{c.m.left, c.m.top, c.m.sx, c.m.sy}))
        << c.x << "," << c.y;
  }
}

TEST_F(InfoView, TitleDrum) {
  info::Drum d;
  // The radius comes from the width: 65 / 2.4 = 27.08, cut to 27, so the drum is 54 across. The
  // left margin is (65 - 54) / 2, cut to 5.
  EXPECT_EQ(info::startDrum(d, 168, 83, 65, 83), 65);  // 2.4 times the radius
  EXPECT_EQ(d.D, 54);
  EXPECT_EQ(d.r, 27);
  EXPECT_EQ(d.left, 5);
  EXPECT_EQ(d.top, 0);
  EXPECT_EQ(d.speed, 2);
  // Seven slices over half the strip, narrowing to the sides, side by side.
  const QList<info::Slice> s = info::drumSlices(d);
  ASSERT_EQ(s.size(), 7);
  QList<int> src, drawn;
  for (const info::Slice& slice : s) {
    src << slice.srcW;
    drawn << slice.dstW;
  }
  // The middle slice of 19 is drawn at full size while the outermost shrink from 14 to 4, which
  // makes the flat strip look round.
  EXPECT_EQ(src, QList<int>({14, 9, 9, 19, 9, 9, 14}));
  EXPECT_EQ(drawn, QList<int>({4, 6, 8, 19, 8, 6, 4}));
  // Each slice starts where the one before it ends, both in the strip and on the drum, so no
  // column is skipped or drawn twice.
  for (qsizetype i = 1; i < s.size(); ++i) {
    EXPECT_EQ(s[i].srcX, s[i - 1].srcX + s[i - 1].srcW);
    EXPECT_EQ(s[i].dstX, s[i - 1].dstX + s[i - 1].dstW);
  }
  EXPECT_EQ(s[0].dstX, 5);
  // The offset wraps at the strip's width; the last slice stays within the widened strip.
  for (int tick = 0; tick < 83; ++tick) {
    info::advanceDrum(d);
    const info::Slice last = info::drumSlices(d).last();
    ASSERT_LE(last.srcX + last.srcW, 168 + 84);
  }
  // At speed 2, 83 steps reach 166; the next would reach the width of 168 and starts again at 0.
  EXPECT_EQ(d.offset, 166);
  info::advanceDrum(d);
  EXPECT_EQ(d.offset, 0);

  int speed = 2;
  // More clicks than needed are made in both directions, to show that the speed stops at 16 and at
  // 2.
  for (int click = 0; click < 8; ++click) speed = info::drumSpeedAfterClick(speed, true);
  EXPECT_EQ(speed, 16);
  for (int click = 0; click < 9; ++click) speed = info::drumSpeedAfterClick(speed, false);
  EXPECT_EQ(speed, 2);
}

TEST_F(InfoView, RenameCarriesEverySideFile) {
  // The files named C belong to another video and must stay where they are.
  const struct {
    const char* thumbnail;
    QStringList video, catalog;  // before
    QStringList videoAfter, catalogAfter;
  } cases[] = {
      {"A.bmp", {"A.avi", "A.mcr", "A.txt", "C.avi"}, {"A.bmp", "A.sbmp", "A.txt", "C.sjpg"},
       {"B.AVI", "B.mcr", "B.txt", "C.avi"}, {"B.bmp", "B.sbmp", "B.txt", "C.sjpg"}},
      {"A.jpg", {"A.avi"}, {"A.jpg"}, {"B.AVI"}, {"B.jpg"}},
      // the strip goes with its video, in each of its kinds
      {"A.jpg", {"A.avi"}, {"A.jpg", "A.sbmp", "A.sjpg"}, {"B.AVI"}, {"B.jpg", "B.sbmp", "B.sjpg"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.thumbnail);
    QDir(host('C', "Cat/1C2D3E4F/CLIP")).removeRecursively();
    QDir(host('D', "CLIP")).removeRecursively();
    // Each file holds its own name as its contents, so a later read proves which file was moved
    // and that it was not created anew.
    for (const QString& n : c.video) videoFile(n, n.toUtf8());
    for (const QString& n : c.catalog) catalogFile(n, n.toUtf8());
    const info::ItemFiles f = info::itemFiles(sel, c.thumbnail, 0);
    const RenamePlan plan = planRename(f, u"B.AVI"_s);
    ASSERT_TRUE(plan.conflict.isEmpty()) << plan.conflict.toStdString();
    EXPECT_EQ(plan.steps.first().to, u"D:\\CLIP\\B.AVI"_s);  // the video first
    const RenameOutcome r = renameVideo(f, plan);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(videoNames(), c.videoAfter);
    EXPECT_EQ(catalogNames(), c.catalogAfter);
    EXPECT_EQ(box.read(driveRelative('D') + "/CLIP/B.AVI"), "A.avi");  // the same file, moved
    EXPECT_EQ(r.files.video, u"D:\\CLIP\\B.AVI"_s);
    EXPECT_EQ(r.files.thumbnail, u"C:\\Cat\\1C2D3E4F\\CLIP\\B."_s + QString(c.thumbnail).right(3));
    // This path follows the new name even in the cases without an info file, as in itemFiles; the
    // macro's path is set only when there was a macro.
    EXPECT_EQ(r.files.catalogInfo, u"C:\\Cat\\1C2D3E4F\\CLIP\\B.txt"_s);
    EXPECT_EQ(r.files.macro, c.video.contains("A.mcr") ? u"D:\\CLIP\\B.mcr"_s : QString());
  }
}

TEST_F(InfoView, RenameRefusesAnyExistingTargetAndTouchesNothing) {
  // A target blocks the rename in any letter case, as with b.avi and B.MCR. Other kinds block it
  // too: B.jpg although the thumbnail is a bmp, and B.sjpg although the strip is an sbmp.
  const struct {
    const char* where;  // 'D' beside the video, 'C' in the catalog
    const char* existing;
    bool video;
  } cases[] = {
      {"D", "B.AVI", true},  {"D", "b.avi", true},  {"D", "B.txt", false}, {"D", "B.MCR", false},
      {"C", "B.txt", false}, {"C", "B.bmp", false}, {"C", "B.jpg", false}, {"C", "B.sjpg", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.where) + " " + c.existing);
    QDir(host('C', "Cat/1C2D3E4F/CLIP")).removeRecursively();
    QDir(host('D', "CLIP")).removeRecursively();
    for (const char* n : {"A.avi", "A.txt", "A.mcr"}) videoFile(n);
    for (const char* n : {"A.bmp", "A.sbmp", "A.txt"}) catalogFile(n);
    if (*c.where == 'D') videoFile(c.existing, "other");
    else catalogFile(c.existing, "other");
    const QStringList videoBefore = videoNames(), catalogBefore = catalogNames();
    const info::ItemFiles f = info::itemFiles(sel, u"A.bmp"_s, 0);
    const RenamePlan plan = planRename(f, u"B.AVI"_s);
    EXPECT_FALSE(plan.conflict.isEmpty());
    // Tells whether the video's own new name is taken or only that of a side file.
    EXPECT_EQ(plan.videoConflict, c.video);
    // The plan with a conflict is handed over on purpose: renameVideo has to refuse it by itself,
    // without relying on the caller to look first.
    const RenameOutcome r = renameVideo(f, plan);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(videoNames(), videoBefore);
    EXPECT_EQ(catalogNames(), catalogBefore);
  }
  // A name differing only in case is the same file here, as the catalog treats names.
  EXPECT_TRUE(planRename(info::itemFiles(sel, u"A.bmp"_s, 0), u"a.AVI"_s).videoConflict);
}

TEST_F(InfoView, AFailureHalfWayRenamesBack) {
  for (const char* n : {"A.avi", "A.txt", "A.mcr"}) videoFile(n);
  for (const char* n : {"A.bmp", "A.txt"}) catalogFile(n);
  const info::ItemFiles f = info::itemFiles(sel, u"A.bmp"_s, 0);
  const RenamePlan plan = planRename(f, u"B.AVI"_s);
  // Three files beside the video and two in the catalog make five steps; the failure positions
  // below depend on this count.
  ASSERT_EQ(plan.steps.size(), 5);
  // Starts at 1 so that at least one finished step has to be undone. Since each round ends with
  // the old names restored, the same plan serves again.
  for (int failAt = 1; failAt < 5; ++failAt) {
    SCOPED_TRACE(failAt);
    int calls = 0;
    const RenameOutcome r = renameVideo(f, plan, [&](const QString& from, const QString& to) {
      // Counts from 0 and fails exactly one call. With failAt 2, calls 0 and 1 rename, call 2
      // fails, and calls 3 and 4 undo the first two.
      return calls++ != failAt && renameNoReplace(from, to);
    });
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failed, plan.steps[failAt].from);
    EXPECT_TRUE(r.notUndone.isEmpty());
    EXPECT_EQ(videoNames(), QStringList({"A.avi", "A.mcr", "A.txt"}));
    EXPECT_EQ(catalogNames(), QStringList({"A.bmp", "A.txt"}));
    EXPECT_EQ(r.files.video, f.video);
    EXPECT_EQ(r.files.thumbnail, f.thumbnail);
  }
  // An undo that fails too is told, and the paths say where the file is.
  int calls = 0;
  // Undoing runs backwards: call 4 tries to take back step 2 and fails, yet call 5 still takes
  // back step 1. One failed undo must not stop the others.
  const RenameOutcome r = renameVideo(f, plan, [&](const QString& from, const QString& to) {
    ++calls;
    return calls != 3 && calls != 4 && renameNoReplace(from, to);  // step 3 fails, undo of 2 fails
  });
  EXPECT_EQ(r.notUndone, QStringList({u"D:\\CLIP\\B.txt"_s}));
  // Only the file that could not be moved back carries its new path; the video has its old one
  // again.
  EXPECT_EQ(r.files.videoInfo, u"D:\\CLIP\\B.txt"_s);
  EXPECT_EQ(r.files.video, u"D:\\CLIP\\A.avi"_s);
}

TEST_F(InfoView, RenameNeverReplaces) {
  videoFile("x", "mine");
  videoFile("y", "theirs");
  EXPECT_FALSE(renameNoReplace(host('D', "CLIP/x"), host('D', "CLIP/y")));
  EXPECT_EQ(box.read(driveRelative('D') + "/CLIP/y"), "theirs");
  // The refused attempt must have left x in place, or this rename to a free name could not
  // succeed.
  EXPECT_TRUE(renameNoReplace(host('D', "CLIP/x"), host('D', "CLIP/z")));
  EXPECT_EQ(box.read(driveRelative('D') + "/CLIP/z"), "mine");
}

TEST_F(InfoView, PlayerTitlePatternTakesTheNameLiterally) {
  // In a Like pattern, brackets, *, ? and # are special. Taken unescaped, [a] would match the
  // single letter a, and # any digit, so #1.avi would also match 11.avi and find the wrong window.
  const struct {
    const char16_t* name;
    const char16_t* title;  // another window's title it must not match
  } cases[] = {
      {u"[a].avi", u"Quorvix - a.avi"},
      {u"x*.avi", u"Quorvix - xyz.avi"},
      {u"x?.avi", u"Quorvix - xy.avi"},
      {u"#1.avi", u"Quorvix - 11.avi"},
  };
  for (const auto& c : cases) {
    const QString name = QString::fromUtf16(c.name);
    const QString pattern = playerTitlePattern(name);
    EXPECT_TRUE(platform::windows::likeMatch(u"Quorvix - "_s + name, pattern)) << pattern.toStdString();
    // Letter case must not matter, neither in the player's name nor in the file's.
    EXPECT_TRUE(platform::windows::likeMatch(u"QUORVIX - "_s + name.toUpper(), pattern));
    EXPECT_FALSE(platform::windows::likeMatch(QString::fromUtf16(c.title), pattern)) << pattern.toStdString();
  }
}

}  // namespace
