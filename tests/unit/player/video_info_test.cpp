/*
 * Checks the reading and writing of a video's info file, an ini text in CP932, and the number and
 * comment parsing that goes with it. The file tests put a small file into a temporary folder, pass
 * its path in Windows form and compare what is returned or what the file then holds. The parsing
 * tests need no file. Much of the weight lies on input that is missing, malformed or out of range.
 */
#include "player/engine/VideoInfo.h"
#include "player/engine/Numbers.h"

#include "platform/codepage.h"
#include "platform/paths.h"
#include "tests/support/sandbox.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace player;

namespace {

// The info file routines take Windows paths.
QString win(const QString& host) { return platform::paths::toWindows(host); }

TEST(VideoInfo, TechnicalDataInOrderKeepingTheCatalogsKeys) {
  testsupport::SandBoxDir box;
  // times is there already and must be replaced in its place, while mark and edit must survive.
  // Keys the file lacks are added after them, in the order of the technical data.
  const QString file = box.write(
      QStringLiteral("A.txt"),
      platform::codepage::toCp932(QStringLiteral("[AVI]\r\nmark=★\r\ntimes=1\r\nedit=保存版\r\n")));
  TechnicalData d;
  // 1200 frames at 15 a second are 80 seconds, written with a leading blank.
  d.duration = durationOf(1200, 15.0f);
  d.width = 320;
  d.height = 240;
  d.frames = 1200;
  // A float cannot hold 29.97 exactly; the file must still get the short form, without stray
  // digits.
  d.frameRate = 29970 / 1000.0f;
  // Too large for 32 bits, so the size has to pass through as a 64-bit number.
  d.fileSize = 12345678901;
  d.date = QDate(2001, 5, 20);
  d.codec = QStringLiteral("iv32");
  d.sampleRate = 22050;
  d.channels = QStringLiteral("ｽﾃﾚｵ");
  d.bits = 16;
  EXPECT_TRUE(writeTechnicalData(win(file), d));
  const QString text = platform::codepage::fromCp932(box.read(QStringLiteral("A.txt")));
  EXPECT_EQ(text,
            u"[AVI]\r\nmark=★\r\ntimes= 80\r\nedit=保存版\r\npicsize=320x240\r\nframes=1200\r\n"
            u"framerate=29.97\r\nfilesize=12345678901\r\ndate=01/05/20\r\ncodec=iv32\r\n"
            u"Asample=22050\r\nAmono/ste=ｽﾃﾚｵ\r\nAbit=16\r\n");

  // A file that does not exist yet is made with the section alone.
  EXPECT_TRUE(writeTechnicalData(win(box.file(QStringLiteral("new.txt"))), d));
  EXPECT_TRUE(platform::codepage::fromCp932(box.read(QStringLiteral("new.txt")))
                  .startsWith(u"[AVI]\r\ntimes= 80\r\npicsize=320x240\r\n"));

  // A read-only info file and a missing folder are refused and left as they are.
  ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner));
  const QByteArray before = box.read(QStringLiteral("A.txt"));
  // Changed so that a write that went through in spite of the refusal would alter the bytes.
  d.codec = QStringLiteral("XVID");
  EXPECT_FALSE(writeTechnicalData(win(file), d));
  EXPECT_EQ(box.read(QStringLiteral("A.txt")), before);
  EXPECT_FALSE(writeTechnicalData(win(box.file(QStringLiteral("gone/B.txt"))), d));
  EXPECT_FALSE(QFile::exists(box.file(QStringLiteral("gone/B.txt"))));
  // Hidden files are listed too, so a leftover working file from a refused write would show up.
  EXPECT_EQ(QDir(box.path()).entryList(QDir::Files | QDir::Hidden),
            (QStringList{QStringLiteral("A.txt"), QStringLiteral("new.txt")}));

  // A value that would add lines (a tag read by other means than the header reader) is refused
  // and the file keeps its bytes.
  const QByteArray kept = box.read(QStringLiteral("new.txt"));
  // Written as it is, this codec would close its own line and open a new section [x].
  d.codec = QStringLiteral("a\r\n[x]\r\ny=1");
  EXPECT_FALSE(writeTechnicalData(win(box.file(QStringLiteral("new.txt"))), d));
  EXPECT_EQ(box.read(QStringLiteral("new.txt")), kept);
}

// A rate of 0 gives a duration of 0 rather than a division by zero.
TEST(VideoInfo, DurationTruncatedToTenthsWithoutLimit) {
  EXPECT_DOUBLE_EQ(durationOf(1200, 15.0f), 80.0);
  EXPECT_DOUBLE_EQ(durationOf(1902, 30.0f), 63.4);
  EXPECT_DOUBLE_EQ(durationOf(900000, 25.0f), 36000.0);  // ten hours
  EXPECT_DOUBLE_EQ(durationOf(0, 25.0f), 0.0);
  EXPECT_DOUBLE_EQ(durationOf(100, 0.0f), 0.0);
}

