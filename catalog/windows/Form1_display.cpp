// Drawing the grid of the chosen folder, the disk bar and the display modes. A folder's view
// is drawn a few items at a time from the event loop, so the window answers while a long
// folder is drawn; a new view stops the running one first, and an item's redraw leaves the
// items the running draw has not reached to it.
#include "catalog/logic/Grid.h"
#include "catalog/logic/ItemFiles.h"
#include "catalog/logic/Search.h"
#include "catalog/store/DiskInfo.h"
#include "catalog/store/Listing.h"
#include "catalog/store/Thumbnails.h"
#include "catalog/windows/Canvas.h"
#include "catalog/windows/EventHook.h"
#include "catalog/windows/Form1.h"
#include "common/PlayerInfo.h"
#include "common/File_Manage.h"
#include "platform/dialogs.h"
#include "platform/paths.h"

#include <QAction>
#include <QCollator>
#include <QComboBox>
#include <QAccessible>
#include <QImageReader>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace catalog {
namespace {

// Windows colour values keep red in the low byte.
QColor fromRgbValue(int32_t v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); }

// As a play frame, light red marks the item played last and light cyan those played earlier. In
// the disk bar, light cyan is the used part and cyan the free part.
const QColor kLightRed(255, 0, 0);      // palette colour 12
const QColor kLightCyan(0, 255, 255);   // palette colour 11
const QColor kCyan(0, 128, 128);        // palette colour 3
const QColor kDarkGrey(128, 128, 128);  // palette colour 8

// Filled rectangle between two corners, both included.
void fillCorners(QPainter& p, int x1, int y1, int x2, int y2, const QColor& c) {
  // The corners may come in either order; without min and max a reversed pair would give an empty
  // rectangle. QRect's two-point form includes both points, so x from 3 to 7 fills 5 columns.
  p.fillRect(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2))), c);
}
// Outline through two corners, both included.
void outlineCorners(QPainter& p, int x1, int y1, int x2, int y2, const QColor& c) {
  // A one-pixel outline covers one column more than the width given to drawRect, so 3 to 7 is
  // passed as width 4 and still reaches column 7.
  p.setPen(QPen(c, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRect(x1, y1, x2 - x1, y2 - y1));
}

// y is the top of the text. drawText expects the baseline, hence the added ascent.
void printAt(QPainter& p, int x, int y, const QString& text, const QColor& c) {
  p.setPen(c);
  p.drawText(QPoint(x, y + p.fontMetrics().ascent()), text);
}

// The thumbnail as a picture; a missing or half-written file gives a null image.
QImage loadThumbnail(const QString& windowsPath) {
  QImageReader r(platform::paths::toHost(windowsPath));
  // The format is taken from the file's bytes, so a picture whose extension does not match its
  // contents is still read.
  r.setDecideFormatFromContent(true);
  return r.read();
}

}  // namespace

// Needs Pic_AVI, Pic_BER and Menu_Disp with its entries to exist already, because it dereferences
// them and reads the menu's actions once.
void Form1::buildGridControls() {
  QFont f = Pic_AVI->font();
  // A pixel size, not a point size: the title and comment bands in drawItem are laid out in fixed
  // pixels.
  f.setPixelSize(12);
  Pic_AVI->setFont(f);
  Pic_BER->setFont(f);
  // Without tracking, Qt sends move events only while a button is held, and neither the tooltips
  // nor the strip would follow the pointer.
  Pic_AVI->setMouseTracking(true);
  auto* hook = new EventHook(this, [this](QObject* watched, QEvent* e) {
    if (watched == Pic_AVI && e->type() == QEvent::MouseMove) {
      const QPointF at = static_cast<QMouseEvent*>(e)->position();
      Pic_AVI_MouseMove(at.x(), at.y());
    } else if (watched == Pic_AVI && e->type() == QEvent::Leave) {
      endScrub();
    } else if (watched == Pic_BER && e->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
      Pic_BER_Click();
      return true;
    }
    return false;
  });
  hook->watch(Pic_AVI);
  hook->watch(Pic_BER);
  drawStep_ = new QTimer(this);
  // Fires once per start, when the event loop gets its turn. drawNextItems starts it again while
  // items remain, so the draw ends simply by not restarting it.
  drawStep_->setSingleShot(true);
  drawStep_->setInterval(0);
  connect(drawStep_, &QTimer::timeout, this, &Form1::drawNextItems);
  const QList<QAction*> modes = Menu_Disp->actions();
  // An action's position in the menu is its mode index, so the order of the entries has a meaning:
  // the first is small, the second large.
  for (int i = 0; i < modes.size(); ++i)
    connect(modes[i], &QAction::triggered, this, [this, i] { Menu_Disp_Click(i); });
}

