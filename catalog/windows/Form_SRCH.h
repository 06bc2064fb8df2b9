#pragma once
// The search window: words in file names and comment words of every catalogued video, with
// every medium absent. Results appear as they are found; a click reveals the video in the
// main window.
#include "catalog/logic/Search.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QTimer;

namespace catalog {

class CatalogModel;
class MainWindow;

class Form_SRCH : public QWidget {
  Q_OBJECT
 public:
  Form_SRCH(QWidget* parent, CatalogModel& model, MainWindow& main);

  void Cmd_SRCH_Click();
  void Check1_Click(int index);
  void Opt_SRT_Click();
  void Cmd_DEL_Click();
  void List2_Click(QListWidgetItem* item);
  bool searching() const { return search_.running(); }

  QCheckBox* Chk_FIL = nullptr;
  QCheckBox* Chk_CMT = nullptr;
  QLineEdit* Tex_SRCH[2] = {};
  QCheckBox* Check1[2] = {};
  QRadioButton* Opt_SRT[2] = {};
  QPushButton* Cmd_SRCH = nullptr;
  QListWidget* List2 = nullptr;
  QPushButton* Cmd_DEL = nullptr;
  QPushButton* Cmd_EXT = nullptr;
  QString joinMode;  // empty, "OR" or "AND"

 Q_SIGNALS:
  void searchEnded();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void stepSearch();
  void addHit(const SearchHit& hit);
  bool byFolder() const;

  CatalogModel& model_;
  MainWindow& main_;
  CatalogSearch search_;
  QTimer* stepper_ = nullptr;
};

}  // namespace catalog
