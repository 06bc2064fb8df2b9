#pragma once
// The catalog's test sandbox: a program folder (C:\prog) of ORBELLE with a drive table file that
// lists only the test's drives (each a folder of the sandbox), a catalog folder on drive C,
// a player file beside the program, and real AVI clips written with FFmpeg's encoders.
// Link: common (or anything above it), clipfixtures, testsupport, GTest.
#include "common/File_Manage.h"
#include "platform/codepage.h"
#include "platform/profile.h"
#include "platform/program.h"
#include "tests/fixtures/clip_writer.h"
#include "tests/support/sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <gtest/gtest.h>

namespace catalogtest {

struct TestDrive {
  char letter;
  QString kind;    // FIX, REMOVE, CDROM
  QString serial;  // 8 hex digits
  QString label = {};
};

class CatalogSandbox : public ::testing::Test {
 protected:
  // The program folder lies on drive C, so that it has a Windows path like any other folder.
  inline static const QString kProg = QStringLiteral("drive_C/prog");
  testsupport::SandBoxDir box;

  CatalogSandbox() {
    platform::profile::Document::setCacheSettleTime(std::chrono::milliseconds(0));
    platform::setProgramIdentity(box.mkdir(kProg), "ORBELLE");
    platform::setEndProgramHandler([](int code) { throw platform::ProgramEnded{code}; });
    common::ResetDriveState();
  }
  ~CatalogSandbox() override {
    platform::setProgramIdentity({}, {});
    platform::setEndProgramHandler(nullptr);
    common::ResetDriveState();
  }

  // ---- drives ----

  // Writes the drive table (replacing it in one step) with these drives and no built-in ones,
  // and creates every drive's folder (its medium is inserted).
  void setDrives(const QList<TestDrive>& drives) {
    // A: stays the empty floppy slot that the scans never look at.
    QString text = "[Table]\r\nBuiltin=0\r\n[A]\r\nKind=REMOVE\r\n";
    for (const TestDrive& d : drives) {
      text += QString("[%1]\r\nFolder=%2\r\nKind=%3\r\nSerial=%4\r\n")
                  .arg(QChar(d.letter), driveHost(d.letter), d.kind, d.serial);
      if (!d.label.isEmpty()) text += "Label=" + d.label + "\r\n";
    }
    QSaveFile f(box.file(kProg + "/drives.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(platform::codepage::toCp932(text));
    ASSERT_TRUE(f.commit());
    for (const TestDrive& d : drives) box.mkdir(driveRelative(d.letter));
    common::ResetDriveState();
  }
  // Host folder of a drive's root.
  QString driveHost(char letter) const { return box.file(driveRelative(letter)); }
  static QString driveRelative(char letter) { return QString("drive_%1").arg(letter); }
  void insert(char letter) { box.mkdir(driveRelative(letter)); }
  void eject(char letter) { QDir(driveHost(letter)).removeRecursively(); }
  // Host path of a file or folder on a drive ("MOVIES/a.avi").
  QString host(char letter, const QString& relative) const {
    return driveHost(letter) + '/' + relative;
  }
  QString mkdir(char letter, const QString& relative) { return box.mkdir(driveRelative(letter) + '/' + relative); }

  // ---- clips ----

  // Writes a short real AVI clip (MJPEG) at a drive path; one clip is encoded per sandbox and
  // copied for the others.
  QString clip(char letter, const QString& relative) {
    if (seedClip_.isEmpty()) {
      seedClip_ = box.file("seed/seed.avi");
      QDir().mkpath(box.file("seed"));
      QString error;
      EXPECT_TRUE(fixtures::writeClip(seedClip_, fixtures::ClipSpec(fixtures::VideoCodec::Mjpeg, 64, 48,
                                                                    {15, 1}, 5),
                                      &error))
          << error.toStdString();
    }
    const QString target = host(letter, relative);
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile::remove(target);
    EXPECT_TRUE(QFile::copy(seedClip_, target));
    return target;
  }

  // ---- program folder, catalog folder ----

  QString programFolder() const { return box.file(kProg); }
  // A stand-in for the player beside the program (the catalog only checks that it is there;
  // tests that run it link the real one instead).
  void installPlayer(const QString& realPlayer = {}) {
    const QString target = box.file(kProg + "/QUORVIX");
    QFile::remove(target);
    if (realPlayer.isEmpty()) box.write(kProg + "/QUORVIX", "#!/bin/sh\nexit 0\n");
    else ASSERT_TRUE(QFile::link(realPlayer, target));
  }
  // The catalog folder as a Windows path on drive C (which must be in the drive table).
  static QString catalogFolder() { return QStringLiteral("C:\\Cat\\"); }
  QString catalogHost(const QString& relative = {}) const {
    return host('C', relative.isEmpty() ? QStringLiteral("Cat") : "Cat/" + relative);
  }
  // Writes the catalog settings keys so that no question is asked for the folder.
  void useCatalogFolder() {
    QDir().mkpath(catalogHost());
    setSetting(QStringLiteral("ｶﾀﾛｸﾞPath"), catalogFolder());
  }
  void setSetting(const QString& key, const QString& value) {
    platform::profile::Document doc;
    ASSERT_TRUE(doc.load(settingsHost()));
    doc.setString("ORBELLE", key, value);
    ASSERT_TRUE(doc.save(settingsHost()));
  }
  QString setting(const QString& key) const {
    platform::profile::Document doc;
    doc.load(settingsHost());
    return doc.value("ORBELLE", key).value_or(QString());
  }
  bool hasSetting(const QString& key) const {
    platform::profile::Document doc;
    doc.load(settingsHost());
    return doc.value("ORBELLE", key).has_value();
  }
  QString settingsHost() const { return box.file(kProg + "/ORBELLE.ini"); }
  // Disk_Ent.ini as text (CP932 decoded).
  QString diskEntryText() const {
    QFile f(catalogHost("Disk_Ent.ini"));
    return f.open(QIODevice::ReadOnly) ? platform::codepage::fromCp932(f.readAll()) : QString();
  }

 private:
  QString seedClip_;
};

}  // namespace catalogtest
