// Catalog making of one folder of clips (640x480, mixed codecs, 5 s each) with the real player,
// as the update button runs it, against ffmpegthumbnailer started once per clip over the same
// files; then drawing the folder's grid with its info files, from the BMPs the players wrote
// and from the JPEGs the converter makes of them. Prints wall and processor times, the ratio
// and the thumbnails that do not show the frame at second 3.
// With --1080p the clips are 1080p H.264 in MP4 (10 s at 25 fps, one key picture in 250, the
// frame asked the 75th after it) and the peer is the exact seek of the ffmpeg tool (-ss 3 before
// the input, the frame at second 3 halved into a BMP) run over the same files with as many
// processes at once as the catalog starts players. --players N sets "同時作成数" (left at its
// default unless given).
//   xvfb-run -a build/bin/making_bench [videos] [--1080p] [--players N]
#include "catalog/logic/MakeRun.h"
#include "catalog/windows/Form1.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/profile.h"
#include "platform/program.h"
#include "tests/fixtures/clip_reader.h"
#include "tests/fixtures/clip_writer.h"
#include "tests/fixtures/frame_pattern.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// User and system time of the ended child processes, in ms.
double childCpuMs() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

QString loadText() {
  double l[3] = {0, 0, 0};
  if (getloadavg(l, 3) != 3) return u"unknown"_s;
  return QString::asprintf("%.2f %.2f %.2f", l[0], l[1], l[2]);
}

bool writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

struct Clip {
  QString name;  // file name in the folder
  int expected;  // frame number on show at second 3
};

// One kind of clip in the folder (codec, rate, sound): its clips are copies of one encoded file;
// encoding each again would give the same bytes, as every frame shows only its number.
struct Kind {
  fixtures::ClipSpec spec;
  QString seed;
};

// Starts program with args and waits for its end; false when it did not start or failed.
// quiet: its error output is dropped (ffmpegthumbnailer warns about every clip's pixel format).
bool runProcess(const QString& program, const QStringList& args, bool quiet = false) {
  QProcess p;
  p.setProgram(program);
  p.setArguments(args);
  if (quiet) p.setStandardErrorFile(QProcess::nullDevice());
  else p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  p.start();
  return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Median wall time of a program started on a clip that does not exist: what every process pays
// before it reads a video (loading its shared libraries, above all).
double startMs(const QString& program, const QStringList& args) {
  std::vector<double> ms;
  for (int i = 0; i < 5; ++i) {
    QElapsedTimer t;
    t.start();
    runProcess(program, args, true);
    ms.push_back(t.nsecsElapsed() / 1e6);
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

struct Drawing {
  double best = 0, median = 0;
  int items = 0;
};

// The whole folder drawn again, as after a change of display mode: best and median of runs.
Drawing timeDrawing(catalog::Form1& w, int runs) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer t;
    t.start();
    w.表示(-1, 0);
    ms.push_back(t.nsecsElapsed() / 1e6);
  }
  std::sort(ms.begin(), ms.end());
  return {ms.front(), ms[ms.size() / 2], int(w.model().gridItems.size())};
}

}  // namespace

