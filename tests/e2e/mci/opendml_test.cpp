// An AVI past 1 GiB: FFmpeg's muxer goes on in OpenDML extension chunks ("RIFF AVIX") with a
// super index. Every frame past the first GiB is counted, reachable and shown.
#include <gtest/gtest.h>

#include <QFile>

#include "platform/gdi.h"
#include "platform/mci/mci.h"
#include "tests/fixtures/clip_writer.h"
#include "tests/fixtures/frame_pattern.h"
#include "tests/support/sandbox.h"

using namespace platform;
using fixtures::AudioKind;
using fixtures::VideoCodec;

namespace {

QString send(const QString& command) {
  QString reply;
  const unsigned c = mci::mciSendString(command, &reply);
  return c ? QStringLiteral("ERROR %1").arg(c) : reply;
}

// Offsets of the RIFF lists of the file (the first "AVI ", then "AVIX" extensions).
QList<qint64> riffOffsets(const QString& path, QByteArray* kinds) {
  QFile f(path);
  QList<qint64> at;
  if (!f.open(QIODevice::ReadOnly)) return at;
  for (qint64 pos = 0; pos + 12 <= f.size();) {
    f.seek(pos);
    const QByteArray head = f.read(12);
    if (!head.startsWith("RIFF")) break;
    at << pos;
    *kinds += head.mid(8, 4);
    const quint32 size = quint8(head[4]) | quint8(head[5]) << 8 | quint8(head[6]) << 16 |
                         quint32(quint8(head[7])) << 24;
    pos += 8 + size + (size & 1);
  }
  return at;
}

TEST(OpenDml, FramesPastTheFirstGibAreCountedAndShown) {
  testsupport::SandBoxDir box;  // deleted with the test
  // 1024x768 uncompressed: 2.25 MiB a frame, 520 frames make 1.15 GiB; sound keeps the
  // extension chunks interleaved as real captures are.
  const fixtures::ClipSpec params{VideoCodec::Rgb, 1024, 768, {25, 1}, 520, AudioKind::Pcm16Stereo};
  const QString path = box.file("big.avi");
  QString error;
  ASSERT_TRUE(fixtures::writeClip(path, params, &error)) << error.toStdString();
  ASSERT_GT(QFile(path).size(), qint64(1) << 30);
  QByteArray kinds;
  const QList<qint64> riffs = riffOffsets(path, &kinds);
  ASSERT_GE(riffs.size(), 2);
  EXPECT_TRUE(kinds.startsWith("AVI AVIX")) << kinds.toStdString();

  ASSERT_EQ(send("open " + path + " alias big"), "");
  EXPECT_EQ(send("status big length").toInt(), params.frames);
  const int hdc = gdi::registerSurface(QSize(params.width, params.height));
  // The first frame of the extension lies near 1 GiB / frame size; check around it, the
  // last frames, and jumps back into the first part.
  const int firstExtended = int((qint64(1) << 30) / (qint64(params.width) * params.height * 3));
  for (int n : {params.frames - 1, firstExtended - 2, firstExtended - 1, firstExtended,
                firstExtended + 1, 3, params.frames - 2, 490, 0, params.frames - 1}) {
    ASSERT_EQ(send(QStringLiteral("seek big to %1").arg(n)), "");
    EXPECT_EQ(send("status big position").toInt(), n);
    ASSERT_EQ(send(QStringLiteral("update big hdc %1").arg(hdc)), "");
    const QImage img = gdi::surfaceImage(hdc).convertToFormat(QImage::Format_RGB888);
    EXPECT_EQ(fixtures::readFrameNumber(img), n) << "frame " << n;
  }
  // Played through to its end at full pace: the position reaches the last frame.
  ASSERT_EQ(send("set big speed 0"), "");
  ASSERT_EQ(send(QStringLiteral("play big from %1 to %2 wait").arg(firstExtended - 5).arg(params.frames - 1)), "");
  EXPECT_EQ(send("status big position").toInt(), params.frames - 1);
  ASSERT_EQ(send(QStringLiteral("update big hdc %1").arg(hdc)), "");
  EXPECT_EQ(fixtures::readFrameNumber(gdi::surfaceImage(hdc).convertToFormat(QImage::Format_RGB888)),
            params.frames - 1);
  gdi::unregisterSurface(hdc);
  EXPECT_EQ(send("close big"), "");
}

}  // namespace
