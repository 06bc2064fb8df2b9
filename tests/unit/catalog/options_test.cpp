// The catalog's options: every key the settings window writes and reads back, the scales and
// the interval with their limits (large numbers included), the start values, and the drive flags
// for any number of removable drives.
#include "catalog/logic/Options.h"

#include "tests/support/catalog_sandbox.h"

#include <QFileInfo>

namespace {

using namespace catalog;
using namespace Qt::Literals::StringLiterals;

class Options : public catalogtest::CatalogSandbox {
 protected:
  void SetUp() override { setDrives({{'C', "FIX", "0000C0DE"}}); }

  static options::Values sample() {
    options::Values v;
    v.bars.fileNameBarColor = 0x00FFEE;
    v.bars.timeSizeBarColor = 0x123456;
    v.bars.fileSizeBarColor = 0xAB;
    v.sizeScaleText = u"500"_s;
    v.timeScaleText = u"5000"_s;
    v.marks = {u"★"_s, u"♪"_s};
    v.comments = {u"保存版"_s, u"マスター"_s, u"旅行"_s, u"削除予定"_s};
    v.monitor = {true, u"12"_s, u"EFGHIJ"_s, u"EGJ"_s, true};
    v.restorePosition = 1;
    v.dragComment = true;
    v.dragText = u"DVD済"_s;
    return v;
  }
};

TEST_F(Options, EveryKeyIsWrittenAndReadBack) {
  const options::Values v = sample();
  const options::Saved s = options::normalise(v, u"EFGHIJ"_s, QString());
  ASSERT_TRUE(options::save(v, s));
  const struct {
    const char16_t* key;
    const char16_t* value;
  } keys[] = {
      {u"FileNameBarColor", u"&hFFEE"},
      {u"TimeSizeBarColor", u"&h123456"},
      {u"FileSizeBarColor", u"&hAB"},
      {u"FileSizeBar(MB)", u"500"},
      {u"TimeSizeBar(Sec)", u"5000"},
      {u"Mark", u"★/♪"},
      {u"Comment", u"保存版/マスター/旅行/削除予定"},
      {u"ﾘﾑｰﾊﾞﾌﾞﾙﾃﾞｨｽｸの監視(Sec)", u"12"},
      {u"ﾘﾑｰﾊﾞﾌﾞﾙﾄﾞﾗｲﾌﾞ有効", u"101001"},
      {u"挿入ﾘﾑｰﾊﾞﾌﾞﾙﾃﾞｨｽｸを自動表示", u"1"},
      {u"起動時に前回位置復元", u"1"},
      {u"ﾄﾞﾗｯｸﾞでｺﾒﾝﾄ", u"1"},
      {u"ﾄﾞﾗｯｸﾞｺﾒﾝﾄ", u"DVD済"},
  };
  for (const auto& k : keys) EXPECT_EQ(setting(QString::fromUtf16(k.key)), QString::fromUtf16(k.value)) << QString::fromUtf16(k.key).toStdString();

  // Read back as the next start and the window read them. The time scale of 5000 held while the
  // program ran; the next start keeps to its range and writes the default.
  const BarSettings b = options::set_ini_read();
  EXPECT_EQ(b.fileNameBarColor, 0x00FFEE);
  EXPECT_EQ(b.timeSizeBarColor, 0x123456);
  EXPECT_EQ(b.fileSizeBarColor, 0xAB);
  EXPECT_EQ(b.fileSizeBarMB, 500);
  EXPECT_EQ(s.bars.timeSizeBarSec, 5000);
  EXPECT_EQ(b.timeSizeBarSec, 120);
  EXPECT_EQ(setting(u"TimeSizeBar(Sec)"_s), u"120"_s);
  EXPECT_EQ(options::readMarks(), v.marks);
  EXPECT_EQ(options::readComments(), v.comments);
  EXPECT_EQ(options::readMonitorText(), u"12"_s);
  EXPECT_EQ(options::readEnabledFlags(), u"101001"_s);
  EXPECT_EQ(options::readRestorePosition(), 1);
  EXPECT_TRUE(options::readDragComment());
  EXPECT_EQ(options::readDragText(), u"DVD済"_s);

  // The monitor off, empty lists, no drag comment: "-1", empty keys, the offered defaults.
  options::Values off = v;
  off.monitor.on = false;
  off.monitor.autoShow = false;
  off.marks.clear();
  off.comments.clear();
  off.restorePosition = -1;
  off.dragComment = false;
  off.dragText.clear();
  const options::Saved s2 = options::normalise(off, u"EFGHIJ"_s, u"101001"_s);
  ASSERT_TRUE(options::save(off, s2));
  EXPECT_EQ(setting(u"ﾘﾑｰﾊﾞﾌﾞﾙﾃﾞｨｽｸの監視(Sec)"_s), u"-1"_s);
  EXPECT_EQ(setting(u"ﾘﾑｰﾊﾞﾌﾞﾙﾄﾞﾗｲﾌﾞ有効"_s), u"101001"_s);  // untouched
  EXPECT_EQ(s2.monitorSec, -1);
  EXPECT_EQ(setting(u"挿入ﾘﾑｰﾊﾞﾌﾞﾙﾃﾞｨｽｸを自動表示"_s), u"0"_s);
  EXPECT_EQ(setting(u"Mark"_s), u""_s);
  EXPECT_EQ(options::readMarks(), options::kDefaultMarks.split(u'/'));
  EXPECT_EQ(s2.comments, options::kDefaultComments.split(u'/'));
  EXPECT_EQ(options::readRestorePosition(), -1);
  EXPECT_FALSE(options::readDragComment());
  EXPECT_EQ(options::readDragText(), options::kDefaultDragComment);
}

TEST_F(Options, TypedScalesAndIntervalKeepTheirLimitsWithoutOverflow) {
  const struct {
    const char16_t* typed;
    int size, time, interval;
  } cases[] = {
      {u"", 200, 120, 6},
      {u"abc", 200, 120, 6},
      {u"1", 200, 120, 6},
      {u"2", 200, 120, 2},
      {u"10", 10, 10, 10},
      {u" 60 ", 60, 60, 60},
      {u"61", 61, 61, 6},
      {u"2000", 2000, 2000, 6},
      {u"2001", 200, 2001, 6},
      {u"3600", 200, 3600, 6},
      {u"32767", 200, 32767, 6},
      {u"32768", 200, 32768, 6},  // once a negative bar
      {u"36000", 200, 36000, 6},
      {u"36001", 200, 120, 6},
      {u"65536", 200, 120, 6},
      {u"4294967306", 200, 120, 6},  // wraps to 10 in 32 bits
      {u"1e300", 200, 120, 6},
      {u"-5", 200, 120, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.typed).toStdString());
    options::Values v;
    v.sizeScaleText = v.timeScaleText = v.monitor.intervalText = QString::fromUtf16(c.typed);
    v.monitor.on = true;
    const options::Saved s = options::normalise(v, {}, {});
    EXPECT_EQ(s.bars.fileSizeBarMB, c.size);
    EXPECT_EQ(s.bars.timeSizeBarSec, c.time);
    EXPECT_EQ(s.monitorSec, c.interval);
  }
}