// 150 becomes 150 - 101 = 49. A missing file, an empty value and a negative one give 100, but text
// that is no number gives 0. The section is asked for in small letters and found all the same.
TEST(VideoInfo, VolumeReadsModulo101WithDefault100) {
  testsupport::SandBoxDir box;
  EXPECT_EQ(readVolume(win(box.file(QStringLiteral("none.txt"))), QStringLiteral("QUORVIX")), 100);
  struct Row { const char* value; int volume; } rows[] = {
      {"150", 49}, {"", 100}, {" 80", 80}, {"100", 100}, {"-5", 100}, {"abc", 0}};
  for (const Row& r : rows) {
    const QString f = box.write(QStringLiteral("v.txt"),
                                QByteArray("[QUORVIX]\r\nvolume=") + r.value + "\r\n");
    EXPECT_EQ(readVolume(win(f), QStringLiteral("quorvix")), r.volume) << r.value;
  }
}

// A key with an empty value gives nullopt, which keeps a point not set apart from one at frame 0.
TEST(VideoInfo, RangePoints) {
  testsupport::SandBoxDir box;
  const QString f = box.write(QStringLiteral("v.txt"), "[QUORVIX]\r\nstart=120\r\nstop=\r\n");
  EXPECT_EQ(readRangePoint(win(f), QStringLiteral("QUORVIX"), QStringLiteral("start")), 120);
  EXPECT_EQ(readRangePoint(win(f), QStringLiteral("QUORVIX"), QStringLiteral("stop")), std::nullopt);
}

// Fractions are cut towards zero, so -12.9 gives -12, and text without a number gives 0.
TEST(VideoInfo, NumbersBeyondTheirTypeKeepToItsEnds) {
  struct Row { const char* text; qint64 whole; } rows[] = {
      {"12.9", 12}, {"-12.9", -12}, {"abc", 0},
      {"99999999999999999999", std::numeric_limits<qint64>::max()},
      {"-99999999999999999999", std::numeric_limits<qint64>::min()},
  };
  for (const Row& r : rows)
    EXPECT_EQ(wholeValue(QString::fromLatin1(r.text), std::numeric_limits<qint64>::min(),
                         std::numeric_limits<qint64>::max()), r.whole) << r.text;
  EXPECT_EQ(wholeValue32(QStringLiteral("3000000000")), std::numeric_limits<qint32>::max());
  // A whole number beyond 2^63 prints as a decimal, not through a 64-bit integer.
  EXPECT_EQ(plainNumberText(1e22), QStringLiteral("10000000000000000000000.0"));
  // Beyond 32 bits but within 64, so it still prints as a whole number, without ".0".
  EXPECT_EQ(numberText(-12345678901.0), QStringLiteral("-12345678901"));
}

// A line is start～end(colour):text. A missing end reads as -1, and colour 20 is cut to 15. Only
// the first colon ends the header, so "a:b" stays whole. A line of any other shape leaves set
// false and the other fields at their defaults.
TEST(VideoInfo, CommentLines) {
  struct Row {
    const char16_t* line;
    bool set;
    int start, end, colour;
    const char16_t* text;
  } rows[] = {
      {u"120～300(12):Hello", true, 120, 300, 12, u"Hello"},
      {u"100～(9):x", true, 100, -1, 9, u"x"},
      {u"100～200(20):x", true, 100, 200, 15, u"x"},
      {u"10～20(0):a:b", true, 10, 20, 0, u"a:b"},
      {u"abc", false, 0, -1, 0, u""},
      {u"", false, 0, -1, 0, u""},
  };
  for (const Row& r : rows) {
    const MemoLine m = parseMemoLine(QString::fromUtf16(r.line));
    SCOPED_TRACE(QString::fromUtf16(r.line).toStdString());
    EXPECT_EQ(m.set, r.set);
    EXPECT_EQ(m.start, r.start);
    EXPECT_EQ(m.end, r.end);
    EXPECT_EQ(m.colour, r.colour);
    EXPECT_EQ(m.text, QString::fromUtf16(r.text));
  }
}

// memo1 cannot be parsed but keeps its slot, so memo2 stays at index 2. The last argument is the
// size of the table: with 2, the third memo is left out though memoN says 3.
TEST(VideoInfo, MemosCountedByMemoNAndCutToTheTable) {
  testsupport::SandBoxDir box;
  const QString f = box.write(
      QStringLiteral("v.txt"),
      platform::codepage::toCp932(
          QStringLiteral("[QUORVIX]\r\nmemoN=3\r\nmemo0=1～2(3):a\r\nmemo1=abc\r\nmemo2=5～(1):c\r\n")));
  const auto memos = readMemos(win(f), QStringLiteral("QUORVIX"), 10);
  // Has to hold before the entries are indexed below.
  ASSERT_EQ(memos.size(), 3u);
  EXPECT_TRUE(memos[0].set);
  EXPECT_FALSE(memos[1].set);
  EXPECT_EQ(memos[2].text, u"c");
  EXPECT_EQ(readMemos(win(f), QStringLiteral("QUORVIX"), 2).size(), 2u);
}

}  // namespace
