// The catalog's thumbnail run of the real program: one process per clip, as the catalog
// starts it, checked against what the clip holds.
#include "common/File_Manage.h"
#include "common/InfoFile.h"
#include "common/PlayerInfo.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "tests/fixtures/clip_reader.h"
#include "tests/fixtures/clip_writer.h"
#include "tests/fixtures/frame_pattern.h"
#include "tests/support/sandbox.h"
#include "tests/unit/mci/clips.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <cmath>
#include <QProcess>
#include <gtest/gtest.h>

using namespace fixtures;
using namespace Qt::Literals::StringLiterals;

namespace {

// Runs the program on generated clips and compares the BMP and info file it leaves with values
// worked out separately: a decode or FFmpeg's fps filter for the picture, probed data or encoder
// settings for the keys. The pictures carry a readable frame number, so a test can tell exactly
// which frame was saved. catalogArguments builds the request text, runQuorvix runs it in a process
// of its own and aviSection reads the keys back; the worker test feeds the same texts to a single
// process instead. The constant's initializer calls quietFfmpegLog before the tests start.
const bool kQuiet = (quietFfmpegLog(), true);

// The defaults describe a failed run, so an exit code of 0 has to come from the process itself.
struct Outcome {
  int exitCode = -1;
  bool finished = false;
};

// Starts QUORVIX with the catalog's argument text and waits for it to end.
Outcome runQuorvix(const QString& arguments) {
  QProcess p;
  p.setProgram(QStringLiteral(QUORVIX_EXE));
  // The whole text travels as a single argument, spaces and slashes included; the program splits
  // it into switches itself.
  p.setArguments({arguments});
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  p.start();
  Outcome r;
  r.finished = p.waitForFinished(60000);
  // After a minute the process is killed, and the second wait collects it before the QProcess is
  // destroyed. A killed or crashed process reports -1 below.
  if (!r.finished) p.kill(), p.waitForFinished();
  r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return r;
}

QString win(const QString& host) { return platform::paths::toWindows(host); }

// BS50% asks for half the clip's size, so 320x240 becomes 160x120. TXT asks for the info file,
// which the tests find beside the BMP under the same base name.
QString catalogArguments(const QString& video, const QString& bmp, const QString& seconds = "3") {
  return " AVI=" + win(video) + "/TIMR=" + seconds + "/BMP=" + win(bmp) + "/BS50%/TXT";
}

// Key lines of the info file's section, in file order.
QStringList aviSection(const QString& txt) {
  // A file that cannot be opened gives an empty list, so a missing info file shows up as a failed
  // comparison.
  QFile f(txt);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QStringList lines =
      platform::codepage::fromCp932(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  QStringList out;
  bool inside = false;
  for (const QString& line : lines) {
    // Each header line switches collecting on or off and is not collected itself; keys of other
    // sections are dropped.
    if (line.startsWith('[')) inside = line == "[" + common::info::kSection + "]";
    else if (inside) out << line;
  }
  return out;
}

// Half-width katakana as the info file writes them; a count other than 1 or 2 gives an empty text.
QString channelsText(int channels) {
  return channels == 1 ? QStringLiteral("ﾓﾉﾗﾙ") : channels == 2 ? QStringLiteral("ｽﾃﾚｵ") : QString();
}

struct Format {
  VideoCodec codec;
  AudioKind audio;
  FrameRate fps;
  int frames;
};

TEST(ThumbnailRun, EveryFormatGivesTheFrameAtThreeSecondsAndTheTechnicalData) {
  const Format formats[] = {
      {VideoCodec::Mjpeg, AudioKind::Pcm16Mono, {15, 1}, 40},   // 45 mod 40 = 5
      {VideoCodec::Mpeg4, AudioKind::Mp3, {15, 1}, 100},
      {VideoCodec::MsMpeg4v2, AudioKind::Pcm8Mono, {25, 1}, 100},
      {VideoCodec::Cinepak, AudioKind::None, {15, 1}, 60},
      {VideoCodec::Rgb, AudioKind::Pcm16Stereo, {15, 1}, 30},   // 45 mod 30 = 15
      {VideoCodec::Mpeg1, AudioKind::Mp2, {30000, 1001}, 120},  // 89.91 rounds to 90
      // libxvid with packed B-frames: 301 index entries (its delay chunks) for 300 pictures
      {VideoCodec::Xvid, AudioKind::Mp3, {25, 1}, 300},
  };
  testsupport::SandBoxDir box;
  for (const Format& f : formats) {
    const QString name = codecName(f.codec);
    SCOPED_TRACE(name.toStdString());
    ClipSpec params;
    params.codec = f.codec;
    params.width = 320;
    params.height = 240;
    params.fps = f.fps;
    params.frames = f.frames;
    params.audio = f.audio;
    const QString clip = box.file(name + suffixFor(f.codec));
    QString error;
    ASSERT_TRUE(writeClip(clip, params, &error)) << error.toStdString();
    const auto info = probeClip(clip);
    ASSERT_TRUE(info);
    const QString bmp = box.file(name + ".bmp");
    const bool avi = f.codec != VideoCodec::Mpeg1;
    // The length matters twice: it wraps the requested frame number and it is the expected value
    // of the frames key.
    const int length = avi ? int(info->frameCount) : f.frames;  // an AVI counts index entries

    const Outcome run = runQuorvix(catalogArguments(clip, bmp));
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);

    const QImage picture = QImageReader(bmp).read();
    EXPECT_EQ(picture.size(), QSize(160, 120));
    EXPECT_EQ(QImageReader(bmp).format(), "bmp");
    // Frame round(3 x rate) of the clip's own timing, as a constant-rate decode gives it. It
    // is that picture, except where libxvid let its delay grow after the start (an empty
    // chunk mid-stream): the file then shows the picture before a frame longer.
    const int at = int(std::llround(3 * f.fps.value())) % length;
    const auto truth = decodeClip(clip);
    ASSERT_TRUE(truth);
    // An index can count more entries than there are decoded pictures, so a position past the last
    // picture falls back to that picture.
    const int expected = at < int(truth->frames.size())
                             ? readFrameNumber(truth->frames[size_t(at)].image)
                             : readFrameNumber(truth->frames.back().image);
    // Checks the reference before the program: the number read from the decoded picture must equal
    // its position, with up to 3 frames of slack for Xvid. The BMP is then held to the reference
    // without slack.
    EXPECT_LE(std::abs(expected - at), f.codec == VideoCodec::Xvid ? 3 : 0);
    EXPECT_EQ(readFrameNumberFromBmp(bmp), expected);

    const QString rate = f.fps.den == 1 ? QString::number(f.fps.num) : QStringLiteral("29.97");
    // Duration is cut, not rounded, to tenths of a second: 40 frames at 15 per second give 400 /
    // 15 = 26.67, so 26 and the text 2.6. The 'g' format drops a trailing zero, so 4.0 is written
    // as 4.
    const double tenths = std::floor(length * 10 / f.fps.value());
    const QStringList expectedKeys = {
        "times= " + QString::number(tenths / 10, 'g', 7),
        "picsize=320x240",
        "frames=" + QString::number(length),
        "framerate=" + rate,
        "filesize=" + QString::number(QFileInfo(clip).size()),
        "date=" + QFileInfo(clip).lastModified().toString("yy/MM/dd"),
        // uncompressed frames carry no code: the key stays empty
        "codec=" + (avi && info->videoTag ? fourccText(info->videoTag) : QString()),
        "Asample=" + QString::number(avi && f.audio != AudioKind::None ? info->sampleRate : 0),
        "Amono/ste=" + (avi ? channelsText(info->channels) : QString()),
        "Abit=" + QString::number(avi ? info->bitsPerSample : 0),
    };
    // The lists are compared whole, so an extra, missing or reordered key fails as well as a wrong
    // value.
    EXPECT_EQ(aviSection(box.file(name + ".txt")), expectedKeys);
  }
}

TEST(ThumbnailRun, CatalogKeysSurviveARebuild) {
  testsupport::SandBoxDir box;
  ClipSpec params;
  const QString clip = box.file("a.avi");
  ASSERT_TRUE(writeClip(clip, params));
  // An info file from before the run, holding two keys that are not technical data, in the code
  // page and line ends aviSection expects.
  box.write("a.txt", platform::codepage::toCp932("[AVI]\r\nmark=★\r\nedit=保存版\r\n"));
  ASSERT_EQ(runQuorvix(catalogArguments(clip, box.file("a.bmp"))).exitCode, 0);
  const QStringList keys = aviSection(box.file("a.txt"));
  EXPECT_EQ(keys.value(0), QStringLiteral("mark=★"));
  EXPECT_EQ(keys.value(1), QStringLiteral("edit=保存版"));
  // The two kept keys come first, followed by the ten technical ones.
  EXPECT_EQ(keys.size(), 12);
}

TEST(ThumbnailRun, UnopenableVideosEndWithoutAPicture) {
  testsupport::SandBoxDir box;
  ClipSpec params;
  params.frames = 60;
  const QString good = box.file("good.avi");
  ASSERT_TRUE(writeClip(good, params));
  QByteArray bytes = box.read("good.avi");
  // The first 600 bytes of a valid clip: it begins as an AVI but breaks off early, unlike the text
  // file, which never resembles one.
  box.write("truncated.avi", bytes.left(600));
  box.write("text.avi", "this is no video\r\n");
  for (const char* name : {"missing.avi", "truncated.avi", "text.avi"}) {
    SCOPED_TRACE(name);
    const QString bmp = box.file(QString(name) + ".bmp");
    const Outcome run = runQuorvix(catalogArguments(box.file(name), bmp));
    ASSERT_TRUE(run.finished);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_FALSE(QFileInfo::exists(bmp));
  }
}

// One clip to encode and what the info file should say of it. The rate is text because it is
// passed on as written, either a whole number or a fraction such as 30000/1001.
struct Row {
  const char* name;
  QStringList args;
  const char* codec;  // as the info file names it
  int sampleRate;     // 0: no sound
  const char* rate = "25";
};

// Today's containers, made by the real encoders and muxers: the picture at second 3 as FFmpeg's
// fps filter gives it, and the codecs named as users know them.
TEST(ThumbnailRun, TodaysContainersGiveTheFpsFilterFrameAndTheirCodecs) {
  const QStringList sound{"-f", "lavfi", "-i", "sine=d=4:r=48000"};
  const QStringList x264{"-c:v", "libx264", "-g", "25", "-bf", "3", "-pix_fmt", "yuv420p"};
  const Row rows[] = {
      {"h264.mp4", sound + x264 + QStringList{"-c:a", "aac"}, "H.264", 48000},
      {"hevc.mkv", {"-c:v", "libx265", "-x265-params", "log-level=error:keyint=25:frame-threads=1"}, "HEVC", 0},
      {"vp9.webm", sound + QStringList{"-c:v", "libvpx-vp9", "-g", "25", "-deadline", "good",
                                       "-cpu-used", "8", "-c:a", "libopus"}, "VP9", 48000},
      {"h264.mov", x264, "H.264", 0, "30000/1001"},
      {"h264.ts", sound + x264 + QStringList{"-c:a", "mp2", "-f", "mpegts"}, "H.264", 48000},
      {"av1.mkv", {"-c:v", "libaom-av1", "-cpu-used", "8", "-g", "25"}, "AV1", 0},
      {"mpeg4.mp4", {"-c:v", "mpeg4", "-g", "12", "-q:v", "3"}, "MPEG-4", 0},
  };
  testsupport::SandBoxDir box;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const QString clip = mcitest::makeClip(box.path(), {r.name, r.args, 100, r.rate, {}});
    ASSERT_FALSE(clip.isEmpty());
    const std::vector<int> truth = mcitest::fpsFilterFrames(clip, QString::fromLatin1(r.rate));
    ASSERT_EQ(truth.size(), 100u);
    const QString base = QFileInfo(clip).completeBaseName() + u'-' + QFileInfo(clip).suffix();
    const QString bmp = box.file(base + ".bmp");
    const Outcome run = runQuorvix(catalogArguments(clip, bmp));
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitCode, 0);