// Prepares everything that depends on the folder (disk bar, item list, canvas size, scroll range)
// and then draws. A whole folder gets its first items before this returns and the rest through
// drawStep_; a single item is drawn completely here.
void Form1::表示(int first, int keepScroll) {
  const bool full = first < 0;
  if (full) {
    // A new view replaces a draw still going on; the draw is never entered twice.
    drawStep_->stop();
    draw_ = GridDraw{};
    // Reset directly, not through endScrub(), which would paint the old thumbnail onto the canvas.
    scrub_ = Scrub{};
    model_.gridItems.clear();
    model_.gridTruncated = false;
  }
  model_.lastPlayed = -1;
  Pic_BER->hide();
  // Returns before the list is hidden. The disk bar stays hidden, no draw becomes active and
  // gridDrawn is not emitted.
  if (model_.sel.catalogDir.isEmpty() || !common::Dir_Exists(model_.sel.catalogDir)) {
    if (full) Pic_AVI->clear();
    return;
  }
  Combo1->hide();
  Locate_Removable();

  // The disk bar: the drive's sizes while its medium is in, the stored ones while it is away.
  store::DiskSpace space;
  if (model_.sel.videoFolder.isEmpty()) {
    space = store::readDiskSpace(model_.sel.diskInfFile);
  } else {
    const QString drive = model_.sel.videoFolder.left(1);
    space.freeBytes = common::Get_Disk_ByteEx(drive, u"FREE"_s);
    space.totalBytes = common::Get_Disk_ByteEx(drive, u"ALL"_s);
    // Stored at each view with the medium in, so that the branch above has sizes to show once it
    // is away.
    store::writeDiskSpace(model_.sel.diskInfFile, space);
  }
  // Disp_Disk_Ber_2 divides by the total, so an unknown size of 0 leaves the bar hidden.
  if (space.totalBytes != 0) {
    Disp_Disk_Ber_2(space.freeBytes, space.totalBytes);
    Pic_BER->show();
  }

  const grid::Geometry g = grid::geometry(model_.displayMode);
  if (full) {
    // A listing that fails counts as an empty folder.
    QStringList names =
        store::filesMatching(model_.sel.catalogDir, store::thumbnails::picturePattern()).value_or(QStringList());
    QCollator order;
    order.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), order);
    const QList<store::thumbnails::Item> videos = store::thumbnails::items(names);
    const int n = grid::shownCount(model_.displayMode, int(videos.size()), &model_.gridTruncated);
    // The model is filled before any picture is loaded, so hit tests and searches by name already
    // work while the draw goes on. The tips stay empty until drawItem reaches the item.
    for (int i = 0; i < n; ++i) model_.gridItems.append(GridItem{videos[i].base, videos[i].picture, {}, {}, 0});
  }
  const int n = int(model_.gridItems.size());
  const int height = grid::canvasHeight(model_.displayMode, n);
  // At least as tall as the viewport, so a short folder leaves no uncovered area below it.
  Pic_AVI->setGeometry(0, Pic_AVI->y(), Pic_BAS->width(), std::max(height, Pic_BAS->height()));
  if (full) Pic_AVI->clear();
  VScroll1->setSingleStep(g.rowHeight);
  // A page is a whole number of rows, at least one. With rows of 120 and a viewport of 500 it is 4
  // * 120 = 480.
  VScroll1->setPageStep(std::max(1, Pic_BAS->height() / g.rowHeight) * g.rowHeight);
  const int max = height - VScroll1->height();
  if (max < 0) {
    VScroll1->setMaximum(0);
    VScroll1->setValue(0);
  } else {
    VScroll1->setMaximum(max);
  }
  if (keepScroll == 0) VScroll1->setValue(0);
  // Moved explicitly because a scroll bar reports no change when its value stays the same.
  Pic_AVI->move(0, -VScroll1->value());

  if (full) {
    // The first items at once, the rest in steps from the event loop: the window answers
    // (scrolls, presses, another entry) while a long folder is drawn.
    draw_.active = true;
    draw_.height = height;
    // The counter holds 1 plus the number of items found, and 0 once the message has been shown.
    // Going back to 1 drops what an interrupted draw had counted.
    if (deleteScheduledCounter > 0) deleteScheduledCounter = 1;
    drawNextItems();
  } else {
    // Items the running draw has not reached yet are left to it.
    QPainter p(&Pic_AVI->picture());
    p.setFont(Pic_AVI->font());
    for (int i : grid::redrawItems(model_.displayMode, first, n)) {
      // Stopping at the first undrawn item relies on the indices coming in ascending order.
      if (draw_.active && i >= draw_.next) break;
      if (!drawItem(p, i, height, false)) break;
    }
    p.end();
    Pic_AVI->update();
    // During a folder's draw the count is incomplete; finishDrawing tells it at the end.
    if (!draw_.active) tellScheduledForDeletion();
  }
  // While a catalog is being made, the progress label has the list's place.
  if (!making()) Combo1->show();
}

