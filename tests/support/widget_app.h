#pragma once
// The one QApplication of a widget test program (link Qt6::Widgets), made by the first test
// that asks for it and shared by every test file of the binary.
#include <QApplication>

namespace testsupport {

inline QApplication& widgetApp() {
  static int argc = 1;
  static char name[] = "test";
  static char* argv[] = {name, nullptr};
  // Never destroyed: a static application would be torn down after Qt's own statics and
  // crash at exit.
  static auto* app = new QApplication(argc, argv);
  return *app;
}

}  // namespace testsupport
