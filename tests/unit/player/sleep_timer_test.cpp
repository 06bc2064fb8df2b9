// The sleep timer with a fake clock: it counts whatever the loop does, shows the minutes,
// nudges the pointer, ends the player and switches off exactly once.
#include "player/parts/SleepTimer.h"
#include "player/engine/Settings.h"
#include "platform/machine.h"
#include "platform/shell.h"
#include "tests/support/sandbox.h"
#include "tests/support/core_app.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QTimer>
#include <gtest/gtest.h>

using namespace player;

namespace {

// The tests drive the timer by moving a false clock and calling tick by hand. The false machine
// and the timer's callbacks write into one event list, so a single comparison proves both what
// happened and in which order. The fixture ties the two together, and its later() is the usual
// step: advance the clock, then tick once. One test leaves the ticking to the real QTimer, and the
// last sends the switch-off through the platform's own code to a script.
struct FakeMachine : platform::Machine {
  QDateTime clock{QDate(2026, 1, 2), QTime(10, 0, 30)};
  QPoint cursor{100, 100};
  QStringList events;
  // Replaced by a test that needs a refusal or the platform's own switch-off; the event is logged
  // before it runs, so a refused attempt shows too.
  std::function<bool()> switchOff = [] { return true; };
  QPoint cursorPos() override { return cursor; }
  // The pointer really moves here, so the next nudge starts from where the last one left it.
  void setCursorPos(QPoint p) override {
    cursor = p;
    events << QStringLiteral("cursor:%1,%2").arg(p.x()).arg(p.y());
  }
  QDateTime now() override { return clock; }
  double random() override { return 0; }
  bool powerOff() override {
    events << "poweroff";
    return switchOff();
  }
  QString powerOffFailure() override { return QStringLiteral("電源を切るには管理者の認証が必要です (logind: challenge)"); }
};

class Sleep : public ::testing::Test {
 protected:
  FakeMachine machine;
  // Declared after machine because it is built on a reference to it. The callbacks are, in order,
  // the minutes left, the closing and the end.
  SleepTimer timer{machine, [this](qint64 m) { machine.events << QStringLiteral("minutes:%1").arg(m); },
                   [this] { machine.events << "close"; }, [this] { machine.events << "end"; }};
  // However many seconds pass, this is one tick, so a long jump skips the minutes between.
  void later(int seconds) {
    machine.clock = machine.clock.addSecs(seconds);
    timer.tick();
  }
};

TEST_F(Sleep, CountsOnItsOwnOneSecondTimerAndEndsWithoutSwitchingOff) {
  // No playback loop here at all: paused, idle or a macro make no difference.
  ASSERT_TRUE(timer.start(3, true, false));
  EXPECT_TRUE(timer.timer()->isActive());
  EXPECT_EQ(timer.timer()->interval(), 1000);
  timer.tick();
  EXPECT_EQ(machine.events, QStringList({"minutes:3", "cursor:120,120"}));  // odd: +20
  machine.events.clear();
  // 160 seconds are left and still count as minute 3; the part minute is not rounded down.
  later(20);
  EXPECT_TRUE(machine.events.isEmpty());  // same minute: nothing again
  machine.cursor = QPoint(5, 30);
  later(60);
  EXPECT_EQ(machine.events, QStringList({"minutes:2", "cursor:1,10"}));  // -15 becomes 1
  machine.events.clear();
  // The clock is now 20 seconds past the end: minute 1 is never shown, and the overrun reads as 0,
  // not as a negative number. Both coordinates, 1-20 and 10-20, stop at 1.
  later(120);
  EXPECT_EQ(machine.events, QStringList({"minutes:0", "cursor:1,1", "close", "end"}));
  EXPECT_FALSE(timer.running());
  EXPECT_FALSE(timer.timer()->isActive());
}

TEST_F(Sleep, SwitchesOffOnceBetweenClosingAndEnding) {
  ASSERT_TRUE(timer.start(1, false, true));
  EXPECT_TRUE(timer.powersOff());
  later(0);
  EXPECT_EQ(machine.events, QStringList({"minutes:1"}));
  // Exactly 60 seconds after the start is already the end; the two later ticks must add nothing.
  later(60);
  later(60);
  later(3600);
  EXPECT_EQ(machine.events, QStringList({"minutes:1", "minutes:0", "close", "poweroff", "end"}));
}

// A switch-off the system refuses is said to the user, and the player stays to show it.
TEST_F(Sleep, AFailedSwitchOffIsReportedAndThePlayerStays) {
  QStringList reports;
  timer.setPowerOffFailed([&](const QString& text) { reports << text; machine.events << "report"; });
  machine.switchOff = [] { return false; };
  ASSERT_TRUE(timer.start(1, false, true));
  // No tick came before this one and no "minutes:1" is logged: start itself shows nothing.
  later(60);
  EXPECT_EQ(machine.events, QStringList({"minutes:0", "close", "poweroff", "report"}));
  EXPECT_EQ(reports, QStringList{QStringLiteral(
                         "お休みタイマー: 電源を切れませんでした。\n"
                         "電源を切るには管理者の認証が必要です (logind: challenge)")});
  EXPECT_FALSE(timer.running());
  // A switch-off that went out ends the player as before, with no report.
  machine.events.clear();
  machine.switchOff = [] { return true; };
  ASSERT_TRUE(timer.start(1, false, true));
  later(60);
  EXPECT_EQ(machine.events, QStringList({"minutes:0", "close", "poweroff", "end"}));
  EXPECT_EQ(reports.size(), 1);
}

TEST_F(Sleep, CancelAndZeroMinutesStartNothing) {
  EXPECT_FALSE(timer.start(0, false, true));
  EXPECT_FALSE(timer.running());
  ASSERT_TRUE(timer.start(2, false, true));
  timer.cancel();
  EXPECT_FALSE(timer.timer()->isActive());
  // Ticked by hand well past the two minutes, so cancelling has to hold in tick itself and not
  // just stop the QTimer.
  later(3600);
  EXPECT_TRUE(machine.events.isEmpty());
  ASSERT_TRUE(timer.start(999, false, false));  // more than the dialog allows: 300
  EXPECT_EQ(*timer.endTime(), machine.clock.addSecs(300 * 60));
}

TEST_F(Sleep, TheRealTimerFiresWhileNothingElseRuns) {
  testsupport::coreApp();
  ASSERT_TRUE(timer.start(1, false, false));
  timer.timer()->setInterval(1);  // the same timer, faster
  // Already past the end, so the first firing is enough to finish.
  machine.clock = machine.clock.addSecs(120);
  EXPECT_TRUE(testsupport::waitFor([&] { return machine.events.contains("end"); }));
}

TEST(SleepTexts, DurationAndEndTime) {
  struct Case { int minutes; const char16_t* duration; const char16_t* end; };
  const QDateTime now(QDate(2026, 1, 2), QTime(11, 40, 10));
  // The end is on a twelve-hour clock with noon as 0: 11:40 plus 45 minutes is 12:25, shown as 0 時
  // 25 分. The hours part appears from 60 minutes on and keeps a zero minute.
  for (const Case& c : {Case{45, u" 45 分", u"終了予定 0 時 25 分"},
                        Case{90, u" 1 時間 30 分", u"終了予定 1 時 10 分"},
                        Case{300, u" 5 時間 0 分", u"終了予定 4 時 40 分"},
                        Case{0, u" 0 分", u"終了予定 11 時 40 分"}}) {
    EXPECT_EQ(sleepDurationText(c.minutes), QString::fromUtf16(c.duration)) << c.minutes;
    EXPECT_EQ(sleepEndText(now, c.minutes), QString::fromUtf16(c.end)) << c.minutes;
  }
}

TEST(SleepChoicesFile, ClampedOnReadingAndWrittenAsTheDialogWrites) {
  // The number carries a leading space, as it is written, and the switch-off key is absent, which
  // has to read as false.
  QMap<QString, QString> file{{settings::kSleepTimer, QStringLiteral(" 900")},
                              {settings::kSleepNotSvr, QStringLiteral("1")}};
  auto reader = [&](const QString& k) { return file.value(k); };
  SleepChoices c = readSleepChoices(reader);
  EXPECT_EQ(c.minutes, 300);
  EXPECT_TRUE(c.keepSaverOff);
  EXPECT_FALSE(c.powerOff);
  file[settings::kSleepTimer] = QStringLiteral("-5");
  EXPECT_EQ(readSleepChoices(reader).minutes, 0);

  c = {45, false, true};
  EXPECT_TRUE(writeSleepChoices(c, [&](const QString& k, const QString& v) { file[k] = v; return true; }));
  EXPECT_EQ(file[settings::kSleepTimer], QStringLiteral(" 45"));
  EXPECT_EQ(file[settings::kSleepPoff], QStringLiteral("1"));
  EXPECT_EQ(file[settings::kSleepNotSvr], QStringLiteral("0"));
  EXPECT_FALSE(writeSleepChoices(c, [&](const QString& k, const QString&) {
    return k != settings::kSleepPoff;  // one write fails: reported
  }));
}

// The machine's real switch-off with QO_POWEROFF standing in for it: reached exactly once.
TEST(SleepPowerOff, ReachesTheOverrideCommandOnce) {
  testsupport::SandBoxDir box;
  const QString log = box.file(QStringLiteral("off.log"));
  // Appends, so a second run would leave a second line instead of hiding behind the first.
  const QString script = box.write(QStringLiteral("off.sh"), "#!/bin/sh\necho off >> \"$1\"\n");
  QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("QO_POWEROFF", (script + QStringLiteral(" ") + log).toUtf8());
  FakeMachine machine;
  int calls = 0;
  machine.switchOff = [&] {
    ++calls;
    return platform::shell::powerOff();
  };
  // No callbacks at all: the timer has to reach the switch-off without them.
  SleepTimer timer{machine, {}, {}, {}};
  ASSERT_TRUE(timer.start(1, false, true));
  // The first pass reaches the one-minute end; the other four check that it does not fire again.
  for (int i = 0; i < 5; ++i) {
    machine.clock = machine.clock.addSecs(60);
    timer.tick();
  }
  EXPECT_EQ(calls, 1);
  // The script may finish after the call returns, so its output is waited for before it is read.
  EXPECT_TRUE(testsupport::waitFor([&] { return QFile(log).size() > 0; }));
  QFile f(log);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("off\n"));
  // The environment belongs to the whole process, so the override must not reach later tests.
  qunsetenv("QO_POWEROFF");
}

}  // namespace
