// Picture surfaces: nearest-neighbour stretching, mirroring, and 24-bit BMP files.
#include <gtest/gtest.h>

#include <QFile>
#include <QtEndian>
#include <atomic>
#include <memory>
#include <thread>

#include "platform/gdi.h"
#include "tests/support/sandbox.h"

using namespace platform;

namespace {

QImage stripes(int w, int h) {  // column x has grey level 40 * x
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(40 * x, 40 * x, 40 * y));
  return img;
}

TEST(GdiTest, StretchNearestRepeatsAndDeletesWholePixels) {
  const QImage src = stripes(4, 2);
  struct Row { int w; std::vector<int> columns; } rows[] = {
      {8, {0, 0, 1, 1, 2, 2, 3, 3}},  // doubled
      {2, {1, 3}},                    // halved: the pixel under each centre
      {3, {0, 2, 3}},
      {4, {0, 1, 2, 3}},
  };
  for (const Row& r : rows) {
    const QImage out = gdi::stretchNearest(src, QSize(r.w, 2));
    ASSERT_EQ(out.width(), r.w);
    for (int x = 0; x < r.w; ++x)
      EXPECT_EQ(qRed(out.pixel(x, 0)), 40 * r.columns[x]) << "width " << r.w << " x " << x;
  }
}

TEST(GdiTest, StretchBltIntoASurfaceAndMirror) {
  const int hdc = gdi::registerSurface(QSize(8, 2));
  ASSERT_TRUE(gdi::hasSurface(hdc));
  int changes = 0;
  gdi::setSurfaceChanged(hdc, [&] { ++changes; });
  EXPECT_EQ(gdi::setStretchBltMode(hdc, gdi::COLORONCOLOR), gdi::BLACKONWHITE);
  const QImage src = stripes(4, 2);
  ASSERT_TRUE(gdi::stretchBlt(hdc, QRect(0, 0, 8, 2), src, src.rect()));
  EXPECT_EQ(qRed(gdi::surfaceImage(hdc).pixel(7, 0)), 120);
  ASSERT_TRUE(gdi::stretchBlt(hdc, QRect(0, 0, 4, 2), src, QRect(4, 0, -4, 2)));  // mirrored
  EXPECT_EQ(qRed(gdi::surfaceImage(hdc).pixel(0, 0)), 120);
  EXPECT_EQ(qRed(gdi::surfaceImage(hdc).pixel(3, 0)), 0);
  EXPECT_EQ(changes, 2);
  gdi::unregisterSurface(hdc);
  EXPECT_FALSE(gdi::hasSurface(hdc));
  EXPECT_FALSE(gdi::stretchBlt(hdc, QRect(0, 0, 4, 2), src, src.rect()));
}

TEST(GdiTest, WriteBmp24PadsRowsAndReadsBack) {
  testsupport::SandBoxDir dir;
  for (int w : {1, 3, 4, 5}) {  // row sizes 3, 9, 12, 15 bytes before padding
    const QImage src = stripes(w, 3);
    const QString path = dir.file(QStringLiteral("p%1.bmp").arg(w));
    ASSERT_TRUE(gdi::writeBmp24(src, path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    const auto* p = reinterpret_cast<const uchar*>(b.constData());
    const int stride = (w * 3 + 3) / 4 * 4;
    EXPECT_EQ(b.left(2), "BM");
    EXPECT_EQ(qFromLittleEndian<quint32>(p + 2), 54u + stride * 3);
    EXPECT_EQ(qFromLittleEndian<quint16>(p + 28), 24);
    EXPECT_EQ(qFromLittleEndian<qint32>(p + 22), 3);  // bottom-up
    const QImage back = gdi::readPicture(path);
    ASSERT_EQ(back.size(), src.size());
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < w; ++x) EXPECT_EQ(back.pixel(x, y), src.pixel(x, y));
  }
  EXPECT_FALSE(gdi::writeBmp24(stripes(2, 2), dir.file("no/such/folder/x.bmp")));
  EXPECT_FALSE(gdi::writeBmp24(QImage(), dir.file("null.bmp")));
}

// One thread draws while another keeps replacing the change callback and the surface itself:
// the callback running on the drawing thread must not be the one just destroyed (the
// sanitizer build reports the use after free).
TEST(GdiTest, ChangeCallbackSurvivesAConcurrentUnregister) {
  std::atomic<int> hdc{gdi::registerSurface(QSize(4, 4))};
  std::atomic<bool> done{false};
  std::atomic<long> calls{0};
  const QImage dot = stripes(2, 2);
  std::thread drawer([&] {
    while (!done) gdi::stretchBlt(hdc, QRect(0, 0, 4, 4), dot, dot.rect());
  });
  for (int i = 0; i < 2000; ++i) {
    const int h = hdc;
    auto payload = std::make_shared<std::vector<long>>(64, 1);
    gdi::setSurfaceChanged(h, [payload, &calls] { calls += payload->at(63); });
    if (i % 4 == 3) {
      hdc = gdi::registerSurface(QSize(4, 4));
      gdi::unregisterSurface(h);
    }
  }
  // The drawer has had the whole loop to draw; make sure it called at least once.
  ASSERT_TRUE(testsupport::waitFor([&] {
    gdi::setSurfaceChanged(hdc, [&calls] { ++calls; });
    return calls > 0;
  }));
  done = true;
  drawer.join();
  gdi::unregisterSurface(hdc);
}

}  // namespace
