// Drives and media on drive tables of the test's own.
#include "common/File_Manage.h"
#include "platform/dialogs.h"
#include "platform/osinfo.h"
#include "platform/volumes.h"

#include "drive_sandbox.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace common;
using drivetest::u;
using platform::dialogs::ScriptedDialogs;

namespace {

class Drives : public drivetest::DriveSandbox {
 protected:
  ScriptedDialogs dialogs;
  // A: a floppy slot, C: a fixed drive labelled SYSTEM, E: a removable drive without medium.
  QString twoDrives(const QString& removableSerial = "AB12CD34", const QString& removableLabel = "CLIPS") {
    return "[A]\r\nKind=REMOVE\r\n" + driveSection('C', "FIX", "0000C0DE", "System") +
           driveSection('E', "REMOVE", removableSerial, removableLabel);
  }
  void SetUp() override {
    insert('C');
    setTable(twoDrives());
  }
};

TEST_F(Drives, ARemovableMediumIsFollowedAsItComesAndGoes) {
  EXPECT_EQ(Get_Drive_Letters(), "ACE");
  EXPECT_EQ(Get_Drive_Kind("e:"), "REMOVE");
  // No medium.
  EXPECT_FALSE(Drive_Ready("E"));
  EXPECT_EQ(Media_Check("E"), 0);
  EXPECT_EQ(Get_Volume_Serial("E"), "00000000");
  EXPECT_EQ(Serial_To_Drive("AB12CD34", 0), "");
  EXPECT_EQ(Resolve_Drive_Path(u(u"[ＭＯ]\\x.avi"), 0), u(u"E:\\x.avi"));
  // Inserted.
  insert('E');
  EXPECT_TRUE(Drive_Ready("E"));
  EXPECT_EQ(Media_Check("E"), 1);
  EXPECT_EQ(Get_Volume_Serial("e"), "AB12CD34");
  EXPECT_EQ(Serial_To_Drive("ab12cd34", 0), "E");
  EXPECT_EQ(Serial_To_Drive("AB12CD34", 1), "");  // fixed drives only: E: is not touched
  // Another disk in the same drive: removable drives are asked every time.
  setTable(twoDrives("99887766", "OTHER"));
  EXPECT_EQ(Get_Volume_Serial("E"), "99887766");
  EXPECT_EQ(Serial_To_Drive("99887766", 0), "E");
  // Removed again.
  eject('E');
  EXPECT_FALSE(Drive_Ready("E"));
  EXPECT_EQ(Media_Check("E"), 0);
  EXPECT_EQ(Get_Volume_Serial("E"), "00000000");
  EXPECT_EQ(Serial_To_Drive("99887766", 0), "");
  // The fixed drive stays ready and identified throughout.
  EXPECT_TRUE(Drive_Ready("C"));
  EXPECT_EQ(Serial_To_Drive("0000C0DE", 1), "C");
  // The removable drive itself goes away: no drive for [ＭＯ] any more.
  setTable(driveSection('C', "FIX", "0000C0DE", "System"));
  EXPECT_EQ(Resolve_Drive_Path(u(u"[ＭＯ]\\x.avi"), 0), "");
  EXPECT_TRUE(Drive_Exists("E"));  // the list kept from the first call still has it
  EXPECT_FALSE(Drive_Ready("E"));
  EXPECT_EQ(Get_Drive_Kind("E"), "NO");
}

TEST_F(Drives, LabelPathsFollowARelabelledDiskInTheNextRun) {
  setTable(twoDrives() + QString("[D]\r\nFolder=%1\r\n").arg(QDir::homePath()));
  EXPECT_EQ(Resolve_Drive_Path(u(u"[SYSTEM]\\x"), 0), u(u"C:\\x"));
  EXPECT_EQ(Resolve_Drive_Path(u(u"[]\\x"), 0), u(u"D:\\x"));
  setTable(twoDrives().replace("System", "WORK") + QString("[D]\r\nFolder=%1\r\n").arg(QDir::homePath()));
  EXPECT_EQ(Resolve_Drive_Path(u(u"[SYSTEM]\\x"), 0), u(u"C:\\x"));  // the label table is kept
  EXPECT_EQ(Resolve_Drive_Path(u(u"[WORK]\\x"), 0), "");
  ResetDriveState();
  EXPECT_EQ(Resolve_Drive_Path(u(u"[WORK]\\x"), 0), u(u"C:\\x"));
  EXPECT_EQ(Resolve_Drive_Path(u(u"[SYSTEM]\\x"), 0), "");
}

TEST_F(Drives, LabelPathsResolveToTheirDrives) {
  setTable(twoDrives() + QString("[D]\r\nFolder=%1\r\n").arg(QDir::homePath()));
  const struct {
    const char16_t* path;
    int mode;
    const char16_t* resolved;
  } rows[] = {
      {u"[SYSTEM]\\APPS\\x.exe", 0, u"C:\\APPS\\x.exe"},
      {u"[system]\\x", 0, u"C:\\x"},
      {u"[SYS]\\x", 0, u""},
      {u"[SYS]\\x", 1, u"C:\\x"},
      {u"[STE]\\x", 2, u"C:\\x"},
      {u"[]\\TEMP", 0, u"D:\\TEMP"},           // the drive of the per-user Windows folder
      {u"[ＭＯ]\\x", 0, u"E:\\x"},             // the first removable drive
      {u"[CLIPS]\\x", 0, u""},                 // removable drives carry no label entry
      {u"[NOSUCH]\\x", 0, u""},
      {u"TEMP\\x", 0, u"TEMP\\x"},
      {u"[SYSTEM\\x", 0, u""},
  };
  for (const auto& r : rows)
    EXPECT_EQ(Resolve_Drive_Path(u(r.path), r.mode), u(r.resolved)) << u(r.path).toStdString();
}

TEST_F(Drives, StateKeptForTheRun) {
  EXPECT_TRUE(Drive_Exists("c"));
  EXPECT_EQ(Label_To_Drive("SYSTEM", 0), "C");
  // A drive added during the run is listed but not known to Drive_Exists or the label table.
  setTable(twoDrives() + driveSection('F', "FIX", "0000000F", "LATE"));
  insert('F');
  EXPECT_EQ(Get_Drive_Letters(), "ACEF");
  EXPECT_FALSE(Drive_Exists("F"));
  EXPECT_EQ(Label_To_Drive("LATE", 0), "");
  // A fixed drive asked twice in a row is asked once: a new serial shows only after another drive.
  EXPECT_EQ(Get_Volume_Serial("C"), "0000C0DE");
  setTable(twoDrives().replace("0000C0DE", "0000BEEF") + driveSection('F', "FIX", "0000000F", "LATE"));
  EXPECT_EQ(Get_Volume_Serial("c"), "0000C0DE");
  EXPECT_EQ(Get_Volume_Serial("F"), "0000000F");
  EXPECT_EQ(Get_Volume_Serial("C"), "0000BEEF");
  EXPECT_EQ(Get_Volume_Serial(""), "");
  // A new run sees everything.
  ResetDriveState();
  EXPECT_TRUE(Drive_Exists("F"));
  EXPECT_EQ(Label_To_Drive("late", 0), "F");
}

TEST_F(Drives, TheFirstListedDriveIsNeverProbed) {
  insert('A');
  insert('D');
  setTable(driveSection('A', "FIX", "11111111", "FLOPPY") + driveSection('C', "FIX") +
           driveSection('D', "REMOVE"));
  EXPECT_EQ(Get_Drive_Letters(), "ACD");
  EXPECT_EQ(Serial_To_Drive("11111111", 0), "");
  EXPECT_EQ(Label_To_Drive("FLOPPY", 0), "");
  EXPECT_EQ(First_Removable_Drive(), "D");
}

TEST_F(Drives, KindsAndVolumeInformation) {
  insert('E');
  setTable(twoDrives("FEDCBA98", u(u"ﾋﾞﾃﾞｵ")) + "[R]\r\nKind=RAM\r\n[N]\r\nKind=REMOTE\r\n[Q]\r\nKind=CDROM\r\n" +
           "[U]\r\nKind=odd\r\n");
  const struct {
    const char* drive;
    const char* kind;
  } kinds[] = {{"A", "REMOVE"}, {"c", "FIX"}, {"E:\\x", "REMOVE"}, {"R", "RAM"}, {"N", "REMOTE"},
               {"Q", "CDROM"},  {"U", "UNKNOWN"}, {"Z", "NO"}};
  for (const auto& k : kinds) EXPECT_EQ(Get_Drive_Kind(k.drive), k.kind) << k.drive;
  EXPECT_FALSE(Drive_Ready("Q"));  // a CD drive without a disc
  EXPECT_EQ(Get_Volume_Serial("Q"), "00000000");
  EXPECT_FALSE(Drive_Ready("U"));
  EXPECT_FALSE(Drive_Ready("Z"));
  EXPECT_EQ(Media_Check("Z"), -2);
  // A serial with the top bit set: unsigned digits, and the same bits as a signed number.
  EXPECT_EQ(Get_Volume_Serial("E"), "FEDCBA98");
  QString label = "untouched";
  int32_t serial = 7;
  EXPECT_EQ(Get_Volume_Info("", label, serial), "");
  EXPECT_EQ(label, "untouched");
  EXPECT_EQ(Get_Volume_Info("e", label, serial), "FAT32");
  EXPECT_EQ(label, u(u"ﾋﾞﾃﾞｵ"));
  EXPECT_EQ(serial, int32_t(0xFEDCBA98u));
  EXPECT_EQ(Get_Volume_Info("Q", label, serial), "");
  EXPECT_EQ(label, "");
  EXPECT_EQ(serial, 0);
}

TEST_F(Drives, SpaceOfADrive) {
  struct statvfs st {};
  ASSERT_EQ(statvfs(QFile::encodeName(box.file("drive_C")).constData(), &st), 0);
  const double total = double(st.f_blocks) * double(st.f_frsize);
  const double all = Get_Disk_ByteEx("C", "ALL");
  const double free = Get_Disk_ByteEx("c:\\", "FREE");
  EXPECT_EQ(all, total);
  EXPECT_GT(free, 0);
  EXPECT_LE(free, all);
  // The 32-bit form wraps exactly as the 64-bit count's low 32 bits.
  EXPECT_EQ(Get_Disk_Byte("C", "ALL"), int32_t(uint32_t(uint64_t(all))));
  EXPECT_EQ(Get_Disk_Byte("C:", "ALL"), -1);  // the argument is used whole
  EXPECT_EQ(Get_Disk_Byte("E", "ALL"), -1);   // no medium
  EXPECT_EQ(Get_Disk_ByteEx("E", "FREE"), -1);
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(Get_Disk_Byte("C", "USED"), 0);
  EXPECT_EQ(Get_Disk_ByteEx("C", "all"), 0);
  EXPECT_EQ(dialogs.texts(), (QStringList{u(u"ﾊﾟﾗﾒｰﾀｴﾗｰ(Get_Disk_Byte)USED"),
                                          u(u"ﾊﾟﾗﾒｰﾀｴﾗｰ(Get_Disk_ByteEx)all")}));
}

TEST_F(Drives, WritableAsksTheMediumAndCreatesNothing) {
  insert('G');
  insert('H');
  setTable(twoDrives() + driveSection('G', "CDROM") + driveSection('H', "REMOVE") +
           "ReadOnly=1\r\n[R]\r\nFolder=/\r\nKind=FIX\r\n");
  write('C', "(protec).chk", "the user's own file");
  struct Row {
    const char* drive;
    bool writable;
  } rows[] = {
      {"C", true}, {"c:\\", true},
      {"E", false},  // no medium
      {"Z", false},  // no such drive
      {"", false},
      {"G", false},  // a CD, whatever its folder allows
      {"H", false},  // marked write-protected in the drive table
  };
  for (const Row& r : rows) EXPECT_EQ(Is_Writable(r.drive), r.writable) << r.drive;
  EXPECT_EQ(box.read("drive_C/(protec).chk"), "the user's own file");
  EXPECT_EQ(QDir(box.file("drive_C")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"(protec).chk"});
  // The root folder of the system: not the user's to write, but the medium is writable.
  struct statvfs root {};
  if (::statvfs("/", &root) == 0 && (root.f_flag & ST_RDONLY) == 0) {
    EXPECT_TRUE(Is_Writable("R"));
  }
  // A card's write-protect switch, simulated: the owner's write bit of its folder cleared.
  QFile::setPermissions(box.file("drive_C"), QFile::ReadOwner | QFile::ExeOwner);
  EXPECT_FALSE(Is_Writable("C"));
  QFile::setPermissions(box.file("drive_C"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A medium mounted read-only, in a child with a mount namespace of its own.
TEST_F(Drives, AReadOnlyMountIsNotWritable) {
  const QString folder = insert('F');
  setTable(twoDrives() + driveSection('F', "REMOVE"));
  const pid_t child = ::fork();
  if (child == 0) {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      ::_exit(100);
    const QByteArray path = QFile::encodeName(folder);
    if (::mount("qo-test-card", path.constData(), "tmpfs", MS_RDONLY, "size=64k") != 0) ::_exit(101);
    if (Is_Writable("F")) ::_exit(1);
    if (::mount(nullptr, path.constData(), nullptr, MS_REMOUNT, "size=64k") != 0) ::_exit(102);
    ::_exit(Is_Writable("F") ? 0 : 2);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  const int code = WEXITSTATUS(status);
  if (code >= 100) GTEST_SKIP() << "no mount namespace here (" << code << ")";
  EXPECT_EQ(code, 0) << "check " << code << " failed";
}

TEST(ByteText, UnitsAndFormats) {
  const struct {
    double bytes;
    const char* format;
    const char* text;
  } rows[] = {
      {0, "0.0", "0Byte"},
      {1023, "0.0", "1023Byte"},
      {1024, "0.0", "1.0KByte"},
      {1536, "0", "2KByte"},
      {1048575, "0.0", "1024.0KByte"},
      {1048576, "0.0", "1.0MByte"},
      {3.5 * 1024 * 1024 * 1024, "0.00", "3.50GByte"},
      {5000.0 * 1024 * 1024 * 1024, "#,##0.0", "5,000.0GByte"},
  };
  for (const auto& r : rows) EXPECT_EQ(Byte_Text(r.bytes, r.format), r.text) << r.bytes;
}

TEST(OsName, LinuxAndTheKernelVersion) {
  EXPECT_TRUE(QRegularExpression("^Linux[0-9]+\\.[0-9]+$").match(platform::os::name()).hasMatch())
      << platform::os::name().toStdString();
}

TEST(VolumeSerials, FromUuidsAndFolders) {
  using namespace platform::volumes;
  EXPECT_EQ(serialFromUuid("ABCD-1234"), 0xABCD1234u);                       // FAT: exactly
  EXPECT_EQ(serialFromUuid("0123456789ABCDEF"), 0x89ABCDEFu);                // NTFS: low half
  EXPECT_EQ(serialFromUuid("5b2e4c3a-9f1d-4e2b-8a7c-6d5e4f3a2b1c"), 0x5B2E4C3Au);
  EXPECT_EQ(serialFromUuid("not hex"), 0u);
  EXPECT_EQ(serialFromPath("/home/a"), serialFromPath("/home/a"));
  EXPECT_NE(serialFromPath("/home/a"), serialFromPath("/home/b"));
  EXPECT_EQ(fileSystemName("vfat"), "FAT32");
  EXPECT_EQ(fileSystemName("iso9660"), "CDFS");
  EXPECT_EQ(fileSystemName("ext4"), "EXT4");
}

TEST(HostDriveTable, LettersFollowTheDesign) {
  testsupport::SandBoxDir box;  // an empty program folder: the host's own table
  platform::setProgramIdentity(box.path(), "QUORVIX");
  const QList<platform::volumes::Drive> table = platform::volumes::driveTable();
  platform::setProgramIdentity({}, {});
  ASSERT_GE(table.size(), 3);
  EXPECT_EQ(table[0].letter, 'A');
  EXPECT_TRUE(table[0].hostDir.isEmpty());
  EXPECT_EQ(table[1].letter, 'C');
  EXPECT_EQ(table[1].hostDir, "/");
  EXPECT_EQ(table[2].letter, 'D');
  EXPECT_EQ(table[2].hostDir, QDir::homePath());
  for (const auto& d : table) EXPECT_FALSE(platform::volumes::kindText(d.type).isEmpty());
}

// The disk's kind from a /sys tree of the test's own: a whole disk, a partition inside its disk,
// a mapped device, and what the kernel does not say.
TEST(DiskKind, FromTheBlockDeviceQueue) {
  testsupport::SandBoxDir sys;
  sys.write("devices/pci0/block/sda/queue/rotational", "1\n");
  sys.write("devices/pci0/block/sda/sda2/partition", "2\n");
  sys.write("devices/pci1/block/nvme0n1/queue/rotational", "0\n");
  sys.write("devices/pci1/block/nvme0n1/nvme0n1p1/partition", "1\n");
  sys.write("devices/virtual/block/dm-0/queue/rotational", "0\n");
  sys.write("devices/virtual/block/loop0/queue/rotational", "maybe\n");
  sys.mkdir("devices/virtual/block/zram0");
  sys.mkdir("dev/block");
  const struct {
    const char* number;
    const char* target;  // relative to dev/block
  } links[] = {{"8:0", "../../devices/pci0/block/sda"},
               {"8:2", "../../devices/pci0/block/sda/sda2"},
               {"259:1", "../../devices/pci1/block/nvme0n1/nvme0n1p1"},
               {"253:0", "../../devices/virtual/block/dm-0"},
               {"7:0", "../../devices/virtual/block/loop0"},
               {"251:0", "../../devices/virtual/block/zram0"}};
  for (const auto& l : links)
    ASSERT_EQ(::symlink(l.target, QFile::encodeName(sys.file(QString("dev/block/") + l.number)).constData()), 0);
  using platform::volumes::rotationalDevice;
  const struct {
    unsigned major, minor;
    std::optional<bool> rotational;
  } cases[] = {{8, 0, true},  {8, 2, true},  {259, 1, false}, {253, 0, false},
               {7, 0, std::nullopt}, {251, 0, std::nullopt}, {0, 42, std::nullopt}};
  for (const auto& c : cases)
    EXPECT_EQ(rotationalDevice(c.major, c.minor, sys.path()), c.rotational) << c.major << ":" << c.minor;

  // A folder is asked by the device its file system lies on.
  testsupport::SandBoxDir folder;
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(folder.path()).constData(), &st), 0);
  testsupport::SandBoxDir own;
  own.write("devices/disk/queue/rotational", "0\n");
  own.mkdir("dev/block");
  const QString number = QString("%1:%2").arg(major(st.st_dev)).arg(minor(st.st_dev));
  ASSERT_EQ(::symlink("../../devices/disk", QFile::encodeName(own.file("dev/block/" + number)).constData()), 0);
  EXPECT_EQ(platform::volumes::rotational(folder.path(), own.path()), false);
  EXPECT_EQ(platform::volumes::rotational(folder.file("missing"), own.path()), std::nullopt);
  EXPECT_EQ(platform::volumes::rotational(folder.path(), sys.path()), std::nullopt);
}

}  // namespace
