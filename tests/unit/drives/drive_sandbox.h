#pragma once
// A program folder of the test's own with a drive table file that lists only the test's
// drives, each a folder of the sandbox.
#include "common/File_Manage.h"
#include "platform/codepage.h"
#include "platform/program.h"
#include "tests/support/sandbox.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <gtest/gtest.h>

namespace drivetest {

inline QString u(const char16_t* s) { return QString::fromUtf16(s); }

class DriveSandbox : public ::testing::Test {
 protected:
  testsupport::SandBoxDir box;

  DriveSandbox() {
    platform::setProgramIdentity(box.mkdir("prog"), "QUORVIX");
    platform::setEndProgramHandler([](int code) { throw platform::ProgramEnded{code}; });
    common::ResetDriveState();
  }
  ~DriveSandbox() override {
    platform::setProgramIdentity({}, {});
    platform::setEndProgramHandler(nullptr);
    common::ResetDriveState();
  }

  // Replaces the drive table file in one step; sections are given as INI text.
  void setTable(const QString& sections) {
    QSaveFile f(box.file("prog/drives.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(platform::codepage::toCp932("[Table]\r\nBuiltin=0\r\n" + sections));
    ASSERT_TRUE(f.commit());
  }
  // A drive section whose root is the sandbox folder "drive_<letter>".
  QString driveSection(char letter, const QString& kind, const QString& serial = {},
                       const QString& label = {}) {
    const QString dir = box.file(QString("drive_%1").arg(letter));
    QString s = QString("[%1]\r\nFolder=%2\r\nKind=%3\r\n").arg(letter).arg(dir, kind);
    if (!serial.isEmpty()) s += "Serial=" + serial + "\r\n";
    if (!label.isEmpty()) s += "Label=" + label + "\r\n";
    return s;
  }
  // Creates the folder of a drive (inserts its medium); returns its host path.
  QString insert(char letter) { return box.mkdir(QString("drive_%1").arg(letter)); }
  void eject(char letter) { QDir(box.file(QString("drive_%1").arg(letter))).removeRecursively(); }
  QString host(char letter, const QString& relative) {
    return box.file(QString("drive_%1/").arg(letter) + relative);
  }
  QString write(char letter, const QString& relative, const QByteArray& bytes = "x") {
    return box.write(QString("drive_%1/").arg(letter) + relative, bytes);
  }
};

}  // namespace drivetest
