#pragma once
// "再生ファイルの設定": what the screen saver plays (one file over and over, or the videos of a
// folder shuffled), whether it switches the computer off after some minutes, and the help
// text's screen-saver section. OK saves into the saver's settings file and closes.
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace player {

class Form_SET : public QDialog {
  Q_OBJECT
 public:
  // iniFile, helpFile: Windows paths of the settings file and the help text; section: the
  // program name; mayPowerOff: whether switching off is offered.
  Form_SET(const QString& iniFile, const QString& section, const QString& helpFile,
           bool mayPowerOff, QWidget* parent = nullptr);

  void Form_Load();
  void Opt_MODE_Click(int index);
  void Cmd_DLG_Click(int index);
  void Tex_FILE_Change(int index);
  void Check_TMR_Click();
  void Cmd_OK_Click();

  QRadioButton* Opt_MODE[2];
  QLineEdit* Tex_FILE[2];
  QPushButton* Cmd_DLG[2];
  QLabel* Lab_MES;
  QCheckBox* Check_TMR;
  QLineEdit* Tex_TMR;
  QLabel* Label_TMR;
  QLabel* Label_TMR2;
  QPlainTextEdit* Tex_SETUMEI;
  QPushButton* Cmd_OK;

 private:
  QString ini_;
  QString section_;
  QString help_;
};

}  // namespace player
