// Processor time of the player while it plays, beside mpv (--vo=x11, no sound) on the same
// clips, one clip per codec, made with the ffmpeg tool's real encoders. Both programs run as
// whole processes on the display of the environment (run it under a virtual display, e.g.
// xvfb-run -a -s "-screen 0 1280x1024x24"). Each is started, left to settle, then its
// processor time (every thread: utime + stime from /proc) is taken over a window of seconds
// while the clip plays; start-up is not counted.
//   bench_player_play_cost [--before=<an older QUORVIX>] [seconds measured, default 8]
//                          [rounds, default 1] [codec names...]
// With --before the older program is measured in the same run, between mpv and ours.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

struct Codec {
  const char* name;
  QStringList encode;  // ffmpeg arguments between the input and the output
  const char* size;
};

const QList<Codec>& codecs() {
  static const QList<Codec> list = {
      {"mjpeg", {"-c:v", "mjpeg", "-q:v", "3", "-pix_fmt", "yuvj420p"}, "640x480"},
      {"xvid", {"-c:v", "libxvid", "-q:v", "4"}, "640x480"},
      {"msmpeg4", {"-c:v", "msmpeg4", "-q:v", "4"}, "640x480"},
      {"h264", {"-c:v", "libx264", "-preset", "fast", "-pix_fmt", "yuv420p"}, "640x480"},
      {"dv", {"-c:v", "dvvideo", "-pix_fmt", "yuv420p"}, "720x576"},
      {"raw", {"-c:v", "rawvideo", "-pix_fmt", "bgr24"}, "640x480"},
  };
  return list;
}

// Processor seconds of a running process, all its threads.
double cpuSecondsOf(qint64 pid) {
  QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QByteArray s = f.readAll();
  const qsizetype close = s.lastIndexOf(')');
  if (close < 0) return -1;
  const QList<QByteArray> fields = s.mid(close + 2).split(' ');
  if (fields.size() < 13) return -1;
  // Fields after the name start at 3 (state); utime is 14, stime 15.
  return (fields[11].toDouble() + fields[12].toDouble()) / double(sysconf(_SC_CLK_TCK));
}

void wait(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// Starts the program, waits settleMs, measures over seconds; the share of one core.
double measure(const QString& program, const QStringList& args, const QProcessEnvironment& env,
               int seconds, bool* ok) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  p.setStandardOutputFile(QProcess::nullDevice());
  p.start(program, args);
  *ok = p.waitForStarted(10000);
  if (!*ok) return 0;
  wait(3000);
  const double c0 = cpuSecondsOf(p.processId());
  QElapsedTimer t;
  t.start();
  wait(seconds * 1000);
  const double c1 = cpuSecondsOf(p.processId());
  const double wall = double(t.elapsed()) / 1000.0;
  *ok = c0 >= 0 && c1 >= 0 && p.state() == QProcess::Running;
  p.kill();
  p.waitForFinished(5000);
  return 100.0 * (c1 - c0) / wall;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList rest = app.arguments().mid(1);
  QString before;
  if (!rest.isEmpty() && rest.front().startsWith("--before=")) before = rest.takeFirst().mid(9);
  const int seconds = rest.isEmpty() ? 8 : std::max(2, rest.takeFirst().toInt());
  const int rounds = rest.isEmpty() ? 1 : std::max(1, rest.takeFirst().toInt());
  const QStringList only = rest;
  if (qEnvironmentVariableIsEmpty("DISPLAY")) {
    std::fprintf(stderr, "play_cost_bench: no DISPLAY (run it under xvfb-run)\n");
    return 1;
  }
  const QString mpv = QStandardPaths::findExecutable("mpv");
  if (mpv.isEmpty()) {
    std::fprintf(stderr, "play_cost_bench: mpv is not installed (scripts/bench-setup)\n");
    return 1;
  }
  QTemporaryDir dir;
  QDir().mkpath(dir.filePath("home"));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", dir.filePath("home"));
  env.insert("XDG_CONFIG_HOME", dir.filePath("home/.config"));
  env.insert("SDL_AUDIODRIVER", "dummy");
  env.remove("QT_QPA_PLATFORM");
  env.remove("DBUS_SESSION_BUS_ADDRESS");
  const int clipSeconds = seconds + 8;  // longer than settling + measuring

  std::printf("%d s measured after 3 s of settling; %% of one core, processor time of every "
              "thread / wall time\n",
              seconds);
  std::printf("%-8s %-8s %10s %10s %10s %7s %7s\n", "codec", "size", "mpv", "before", "ours",
              "before", "ours");
  for (const Codec& c : codecs()) {
    if (!only.isEmpty() && !only.contains(QLatin1String(c.name))) continue;
    const QString clip = dir.filePath(QStringLiteral("%1.avi").arg(c.name));
    QStringList args = {"-loglevel", "error", "-y", "-f", "lavfi", "-i",
                        QStringLiteral("testsrc2=s=%1:r=25:d=%2").arg(c.size).arg(clipSeconds)};
    args << c.encode << clip;
    if (QProcess::execute("ffmpeg", args) != 0) {
      std::printf("%-8s the ffmpeg tool could not write the clip\n", c.name);
      continue;
    }
    for (int r = 0; r < rounds; ++r) {
      bool okMpv = false, okBefore = true, okOurs = false;
      const double theirs = measure(
          mpv, {"--no-config", "--really-quiet", "--vo=x11", "--no-audio", "--keep-open=yes", clip},
          env, seconds, &okMpv);
      const double old = before.isEmpty() ? 0 : measure(before, {clip}, env, seconds, &okBefore);
      const double ours = measure(QStringLiteral(QUORVIX_EXE), {clip}, env, seconds, &okOurs);
      const auto ratio = [theirs](double x) { return theirs > 0 ? x / theirs : 0.0; };
      std::printf("%-8s %-8s %9.1f%% %9.1f%% %9.1f%% %7.2f %7.2f%s\n", c.name, c.size, theirs, old,
                  ours, ratio(old), ratio(ours),
                  okMpv && okBefore && okOurs ? "" : "  (a program ended early)");
      std::fflush(stdout);
    }
  }
  return 0;
}