bool Form1::drawing() const { return draw_.active; }

// Works while the folder is still being drawn, since the model's items are complete once the entry
// is selected. FocusBox_of_Play records the play state, and drawItem puts the frame back if it
// paints the item later. When only the video is missing, the entry stays selected although the
// result is false.
bool Form1::revealVideo(const QString& entryName, const QString& videoName) {
  if (!selectEntryText(entryName)) return false;
  const int i = model_.itemOf(videoName);
  if (i < 0) return false;
  VScroll1->setValue(scrollForItem(i, model_.displayMode, VScroll1->value(), Pic_BAS->height(), VScroll1->maximum()));
  FocusBox_of_Play(i, 1);
  return true;
}

// One step of a folder's draw. With 10 items the steps end at 4, 8 and 10, and the third goes on
// to finishDrawing; an empty folder gets there in the first step. The inner block closes its
// painter before finishDrawing opens another on the same picture.
void Form1::drawNextItems() {
  const int n = int(model_.gridItems.size());
  {
    QPainter p(&Pic_AVI->picture());
    p.setFont(Pic_AVI->font());
    const int end = std::min(n, draw_.next + kItemsPerDrawStep);
    for (; draw_.next < end; ++draw_.next)
      if (!drawItem(p, draw_.next, draw_.height, true)) {
        // An item that cannot be drawn ends the whole draw; setting next to the end makes this
        // step the last one.
        draw_.next = n;
        break;
      }
  }
  Pic_AVI->update();
  if (draw_.next < n) {
    drawStep_->start();
    return;
  }
  finishDrawing();
}

