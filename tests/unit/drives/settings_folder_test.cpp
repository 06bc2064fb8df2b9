// Where the settings live: beside the programs when their folder is writable, else in the
// user's configuration folder, with the drive table and everything written there.
#include "common/File_Manage.h"
#include "platform/paths.h"
#include "platform/program.h"
#include "platform/volumes.h"
#include "tests/support/sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using platform::chooseSettingsDir;

// The folders are plain strings and the writable flag is passed in, so no real folder is needed.
// Writable decides first, then an absolute xdg path, then .config under the home folder.
TEST(SettingsFolder, RuleTable) {
  struct Row {
    int line;
    bool writable;
    const char* xdg;
    const char* expected;
  };
  const Row rows[] = {
      {__LINE__, true, "/x/cfg", "/opt/q"},               // a portable copy keeps them beside
      {__LINE__, false, "/x/cfg", "/x/cfg/quorvix"},
      {__LINE__, false, "/x/cfg/", "/x/cfg/quorvix"},
      {__LINE__, false, "", "/home/u/.config/quorvix"},   // unset: the default
      {__LINE__, false, "cfg", "/home/u/.config/quorvix"},// relative: ignored (freedesktop's base-directory rule)
  };
  for (const Row& r : rows)
    EXPECT_EQ(chooseSettingsDir("/opt/q", r.writable, r.xdg, "/home/u"), r.expected) << "line " << r.line;
}

TEST(SettingsFolder, DataFolderRule) {
  EXPECT_EQ(platform::chooseDataDir("/x/data/", "/home/u"), "/x/data/quorvix");
  EXPECT_EQ(platform::chooseDataDir("", "/home/u"), "/home/u/.local/share/quorvix");
  EXPECT_EQ(platform::chooseDataDir("data", "/home/u"), "/home/u/.local/share/quorvix");  // relative: ignored
}

TEST(SettingsFolder, WritableFollowsThePermissionBits) {
  testsupport::SandBoxDir box;
  const QString dir = box.mkdir("prog");
  EXPECT_TRUE(platform::folderWritable(dir));
  ASSERT_EQ(::chmod(QFile::encodeName(dir).constData(), 0555), 0);
  EXPECT_FALSE(platform::folderWritable(dir));  // also for root: the owner's bit is cleared
  ::chmod(QFile::encodeName(dir).constData(), 0755);
  // Only an existing directory counts: a missing path gives false, and so does a plain file, even
  // one that could itself be written.
  EXPECT_FALSE(platform::folderWritable(box.file("missing")));
  EXPECT_FALSE(platform::folderWritable(box.write("file", "x")));
}

// Imitates an installation inside the sandbox. The configuration folder is only named, not
// created, so the tests can tell whether the code made it. Program identity and XDG_CONFIG_HOME
// belong to the whole process and would leak into later tests if TearDown left them.
class InstalledCopy : public ::testing::Test {
 protected:
  testsupport::SandBoxDir box;
  QString prog, config;
  // Read when the fixture is constructed, before SetUp replaces the variable.
  QByteArray oldXdg = qgetenv("XDG_CONFIG_HOME");

  void SetUp() override {
    prog = box.mkdir("usr/lib/quorvix");
    config = box.file("home/.config");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
  }
  void TearDown() override {
    ::chmod(QFile::encodeName(prog).constData(), 0755);
    platform::setProgramIdentity({}, {});
    qputenv("XDG_CONFIG_HOME", oldXdg);
  }
};

