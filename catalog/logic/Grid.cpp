/*
 * Holds the arithmetic and texts of the thumbnail grid, with no drawing of its own. Cell
 * positions, picture placement and hit tests all start from the geometry of the display mode, so
 * the sizes have to be changed there. The item texts and bar lengths come from an info file that
 * has already been read, and the strip functions at the end map a pointer position to a frame, its
 * tile and its time text.
 */
#include "catalog/logic/Grid.h"

#include "catalog/store/Thumbnails.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace catalog::grid {

// Both modes make a row 18 pixels higher than its picture. Small cells stand two to a row at a
// pitch of 164, leaving 4 pixels between pictures 160 wide.
Geometry geometry(int displayMode) {
  if (displayMode == DisplayLarge) return {320, 240, 258, 1, 0, 48};
  return {160, 120, 138, 2, 164, 100};
}

int cellX0(int displayMode, int n) {
  const Geometry g = geometry(displayMode);
  return (n % g.columns) * g.columnPitch + 2;
}

int cellY0(int displayMode, int n) {
  const Geometry g = geometry(displayMode);
  return (n / g.columns) * g.rowHeight;
}

// Small item 3 is in row 1, column 1: x0 = 164 + 2 = 166 and top = 138 + 14 = 152, so the
// rectangle runs to 326, 272.
Edges Cell_Rect(int displayMode, int n) {
  const Geometry g = geometry(displayMode);
  const int x0 = cellX0(displayMode, n), top = cellY0(displayMode, n) + 14;
  // The large picture's right edge is the cell's last pixel column; the small one's lies past it.
  const int right = displayMode == DisplayLarge ? x0 + g.w - 2 : x0 + g.w;
  return {x0, top, right, top + g.h};
}

int shownCount(int displayMode, int total, bool* truncated) {
  const int max = geometry(displayMode).maxItems;
  if (truncated) *truncated = total > max;
  return total > max ? max : std::max(total, 0);
}

int canvasHeight(int displayMode, int n) {
  const Geometry g = geometry(displayMode);
  // A part-filled last row counts as a full one: 5 small items take 3 rows, 3 * 138 + 20 = 434.
  return (n / g.columns + (n % g.columns != 0 ? 1 : 0)) * g.rowHeight + 20;
}

Placement picturePlacement(int displayMode, int n, int pictureWidth) {
  const Geometry g = geometry(displayMode);
  // The scale follows the picture's width in steps, not its exact size. A picture 160 wide in the
  // large view gets 0.8, so 256 by 192, centred with 32 pixels free on the left and right.
  const double scale = pictureWidth > 318 ? 1.0 : pictureWidth > 158 ? 0.8 : 0.6;
  const int width = int(std::nearbyint(g.w * scale));
  const int height = int(std::nearbyint(g.h * scale));
  const int x0 = cellX0(displayMode, n), y0 = cellY0(displayMode, n);
  return {x0 + (g.w - width) / 2, y0 + 15 + (g.h - height) / 2, width, height};
}

common::info::ReadResult readInfo(const QString& infoFile) { return common::info::read(infoFile); }

QString timeText(double seconds) {
  const long long s = std::llrint(seconds);  // halves to even, as the player's numbers round
  QString out;
  if (s / 60 != 0) out = u" "_s + QString::number(s / 60) + u"分"_s;
  // Adding 100 and keeping two digits pads the seconds: 125 gives 2 minutes and "05". Under a
  // minute the minutes part is left out.
  return out + QString::number(s % 60 + 100).right(2) + u"秒"_s;
}

int wholeMegabytes(const QString& filesize) {
  if (filesize.trimmed().isEmpty()) return 0;
  // The result is almost a truncation, as only 512 bytes are added: 1.9 megabytes give 1. Text
  // that is not a number gives 0.
  return int(std::floor((filesize.trimmed().toDouble() + 512) / 1048576));
}

int barLength(double value, int cellWidth, int scale) {
  if (scale == 0) return 0;
  // The length is not capped at cellWidth: with a scale of 3600 and a width of 160, 1800 gives 80
  // but 5400 gives 240.
  return int(std::nearbyint(value * cellWidth / scale));
}

