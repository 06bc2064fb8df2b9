// The catalog's thumbnail run of QUORVIX against the same capture made by the ffmpeg tool,
// on one clip per fixture format. Each command runs several times; the medians are compared.
//   bench_player_thumbnail [runs] [WxH]
#include "platform/paths.h"
#include "tests/fixtures/clip_reader.h"
#include "tests/fixtures/clip_writer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSize>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <vector>

using namespace fixtures;

namespace {

// Wall-clock milliseconds of one run; -1 when it failed.
double timeRun(const QString& program, const QStringList& args) {
  QProcess p;
  p.setProgram(program);
  p.setArguments(args);
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  QElapsedTimer t;
  t.start();
  p.start();
  if (!p.waitForFinished(120000) || p.exitCode() != 0) return -1;
  return double(t.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  quietFfmpegLog();
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
  QSize size(320, 240);
  if (argc > 2) {
    const QStringList wh = QString::fromLatin1(argv[2]).split('x');
    if (wh.size() == 2) size = QSize(wh[0].toInt(), wh[1].toInt());
  }
  QTemporaryDir dir;
  QTextStream out(stdout);
  out << "format        QUORVIX ms   ffmpeg ms   ratio (median of " << runs << " runs, "
      << size.width() << "x" << size.height() << ", 150 frames)\n";
  const std::pair<VideoCodec, AudioKind> formats[] = {
      {VideoCodec::Mjpeg, AudioKind::Pcm16Stereo}, {VideoCodec::Mpeg4, AudioKind::Mp3},
      {VideoCodec::MsMpeg4v2, AudioKind::Pcm16Mono}, {VideoCodec::Cinepak, AudioKind::Pcm8Mono},
      {VideoCodec::Rgb, AudioKind::None}, {VideoCodec::Mpeg1, AudioKind::Mp2}};
  for (const auto& [codec, audio] : formats) {
    ClipSpec spec;
    spec.codec = codec;
    spec.audio = audio;
    spec.width = size.width();
    spec.height = size.height();
    spec.frames = 150;
    spec.fps = {25, 1};
    const QString clip = dir.filePath(codecName(codec) + suffixFor(codec));
    QString error;
    if (!writeClip(clip, spec, &error)) {
      out << codecName(codec) << ": " << error << "\n";
      continue;
    }
    const QString bmp = dir.filePath(codecName(codec) + ".bmp");
    const QString ours = " AVI=" + platform::paths::toWindows(clip) + "/TIMR=3/BMP=" +
                         platform::paths::toWindows(bmp) + "/BS50%/TXT";
    const QStringList theirs = {"-v", "error", "-y", "-ss", "3", "-i", clip, "-frames:v", "1",
                                "-vf", "scale=iw/2:ih/2:flags=neighbor",
                                dir.filePath(codecName(codec) + "-ffmpeg.bmp")};
    std::vector<double> a, b;
    for (int i = 0; i < runs; ++i) {  // interleaved, so both see the same machine load
      a.push_back(timeRun(QStringLiteral(QUORVIX_EXE), {ours}));
      b.push_back(timeRun(QStringLiteral("ffmpeg"), theirs));
    }
    const double ma = median(a), mb = median(b);
    out << qSetFieldWidth(12) << Qt::left << codecName(codec) << qSetFieldWidth(0) << "  "
        << QString::number(ma, 'f', 1).rightJustified(9) << "   "
        << QString::number(mb, 'f', 1).rightJustified(9) << "   "
        << QString::number(mb > 0 ? ma / mb : 0, 'f', 2) << "\n";
    out.flush();
  }
  return 0;
}
