#pragma once
// Picture surfaces by handle ("device contexts"), stretch copies and 24-bit BMP files.
// Surfaces live in one process-wide table guarded by a lock: any thread may draw into a
// surface; the picture box that owns it paints from surfaceImage() on the GUI thread.
#include <QImage>
#include <QRect>
#include <QString>
#include <functional>

namespace platform::gdi {

// Stretch modes as SetStretchBltMode numbers them. COLORONCOLOR deletes or repeats whole
// pixels (nearest neighbour); HALFTONE averages.
enum StretchMode { BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3, HALFTONE = 4 };

// A new surface of the given size in pixels, filled black; returns its handle (> 0).
int registerSurface(const QSize& size);
void unregisterSurface(int hdc);
bool hasSurface(int hdc);
// Resizes, keeping the picture's top-left part; new pixels are black.
bool resizeSurface(int hdc, const QSize& size);
QSize surfaceSize(int hdc);
// A copy of the picture (implicitly shared: cheap until either side draws).
QImage surfaceImage(int hdc);
bool setSurfaceImage(int hdc, const QImage& image);
// Called (on the drawing thread) after anything was drawn into the surface.
void setSurfaceChanged(int hdc, std::function<void()> onChange);

int setStretchBltMode(int hdc, int mode);  // returns the previous mode, 0 on a bad handle
int stretchBltMode(int hdc);

// Copies src's source rectangle onto the surface's destination rectangle, scaled by the
// surface's stretch mode. Negative widths or heights mirror, as StretchBlt does.
bool stretchBlt(int hdc, const QRect& dst, const QImage& src, const QRect& srcRect);
bool stretchBlt(int dstHdc, const QRect& dst, int srcHdc, const QRect& srcRect);
bool bitBlt(int dstHdc, const QPoint& at, const QImage& src);

// Nearest-neighbour scaling of a whole picture (COLORONCOLOR).
QImage stretchNearest(const QImage& src, const QSize& size);

// Writes the picture as an uncompressed 24-bit bottom-up BMP. The file is written beside the
// target and renamed over it, so a reader polling for it never sees it half written.
bool writeBmp24(const QImage& image, const QString& hostPath);
// Reads a BMP (or any format Qt knows); null image on failure.
QImage readPicture(const QString& hostPath);

}  // namespace platform::gdi
