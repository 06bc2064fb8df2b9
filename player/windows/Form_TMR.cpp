/*
 * Lets the user choose sleep-timer settings and hands them back as a value. The caller fills the
 * dialog with Form_Load, runs it, and reads choices() if it was accepted. Both time labels are
 * derived from the scroll bar, so its change handler is the one place that writes them.
 */
#include "player/windows/Form_TMR.h"

#include "player/windows/Controls.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

using namespace Qt::Literals::StringLiterals;

namespace player {

Form_TMR::Form_TMR(QWidget* parent, std::function<QDateTime()> now, bool mayPowerOff)
    : QDialog(parent), now_(std::move(now)) {
  setObjectName(u"Form_TMR"_s);
  setWindowTitle(u"お休みタイマーの設定"_s);
  setFixedSize(330, 190);
  HScroll1 = new QScrollBar(Qt::Horizontal, this);
  nameControl(HScroll1, u"HScroll1"_s, u"分"_s);
  HScroll1->setRange(0, kSleepMaxMinutes);
  HScroll1->setPageStep(10);
  HScroll1->setGeometry(12, 12, 306, 20);
  Label2 = new QLabel(this);
  nameControl(Label2, u"Label2"_s, u"時間"_s);
  Label2->setGeometry(12, 38, 150, 20);
  Label1 = new QLabel(u"終了予定"_s, this);
  nameControl(Label1, u"Label1"_s);
  Label1->setGeometry(168, 38, 150, 20);
  Check1 = new QCheckBox(u"スクリーンセーバーを起動させない"_s, this);
  nameControl(Check1, u"Check1"_s);
  Check1->setGeometry(12, 64, 306, 22);
  Check2 = new QCheckBox(u"電源を切る"_s, this);
  nameControl(Check2, u"Check2"_s);
  Check2->setGeometry(12, 88, 306, 22);
  // Disabling the box is also how mayPowerOff is remembered: Form_Load and choices() both test
  // isEnabled().
  Check2->setEnabled(mayPowerOff);
  Label3 = new QLabel(this);
  nameControl(Label3, u"Label3"_s, u"注意"_s);
  Label3->setGeometry(12, 112, 306, 34);
  Label3->setWordWrap(true);
  Label3->setStyleSheet(u"color: red"_s);
  Cmd_OK = new QPushButton(u"OK"_s, this);
  nameControl(Cmd_OK, u"Cmd_OK"_s);
  Cmd_OK->setGeometry(140, 152, 84, 28);
  Cmd_OK->setDefault(true);
  Cmd_NO = new QPushButton(u"キャンセル"_s, this);
  nameControl(Cmd_NO, u"Cmd_NO"_s);
  Cmd_NO->setGeometry(234, 152, 84, 28);
  connect(HScroll1, &QScrollBar::valueChanged, this, &Form_TMR::HScroll1_Change);
  connect(Check2, &QCheckBox::toggled, this, &Form_TMR::Check2_Click);
  connect(Cmd_OK, &QPushButton::clicked, this, &Form_TMR::Cmd_OK_Click);
  // The close button, Escape and Cancel all end in reject(): the caller cancels.
  connect(Cmd_NO, &QPushButton::clicked, this, &QDialog::reject);
  // The scroll bar starts at 0 without emitting valueChanged, so the labels need this first call.
  HScroll1_Change();
}

// A stored wish to switch off is dropped when that is not offered. setValue limits the minutes to
// the range and emits nothing if the value stays the same; the explicit call then still works out
// the end time from the current clock.
void Form_TMR::Form_Load(const SleepChoices& stored) {
  Check1->setChecked(stored.keepSaverOff);
  Check2->setChecked(Check2->isEnabled() && stored.powerOff);
  HScroll1->setValue(stored.minutes);
  HScroll1_Change();
}

SleepChoices Form_TMR::choices() const {
  return {HScroll1->value(), Check1->isChecked(), Check2->isEnabled() && Check2->isChecked()};
}

void Form_TMR::HScroll1_Change() {
  Label2->setText(sleepDurationText(HScroll1->value()));
  Label1->setText(sleepEndText(now_(), HScroll1->value()));
}

void Form_TMR::Check2_Click() {
  Label3->setText(Check2->isChecked() ? u"作業中のファイルは終了させておいて下さい。"_s : QString());
}

// Zero minutes is refused by keeping the dialog open with the focus on the scroll bar.
void Form_TMR::Cmd_OK_Click() {
  if (HScroll1->value() == 0) {
    HScroll1->setFocus();
    return;
  }
  accept();
}

}  // namespace player