    const QStringList rate = QString::fromLatin1(r.rate).split(u'/');
    const double fps = rate[0].toDouble() / (rate.size() > 1 ? rate[1].toDouble() : 1.0);
    const QImage picture(bmp);
    EXPECT_EQ(picture.size(), QSize(80, 60));
    EXPECT_EQ(mcitest::readPattern(picture), truth[size_t(std::llround(3 * fps))]);

    const double tenths = std::floor(100 * 10 / fps);
    const QStringList expected = {
        "times= " + QString::number(tenths / 10, 'g', 7),
        "picsize=160x120",
        "frames=100",
        "framerate=" + (rate.size() > 1 ? QStringLiteral("29.97") : QString::fromLatin1(r.rate)),
        "filesize=" + QString::number(QFileInfo(clip).size()),
        "date=" + QFileInfo(clip).lastModified().toString("yy/MM/dd"),
        "codec=" + QString::fromLatin1(r.codec),
        "Asample=" + QString::number(r.sampleRate),
        "Amono/ste=" + QString(r.sampleRate ? "ﾓﾉﾗﾙ" : ""),
        "Abit=0",  // compressed sound stores no sample size
    };
    EXPECT_EQ(aviSection(box.file(base + ".txt")), expected);
  }
}

// The frame numbers of the strip as the info file's player section holds them.
QList<qint32> stripKey(const QString& txt) {
  return common::playerinfo::readStripFrames(win(txt), common::playerinfo::kPlayerSection);
}