// Paints in layers, and the order matters: black title area, outline, picture, play frame, bars,
// then name and comment over the bars. The caller's painter may be closed and reopened on the way,
// so no painter setting other than the font survives the call.
bool Form1::drawItem(QPainter& p, int i, int height, bool full) {
  const grid::Geometry g = grid::geometry(model_.displayMode);
  GridItem& item = model_.gridItems[i];
  const int x0 = grid::cellX0(model_.displayMode, i), y0 = grid::cellY0(model_.displayMode, i);
  if (item.thumbnail.isEmpty() || y0 > height) return false;
  const QImage picture = loadThumbnail(model_.sel.catalogDir + item.thumbnail);
  fillCorners(p, x0 + 2, y0 + 1, x0 + g.w - 5, y0 + 30, Qt::black);
  outlineCorners(p, x0 - 1, y0, x0 + g.w - 1, y0 + 13 + g.h, Qt::white);
  // A picture that failed to load has width 0; its place is still computed and filled black, so an
  // earlier image does not remain.
  const grid::Placement at = grid::picturePlacement(model_.displayMode, i, picture.width());
  if (picture.isNull()) fillCorners(p, at.x, at.y, at.x + at.width - 1, at.y + at.height - 1, Qt::black);
  else p.drawImage(QRect(at.x, at.y, at.width, at.height), picture);  // nearest neighbour
  outlineCorners(p, at.x, at.y, at.x + at.width, at.y + at.height - 1, QColor(0xBB, 0xBB, 0xBB));
  if (!full || item.playState != 0) {
    // The play frame goes over the picture: drawn on the canvas between two painters.
    QPaintDevice* canvas = p.device();
    // Qt allows one active painter on an image, and FocusBox_of_Play opens its own.
    p.end();
    FocusBox_of_Play(i, 0);
    p.begin(canvas);
    p.setFont(Pic_AVI->font());
  }
  const QString info = model_.sel.catalogDir + store::thumbnails::infoName(item.base);
  const grid::ItemView v = grid::describe(model_.displayMode, item.thumbnail, info, grid::readInfo(info), model_.bars);
  item.pictureTip = v.pictureTip;
  item.titleTip = v.titleTip;
  // Added only in a folder's draw; a single item's redraw would add its size a second time.
  if (full) draw_.totalMB += v.totalMB;
  const QColor nameColour = fromRgbValue(model_.bars.fileNameBarColor);
  if (v.bars) {
    // Both corners are included, so a bar of length 0 still paints one column.
    fillCorners(p, x0 + 1, y0 + 1, x0 + 1 + v.timeBar, y0 + 7, fromRgbValue(model_.bars.timeSizeBarColor));
    if (v.megabytes != 0)
      fillCorners(p, x0 + 1, y0 + 8, x0 + 1 + v.sizeBar, y0 + 14, fromRgbValue(model_.bars.fileSizeBarColor));
  }
  printAt(p, x0 + 1, y0 + 1, v.mark + v.name, nameColour);
  if (!v.comment.isEmpty()) {
    // An item's redraw during a folder's draw would count the item twice.
    const bool counts = full || !draw_.active;
    if (counts && !model_.sel.videoFolder.isEmpty() && items::scheduledForDeletion(v.comment) && deleteScheduledCounter > 0)
      ++deleteScheduledCounter;
    const int tw = p.fontMetrics().horizontalAdvance(v.comment);
    // ANDing with 0x80 keeps only the top bit of each channel: 0xC8 becomes 0x80 and 0x64 becomes
    // 0, which leaves a dark ground for the comment.
    p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);  // mask pen: darken
    fillCorners(p, x0 + 2, y0 + 15, x0 + 2 + tw, y0 + 29, QColor(0x80, 0x80, 0x80));
    // Without this the comment's text would be ANDed with the background too.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    printAt(p, x0 + 2, y0 + 15, v.comment, nameColour);
  }
  // The strip reaches into the next column, so a cell there has to be drawn after this one.
  fillCorners(p, x0 + g.w, y0, x0 + 2 + 2 * g.w, y0 + 14, Qt::black);  // cuts a long name
  return true;
}

void Form1::finishDrawing() {
  const int n = int(model_.gridItems.size());
  const grid::Geometry g = grid::geometry(model_.displayMode);
  {
    QPainter p(&Pic_AVI->picture());
    p.setFont(Pic_AVI->font());
    if (!model_.gridTruncated) {
      printAt(p, 10, draw_.height - 23, grid::summaryLine(n, draw_.totalMB), Qt::white);
      // In two columns an odd count leaves the right half of the last row free, and x = 170 lies
      // in that half of the 330-pixel viewport. So 77 items show the hint and 76 do not.
      if (n > 75 && n % 2 == 1) {
        const QStringList hint = grid::fullFolderHint();
        for (int l = 0; l < hint.size(); ++l)
          printAt(p, 170, draw_.height - 100 + l * p.fontMetrics().height(), hint[l], kDarkGrey);
      }
    } else {
      printAt(p, 10, draw_.height - 23, grid::truncationLine(g.maxItems), QColor(255, 128, 128));
    }
  }
  Pic_AVI->update();
  // Cleared before the message, which can keep the user waiting: the draw no longer counts as
  // running then, and gridDrawn follows once the box is closed.
  draw_.active = false;
  tellScheduledForDeletion();
  Q_EMIT gridDrawn();
}

void Form1::tellScheduledForDeletion() {
  // Told once per chosen folder: the counter stays at 1 until a draw has found some.
  if (deleteScheduledCounter <= 1) return;
  // The counter started at 1, so 4 means three items.
  const int count = deleteScheduledCounter - 1;
  // Zeroed before the box opens, so a redraw meanwhile neither counts nor tells again. drawItem
  // counts only while the value is above 0.
  deleteScheduledCounter = 0;
  BusyScope busy(model_);
  platform::dialogs::msgBox(u"『削除予定』が"_s + QString::number(count) + u"件あります。"_s);
}

