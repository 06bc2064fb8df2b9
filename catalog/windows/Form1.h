#pragma once
// The catalog's main window. Each concern of the window lives in a source file of its own
// (Form1_*.cpp) that builds its controls and holds its handlers; the logic they call is in
// catalog/store and catalog/logic.
#include <QWidget>

namespace catalog {

class Form1 : public QWidget {
  Q_OBJECT
 public:
  Form1();
  ~Form1() override;

  void Form_Load();
};

}  // namespace catalog
