// The sound feeder: every sample of the file reaches the device, and start and stop never
// wait for the feeder thread.
#include <gtest/gtest.h>

#include "platform/mci/audio.h"
#include "platform/mci/mci.h"
#include "tests/fixtures/clip_reader.h"
#include "tests/fixtures/clip_writer.h"
#include "tests/support/sandbox.h"

using namespace fixtures;
using platform::mci::AudioOutput;

namespace {

struct Clip {
  const char* name;
  ClipSpec params;
};

TEST(AudioFeed, TheWholeSoundIsQueuedDecoderDrainedIncluded) {
  testsupport::SandBoxDir box;
  const Clip clips[] = {
      {"pcm16-stereo.avi", {VideoCodec::Mjpeg, 96, 64, {15, 1}, 12, AudioKind::Pcm16Stereo}},
      {"pcm8-mono.avi", {VideoCodec::Mjpeg, 96, 64, {10, 1}, 7, AudioKind::Pcm8Mono}},
      {"mp3.avi", {VideoCodec::Mjpeg, 96, 64, {15, 1}, 12, AudioKind::Mp3}},
  };
  for (const Clip& c : clips) {
    if (!checkSpec(c.params).isEmpty()) continue;  // this FFmpeg cannot write it
    const QString path = box.file(c.name);
    ASSERT_TRUE(writeClip(path, c.params)) << c.name;
    const auto truth = decodeClip(path);
    ASSERT_TRUE(truth && truth->audioSamples > 0) << c.name;
    AudioOutput out;
    ASSERT_TRUE(out.open(path)) << c.name;
    ASSERT_EQ(out.sampleRate(), truth->info.sampleRate) << c.name;  // the dummy device takes any rate
    out.start(0);
    ASSERT_TRUE(testsupport::waitFor([&] { return out.reachedEnd(); })) << c.name;
    EXPECT_EQ(out.queuedSamples(), truth->audioSamples) << c.name;
    EXPECT_GT(out.clock(), -1) << c.name;

    // From the middle: the sound before the start is left out.
    const double half = double(truth->audioSamples) / truth->info.sampleRate / 2;
    out.start(half);
    ASSERT_TRUE(testsupport::waitFor([&] { return out.reachedEnd(); })) << c.name;
    EXPECT_LT(out.queuedSamples(), truth->audioSamples) << c.name;
    EXPECT_GE(out.queuedSamples(), truth->audioSamples / 2) << c.name;
  }
}

// Sound whose channels or rate change mid-clip (two encodings in one stream): the resampler is
// set up again at each change, so every decoded second reaches the device at its rate, and
// the device plays such a clip to its end.
TEST(AudioFeed, SoundThatChangesFormatMidClipIsQueuedWhole) {
  testsupport::SandBoxDir box;
  const Clip clips[] = {
      {"mono-switch.avi", {VideoCodec::Mjpeg, 96, 64, {15, 1}, 30, AudioKind::Mp3MonoSwitch}},
      {"rate-switch.avi", {VideoCodec::Mjpeg, 96, 64, {15, 1}, 30, AudioKind::Mp2RateSwitch}},
  };
  for (const Clip& c : clips) {
    if (!checkSpec(c.params).isEmpty()) continue;  // this FFmpeg cannot write it
    const QString path = box.file(c.name);
    QString error;
    ASSERT_TRUE(writeClip(path, c.params, &error)) << c.name << " " << error.toStdString();
    const auto truth = decodeClip(path);
    ASSERT_TRUE(truth) << c.name;
    ASSERT_GE(truth->audioFormatChanges, 4) << c.name;  // the clip really switches
    AudioOutput out;
    ASSERT_TRUE(out.open(path)) << c.name;
    out.start(0);
    ASSERT_TRUE(testsupport::waitFor([&] { return out.reachedEnd(); })) << c.name;
    // Each change drains the resampler: at most a sample lost or gained to rounding per stretch.
    const double expected = truth->audioSeconds * out.sampleRate();
    EXPECT_NEAR(double(out.queuedSamples()), expected, truth->audioFormatChanges + 2.0) << c.name;
    out.start(truth->audioSeconds / 2);
    ASSERT_TRUE(testsupport::waitFor([&] { return out.reachedEnd(); })) << c.name;
    EXPECT_LT(out.queuedSamples(), expected * 0.9) << c.name;
    EXPECT_GT(out.queuedSamples(), 0) << c.name;

    // Through the device: played to the last frame, and it still answers afterwards.
    using platform::mci::mciSendString;
    QString reply;
    ASSERT_EQ(mciSendString(QStringLiteral("open \"%1\" alias sw").arg(path)), 0u) << c.name;
    EXPECT_EQ(mciSendString(QStringLiteral("play sw from 0 wait")), 0u) << c.name;
    EXPECT_EQ(mciSendString(QStringLiteral("status sw position"), &reply), 0u);
    EXPECT_EQ(reply, QStringLiteral("29")) << c.name;
    EXPECT_EQ(mciSendString(QStringLiteral("close sw")), 0u) << c.name;
  }
}

TEST(AudioFeed, StopForgetsTheRunAtOnce) {
  testsupport::SandBoxDir box;
  const QString path = box.file("long.avi");
  ASSERT_TRUE(writeClip(path, {VideoCodec::Mjpeg, 96, 64, {10, 1}, 40, AudioKind::Pcm16Mono}));
  AudioOutput out;
  ASSERT_TRUE(out.open(path));
  out.start(0);
  ASSERT_TRUE(testsupport::waitFor([&] { return out.queuedSamples() > 0; }));
  out.setPaused(true);
  out.stop();  // returns without waiting for the feeder
  EXPECT_EQ(out.queuedSamples(), 0);
  EXPECT_FALSE(out.reachedEnd());
  EXPECT_EQ(out.clock(), -1);
  // A new run after the stop plays to the end again.
  out.start(3.5);
  ASSERT_TRUE(testsupport::waitFor([&] { return out.reachedEnd(); }));
  EXPECT_GT(out.queuedSamples(), 0);
}

}  // namespace