TEST_F(Options, StartValuesTakeDefaultsAndWriteBackWhatIsOutOfRange) {
  // Nothing stored: the default colours and scales, the scales written.
  BarSettings b = options::set_ini_read();
  EXPECT_EQ(b.fileNameBarColor, 0xFFFFFF);
  EXPECT_EQ(b.timeSizeBarColor, 0x8000);
  EXPECT_EQ(b.fileSizeBarColor, 0x80);
  EXPECT_EQ(setting(u"FileSizeBar(MB)"_s), u"200"_s);
  EXPECT_EQ(setting(u"TimeSizeBar(Sec)"_s), u"120"_s);

  // The file-name and time colours both 0: all three defaults, a stored size colour too.
  setSetting(u"FileNameBarColor"_s, u"&h0"_s);
  setSetting(u"FileSizeBarColor"_s, u"&hFF00FF"_s);
  setSetting(u"FileSizeBar(MB)"_s, u"99999999999999999999"_s);
  setSetting(u"TimeSizeBar(Sec)"_s, u"3600"_s);
  b = options::set_ini_read();
  EXPECT_EQ(b.fileSizeBarColor, 0x80);
  EXPECT_EQ(b.fileSizeBarMB, 200);
  EXPECT_EQ(setting(u"FileSizeBar(MB)"_s), u"200"_s);
  EXPECT_EQ(b.timeSizeBarSec, 3600);

  // One of them set: the stored values as they are, decimal ones too.
  setSetting(u"TimeSizeBarColor"_s, u"255"_s);
  b = options::set_ini_read();
  EXPECT_EQ(b.fileNameBarColor, 0);
  EXPECT_EQ(b.timeSizeBarColor, 0xFF);
  EXPECT_EQ(b.fileSizeBarColor, 0xFF00FF);

  const struct {
    const char16_t* stored;
    int position;
  } restore[] = {{u"", 0}, {u"-1", -1}, {u"0", 0}, {u"1", 1}, {u"2", 0}, {u" 1", 1}};
  for (const auto& r : restore) {
    setSetting(u"起動時に前回位置復元"_s, QString::fromUtf16(r.stored));
    EXPECT_EQ(options::readRestorePosition(), r.position) << QString::fromUtf16(r.stored).toStdString();
  }
}

