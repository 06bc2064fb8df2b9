#pragma once
// The one QApplication of the catalog's window tests, shared by every test file of the binary.
#include <QApplication>

namespace catalogtest {

inline QApplication& app() {
  static int argc = 1;
  static char name[] = "test";
  static char* argv[] = {name, nullptr};
  // Never destroyed: Qt's own statics are gone by the time a static application would be.
  static auto* a = new QApplication(argc, argv);
  return *a;
}

}  // namespace catalogtest
