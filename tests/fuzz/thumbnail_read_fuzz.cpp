// The thumbnails the catalog and the converter read back, on any bytes: a BMP as the catalog's
// grid reads it, and the converter's turning of that BMP into a JPEG, which deletes the BMP
// only when its JPEG reads back whole (else the BMP stays); the bytes read as a JPEG too.
#include "catalog/peltran/Converter.h"
#include "platform/gdi.h"
#include "tests/fuzz/fuzz_support.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>

using fuzz::check;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Pictures declaring a huge size are refused by the reader, as in the programs.
  QImageReader::setAllocationLimit(64);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const QString bmp = fuzz::writeScratch(QStringLiteral("thumbs/clip.bmp"), bytes);
  const QString jpg = fuzz::scratch() + QStringLiteral("/thumbs/clip.jpg");
  QFile::remove(jpg);
  const QImage shown = platform::gdi::readPicture(bmp);
  QString error;
  const bool converted = peltran::convertOne(bmp, &error);
  if (converted) {
    check(!QFileInfo::exists(bmp), "a converted BMP is gone");
    QImageReader back(jpg, "jpeg");
    const QImage image = back.read();
    check(!image.isNull(), "the JPEG of a converted BMP reads", back.errorString());
  } else {
    check(QFileInfo::exists(bmp), "a BMP that was not converted stays", error);
    check(!error.isEmpty(), "a failed conversion says why");
  }
  // The same bytes as a catalog JPEG.
  const QString asJpeg = fuzz::writeScratch(QStringLiteral("thumbs/other.jpg"), bytes);
  (void)platform::gdi::readPicture(asJpeg);
  return 0;
}
