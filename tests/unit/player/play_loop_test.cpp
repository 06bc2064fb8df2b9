/*
 * Drives PlayLoop one pass at a time with a fake device and a recording window, and compares the
 * commands, state and window events that follow. The tests write to the same PlaybackState that
 * the loop reads, so a change to A, B or the mode takes effect in the next pass. Tests of running
 * playback call startPlaying first, which uses up the pass that starts the device; passAt then
 * places the device and returns what one pass sent, without status queries.
 */
#include "player/engine/PlayLoop.h"

#include "fake_mci.h"
#include "quiet_views.h"

#include <deque>
#include <gtest/gtest.h>

using namespace player;
using playertest::FakeMci;

namespace {

// The window and the machine, as far as the loop sees them; records what the loop asked.
struct FakeHost : playertest::QuietViews, OpenCloseView, platform::Machine {
  QStringList events;
  bool openResult = true;
  bool pathEmpty = false;
  QPoint cursor{100, 100};
  QDateTime clock{QDate(2026, 1, 2), QTime(10, 0, 30)};
  // Draws handed out front first. A test queues as many as the loop will take, since front() on an
  // empty deque is undefined.
  std::deque<double> randoms;
  QStringList files;
  int selected = 0;
  QStringList shuffle;

  // Records the call and returns openResult, leaving loopState and deviceState alone; a test that
  // needs them changed sets them itself.
  bool avi_open() override { events << "open"; return openResult; }
  void avi_close() override { events << "close"; }
  void resetView() override { events << "reset"; }
  void selectFixedWindow() override { events << "fixed"; }
  void placeUnderVideoWindow(const QString& t) override { events << "under:" + t; }
  void tickPlayButton() override { events << "tick"; }
  void showComment(const QString& t) override { events << "comment:" + t; }
  void runMacroStep() override { events << "macro"; }
  bool videoChosen() override { return !pathEmpty; }
  int fileCount() override { return int(files.size()); }
  int fileIndex() override { return selected; }
  int fileIndexOf(const QString& n) override { return int(files.indexOf(n)); }
  QStringList shuffleList() override { return shuffle; }
  // Moves fileIndex() to the new entry, so a later shuffle draw of the same index counts as the
  // same video.
  void selectFile(int i) override { selected = i; events << QStringLiteral("select:%1").arg(i); }
  void showMinutesLeft(qint64 m) override { events << QStringLiteral("minutes:%1").arg(m); }
  void showError(const QString& t) override { events << "error:" + t; }
  QPoint cursorPos() override { return cursor; }
  void setCursorPos(QPoint p) override { cursor = p; events << QStringLiteral("cursor:%1,%2").arg(p.x()).arg(p.y()); }
  bool powerOff() override { events << "shutdown"; return true; }
  QDateTime now() override { return clock; }
  double random() override {
    const double r = randoms.front();
    randoms.pop_front();
    return r;
  }
};

class Loop : public ::testing::Test {
 protected:
  // The order of these members matters: the session's backend calls back into mci, and the loop is
  // built from session, views and host.
  FakeMci mci;
  FakeHost host;
  Session session{mci.backend(), StartFlags{}};
  PlaybackState& state = session.play;
  PlayerViews views = host.views();
  PlayLoop loop{session, views, host, host};

