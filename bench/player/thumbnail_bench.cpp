// The catalog's thumbnail run of QUORVIX against the same capture made by the ffmpeg tool and
// by ffmpegthumbnailer (when installed: scripts/bench-setup), on one clip per fixture format;
// and the file managers' thumbnailer entry (QUORVIX --thumbnail 256) against
// ffmpegthumbnailer -s 256 at the same second.
// Whole processes, interleaved; each command runs several times and the medians are compared.
//   bench_player_thumbnail [runs] [WxH]
#include "platform/paths.h"
#include "tests/fixtures/clip_reader.h"
#include "tests/fixtures/clip_writer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSize>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <sys/resource.h>
#include <vector>

using namespace fixtures;

namespace {

struct Times {
  double wall = -1;  // ms
  double cpu = -1;   // ms of user and system time of the process
};

double childCpuMs() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
         (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// Times of one run; -1 when it failed.
Times timeRun(const QString& program, const QStringList& args) {
  QProcess p;
  p.setProgram(program);
  p.setArguments(args);
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  const double cpu0 = childCpuMs();
  QElapsedTimer t;
  t.start();
  p.start();
  if (!p.waitForFinished(120000) || p.exitCode() != 0) return {};
  return {double(t.nsecsElapsed()) / 1e6, childCpuMs() - cpu0};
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
  out << "medians of " << runs << " runs, " << size.width() << "x" << size.height()
      << ", 150 frames at 25 fps; wall and processor (user + system) milliseconds\n"
      << "format        QUORVIX wall  ffmpeg wall  ratio   QUORVIX cpu  ffmpeg cpu  ratio"
      << "   thumbnailer wall  ratio   --thumbnail 256  thumbnailer -s 256  ratio\n";
  const QString thumbnailer = QStandardPaths::findExecutable(QStringLiteral("ffmpegthumbnailer"));
  const std::pair<VideoCodec, AudioKind> formats[] = {
      {VideoCodec::Mjpeg, AudioKind::Pcm16Stereo}, {VideoCodec::Mpeg4, AudioKind::Mp3},
      {VideoCodec::MsMpeg4v2, AudioKind::Pcm16Mono}, {VideoCodec::Cinepak, AudioKind::Pcm8Mono},
      {VideoCodec::Rgb, AudioKind::None}, {VideoCodec::Mpeg1, AudioKind::Mp2}};
  for (const auto& [codec, audio] : formats) {
    ClipSpec params;
    params.codec = codec;
    params.audio = audio;
    params.width = size.width();
    params.height = size.height();
    params.frames = 150;
    params.fps = {25, 1};
    const QString clip = dir.filePath(codecName(codec) + suffixFor(codec));
    QString error;
    if (!writeClip(clip, params, &error)) {
      out << codecName(codec) << ": " << error << "\n";
      continue;
    }
    const QString bmp = dir.filePath(codecName(codec) + ".bmp");
    const QString ours = " AVI=" + platform::paths::toWindows(clip) + "/TIMR=3/BMP=" +
                         platform::paths::toWindows(bmp) + "/BS50%/TXT";
    const QStringList theirs = {"-v", "error", "-y", "-ss", "3", "-i", clip, "-frames:v", "1",
                                "-vf", "scale=iw/2:ih/2:flags=neighbor",
                                dir.filePath(codecName(codec) + "-ffmpeg.bmp")};
    const QStringList peer = {"-i", clip, "-o", dir.filePath(codecName(codec) + "-t.png"), "-t",
                              "00:00:03", "-s", "320"};
    const QStringList desktop = {"--thumbnail", "256", clip, dir.filePath(codecName(codec) + "-d.png")};
    const QStringList peer256 = {"-i", clip, "-o", dir.filePath(codecName(codec) + "-t256.png"), "-t",
                                 "00:00:03", "-s", "256"};
    std::vector<double> wa, wb, ca, cb, wt, wd, wt256;
    for (int i = 0; i < runs; ++i) {  // interleaved, so all see the same machine load
      const Times a = timeRun(QStringLiteral(QUORVIX_EXE), {ours});
      const Times b = timeRun(QStringLiteral("ffmpeg"), theirs);
      wa.push_back(a.wall), ca.push_back(a.cpu), wb.push_back(b.wall), cb.push_back(b.cpu);
      wd.push_back(timeRun(QStringLiteral(QUORVIX_EXE), desktop).wall);
      if (!thumbnailer.isEmpty()) {
        wt.push_back(timeRun(thumbnailer, peer).wall);
        wt256.push_back(timeRun(thumbnailer, peer256).wall);
      }
    }
    const auto cell = [](double v) { return QString::number(v, 'f', 1).rightJustified(11); };
    const auto ratio = [](double a, double b) { return QString::number(b > 0 ? a / b : 0, 'f', 2); };
    out << codecName(codec).leftJustified(12) << "  " << cell(median(wa)) << "  "
        << cell(median(wb)) << "  " << ratio(median(wa), median(wb)) << "   "
        << cell(median(ca)) << " " << cell(median(cb)) << "  " << ratio(median(ca), median(cb));
    if (!wt.empty())
      out << "   " << cell(median(wt)).rightJustified(16) << "  " << ratio(median(wa), median(wt))
          << "   " << cell(median(wd)).rightJustified(15) << "  " << cell(median(wt256)).rightJustified(18)
          << "  " << ratio(median(wd), median(wt256));
    out << "\n";
    out.flush();
  }
  return 0;
}
