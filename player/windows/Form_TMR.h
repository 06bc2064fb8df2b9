#pragma once
// "お休みタイマーの設定": minutes 0 to 300 with the duration and the end time, whether to keep
// the screen saver away and whether to switch the computer off. OK with at least one minute
// accepts; Cancel and the window's close button both cancel.
#include "player/parts/SleepTimer.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollBar;

namespace player {

class Form_TMR : public QDialog {
  Q_OBJECT
 public:
  // now: the clock for the end-time text; mayPowerOff: whether switching off is offered.
  Form_TMR(QWidget* parent, std::function<QDateTime()> now, bool mayPowerOff);

  void Form_Load(const SleepChoices& stored);
  SleepChoices choices() const;

  QScrollBar* HScroll1;
  QLabel* Label2;  // duration
  QLabel* Label1;  // end time
  QCheckBox* Check1;
  QCheckBox* Check2;
  QLabel* Label3;  // warning
  QPushButton* Cmd_OK;
  QPushButton* Cmd_NO;

 private:
  void HScroll1_Change();
  void Check2_Click();
  void Cmd_OK_Click();
  std::function<QDateTime()> now_;
};

}  // namespace player