// Play states are 0 for no frame, 1 for the item played last and 2 for one played earlier. Paints
// straight onto the canvas picture, so the caller must have no painter open on it.
void Form1::FocusBox_of_Play(int item, int how) {
  if (item < 0 || item >= model_.gridItems.size()) return;
  QColor colour;
  if (how == 1) {
    // The item played before is demoted to state 2 and its frame repainted. That inner call passes
    // how = 0, so the recursion goes one level deep.
    if (model_.lastPlayed >= 0 && model_.lastPlayed < model_.gridItems.size() && model_.lastPlayed != item) {
      model_.gridItems[model_.lastPlayed].playState = 2;
      FocusBox_of_Play(model_.lastPlayed, 0);
    }
    model_.lastPlayed = item;
    model_.gridItems[item].playState = 1;
  }
  const int16_t state = model_.gridItems[item].playState;
  if (state == 0) return;
  colour = state == 1 ? kLightRed : kLightCyan;
  const grid::Edges r = grid::Cell_Rect(model_.displayMode, item);
  QPainter p(&Pic_AVI->picture());
  p.setPen(QPen(colour, 4));
  p.setBrush(Qt::NoBrush);
  // The pen is 4 pixels wide and centred on the rectangle's line, so the inset keeps the stroke
  // inside the cell.
  p.drawRect(QRect(r.left + 2, r.top + 4, r.right - r.left - 4, r.bottom - r.top - 7));
  Pic_AVI->update();
}

// totalBytes must not be 0. The free share is painted at the right end over a bar filled as used.
void Form1::Disp_Disk_Ber_2(double freeBytes, double totalBytes) {
  Pic_BER->setToolTip(u"空き容量 "_s + common::Byte_Text(freeBytes, u"0.0"_s));
  QImage& bar = Pic_BER->picture();
  if (bar.size() != Pic_BER->size()) Pic_BER->clear();
  const int w = Pic_BER->width(), h = Pic_BER->height();
  QPainter p(&bar);
  p.fillRect(bar.rect(), kLightCyan);
  // Where the free part begins: with a width of 300 and a quarter of the disk free, 300 - 0.25 *
  // 300 = 225.
  const int left = int(std::nearbyint(w - freeBytes / totalBytes * w));
  fillCorners(p, w, 0, left, h, kCyan);
  p.setFont(Pic_BER->font());
  printAt(p, 2, 0, common::Byte_Text(totalBytes, u"0.0"_s) + u"  "_s + store::readDiskMemo(model_.sel.diskInfFile),
          Qt::black);
  Pic_BER->update();
}

void Form1::Pic_BER_Click() {
  if (model_.sel.diskInfFile.isEmpty() || making()) return;
  const QString old = store::readDiskMemo(model_.sel.diskInfFile);
  QString memo;
  {
    BusyScope busy(model_);
    memo = platform::dialogs::inputBox(u"ディスクのメモなど"_s, u"Disk Comment"_s, old);
  }
  // An empty answer leaves the stored memo as it is.
  if (memo.isEmpty() || memo == old) return;
  if (!store::writeDiskMemo(model_.sel.diskInfFile, memo)) {
    platform::dialogs::msgBox(u"『"_s + model_.sel.diskInfFile + u"』が書き込めません。"_s);
    return;
  }
  // Redrawing from item 0 repaints the disk bar with the new memo without restarting the folder's
  // draw.
  表示(0, 1);
}

// Any index other than 0 selects the large mode. The view starts at the top again because
// positions differ between the modes.
void Form1::Menu_Disp_Click(int index) {
  if (making()) return;
  const QList<QAction*> items = Menu_Disp->actions();
  model_.displayMode = index == 0 ? DisplaySmall : DisplayLarge;
  items.value(0)->setChecked(index == 0);
  items.value(1)->setChecked(index == 1);
  Combo1->setEnabled(false);
  表示(-1, 0);
  Combo1->setEnabled(true);
}

// Chooses the tooltip and drives the strip. The strip is loaded when the pointer enters another
// item, so moves within an item already loaded read nothing from disk.
void Form1::Pic_AVI_MouseMove(double x, double y) {
  bool onBars = false;
  const int item = grid::itemAt(model_.displayMode, x, y, int(model_.gridItems.size()), &onBars);
  Pic_AVI->setToolTip(item < 0 ? QString() : onBars ? model_.gridItems[item].titleTip : model_.gridItems[item].pictureTip);
  if (item < 0 || onBars) {
    endScrub();
    return;
  }
  if (scrub_.item != item && !loadStrip(item)) return;
  // The place is computed from the thumbnail's width, so the margin beside a picture counts as
  // outside and brings the thumbnail back.
  const grid::Placement at = grid::picturePlacement(model_.displayMode, item, scrub_.thumbnail.width());
  if (x < at.x || x >= at.x + at.width || y < at.y || y >= at.y + at.height) {
    endScrub();
    return;
  }
  showStripFrame(item, grid::stripFrameAt(x, at, int(scrub_.frames.size())));
}

