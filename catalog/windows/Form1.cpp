#include "catalog/windows/Form1.h"

using namespace Qt::Literals::StringLiterals;

namespace catalog {

Form1::Form1() {
  setObjectName(u"Form1"_s);
  setWindowTitle(u"Orbelle"_s);
  setAccessibleName(u"Orbelle"_s);
}

Form1::~Form1() = default;

void Form1::Form_Load() { resize(345, 600); }

}  // namespace catalog
