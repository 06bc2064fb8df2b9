// The sleep timer from the window (QO_SHOTS names a folder for a picture of its dialog): the box opens its dialog; OK starts the countdown with the
// minutes on the box; Cancel and the close button leave it off; at zero the player ends and,
// when chosen, the machine is switched off once.
#include "player/windows/Fm_MCI.h"
#include "player/windows/Form_TMR.h"
#include "player/engine/Settings.h"
#include "player/app/QUORVIX.h"
#include "platform/dialogs.h"
#include "platform/program.h"
#include "tests/support/sandbox.h"
#include "window_test.h"

#include <QApplication>
#include <QFile>
#include <gtest/gtest.h>

using namespace player;

namespace {

// Tests the sleep timer on a clock that stands still until a test moves it: time passes by setting
// the clock forward and calling tick(), so no test waits for real minutes. Switching off the
// machine is only counted, and reported as successful. The dialog is reached by clicking
// Check_TMR, and its outcome is read back from the timer, the box and the settings.
struct FakeMachine : platform::Machine {
  QDateTime clock{QDate(2026, 1, 2), QTime(22, 50, 0)};
  int powerOffs = 0;
  QPoint cursorPos() override { return {200, 200}; }
  void setCursorPos(QPoint) override {}
  QDateTime now() override { return clock; }
  double random() override { return 0; }
  bool powerOff() override { return ++powerOffs, true; }
};

class Timer : public playertest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    window = std::make_unique<Fm_MCI>(session, machine);
    window->onLoopLeft = [this](int code) { leftWith = code; };
    window->mayPowerOff = [this] { return offered; };
    window->Form_Load();
    window->show();
    window->Check_TMR->setEnabled(true);
  }
  void TearDown() override {
    window.reset();
    WindowTest::TearDown();
  }
  Form_TMR* openDialog() {
    window->Check_TMR->click();
    return window->findChild<Form_TMR*>();
  }

  FakeMachine machine;
  bool offered = true;
  Session session{realMciBackend(), StartFlags{}};
  std::unique_ptr<Fm_MCI> window;
  std::optional<int> leftWith;
};

TEST_F(Timer, OkStartsTheCountdownAndTheBoxShowsTheMinutes) {
  settings::write(settings::kSleepTimer, QStringLiteral(" 1000"));  // edited by hand: 300
  Form_TMR* d = openDialog();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(window->Check_TMR->isChecked());
  EXPECT_TRUE(window->Check_TMR->icon().isNull());
  // The stored 1000 is above the bar's range and is held at 300, shown as 300 / 60 = 5 hours 0
  // minutes.
  EXPECT_EQ(d->HScroll1->value(), 300);
  EXPECT_EQ(d->Label2->text(), QStringLiteral(" 5 時間 0 分"));
  d->HScroll1->setValue(45);
  EXPECT_EQ(d->Label2->text(), QStringLiteral(" 45 分"));
  // The fake clock says 22:50; 45 minutes later is 23:35, shown on a twelve-hour clock as 11:35.
  EXPECT_EQ(d->Label1->text(), QStringLiteral("終了予定 11 時 35 分"));
  d->Check2->click();
  EXPECT_EQ(d->Label3->text(), QStringLiteral("作業中のファイルは終了させておいて下さい。"));
  if (const QString shots = qEnvironmentVariable("QO_SHOTS"); !shots.isEmpty()) {
    EXPECT_TRUE(d->grab().save(shots + QStringLiteral("/Form_TMR.png")));  // a picture to look at
  }
  d->Cmd_OK->click();
  EXPECT_FALSE(d->isVisible());
  EXPECT_TRUE(window->sleepTimer().running());
  EXPECT_TRUE(window->sleepTimer().powersOff());
  EXPECT_EQ(window->Check_TMR->text(), QStringLiteral("45"));
  EXPECT_TRUE(window->Check_TMR->styleSheet().contains(QStringLiteral("#ff0000")));
  EXPECT_EQ(settings::readNumber(settings::kSleepTimer), 45);
  EXPECT_EQ(settings::read(settings::kSleepPoff), QStringLiteral("1"));
  EXPECT_EQ(settings::read(settings::kSleepNotSvr), QStringLiteral("0"));

  // Nothing plays: the countdown still runs and ends the player, switching off once.
  machine.clock = machine.clock.addSecs(10 * 60);
  window->sleepTimer().tick();
  // 45 minutes less the 10 that passed. The 35 added next bring it to zero.
  EXPECT_EQ(window->Check_TMR->text(), QStringLiteral("35"));
  machine.clock = machine.clock.addSecs(35 * 60);
  window->sleepTimer().tick();
  // A second tick at zero must not switch the machine off again.
  window->sleepTimer().tick();
  EXPECT_EQ(machine.powerOffs, 1);
  EXPECT_EQ(leftWith, 0);
}

TEST_F(Timer, ZeroMinutesStaysCancelAndTheCloseButtonLeaveItOff) {
  offered = false;
  Form_TMR* d = openDialog();
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(d->Check2->isEnabled());  // logind says no: not offered
  d->HScroll1->setValue(0);
  d->Cmd_OK->click();
  // With zero minutes OK starts nothing and the dialog stays open.
  EXPECT_TRUE(d->isVisible());
  d->close();  // the window's close button
  EXPECT_FALSE(window->Check_TMR->isChecked());
  EXPECT_FALSE(window->sleepTimer().running());
  EXPECT_FALSE(window->Check_TMR->icon().isNull());

  d = openDialog();
  ASSERT_NE(d, nullptr);
  d->HScroll1->setValue(5);
  d->Cmd_NO->click();
  EXPECT_FALSE(window->Check_TMR->isChecked());
  EXPECT_FALSE(window->sleepTimer().running());
  // Neither the refused OK, nor the close button, nor Cancel may store the minutes.
  EXPECT_TRUE(settings::read(settings::kSleepTimer).isEmpty());  // nothing saved
}

TEST_F(Timer, UntickingTheBoxStopsTheCountdown) {
  Form_TMR* d = openDialog();
  ASSERT_NE(d, nullptr);
  d->HScroll1->setValue(1);
  d->Cmd_OK->click();
  ASSERT_TRUE(window->sleepTimer().running());
  window->Check_TMR->click();
  EXPECT_FALSE(window->sleepTimer().running());
  EXPECT_TRUE(window->Check_TMR->text().isEmpty());
  // An hour is far beyond the one minute set, so a countdown still running would end the player at
  // this tick.
  machine.clock = machine.clock.addSecs(3600);
  window->sleepTimer().tick();
  EXPECT_FALSE(leftWith.has_value());
}

}  // namespace
