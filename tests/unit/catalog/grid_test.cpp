// The grid's arithmetic: cells, bars, tips, truncation and hit tests.
#include "catalog/logic/Grid.h"

#include <gtest/gtest.h>

namespace {

using namespace catalog;
using namespace catalog::grid;
using namespace Qt::Literals::StringLiterals;

// Pins the grid's arithmetic to worked values: bar lengths and tip texts, cell and picture
// rectangles, hit tests, and the frames of a scrubbed strip. The info needs no file, because this
// helper builds in memory the ReadResult that describe takes, marked as Read; a default ReadResult
// plays the missing info file instead. Times and sizes go in as strings, leading blanks included,
// so their parsing is tested together with the sums made from them. The tests share no state and
// may run in any order.
common::info::ReadResult info(const QString& times, const QString& filesize, const QString& picsize = {},
                              const QString& framerate = {}) {
  common::info::ReadResult r;
  r.status = common::info::ReadStatus::Read;
  r.info.technical.times = times;
  r.info.technical.fileSize = filesize;
  r.info.technical.picSize = picsize;
  r.info.technical.frameRate = framerate;
  return r;
}

TEST(Grid, BarsAndTipsFollowTheScales) {
  const BarSettings bars;  // 120 s and 200 MB fill a bar
  struct Case {
    int mode;
    QString times, filesize;
    int timeBar, sizeBar, megabytes;
    QString titleTip;
    double totalMB;
  };
  // A bar is value * cell width / scale, rounded, with cells 160 wide when small and 320 when
  // large. Case 1: 59 * 160 / 120 = 78.67 gives 79, and 1 * 160 / 200 = 0.8 gives 1. Case 2 is 512
  // bytes short of 3 MB and still shows as 3.
  const Case cases[] = {
      // 1: under a minute, no minutes shown
      {DisplaySmall, u" 59"_s, u"1048576"_s, 79, 1, 1, u"59秒／ 1MB"_s, 1.0},
      // 2: minutes with a leading blank; 125 * 160 / 120 = 166.67
      {DisplaySmall, u" 125"_s, u"3145216"_s, 167, 2, 3, u" 2分05秒／ 3MB"_s, 3145216 / 1048576.0},
      // 3: 400 MB on a 200 MB scale is twice the cell width
      {DisplayLarge, u" 60"_s, u"419430400"_s, 160, 640, 400, u" 1分00秒／ 400MB"_s, 400.0},
      // 4: an empty file size: no size bar, nothing added
      {DisplaySmall, u" 7"_s, u""_s, 9, 0, 0, u"07秒"_s, 0.0},
      // 5: under half a megabyte rounds to 0: no size bar, but the total grows
      {DisplaySmall, u" 3"_s, u"500000"_s, 4, 0, 0, u"03秒"_s, 500000 / 1048576.0},
      // 6: 2.5 s rounds to even for the text: 02秒
      {DisplaySmall, u" 2.5"_s, u""_s, 3, 0, 0, u"02秒"_s, 0.0},
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(++row);
    const ItemView v = describe(c.mode, u"clip.bmp"_s, u"C:\\Cat\\clip.txt"_s, info(c.times, c.filesize), bars);
    EXPECT_TRUE(v.bars);
    EXPECT_EQ(v.timeBar, c.timeBar);
    EXPECT_EQ(v.sizeBar, c.sizeBar);
    EXPECT_EQ(v.megabytes, c.megabytes);
    EXPECT_EQ(v.titleTip, c.titleTip);
    // The total takes the unrounded size, so many small files still add up although each shows 0
    // MB.
    EXPECT_DOUBLE_EQ(v.totalMB, c.totalMB);
  }
}

TEST(Grid, PictureTipAndAMissingInfoFile) {
  const BarSettings bars;
  ItemView v = describe(DisplaySmall, u"Trip 01.bmp"_s, u"C:\\Cat\\Trip 01.txt"_s,
                        info(u" 10"_s, u"100"_s, u"320x240"_s, u"29.97"_s), bars);
  EXPECT_EQ(v.name, u"Trip 01"_s);
  EXPECT_EQ(v.pictureTip, u"Trip 01 [320x240]  29.97f/s"_s);
  // Without a read info file the tip names the path that was looked for, and the item adds nothing
  // to the total.
  v = describe(DisplaySmall, u"a.jpg"_s, u"C:\\Cat\\a.txt"_s, common::info::ReadResult{}, bars);
  EXPECT_FALSE(v.bars);
  EXPECT_EQ(v.pictureTip, u"Not Found C:\\Cat\\a.txt"_s);
  EXPECT_EQ(v.titleTip, u""_s);
  EXPECT_EQ(v.totalMB, 0.0);
}

TEST(Grid, CellsCanvasAndTruncation) {
  // Starts as true so that the first call has to clear it, not merely leave it alone.
  bool truncated = true;
  EXPECT_EQ(shownCount(DisplaySmall, 100, &truncated), 100);
  EXPECT_FALSE(truncated);
  EXPECT_EQ(shownCount(DisplaySmall, 101, &truncated), 100);
  EXPECT_TRUE(truncated);
  EXPECT_EQ(shownCount(DisplayLarge, 49, &truncated), 48);
  EXPECT_TRUE(truncated);
  EXPECT_EQ(shownCount(DisplayLarge, 48, &truncated), 48);
  EXPECT_FALSE(truncated);
  // Small cells stand two to a row, so 77 items need 39 rows of 138; large cells stand alone in
  // rows of 258. Both add 20 below.
  EXPECT_EQ(canvasHeight(DisplaySmall, 77), 39 * 138 + 20);
  EXPECT_EQ(canvasHeight(DisplayLarge, 3), 3 * 258 + 20);
  // Item 3 is in the second column of the second row: left 2 + 164 = 166, top 14 + 138 = 152.
  const Edges small = Cell_Rect(DisplaySmall, 3);
  EXPECT_EQ((std::array{small.left, small.top, small.right, small.bottom}), (std::array{166, 152, 326, 272}));
  const Edges large = Cell_Rect(DisplayLarge, 2);
  EXPECT_EQ((std::array{large.left, large.top, large.right, large.bottom}), (std::array{2, 530, 320, 770}));
  EXPECT_EQ(cellX0(DisplaySmall, 5), 166);
  EXPECT_EQ(cellY0(DisplaySmall, 5), 276);
  // The picture's own width picks the scale.
  const Placement wide = picturePlacement(DisplayLarge, 0, 320);
  EXPECT_EQ((std::array{wide.x, wide.y, wide.width, wide.height}), (std::array{2, 15, 320, 240}));
  // A 160 wide picture is drawn at 0.8 of the small cell and centred: (160 - 128) / 2 = 16 and
  // (120 - 96) / 2 = 12.
  const Placement half = picturePlacement(DisplaySmall, 1, 160);
  EXPECT_EQ((std::array{half.x, half.y, half.width, half.height}), (std::array{166 + 16, 15 + 12, 128, 96}));
  const Placement small60 = picturePlacement(DisplaySmall, 0, 0);  // an empty picture
  EXPECT_EQ((std::array{small60.width, small60.height}), (std::array{96, 72}));
  EXPECT_EQ(truncationLine(100), u"カタログ数が 100 を超えました。以下省略"_s);
  EXPECT_EQ(summaryLine(3, 12.6), u" 3 Files.    13 MBytes."_s);
}

TEST(Grid, HitTestsAndRedrawRanges) {
  bool onBars = false;
  EXPECT_EQ(itemAt(DisplaySmall, 10, 5, 4, &onBars), 0);
  EXPECT_TRUE(onBars);
  EXPECT_EQ(itemAt(DisplaySmall, 200, 138 + 50, 4, &onBars), 3);
  EXPECT_FALSE(onBars);
  EXPECT_EQ(itemAt(DisplaySmall, 200, 138 + 50, 3, &onBars), -1);  // beyond the last
  EXPECT_EQ(itemAt(DisplayLarge, 300, 258 * 2 + 16.4, 3, &onBars), 2);
  EXPECT_TRUE(onBars);
  // A left item takes its right neighbour along; a right item, or one in the single large column,
  // is redrawn alone. An index equal to the count gives an empty list.
  EXPECT_EQ(redrawItems(DisplaySmall, 2, 5), QList<int>({2, 3}));
  EXPECT_EQ(redrawItems(DisplaySmall, 4, 5), QList<int>({4}));  // the last item alone
  EXPECT_EQ(redrawItems(DisplaySmall, 3, 5), QList<int>({3}));
  EXPECT_EQ(redrawItems(DisplayLarge, 2, 5), QList<int>({2}));
  EXPECT_TRUE(redrawItems(DisplaySmall, 5, 5).isEmpty());
}

TEST(Grid, AStripIsScrubbedEdgeToEdge) {
  const Placement at{10, 20, 128, 96};
  struct Case {
    double x;
    int frame;
  } cases[] = {{10, 0}, {0, 0}, {25.9, 0}, {26, 1}, {137.9, 7}, {138, 7}, {500, 7}, {74, 4}};
  // Each of the 8 frames covers 128 / 8 = 16 pixels: (74 - 10) / 16 = 4. Positions outside the
  // strip are held to the first or last frame.
  for (const Case& c : cases) EXPECT_EQ(stripFrameAt(c.x, at, 8), c.frame) << c.x;
  EXPECT_EQ(stripFrameAt(50, at, 0), 0);
  // Tiles of one row, left to right.
  EXPECT_EQ(stripTile(QSize(320, 15), 8, 0), QRect(0, 0, 40, 15));
  EXPECT_EQ(stripTile(QSize(320, 15), 8, 7), QRect(280, 0, 40, 15));
  EXPECT_EQ(stripTile(QSize(320, 15), 8, 8), QRect());
  // A width of 4 leaves no whole pixel for each of 8 tiles, so the result is a null rectangle.
  EXPECT_EQ(stripTile(QSize(4, 15), 8, 0), QRect());  // not a strip of eight
  EXPECT_EQ(stripTile(QSize(), 8, 0), QRect());
  // What a screen reader hears.
  EXPECT_EQ(stripFrameText(2, 8, 1800, 25), u"3/8 00:01:12"_s);
  // The time is the frame number over the rate, with fractions cut: 14 / 29.97 = 0.47 s reads
  // 00:00:00. A rate of 0 leaves the time out.
  EXPECT_EQ(stripFrameText(0, 4, 14, 29.97), u"1/4 00:00:00"_s);
  EXPECT_EQ(stripFrameText(7, 8, 90000 * 3 + 25 * 61, 25), u"8/8 03:01:01"_s);
  EXPECT_EQ(stripFrameText(0, 8, 10, 0), u"1/8"_s);
}

}  // namespace