// Ends the previous scrub first and collects the new one in a local, so any failure leaves scrub_
// empty. Items the running draw has not reached are refused, because drawItem would paint over the
// strip frame.
bool Form1::loadStrip(int item) {
  endScrub();
  if (item < 0 || item >= model_.gridItems.size() || (draw_.active && item >= draw_.next)) return false;
  const GridItem& g = model_.gridItems[item];
  const QString info = model_.sel.catalogDir + store::thumbnails::infoName(g.base);
  Scrub s;
  s.frames = common::playerinfo::readStripFrames(info, common::playerinfo::kPlayerSection);
  if (s.frames.isEmpty()) return false;
  // The bitmap first: a strip made again is newer than the JPEG the converter made before.
  for (const QString& name : store::thumbnails::stripNames(g.base)) {
    s.strip = loadThumbnail(model_.sel.catalogDir + name);
    if (!s.strip.isNull()) break;
  }
  // An empty first tile means that the strip's size does not go with the number of frames
  // recorded, or that no strip could be read.
  if (grid::stripTile(s.strip.size(), int(s.frames.size()), 0).isEmpty()) return false;
  // Kept in memory so that endScrub can put it back without reading the file again.
  s.thumbnail = loadThumbnail(model_.sel.catalogDir + g.thumbnail);
  if (s.thumbnail.isNull()) return false;
  s.fps = grid::readInfo(info).info.technical.framesPerSecond();
  s.item = item;
  scrub_ = std::move(s);
  return true;
}

// placedAs is the size whose placement is used, so a strip tile of another size is scaled into the
// thumbnail's place. The border and the play frame are drawn again because the picture covers
// them; the inner block closes the painter before FocusBox_of_Play opens its own.
void Form1::drawInPicture(int item, const QImage& picture, QSize placedAs) {
  const grid::Placement at = grid::picturePlacement(model_.displayMode, item, placedAs.width());
  {
    QPainter p(&Pic_AVI->picture());
    p.drawImage(QRect(at.x, at.y, at.width, at.height), picture);
    outlineCorners(p, at.x, at.y, at.x + at.width, at.y + at.height - 1, QColor(0xBB, 0xBB, 0xBB));
  }
  FocusBox_of_Play(item, 0);
  Pic_AVI->update();
}

void Form1::showStripFrame(int item, int frame) {
  if (frame < 0) {
    endScrub();
    return;
  }
  if (scrub_.item != item && !loadStrip(item)) return;
  const int n = int(scrub_.frames.size());
  // loadStrip accepts no empty frame list, so n - 1 is at least 0.
  frame = std::clamp(frame, 0, n - 1);
  // Small pointer moves often give the same frame; returning here avoids a repaint and a repeated
  // announcement to assistive tools.
  if (frame == scrub_.frame) return;
  scrub_.frame = frame;
  // The frame fills the thumbnail's place: the placement the thumbnail has.
  drawInPicture(item, scrub_.strip.copy(grid::stripTile(scrub_.strip.size(), n, frame)), scrub_.thumbnail.size());
  const QString text = grid::stripFrameText(frame, n, scrub_.frames[frame], scrub_.fps);
  Pic_AVI->setAccessibleDescription(text);
  QAccessibleEvent said(Pic_AVI, QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&said);
}

void Form1::endScrub() {
  if (scrub_.item < 0) return;
  // The state is emptied before anything is painted. A frame of -1 means that the thumbnail was
  // never replaced, so there is nothing to restore.
  const Scrub s = std::exchange(scrub_, Scrub{});
  if (s.frame >= 0 && s.item < model_.gridItems.size()) drawInPicture(s.item, s.thumbnail, s.thumbnail.size());
  Pic_AVI->setAccessibleDescription(QString());
}

void Form1::stepStripFrame(int step) {
  const int item = model_.lastPlayed;
  if (item < 0 || item >= model_.gridItems.size()) return;
  if (scrub_.item != item && !loadStrip(item)) return;
  const int n = int(scrub_.frames.size());
  // With no frame shown yet, a step forward starts at the first and a step back at the last. After
  // that the ends hold: with 5 frames, a step forward from frame 4 stays at 4.
  showStripFrame(item, scrub_.frame < 0 ? (step > 0 ? 0 : n - 1) : std::clamp(scrub_.frame + step, 0, n - 1));
}

}  // namespace catalog
