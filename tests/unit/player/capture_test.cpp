/*
 * Checks two calculations directly, without a device or session: the picture size from a choice, a
 * text and the video size, and the frame number for a time in seconds.
 */
#include "player/engine/Capture.h"

#include <gtest/gtest.h>

using namespace player;

namespace {

TEST(Capture, SizeByChoice) {
  // Fitting limits each side on its own: 200x480 on 320x240 gives 200x240. Half of 321x241 rounds
  // down. A missing, zero or negative side gives no size, but a huge one is simply limited by the
  // video.
  struct Row {
    int line, choice;
    const char* text;
    QSize video;
    std::optional<QSize> expected;
  } rows[] = {
      {1, kSizeSame, "", QSize(320, 240), QSize(320, 240)},
      {2, kSizeExact, "100x50", QSize(320, 240), QSize(100, 50)},
      {3, kSizeFit, "640x480", QSize(320, 240), QSize(320, 240)},
      {4, kSizeFit, "200x480", QSize(320, 240), QSize(200, 240)},
      {5, kSizePercent, "50", QSize(320, 240), QSize(160, 120)},
      {6, kSizePercent, "50", QSize(321, 241), QSize(160, 120)},
      {7, kSizeExact, "320", QSize(320, 240), std::nullopt},
      {8, kSizeFit, "0x10", QSize(320, 240), std::nullopt},
      {9, kSizeExact, "-99999999999999x10", QSize(320, 240), std::nullopt},
      {10, kSizeFit, "10x99999999999999", QSize(320, 240), QSize(10, 240)},
  };
  for (const Row& r : rows)
    EXPECT_EQ(captureSize(r.choice, QString::fromLatin1(r.text), r.video), r.expected) << r.line;
}

// The last case guards the remainder: a length of 0 must give frame 0 instead of dividing by zero.
TEST(Capture, TimedFrameWrapsAroundTheLength) {
  EXPECT_EQ(timedCaptureFrame(QStringLiteral("3"), 15.0f, 30), 15);    // 45 mod 30
  EXPECT_EQ(timedCaptureFrame(QStringLiteral("3"), 30.0f, 60), 30);    // 90 mod 60
  EXPECT_EQ(timedCaptureFrame(QStringLiteral("3.9"), 25.0f, 1000), 75);  // whole seconds
  EXPECT_EQ(timedCaptureFrame(QStringLiteral("3"), 29.97f, 1000), 90);   // 89.91 rounded
  EXPECT_EQ(timedCaptureFrame(QStringLiteral("3"), 25.0f, 0), 0);      // no frames
}

}  // namespace
