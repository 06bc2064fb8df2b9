// The sleep timer's box on the panel and its dialog.
#include "player/windows/Fm_MCI.h"
#include "player/windows/Form_TMR.h"

#include "player/engine/Settings.h"
#include "player/parts/ScreenSaverHold.h"
#include "common/File_Manage.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/program.h"
#include "platform/shell.h"

#include <QCheckBox>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace player {
namespace {

// The box's picture while no timer runs: a crescent moon.
QIcon moonIcon() {
  QPixmap pm(18, 18);
  // A new pixmap holds undefined pixels, so it is cleared before drawing.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath moon;
  moon.addEllipse(QRectF(2, 2, 14, 14));
  QPainterPath bite;
  bite.addEllipse(QRectF(6, 0, 13, 13));
  // The crescent is a 14 pixel disc less a 13 pixel disc shifted right and up, which leaves the
  // lower left edge.
  p.fillPath(moon.subtracted(bite), QColor(230, 190, 40));
  return QIcon(pm);
}

}  // namespace

// Creates the box, the sleep timer with its callbacks and the once-a-second check that keeps the
// screen saver away.
void Fm_MCI::buildTimerControls() {
  Check_TMR = new QCheckBox(this);
  nameControl(Check_TMR, u"Check_TMR"_s, u"お休みタイマー"_s);
  Check_TMR->setToolTip(u"お休みタイマー"_s);
  Check_TMR->setIcon(moonIcon());
  Check_TMR->setEnabled(false);
  // Kept as a function so that it is asked each time the dialog opens, not once at the start.
  mayPowerOff = [] { return platform::shell::canPowerOff(); };
  sleep_ = new SleepTimer(
      machine_, [this](qint64 minutes) { showMinutesLeft(minutes); },
      [this] { pb_.closeDevice(); },
      [this] { close(); }, this);
  sleep_->setPowerOffFailed([this](const QString& text) {
    // The box goes back to its off state before the message appears.
    showTimerOff();
    platform::dialogs::msgBox(text, platform::dialogs::OkOnly, u"お休みタイマー"_s);
  });
  // clicked, not toggled: the setChecked(false) in showTimerOff then does not call the handler
  // again.
  connect(Check_TMR, &QCheckBox::clicked, this, &Fm_MCI::Check_TMR_Click);
  saverHold = std::make_shared<ScreenSaverHold>(sessionInhibitBus());
  auto* hold = new QTimer(this);
  hold->setObjectName(u"saverHoldTimer"_s);
  connect(hold, &QTimer::timeout, this, [this] {
    // The state is polled, so the hold follows a start or stop of playing within about a second.
    // The player running as a screen saver itself does not count as playing.
    saverHold->setPlaying(!play.screenSaver && play.deviceState == kDevicePlaying);
  });
  hold->start(1000);
}

void Fm_MCI::showMinutesLeft(qint64 minutes) { Check_TMR->setText(QString::number(minutes)); }

// The box shows the moon while off and the minutes left while the timer runs.
void Fm_MCI::showTimerOff() {
  // Also called when no timer was started, as after a cancelled dialog.
  sleep_->cancel();
  Check_TMR->setChecked(false);
  Check_TMR->setText(QString());
  Check_TMR->setStyleSheet(QString());
  Check_TMR->setIcon(moonIcon());
}

// Unticking stops the timer. Ticking only opens the dialog; the timer starts in the finished
// handler below, and showTimerOff takes the tick back if it does not.
void Fm_MCI::Check_TMR_Click() {
  if (!Check_TMR->isChecked()) {
    showTimerOff();
    Pic_POSP->setFocus();
    return;
  }
  Check_TMR->setIcon(QIcon());
  Pic_POSP->setFocus();
  auto* dialog = new Form_TMR(this, [this] { return machine_.now(); }, mayPowerOff());
  // The dialog deletes itself after closing; the handler reads its choices before that happens.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->Form_Load(readSleepChoices(settings::read));
  connect(dialog, &QDialog::finished, this, [this, dialog](int result) {
    const SleepChoices c = dialog->choices();
    // The test order matters: start() is called only for an accepted dialog, and its refusal is
    // treated like Cancel.
    if (result != QDialog::Accepted || !sleep_->start(c.minutes, c.keepSaverOff, c.powerOff)) {
      showTimerOff();  // Cancel, Escape and the close button alike
      return;
    }
    Check_TMR->setStyleSheet(c.powerOff ? u"QCheckBox { color: #ff0000; }"_s
                                        : u"QCheckBox { color: black; }"_s);
    Check_TMR->setText(QString::number(c.minutes));
    // A failed save is reported but does not stop the timer, which is already running.
    const bool saved = writeSleepChoices(c, [](const QString& key, const QString& value) {
      return platform::profile::writeString(common::App_INI_Host(),
                                            platform::programBaseName(), key, value);
    });
    if (!saved) platform::dialogs::msgBox(u"お休みタイマーの設定を保存できませんでした。"_s);
  });
  // open() returns at once, so nothing after it may count on the user's answer.
  dialog->open();
}

}  // namespace player
