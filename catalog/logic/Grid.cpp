#include "catalog/logic/Grid.h"

#include "common/InfoFile.h"
#include "platform/paths.h"
#include "platform/profile.h"

#include <QFileInfo>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace catalog::grid {

Geometry geometry(int displayMode) {
  if (displayMode == DisplayLarge) return {320, 240, 258, 1, 48};
  return {160, 120, 138, 2, 100};
}

int cellX0(int displayMode, int n) {
  return displayMode == DisplayLarge ? 2 : (n % 2) * 164 + 2;
}

int cellY0(int displayMode, int n) {
  const Geometry g = geometry(displayMode);
  return (n / g.columns) * g.rowHeight;
}

Edges Cell_Rect(int displayMode, int n) {
  if (displayMode == DisplayLarge) return {2, n * 258 + 14, 320, n * 258 + 254};
  const int column = n % 2, row = n / 2;
  return {column * 164 + 2, row * 138 + 14, column * 164 + 162, row * 138 + 134};
}

int shownCount(int displayMode, int total, bool* truncated) {
  const int max = geometry(displayMode).maxItems;
  if (truncated) *truncated = total > max;
  return total > max ? max : std::max(total, 0);
}

int canvasHeight(int displayMode, int n) {
  if (displayMode == DisplayLarge) return n * 258 + 20;
  return (n / 2 + n % 2) * 138 + 20;
}

Placement picturePlacement(int displayMode, int n, int pictureWidth) {
  const Geometry g = geometry(displayMode);
  const double scale = pictureWidth > 318 ? 1.0 : pictureWidth > 158 ? 0.8 : 0.6;
  const int width = int(std::nearbyint(g.w * scale));
  const int height = int(std::nearbyint(g.h * scale));
  const int x0 = cellX0(displayMode, n), y0 = cellY0(displayMode, n);
  return {x0 + (g.w - width) / 2, y0 + 15 + (g.h - height) / 2, width, height};
}

InfoValues readInfo(const QString& infoFile) {
  InfoValues v;
  const QString host = platform::paths::toHost(infoFile);
  if (host.isEmpty()) return v;
  platform::profile::Document doc;
  if (!QFileInfo(host).isFile() || !doc.load(host)) return v;
  v.exists = true;
  namespace key = common::info;
  const QString& s = key::kSection;
  v.times = doc.value(s, key::kTimes).value_or(QString());
  v.mark = doc.value(s, key::kMark).value_or(QString());
  v.edit = doc.value(s, key::kComment).value_or(QString());
  v.picsize = doc.value(s, key::kPicSize).value_or(QString());
  v.framerate = doc.value(s, key::kFrameRate).value_or(QString());
  v.filesize = doc.value(s, key::kFileSize).value_or(QString());
  return v;
}

QString timeText(double seconds) {
  const long long s = std::llrint(seconds);  // halves to even, as the player's numbers round
  QString out;
  if (s / 60 != 0) out = u" "_s + QString::number(s / 60) + u"分"_s;
  return out + QString::number(s % 60 + 100).right(2) + u"秒"_s;
}

int wholeMegabytes(const QString& filesize) {
  if (filesize.trimmed().isEmpty()) return 0;
  return int(std::floor((filesize.trimmed().toDouble() + 512) / 1048576));
}

int barLength(double value, int cellWidth, int scale) {
  if (scale == 0) return 0;
  return int(std::nearbyint(value * cellWidth / scale));
}

ItemView describe(int displayMode, const QString& thumbnailName, const QString& infoFile,
                  const InfoValues& info, const BarSettings& bars) {
  const Geometry g = geometry(displayMode);
  ItemView v;
  v.name = thumbnailName.left(std::max<qsizetype>(0, thumbnailName.size() - 4));
  if (!info.exists) {
    v.pictureTip = u"Not Found "_s + infoFile;
    return v;
  }
  v.bars = true;
  v.mark = info.mark;
  v.comment = info.edit;
  const QString filesize = info.filesize.trimmed();
  v.megabytes = wholeMegabytes(filesize);
  if (!filesize.isEmpty()) v.totalMB = filesize.toDouble() / 1048576;
  v.pictureTip = v.name;
  if (!info.picsize.isEmpty()) v.pictureTip += u" ["_s + info.picsize + u"]"_s;
  if (!info.framerate.isEmpty()) v.pictureTip += u"  "_s + info.framerate + u"f/s"_s;
  const double times = info.times.trimmed().toDouble();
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
  int item = displayMode == DisplayLarge ? row : row * 2 + (x > 160 ? 1 : 0);
  if (onBars) *onBars = rest < 17;
  return item < count ? item : -1;
}

int pressedItem(int displayMode, double x, double y, int count, bool* onBarBand) {
  const Geometry g = geometry(displayMode);
  const long long yy = std::llrint(y), xx = std::llrint(x);
  if (yy < 0 || xx < 0) return -1;
  const int row = int(yy / g.rowHeight);
  const int column = displayMode == DisplayLarge ? 0 : int(std::min<long long>(xx / 160, 1));
  if (onBarBand) *onBarBand = yy % g.rowHeight < 16;
  const int item = row * g.columns + column;
  return item < count ? item : -1;
}

QList<int> redrawItems(int displayMode, int first, int count) {
  if (first < 0 || first >= count) return {};
  if (displayMode == DisplaySmall && first % 2 == 0 && first + 1 < count) return {first, first + 1};
  return {first};
}


}  // namespace catalog::grid
