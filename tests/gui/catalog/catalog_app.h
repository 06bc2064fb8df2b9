#pragma once
// The one QApplication of the catalog's window tests, shared by every test file of the binary.
#include "tests/support/widget_app.h"

namespace catalogtest {

inline QApplication& app() { return testsupport::widgetApp(); }

}  // namespace catalogtest
