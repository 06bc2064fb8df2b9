// Media engine benchmarks against FFmpeg's own tools, measured in one run on the same clips:
//  (a) open + seek to a frame + draw it: in process, as an mcisend process, and the ffmpeg
//      tool's "-ss T -i clip -frames:v 1 out.bmp";
//  (b) decoding throughput: the decode core, and "play" unpaced, against "ffmpeg -i clip -f null -";
//  (c) random seeks on the MPEG-4 B-frame clip.
// Process figures are CPU seconds (user + system) as well as wall seconds: the machine is shared.
// Usage: mci_bench [folder for the clips] [repetitions]
#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <random>

#include "platform/gdi.h"
#include "platform/mci/decoder.h"
#include "platform/mci/mci.h"

using namespace platform;

namespace {

struct Clip {
  const char* name;
  QStringList args;
};

// Must stay below kSeconds * kFps = 500 or the seek would fall past the end. With key frames 250
// apart, 337 lies 87 pictures after the one at 250; with groups of 15 it lies 7 after the one at
// 330.
const int kSeconds = 20, kFps = 25, kSeekFrame = 337;  // a frame in the middle of a group

// RUSAGE_CHILDREN covers children that have ended and been waited for, so a process still running
// adds nothing yet. The figure grows over the whole run; callers take the difference of two
// readings.
double cpuOfChildren() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
}

struct Cost {
  double wall = 0, cpu = 0;  // seconds per run
};

// Runs the program reps times, one after another, and returns the mean wall and CPU time of a run.
// Start-up and exit of the process are part of both figures.
Cost runProcess(const QString& program, const QStringList& args, int reps) {
  const double cpu0 = cpuOfChildren();
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < reps; ++i) {
    QProcess p;
    p.start(program, args);
    // -1 takes off the default 30 s limit. The wait also has to come before the second
    // cpuOfChildren() reading, or this run's CPU time would be left out of it.
    p.waitForFinished(-1);
  }
  return {t.nsecsElapsed() / 1e9 / reps, (cpuOfChildren() - cpu0) / reps};
}

// Returns the clip's path, or an empty string when ffmpeg reports failure. A file already in the
// folder is used as it is, so a changed recipe or length takes effect only after the old file is
// removed.
QString makeClip(const QString& dir, const Clip& c) {
  const QString path = dir + u'/' + QString::fromLatin1(c.name);
  if (QFile::exists(path)) return path;
  QStringList args{"-loglevel", "error", "-y", "-f", "lavfi", "-i",
                   QStringLiteral("testsrc2=s=640x480:r=%1:d=%2").arg(kFps).arg(kSeconds),
                   "-f", "lavfi", "-i", QStringLiteral("sine=f=440:d=%1").arg(kSeconds)};
  // ffmpeg applies options to the next file named, so the codec options must stand after both
  // inputs and right before the output path.
  args << c.args << path;
  QProcess p;
  p.start("ffmpeg", args);
  p.waitForFinished(-1);
  return p.exitCode() == 0 ? path : QString();
}

double seconds(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e9; }

// (a) in process: open, seek, update into a surface, close.
double openSeekDraw(const QString& path, int frame, int reps) {
  // One surface serves all the rounds and is registered before the clock starts, so its set-up is
  // not in the figure.
  const int hdc = gdi::registerSurface(QSize(640, 480));
  QElapsedTimer t;
  t.start();
  // Opening and closing inside the loop charges each round with the full cost of opening the file;
  // the close also frees the alias b for the next round.
  for (int i = 0; i < reps; ++i) {
    mci::mciSendString("open " + path + " alias b");
    mci::mciSendString(QStringLiteral("seek b to %1").arg(frame));
    mci::mciSendString(QStringLiteral("update b hdc %1").arg(hdc));
    mci::mciSendString("close b");
  }
  gdi::unregisterSurface(hdc);
  return seconds(t) / reps;
}

// (b) the decode core: every picture, with and without conversion to RGB.
double decodeAll(const QString& path, bool convert, int* frames) {
  mci::VideoDecoder d;
  // A nonzero result from open means failure: the function returns -1 and leaves *frames
  // untouched.
  if (d.open(path, path.endsWith(".avi") ? mci::MediaKind::Avi : mci::MediaKind::Mpeg)) return -1;
  QElapsedTimer t;
  t.start();
  QImage img;
  int n = 0, k;
  // The first picture is fetched with an image in both modes, so even the run without conversion
  // converts this one. It is also why n starts at 1: for 500 pictures, next() succeeds 499 times
  // and n ends at 500.
  d.pictureAt(0, &img);
  for (n = 1; d.next(convert ? &img : nullptr, &k); ++n) {
  }
  *frames = n;
  return seconds(t);
}

