#pragma once
// The drive table: drive letters, their host folders, kinds, serials, labels, file systems.
//
// Built-in letters: A: an empty floppy slot, C: the root file system, D: the home folder,
// then one letter per mounted volume under /media, /run/media and /mnt and per optical drive.
// The drive table file (drives.ini in the settings folder, platform::settingsHostDir(): the
// program folder when writable; CP932, one section per letter)
// adds, replaces or removes letters:
//   [E]
//   Folder=/host/folder      host folder of the drive's root (relative: to the settings
//                            folder); a missing folder is a drive without medium
//   Kind=REMOVE              FIX, REMOVE, CDROM, RAM, REMOTE, UNKNOWN
//   Serial=1234ABCD          8 hex digits; default derived from the folder
//   Label=DATA
//   FileSystem=FAT32
//   Mount=1                  Folder is a mount point: without a mounted file system on it
//                            the drive has no medium (an empty mount point is not a disk)
//   [F]
//   Remove=1                 drops a built-in letter
//   [Table]
//   Builtin=0                lists only the letters of the file
// The table is read again whenever that file or the host's mounts change.
#include <QChar>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace platform::volumes {

// Drive types numbered as the system's drive-type query numbers them.
enum DriveType : int {
  TypeUnknown = 0,
  TypeNoRoot = 1,
  TypeRemovable = 2,
  TypeFixed = 3,
  TypeRemote = 4,
  TypeCdRom = 5,
  TypeRamDisk = 6,
};

struct Drive {
  QChar letter;         // upper case
  QString hostDir;      // absolute, no trailing slash except "/"; empty for an empty slot
  int type = TypeFixed;
  uint32_t serial = 0;  // volume serial; 0 when none
  QString label;
  QString fileSystem;   // as the system names it: FAT32, NTFS, CDFS, EXT4...
  bool readOnly = false;  // the table marks the medium write-protected
  bool mountPoint = false;  // hostDir holds a medium only while something is mounted on it
};

// File name of the drive table file, in the settings folder.
inline constexpr const char* kTableFileName = "drives.ini";

// The current table in letter order.
QList<Drive> driveTable();
std::optional<Drive> drive(QChar letter);
// True when the drive's host folder exists now (a medium is inserted) and, for a declared
// mount point, something is mounted on it.
bool hasMedium(const Drive& d);

// Host path of the drive table file.
QString tableFile();

struct Space {
  uint64_t totalBytes = 0;
  uint64_t freeBytes = 0;       // free to the caller (not the reserved blocks)
  uint64_t bytesPerCluster = 0; // fragment size of the file system
  uint64_t totalClusters = 0;
  uint64_t freeClusters = 0;
};
// Space of the drive's file system; nullopt without a medium.
std::optional<Space> space(QChar letter);

// Serial from a volume UUID as blkid spells it: FAT "ABCD-1234" is exactly 0xABCD1234,
// NTFS's 16 hex digits give their low 32 bits, others their first 8 hex digits.
uint32_t serialFromUuid(const QString& uuid);
// Stable serial for a folder drive, derived from its path (FNV-1a).
uint32_t serialFromPath(const QString& hostDir);
// File-system name as the system names it, from a Linux type ("vfat" -> "FAT32").
QString fileSystemName(const QString& linuxType);
// Text code of a drive type: "FIX", "REMOVE", ...; the empty text for other numbers.
QString kindText(int type);
// Drive type from its text code; TypeUnknown for an unknown text.
int kindFromText(const QString& kind);

// Whether the disk holding hostPath turns (a spinning disk rather than solid state), as the
// kernel says in the queue/rotational of its block device (a partition's answer is its disk's)
// under sysRoot; nullopt when no block device is found behind it (a network or memory file
// system, a path that does not exist) or the kernel does not say.
std::optional<bool> rotational(const QString& hostPath, const QString& sysRoot = QStringLiteral("/sys"));
// The same for the block device numbered major:minor.
std::optional<bool> rotationalDevice(unsigned major, unsigned minor, const QString& sysRoot = QStringLiteral("/sys"));

}  // namespace platform::volumes
