/*
 * Checks the arithmetic and lookups behind the playing controls: keys to actions, arrow and wheel
 * seeking, the position bar, the texts shown and the play button. Most tests walk a table of
 * inputs and expected results, and many rows carry a number that is printed when they fail. The
 * functions are called with plain values and need no window or video. Only the wheel keeps
 * something between calls, so it gets a new object for each row.
 */
#include "player/parts/Keys.h"
#include "player/parts/Transport.h"
#include "player/parts/Wheel.h"

#include <gtest/gtest.h>

using namespace player;

namespace {

// Shift and Ctrl do not change which row is found; how far an arrow then steps is a matter for
// arrowTarget. Keypad digits carry a speed bar position: 0 gives 50, and n from 1 on gives 100 +
// 10 * (n - 1), so 5 gives 140, which speedText's scale makes five times normal speed.
TEST(Keys, EveryKeyLeadsToItsControlAndAction) {
  struct Row {
    int line, key;
    Qt::KeyboardModifiers mods;
    const char16_t* control;
    KeyAction action;
    int value;
  } rows[] = {
      {1, Qt::Key_Space, {}, u"Chk_PLAY", KeyAction::TogglePlay, 0},
      {2, Qt::Key_PageUp, {}, u"", KeyAction::Ignore, 0},
      {3, Qt::Key_PageDown, {}, u"", KeyAction::Ignore, 0},
      {4, Qt::Key_Up, {}, u"File1", KeyAction::PreviousFile, 0},
      {5, Qt::Key_Down, {}, u"File1", KeyAction::NextFile, 0},
      {6, Qt::Key_Left, Qt::ShiftModifier, u"Pic_POSP", KeyAction::StepBack, 0},
      {7, Qt::Key_Right, Qt::ControlModifier, u"Pic_POSP", KeyAction::StepForward, 0},
      {8, Qt::Key_Delete, {}, u"Cmd_DEL", KeyAction::Press, 0},
      {9, Qt::Key_A, {}, u"Cmd_AB(0)", KeyAction::Press, 0},
      {10, Qt::Key_B, Qt::ShiftModifier, u"Cmd_AB(1)", KeyAction::Press, 0},
      {11, Qt::Key_C, {}, u"Cmd_AB_SAVE", KeyAction::Press, 0},
      {12, Qt::Key_D, {}, u"", KeyAction::Ignore, 0},
      {13, Qt::Key_F, {}, u"Cmd_FILE", KeyAction::Press, 0},
      {14, Qt::Key_P, {}, u"Cmd_SAVE", KeyAction::Press, 0},
      {15, Qt::Key_R, {}, u"Opt_NEXT(0)", KeyAction::ChooseOption, 0},
      {16, Qt::Key_S, {}, u"Opt_NEXT(1)", KeyAction::ChooseOption, 0},
      {17, Qt::Key_T, {}, u"Lab_POS", KeyAction::ToggleTimeUnit, 0},
      {18, Qt::Key_V, {}, u"Cmd_SMALL(0)", KeyAction::Press, 0},
      {19, Qt::Key_0, Qt::KeypadModifier, u"HScroll_SPD", KeyAction::Speed, 50},
      {20, Qt::Key_1, Qt::KeypadModifier, u"HScroll_SPD", KeyAction::Speed, 100},
      {21, Qt::Key_2, Qt::KeypadModifier, u"HScroll_SPD", KeyAction::Speed, 110},
      {22, Qt::Key_5, Qt::KeypadModifier, u"HScroll_SPD", KeyAction::Speed, 140},
      {23, Qt::Key_9, Qt::KeypadModifier, u"HScroll_SPD", KeyAction::Speed, 180},
      // The keypad's arrows step like the others.
      {24, Qt::Key_Right, Qt::KeypadModifier, u"Pic_POSP", KeyAction::StepForward, 0},
  };
  for (const Row& r : rows) {
    const KeyRow* k = findKey(r.key, r.mods, false);
    // Stops the test when no row is found, since the pointer is read next.
    ASSERT_NE(k, nullptr) << r.line;
    EXPECT_EQ(QString::fromUtf16(k->control), QString::fromUtf16(r.control)) << r.line;
    EXPECT_EQ(k->action, r.action) << r.line;
    EXPECT_EQ(k->value, r.value) << r.line;
  }
}

// nullptr means the table has no such key, which differs from a row found with the action Ignore,
// as for Page Up.
TEST(Keys, KeysThatAreNotTheWindowsGoOn) {
  EXPECT_EQ(findKey(Qt::Key_5, {}, false), nullptr);  // the digits above the letters
  EXPECT_EQ(findKey(Qt::Key_Q, {}, false), nullptr);
  EXPECT_EQ(findKey(Qt::Key_F5, {}, false), nullptr);
}

TEST(Keys, ATextFieldBeingTypedInKeepsEveryKey) {
  // Each row is asked for with the modifier it needs, so a nullptr comes from the typing flag and
  // not from a keypad mismatch.
  for (const KeyRow& row : keyTable())
    EXPECT_EQ(findKey(row.key, row.keypad ? Qt::KeypadModifier : Qt::NoModifier, true), nullptr)
        << row.key;
}

// Steps in seconds use the rate as a whole number of frames: one second at 29.97 is 30 frames, so
// 100 goes back to 70. Ten seconds back from frame 5 at 15 a second would be -145 and stops at 0.
TEST(Transport, ArrowSteps) {
  struct Row {
    int line;
    qint32 position;
    bool forward, shift, ctrl, alt;
    float rate;
    qint32 length, expected;
  } rows[] = {
      {1, 100, true, false, false, false, 15, 1000, 101},
      {2, 100, true, true, false, false, 15, 1000, 250},   // 10 s
      {3, 100, true, false, true, false, 15, 1000, 115},   // 1 s
      {4, 100, false, false, true, false, 29.97f, 1000, 70},
      {5, 999, true, false, false, false, 15, 1000, 999},  // the last frame stays
      {6, 5, false, true, false, false, 15, 1000, 0},
      {7, 500, true, true, true, false, 15, 1000, 0},      // other combinations: frame 0
      {8, 500, true, false, false, true, 15, 1000, 0},
      {9, 0, true, false, false, false, 15, 0, 0},         // no frames
  };
  for (const Row& r : rows)
    EXPECT_EQ(arrowTarget(r.position, r.forward, r.shift, r.ctrl, r.alt, r.rate, r.length),
              r.expected)
        << r.line;
}

// A notch is 120 units, and its sign is turned round so that positive means forward. In row 7 the
// first -60 is dropped when the direction changes, so the two +60 make one whole notch; had it
// been kept, the sum would be 60 and no notch would come.
TEST(Transport, WheelAddsDeltasUpToWholeNotches) {
  // delta (positive: away from the user, backward), signed notches, frames from 5000
  struct Row {
    int line;
    std::vector<int> deltas;
    std::vector<int> notches;
    qint32 target;  // after the last delta
  } rows[] = {
      {1, {-120}, {1}, 5001},
      {2, {120}, {-1}, 4999},
      {3, {-240}, {2}, 5004},
      {4, {240}, {-2}, 4996},
      {5, {-60, -60}, {0, 1}, 5001},              // half notches wait for the other half
      {6, {-15, -15, -15, -15, -15, -15, -15, -15}, {0, 0, 0, 0, 0, 0, 0, 1}, 5001},
      {7, {-60, 60, 60}, {0, 0, -1}, 4999},        // turning back drops the rest
      {8, {-1800}, {8}, 6024},                     // 15 notches: at most 8
      {9, {-960}, {8}, 6024},
      {10, {-360}, {3}, 5012},
  };
  for (const Row& r : rows) {
    // A new wheel for each row, as a part notch left by one row would count towards the next.
    Wheel wheel;
    int last = 0;
    for (std::size_t i = 0; i < r.deltas.size(); ++i) {
      last = wheel.add(r.deltas[i]);
      EXPECT_EQ(last, r.notches[i]) << r.line << " delta " << i;
    }
    // Only the result of the last delta is turned into a frame, starting again from 5000, so
    // earlier notches in a row do not add up here.
    EXPECT_EQ(wheelTarget(5000, last, 100000), r.target) << r.line;
  }
}

// n notches move n * 2^(n-1) frames: 3 give 3 * 4 = 12 and 8 give 8 * 128 = 1024. Past 8 the step
// is 0, which is why Wheel::add stops at 8. From frame 90 of 100, 12 forward would be 102 and is
// held at 99.
TEST(Transport, WheelStepsGrowAndStayInTheVideo) {
  const qint32 steps[] = {0, 1, 4, 12, 32, 80, 192, 448, 1024};
  for (int n = 0; n <= 8; ++n) EXPECT_EQ(wheelStep(n), steps[n]) << n;
  EXPECT_EQ(wheelStep(9), 0);
  EXPECT_EQ(wheelTarget(10, -3, 100), 0);
  EXPECT_EQ(wheelTarget(90, 3, 100), 99);
  EXPECT_EQ(wheelTarget(0, 1, 0), 0);
}

// The part after the dot counts frames, not hundredths: 616 at 15 a second is 41 seconds and 1
// frame. The length keeps the exact rate and is rounded to seconds: 200000 / 29.97 is about 6673
// s, or 1:51:13, shown as 51:13. A rate of 0 gives zeros instead of a division.
TEST(Transport, PositionTexts) {
  struct Row {
    int line;
    qint32 frame, length;
    float rate;
    PositionUnit unit;
    const char* bare;
    const char* withLength;
  } rows[] = {
      {1, 1234, 5000, 15, kFrames, "1234", "1234 / 5000"},
      {2, 616, 2500, 15, kMinutes, "00:41.01", "00:41.01 / 02:47"},
      // 29.97 fps past an hour: 30 frames a second, hours dropped
      {3, 108123, 200000, 29.97f, kMinutes, "00:04.03", "00:04.03 / 51:13"},
      {4, 0, 0, 0, kMinutes, "00:00.00", "00:00.00 / 00:00"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(positionText(r.frame, r.rate, r.unit), QString::fromLatin1(r.bare)) << r.line;
    EXPECT_EQ(positionText(r.frame, r.length, r.rate, r.unit), QString::fromLatin1(r.withLength))
        << r.line;
  }
}

// The bar begins 6 pixels in: x = 106 on a width of 200 is (106 - 6) * 1000 / 200 = 500. Results
// are held between 0 and the last frame.
TEST(Transport, BarArithmeticInSixtyFourBits) {
  EXPECT_EQ(frameAtBar(6, 200, 1000), 0);
  EXPECT_EQ(frameAtBar(106, 200, 1000), 500);
  EXPECT_EQ(frameAtBar(400, 200, 1000), 999);
  EXPECT_EQ(frameAtBar(0, 200, 1000), 0);
  EXPECT_EQ(frameAtBar(100, 0, 1000), 0);   // a bar without width
  EXPECT_EQ(frameAtBar(100, 200, 0), 0);    // a video without frames
  // 2^31 - 2 frames on a 400-pixel bar: the product passes 32 bits
  EXPECT_EQ(frameAtBar(206, 400, 2147483646), 1073741823);
  // The way back gives the offset along the bar without those 6 pixels, so x = 206 above answers
  // to 200 here.
  EXPECT_EQ(barAtFrame(1073741823, 400, 2147483646), 200);
  EXPECT_EQ(barAtFrame(10, 400, 0), 0);
}

// Parts missing from a short version are filled with zeros.
TEST(Transport, VersionTexts) {
  EXPECT_EQ(versionText(QStringLiteral("1.0.0")), QStringLiteral("Ver 1.0.0"));
  EXPECT_EQ(versionText(QStringLiteral("2.10.3")), QStringLiteral("Ver 2.10.3"));
  EXPECT_EQ(versionText(QStringLiteral("3")), QStringLiteral("Ver 3.0.0"));
}

// Up to 100 the position counts hundredths, so 1 is 0.01. Above it each step adds a tenth: 101 is
// 1.10 and 190 is 1 + 90 / 10 = 10.00.
TEST(Transport, SpeedTexts) {
  EXPECT_EQ(speedText(100), QStringLiteral("1.00"));
  EXPECT_EQ(speedText(101), QStringLiteral("1.10"));
  EXPECT_EQ(speedText(1), QStringLiteral("0.01"));
  EXPECT_EQ(speedText(190), QStringLiteral("10.00"));
}


// An action comes only where the button and the device disagree. Ticking it while the device
// plays, or unticking it while paused or stopped, gives None, so setting the button to match the
// device starts nothing.
TEST(Transport, ThePlayButtonsActionForEachDeviceState) {
  using A = PlayButtonAction;
  const struct {
    DeviceState device;
    bool ticked;
    A action;
  } rows[] = {
      {kNothingOpen, true, A::Open},     {kNothingOpen, false, A::None},
      {kDeviceClosed, true, A::Open},    {kDeviceClosed, false, A::None},
      {kOpenStopped, true, A::Start},    {kOpenStopped, false, A::None},
      {kPaused, true, A::Resume},        {kPaused, false, A::None},
      {kDevicePlaying, true, A::None},   {kDevicePlaying, false, A::Pause},
  };
  for (const auto& r : rows)
    EXPECT_EQ(playButtonAction(r.device, r.ticked), r.action) << r.device << ' ' << r.ticked;
}

}  // namespace
