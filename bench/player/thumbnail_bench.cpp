// The catalog's thumbnail run of QUORVIX against the same capture made by the ffmpeg tool and
// by ffmpegthumbnailer (when installed: scripts/bench-setup), on one clip per fixture format;
// and the file managers' thumbnailer entry (QUORVIX --thumbnail 256) against
// ffmpegthumbnailer -s 256 at the same second.
// Then today's containers (clips written by the ffmpeg tool): the catalog's run against
// ffmpegthumbnailer at the same second.
// Whole processes, interleaved; each command runs several times and the medians are compared.
// With --large, only today's sizes: 1080p and 2160p H.264 and 1080p HEVC clips written by the
// ffmpeg tool (10 s at 25 fps, one key picture in 250, so the frame at second 3 is the 75th
// after it), the catalog's run against the exact seek of the ffmpeg tool (-ss 3 before the
// input: the same frame, halved into a BMP).
// With --strip, the strip: the catalog's run with /STRIP=8 against the same run without it,
// against eight runs of the ffmpeg tool's exact seek (-ss before the input, one frame each, the
// same eight frames) and against one run of its select and tile filters (every frame decoded),
// on the fixture clips and on a 10-minute 1080p H.264 clip with a key picture every 250; every
// strip read back (the frame pattern of each tile).
//   bench_player_thumbnail [runs] [WxH] [--large | --strip]
#include "platform/paths.h"
#include "tests/fixtures/clip_reader.h"
#include "tests/fixtures/clip_writer.h"
#include "tests/fixtures/frame_pattern.h"
#include "tests/unit/mci/clips.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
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

// Runs each program as a child process and compares the medians of its wall and processor time,
// one table for each kind of clip. Each table writes its clips into a temporary directory, gives
// every command to timeRun in turn, gathers the returned Times in one vector per column and prints
// a row from the medians. Times starts at -1 in both fields, and that is what a failed run hands
// back. Processor time is the growth of a total the system keeps for finished children, so
// commands must run one after another, each waited for before the next starts. main picks the
// tables from the arguments.
struct Times {
  double wall = -1;  // ms
  double cpu = -1;   // ms of user and system time of the process
};

// RUSAGE_CHILDREN counts just those children that have ended and been waited for, so a program
// still running adds nothing. The value is a running total since this process began: a single run
// is the difference between two calls, with the wait for the child between them. Seconds and
// microseconds are both brought to milliseconds, so 1 s and 250000 us give 1250.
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
  // Taken before the start, so the clips written and the programs run earlier are already in the
  // total and cancel out in the difference.
  const double cpu0 = childCpuMs();
  QElapsedTimer t;
  t.start();
  p.start();
  // waitForFinished gives false both when the program cannot be started and when it runs longer
  // than two minutes. On that path the QProcess destructor kills a child that is still running, so
  // it cannot go on loading the machine during the next run.
  if (!p.waitForFinished(120000) || p.exitCode() != 0) return {};
  // The braces evaluate from left to right, so the clock is read before getrusage is called. The
  // wall time includes launching the process, since the clock starts ahead of p.start().
  return {double(t.nsecsElapsed()) / 1e6, childCpuMs() - cpu0};
}

