// Today's containers in the media device, measured by hand (never by ctest):
//  (a) per container and codec: every frame after a seek against FFmpeg's fps filter, and the
//      time of an exact seek ("seek" + "update": the picture drawn), median and 95th percentile;
//  (b) bytes read from a two-hour MKV and MP4: opening and drawing the thumbnail's frame, and
//      opening and seeking to the middle, against the file's size (rchar of /proc/self/io:
//      every byte read by the process, page cache or not).
// Usage: mci_containers_bench [folder for the clips, kept between runs] [seconds of the clips]
//        [only the clips whose names contain this; (b) is then left out]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <random>

#include "platform/gdi.h"
#include "platform/mci/decoder.h"
#include "platform/mci/mci.h"
#include "platform/mci/mediainfo.h"
#include "tests/unit/mci/clips.h"

using namespace platform;

namespace {

struct Recipe {
  const char* name;
  QStringList args;
  // Kept as text so that a rate such as 30000/1001 reaches ffmpeg as an exact fraction, not a
  // rounded decimal.
  const char* rate = "25";
};

// Folds the error code into the reply, so one string comparison tests both: a failed command gives
// "ERROR n" and can never equal "".
QString send(const QString& command) {
  QString reply;
  const unsigned c = mci::mciSendString(command, &reply);
  return c ? QStringLiteral("ERROR %1").arg(c) : reply;
}

// The counter covers the whole process, so reads by other threads count too. It only grows;
// callers subtract an earlier reading from a later one. Returns -1 if the file can't be opened or
// has no such line.
qint64 bytesRead() {  // rchar: bytes the process asked read() for
  QFile f(QStringLiteral("/proc/self/io"));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("rchar:")) return line.mid(6).trimmed().toLongLong();
  return -1;
}

// Takes a copy, so sorting leaves the caller's order alone. The index is p times the count, cut
// off: of 500 values, 0.95 picks index 475 and 0.5 picks index 250. The min keeps p = 1 inside the
// vector, and an empty one gives 0.
double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

bool tool(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral("ffmpeg"), args);
  // waitForFinished is false when the process could not be started, so a missing ffmpeg counts as
  // a failure without its exit code being looked at.
  return p.waitForFinished(-1) && p.exitCode() == 0;
}

// For each recipe, gets a clip, asks FFmpeg which numbered picture belongs at each frame, then
// seeks to the frames in shuffled order and reads the number back from the drawn surface. A frame
// matches when the two numbers agree.
void framesAndSeeks(const QString& dir, int seconds, const QString& only) {
  const QStringList x264{"-c:v", "libx264", "-g", "25", "-pix_fmt", "yuv420p"};
  // A second input, not an output option, so in the recipes it has to come before the codec
  // options.
  const QStringList sound{"-f", "lavfi", "-i", QStringLiteral("sine=d=%1").arg(seconds)};
  const Recipe recipes[] = {
      {"h264-640.mp4", sound + x264 + QStringList{"-bf", "3", "-c:a", "aac"}},
      {"hevc-640.mkv", {"-c:v", "libx265", "-x265-params", "log-level=error:keyint=25"}},
      {"vp9-640.webm", sound + QStringList{"-c:v", "libvpx-vp9", "-g", "25", "-deadline", "good",
                                       "-cpu-used", "8", "-c:a", "libopus"}},
      {"h264-640.mov", x264 + QStringList{"-bf", "2"}, "30000/1001"},
      {"h264-640.ts", sound + x264 + QStringList{"-bf", "3", "-c:a", "mp2", "-f", "mpegts"}},
      {"av1-640.mp4", {"-c:v", "libaom-av1", "-cpu-used", "8", "-g", "25"}},
      {"mpeg4-640.mp4", {"-c:v", "mpeg4", "-bf", "2", "-g", "12", "-q:v", "3"}},
      // Program streams: times on the pictures their packets start with only.
      {"mpeg2-640.mpg", sound + QStringList{"-c:v", "mpeg2video", "-bf", "2", "-g", "15", "-b:v", "4M",
                                            "-c:a", "mp2"}},
      {"mpeg1-640.mpg", {"-c:v", "mpeg1video", "-g", "15", "-q:v", "3"}},
  };
  std::printf("(a) %d s clips, 640x360 (the numbered pattern scaled up, with moving noise); every frame sought in "
              "random order, timed from \"seek\" to the picture drawn by \"update\"\n", seconds);
  std::printf("%-16s %7s %9s %11s %11s\n", "clip", "frames", "matching", "median ms", "p95 ms");
  const int hdc = gdi::registerSurface(QSize(640, 360));
  for (const Recipe& r : recipes) {
    // An empty string is contained in any name, so without a filter no recipe is skipped.
    if (!QString::fromLatin1(r.name).contains(only)) continue;
    // Only used when the clip is made. For 20 s, "25" gives 500 frames; "30000/1001" gives 599.4,
    // cut to 599.
    const int frames = int(QString::fromLatin1(r.rate).split('/').first().toDouble() /
                           (QString::fromLatin1(r.rate).contains('/') ? 1001 : 1) * seconds);
    QString path = dir + '/' + r.name;
    // A clip kept from an earlier run is used whatever its length, as the name doesn't carry the
    // seconds. The checks below hold all the same, since they take the length from the file.
    // Neighbour scaling enlarges the pattern without blending its pixels, which keeps the number
    // readable.
    if (!QFileInfo::exists(path))
      path = mcitest::makeClip(dir, {r.name, r.args, frames, r.rate,
                                     QStringLiteral(",scale=640:360:flags=neighbor,noise=alls=12:allf=t+u")});
    std::vector<int> truth = mcitest::fpsFilterFrames(path, QString::fromLatin1(r.rate));
    if (path.isEmpty() || truth.empty() || send("open " + path + " alias b") != "") {
      std::printf("%-16s could not be made or opened\n", r.name);
      continue;
    }
    const int length = send("status b length").toInt();
    // The device and the fps filter may disagree on the number of frames. Only those both have are
    // sought, so truth[n] stays in range; the table prints both counts to show a difference.
    std::vector<int> order(size_t(std::min<int>(length, int(truth.size()))));
    for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    // Shuffling keeps the seeks from running forward one frame at a time, which would hide the
    // cost of going back to a key frame. The fixed seed repeats the order from run to run.
    std::shuffle(order.begin(), order.end(), std::mt19937(1));
    int matching = 0;
    std::vector<double> ms;
    for (int n : order) {
      QElapsedTimer t;
      t.start();
      send(QStringLiteral("seek b to %1").arg(n));
      send(QStringLiteral("update b hdc %1").arg(hdc));
      ms.push_back(double(t.nsecsElapsed()) / 1e6);
      // Read after the time is stored, so finding the number in the picture is not part of the
      // seek's figure. The comparison adds 1 or 0.
      matching += mcitest::readPattern(gdi::surfaceImage(hdc)) == truth[size_t(n)];
    }
    send("close b");
    std::printf("%-16s %3d/%-3d %9d %11.2f %11.2f\n", r.name, length, int(truth.size()), matching,
                percentile(ms, 0.5), percentile(ms, 0.95));
  }
  gdi::unregisterSurface(hdc);
}

