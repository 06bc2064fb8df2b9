// The media device on a damaged clip, in this process: open, the first, middle and last
// claimed frames sought and drawn, the picture captured to a BMP and read back, a few frames
// played unpaced forward and back, a play stopped at once, close. One input in 251
// also plays at normal speed with its sound (through SDL's dummy driver), stopped while the
// sound is fed: SDL's dummy device takes a buffer's time to close, which would otherwise rule
// the pace. The first byte picks the file's name: .mpg when it is 0 (an MPEG pack starts so)
// or odd, .avi otherwise ("R" of RIFF).
#include <algorithm>
#include <chrono>

#include <QFileInfo>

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

// The clip and the capture are files; in memory (tmpfs) their writes' syncs cost nothing, on a
// disk they took most of each run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (QFileInfo(QStringLiteral("/dev/shm")).isWritable()) qputenv("TMPDIR", "/dev/shm");
  return 0;
}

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

  // A few frames each way, unpaced: every picture decoded and shown as fast as it comes.
  const int few = std::min(4, length - 1);
  check(send(QStringLiteral("set f speed 0")) == 0, "unpaced");
  check(send(QStringLiteral("play f from 0 to %1 wait").arg(few)) == 0, "a claimed range plays");
  check(send(QStringLiteral("status f position"), &reply) == 0 && reply.toInt() == few,
        "a play ends on its last frame", reply);
  check(send(QStringLiteral("play f from %1 to 0 reverse wait").arg(few)) == 0,
        "a claimed range plays back");
  // A play stopped at once, while its first picture is being decoded.
  check(send(QStringLiteral("play f")) == 0, "a play from where the last one ended");
  check(send(QStringLiteral("stop f")) == 0, "a play can be stopped");
  if (size % 251 == 7) {  // by the size: files' last bytes and sizes are often round
    // A few frames at normal speed: the sound is opened and fed with the pictures.
    check(send(QStringLiteral("set f speed 1000")) == 0, "normal speed");
    check(send(QStringLiteral("status f frame rate"), &reply) == 0, "frame rate asked");
    const double fps = std::clamp(reply.toDouble() / 1000, 0.0, 1000.0);
    const int some = std::clamp(int(fps * 0.2), 1, std::max(1, length - 1));
    check(send(QStringLiteral("play f from 0 to %1").arg(std::min(some, length - 1))) == 0,
          "a claimed range plays with its sound");
    waitForPlayEnd(std::chrono::milliseconds(1000));
  }
  check(send(QStringLiteral("close f")) == 0, "the clip closes");
  return 0;
}