TEST_F(InstalledCopy, SettingsAndDriveTableMoveToTheConfigFolderOnlyWhenTheProgramFolderIsReadOnly) {
  ASSERT_EQ(::chmod(QFile::encodeName(prog).constData(), 0555), 0);
  platform::setProgramIdentity(prog, "ORBELLE");
  // The folder name does not follow the program name: with the identity ORBELLE it is still
  // quorvix, and ORBELLE shows only in the name of the ini file.
  const QString settings = config + "/quorvix";
  EXPECT_EQ(platform::settingsHostDir(), settings);
  EXPECT_FALSE(platform::settingsBesideProgram());
  EXPECT_TRUE(QFileInfo(settings).isDir());  // made on first use

  // The settings file and the drive table are read and written there.
  EXPECT_EQ(platform::paths::toHost(common::App_INI_File()), settings + "/ORBELLE.ini");
  common::App_INI_Write("key", "value");
  EXPECT_EQ(common::App_INI_Read("key", 0), "value");
  EXPECT_TRUE(QFileInfo::exists(settings + "/ORBELLE.ini"));
  EXPECT_EQ(platform::volumes::tableFile(), settings + "/drives.ini");
  const QString extra = box.mkdir("extra");
  QFile table(settings + "/drives.ini");
  ASSERT_TRUE(table.open(QIODevice::WriteOnly));
  table.write("[Q]\r\nFolder=" + QFile::encodeName(extra) + "\r\nKind=FIX\r\n");
  // Closing flushes the text to the file before drive() looks for it. toHost has already used the
  // drive table above, so the new section must be noticed within the same run.
  table.close();
  const auto q = platform::volumes::drive('Q');
  ASSERT_TRUE(q.has_value());
  EXPECT_EQ(q->hostDir, extra);
  // Root can write despite mode 0555, so the permission bits alone do not prove that nothing was
  // put beside the programs; this listing checks it.
  EXPECT_EQ(QDir(prog).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

TEST_F(InstalledCopy, TheInstalledMarkerMakesAWritableFolderAnInstalledCopyForRootToo) {
  // The folder keeps its owner's write bit, as a package unpacked by root has it.
  QFile marker(prog + "/" + platform::kInstalledMarker);
  ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
  marker.close();
  ASSERT_TRUE(platform::folderWritable(prog));
  EXPECT_TRUE(platform::folderInstalled(prog));
  platform::setProgramIdentity(prog, "ORBELLE");
  EXPECT_EQ(platform::settingsHostDir(), config + "/quorvix");
  EXPECT_FALSE(platform::settingsBesideProgram());
  common::App_INI_Write("key", "value");
  EXPECT_TRUE(QFileInfo::exists(config + "/quorvix/ORBELLE.ini"));
  EXPECT_EQ(QDir(prog).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{platform::kInstalledMarker});
}

TEST_F(InstalledCopy, AFolderNamedLikeTheMarkerIsNoMarker) {
  ASSERT_TRUE(QDir(prog).mkdir(platform::kInstalledMarker));
  EXPECT_FALSE(platform::folderInstalled(prog));
  platform::setProgramIdentity(prog, "ORBELLE");
  EXPECT_EQ(platform::settingsHostDir(), prog);
}

TEST_F(InstalledCopy, AWritableProgramFolderKeepsItsSettingsBesideThePrograms) {
  platform::setProgramIdentity(prog, "QUORVIX");
  EXPECT_EQ(platform::settingsHostDir(), prog);
  EXPECT_TRUE(platform::settingsBesideProgram());
  common::App_INI_Write("key", "value");
  EXPECT_TRUE(QFileInfo::exists(prog + "/QUORVIX.ini"));
  // XDG_CONFIG_HOME is set here too, yet the writable program folder wins and the configuration
  // folder is not even created.
  EXPECT_FALSE(QFileInfo::exists(config));
}

// A first start writes today's kinds; a settings file already there keeps what it has, with
// or without the key; a file that cannot be written says so.
TEST(FirstStart, TheSettingsFileStartsWithEveryKindTheDevicePlays) {
  testsupport::SandBoxDir box;
  const QString fresh = box.file("ORBELLE.ini");
  ASSERT_TRUE(common::Seed_Video_Types(fresh, "ORBELLE"));
  QFile f(fresh);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "[ORBELLE]\r\nVideoTypes=AVI MPG MPEG MP4 MKV MOV WEBM TS\r\n");

  const QString older = box.write("QUORVIX.ini", "[QUORVIX]\r\nleft=10\r\n");
  ASSERT_TRUE(common::Seed_Video_Types(older, "QUORVIX"));
  QFile o(older);
  ASSERT_TRUE(o.open(QIODevice::ReadOnly));
  EXPECT_EQ(o.readAll(), "[QUORVIX]\r\nleft=10\r\n");

  EXPECT_FALSE(common::Seed_Video_Types(box.file("missing/ORBELLE.ini"), "ORBELLE"));
}

}  // namespace