// The exact ffmpeg loop: every clip's frame at second 3, halved, into a BMP, `parallel` processes
// at once. Returns the failures.
int ffmpegLoop(const QStringList& clips, const QString& outFolder, int parallel) {
  int failed = 0;
  qsizetype next = 0;
  std::vector<std::unique_ptr<QProcess>> running;
  auto startOne = [&] {
    const QString clip = clips[next++];
    auto p = std::make_unique<QProcess>();
    p->setProgram(u"ffmpeg"_s);
    p->setArguments({u"-v"_s, u"error"_s, u"-y"_s, u"-ss"_s, u"3"_s, u"-i"_s, clip, u"-frames:v"_s, u"1"_s, u"-vf"_s,
                     u"scale=iw/2:ih/2"_s, outFolder + u'/' + QFileInfo(clip).completeBaseName() + u".bmp"_s});
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start();
    running.push_back(std::move(p));
  };
  while (next < clips.size() || !running.empty()) {
    while (next < clips.size() && int(running.size()) < parallel) startOne();
    // The first to end frees its place (the others are polled without waiting).
    running.front()->waitForFinished(120000);
    for (auto it = running.begin(); it != running.end();) {
      if ((*it)->state() == QProcess::NotRunning) {
        if ((*it)->exitStatus() != QProcess::NormalExit || (*it)->exitCode() != 0) ++failed;
        it = running.erase(it);
      } else {
        ++it;
      }
    }
  }
  return failed;
}

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  fixtures::quietFfmpegLog();
  QStringList args = app.arguments().mid(1);
  const bool large = args.removeAll(u"--1080p"_s) > 0;
  int players = 0;
  if (const qsizetype at = args.indexOf(u"--players"_s); at >= 0 && at + 1 < args.size()) {
    players = args[at + 1].toInt();
    args.remove(at, 2);
  }
  const int videos = !args.isEmpty() ? std::max(1, args[0].toInt()) : 100;
  const QString loadBefore = loadText();

  // The sandbox: drive C holds the program folder and the catalog, drive D the videos.
  QTemporaryDir box(QDir::tempPath() + u"/qo-making-bench-XXXXXX"_s);
  const QString prog = box.filePath(u"drive_C/prog"_s);
  const QString driveC = box.filePath(u"drive_C"_s), driveD = box.filePath(u"drive_D"_s);
  const QString movies = driveD + u"/Movies"_s;
  const QString catalogDir = driveC + u"/Cat/0000D15C/Movies"_s;
  QDir().mkpath(prog);
  QDir().mkpath(driveC + u"/Cat"_s);
  QDir().mkpath(movies);
  const QString table = u"[Table]\r\nBuiltin=0\r\n[A]\r\nKind=REMOVE\r\n"
                        u"[C]\r\nFolder=%1\r\nKind=FIX\r\nSerial=0000C0DE\r\n"
                        u"[D]\r\nFolder=%2\r\nKind=FIX\r\nSerial=0000D15C\r\n"_s.arg(driveC, driveD);
  if (!writeFile(prog + u"/drives.ini"_s, platform::codepage::toCp932(table))) {
    std::fprintf(stderr, "cannot write the drive table in %s\n", qPrintable(prog));
    return 1;
  }
  platform::setProgramIdentity(prog, "ORBELLE");
  common::ResetDriveState();
  {
    platform::profile::Document settings;
    settings.load(prog + u"/ORBELLE.ini"_s);
    settings.setString(u"ORBELLE"_s, u"ｶﾀﾛｸﾞPath"_s, u"C:\\Cat\\"_s);
    settings.setString(u"ORBELLE"_s, u"Dir"_s, u"D\\Movies"_s);  // "同時作成数" left at its default
    if (players > 0) settings.setString(u"ORBELLE"_s, u"同時作成数"_s, QString::number(players));
    if (large) settings.setString(u"ORBELLE"_s, u"VideoTypes"_s, u"AVI MP4"_s);  // the catalog lists AVI alone by default
    if (players > 0) settings.setString(u"ORBELLE"_s, u"同時作成数"_s, QString::number(players));
    if (!settings.save(prog + u"/ORBELLE.ini"_s)) {
      std::fprintf(stderr, "cannot write ORBELLE.ini\n");
      return 1;
    }
  }
  // Copies, not links: each program finds its settings and the drive table beside itself.
  for (const auto& [from, name] : {std::pair{QStringLiteral(QUORVIX_EXE), u"QUORVIX"_s},
                                   std::pair{QStringLiteral(QUORVIX_EXE ".thumbnail"), u"QUORVIX.thumbnail"_s},
                                   std::pair{QStringLiteral(QUORVIX_EXE ".window"), u"QUORVIX.window"_s},
                                   std::pair{QStringLiteral(PELTRAN_EXE), u"PELTRAN"_s},
                                   std::pair{QStringLiteral(ORBELLE_HELP), u"ORBELLE.txt"_s}}) {
    if (!QFile::copy(from, prog + u'/' + name)) {
      std::fprintf(stderr, "cannot copy %s\n", qPrintable(from));
      return 1;
    }
  }

  std::vector<Kind> kinds;
  std::vector<Clip> clips;
  QString largeSeed;
  if (large) {
    QElapsedTimer encoding;
    encoding.start();
    largeSeed = box.filePath(u"seed/h264-1080p.mp4"_s);
    QDir().mkpath(QFileInfo(largeSeed).absolutePath());
    if (!runProcess(u"ffmpeg"_s, {u"-v"_s, u"error"_s, u"-y"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                                  u"testsrc2=s=1920x1080:r=25:d=10"_s, u"-f"_s, u"lavfi"_s, u"-i"_s, u"sine=d=10"_s,
                                  u"-c:v"_s, u"libx264"_s, u"-preset"_s, u"veryfast"_s, u"-g"_s, u"250"_s, u"-bf"_s,
                                  u"3"_s, u"-pix_fmt"_s, u"yuv420p"_s, u"-c:a"_s, u"aac"_s, largeSeed})) {
      std::fprintf(stderr, "the ffmpeg tool could not write the 1080p clip\n");
      return 1;
    }
    for (int i = 0; i < videos; ++i) {
      const QString name = u"clip%1.mp4"_s.arg(i + 1, 3, 10, QChar(u'0'));
      if (!QFile::copy(largeSeed, movies + u'/' + name)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(name));
        return 1;
      }
      clips.push_back({name, -1});  // testsrc2 shows no frame number: not checked
    }
    std::printf("%d clips 1920x1080 H.264 in MP4, 10 s at 25 fps, a key picture every 250 (made in %.1f s)\n", videos,
                encoding.elapsed() / 1e3);
  }
  // The clips: four codecs (xvid when this FFmpeg has libxvid) at 25 and 15 frames per second,
  // each with the sound its kind of file usually carries.
  using fixtures::AudioKind;
  using fixtures::VideoCodec;
  const std::pair<VideoCodec, AudioKind> formats[] = {{VideoCodec::Mjpeg, AudioKind::Pcm16Stereo},
                                                      {VideoCodec::Mpeg4, AudioKind::Mp3},
                                                      {VideoCodec::MsMpeg4v2, AudioKind::Pcm16Mono},
                                                      {VideoCodec::Xvid, AudioKind::Mp3}};
  QStringList kindNames;
  QElapsedTimer encoding;
  encoding.start();
  for (const auto& [codec, audio] : formats) {
    for (const int fps : {25, 15}) {
      if (large) break;
      const fixtures::ClipSpec spec(codec, 640, 480, {fps, 1}, 5 * fps, audio);
      if (!fixtures::checkSpec(spec).isEmpty()) continue;
      const QString seed = box.filePath(u"seed/%1-%2.avi"_s.arg(fixtures::codecName(codec)).arg(fps));
      QDir().mkpath(QFileInfo(seed).absolutePath());
      QString error;
      if (!fixtures::writeClip(seed, spec, &error)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(seed), qPrintable(error));
        return 1;
      }
      kinds.push_back({spec, seed});
      if (!kindNames.contains(fixtures::codecName(codec))) kindNames << fixtures::codecName(codec);
    }
  }
  for (int i = 0; i < videos && !large; ++i) {
    const Kind& k = kinds[size_t(i) % kinds.size()];
    const QString name = u"clip%1.avi"_s.arg(i + 1, 3, 10, QChar(u'0'));
    if (!QFile::copy(k.seed, movies + u'/' + name)) {
      std::fprintf(stderr, "cannot copy %s\n", qPrintable(name));
      return 1;
    }
    clips.push_back({name, 3 * k.spec.fps.num / k.spec.fps.den});
  }
  if (!large) std::printf("%d clips 640x480, 5 s each, %s at 25 and 15 fps (clips made in %.1f s)\n", videos,
              qPrintable(kindNames.join(u", "_s)), encoding.elapsed() / 1e3);

  // On the 1080p clips the peer is the ffmpeg tool's exact seek, not ffmpegthumbnailer.
  const QString thumbnailer = large ? QString() : QStandardPaths::findExecutable(u"ffmpegthumbnailer"_s);
  const QString theirs = box.filePath(u"thumbnailer"_s);
  QDir().mkpath(theirs);
  // Each program once on a clip outside the folder, so that both runs start with their
  // libraries in memory; the clip and its outputs go again before the catalog looks.
  const QString warm = driveD + (large ? u"/warm.mp4"_s : u"/warm.avi"_s);
  QFile::copy(large ? largeSeed : kinds.front().seed, warm);
  runProcess(prog + u"/QUORVIX"_s,
             {catalog::MakeRun::arguments(large ? u"D:\\warm.mp4"_s : u"D:\\warm.avi"_s, u"D:\\warm.bmp"_s, false)});
  if (large) runProcess(u"ffmpeg"_s, {u"-v"_s, u"error"_s, u"-y"_s, u"-ss"_s, u"3"_s, u"-i"_s, warm, u"-frames:v"_s, u"1"_s,
                                      theirs + u"/warm.bmp"_s});
  if (!thumbnailer.isEmpty())
    runProcess(thumbnailer, {u"-i"_s, warm, u"-o"_s, theirs + u"/warm.png"_s, u"-t"_s, u"00:00:03"_s, u"-s"_s, u"320"_s}, true);
  const double ourStart =
      startMs(prog + u"/QUORVIX"_s, {catalog::MakeRun::arguments(u"D:\\none.avi"_s, u"D:\\none.bmp"_s, false)});
  const double theirStart =
      thumbnailer.isEmpty() ? -1
                            : startMs(thumbnailer, {u"-i"_s, driveD + u"/none.avi"_s, u"-o"_s, theirs + u"/none.png"_s,
                                                    u"-t"_s, u"00:00:03"_s, u"-s"_s, u"320"_s});
  for (const QString& f : {warm, driveD + u"/warm.bmp"_s, driveD + u"/warm.txt"_s, theirs + u"/warm.png"_s, theirs + u"/warm.bmp"_s})
    QFile::remove(f);

  // Our run: the update button on the folder, to the end of the run (its last drawing included).
  platform::dialogs::ScriptedDialogs dialogs;
  catalog::Form1 w;
  if (!w.Form_Load() || w.model().currentName() != u"D\\Movies"_s) {
    std::fprintf(stderr, "the catalog did not open the folder D\\Movies\n");
    return 1;
  }
  w.show();
  const int parallel = w.parallelPlayers();
  QEventLoop loop;
  QObject::connect(&const_cast<catalog::MakeRun&>(w.maker()), &catalog::MakeRun::finished, &loop,
                   &QEventLoop::quit, Qt::QueuedConnection);
  const double ourCpu0 = childCpuMs();
  QElapsedTimer t;
  t.start();
  w.Cmd_MAK->click();
  if (w.making()) loop.exec();
  const double ourMs = t.nsecsElapsed() / 1e6;
  const double ourCpu = childCpuMs() - ourCpu0;
  int ourWrong = 0, infos = 0;
  for (const Clip& c : clips) {
    const QString base = catalogDir + u'/' + c.name.left(c.name.size() - 4);
    if (c.expected >= 0 ? fixtures::readFrameNumberFromBmp(base + u".bmp"_s) != c.expected : !QFileInfo(base + u".bmp"_s).isFile()) ++ourWrong;
    if (QFileInfo(base + u".txt"_s).size() > 0) ++infos;
  }

  // ffmpegthumbnailer over the same files, one after the other.
  double theirMs = -1, theirCpu = -1;
  int theirWrong = 0, theirFailed = 0;
  if (!thumbnailer.isEmpty()) {
    const double cpu0 = childCpuMs();
    QElapsedTimer tt;
    tt.start();
    for (const Clip& c : clips)
      if (!runProcess(thumbnailer, {u"-i"_s, movies + u'/' + c.name, u"-o"_s, theirs + u'/' + c.name + u".png"_s,
                                    u"-t"_s, u"00:00:03"_s, u"-s"_s, u"320"_s},
                      true))
        ++theirFailed;
    theirMs = tt.nsecsElapsed() / 1e6;
    theirCpu = childCpuMs() - cpu0;
    for (const Clip& c : clips)
      if (fixtures::readFrameNumber(QImage(theirs + u'/' + c.name + u".png"_s)) != c.expected) ++theirWrong;
  }

  // The exact ffmpeg loop over the same files, as many at once as our players.
  double loopMs = -1, loopCpu = -1;
  int loopFailed = 0;
  if (large) {
    QStringList paths;
    for (const Clip& c : clips) paths << movies + u'/' + c.name;
    const double cpu0 = childCpuMs();
    QElapsedTimer tl;
    tl.start();
    loopFailed = ffmpegLoop(paths, theirs, parallel);
    loopMs = tl.nsecsElapsed() / 1e6;
    loopCpu = childCpuMs() - cpu0;
  }

  // Drawing: the folder as the run left it (BMPs), then after the converter made JPEGs of them.
  const int draws = 7;
  const Drawing bmp = timeDrawing(w, draws);
  QElapsedTimer tc;
  tc.start();
  const bool converted = runProcess(prog + u"/PELTRAN"_s, {});
  const double convertMs = tc.nsecsElapsed() / 1e6;
  const Drawing jpg = timeDrawing(w, draws);
  const int jpgs = int(QDir(catalogDir).entryList({u"*.jpg"_s}, QDir::Files).size());
  const QString loadAfter = loadText();

  std::printf("\nwhole runs, wall and processor (user + system of the child processes) ms\n");
  std::printf("%-34s %10s %10s\n", "", "wall", "cpu");
  std::printf("%-34s %10.0f %10.0f   %d players at once (%s), %d %s, %d info files\n", "catalog making (QUORVIX)", ourMs,
              ourCpu, parallel, players > 0 ? "set" : "default", ourWrong, large ? "missing thumbnails" : "wrong frames",
              infos);
  if (large) {
    std::printf("%-34s %10.0f %10.0f   %d at once, %d failed\n", "ffmpeg -ss 3 -i clip (exact)", loopMs, loopCpu,
                parallel, loopFailed);
    std::printf("%-34s %10.2f %10.2f   (ffmpeg / ours; above 1: ours is faster)\n", "ratio", loopMs / ourMs,
                loopCpu / ourCpu);
  } else if (thumbnailer.isEmpty()) {
    std::printf("%-34s not installed (scripts/bench-setup installs it)\n", "ffmpegthumbnailer");
  } else {
    std::printf("%-34s %10.0f %10.0f   one after the other, %d wrong frames, %d failed\n",
                "ffmpegthumbnailer -t 00:00:03 -s 320", theirMs, theirCpu, theirWrong, theirFailed);
    std::printf("%-34s %10.2f %10.2f   (ffmpegthumbnailer / ours; above 1: ours is faster)\n", "ratio",
                theirMs / ourMs, theirCpu / ourCpu);
  }
  std::printf("one process on a missing clip (start-up alone, median of 5): QUORVIX %.0f ms, ffmpegthumbnailer %.0f ms\n",
              ourStart, theirStart);
  std::printf("\ndrawing the folder (表示 with the info files), %d times each, ms\n", draws);
  std::printf("%-34s %10.1f best %8.1f median   %d items\n", "BMP thumbnails", bmp.best, bmp.median, bmp.items);
  std::printf("%-34s %10.1f best %8.1f median   %d items, %d JPEGs (converter %s, %.0f ms)\n",
              "JPEG thumbnails", jpg.best, jpg.median, jpg.items, jpgs, converted ? "ok" : "FAILED", convertMs);
  std::printf("\nload average (1, 5, 15 min): %s at the start, %s at the end; the machine is shared with other\n"
              "builds, so the wall times carry their load.\n",
              qPrintable(loadBefore), qPrintable(loadAfter));
  if (!dialogs.texts().isEmpty()) std::printf("messages: %s\n", qPrintable(dialogs.texts().join(u" | "_s)));
  w.model().converterPending = false;  // converted above; the sandbox goes with the bench
  w.close();
  return 0;
}
