#include "catalog/windows/Form1.h"
#include "platform/qtservices.h"
#include "platform/termination.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  platform::useQtServices();
  catalog::Form1 window;
  if (!window.Form_Load()) return 1;
  // An end request of the desktop or the terminal closes the window as its close box does.
  platform::onTermination([&window](int) { window.close(); });
  return app.exec();
}
