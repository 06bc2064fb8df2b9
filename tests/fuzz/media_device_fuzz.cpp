// The media device on a damaged clip, in this process: open, every claimed frame sought and
// drawn, the picture captured to a BMP and read back, close. The first byte picks the file's
// name: .mpg when it is 0 (an MPEG pack starts so) or odd, .avi otherwise ("R" of RIFF).
#include "platform/gdi.h"
#include "platform/mci/mci.h"
#include "tests/fuzz/fuzz_support.h"

using namespace platform;
using fuzz::check;

namespace {

unsigned send(const QString& command, QString* reply = nullptr) {
  return mci::mciSendString(command, reply);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool mpeg = data[0] == 0 || (data[0] & 1);
  const QString name = mpeg ? QStringLiteral("clip.mpg") : QStringLiteral("clip.avi");
  const QString file = fuzz::writeScratch(name, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  QString reply;
  const unsigned opened = send(QStringLiteral("open \"%1\" alias f").arg(file), &reply);
  if (opened != 0) {
    check(opened == 296 || opened == 275, "a bad file gives a file error", QString::number(opened));
    return 0;
  }
  check(send(QStringLiteral("status f length"), &reply) == 0, "length asked");
  bool ok = false;
  const int length = reply.toInt(&ok);
  check(ok && length > 0, "an opened clip has frames", reply);
  check(send(QStringLiteral("where f source"), &reply) == 0, "size asked");
  const QStringList box = reply.split(QLatin1Char(' '));
  check(box.size() == 4, "a source rectangle", reply);
  const QSize picture(box[2].toInt(), box[3].toInt());
  check(picture.width() > 0 && picture.height() > 0, "a picture has pixels", reply);
  const int source = gdi::registerSurface(picture);
  for (const int frame : {0, length / 2, length - 1}) {
    check(send(QStringLiteral("seek f to %1").arg(frame)) == 0, "a claimed frame can be sought");
    check(send(QStringLiteral("update f hdc %1").arg(source)) == 0, "a sought frame can be drawn");
  }
  // The capture: the picture at half size as a BMP, read back.
  const QSize half((picture.width() + 1) / 2, (picture.height() + 1) / 2);
  const int target = gdi::registerSurface(half);
  gdi::setStretchBltMode(target, gdi::COLORONCOLOR);
  check(gdi::stretchBlt(target, QRect(QPoint(0, 0), half), source, QRect(QPoint(0, 0), picture)),
        "the picture is copied for the capture");
  const QString bmp = fuzz::scratch() + QStringLiteral("/capture.bmp");
  check(gdi::writeBmp24(gdi::surfaceImage(target), bmp), "the capture is written");
  check(gdi::readPicture(bmp).size() == half, "the capture reads back at its size");
  gdi::unregisterSurface(target);
  gdi::unregisterSurface(source);
  check(send(QStringLiteral("close f")) == 0, "the clip closes");
  return 0;
}
