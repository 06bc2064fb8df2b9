// The macro interpreter with the fake device and a fake clock: a simulated device moves one
// frame per 40 ms pass while it plays, the clock moves only when the test says so.
#include "player/macro/MacroRunner.h"

#include "fake_mci.h"
#include "platform/clock.h"
#include "quiet_views.h"

#include <gtest/gtest.h>

using namespace player;
using namespace player::macro;
using playertest::FakeMci;

namespace {

struct FakeWindow : MacroWindow {
  MacroRunner* runner = nullptr;
  Session* session = nullptr;
  QString text;
  std::optional<int> selection;
  bool shown = false;
  QStringList events;
  QStringList messages;
  std::optional<CompileError> error;

  QString macroText() override { return text; }
  std::optional<int> selectedLine() override { return selection; }
  bool editorShown() override { return shown; }
  void showRunningLine(int line) override { events << QStringLiteral("line:%1").arg(line); }
  void showMessage(const QString& t) override { messages << t; }
  void showPosition(qint32, qint32) override {}
  void showStatus(const QString& t) override { events << "status:" + t.section(u'\r', 0, 0); }
  void showCompileError(const CompileError& e) override { error = e; }
  void setEditable(bool e) override { events << (e ? "unlock" : "lock"); }
  void releasePlayButton() override {
    events << "release";
    runner->stop();
  }
  void endPlayer() override {
    events << "end";
    session->play.quit = true;
  }
};

class Runner : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::clock::setClock(&clock);
    session.mci.MCI_Open_Child(1, QStringLiteral("C:\\CLIP\\A.AVI"));
    session.play.length = 100;
    session.play.frameRate = 25;
    session.play.deviceState = kOpenStopped;
    session.play.playMode = kMacro;
    window.runner = &runner;
    window.session = &session;
    mci.commands.clear();
  }
  void TearDown() override { platform::clock::setClock(nullptr); }

  void start(const QString& text) {
    window.text = text;
    runner.start();
    runner.step();  // compiles
  }
  // One pass of the loop msPerPass after the last: the device moves while it plays.
  void pass(int msPerPass = 40) {
    clock.advance(msPerPass);
    if (mci.mode == u"playing") {
      const bool reverse = !session.play.forward;
      qint32 next = mci.position + (reverse ? -1 : 1) * std::max(1, msPerPass / 40);
      if (next >= stopShortAt || next >= session.play.length - 1 || next <= 0) {
        next = std::clamp<qint32>(std::min(next, stopShortAt), 0, session.play.length - 1);
        if (!stallPlaying) mci.mode = QStringLiteral("stopped");
      }
      mci.position = next;
    }
    runner.step();
  }
  // Passes until the runner leaves the program counter `row` (at most `limit` passes).
  int passesOn(int row, int limit = 1000) {
    int n = 0;
    while (runner.programCounter() == row && !session.play.quit && n < limit) {
      pass();
      ++n;
    }
    return n;
  }
  QStringList deviceActions() {
    QStringList a = mci.actions();
    mci.commands.clear();
    return a;
  }

  platform::clock::FakeClock clock;
  FakeMci mci;
  Session session{mci.backend(), StartFlags{}};
  FakeWindow window;
  playertest::QuietViews views;
  // SPEED and VOLUME reach the device through the owner of playback, never a window.
  Playback playback{session, views.views(), platform::realMachine()};
  MacroRunner runner{playback, window};
  qint32 stopShortAt = 1 << 30;  // the device stops by itself at this frame
  bool stallPlaying = false;     // ... but keeps answering "playing"
};

const QString A = QStringLiteral("213504avfile");