// Takes a copy because it sorts, which leaves the caller's vector in run order. With an even count
// it returns the upper of the two middle values, not their mean: 4 runs give index 2, the third
// smallest, and 7 runs give index 3. An empty vector gives 0, which the tables rely on when a
// program was not run.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The catalog's run on clips of today's containers against ffmpegthumbnailer -t 3 -s 320.
void containerTable(const QString& dir, int runs, QSize size, const QString& thumbnailer,
                    QTextStream& out) {
  // 6 s at 25 fps make the 150 frames that -frames:v asks for below, so second 3 lies in the
  // middle of the clip.
  const QString source = QStringLiteral("testsrc2=s=%1x%2:r=25:d=6").arg(size.width()).arg(size.height());
  const QStringList sound{"-f", "lavfi", "-i", "sine=d=6"};
  // Key pictures are at most 25 frames apart here, so few frames have to be decoded to reach
  // second 3. largeTable uses 250 to make that distance long.
  const QStringList x264{"-c:v", "libx264", "-g", "25", "-bf", "3", "-pix_fmt", "yuv420p"};
  // Each recipe holds what follows the video input on the command line. Those that begin with
  // sound add a second input, so sound must come before the codec options; the AV1 one has a
  // single input and stays silent. The name's suffix tells ffmpeg which container to write.
  const std::pair<const char*, QStringList> recipes[] = {
      {"h264.mp4", sound + x264 + QStringList{"-c:a", "aac"}},
      {"hevc.mkv", sound + QStringList{"-c:v", "libx265", "-x265-params", "log-level=error:keyint=25", "-c:a", "libopus"}},
      {"vp9.webm", sound + QStringList{"-c:v", "libvpx-vp9", "-g", "25", "-deadline", "good", "-cpu-used", "8", "-c:a", "libopus"}},
      {"h264.mov", sound + x264 + QStringList{"-c:a", "aac"}},
      {"h264.ts", sound + x264 + QStringList{"-c:a", "mp2", "-f", "mpegts"}},
      {"av1.mkv", {"-c:v", "libaom-av1", "-cpu-used", "8", "-g", "25"}},
  };
  out << "\ntoday's containers, " << size.width() << "x" << size.height()
      << ", 6 s at 25 fps; medians of wall and processor milliseconds\n"
      << "clip          QUORVIX run  thumbnailer  ratio   QUORVIX cpu  thumbnailer cpu  ratio\n";
  for (const auto& [name, args] : recipes) {
    const QString clip = dir + '/' + name;
    QProcess make;
    // The picture source comes first as input 0, then the recipe with its optional sound input,
    // and the output name last, because ffmpeg applies options to the file that follows them.
    make.start(QStringLiteral("ffmpeg"), QStringList{"-loglevel", "error", "-y", "-f", "lavfi", "-i", source} +
                                             args + QStringList{"-frames:v", "150", clip});
    // No time limit, as the slower encoders may need long for large sizes. A clip that cannot be
    // made, for instance because this ffmpeg lacks the encoder, costs its own row and the loop
    // goes on.
    if (!make.waitForFinished(-1) || make.exitCode() != 0) {
      out << name << ": the ffmpeg tool could not write it\n";
      continue;
    }
    // The whole command, with its leading space and slash switches, is passed to QUORVIX as one
    // argument, not split into a list.
    const QString ours = " AVI=" + platform::paths::toWindows(clip) + "/TIMR=3/BMP=" +
                         platform::paths::toWindows(clip + ".bmp") + "/BS50%/TXT";
    const QStringList peer = {"-i", clip, "-o", clip + "-t.png", "-t", "00:00:03", "-s", "320"};
    std::vector<double> wa, wt, ca, ct;
    for (int i = 0; i < runs; ++i) {
      const Times a = timeRun(QStringLiteral(QUORVIX_EXE), {ours});
      wa.push_back(a.wall), ca.push_back(a.cpu);
      // Without the thumbnailer wt and ct stay empty, so their medians are 0.
      if (thumbnailer.isEmpty()) continue;
      const Times t = timeRun(thumbnailer, peer);
      wt.push_back(t.wall), ct.push_back(t.cpu);
    }
    const auto cell = [](double v, int w) { return QString::number(v, 'f', 1).rightJustified(w); };
    // The test on b keeps a missing or failed peer (0 or -1) from being a divisor; such a ratio
    // prints as 0.00. Otherwise a value below 1 means QUORVIX took less time, e.g. 30 ms against
    // 60 ms gives 0.50.
    const auto ratio = [](double a, double b) { return QString::number(b > 0 ? a / b : 0, 'f', 2); };
    out << QString::fromLatin1(name).leftJustified(12) << cell(median(wa), 13) << cell(median(wt), 13)
        << "  " << ratio(median(wa), median(wt)) << cell(median(ca), 14) << cell(median(ct), 17)
        << "  " << ratio(median(ca), median(ct)) << "\n";
    // Shows the finished row at once, as encoding and timing the next clip can take a while.
    out.flush();
  }
}

