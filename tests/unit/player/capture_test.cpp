/*
 * Checks the arithmetic behind saving pictures from a video: the size a picture gets, the frame a
 * time in seconds points at, and the frames and size of a strip. These are plain functions of
 * their arguments, so no video is opened. Unusable size text gives an empty optional, while the
 * frame functions answer with frame 0 for a video without frames.
 */
#include "player/engine/Capture.h"

#include <QList>

#include <gtest/gtest.h>

using namespace player;

namespace {

TEST(Capture, SizeByChoice) {
  struct Row {
    int line, choice;
    const char* text;
    QSize video;
    // Empty when the text gives no usable size, as "320" without a height does. Fitting limits
    // width and height separately and never enlarges: 200x480 on 320x240 gives 200x240, so the
    // shape may change. Half of 321x241 drops the fractions of 160.5 and 120.5.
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

TEST(Capture, TimedFrameWrapsAroundTheLength) {
  EXPECT_EQ(timedCaptureFrame(QStringLiteral("3"), 15.0f, 30), 15);    // 45 mod 30
  EXPECT_EQ(timedCaptureFrame(QStringLiteral("3"), 30.0f, 60), 30);    // 90 mod 60
  EXPECT_EQ(timedCaptureFrame(QStringLiteral("3.9"), 25.0f, 1000), 75);  // whole seconds
  EXPECT_EQ(timedCaptureFrame(QStringLiteral("3"), 29.97f, 1000), 90);   // 89.91 rounded
  // A length of 0 must be handled before the remainder is taken.
  EXPECT_EQ(timedCaptureFrame(QStringLiteral("3"), 25.0f, 0), 0);      // no frames
}

TEST(Capture, StripFramesAreTheMiddlesOfEqualParts) {
  // round((i + 0.5) x length / n), within the video
  struct Case {
    int n;
    qint32 length;
    // Must stay inside the video: for the last of 4 in 3 frames, 3.5 x 3 / 4 = 2.625 rounds to 3
    // and is held at 2.
    QList<qint32> frames;
  } cases[] = {
      {8, 800, {50, 150, 250, 350, 450, 550, 650, 750}},
      {4, 10, {1, 4, 6, 9}},            // 1.25, 3.75, 6.25, 8.75
      {4, 3, {0, 1, 2, 2}},             // fewer frames than asked: the last is taken again
      {1, 1, {0}},                      // 0.5 rounds up past the one frame
      {2, 0, {0, 0}},                   // no frames at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    QList<qint32> got;
    for (int i = 0; i < c.n; ++i) got << stripFrame(i, c.n, c.length);
    EXPECT_EQ(got, c.frames);
  }
  // A quarter of the picture's width, its shape kept.
  EXPECT_EQ(stripFrameSize(QSize(320, 240)), QSize(80, 60));
  EXPECT_EQ(stripFrameSize(QSize(960, 540)), QSize(240, 135));
  // The height follows the rounded width: 2 / 4 = 0.5 becomes 1, and 1 x 100 / 2 gives 50, not 25.
  EXPECT_EQ(stripFrameSize(QSize(2, 100)), QSize(1, 50));
  EXPECT_EQ(stripFrameSize(QSize()), QSize());
}

}  // namespace