ItemView describe(int displayMode, const QString& thumbnailName, const QString& infoFile,
                  const common::info::ReadResult& read, const BarSettings& bars) {
  const Geometry g = geometry(displayMode);
  ItemView v;
  v.name = store::thumbnails::baseOf(thumbnailName);
  // Without a readable info file the item carries just its name and a tip naming the file that was
  // looked for.
  if (!read.read()) {
    v.pictureTip = u"Not Found "_s + infoFile;
    return v;
  }
  const common::info::Info& info = read.info;
  const common::info::Technical& t = info.technical;
  v.bars = true;
  v.mark = info.mark;
  v.comment = info.comment;
  v.megabytes = wholeMegabytes(t.fileSize);
  v.totalMB = t.bytes() / 1048576;
  v.pictureTip = v.name;
  if (!t.picSize.isEmpty()) v.pictureTip += u" ["_s + t.picSize + u"]"_s;
  if (!t.frameRate.isEmpty()) v.pictureTip += u"  "_s + t.frameRate + u"f/s"_s;
  const double times = t.seconds();
  v.timeBar = barLength(times, g.w, bars.timeSizeBarSec);
  v.titleTip = timeText(times);
  if (v.megabytes != 0) {
    v.sizeBar = barLength(v.megabytes, g.w, bars.fileSizeBarMB);
    v.titleTip += u"／ "_s + QString::number(v.megabytes) + u"MB"_s;
  }
  return v;
}

QString summaryLine(int n, double totalMB) {
  return u" "_s + QString::number(n) + u" Files.   "_s + u" "_s +
         QString::number(static_cast<long long>(std::floor(totalMB + 0.512))) + u" MBytes."_s;
}

QString truncationLine(int maxItems) {
  return u"カタログ数が"_s + u" "_s + QString::number(maxItems) + u" を超えました。以下省略"_s;
}

QStringList fullFolderHint() {
  return {u"１つのフォルダで表示"_s, u"できるカタログは100コ"_s, u"までです｡ そろそろ新"_s,
          u"しいフォルダを作って"_s, u"分類しましょう。"_s};
}

int itemAt(int displayMode, double x, double y, int count, bool* onBars) {
  const Geometry g = geometry(displayMode);
  const long long yy = std::llrint(y);
  if (yy < 0) return -1;
  const int row = int(yy / g.rowHeight);
  const int rest = int(yy % g.rowHeight);
  // The large view ignores x. In the small view everything right of x = 160 is the second column,
  // the gap included: x 200, y 150 is row 1, item 3, with 12 pixels left over, so on the bars.
  int item = displayMode == DisplayLarge ? row : row * g.columns + (x > g.w ? 1 : 0);
  if (onBars) *onBars = rest < 17;
  return item < count ? item : -1;
}

int pressedItem(int displayMode, double x, double y, int count, bool* onBarBand) {
  const Geometry g = geometry(displayMode);
  const long long yy = std::llrint(y), xx = std::llrint(x);
  if (yy < 0 || xx < 0) return -1;
  const int row = int(yy / g.rowHeight);
  // The column is limited to the last one, so a press at x = 400 (400 / 160 = 2) still counts as
  // column 1.
  const int column = displayMode == DisplayLarge ? 0 : int(std::min<long long>(xx / g.w, g.columns - 1));
  if (onBarBand) *onBarBand = yy % g.rowHeight < 16;
  const int item = row * g.columns + column;
  return item < count ? item : -1;
}

QList<int> redrawItems(int displayMode, int first, int count) {
  if (first < 0 || first >= count) return {};
  // Only the left item of a small row brings its right neighbour along; the right item is redrawn
  // alone.
  if (displayMode == DisplaySmall && first % 2 == 0 && first + 1 < count) return {first, first + 1};
  return {first};
}


int stripFrameAt(double x, const Placement& at, int n) {
  if (n <= 0 || at.width <= 0) return 0;
  // Each frame owns an equal share of the width: 50 pixels into a picture of 160 with 8 frames is
  // 2.5, so frame 2. Positions outside fall to the first or last frame.
  const int i = int(std::floor((x - at.x) * n / at.width));
  return std::clamp(i, 0, n - 1);
}

QRect stripTile(QSize strip, int n, int i) {
  if (n <= 0 || i < 0 || i >= n || strip.width() < n || strip.height() <= 0) return {};
  // Division drops the remainder: a strip of 1003 pixels with 10 frames has tiles of 100, and the
  // last 3 columns belong to none.
  const int w = strip.width() / n;
  return QRect(i * w, 0, w, strip.height());
}

QString stripFrameText(int i, int n, qint32 frame, double framesPerSecond) {
  QString text = QString::number(i + 1) + u'/' + QString::number(n);
  if (framesPerSecond <= 0) return text;
  // Frame 91525 at 25 frames per second is second 3661, shown as 01:01:01.
  const qint64 seconds = qint64(std::floor(frame / framesPerSecond));
  return text + QStringLiteral(" %1:%2:%3")
                    .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                    .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                    .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace catalog::grid
