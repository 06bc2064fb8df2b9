/*
 * Runs the ffmpeg command-line tool to write test clips whose frames carry their own number, and
 * to read those numbers back. makeClip paints the number as blocks, filteredNumbers gets gray
 * pictures back through a video filter, and readPattern turns each into a number, so painter and
 * reader must agree on the block layout. Runs block the caller, and a failure comes back as an
 * empty result.
 */
#include "tests/unit/mci/clips.h"

#include <QProcess>

namespace mcitest {

namespace {
// Ten blocks hold the numbers 0 to 1023; frame 1024 would read as 0 again.
constexpr int kBits = 10;
}

QString makeClip(const QString& dir, const ClipSpec& params) {
  const QString path = dir + u'/' + QString::fromLatin1(params.name);
  // Block i is white (235) when bit i of the frame number N is set, else black (16): frame 5
  // lights blocks 0 and 2, each 16 pixels wide.
  const QString pattern =
      QStringLiteral("color=black:s=160x120:r=%1:d=%2,format=yuv420p,"
                     "geq=lum='if(bitand(N\\,pow(2\\,floor(X*%3/W)))\\,235\\,16)':cb=128:cr=128")
          .arg(QString::fromLatin1(params.rate))
          .arg(params.frames * 2)  // the frame count below cuts it
          .arg(kBits);
  QStringList args{"-loglevel", "error", "-y", "-f", "lavfi", "-i", pattern + params.extraFilter};
  // codecArgs follow the first input, so they may add a further one, such as a sound source; the
  // path comes last because options apply to the output named after them.
  args << params.codecArgs << "-threads" << QString::number(params.threads) << "-frames:v"
       << QString::number(params.frames) << path;
  QProcess p;
  p.start(QStringLiteral("ffmpeg"), args);
  if (!p.waitForFinished(120000) || p.exitCode() != 0) return QString();
  return path;
}

namespace {
bool runTool(const QStringList& args, QByteArray* out = nullptr) {
  QProcess p;
  p.start(QStringLiteral("ffmpeg"), args);
  if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    return false;
  if (out) *out = p.readAllStandardOutput();
  return true;
}
}  // namespace

namespace {
// The numbers of the pictures the ffmpeg tool gives out through the video filter vf.
std::vector<int> filteredNumbers(const QString& path, const QStringList& options, const QString& vf) {
  constexpr int kWidth = 160, kHeight = 120;
  QByteArray bytes;
  if (!runTool(QStringList{"-loglevel", "error", "-i", path, "-an"} + options +
                   QStringList{"-vf", vf + ",scale=160:120:flags=neighbor", "-f", "rawvideo",
                               "-pix_fmt", "gray", "-"},
               &bytes))
    return {};
  std::vector<int> numbers;
  // A picture is 160 * 120 = 19200 bytes; an incomplete one at the end is dropped.
  for (qsizetype at = 0; at + kWidth * kHeight <= bytes.size(); at += kWidth * kHeight) {
    // The image borrows the buffer without copying, so bytes must outlive it.
    const QImage gray(reinterpret_cast<const uchar*>(bytes.constData() + at), kWidth, kHeight,
                      kWidth, QImage::Format_Grayscale8);
    numbers.push_back(readPattern(gray));
  }
  return numbers;
}
}  // namespace

std::vector<int> fpsFilterFrames(const QString& path, const QString& rate) {
  return filteredNumbers(path, {}, "setpts=PTS-STARTPTS,fps=" + rate);
}

std::vector<int> pictureOrder(const QString& path) {
  // Renumbered so that the output's times grow whatever the file's say.
  return filteredNumbers(path, {"-fps_mode", "passthrough"}, "setpts=N");
}

QString cutClip(const QString& source, const QString& target, const QString& seconds) {
  return runTool({"-loglevel", "error", "-y", "-ss", seconds, "-i", source, "-c", "copy", target})
             ? target
             : QString();
}

int readPattern(const QImage& picture) {
  if (picture.isNull()) return -1;
  int n = 0;
  for (int i = 0; i < kBits; ++i) {
    // Samples the middle of block i, away from blurred edges: at width 160, x is 8, 24, 40 and so
    // on.
    const int x = (2 * i + 1) * picture.width() / (2 * kBits);
    const int g = qGray(picture.pixel(x, picture.height() / 2));
    if (g > 80 && g < 170) return -1;
    if (g >= 170) n |= 1 << i;
  }
  return n;
}

}  // namespace mcitest