TEST_F(Runner, PlaysForwardThenBackwardThenExits) {
  start(QStringLiteral("PLAY 10 TO 20\r\nPLAY 40 TO 30\r\nEXIT"));
  ASSERT_EQ(runner.runState(), kRunning);
  EXPECT_EQ(window.events, QStringList({"lock", "status:ﾏｸﾛｺﾝﾊﾟｲﾙ", "status:ﾏｸﾛ実行中"}));
  pass();  // PLAY 10 TO 20
  EXPECT_EQ(deviceActions(), QStringList({"seek " + A + " to 10", "play " + A + " window"}));
  EXPECT_TRUE(session.play.forward);
  EXPECT_EQ(session.play.deviceState, kDevicePlaying);
  passesOn(1);
  // The position the wait ended on; the next PLAY follows in the same pass.
  EXPECT_GE(session.play.position, 20);
  EXPECT_LE(session.play.position, 21);
  EXPECT_EQ(deviceActions(), QStringList({"seek " + A + " to 40", "play " + A + " window reverse"}));
  EXPECT_FALSE(session.play.forward);
  passesOn(2);
  EXPECT_GE(session.play.position, 29);
  EXPECT_LE(session.play.position, 30);
  EXPECT_EQ(deviceActions(), QStringList({"close " + A}));
  EXPECT_TRUE(window.events.contains("end"));
  EXPECT_EQ(session.play.deviceState, kDeviceClosed);
  EXPECT_TRUE(clock.pauses.empty());  // nothing waited on the window thread
}

TEST_F(Runner, StopHoldsAFrameForItsSecondsWithoutBlocking) {
  start(QStringLiteral("STOP 1.5 AT 10\r\nMESSAGE done"));
  pass();
  EXPECT_EQ(deviceActions(), QStringList({"seek " + A + " to 10"}));
  EXPECT_EQ(session.play.deviceState, kPaused);
  EXPECT_EQ(session.play.position, 10);
  for (int t = 40; t < 1500; t += 40) {
    pass();
    ASSERT_TRUE(window.messages.isEmpty()) << "at " << t << " ms";
  }
  pass();
  EXPECT_EQ(window.messages, QStringList{"DONE"});
  EXPECT_TRUE(clock.pauses.empty());
  EXPECT_EQ(runner.msToNextCheck(), 0);

  // A change of window mode ends the hold at once; so does the play button.
  start(QStringLiteral("STOP 60 AT 5\r\nMESSAGE next"));
  pass();
  pass();
  session.play.windowMode = kFull;
  pass();
  EXPECT_EQ(window.messages.last(), "NEXT");
  start(QStringLiteral("STOP 60 AT 5\r\nMESSAGE next"));
  pass();
  EXPECT_GT(*runner.msToNextCheck(), 59000);
  runner.stop();
  EXPECT_EQ(runner.runState(), kRunIdle);
  EXPECT_EQ(runner.msToNextCheck(), std::nullopt);
  EXPECT_TRUE(deviceActions().endsWith("pause " + A));
}

TEST_F(Runner, APlayEndsWhenTheDeviceStopsShortOfItsEnd) {
  stopShortAt = 96;  // three frames short of 99
  start(QStringLiteral("PLAY 90 TO 99\r\nMESSAGE after"));
  pass();
  EXPECT_LT(passesOn(1), 20);
  EXPECT_EQ(mci.position, 96);
  pass();
  EXPECT_EQ(window.messages, QStringList{"AFTER"});

  // A device that stands still while it still says "playing": the position no longer moves.
  stallPlaying = true;
  stopShortAt = 50;
  start(QStringLiteral("PLAY 45 TO 60\r\nMESSAGE after"));
  pass();
  const int passes = passesOn(1);
  EXPECT_GT(passes, 5);
  EXPECT_LT(passes, 100);  // about 1.1 s of standing still at 40 ms a pass
  EXPECT_EQ(mci.position, 50);
}