  // An open video of 100 frames, playing over the whole range.
  void startPlaying(PlayMode playMode) {
    session.mci.MCI_Open_Child(1, QStringLiteral("C:\\CLIP\\A.AVI"));
    state.length = 100;
    state.a = 0;
    state.b = 99;
    state.playMode = playMode;
    state.deviceState = kOpenStopped;
    loop.setLoopState(kPlaying);
    ASSERT_TRUE(loop.pass());  // starts playing
    mci.commands.clear();
  }
  QStringList passAt(qint32 position, const QString& mode = QStringLiteral("playing")) {
    mci.commands.clear();
    // Set anew for each pass because a seek in the fake device moves position and leaves the mode
    // at "stopped".
    mci.position = position;
    mci.mode = mode;
    mci.modeOnPlay = QStringLiteral("playing");
    EXPECT_TRUE(loop.pass());
    return mci.actions();
  }
};

TEST_F(Loop, RepeatReplaysFromAWhenBIsReached) {
  startPlaying(kRepeat);
  EXPECT_EQ(state.deviceState, kDevicePlaying);
  EXPECT_EQ(passAt(50), QStringList());
  EXPECT_EQ(passAt(99), QStringList({"seek 213504avfile to 0", "play 213504avfile window"}));
  state.a = 20;
  EXPECT_EQ(passAt(99), QStringList({"seek 213504avfile to 20", "play 213504avfile window"}));
}

TEST_F(Loop, BackAndForthTurnsAtBothEnds) {
  startPlaying(kABBackForth);
  state.a = 10;
  state.b = 60;
  EXPECT_EQ(passAt(60), QStringList({"play 213504avfile window reverse"}));
  EXPECT_FALSE(state.forward);
  // The position alone does not cause a turn: at 60 with forward already false, a second reverse
  // command would be wrong.
  EXPECT_EQ(passAt(60), QStringList());  // still at B, turned already
  EXPECT_EQ(passAt(30), QStringList());
  EXPECT_EQ(passAt(10), QStringList({"play 213504avfile window"}));
  EXPECT_TRUE(state.forward);
  // Frame 61 was never B itself; a pass that comes late and finds the device beyond B must turn as
  // well.
  EXPECT_EQ(passAt(61), QStringList({"play 213504avfile window reverse"}));
  EXPECT_EQ(state.loopState, kPlaying);
}

TEST_F(Loop, StepsOverAPlaceWhereTheDeviceStoppedBeforeB) {
  startPlaying(kRepeat);
  // Steps one frame at a time and ends at B: from 96 only 97, 98 and 99 are left.
  QStringList three = passAt(96, QStringLiteral("stopped"));
  EXPECT_EQ(three, QStringList({"seek 213504avfile to 97", "seek 213504avfile to 98",
                                "seek 213504avfile to 99", "play 213504avfile window"}));
  EXPECT_TRUE(host.events.contains("comment:Frame 96 stopped"));

  // With B far away the stepping ends after 25 frames: from -1 that is 0 to 24, and the play
  // command makes 26.
  const QStringList hundred = passAt(-1, QStringLiteral("stopped"));
  ASSERT_EQ(hundred.size(), 26);
  EXPECT_EQ(hundred.first(), "seek 213504avfile to 0");
  EXPECT_EQ(hundred[24], "seek 213504avfile to 24");
  EXPECT_EQ(hundred.last(), "play 213504avfile window");

  // Reverse: one seek back 25 frames, not below A.
  state.forward = false;
  state.a = 5;
  // 20 - 25 would be -5, so the seek goes to A, which is 5.
  EXPECT_EQ(passAt(20, QStringLiteral("stopped")),
            QStringList({"seek 213504avfile to 5", "play 213504avfile window reverse"}));
}

TEST_F(Loop, FullScreenClickStopGoesIdleInsteadOfSteppingOver) {
  startPlaying(kRepeat);
  state.windowMode = kFull;
  // The same stop at 40 in a window would be stepped over; in full screen it counts as the user's
  // stop, so no command may follow.
  EXPECT_EQ(passAt(40, QStringLiteral("stopped")), QStringList());
  EXPECT_EQ(state.loopState, kIdle);
}

TEST(Shuffle, ChoosesFromTheCandidates) {
  const QStringList files = {"a.avi", "b.avi", "c.avi", "d.avi"};
  const auto indexOf = [&](const QString& n) { return int(files.indexOf(n)); };
  std::deque<double> r;
  const auto random = [&] { const double v = r.front(); r.pop_front(); return v; };
  // The index is the draw times the count, rounded down: 0.6 * 4 = 2.4 gives 2.
  r = {0.6};
  EXPECT_EQ(chooseShuffleIndex(4, {}, indexOf, random), 2);
  // 0.9 * 2 = 1.8 picks entry 1 of the list, "d.avi", which is index 3 in the folder.
  r = {0.6, 0.9};  // second draw from the shuffle list: its last name
  EXPECT_EQ(chooseShuffleIndex(4, {"b.avi", "d.avi"}, indexOf, random), 3);
  // 0.1 * 2 = 0.2 picks "gone.avi"; indexOf gives -1, so index 2 from the first draw is kept.
  r = {0.6, 0.1};  // a name that is not in the folder: the first draw stands
  EXPECT_EQ(chooseShuffleIndex(4, {"gone.avi", "d.avi"}, indexOf, random), 2);
}

TEST_F(Loop, ShuffleSelectsTheNextVideoOrReplaysTheSameOne) {
  startPlaying(kShuffle);
  host.files = QStringList{"a.avi", "b.avi", "c.avi"};
  host.selected = 0;
  // 0.5 * 3 = 1.5 gives index 1, which differs from the selected 0. The pass only selects it and
  // sends the device nothing.
  host.randoms = {0.5};
  EXPECT_EQ(passAt(99), QStringList());
  EXPECT_TRUE(host.events.contains("select:1"));
  host.randoms = {0.4};  // index 1 again: nothing changes by selecting it
  EXPECT_EQ(passAt(99), QStringList({"seek 213504avfile to 0", "play 213504avfile window"}));
  host.files.clear();
  // No draws are queued any more, so with no files the loop has to leave the random source alone.
  EXPECT_EQ(passAt(99), QStringList());
}

TEST_F(Loop, ScreenSaverEndsOnTenPixelsOfMouseMovement) {
  state.screenSaver = true;
  startPlaying(kRepeat);
  host.cursor += QPoint(9, -9);
  // Each axis counts by itself: 9 across and 9 up do not add up to a movement of ten.
  EXPECT_EQ(passAt(10), QStringList());
  host.cursor += QPoint(9, 0);  // 9 from the position remembered last
  // The cursor is now 18 pixels from where it began, but playback goes on because every pass
  // remembers the new position.
  EXPECT_EQ(passAt(11), QStringList());
  host.cursor += QPoint(0, 10);
  mci.commands.clear();
  EXPECT_FALSE(loop.pass());
  EXPECT_EQ(mci.actions(), QStringList({"close 213504avfile"}));
  EXPECT_EQ(state.deviceState, kDeviceClosed);
}

TEST_F(Loop, ScreenSaverPowerOffTime) {
  state.screenSaver = true;
  state.powerOffTime = host.clock.addSecs(5 * 60);
  startPlaying(kRepeat);
  host.clock = host.clock.addSecs(4 * 60 + 10);  // 10:04:40 -> 10:05:30: one minute left
  // Only 50 seconds are left here and nothing closes, so the loop compares clock minutes and not
  // the time remaining.
  EXPECT_EQ(passAt(10), QStringList());
  host.clock = host.clock.addSecs(30);  // 10:05:10: same clock minute
  mci.commands.clear();
  EXPECT_FALSE(loop.pass());
  EXPECT_EQ(mci.actions(), QStringList({"close 213504avfile"}));
  EXPECT_TRUE(host.events.contains("shutdown"));
}

TEST_F(Loop, LoopStatesOutsidePlaying) {
  state.loopState = kReset;
  state.deviceState = kPaused;
  EXPECT_TRUE(loop.pass());
  EXPECT_EQ(state.loopState, kIdle);
  EXPECT_EQ(state.deviceState, kNothingOpen);

  EXPECT_TRUE(loop.pass());  // idle with nothing open: nothing
  state.deviceState = kOpenStopped;
  EXPECT_TRUE(loop.pass());
  EXPECT_EQ(state.loopState, kOpening);
  // The list spans all three passes, so it also shows that the two idle passes caused no recorded
  // call.
  EXPECT_EQ(host.events, QStringList({"reset", "close", "comment:Closed", "fixed"}));

  host.events.clear();
  EXPECT_TRUE(loop.pass());
  EXPECT_EQ(host.events, QStringList({"open", "tick"}));

  host.events.clear();
  host.openResult = false;
  EXPECT_TRUE(loop.pass());  // a failed open is not retried on every pass
  EXPECT_EQ(state.loopState, kReset);

  state.loopState = kClosing;
  host.pathEmpty = true;
  EXPECT_TRUE(loop.pass());
  EXPECT_EQ(state.loopState, kClosing);
  host.pathEmpty = false;
  EXPECT_TRUE(loop.pass());
  EXPECT_EQ(state.loopState, kOpening);

  state.thumbnail = true;
  // The state is kOpening and openResult is still false: with thumbnail set, the failed open ends
  // the loop with a nonzero exit code.
  EXPECT_FALSE(loop.pass());
  EXPECT_NE(state.exitCode, 0);

  state.quit = true;
  EXPECT_FALSE(loop.pass());
}

TEST_F(Loop, MacroModeAlternatesWithPlaying) {
  startPlaying(kMacro);
  passAt(10);
  EXPECT_EQ(state.loopState, kMacroStep);
  EXPECT_TRUE(loop.pass());
  EXPECT_EQ(state.loopState, kMacroStep);  // still Macro: the next step follows
  state.playMode = kRepeat;
  host.events.clear();
  EXPECT_TRUE(loop.pass());
  // The macro step still runs in this pass; the changed play mode is acted on after it, so "macro"
  // comes before "tick".
  EXPECT_EQ(host.events, QStringList({"macro", "tick"}));
  EXPECT_EQ(state.loopState, kPlaying);
}

}  // namespace
