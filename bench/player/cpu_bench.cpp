// Processor time of the player (every thread of the process) while a clip plays and while it
// is paused, over a few seconds each, on the offscreen platform with the dummy sound driver.
//   bench_player_cpu [seconds] [WxH]
#include "player/windows/Fm_MCI.h"
#include "player/app/QUORVIX.h"
#include "platform/paths.h"
#include "tests/fixtures/clip_reader.h"
#include "tests/fixtures/clip_writer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <sys/resource.h>

using namespace player;

namespace {

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Runs the event loop for the given time; returns processor time / wall time in percent.
double measure(int seconds) {
  const double cpu0 = cpuSeconds();
  QElapsedTimer t;
  t.start();
  QEventLoop loop;
  QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
  loop.exec();
  return 100.0 * (cpuSeconds() - cpu0) / (double(t.elapsed()) / 1000.0);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("SDL_AUDIODRIVER", "dummy");
  QApplication app(argc, argv);
  const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
  QSize size(320, 240);
  if (argc > 2) {
    const QStringList wh = QString::fromLatin1(argv[2]).split('x');
    if (wh.size() == 2) size = QSize(wh[0].toInt(), wh[1].toInt());
  }
  fixtures::quietFfmpegLog();
  QTemporaryDir dir;
  fixtures::ClipSpec params;
  params.codec = fixtures::VideoCodec::Mpeg4;
  params.audio = fixtures::AudioKind::Pcm16Stereo;
  params.width = size.width();
  params.height = size.height();
  params.fps = {25, 1};
  params.frames = 25 * (2 * seconds + 4);
  const QString clip = dir.filePath("clip.avi");
  if (!fixtures::writeClip(clip, params)) return 1;
  Session session{realMciBackend(), StartFlags{}};
  Fm_MCI window{session};
  window.onLoopLeft = [](int) {};
  window.Form_Load();
  window.show();
  window.runLoop();
  window.select_new_file(platform::paths::toWindows(clip));
  QTextStream out(stdout);
  const double playing = measure(seconds);
  out << "playing  " << size.width() << "x" << size.height() << " mpeg4 25 fps: "
      << QString::number(playing, 'f', 1) << " % of one core\n";
  window.Chk_PLAY->click();  // pause
  const double paused = measure(seconds);
  out << "paused: " << QString::number(paused, 'f', 2) << " % of one core\n";
  return window.play.deviceState == kPaused ? 0 : 1;
}
