#pragma once
// The thumbnail grid's arithmetic: cells, canvas height, bar lengths, tool tips, hit tests.
// Pixels throughout; the painting itself is the window's.
#include "catalog/logic/CatalogState.h"
#include "common/InfoFile.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace catalog::grid {

// Every size of the grid comes from here; the windows take them from these.
struct Geometry {
  int w;            // cell (picture) width
  int h;            // cell height
  int rowHeight;    // cell pitch down
  int columns;
  int columnPitch;  // cell pitch across
  int maxItems;     // more thumbnails than this are left out
};
Geometry geometry(int displayMode);
// The canvas (and its viewport) is this wide in both modes.
inline constexpr int kCanvasWidth = 330;

// Left and top of item n's cell.
int cellX0(int displayMode, int n);
int cellY0(int displayMode, int n);

// The picture rectangle of item n as left, top, right, bottom.
struct Edges {
  int left, top, right, bottom;
};
Edges Cell_Rect(int displayMode, int n);

// Items shown of total thumbnails; *truncated tells whether some were left out.
int shownCount(int displayMode, int total, bool* truncated);
// Height of the canvas for n items (before it is raised to the viewport's height).
int canvasHeight(int displayMode, int n);

// Where the thumbnail of item n is drawn: the scale depends on the picture's own width.
struct Placement {
  int x, y, width, height;
};
Placement picturePlacement(int displayMode, int n, int pictureWidth);

// The info file beside a thumbnail (a Windows path), read once; not read: no bars.
common::info::ReadResult readInfo(const QString& infoFile);

// Everything drawn and shown for one item, from its thumbnail name and info values.
struct ItemView {
  QString name;         // the video's base (the thumbnail's name without its kind)
  QString pictureTip;   // over the picture
  QString titleTip;     // over the bars: " 2分05秒／ 400MB"
  bool bars = false;    // false: no info file, no bars
  int timeBar = 0;      // length in pixels
  int sizeBar = 0;      // 0: no size bar
  int megabytes = 0;    // whole megabytes shown
  double totalMB = 0;   // what the item adds to the folder total
  QString mark;
  QString comment;
};
ItemView describe(int displayMode, const QString& thumbnailName, const QString& infoFile,
                  const common::info::ReadResult& info, const BarSettings& bars);

// The title tip's time part: " 2分05秒" or "59秒".
QString timeText(double seconds);
// Whole megabytes of a file size text (Technical::fileSize): (bytes + 512) / 1048576 rounded
// down; 0 when empty.
int wholeMegabytes(const QString& filesize);
// Bar length: value * cellWidth / scale rounded to the nearest whole number, halves to even.
int barLength(double value, int cellWidth, int scale);

// The summary line under the grid, or the truncation line.
QString summaryLine(int n, double totalMB);
QString truncationLine(int maxItems);
// The hint printed in the empty right cell of a long folder's last row.
QStringList fullFolderHint();

// The item under a canvas point; -1 outside the items. *onBars tells whether the point lies
// in the bar band at the top of the cell.
int itemAt(int displayMode, double x, double y, int count, bool* onBars);

// The item a mouse press at a canvas point acts on; -1 beyond the last item. The column is
// x / 160 rounded down, at most 1: the canvas is 330 pixels wide, and a press in its last
// pixels belongs to the right-hand item of the row, not to the next row. *onBarBand tells
// whether the press lies in the band of bars at the top of the row (below 16 pixels).
int pressedItem(int displayMode, double x, double y, int count, bool* onBarBand);

// The items a redraw of item first touches: in the small mode the whole row when first is a
// left item that is not the last.
QList<int> redrawItems(int displayMode, int first, int count);

// ---- scrubbing a strip over an item's picture ----

// The frame of a strip of n frames under the pointer at canvas x over a picture placed at at:
// its left edge shows the first, its right edge the last.
int stripFrameAt(double x, const Placement& at, int n);
// The part of a strip picture of the given size that holds frame i of n (one row of equal
// frames, nothing between them); empty when the strip cannot hold n frames.
QRect stripTile(QSize strip, int n, int i);
// What a screen reader hears of frame i of n, frame number frame of a video of the rate:
// "3/8 00:01:12" (counted from 1; the time of the frame, whole seconds). Without a rate, the
// count alone.
QString stripFrameText(int i, int n, qint32 frame, double framesPerSecond);


}  // namespace catalog::grid
