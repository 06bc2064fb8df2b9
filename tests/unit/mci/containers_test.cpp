// Today's containers and codecs, made by the real encoders and muxers: every frame the device
// gives (seeks, play both ways, length) against FFmpeg's fps filter on the same file.
#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <mutex>
#include <random>

#include "platform/gdi.h"
#include "platform/mci/device.h"
#include "platform/mci/mci.h"
#include "platform/mci/mediainfo.h"
#include "tests/support/sandbox.h"
#include "tests/unit/mci/clips.h"

using namespace platform;

namespace {

struct Container {
  const char* name;         // file name: its extension chooses the muxer
  QStringList args;         // sound input, encoder and muxer options
  const char* rate = "25";  // nominal rate, as the device must report it
  int frames = 90;
  QString extraFilter = {};     // variable timing
  const char* cut = nullptr;  // seconds: the clip is a stream copy from here of the one written
  double dropFront = 0;       // part of the file cut off in front, as a recording joined late
  // The muxer gives the last picture no duration: the fps filter ends before it, where the
  // device shows it on a frame of its own (the last source picture).
  bool openEnd = false;
  int threads = 1;  // the encoder's
};

void PrintTo(const Container& c, std::ostream* os) { *os << c.name; }

const QStringList kSound{"-f", "lavfi", "-i", "sine=d=3.6"};
QStringList withSound(QStringList args, const char* codec) {
  return kSound + args + QStringList{"-c:a", codec};
}
const QStringList kX264{"-c:v", "libx264", "-g", "25", "-pix_fmt", "yuv420p"};

// Steady 40 ms, a late picture every 7 (13 ms: same frame), then 20 at 80 ms (each shown for
// two frames), 20 at 20 ms (two pictures a frame: the later one is shown), 10 at 40 ms again.
const QString kVariable = QStringLiteral(
    ",settb=1/1000,setpts='(40*N+40*clip(N-30\\,0\\,20)-20*clip(N-50\\,0\\,20)"
    "+if(eq(mod(N\\,7)\\,3)\\,13\\,0))/(1000*TB)'");

std::vector<Container> containers() {
  return {
      {"h264_bframes.mp4", withSound(kX264 + QStringList{"-bf", "3"}, "aac")},
      {"cut.mp4", kX264 + QStringList{"-bf", "2"}, "25", 100, {}, "1.5"},
      {"hevc.mkv", {"-c:v", "libx265", "-x265-params", "log-level=error:keyint=25:bframes=4:frame-threads=1",
                    "-pix_fmt", "yuv420p"}},
      {"vp9.webm", withSound({"-c:v", "libvpx-vp9", "-g", "25", "-deadline", "good",
                              "-cpu-used", "8"}, "libopus")},
      {"h264.mov", kX264 + QStringList{"-bf", "2", "-g", "15"}, "30000/1001"},
      {"h264.ts", withSound(kX264 + QStringList{"-bf", "3"}, "mp2") + QStringList{"-f", "mpegts"}},
      // Open groups: pictures after a key picture in the file, shown before it, refer to the
      // group before (a seek that starts at the key picture cannot decode them).
      {"open_gop.ts", kX264 + QStringList{"-bf", "3", "-x264-params", "open-gop=1", "-f", "mpegts"}},
      // The last key picture two seconds and more before the end.
      {"long_gop.ts", {"-c:v", "libx264", "-g", "60", "-x264-params", "scenecut=0", "-bf", "3",
                       "-pix_fmt", "yuv420p", "-f", "mpegts"}, "25", 110},
      {"open_gop.mkv", kX264 + QStringList{"-bf", "3", "-x264-params", "open-gop=1"}},
      {"variable.mkv", QStringList{"-fps_mode", "passthrough", "-bf", "2"} + kX264, "25", 80,
       kVariable, nullptr, 0, true},
      {"av1.mp4", {"-c:v", "libaom-av1", "-cpu-used", "8", "-g", "25"}},
      // A recording that starts inside a group of pictures: what comes before the first key
      // frame cannot be decoded.
      {"joined_late.ts", kX264 + QStringList{"-bf", "3", "-f", "mpegts"}, "25", 90, {}, nullptr,
       0.4},
      {"mpeg4.mp4", {"-c:v", "mpeg4", "-bf", "2", "-g", "12", "-q:v", "3"}},
      // Program streams as the ffmpeg tool writes them: times on a few packets only.
      {"mpeg2.mpg", {"-c:v", "mpeg2video", "-g", "15", "-q:v", "3"}},
      {"mpeg2_bframes.mpg", withSound({"-c:v", "mpeg2video", "-g", "12", "-bf", "2", "-q:v", "3"}, "mp2")},
      {"mpeg2_interlaced.mpg", {"-c:v", "mpeg2video", "-flags", "+ilme+ildct", "-top", "1", "-g", "15",
                                "-bf", "2", "-q:v", "2"}},
      {"mpeg1.mpg", {"-c:v", "mpeg1video", "-g", "15", "-q:v", "3"}},
      // Pictures larger than a pack: seeking by time to the start lands past the first.
      {"mpeg1_large.mpg", {"-c:v", "mpeg1video", "-g", "15", "-q:v", "1"}, "25", 90,
       QStringLiteral(",noise=alls=12:allf=t+u")},
      {"mpeg1_bframes.mpg", {"-c:v", "mpeg1video", "-g", "12", "-bf", "2", "-q:v", "3"}, "30000/1001"},
      // The rows above are written on one thread. On many threads the MPEG encoders cut each
      // picture into more slices: pictures of other sizes, and packets of the program stream
      // that begin inside the headers in front of a picture.
      {"mpeg1_16threads.mpg", {"-c:v", "mpeg1video", "-g", "15", "-q:v", "3"}, "25", 90, {},
       nullptr, 0, false, 16},
      {"mpeg1_bframes_16threads.mpg", {"-c:v", "mpeg1video", "-g", "12", "-bf", "2", "-q:v", "3"},
       "30000/1001", 90, {}, nullptr, 0, false, 16},
      {"mpeg2_16threads.mpg", {"-c:v", "mpeg2video", "-g", "15", "-q:v", "3"}, "25", 90, {},
       nullptr, 0, false, 16},
      {"mpeg2_bframes_16threads.mpg",
       withSound({"-c:v", "mpeg2video", "-g", "12", "-bf", "2", "-q:v", "3"}, "mp2"), "25", 90, {},
       nullptr, 0, false, 16},
  };
}

QString send(const QString& command) {
  QString reply;
  const unsigned c = mci::mciSendString(command, &reply);
  return c ? QStringLiteral("ERROR %1").arg(c) : reply;
}

// The pictures a play shows, once each: a frame that repeats the one before shows nothing new.
std::vector<int> distinct(std::vector<int> v) {
  v.erase(std::unique(v.begin(), v.end()), v.end());
  return v;
}

class Containers : public testing::TestWithParam<Container> {
 protected:
  void SetUp() override {
    const Container& c = GetParam();
    mcitest::ClipSpec wanted{c.name, c.args, c.frames, c.rate, c.extraFilter, c.threads};
    QString name = QString::fromLatin1(c.name);
    if (c.cut) wanted.name = "source.mp4";
    path_ = mcitest::makeClip(dir_.path(), wanted);
    ASSERT_FALSE(path_.isEmpty()) << "ffmpeg could not write " << wanted.name;
    if (c.cut) path_ = mcitest::cutClip(path_, dir_.file(name), QString::fromLatin1(c.cut));
    ASSERT_FALSE(path_.isEmpty()) << "ffmpeg could not cut " << c.name;
    if (c.dropFront > 0) {  // whole transport packets of 188 bytes
      const QByteArray bytes = dir_.read(c.name);
      dir_.write(c.name, bytes.mid(qsizetype(bytes.size() * c.dropFront / 188) * 188));
    }
    // A program stream's pictures are each a frame of their own. Its times are for finding
    // places: the fps filter reads them as the device does not (where a packet of the stream
    // begins inside the headers in front of a picture, FFmpeg's demuxer gives the picture the
    // time its muxer meant for the one after, and the filter shows one picture twice and
    // leaves out another).
    const bool programStream = name.endsWith(u".mpg");
    truth_ = programStream ? mcitest::pictureOrder(path_)
                           : mcitest::fpsFilterFrames(path_, QString::fromLatin1(c.rate));
    ASSERT_GT(truth_.size(), 20u);
    ASSERT_EQ(std::count(truth_.begin(), truth_.end(), -1), 0) << "unreadable pictures";
    if (c.openEnd) truth_.push_back(c.frames - 1);
  }
  void TearDown() override { send("close c"); }  // after a failed assertion too
  int rateMilli() const {
    const QStringList r = QString::fromLatin1(GetParam().rate).split(u'/');
    return qRound(r[0].toDouble() * 1000 / (r.size() > 1 ? r[1].toDouble() : 1.0));
  }

