#pragma once
// What a test of a player window starts from: one application for the whole binary, the
// program's identity in a sandbox folder, and message boxes answered by script.
#include "platform/dialogs.h"
#include "platform/program.h"
#include "tests/support/sandbox.h"
#include "tests/support/widget_app.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace playertest {

class WindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testsupport::widgetApp(); }
  void SetUp() override { platform::setProgramIdentity(box.path(), QStringLiteral("QUORVIX")); }
  void TearDown() override { platform::setProgramIdentity({}, {}); }

  testsupport::SandBoxDir box;
  platform::dialogs::ScriptedDialogs dialogs;
};

}  // namespace playertest