// Times the play command alone: opening and setting the speed come before the clock, closing after
// it. "wait" holds the command until playing ends; without it the time would be that of starting
// to play.
double playUnpaced(const QString& path) {
  mci::mciSendString("open " + path + " alias p");
  mci::mciSendString("set p speed 0");
  QElapsedTimer t;
  t.start();
  mci::mciSendString("play p from 0 wait");
  const double s = seconds(t);
  mci::mciSendString("close p");
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir tmp;
  // Clips in a folder given by the user stay for later runs; the temporary one is deleted with tmp
  // when main returns.
  const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.path();
  const int reps = argc > 2 ? atoi(argv[2]) : 5;
  QDir().mkpath(dir);
  const QList<Clip> clips = {
      {"xvid.avi", {"-c:v", "mpeg4", "-vtag", "XVID", "-bf", "2", "-g", "250", "-q:v", "4", "-c:a", "pcm_s16le"}},
      {"mjpeg.avi", {"-c:v", "mjpeg", "-q:v", "4", "-c:a", "pcm_s16le"}},
      {"h264.avi", {"-c:v", "libx264", "-bf", "3", "-g", "250", "-pix_fmt", "yuv420p", "-c:a", "mp3"}},
      {"mpeg1.mpg", {"-c:v", "mpeg1video", "-bf", "2", "-g", "15", "-b:v", "3M", "-c:a", "mp2", "-f", "mpeg"}},
      {"mpeg2.mpg", {"-c:v", "mpeg2video", "-bf", "2", "-g", "15", "-b:v", "4M", "-c:a", "mp2", "-f", "vob"}},
  };
  const QString bmp = dir + "/out.bmp";
  // 337 / 25 = 13.48 s, the same picture as kSeekFrame but in the unit ffmpeg's -ss takes.
  const double ss = double(kSeekFrame) / kFps;
  std::printf("clips: 640x480, %d s at %d fps; seek to frame %d (%.2f s); %d runs each\n\n", kSeconds,
              kFps, kSeekFrame, ss, reps);
  std::printf("(a) open + seek + draw        in-process   mcisend wall/cpu   ffmpeg wall/cpu   ratio cpu (mcisend/ffmpeg)\n");
  for (const Clip& c : clips) {
    const QString path = makeClip(dir, c);
    if (path.isEmpty()) continue;
    const double inproc = openSeekDraw(path, kSeekFrame, reps);
    // Each MCI command is one argument, and all four go to a single process because the later ones
    // use the alias the first one opens.
    const Cost ours = runProcess(MCISEND_PATH,
        {"open " + path + " alias a", QStringLiteral("seek a to %1").arg(kSeekFrame),
         "capture a " + bmp, "close a"}, reps);
    // -ss stands before -i so that ffmpeg seeks in the input; after it, ffmpeg would decode and
    // throw away everything up to that time. -y lets it overwrite the bitmap from the run before.
    const Cost theirs = runProcess("ffmpeg",
        {"-loglevel", "error", "-y", "-ss", QString::number(ss, 'f', 3), "-i", path, "-frames:v", "1",
         "-f", "image2", bmp}, reps);
    std::printf("  %-12s               %7.1f ms   %6.1f / %5.1f ms   %6.1f / %5.1f ms   %.2f\n", c.name,
                inproc * 1e3, ours.wall * 1e3, ours.cpu * 1e3, theirs.wall * 1e3, theirs.cpu * 1e3,
                ours.cpu / theirs.cpu);
  }
  std::printf("\n(b) decoding throughput, frames/s   core   core+RGB   play unpaced   ffmpeg -f null (wall, cpu)\n");
  for (const Clip& c : clips) {
    // The clips were made in (a), so that part has to run first; here the path is only put
    // together again.
    const QString path = dir + u'/' + QString::fromLatin1(c.name);
    int frames = 0;
    const double core = decodeAll(path, false, &frames);
    const double rgb = decodeAll(path, true, &frames);
    const double play = playUnpaced(path);
    // -an leaves the sound out, so the figure is for video decoding. With one repetition the cost
    // is the total for the clip, which the frame count is then divided by.
    const Cost ff = runProcess("ffmpeg", {"-loglevel", "error", "-i", path, "-an", "-f", "null", "-"}, 1);
    std::printf("  %-12s %4d frames   %7.0f   %7.0f   %7.0f        %7.0f, %7.0f\n", c.name, frames,
                frames / core, frames / rgb, frames / play, frames / ff.wall, frames / ff.cpu);
  }
  const QString xvid = dir + "/xvid.avi";
  // A fixed seed gives the same sequence of numbers in each run, so runs on the same clip seek to
  // the same frames.
  std::mt19937 rng(5);
  const int seeks = 40 * reps;
  mci::mciSendString("open " + xvid + " alias r");
  QString len;
  mci::mciSendString("status r length", &len);
  const int hdc = gdi::registerSurface(QSize(640, 480));
  QElapsedTimer t;
  // Started after the open and the surface set-up, so the mean below holds only seeks and draws.
  t.start();
  for (int i = 0; i < seeks; ++i) {
    // The remainder keeps the target between 0 and length - 1.
    mci::mciSendString(QStringLiteral("seek r to %1").arg(rng() % len.toInt()));
    mci::mciSendString(QStringLiteral("update r hdc %1").arg(hdc));
  }
  std::printf("\n(c) random seek + draw, MPEG-4 with B-frames, one key frame per 250: %.1f ms each (%d seeks)\n",
              seconds(t) * 1e3 / seeks, seeks);
  mci::mciSendString("close r");
  return 0;
}
