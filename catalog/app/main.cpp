#include "catalog/windows/Form1.h"
#include "platform/qtservices.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  platform::useQtServices();
  catalog::Form1 window;
  if (!window.Form_Load()) return 1;
  return app.exec();
}