// The catalog's run on today's sizes against the exact seek of the ffmpeg tool.
void largeTable(const QString& dir, int runs, QTextStream& out) {
  const QStringList x264{"-c:v", "libx264", "-preset", "veryfast", "-g", "250", "-bf", "3", "-pix_fmt", "yuv420p"};
  // x265 gets its key picture interval through its own parameter string, where x264 takes -g, so
  // both must be changed together to keep the rows comparable.
  const QStringList x265{"-c:v", "libx265", "-preset", "veryfast", "-x265-params", "log-level=error:keyint=250",
                         "-pix_fmt", "yuv420p"};
  const struct {
    const char* name;
    const char* size;
    QStringList args;
  } rows[] = {{"h264-1080p.mp4", "1920x1080", x264}, {"h264-2160p.mp4", "3840x2160", x264},
              {"hevc-1080p.mp4", "1920x1080", x265}};
  out << "\ntoday's sizes, 10 s at 25 fps, key picture every 250 (frame 75 at second 3); medians of " << runs
      << " runs, wall and processor ms\n"
      << "clip              QUORVIX wall  ffmpeg -ss wall  ratio   QUORVIX cpu  ffmpeg -ss cpu  ratio\n";
  for (const auto& row : rows) {
    const QString clip = dir + '/' + row.name;
    QProcess make;
    make.start(QStringLiteral("ffmpeg"),
               QStringList{"-loglevel", "error", "-y", "-f", "lavfi", "-i",
                           QStringLiteral("testsrc2=s=%1:r=25:d=10").arg(row.size), "-f", "lavfi", "-i", "sine=d=10"} +
                   row.args + QStringList{"-c:a", "aac", clip});
    if (!make.waitForFinished(-1) || make.exitCode() != 0) {
      out << row.name << ": the ffmpeg tool could not write it\n";
      continue;
    }
    const QString ours = " AVI=" + platform::paths::toWindows(clip) + "/TIMR=3/BMP=" +
                         platform::paths::toWindows(clip + ".bmp") + "/BS50%/TXT";
    // With -ss ahead of -i ffmpeg jumps to the key picture before second 3 and decodes from there
    // up to the wanted frame. The scale filter halves the picture to match /BS50% in our command.
    const QStringList theirs = {"-v", "error", "-y", "-ss", "3", "-i", clip, "-frames:v", "1",
                                "-vf", "scale=iw/2:ih/2", clip + "-ffmpeg.bmp"};
    std::vector<double> wa, wb, ca, cb;
    for (int i = 0; i < runs; ++i) {  // interleaved
      const Times a = timeRun(QStringLiteral(QUORVIX_EXE), {ours});
      const Times b = timeRun(QStringLiteral("ffmpeg"), theirs);
      wa.push_back(a.wall), ca.push_back(a.cpu), wb.push_back(b.wall), cb.push_back(b.cpu);
    }
    const auto cell = [](double v, int w) { return QString::number(v, 'f', 1).rightJustified(w); };
    const auto ratio = [](double a, double b) { return QString::number(b > 0 ? a / b : 0, 'f', 2); };
    out << QString::fromLatin1(row.name).leftJustified(16) << cell(median(wa), 14) << cell(median(wb), 17) << "  "
        << ratio(median(wa), median(wb)) << cell(median(ca), 14) << cell(median(cb), 16) << "  "
        << ratio(median(ca), median(cb)) << "\n";
    out.flush();
  }
}

// The strip's frames of a video of length frames (the player's rule).
std::vector<int> stripFrames(int n, int length) {
  // Frame i is the middle of the i-th of n equal parts. For n = 8 and length = 150 the parts are
  // 18.75 frames long, giving 9 (from 9.375), 28 (from 28.125) and so on up to 141 (from 140.625).
  // The clamp matters for very short videos: with length = 1 the last value, 0.9375, rounds to 1
  // and is brought back to 0. length must be at least 1, or the clamp has no valid range.
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(std::clamp(int(std::llround((i + 0.5) * length / n)), 0, length - 1));
  return out;
}

// Tiles of a strip picture that show the frame they should (read by read, compared mod modulo).
template <typename Read>
int exactTiles(const QImage& strip, const std::vector<int>& frames, Read read, int modulo) {
  const int n = int(frames.size());
  // A picture that is missing or unreadable loads as a null QImage and counts as no exact tile, as
  // does one too narrow to give each tile a pixel.
  if (strip.isNull() || strip.width() < n) return 0;
  int exact = 0;
  // The tiles are taken as equally wide; a remainder of the division is left unread at the right
  // edge.
  const int w = strip.width() / n;
  // Each tile is brought to 160x120 before it is read, so strips of different tile sizes go
  // through the same reader. The expected number is reduced by modulo because a pattern may hold
  // just the low bits of the frame number.
  for (int i = 0; i < n; ++i)
    if (read(strip.copy(i * w, 0, w, strip.height()).scaled(160, 120)) == frames[size_t(i)] % modulo) ++exact;
  return exact;
}

