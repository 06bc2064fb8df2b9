// Golden seeks on the shared clip fixtures: every codec they write, with sound and with
// empty chunks. The truth is the fixtures' own reader (every picture decoded in order).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/gdi.h"
#include "platform/mci/mci.h"
#include "tests/fixtures/clip_reader.h"
#include "tests/fixtures/clip_writer.h"
#include "tests/fixtures/frame_pattern.h"
#include "tests/support/sandbox.h"

using namespace platform;
using fixtures::AudioKind;
using fixtures::VideoCodec;

namespace {

struct Case {
  const char* name;
  fixtures::ClipSpec params;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

fixtures::ClipSpec with(fixtures::ClipSpec s, QList<int> notCoded, double audioLead = 0) {
  s.notCoded = std::move(notCoded);
  s.audioLead = audioLead;
  return s;
}

std::vector<Case> cases() {
  return {
      // libxvid, two packed B-frames, key every 50: delay chunks after the first picture,
      // placeholders after every packed pair, 301 index entries for 300 pictures.
      {"xvid_packed", {VideoCodec::Xvid, 176, 144, {25, 1}, 300, AudioKind::Mp3}},
      {"divx_not_coded", with({VideoCodec::Divx, 160, 120, {25, 1}, 40, AudioKind::Mp3Vbr},
                              {1, 2, 12, 13, 25, 39})},
      {"sound_ahead", with({VideoCodec::Mpeg4, 160, 120, {25, 1}, 60, AudioKind::Mp3Vbr}, {}, 2.0)},
      {"sound_behind", with({VideoCodec::Xvid, 160, 120, {25, 1}, 80, AudioKind::Pcm16Stereo}, {}, -1.5)},
      {"mjpeg", {VideoCodec::Mjpeg, 160, 120, {15, 1}, 40, AudioKind::Pcm16Stereo}},
      {"xvid_bframes", {VideoCodec::Mpeg4, 176, 144, {30000, 1001}, 64, AudioKind::Mp3}},
      {"msmpeg4v2", {VideoCodec::MsMpeg4v2, 160, 120, {25, 1}, 50, AudioKind::Pcm8Mono}},
      {"cinepak", {VideoCodec::Cinepak, 160, 120, {15, 1}, 30, AudioKind::None}},
      {"rgb", {VideoCodec::Rgb, 96, 64, {10, 1}, 25, AudioKind::Pcm16Mono}},
      {"mpeg1", {VideoCodec::Mpeg1, 160, 120, {25, 1}, 75, AudioKind::Mp2}},
      {"empty_chunks", {VideoCodec::Mjpeg, 160, 120, {15, 1}, 30, AudioKind::None, {4, 5, 11, 29}}},
      {"msmpeg4_empty", {VideoCodec::MsMpeg4v2, 160, 120, {12, 1}, 30, AudioKind::None, {1, 13, 14}}},
  };
}

QString send(const QString& command) {
  QString reply;
  const unsigned c = mci::mciSendString(command, &reply);
  return c ? QStringLiteral("ERROR %1").arg(c) : reply;
}

class FixtureGolden : public testing::TestWithParam<Case> {};

TEST_P(FixtureGolden, SeeksMatchTheDecodedTruth) {
  const Case& c = GetParam();
  if (const QString why = fixtures::checkSpec(c.params); !why.isEmpty())
    GTEST_SKIP() << why.toStdString();
  testsupport::SandBoxDir dir;
  const QString path = dir.file(QString::fromLatin1(c.name) + fixtures::suffixFor(c.params.codec));
  QString error;
  ASSERT_TRUE(fixtures::writeClip(path, c.params, &error)) << error.toStdString();
  const auto truth = fixtures::decodeClip(path, &error);
  ASSERT_TRUE(truth) << error.toStdString();
  std::vector<int> shown;  // the number each frame's picture carries
  for (const auto& f : truth->frames) shown.push_back(fixtures::readFrameNumber(f.image));
  // Empty chunks at the very end never come out of the demuxer, but the AVI header counts
  // them, as the system does: they repeat the last picture.
  while (truth->info.frameCount > static_cast<int64_t>(shown.size())) shown.push_back(shown.back());

  ASSERT_EQ(send("open " + path + " alias f"), "");
  const int length = send("status f length").toInt();
  EXPECT_EQ(length, static_cast<int>(shown.size()));
  EXPECT_EQ(send("status f frame rate").toInt(), qRound(c.params.fps.value() * 1000));
  EXPECT_EQ(send("where f source"),
            QStringLiteral("0 0 %1 %2").arg(c.params.width).arg(c.params.height));

  // Every frame, in an order with long jumps both ways and single steps.
  std::vector<int> order(shown.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::shuffle(order.begin(), order.end(), std::mt19937(11));
  order.insert(order.end(), {0, 1, 2, 3, length - 1});
  const int hdc = gdi::registerSurface(QSize(c.params.width, c.params.height));
  for (int n : order) {
    ASSERT_EQ(send(QStringLiteral("seek f to %1").arg(n)), "");
    EXPECT_EQ(send("status f position").toInt(), n);
    ASSERT_EQ(send(QStringLiteral("update f hdc %1").arg(hdc)), "");
    const QImage img = gdi::surfaceImage(hdc).convertToFormat(QImage::Format_RGB888);
    EXPECT_EQ(fixtures::readFrameNumber(img), shown[n]) << "frame " << n;
  }
  gdi::unregisterSurface(hdc);
  EXPECT_EQ(send("close f"), "");
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureGolden, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case>& i) { return i.param.name; });

}  // namespace

namespace {

TEST(FixturePlay, PlayingOntoEmptyChunksStopsThereWithThePictureBefore) {
  testsupport::SandBoxDir dir;
  const QString path = dir.file("gaps.avi");
  ASSERT_TRUE(fixtures::writeClip(path, {VideoCodec::Mjpeg, 160, 120, {15, 1}, 20,
                                         AudioKind::None, {6, 7, 19}}));
  ASSERT_EQ(send("open " + path + " alias g"), "");
  const int hdc = gdi::registerSurface(QSize(160, 120));
  auto shown = [&] {
    EXPECT_EQ(send(QStringLiteral("update g hdc %1").arg(hdc)), "");
    return fixtures::readFrameNumber(gdi::surfaceImage(hdc).convertToFormat(QImage::Format_RGB888));
  };
  ASSERT_EQ(send("set g speed 10000"), "");
  struct Row { const char* play; int position, picture; } rows[] = {
      {"play g from 2 to 7 wait", 7, 5},    // to is empty: the picture before
      {"play g from 8 wait", 19, 18},       // the last frame is an empty chunk
      {"play g from 12 to 6 reverse wait", 6, 5},
  };
  for (const Row& r : rows) {
    ASSERT_EQ(send(r.play), "");
    EXPECT_EQ(send("status g position").toInt(), r.position) << r.play;
    EXPECT_EQ(shown(), r.picture) << r.play;
  }
  gdi::unregisterSurface(hdc);
  EXPECT_EQ(send("close g"), "");
}

}  // namespace
