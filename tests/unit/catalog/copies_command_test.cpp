// The copies on the command line: from the catalog's files and the index alone, with a disk
// on the shelf; the message and status when the catalog cannot be read.
#include "catalog/logic/CopiesCommand.h"
#include "tests/support/catalog_sandbox.h"
#include "tests/unit/catalog/print_fixture.h"

#include <gtest/gtest.h>

namespace fp = common::fingerprint;
using printfixture::made;

namespace {

class CopiesCommand : public catalogtest::CatalogSandbox {
 protected:
  void SetUp() override {
    // Disk D (serial 0000D15C) is in its drive; disk 0000BBBB is on the shelf.
    setDrives({{'C', "FIX", "0000C0DE"}, {'D', "FIX", "0000D15C"}});
    useCatalogFolder();
    box.write(driveRelative('C') + "/Cat/Disk_Ent.ini",
              "[FIX]\r\n0000D15C=101MOVIES\r\n0000BBBB=101BACKUP\r\n[REMOVE]\r\n");
    info("0000D15C/Films/Trip.txt", made({1, 60}));
    info("0000D15C/Films/Alone.txt", made({3, 60}));
    info("0000BBBB/Old/Trip small.txt", made({1, 57, 3, 0, 5, 1, 2000}));
    info("0000BBBB/Old/Other.txt", made({4, 60}));
    setting.catalogFolder = catalogFolder();
    setting.section = "QUORVIX";
  }
  void info(const QString& rel, const fp::Fingerprint& p) {
    box.write(driveRelative('C') + "/Cat/" + rel,
              "[AVI]\r\nframes=5\r\n[QUORVIX]\r\nprint=" + fp::toLine(p).toLatin1() + "\r\n");
  }
  int run(const QStringList& args) {
    out.clear();
    err.clear();
    QTextStream o(&out), e(&err);
    const int status = catalog::runCopiesCommand(args, setting, o, e);
    o.flush();
    e.flush();
    return status;
  }
  catalog::CopiesSetting setting;
  QString out, err;
};

}  // namespace

TEST_F(CopiesCommand, CopiesAndSinglesWithADiskOnTheShelf) {
  EXPECT_TRUE(catalog::isCopiesCommand({"--copies", "D:\\Films\\Trip.avi"}));
  EXPECT_FALSE(catalog::isCopiesCommand({"D:\\Films\\Trip.avi"}));
  EXPECT_FALSE(catalog::isCopiesCommand({}));

  ASSERT_EQ(run({"--copies", "D:\\Films\\Trip.avi"}), 0) << err.toStdString();
  EXPECT_EQ(out, "0000BBBB\tBACKUP\t\\Old\\Trip small\tsimilar\n");
  // Windows paths know no letter case.
  ASSERT_EQ(run({"--copies", "d:\\FILMS\\trip.mp4"}), 0);
  EXPECT_EQ(out, "0000BBBB\tBACKUP\t\\Old\\Trip small\tsimilar\n");
  // The copy on the shelf finds the one in the drive, with its letter.
  ASSERT_EQ(run({"--single"}), 0);
  EXPECT_EQ(out, "0000BBBB\tBACKUP\t\\Old\\Other\n0000D15C\tMOVIES\tD:\\Films\\Alone\n");
  ASSERT_EQ(run({"--single", "0000d15c"}), 0);
  EXPECT_EQ(out, "0000D15C\tMOVIES\tD:\\Films\\Alone\n");
  EXPECT_TRUE(err.isEmpty());
}

TEST_F(CopiesCommand, WhatCannotBeReadIsSaidWithStatusOne) {
  EXPECT_EQ(run({"--copies", "D:\\Films\\Unknown.avi"}), 1);
  EXPECT_TRUE(out.isEmpty());
  EXPECT_FALSE(err.isEmpty());
  EXPECT_EQ(run({"--copies"}), 2);
  EXPECT_EQ(run({"--copies", "not a path"}), 2);
  setting.catalogFolder = "C:\\Nothing\\";
  EXPECT_EQ(run({"--single"}), 1);
  EXPECT_TRUE(err.contains("C:\\Nothing\\")) << err.toStdString();
  setting.catalogFolder.clear();
  EXPECT_EQ(run({"--single"}), 1);
}
