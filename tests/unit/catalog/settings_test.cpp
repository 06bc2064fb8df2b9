/*
 * Writes settings and checks both the text of ORBELLE.ini and the values read back. The program
 * identity decides the folder, file name and section, so it is set before the first write and
 * cleared at the end.
 */
#include "catalog/store/Settings.h"

#include "platform/codepage.h"
#include "platform/program.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

namespace {

TEST(CatalogSettings, KeysLandInTheProgramSectionBesideTheProgram) {
  testsupport::SandBoxDir box;
  platform::setProgramIdentity(box.path(), QStringLiteral("ORBELLE"));
  catalog::settings::write(QStringLiteral("Catalog"), QStringLiteral("C:\\Cat\\"));
  catalog::settings::write(QStringLiteral("top"), QStringLiteral(" 120"));
  EXPECT_EQ(platform::codepage::fromCp932(box.read(QStringLiteral("ORBELLE.ini"))),
            u"[ORBELLE]\r\nCatalog=C:\\Cat\\\r\ntop= 120\r\n");
  EXPECT_EQ(catalog::settings::read(QStringLiteral("catalog")), u"C:\\Cat\\");
  // The blank in " 120" stays in the file but does not disturb the number.
  EXPECT_EQ(catalog::settings::readNumber(QStringLiteral("top")), 120);
  EXPECT_EQ(catalog::settings::readNumber(QStringLiteral("missing")), 0);
  platform::setProgramIdentity({}, {});
}

}  // namespace
