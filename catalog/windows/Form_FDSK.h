#pragma once
// Free space per catalogued disk, largest first; a click shows that disk in the main window.
#include <QStringList>
#include <QWidget>

class QListWidget;

namespace catalog {

class CatalogModel;
class MainWindow;

class Form_FDSK : public QWidget {
  Q_OBJECT
 public:
  Form_FDSK(QWidget* parent, CatalogModel& model, MainWindow& main);
  // Fills the list; false (after the message) when the catalog holds no disk yet.
  bool fill();
  void List1_Click();

  QListWidget* List1 = nullptr;
  QStringList serials;  // of each item; empty for a fixed drive without catalogued videos

 private:
  void refill();

  CatalogModel& model_;
  MainWindow& main_;
};

}  // namespace catalog