TEST_F(Options, DriveFlagsCoverEveryRemovableDrive) {
  const struct {
    const char* now;      // removable letters now
    const char* stored;   // flags stored before
    const char* shown;    // letters with a box
    const char* checked;  // boxes ticked
    const char* flags;
  } cases[] = {
      {"EF", "", "EF", "F", "01"},
      {"EFGHIJ", "", "EFGHIJ", "EFGHIJ", "111111"},
      {"EFGHIJ", "", "EFGHIJ", "", "000000"},
      {"EFGHIJ", "111110", "EFGHIJ", "EJ", "100001"},  // the sixth drive's box counts
      // A drive that came after the window was opened keeps its stored flag (or "1").
      {"EFGHIJ", "110100", "EFGH", "EFH", "110100"},
      {"EFGHIJ", "1101", "EFGH", "E", "100011"},
      {"", "1010", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.now + std::string("/") + c.shown);
    EXPECT_EQ(options::rebuildFlags(c.now, c.stored, c.shown, c.checked), QString(c.flags));
  }
}

TEST_F(Options, StripFramesAreAChoiceEightForANewFileNoneForAnOldOne) {
  // A settings file made now gets eight frames; one from before without the key, none.
  ASSERT_FALSE(QFileInfo::exists(settingsHost()));
  ASSERT_TRUE(options::initStripFrames());
  EXPECT_EQ(options::readStripFrames(), 8);
  QFile::remove(settingsHost());
  setSetting(u"Dir"_s, u"D\\Movies"_s);
  EXPECT_EQ(options::readStripFrames(), 0);
  // What is stored reads as the choice at or below it.
  const struct {
    const char* stored;
    int frames;
  } cases[] = {{"4", 4}, {"16", 16}, {"8", 8}, {"7", 4}, {"3", 0}, {"100", 16}, {"-8", 0}, {"x", 0}, {"", 0}};
  for (const auto& c : cases) {
    setSetting(u"ｽﾄﾘｯﾌﾟｺﾏ数"_s, QString::fromLatin1(c.stored));
    EXPECT_EQ(options::readStripFrames(), c.frames) << c.stored;
  }
  // The window's save keeps the choice.
  options::Values v = sample();
  v.stripFrames = 16;
  ASSERT_TRUE(options::save(v, options::normalise(v, u"EFGHIJ"_s, QString())));
  EXPECT_EQ(setting(u"ｽﾄﾘｯﾌﾟｺﾏ数"_s), u"16"_s);
}

TEST_F(Options, ColoursAreWrittenAsHexAndReadEitherWay) {
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {{"&hFFFFFF", 0xFFFFFF}, {"&HFF", 0xFF}, {"&h8000", 0x8000}, {"32768", 0x8000},
               {"", 0}, {"&hZZ", 0}, {"  &h80 ", 0x80}};
  for (const auto& c : cases) EXPECT_EQ(options::colourValue(c.text), c.value) << c.text;
  EXPECT_EQ(options::colourText(0xFFFFFF), u"&hFFFFFF"_s);
  EXPECT_EQ(options::colourValue(options::colourText(0x0A0B0C)), 0x0A0B0C);
}

}  // namespace
