// The media device on a damaged clip, in this process: open, every claimed frame sought and
// drawn, the picture captured to a BMP and read back, a short play with its sound (through
// SDL's dummy driver), a seek and a play stopped while the sound is fed, close. The first byte picks the file's
// name: .mpg when it is 0 (an MPEG pack starts so) or odd, .avi otherwise ("R" of RIFF).
#include <algorithm>
#include <chrono>

#include "platform/gdi.h"
#include "platform/mci/mci.h"
#include "tests/fuzz/fuzz_support.h"

using namespace platform;
using fuzz::check;

namespace {

unsigned send(const QString& command, QString* reply = nullptr) {
  return mci::mciSendString(command, reply);
}

// Waits for the play to end, at most `limit`: a damaged clip may claim any frame rate, so a
// play that runs on is stopped rather than waited for.
void waitForPlayEnd(std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  QString mode;
  while (send(QStringLiteral("status f mode"), &mode) == 0 && mode == u"playing" &&
         std::chrono::steady_clock::now() < until)
    mci::mciWaitForChange(QStringLiteral("f"), 50);
  check(send(QStringLiteral("stop f")) == 0, "a play can be stopped");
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

  // A few frames at normal speed: the sound is opened and fed with the pictures.
  check(send(QStringLiteral("status f frame rate"), &reply) == 0, "frame rate asked");
  const double fps = std::clamp(reply.toDouble() / 1000, 0.0, 1000.0);
  const int few = std::clamp(int(fps * 0.2), 1, std::max(1, length - 1));
  check(send(QStringLiteral("play f from 0 to %1").arg(std::min(few, length - 1))) == 0,
        "a claimed range plays");
  waitForPlayEnd(std::chrono::milliseconds(1000));
  // A seek, then a play from the middle stopped while its sound is still being fed.
  check(send(QStringLiteral("seek f to %1").arg(length / 2)) == 0, "a seek after a play");
  check(send(QStringLiteral("play f")) == 0, "a play from the middle");
  mci::mciWaitForChange(QStringLiteral("f"), 100);
  check(send(QStringLiteral("stop f")) == 0, "a play can be stopped");
  check(send(QStringLiteral("close f")) == 0, "the clip closes");
  return 0;
}