// The numbers the tiles of a strip show, left to right; empty unless the strip has n tiles of
// frame's size in one row.
template <typename Read>
std::vector<int> stripNumbers(const QString& file, int n, QSize frame, Read read) {
  const QImage strip = QImageReader(file).read();
  if (strip.size() != QSize(frame.width() * n, frame.height())) return {};
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(read(strip.copy(QRect(QPoint(frame.width() * i, 0), frame))));
  return out;
}

TEST(ThumbnailRun, AStripHoldsTheExactFramesItsNumbersSayInEveryContainer) {
  // 640 x 480 clips: the thumbnail at half size, the strip's frames a quarter of its width.
  testsupport::SandBoxDir box;
  const QSize frame(80, 60);
  struct Avi {
    VideoCodec codec;
    int frames;
  } avis[] = {{VideoCodec::Mjpeg, 90}, {VideoCodec::Mpeg4, 200}, {VideoCodec::Mpeg1, 150}};
  for (const Avi& a : avis) {
    const QString name = codecName(a.codec);
    SCOPED_TRACE(name.toStdString());
    const QString clip = box.file(name + suffixFor(a.codec));
    ASSERT_TRUE(writeClip(clip, ClipSpec{a.codec, 640, 480, {25, 1}, a.frames}));
    const auto truth = decodeClip(clip);
    ASSERT_TRUE(truth);
    const QString bmp = box.file(name + ".bmp");
    ASSERT_EQ(runQuorvix(catalogArguments(clip, bmp) + "/STRIP=8").exitCode, 0);
    // The strip's frames, the middles of eight equal parts, are recorded and shown.
    const int length = a.codec == VideoCodec::Mpeg1 ? a.frames : int(probeClip(clip)->frameCount);
    QList<qint32> numbers;
    std::vector<int> expected;
    for (int i = 0; i < 8; ++i) {
      numbers << qint32(std::llround((i + 0.5) * length / 8));
      expected.push_back(readFrameNumber(truth->frames[size_t(numbers.back())].image));
    }
    EXPECT_EQ(stripKey(box.file(name + ".txt")), numbers);
    EXPECT_EQ(stripNumbers(box.file(name + ".sbmp"), 8, frame,
                           [](const QImage& tile) { return readFrameNumber(tile); }),
              expected);
    // The thumbnail is the one a run without the strip makes.
    EXPECT_EQ(QImage(bmp).size(), QSize(320, 240));
    EXPECT_EQ(readFrameNumberFromBmp(bmp), 75);
  }
  // Today's containers with B-frames and groups of pictures longer than the strip's steps.
  const QStringList x264{"-c:v", "libx264", "-g", "60", "-bf", "3", "-pix_fmt", "yuv420p"};
  const mcitest::ClipSpec todays[] = {
      {"strip.mp4", x264, 160, "25", ",scale=640:480:flags=neighbor"},
      {"strip.mkv", {"-c:v", "libx265", "-x265-params", "log-level=error:keyint=50:frame-threads=1"}, 120, "25",
       ",scale=640:480:flags=neighbor"},
  };
  for (const mcitest::ClipSpec& c : todays) {
    SCOPED_TRACE(c.name);
    const QString clip = mcitest::makeClip(box.path(), c);
    ASSERT_FALSE(clip.isEmpty());
    const std::vector<int> truth = mcitest::fpsFilterFrames(clip, u"25"_s);
    ASSERT_EQ(truth.size(), size_t(c.frames));
    const QString base = u"strip-"_s + QFileInfo(clip).suffix();
    ASSERT_EQ(runQuorvix(catalogArguments(clip, box.file(base + ".bmp")) + "/STRIP=4").exitCode, 0);
    QList<qint32> numbers;
    std::vector<int> expected;
    for (int i = 0; i < 4; ++i) {
      numbers << qint32(std::llround((i + 0.5) * c.frames / 4));
      expected.push_back(truth[size_t(numbers.back())]);
    }
    EXPECT_EQ(stripKey(box.file(base + ".txt")), numbers);
    EXPECT_EQ(stripNumbers(box.file(base + ".sbmp"), 4, frame, mcitest::readPattern), expected);
  }
  // Without the switch nothing but the thumbnail is written, and the info file has no strip.
  const QString clip = box.file("plain.avi");
  ASSERT_TRUE(writeClip(clip, ClipSpec{VideoCodec::Mjpeg, 640, 480, {25, 1}, 90}));
  ASSERT_EQ(runQuorvix(catalogArguments(clip, box.file("plain.bmp"))).exitCode, 0);
  EXPECT_FALSE(QFileInfo::exists(box.file("plain.sbmp")));
  EXPECT_TRUE(stripKey(box.file("plain.txt")).isEmpty());
}