// Writes the clips first, then times four ways on each: the plain run, the run with a strip, eight
// separate seeks and one filter pass. The pictures left on disk are read back after the timing, so
// that checking them adds nothing to the measured figures.
void stripTable(const QString& dir, int runs, QTextStream& out) {
  struct Clip {
    QString name, path;
    int length;
    double fps;
    bool pattern;  // the fixtures' grid (else the blocks of the ffmpeg tool's clips, mod 1024)
  };
  std::vector<Clip> clips;
  for (const VideoCodec codec : {VideoCodec::Mjpeg, VideoCodec::Mpeg4, VideoCodec::Mpeg1}) {
    const QString path = dir + '/' + codecName(codec) + suffixFor(codec);
    // A clip that cannot be written is left out of the list, and so has no row in the table.
    if (writeClip(path, ClipSpec{codec, 640, 480, {25, 1}, 150})) clips.push_back({codecName(codec), path, 150, 25, true});
  }
  {
    // The ffmpeg tool's block pattern (mcitest::makeClip's), scaled up; written here without
    // that helper's time limit.
    const QString path = dir + "/h264-1080p-10min.mp4";
    // The picture is ten upright bars that spell the frame number in binary, bit 0 at the left:
    // luma 235 for a set bit, 16 for a clear one. Frame 5 (binary 101) lights the first and third
    // bars. Ten bits repeat after 1024 frames, hence the modulo used when reading.
    // Nearest-neighbour scaling keeps the edges of the bars sharp at 1920x1080.
    QProcess make;
    make.start(QStringLiteral("ffmpeg"),
               {"-loglevel", "error", "-y", "-f", "lavfi", "-i",
                "color=black:s=160x120:r=25:d=600,format=yuv420p,"
                "geq=lum='if(bitand(N\\,pow(2\\,floor(X*10/W)))\\,235\\,16)':cb=128:cr=128,"
                "scale=1920:1080:flags=neighbor",
                "-c:v", "libx264", "-preset", "veryfast", "-g", "250", "-bf", "3", "-pix_fmt", "yuv420p",
                "-threads", "4", "-frames:v", "15000", path});
    // 15000 frames are 600 s at 25 fps. That takes long to encode, so the wait has no limit; on
    // failure the other clips are still measured.
    if (make.waitForFinished(-1) && make.exitCode() == 0) clips.push_back({"h264-1080p-10min", path, 15000, 25, false});
    else out << "the 10-minute clip could not be written\n";
  }
  out << "\nthe strip of 8 frames; medians of " << runs << " runs, processor (user + system) and wall ms\n"
      << "clip              plain cpu  strip cpu  ratio   8x -ss cpu  ratio   select+tile cpu  ratio"
      << "   plain wall  strip wall  8x -ss wall  select wall   exact ours / -ss\n";
  for (const Clip& c : clips) {
    // This one list sets the seek times, the select expression and the numbers expected in the
    // tiles. It has to match the frames QUORVIX chooses, or its correct tiles would be counted as
    // wrong.
    const std::vector<int> frames = stripFrames(8, c.length);
    const QString bmp = c.path + ".bmp";
    const QString plain = " AVI=" + platform::paths::toWindows(c.path) + "/TIMR=3/BMP=" +
                          platform::paths::toWindows(bmp) + "/BS50%/TXT";
    // Becomes a sum such as eq(n,9)+eq(n,28)+..., which is nonzero exactly on the wanted frames;
    // select lets a frame through when its expression is not zero.
    QString select;
    for (int f : frames) select += (select.isEmpty() ? "" : "+") + QStringLiteral("eq(n\\,%1)").arg(f);
    std::vector<double> cp, cs, css, ct, wp, ws, wss, wt;
    for (int r = 0; r < runs; ++r) {  // interleaved
      const Times a = timeRun(QStringLiteral(QUORVIX_EXE), {plain});
      const Times b = timeRun(QStringLiteral(QUORVIX_EXE), {plain + "/STRIP=8"});
      // Starts from zero, not from the -1 defaults, because the eight runs are added up in it.
      Times seeks{0, 0};
      for (size_t i = 0; i < frames.size(); ++i) {
        // A frame number becomes a time by dividing by the rate: frame 9 at 25 fps is 0.360000 s.
        // Each seek writes a picture of its own, numbered by its tile, for the check below.
        const Times t = timeRun(QStringLiteral("ffmpeg"),
                                {"-v", "error", "-y", "-ss", QString::number(frames[i] / c.fps, 'f', 6), "-i", c.path,
                                 "-frames:v", "1", "-vf", "scale=iw/8:ih/8:flags=neighbor",
                                 c.path + QStringLiteral("-ss%1.bmp").arg(i)});
        seeks.wall += t.wall, seeks.cpu += t.cpu;
      }
      // tile=8x1 gathers the eight selected frames side by side in one picture, which is why a
      // single output frame is asked for.
      const Times tile = timeRun(QStringLiteral("ffmpeg"),
                                 {"-v", "error", "-y", "-i", c.path, "-vf",
                                  "select='" + select + "',scale=iw/8:ih/8:flags=neighbor,tile=8x1", "-frames:v", "1",
                                  "-fps_mode", "passthrough", c.path + "-tile.bmp"});
      cp.push_back(a.cpu), cs.push_back(b.cpu), css.push_back(seeks.cpu), ct.push_back(tile.cpu);
      wp.push_back(a.wall), ws.push_back(b.wall), wss.push_back(seeks.wall), wt.push_back(tile.wall);
    }
    const auto read = [&](const QImage& i) { return c.pattern ? readFrameNumber(i) : mcitest::readPattern(i); };
    // 1 << 30 is far above any frame number here, so the fixture clips are compared by the full
    // number. In the long clip the last tile is frame 14063, whose bars show 14063 % 1024 = 751.
    const int modulo = c.pattern ? (1 << 30) : 1024;
    // The strip lies beside the clip under the suffix .sbmp, apart from the .bmp of the plain
    // command. Since it is read after the loop, it is the picture left by the latest runs that is
    // checked.
    const int ours = exactTiles(QImage(c.path + ".sbmp"), frames, read, modulo);
    // Joins the eight seek pictures into a strip 640 wide, so that exactTiles cuts it into tiles
    // of 80 and judges both programs by the same code. Each picture is scaled into its 80x60 place
    // whatever the clip's size.
    QImage seekStrip(8 * 80, 60, QImage::Format_RGB32);
    {
      // The inner block ends the painter before seekStrip is read.
      QPainter p(&seekStrip);
      for (int i = 0; i < 8; ++i)
        p.drawImage(QRect(i * 80, 0, 80, 60), QImage(c.path + QStringLiteral("-ss%1.bmp").arg(i)));
    }
    const int theirs = exactTiles(seekStrip, frames, read, modulo);
    const auto cell = [](double v, int w) { return QString::number(v, 'f', 1).rightJustified(w); };
    const auto ratio = [](double a, double b) { return QString::number(b > 0 ? a / b : 0, 'f', 2); };
    // The three ratios are of processor time, each with our strip run on top: over the plain run,
    // over the eight seeks and over the filter pass. The wall times are printed without ratios.
    out << c.name.leftJustified(16) << cell(median(cp), 11) << cell(median(cs), 11) << "  "
        << ratio(median(cs), median(cp)) << cell(median(css), 13) << "  " << ratio(median(cs), median(css))
        << cell(median(ct), 18) << "  " << ratio(median(cs), median(ct)) << cell(median(wp), 13)
        << cell(median(ws), 12) << cell(median(wss), 13) << cell(median(wt), 13) << "   " << ours << "/8 "
        << theirs << "/8\n";
    out.flush();
  }
}

}  // namespace

