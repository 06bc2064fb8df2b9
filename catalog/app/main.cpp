#include "catalog/windows/Form1.h"
#include "platform/qtservices.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  platform::useQtServices();
  catalog::Form1 window;
  window.Form_Load();
  window.show();
  return app.exec();
}