TEST(ThumbnailRun, AStripThatCannotBeWrittenFailsTheRun) {
  testsupport::SandBoxDir box;
  const QString clip = box.file("a.avi");
  ASSERT_TRUE(writeClip(clip, ClipSpec{VideoCodec::Mjpeg, 320, 240, {25, 1}, 40}));
  ASSERT_TRUE(QDir(box.path()).mkdir("a.sbmp"));  // a folder where the strip would go
  EXPECT_EQ(runQuorvix(catalogArguments(clip, box.file("a.bmp")) + "/STRIP=8").exitCode, 2);
}

TEST(ThumbnailRun, WorkerMakesOneThumbnailAfterAnotherAndAnswersEachInALine) {
  // The catalog's worker: requests in the one-process run's terms, one a line; an answer a line
  // with that run's exit status, in the order asked; the end of the input ends it.
  testsupport::SandBoxDir box;
  ClipSpec params;
  params.frames = 60;  // second 3 of 15 frames per second: frame 45
  ASSERT_TRUE(writeClip(box.file("a.avi"), params));
  params.codec = VideoCodec::Mpeg4;
  ASSERT_TRUE(writeClip(box.file("b.avi"), params));
  box.write("text.avi", "this is no video\r\n");
  QProcess p;
  p.setProgram(QStringLiteral(QUORVIX_EXE));
  p.setArguments({QStringLiteral("--worker")});
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  p.start();
  ASSERT_TRUE(p.waitForStarted());
  const QStringList requests = {
      catalogArguments(box.file("a.avi"), box.file("a.bmp")),
      catalogArguments(box.file("text.avi"), box.file("text.bmp")),
      catalogArguments(box.file("missing.avi"), box.file("missing.bmp")),
      catalogArguments(box.file("a.avi"), box.file("manual.bmp"), "-1"),  // not a run without a window
      "hello",
      catalogArguments(box.file("b.avi"), box.file("b.bmp")) + "/STRIP=4",
  };
  for (const QString& r : requests) p.write(r.toUtf8() + '\n');
  p.closeWriteChannel();
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 0);
  EXPECT_EQ(p.readAllStandardOutput().toStdString(), "0\n1\n1\n4\n4\n0\n");
  for (const char* name : {"a", "b"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(readFrameNumberFromBmp(box.file(QString(name) + ".bmp")), 45);
    EXPECT_EQ(aviSection(box.file(QString(name) + ".txt")).value(2), "frames=60");
  }
  // The strip where its request asked for one: frames 8, 23, 38 and 53 of 60 (halves round up).
  EXPECT_FALSE(QFileInfo::exists(box.file("a.sbmp")));
  EXPECT_EQ(stripKey(box.file("b.txt")), QList<qint32>({8, 23, 38, 53}));
  EXPECT_EQ(stripNumbers(box.file("b.sbmp"), 4, QSize(20, 15), [](const QImage&) { return 0; }),
            std::vector<int>(4, 0));
  for (const char* name : {"text.bmp", "missing.bmp", "manual.bmp"}) EXPECT_FALSE(QFileInfo::exists(box.file(name))) << name;
}

}  // namespace