  testsupport::SandBoxDir dir_;
  QString path_;
  std::vector<int> truth_;  // the number frame n shows
};

TEST_P(Containers, EveryFrameMatchesTheFpsFilter) {
  if (GetParam().cut) {
    // The cut starts inside a group of pictures: its first frame is no key frame of the source.
    EXPECT_NE(truth_[0] % 25, 0);
    EXPECT_GT(truth_[0], 25);
  }
  if (GetParam().dropFront > 0) {
    EXPECT_GT(truth_[0], 25);  // starts near the next key frame
  }
  ASSERT_EQ(send("open " + path_ + " alias c"), "");
  const int length = send("status c length").toInt();
  EXPECT_EQ(length, int(truth_.size()));
  EXPECT_EQ(send("status c frame rate").toInt(), rateMilli());
  EXPECT_EQ(send("where c source"), "0 0 160 120");
  const int last = std::min(length, int(truth_.size())) - 1;

  // Every frame, in an order of long jumps both ways, then first, neighbours and last.
  std::vector<int> order(size_t(last) + 1);
  for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
  std::shuffle(order.begin(), order.end(), std::mt19937(29));
  order.insert(order.end(), {0, 1, 2, last, last - 1, 0});
  const int hdc = gdi::registerSurface(QSize(160, 120));
  auto shown = [&] {
    EXPECT_EQ(send(QStringLiteral("update c hdc %1").arg(hdc)), "");
    return mcitest::readPattern(gdi::surfaceImage(hdc));
  };
  for (int n : order) {
    ASSERT_EQ(send(QStringLiteral("seek c to %1").arg(n)), "");
    EXPECT_EQ(send("status c position").toInt(), n);
    EXPECT_EQ(shown(), truth_[size_t(n)]) << "frame " << n;
  }

  // Plays that end on their frame, forward to the end and backward across key frames.
  ASSERT_EQ(send("set c speed 10000"), "");
  struct Row { QString play; int position; } rows[] = {
      {QStringLiteral("play c from 5 wait"), last},
      {QStringLiteral("play c from %1 to 3 reverse wait").arg(last), 3},
      {QStringLiteral("play c from %1 to 27 reverse wait").arg(std::min(60, last)), 27},
  };
  for (const Row& r : rows) {
    ASSERT_EQ(send(r.play), "");
    EXPECT_EQ(send("status c position").toInt(), r.position) << r.play.toStdString();
    EXPECT_EQ(shown(), truth_[size_t(r.position)]) << r.play.toStdString();
  }
  gdi::unregisterSurface(hdc);
}

TEST_P(Containers, UnpacedPlayShowsEveryPictureInOrderBothWays) {
  mci::Device device;
  ASSERT_EQ(device.open(path_, mci::MediaKind::Mpeg), 0u);
  const int last = device.length() - 1;
  ASSERT_EQ(last + 1, int(truth_.size()));
  std::mutex lock;
  std::vector<int> seen;
  auto screen = device.screen();
  screen->setListener([&] {
    const int n = mcitest::readPattern(screen->image());
    std::lock_guard g(lock);
    seen.push_back(n);
  });
  device.setSpeed(0);
  for (const bool reverse : {false, true}) {
    SCOPED_TRACE(reverse ? "reverse" : "forward");
    {
      std::lock_guard g(lock);
      seen.clear();
    }
    reverse ? device.play(last, 0) : device.play(0, last);
    device.waitForStop();
    EXPECT_EQ(device.position(), reverse ? 0 : last);
    std::vector<int> expected = truth_;
    if (reverse) std::reverse(expected.begin(), expected.end());
    std::lock_guard g(lock);
    EXPECT_EQ(distinct(seen), distinct(expected));
  }
  screen->setListener({});
}

// The device's stream probe stands in for the technical data's own, of that file as it is: a
// file written anew under the same name after the device opened it is probed again.
TEST(ProbedStreams, StandInForTheSameFileOnly) {
  testsupport::SandBoxDir dir;
  const auto transport = [&](const char* name, const char* sampleRate) {
    return mcitest::makeClip(dir.path(), {name, QStringList{"-f", "lavfi", "-i",
                                                            QStringLiteral("sine=d=3:r=%1").arg(sampleRate)} +
                                                    kX264 + QStringList{"-c:a", "mp2", "-f", "mpegts"}, 40, "25", {}});
  };
  const QString clip = transport("a.ts", "48000");
  const QString other = transport("b.ts", "22050");
  ASSERT_FALSE(clip.isEmpty());
  ASSERT_FALSE(other.isEmpty());
  {
    mci::Device device;
    ASSERT_EQ(device.open(clip, mci::MediaKind::Mpeg), 0u);
    const auto facts = mci::readMediaFacts(clip);
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->videoCodec, "H.264");
    EXPECT_EQ(facts->audioCodec, "MP2");
    EXPECT_EQ(facts->sampleRate, 48000);
    EXPECT_EQ(facts->channels, 1);
    // Another file is probed for itself.
    const auto second = mci::readMediaFacts(other);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->sampleRate, 22050);
  }
  ASSERT_TRUE(QFile::remove(clip));
  ASSERT_TRUE(QFile::copy(other, clip));
  const auto rewritten = mci::readMediaFacts(clip);
  ASSERT_TRUE(rewritten);
  EXPECT_EQ(rewritten->sampleRate, 22050);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Containers, testing::ValuesIn(containers()),
                         [](const testing::TestParamInfo<Container>& i) {
                           std::string n = i.param.name;
                           std::replace(n.begin(), n.end(), '.', '_');
                           return n;
                         });

}  // namespace
