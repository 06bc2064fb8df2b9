#include "platform/gdi.h"

#include "platform/files.h"

#include <QPainter>
#include <QtEndian>
#include <map>
#include <mutex>

namespace platform::gdi {
namespace {

struct Surface {
  QImage image;
  int mode = BLACKONWHITE;  // the default of a new device context
  std::function<void()> onChange;
};

struct Table {
  std::mutex lock;
  std::map<int, Surface> surfaces;
  int next = 0x1000;  // handles look like the system's: never 0, never small
};

Table& table() {
  static Table t;
  return t;
}

QImage blank(const QSize& size) {
  QImage img(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  img.fill(Qt::black);
  return img;
}

// Source pixel for destination pixel d of n, over a source span of m pixels: the pixel
// whose centre the destination pixel's centre falls into.
inline int nearest(int d, int n, int m) {
  return static_cast<int>((2LL * d + 1) * m / (2LL * n));
}

// Calls the surface's change callback outside the lock. The callback is copied while the
// lock is held: once it is released, another thread may unregister the surface or set a new
// callback, destroying the one stored.
void notify(std::unique_lock<std::mutex>& held, const Surface& surface) {
  const std::function<void()> onChange = surface.onChange;
  held.unlock();
  if (onChange) onChange();
}

}  // namespace

int registerSurface(const QSize& size) {
  auto& t = table();
  std::lock_guard g(t.lock);
  const int hdc = ++t.next;
  t.surfaces[hdc].image = blank(size);
  return hdc;
}

void unregisterSurface(int hdc) {
  auto& t = table();
  std::lock_guard g(t.lock);
  t.surfaces.erase(hdc);
}

bool hasSurface(int hdc) {
  auto& t = table();
  std::lock_guard g(t.lock);
  return t.surfaces.count(hdc) != 0;
}

bool resizeSurface(int hdc, const QSize& size) {
  auto& t = table();
  std::unique_lock g(t.lock);
  auto it = t.surfaces.find(hdc);
  if (it == t.surfaces.end()) return false;
  QImage img = blank(size);
  QPainter(&img).drawImage(0, 0, it->second.image);
  it->second.image = img;
  notify(g, it->second);
  return true;
}

QSize surfaceSize(int hdc) {
  auto& t = table();
  std::lock_guard g(t.lock);
  auto it = t.surfaces.find(hdc);
  return it == t.surfaces.end() ? QSize() : it->second.image.size();
}

QImage surfaceImage(int hdc) {
  auto& t = table();
  std::lock_guard g(t.lock);
  auto it = t.surfaces.find(hdc);
  return it == t.surfaces.end() ? QImage() : it->second.image;
}

bool setSurfaceImage(int hdc, const QImage& image) {
  auto& t = table();
  std::unique_lock g(t.lock);
  auto it = t.surfaces.find(hdc);
  if (it == t.surfaces.end() || image.isNull()) return false;
  it->second.image = image.convertToFormat(QImage::Format_RGB32);
  notify(g, it->second);
  return true;
}

void setSurfaceChanged(int hdc, std::function<void()> onChange) {
  auto& t = table();
  std::lock_guard g(t.lock);
  auto it = t.surfaces.find(hdc);
  if (it != t.surfaces.end()) it->second.onChange = std::move(onChange);
}

int setStretchBltMode(int hdc, int mode) {
  auto& t = table();
  std::lock_guard g(t.lock);
  auto it = t.surfaces.find(hdc);
  if (it == t.surfaces.end() || mode < BLACKONWHITE || mode > HALFTONE) return 0;
  return std::exchange(it->second.mode, mode);
}

int stretchBltMode(int hdc) {
  auto& t = table();
  std::lock_guard g(t.lock);
  auto it = t.surfaces.find(hdc);
  return it == t.surfaces.end() ? 0 : it->second.mode;
}

QImage stretchNearest(const QImage& src, const QSize& size) {
  if (src.isNull() || size.isEmpty()) return QImage();
  const QImage in = src.convertToFormat(QImage::Format_RGB32);
  QImage out(size, QImage::Format_RGB32);
  const int w = size.width(), h = size.height();
  std::vector<int> xs(w);
  for (int x = 0; x < w; ++x) xs[x] = nearest(x, w, in.width());
  for (int y = 0; y < h; ++y) {
    const auto* s = reinterpret_cast<const QRgb*>(in.constScanLine(nearest(y, h, in.height())));
    auto* d = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < w; ++x) d[x] = s[xs[x]];
  }
  return out;
}

bool stretchBlt(int hdc, const QRect& dst, const QImage& src, const QRect& srcRect) {
  if (src.isNull() || dst.width() == 0 || dst.height() == 0) return false;
  if (srcRect.width() == 0 || srcRect.height() == 0) return false;
  // QRect keeps negative extents as given; normalise and remember the mirroring.
  const bool flipX = (dst.width() < 0) != (srcRect.width() < 0);
  const bool flipY = (dst.height() < 0) != (srcRect.height() < 0);
  const QRect d = dst.normalized(), s = srcRect.normalized();
  QImage part = src.copy(s);  // outside the picture reads as black
  if (flipX || flipY) part = part.mirrored(flipX, flipY);
  auto& t = table();
  std::unique_lock g(t.lock);
  auto it = t.surfaces.find(hdc);
  if (it == t.surfaces.end()) return false;
  const QImage scaled = it->second.mode == HALFTONE
      ? part.scaled(d.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
      : stretchNearest(part, d.size());
  QPainter(&it->second.image).drawImage(d.topLeft(), scaled);
  notify(g, it->second);
  return true;
}

bool stretchBlt(int dstHdc, const QRect& dst, int srcHdc, const QRect& srcRect) {
  const QImage src = surfaceImage(srcHdc);
  return !src.isNull() && stretchBlt(dstHdc, dst, src, srcRect);
}

bool bitBlt(int dstHdc, const QPoint& at, const QImage& src) {
  return stretchBlt(dstHdc, QRect(at, src.size()), src, src.rect());
}

bool writeBmp24(const QImage& image, const QString& hostPath) {
  if (image.isNull()) return false;
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  const int w = rgb.width(), h = rgb.height();
  const int stride = (w * 3 + 3) & ~3;  // rows padded to 4 bytes
  const quint32 dataSize = static_cast<quint32>(stride) * h;
  QByteArray bmp(54 + dataSize, '\0');
  auto* p = reinterpret_cast<uchar*>(bmp.data());
  p[0] = 'B';
  p[1] = 'M';
  qToLittleEndian<quint32>(54 + dataSize, p + 2);
  qToLittleEndian<quint32>(54, p + 10);       // offset of the pixels
  qToLittleEndian<quint32>(40, p + 14);       // BITMAPINFOHEADER
  qToLittleEndian<qint32>(w, p + 18);
  qToLittleEndian<qint32>(h, p + 22);         // positive: bottom-up rows
  qToLittleEndian<quint16>(1, p + 26);        // planes
  qToLittleEndian<quint16>(24, p + 28);       // bits per pixel
  qToLittleEndian<quint32>(dataSize, p + 34);
  qToLittleEndian<qint32>(2835, p + 38);      // 72 dpi in pixels per metre
  qToLittleEndian<qint32>(2835, p + 42);
  for (int y = 0; y < h; ++y) {
    const uchar* s = rgb.constScanLine(h - 1 - y);
    uchar* d = p + 54 + static_cast<qsizetype>(y) * stride;
    for (int x = 0; x < w; ++x) {  // BMP keeps blue, green, red
      d[3 * x] = s[3 * x + 2];
      d[3 * x + 1] = s[3 * x + 1];
      d[3 * x + 2] = s[3 * x];
    }
  }
  return files::replaceFile(hostPath, bmp);
}

QImage readPicture(const QString& hostPath) { return QImage(hostPath); }

}  // namespace platform::gdi
