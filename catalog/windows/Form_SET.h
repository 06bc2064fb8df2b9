#pragma once
// "設定": the bar colours and scales, the mark and comment lists, the removable-disk monitor with
// one box per removable drive, the start-up position and the drag comment. Nothing is saved
// before "ＯＫ", which writes every key at once, hands the values to the main window, renews the
// information window and redraws the grid. The window is modeless and ends with either button.
#include "catalog/logic/ChoiceList.h"

#include <QList>
#include <QWidget>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace catalog {

class Canvas;
class CatalogModel;
class MainWindow;

class Form_SET : public QWidget {
  Q_OBJECT
 public:
  Form_SET(QWidget* parent, CatalogModel& model, MainWindow& main);

  void Form_Load();
  void Cmd_OK_Click(int index);  // 1 "ＯＫ", 0 "ｷｬﾝｾﾙ"
  void Option1_Click(int index);
  void HScroll1_Change(int index);
  void List_Click(int index);
  void Tex_Change(int index);
  void Cmd_ADD_Click(int index);  // 0 and 1 "追加", 2 "変更"
  void Cmd_DEL_Click(int index);
  void Cmd_UP_Click(int index);
  void Cmd_DWN_Click(int index);
  void Option2_Click(int index);
  void Chk_DRV_Click();
  void Check1_Click();
  void Cmd_DRG_Click();
  void Img_HAN_Click();

  // The working copy of the colours: file name, time bar, size bar.
  int32_t colours[3] = {};
  const ChoiceList& list(int index) const { return lists_[index]; }

  QGroupBox* Frame1 = nullptr;  // "マーク"
  QGroupBox* Frame2 = nullptr;  // "コメント"
  QGroupBox* Frame3 = nullptr;  // "タイトル"
  QGroupBox* Frame4 = nullptr;  // "リムーバブルディスクの挿入チェック"
  QListWidget* List[2] = {};
  QLineEdit* Tex[2] = {};
  QPushButton* Cmd_ADD[3] = {};
  QPushButton* Cmd_DEL[2] = {};
  QPushButton* Cmd_UP[2] = {};
  QPushButton* Cmd_DWN[2] = {};
  QRadioButton* Option1[3] = {};
  QScrollBar* HScroll1[3] = {};
  QLabel* Label1[3] = {};
  Canvas* Picture1 = nullptr;
  QLineEdit* Tex_BAR[2] = {};
  QLabel* Label2[2] = {};
  QRadioButton* Option2[2] = {};
  QLineEdit* Tex_TMR = nullptr;
  QList<QCheckBox*> Chk_DRV;  // one per removable drive
  QString driveLetters;       // of Chk_DRV, in order
  QCheckBox* Check2 = nullptr;
  QCheckBox* Check1[2] = {};
  QCheckBox* Chk_DRG = nullptr;
  QLineEdit* Tex_DRG = nullptr;
  QLineEdit* Tex_TYP = nullptr;  // the kinds of video, extensions separated by blanks
  QComboBox* Combo_STP = nullptr;  // the frames of a strip (options::kStripChoices)
  QPushButton* Cmd_DRG = nullptr;
  QPushButton* Cmd_OK[2] = {};
  QLabel* Img_HAN = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void buildLists();
  void buildColours();
  void buildMonitor();
  void buildRest();
  void layOut();
  void fillDrives();
  void showList(int index);  // the list box and its buttons from the list
  void drawPreview();
  int selectedColour() const;

  CatalogModel& model_;
  MainWindow& main_;
  ChoiceList lists_[2] = {ChoiceList(ChoiceList::Marks, {}), ChoiceList(ChoiceList::Comments, {})};
  bool loading_ = false;
  bool focusing_ = false;  // a list is taking the focus
};

}  // namespace catalog