// --strip is looked for first, then --large, and either one replaces the default tables. By
// default the fixture formats are measured, then today's containers with the same run count and
// size.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  quietFfmpegLog();
  if (QCoreApplication::arguments().contains(QStringLiteral("--strip"))) {
    QTemporaryDir dir;
    QTextStream out(stdout);
    // The run count is read from the first argument alone. If the switch itself stands there, atoi
    // gives 0 and the default of 5 applies; "3 --strip" gives 3 runs.
    stripTable(dir.path(), argc > 1 && atoi(argv[1]) > 0 ? atoi(argv[1]) : 5, out);
    return 0;
  }
  if (QCoreApplication::arguments().contains(QStringLiteral("--large"))) {
    QTemporaryDir dir;
    QTextStream out(stdout);
    largeTable(dir.path(), argc > 1 && atoi(argv[1]) > 0 ? atoi(argv[1]) : 7, out);
    return 0;
  }
  // A first argument that is not a positive number gives one run here, not the default of 7.
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
  QSize size(320, 240);
  if (argc > 2) {
    const QStringList wh = QString::fromLatin1(argv[2]).split('x');
    // Text that does not split into two parts at the x, such as "640", leaves the size at 320x240.
    if (wh.size() == 2) size = QSize(wh[0].toInt(), wh[1].toInt());
  }
  // Removes the clips and pictures when it goes out of scope, so it must outlive every table that
  // works in it.
  QTemporaryDir dir;
  QTextStream out(stdout);
  out << "medians of " << runs << " runs, " << size.width() << "x" << size.height()
      << ", 150 frames at 25 fps; wall and processor (user + system) milliseconds\n"
      << "format        QUORVIX wall  ffmpeg wall  ratio   QUORVIX cpu  ffmpeg cpu  ratio"
      << "   thumbnailer wall  ratio   thumbnailer cpu  ratio   --thumbnail 256  thumbnailer -s 256  ratio"
      << "   cpu of both  ratio\n";
  // An empty path means the program was not found; the loops below and containerTable test for
  // that before they run it.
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
    // 150 frames at 25 fps last 6 s, which puts the second 3 that the commands ask for well inside
    // the clip.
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
    // This entry is given no second on its command line, unlike peer256, which names second 3; the
    // output size of 256 is the same for both.
    const QStringList desktop = {"--thumbnail", "256", clip, dir.filePath(codecName(codec) + "-d.png")};
    const QStringList peer256 = {"-i", clip, "-o", dir.filePath(codecName(codec) + "-t256.png"), "-t",
                                 "00:00:03", "-s", "256"};
    std::vector<double> wa, wb, ca, cb, wt, ct, wd, cd, wt256, ct256;
    for (int i = 0; i < runs; ++i) {  // interleaved, so all see the same machine load
      const Times a = timeRun(QStringLiteral(QUORVIX_EXE), {ours});
      const Times b = timeRun(QStringLiteral("ffmpeg"), theirs);
      wa.push_back(a.wall), ca.push_back(a.cpu), wb.push_back(b.wall), cb.push_back(b.cpu);
      const Times d = timeRun(QStringLiteral(QUORVIX_EXE), desktop);
      wd.push_back(d.wall), cd.push_back(d.cpu);
      // The other programs are timed in every round even without the thumbnailer, so the first
      // columns do not depend on it being installed.
      if (!thumbnailer.isEmpty()) {
        const Times t = timeRun(thumbnailer, peer);
        wt.push_back(t.wall), ct.push_back(t.cpu);
        const Times t256 = timeRun(thumbnailer, peer256);
        wt256.push_back(t256.wall), ct256.push_back(t256.cpu);
      }
    }
    const auto cell = [](double v) { return QString::number(v, 'f', 1).rightJustified(11); };
    const auto ratio = [](double a, double b) { return QString::number(b > 0 ? a / b : 0, 'f', 2); };
    out << codecName(codec).leftJustified(12) << "  " << cell(median(wa)) << "  "
        << cell(median(wb)) << "  " << ratio(median(wa), median(wb)) << "   "
        << cell(median(ca)) << " " << cell(median(cb)) << "  " << ratio(median(ca), median(cb));
    // Without the thumbnailer the row ends here. The --thumbnail 256 figures are then not printed
    // either, since they stand among the columns that compare with it.
    if (!wt.empty())
      out << "   " << cell(median(wt)).rightJustified(16) << "  " << ratio(median(wa), median(wt))
          << "   " << cell(median(ct)).rightJustified(15) << "  " << ratio(median(ca), median(ct))
          << "   " << cell(median(wd)).rightJustified(15) << "  " << cell(median(wt256)).rightJustified(18)
          << "  " << ratio(median(wd), median(wt256)) << "   " << cell(median(cd)) << " / "
          << cell(median(ct256)).trimmed() << "  " << ratio(median(cd), median(ct256));
    out << "\n";
    out.flush();
  }
  containerTable(dir.path(), runs, size, thumbnailer, out);
  return 0;
}
