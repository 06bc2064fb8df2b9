/*
 * Checks the marked A and B points and their stored form, the names given to captured pictures,
 * and the size of a capture in pixels and bytes. The tables carry a line number that is printed
 * when a row fails. The stored-range tests go through a real file in a sandbox folder, so that
 * saving, reading back and loading into a new ABRange are tried as one path.
 */
#include "platform/codepage.h"
#include "platform/paths.h"
#include "player/parts/ABRange.h"
#include "player/engine/Capture.h"
#include "player/parts/Transport.h"
#include "tests/support/sandbox.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace player;

namespace {

const QString kProgram = QStringLiteral("QUORVIX");

TEST(ABRange, PointsAndThePlayedRange) {
  struct Row {
    int line;
    std::optional<qint32> storedStart, storedStop;
    const char* presses;  // "a120" sets A at 120, "b40" B at 40
    // a and b are the points as marked, in either order and even past the end; from and to are the
    // played range, sorted and kept within the video. Row 9 keeps A at 5000 but plays 999 to 999.
    std::optional<qint32> a, b;
    qint32 from, to;
  } rows[] = {
      {1, {}, {}, "", {}, {}, 0, 999},                          // nothing marked: the whole video
      {2, {}, {}, "b300", 0, 300, 0, 300},                      // B alone: A is the first frame
      {3, {}, {}, "a200", 200, 999, 200, 999},                  // A alone: B is the last frame
      {4, {}, {}, "a200 b100", 200, 100, 100, 200},             // A after B: smaller to larger
      {5, {}, {}, "a500 b500", 500, 500, 500, 500},
      {6, 100, {}, "", 100, {}, 100, 999},                      // stored start, empty stop
      {7, 100, {}, "a150", 150, {}, 150, 999},                  // empty B stays the last frame
      {8, 100, 400, "", 100, 400, 100, 400},
      {9, {}, {}, "a5000", 5000, 999, 999, 999},                // past the end: kept within
  };
  for (const Row& r : rows) {
    ABRange range;
    // Loading comes first because the stored points decide what a press does: with nothing stored,
    // A alone also sets B to 999 (row 3), while a stored start with an empty stop leaves B empty
    // (row 7).
    range.load(1000, r.storedStart, r.storedStop);
    for (const QString& p : QString::fromLatin1(r.presses).split(u' ', Qt::SkipEmptyParts)) {
      const qint32 f = p.mid(1).toInt();
      if (p[0] == u'a') range.setA(f);
      else range.setB(f);
    }
    EXPECT_EQ(range.a(), r.a) << r.line;
    EXPECT_EQ(range.b(), r.b) << r.line;
    EXPECT_EQ(range.playRange(), std::make_pair(r.from, r.to)) << r.line;
  }
}

class StoredRangeTest : public ::testing::Test {
 protected:
  // Declared before info, whose initialiser asks it for the path.
  testsupport::SandBoxDir box;
  QString info = platform::paths::toWindows(box.file(QStringLiteral("clip.txt")));
  QString text() { return platform::codepage::fromCp932(box.read(QStringLiteral("clip.txt"))); }
};

TEST_F(StoredRangeTest, SavesTheExactFramesWhateverTheLabelsShow) {
  // A 29.97 fps video past an hour shown in minutes: the labels lose the hour and round the
  // rate, the saved frames do not.
  ABRange range;
  range.load(200000, {}, {});
  range.setA(108123);
  range.setB(150001);
  // The rate rounds to 30, so 108123 is 3604 seconds and 3 frames; that is one hour and 4 seconds,
  // of which 00:04 is shown.
  EXPECT_EQ(positionText(108123, 29.97f, kMinutes), QStringLiteral("00:04.03"));
  ASSERT_TRUE(saveRange(info, kProgram, range));
  EXPECT_EQ(text(), QStringLiteral("[QUORVIX]\r\nstart=108123\r\nstop=150001\r\n"));
  const StoredRange back = readStoredRange(info, kProgram);
  EXPECT_EQ(back.start, 108123);
  EXPECT_EQ(back.stop, 150001);
}

TEST_F(StoredRangeTest, AnEmptyBIsSavedEmptyAndReadsAsTheLastFrame) {
  ABRange range;
  range.load(1000, 100, std::nullopt);
  ASSERT_TRUE(saveRange(info, kProgram, range));
  const StoredRange back = readStoredRange(info, kProgram);
  EXPECT_EQ(back.start, 100);
  EXPECT_FALSE(back.stop.has_value());
  ABRange reopened;
  reopened.load(1000, back.start, back.stop);
  reopened.setA(120);
  EXPECT_EQ(reopened.playRange(), std::make_pair(120, 999));
}

// Clearing empties the two values but leaves their keys and the volume setting in place. A missing
// file counts as success.
TEST_F(StoredRangeTest, ClearingWritesOnlyIntoAnExistingFile) {
  EXPECT_TRUE(clearStoredRange(info, kProgram));
  EXPECT_FALSE(QFile::exists(box.file(QStringLiteral("clip.txt"))));  // not created
  box.write(QStringLiteral("clip.txt"), "[QUORVIX]\r\nvolume=40\r\nstart=1\r\nstop=9\r\n");
  EXPECT_TRUE(clearStoredRange(info, kProgram));
  EXPECT_EQ(text(), QStringLiteral("[QUORVIX]\r\nvolume=40\r\nstart=\r\nstop=\r\n"));
  EXPECT_FALSE(readStoredRange(info, kProgram).start.has_value());
}

TEST_F(StoredRangeTest, AFailedSaveSaysSo) {
  const QString missing = platform::paths::toWindows(box.file(QStringLiteral("gone/clip.txt")));
  ABRange range;
  range.load(100, {}, {});
  range.setA(5);
  EXPECT_FALSE(saveRange(missing, kProgram, range));
}

// Digits at the end of the name count up within their own width, so 99 goes to 00. The 3 passed
// below sets the width where there are none: A.BMP becomes A001.BMP.
TEST(CaptureNames, CountingUp) {
  struct Row {
    int line;
    const char* name;
    const char* next;
  } rows[] = {
      {1, "C:\\TEST00.BMP", "C:\\TEST01.BMP"},
      {2, "C:\\TEST09.BMP", "C:\\TEST10.BMP"},
      {3, "C:\\TEST99.BMP", "C:\\TEST00.BMP"},             // wraps round
      {4, "C:\\A.BMP", "C:\\A001.BMP"},
      {5, "D:\\2024.05\\x00.bmp", "D:\\2024.05\\x01.bmp"},  // a "." in a folder
      {6, "D:\\2024.05\\x", "D:\\2024.05\\x001"},
      {7, "A", "A001"},                                     // no extension: nothing dropped
      {8, "C:\\v1.2.bmp", "C:\\v1.3.bmp"},                  // the last "."
      {9, "C:\\12\\.bmp", "C:\\12\\001.bmp"},               // digits of a folder do not count
  };
  for (const Row& r : rows)
    EXPECT_EQ(Get_Next_Filename(QString::fromLatin1(r.name), 3), QString::fromLatin1(r.next))
        << r.line;
}

// The 3 is a least width: 7 becomes 007, but 12345 keeps its five digits.
TEST(CaptureNames, NumberedFrames) {
  EXPECT_EQ(Get_Numbered_Filename(QStringLiteral("D:\\clip.BMP"), 7, 3),
            QStringLiteral("D:\\clip007.BMP"));
  EXPECT_EQ(Get_Numbered_Filename(QStringLiteral("D:\\2024.05\\c"), 12, 3),
            QStringLiteral("D:\\2024.05\\c012"));
  EXPECT_EQ(Get_Numbered_Filename(QStringLiteral("D:\\c.BMP"), 12345, 3),
            QStringLiteral("D:\\c12345.BMP"));
  // The width is that of the highest number, which is the count less one; an empty series still
  // gets one digit.
  EXPECT_EQ(seriesDigits(1000), 3);  // frames 0…999
  EXPECT_EQ(seriesDigits(1001), 4);
  EXPECT_EQ(seriesDigits(0), 1);
}

TEST(CaptureNames, DefaultNamesAreInTheHomeDrive) {
  const QString name = defaultCaptureName(QStringLiteral("TEST00.BMP"));
  EXPECT_TRUE(name.endsWith(QStringLiteral("\\TEST00.BMP"))) << name.toStdString();
  EXPECT_EQ(platform::paths::toHost(name).section(u'/', 0, -2), QDir::homePath());
}

// Percentages are held between 3 and 400 and the result loses its fraction: 3 % of 320x240 is
// 9.6x7.2, so 9x7. An exact size is refused, not reduced, once a side passes 16384.
TEST(CaptureSizes, ClampedAndCapped) {
  const QSize video(320, 240);
  struct Row {
    int line, choice;
    const char* text;
    std::optional<QSize> expected;
  } rows[] = {
      {1, kSizePercent, "0", QSize(9, 7)},           // 3 %
      {2, kSizePercent, "2", QSize(9, 7)},
      {3, kSizePercent, "100000", QSize(1280, 960)},  // 400 %
      {4, kSizeExact, "99999x99999", std::nullopt},
      {8, kSizeExact, "999999999999x5", std::nullopt},
      {5, kSizeExact, "16384x16384", QSize(16384, 16384)},
      {6, kSizeExact, "16385x10", std::nullopt},
      {7, kSizeFit, "99999x99999", video},           // fitted within the video
  };
  for (const Row& r : rows)
    EXPECT_EQ(captureSize(r.choice, QString::fromLatin1(r.text), video), r.expected) << r.line;
  // 400 % of a wide video passes the largest side.
  EXPECT_EQ(captureSize(kSizePercent, QStringLiteral("400"), QSize(5000, 100)), std::nullopt);
  // 3 % of 10 is 0.3, which would leave no pixels, so each side is raised to 1.
  EXPECT_EQ(captureSize(kSizePercent, QStringLiteral("3"), QSize(10, 10)), QSize(1, 1));
}

// Both end frames count: 5 to 7 is 3 pictures of 3 * 320 * 240 + 100 = 230500 bytes, 691500 in
// all. A last frame before the first gives 0.
TEST(CaptureSizes, SeriesEstimateInSixtyFourBits) {
  EXPECT_EQ(seriesBytes(QSize(320, 240), 5, 7), (3 * 320 * 240 + 100) * 3);
  EXPECT_EQ(seriesBytes(QSize(16384, 16384), 0, 99999),
            (3LL * 16384 * 16384 + 100) * 100000);
  EXPECT_EQ(seriesBytes(QSize(320, 240), 7, 5), 0);
}

}  // namespace