TEST_F(Runner, AProgramThatWaitsForNothingDoesNotSpin) {
  start(QStringLiteral("MESSAGE hi\r\nSPEED 1\r\nVOLUME 50"));
  // The loop as fast as it can go: a pass every millisecond for one simulated second.
  for (int i = 0; i < 1000; ++i) pass(1);
  const QStringList sent = deviceActions();
  // One cycle per frame (25 per second) at most, each setting speed and volume once.
  EXPECT_GE(sent.size(), 2 * 20);
  EXPECT_LE(sent.size(), 2 * 26);
  EXPECT_LE(window.messages.size(), 26);
}

TEST_F(Runner, IdleRunnerDoesNothingUntilPlayIsPressed) {
  for (int i = 0; i < 100; ++i) pass(1);
  EXPECT_TRUE(mci.commands.isEmpty());
  EXPECT_TRUE(window.events.isEmpty());
  EXPECT_EQ(runner.msToNextCheck(), std::nullopt);
}

TEST_F(Runner, LoopRunsItsBodyTheGivenTimesAndASecondLoopReplacesTheFirst) {
  start(QStringLiteral("LOOP 3\r\nMESSAGE a\r\nEND LOOP\r\nMESSAGE b\r\nEXIT"));
  for (int i = 0; i < 30 && !session.play.quit; ++i) pass();
  EXPECT_EQ(window.messages, QStringList({"A", "A", "A", "B"}));

  session.play.quit = false;
  window.messages.clear();
  start(QStringLiteral("LOOP 3\r\nMESSAGE a\r\nLOOP 2\r\nMESSAGE b\r\nEND LOOP\r\nEND LOOP\r\nEXIT"));
  for (int i = 0; i < 30 && !session.play.quit; ++i) pass();
  // The inner LOOP holds the register: its body runs twice, then both END LOOPs fall through.
  EXPECT_EQ(window.messages, QStringList({"A", "B", "B"}));
}

TEST_F(Runner, TheProgramStartsAgainAfterItsLastCommand) {
  start(QStringLiteral("MESSAGE a\r\nSTOP 0.1 AT 1"));
  for (int i = 0; i < 12; ++i) pass();
  EXPECT_EQ(window.messages, QStringList({"A", "A", "A"}));
}

TEST_F(Runner, ExitWithTheEditorShownOnlyStopsTheMacro) {
  window.shown = true;
  start(QStringLiteral("MESSAGE a\r\nEXIT"));
  pass();
  pass();
  EXPECT_EQ(runner.runState(), kRunIdle);
  EXPECT_EQ(runner.programCounter(), 1);
  EXPECT_FALSE(session.play.quit);
  EXPECT_TRUE(window.events.contains("release"));
  EXPECT_EQ(deviceActions(), QStringList({"pause " + A}));
  EXPECT_EQ(session.play.deviceState, kPaused);
  EXPECT_TRUE(window.events.contains("line:0"));
  EXPECT_TRUE(window.events.contains("line:1"));
  EXPECT_EQ(window.events.last(), "unlock");
}

TEST_F(Runner, ResumesAtTheFirstCommandOfTheSelectedLine) {
  window.selection = 4;
  start(QStringLiteral("MESSAGE a\r\nMESSAGE b\r\n; c\r\n\r\nMESSAGE e\r\nMESSAGE f"));
  EXPECT_EQ(runner.programCounter(), 2);
  pass();
  EXPECT_EQ(window.messages, QStringList{"E"});
}

TEST_F(Runner, ACompileErrorStopsPlaybackAndShowsTheLine) {
  start(QStringLiteral("PLAY 1 TO 2\r\nSPEED 0.005"));
  EXPECT_EQ(runner.runState(), kRunIdle);
  ASSERT_TRUE(window.error);
  EXPECT_EQ(window.error->line, 2);
  EXPECT_EQ(window.error->column, 6);
  EXPECT_TRUE(window.events.contains("release"));
  EXPECT_EQ(window.events.last(), "status:ﾊﾟﾗﾒｰﾀが範囲外です。 Line 2");
  pass();
  EXPECT_EQ(deviceActions(), QStringList({"pause " + A}));  // only the release's pause
}

}  // namespace