// Compares how much of a long file three jobs read: a picture near the start, a seek to the
// middle, and the media facts. Each job is the difference of two bytesRead() calls around it.
void openBytes(const QString& dir) {
  // Ten minutes encoded once, then copied twelve times over without re-encoding.
  const QString piece = dir + "/piece.mkv";
  if (!QFileInfo::exists(piece) &&
      !tool({"-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc2=s=320x240:r=25:d=600",
             "-f", "lavfi", "-i", "sine=d=600", "-c:v", "libx264", "-preset", "ultrafast", "-g",
             "250", "-crf", "30", "-c:a", "aac", "-b:a", "32k", piece})) {
    std::printf("(b) the ffmpeg tool could not write the clip\n");
    return;
  }
  std::printf("\n(b) two hours, 320x240 H.264 + AAC, key frame every 10 s; bytes read (rchar)\n");
  std::printf("%-12s %12s %16s %16s %16s %10s\n", "file", "size", "thumbnail (3 s)",
              "open+seek 1 h", "media facts", "open ms");
  for (const char* name : {"long.mkv", "long.mp4"}) {
    const QString path = dir + '/' + name;
    // -stream_loop 11 repeats the input 11 times after the first pass: 12 x 600 s = 7200 s, two
    // hours. -c copy keeps the packets, so both containers carry the same encoded pictures and
    // sound. If the copy fails, the file gets no row.
    if (!QFileInfo::exists(path) &&
        !tool({"-loglevel", "error", "-y", "-stream_loop", "11", "-i", piece, "-c", "copy", path}))
      continue;
    qint64 before = bytesRead();
    QElapsedTimer t;
    t.start();
    mci::VideoDecoder decoder;
    const bool opened = decoder.open(path, mci::MediaKind::Mpeg) == 0;
    // Taken before the picture is decoded: the time is for opening alone, while the byte count
    // below also includes the drawing.
    const double openMs = double(t.nsecsElapsed()) / 1e6;
    QImage picture;
    // Three seconds in, at 25 fps, is picture 75. If the open failed, && skips the call.
    const bool drawn = opened && decoder.pictureAt(qRound(3 * decoder.frameRate()), &picture);
    const qint64 thumb = bytesRead() - before;
    // Read anew so that the thumbnail's bytes are not charged to the seek.
    before = bytesRead();
    const int hdc = gdi::registerSurface(QSize(320, 240));
    // Stops at the first command that fails. Frame 90000 at 25 fps is 3600 s, the middle of the
    // two hours.
    const bool sought = send("open " + path + " alias l") == "" &&
                        send("seek l to 90000") == "" &&
                        send(QStringLiteral("update l hdc %1").arg(hdc)) == "";
    // Closed before the counter is read, so whatever closing reads is counted too.
    send("close l");
    gdi::unregisterSurface(hdc);
    const qint64 seek = bytesRead() - before;
    before = bytesRead();
    const bool facts = mci::readMediaFacts(path).has_value();
    const qint64 info = bytesRead() - before;
    // A row is printed even when a job failed; the mark at its end warns that the byte counts may
    // then cover only part of the work.
    std::printf("%-12s %12lld %16lld %16lld %16lld %10.1f%s\n", name,
                static_cast<long long>(QFileInfo(path).size()), static_cast<long long>(thumb),
                static_cast<long long>(seek), static_cast<long long>(info), openMs,
                drawn && sought && facts ? "" : "  (failed)");
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir temporary;
  const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
  QDir().mkpath(dir);
  // atoi gives 0 for text that is no number, which max raises to 2 s, so the clips never come out
  // empty.
  const int seconds = argc > 2 ? std::max(2, atoi(argv[2])) : 20;
  const QString only = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
  framesAndSeeks(dir, seconds, only);
  if (only.isEmpty()) openBytes(dir);
  return 0;
}
