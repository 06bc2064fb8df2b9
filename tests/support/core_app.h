#pragma once
// The one QCoreApplication of a test program without widgets, made by the first test that asks
// for it and shared by every test file of the binary (widget programs use widgetApp()).
#include <QCoreApplication>

namespace testsupport {

inline QCoreApplication& coreApp() {
  static int argc = 1;
  static char name[] = "test";
  static char* argv[] = {name, nullptr};
  // Never destroyed: a static application would be torn down after Qt's own statics.
  static auto* app = new QCoreApplication(argc, argv);
  return *app;
}

}  // namespace testsupport
