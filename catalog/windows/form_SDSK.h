#pragma once
// The disk order window: moves disks up and down within their section of Disk_Ent.ini.
#include <QStringList>
#include <QWidget>

class QListWidget;
class QPushButton;

namespace catalog {

class CatalogModel;
class MainWindow;

class form_SDSK : public QWidget {
  Q_OBJECT
 public:
  form_SDSK(QWidget* parent, CatalogModel& model, MainWindow& main);

  void List1_Click();
  void Cmd_MOV_Click(int index);  // 0 up, 1 down
  // Writes the new order (re-reading the file first), rebuilds the catalog list and closes.
  // False, with a message, when the file could not be written (the window stays open).
  bool Cmd_OK_Click();

  QListWidget* List1 = nullptr;
  QStringList lines;  // the file line of each shown item
  QPushButton* Cmd_MOV[2] = {};
  QPushButton* Cmd_OK = nullptr;   // "適用"
  QPushButton* Cmd_CAN = nullptr;

 private:
  void reload();  // the disks in the order of Disk_Ent.ini

  CatalogModel& model_;
  MainWindow& main_;
};

}  // namespace catalog
