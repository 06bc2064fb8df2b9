#include "catalog/windows/Form1.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

TEST(CatalogWindow, OpensWithItsNameAndTitle) {
  int argc = 1;
  char name[] = "test";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  catalog::Form1 w;
  w.Form_Load();
  w.show();
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.objectName(), u"Form1");
  EXPECT_EQ(w.windowTitle(), u"Orbelle");
}

}  // namespace
