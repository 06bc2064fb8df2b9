#pragma once
// Registering removable disks (and naming fixed ones): the drives, the registered disks, and
// "登録", "変更", "削除" for the chosen one.
#include "catalog/logic/DiskRegistry.h"
#include "common/File_Manage.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace catalog {

class CatalogModel;
class MainWindow;

class Form_RDSK : public QWidget {
  Q_OBJECT
 public:
  Form_RDSK(QWidget* parent, CatalogModel& model, MainWindow& main);

  void fillDrives();
  void fillRegistered();
  void List1_Click();  // a drive (also "更新")
  void List2_Click();  // a registered disk
  void Cmd_LAB_Click();
  void Tex_CAT_Click();
  void Cmd_REG_Click(int index);  // 2 register, 1 rename, 0 remove

  QListWidget* List1 = nullptr;
  QListWidget* List2 = nullptr;
  QGroupBox* Frame2 = nullptr;
  QLineEdit* Tex_TYP = nullptr;
  QLabel* Lab_HSNO = nullptr;
  QLineEdit* Tex_CAT = nullptr;
  QLineEdit* Tex_REG = nullptr;
  QLabel* Lab_NIC = nullptr;
  QLabel* Lab_REG = nullptr;
  QLabel* Label5 = nullptr;
  QPushButton* Cmd_LAB = nullptr;
  QPushButton* Cmd_NEW = nullptr;
  QPushButton* Cmd_REG[3] = {};
  QPushButton* Cmd_EXT = nullptr;
  common::TextWorkList List_NONSORT;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void setKind(const QString& kind);
  void offerLabel(const QString& label);  // "ﾗﾍﾞﾙ取得" offers it; empty: nothing to offer
  void showDisk(const QString& serial);  // catalog folder, nickname, buttons
  void registeredNickname();             // enables "変更" as the text changes
  void greyList(QListWidget* grey, QListWidget* white);
  void registerDisk();
  void renameDisk();
  void removeDisk();

  CatalogModel& model_;
  MainWindow& main_;
  // What the lists show, row by row, and the disk chosen in them: the window acts on these,
  // never on what its boxes and labels say.
  QStringList driveLetters_;
  QList<RegisteredDisk> registered_;
  struct Chosen {
    QString kind;        // "FIX", "REMOVE" or empty
    QString serial;
    QString registered;  // its nickname in Disk_Ent.ini; empty when not registered
    QString label;       // the volume label offered by "ﾗﾍﾞﾙ取得"
  } chosen_;
};

}  // namespace catalog
