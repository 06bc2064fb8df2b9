// Play and seek figures of the media device on a long-group MPEG-4 clip (640x480, 25 fps,
// a key frame every 250 frames, two B-frames), made with the ffmpeg tool:
//  (a) late pictures per minute at 1x, forward and reverse: a picture counts as late when it
//      comes more than one frame interval after the one before should have been followed;
//      pictures the presenter dropped are counted apart;
//  (b) random exact seek + draw: median and 95th percentile, in process; beside it, where mpv
//      is installed (scripts/bench-setup), the same seeks as whole mpv processes
//      (mpv --hr-seek=yes --start=T --frames=1 -o out.png).
// Usage: mci_play_bench [folder for the clip] [seconds of clip, default 40] [seeks, default 200]
//        [any fourth argument: play figures only]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <random>
#include <vector>

#include "platform/gdi.h"
#include "platform/mci/device.h"
#include "platform/mci/mci.h"

using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kFps = 25;

QString makeClip(const QString& dir, int seconds) {
  const QString path = dir + QStringLiteral("/longgop%1.avi").arg(seconds);
  if (QFile::exists(path)) return path;
  QProcess p;
  p.start("ffmpeg", {"-loglevel", "error", "-y", "-f", "lavfi", "-i",
                     QStringLiteral("testsrc2=s=640x480:r=%1:d=%2").arg(kFps).arg(seconds), "-c:v",
                     "mpeg4", "-vtag", "XVID", "-bf", "2", "-g", "250", "-q:v", "4", path});
  p.waitForFinished(-1);
  return p.exitCode() == 0 ? path : QString();
}

struct PlayFigures {
  int shown = 0, late = 0, dropped = 0;
  int worstAt = 0;  // the worst gap came before this picture of the run (0 = first)
  double seconds = 0, worstGapMs = 0;
};

// Plays from..to at 1x and times every picture the device puts on show.
PlayFigures timePlay(const QString& path, int from, int to) {
  mci::Device d;
  PlayFigures f;
  if (d.open(path, mci::MediaKind::Avi)) return f;
  std::mutex m;
  std::vector<Clock::time_point> shows;
  shows.reserve(size_t(std::abs(to - from)) + 16);
  d.screen()->setListener([&] {
    std::lock_guard g(m);
    shows.push_back(Clock::now());
  });
  {
    std::lock_guard g(m);
    shows.clear();
  }
  const auto start = Clock::now();
  d.play(from, to);
  d.waitForStop();
  f.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  d.screen()->setListener({});
  std::lock_guard g(m);
  const double interval = 1.0 / kFps;
  f.shown = int(shows.size());
  f.dropped = std::max(0, std::abs(to - from) + 1 - f.shown);
  // Picture i is due one interval after picture i-1 (dropped ones take their interval).
  for (size_t i = 1; i < shows.size(); ++i) {
    const double gap = std::chrono::duration<double>(shows[i] - shows[i - 1]).count();
    if (gap * 1e3 > f.worstGapMs) f.worstGapMs = gap * 1e3, f.worstAt = int(i);
    if (gap > 2 * interval) ++f.late;
  }
  return f;
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * (v.size() - 1) + 0.5))];
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir tmp;
  const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.path();
  const int seconds = argc > 2 ? std::max(10, atoi(argv[2])) : 40;
  const int seeks = argc > 3 ? std::max(10, atoi(argv[3])) : 200;
  QDir().mkpath(dir);
  const QString path = makeClip(dir, seconds);
  if (path.isEmpty()) {
    std::fprintf(stderr, "mci_play_bench: the ffmpeg tool could not write the clip\n");
    return 1;
  }
  const int frames = seconds * kFps;
  std::printf("clip: 640x480 MPEG-4 (XVID), %d fps, %d frames, key frame every 250, 2 B-frames\n\n",
              kFps, frames);

  std::printf("(a) 1x play          shown  dropped  late  late/min  worst gap (before picture)   wall\n");
  for (const bool reverse : {false, true}) {
    const PlayFigures f = reverse ? timePlay(path, frames - 1, 0) : timePlay(path, 0, frames - 1);
    std::printf("  %-16s %7d  %7d  %4d  %8.1f  %6.0f ms (%4d)           %5.1f s\n",
                reverse ? "reverse" : "forward", f.shown, f.dropped, f.late,
                f.late * 60.0 / std::max(1.0, f.seconds), f.worstGapMs, f.worstAt, f.seconds);
  }

  std::mt19937 rng(5);
  std::vector<int> targets(static_cast<size_t>(seeks));
  for (int& t : targets) t = int(rng() % unsigned(frames));
  mci::mciSendString("open " + path + " alias r");
  const int hdc = gdi::registerSurface(QSize(640, 480));
  std::vector<double> ms;
  for (int t : targets) {
    QElapsedTimer e;
    e.start();
    mci::mciSendString(QStringLiteral("seek r to %1").arg(t));
    mci::mciSendString(QStringLiteral("update r hdc %1").arg(hdc));
    ms.push_back(e.nsecsElapsed() / 1e6);
  }
  gdi::unregisterSurface(hdc);
  mci::mciSendString("close r");
  if (argc > 4) return 0;  // play figures only
  std::printf("\n(b) random exact seek + draw, %d seeks: median %.1f ms, 95th percentile %.1f ms\n",
              seeks, percentile(ms, 0.5), percentile(ms, 0.95));

  const QString mpv = QStandardPaths::findExecutable("mpv");
  if (mpv.isEmpty()) {
    std::printf("    mpv: not installed (scripts/bench-setup installs it)\n");
    return 0;
  }
  std::vector<double> whole;
  const QString png = dir + "/mpv.png";
  for (size_t i = 0; i < std::min<size_t>(targets.size(), 40); ++i) {
    QElapsedTimer e;
    e.start();
    QProcess p;
    p.start(mpv, {"--no-config", "--really-quiet", "--no-audio", "--hr-seek=yes",
                  QStringLiteral("--start=%1").arg(double(targets[i]) / kFps, 0, 'f', 3),
                  "--frames=1", "-o", png, path});
    p.waitForFinished(-1);
    whole.push_back(e.nsecsElapsed() / 1e6);
  }
  std::printf("    mpv --hr-seek=yes --start=T --frames=1 -o out.png, %zu runs (whole process): "
              "median %.1f ms, 95th percentile %.1f ms\n",
              whole.size(), percentile(whole, 0.5), percentile(whole, 0.95));
  return 0;
}
