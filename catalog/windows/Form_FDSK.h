#pragma once
// Free space per catalogued disk, largest first; a click shows that disk in Form1.
#include <QStringList>
#include <QWidget>

class QListWidget;

namespace catalog {

class Form1;

class Form_FDSK : public QWidget {
  Q_OBJECT
 public:
  explicit Form_FDSK(Form1& main);
  // Fills the list; false (after the message) when the catalog holds no disk yet.
  bool fill();
  void List1_Click();

  QListWidget* List1 = nullptr;
  QStringList serials;  // of each item; empty for a fixed drive without catalogued videos

 private:
  Form1& main_;
};

}  // namespace catalog
