/*
 * Builds the drive table from the kernel's mount list and the names under /dev/disk, lets the
 * drive table file change it, and answers questions about single drives. At the centre,
 * driveTable() asks a ChangeWatch, under a mutex, whether the file or the mounts changed; if so it
 * runs builtinTable() and then applyTableFile(), in that order because the file overrides what was
 * found. drive() and space() work on the copy it returns, while hasMedium() looks at folders and
 * mounts afresh. The helpers for serials, names and kinds keep no state, and the rotational
 * queries go to sysfs without the table.
 */
#include "platform/volumes.h"

#include "platform/codepage.h"
#include "platform/profile.h"
#include "platform/program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <mutex>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace platform::volumes {
namespace {

struct Mount {
  QString mountPoint;
  QString fsType;
  QString source;
  // Device number as mountinfo writes it, e.g. "8:1"; sysBlockPath() uses it unchanged as a name
  // under /sys/dev/block.
  QString majorMinor;
};

// Undoes escapes of the form "\" + prefix + digits: mountinfo writes blanks as \040 (octal),
// udev's /dev/disk/by-* names write them as \x20 (hex).
QString unescape(const QByteArray& in, const QByteArray& prefix, int digits, int base) {
  // Bytes are gathered first and decoded as UTF-8 at the end, because one character may be spread
  // over several escapes: \xc3\xa4 is a single letter.
  QByteArray out;
  const qsizetype escapeLength = 1 + prefix.size() + digits;
  for (qsizetype i = 0; i < in.size(); ++i) {
    // An escape cut off by the end of the text, or one whose digits do not parse, is kept
    // literally.
    if (in[i] == '\\' && i + escapeLength <= in.size() && in.mid(i + 1, prefix.size()) == prefix) {
      bool ok = false;
      const int v = in.mid(i + 1 + prefix.size(), digits).toInt(&ok, base);
      if (ok) {
        out.append(char(v));
        // The loop's own ++i takes the last step: for \040 the length is 4, so i moves on by 3
        // here.
        i += escapeLength - 1;
        continue;
      }
    }
    out.append(in[i]);
  }
  return QString::fromUtf8(out);
}

QString unescapeOctal(const QByteArray& s) { return unescape(s, {}, 3, 8); }
QString unescapeHex(const QString& s) { return unescape(s.toUtf8(), "x", 2, 16); }

QList<Mount> readMounts() {
  QList<Mount> mounts;
  QFile f(QStringLiteral("/proc/self/mountinfo"));
  if (!f.open(QIODevice::ReadOnly)) return mounts;
  for (const QByteArray& line : f.readAll().split('\n')) {
    const QList<QByteArray> parts = line.split(' ');
    // The number of optional fields before the "-" varies from line to line, so type and source
    // are counted from the dash, not from the start.
    const qsizetype dash = parts.indexOf("-");
    if (parts.size() < 5 || dash < 0 || dash + 2 >= parts.size()) continue;
    mounts.append({unescapeOctal(parts[4]), QString::fromUtf8(parts[dash + 1]),
                   unescapeOctal(parts[dash + 2]), QString::fromUtf8(parts[2])});
  }
  return mounts;
}

// Device path (resolved) -> name from /dev/disk/by-uuid or by-label.
QHash<QString, QString> diskNames(const QString& folder) {
  QHash<QString, QString> names;
  const QDir dir(folder);
  // System is needed because the entries are links to device nodes, which Files alone does not
  // list.
  for (const QFileInfo& fi : dir.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
    names.insert(fi.canonicalFilePath(), unescapeHex(fi.fileName()));
  return names;
}

// Empty when the number has no entry there, as with file systems that have no block device of
// their own.
QString sysBlockPath(const QString& majorMinor) {
  return QFileInfo(QStringLiteral("/sys/dev/block/") + majorMinor).canonicalFilePath();
}

bool readFlag(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) && f.readAll().trimmed() == "1";
}

// Kind of a mounted device: optical, removable (or on USB), network, else fixed.
int mountType(const Mount& m) {
  static const QStringList remote = {"nfs", "nfs4", "cifs", "smb3", "sshfs", "fuse.sshfs"};
  if (remote.contains(m.fsType)) return TypeRemote;
  if (m.fsType == QLatin1String("iso9660") || m.fsType == QLatin1String("udf")) return TypeCdRom;
  const QString sys = sysBlockPath(m.majorMinor);
  if (sys.isEmpty()) return TypeFixed;
  if (QFileInfo(sys).fileName().startsWith(QLatin1String("sr"))) return TypeCdRom;
  // A partition's folder lies inside its disk's, and the removable flag belongs to the disk: for
  // .../sdb/sdb1 the file read is .../sdb/removable.
  const QString disk = QFileInfo::exists(sys + QStringLiteral("/partition"))
                           ? QFileInfo(sys).absolutePath() : sys;
  // USB hard disks often report removable 0, so a USB bus in the device's path counts as well.
  if (readFlag(disk + QStringLiteral("/removable")) || sys.contains(QLatin1String("/usb")))
    return TypeRemovable;
  return TypeFixed;
}

bool isVolumeMount(const Mount& m) {
  // The slash at the end demands a folder below: /media/disk counts, /media alone does not. /mnt
  // is also accepted as a mount point itself.
  const bool place = m.mountPoint.startsWith(QLatin1String("/media/")) ||
                     m.mountPoint.startsWith(QLatin1String("/run/media/")) ||
                     m.mountPoint.startsWith(QLatin1String("/mnt/")) ||
                     m.mountPoint == QLatin1String("/mnt");
  // Only real volumes: block devices and network shares, not tmpfs and other pseudo mounts.
  return place && (m.source.startsWith(QLatin1String("/dev/")) || mountType(m) == TypeRemote);
}

// The result points into mounts and is valid only while that list lives unchanged; null when
// nothing holds the path.
const Mount* mountHolding(const QList<Mount>& mounts, const QString& path) {
  const Mount* best = nullptr;
  for (const Mount& m : mounts) {
    // Without the added slash, a mount on /mnt/a would also claim /mnt/ab.
    const bool holds = path == m.mountPoint || m.mountPoint == QLatin1String("/") ||
                       path.startsWith(m.mountPoint + QLatin1Char('/'));
    // The longest mount point wins. With equal lengths the later line does, since a later mount on
    // the same folder covers the earlier one.
    if (holds && (!best || m.mountPoint.size() >= best->mountPoint.size())) best = &m;
  }
  return best;
}

// Gathered once per rebuild and shared by all letters, so that describe() need not read the system
// again for each drive.
struct HostInfo {
  QList<Mount> mounts;
  QHash<QString, QString> uuids, labels;
};

// Fills serial, label and file system of a drive from the mount that holds its folder.
void describe(Drive& d, const HostInfo& host) {
  if (d.hostDir.isEmpty()) return;
  d.serial = serialFromPath(d.hostDir);
  const Mount* m = mountHolding(host.mounts, d.hostDir);
  if (!m) return;
  d.fileSystem = fileSystemName(m->fsType);
  if (m->mountPoint != d.hostDir) return;  // a folder drive: serial from its path
  // Resolved like the keys of diskNames(), so that a source such as /dev/mapper/name meets the
  // same device path there.
  const QString dev = QFileInfo(m->source).canonicalFilePath();
  if (host.uuids.contains(dev)) d.serial = serialFromUuid(host.uuids.value(dev));
  d.label = host.labels.value(dev);
}

QList<Drive> builtinTable() {
  HostInfo host{readMounts(), diskNames(QStringLiteral("/dev/disk/by-uuid")),
                diskNames(QStringLiteral("/dev/disk/by-label"))};
  QList<Drive> table;
  table.append(Drive{QChar('A'), QString(), TypeRemovable, 0, QString(), QString(), false});
  auto add = [&](const QString& dir, int type) {
    // B: is skipped: with only A: in the table the size is 1, which gives 'A' + 2 = C. At size 24
    // the letter is Z; further drives are dropped.
    const QChar letter(char16_t('A' + table.size() + 1));
    if (letter > QChar('Z')) return;
    Drive d{letter, dir, type, 0, QString(), QString(), false};
    describe(d, host);
    table.append(d);
  };
  add(QStringLiteral("/"), TypeFixed);
  add(QDir::homePath(), TypeFixed);
  QStringList opticalMounted;
  QList<Mount> volumes;
  for (const Mount& m : host.mounts)
    if (isVolumeMount(m)) volumes.append(m);
  // Sorting by mount point makes the letters independent of the order in which the volumes were
  // mounted.
  std::sort(volumes.begin(), volumes.end(),
            [](const Mount& a, const Mount& b) { return a.mountPoint < b.mountPoint; });
  for (const Mount& m : volumes) {
    add(m.mountPoint, mountType(m));
    // add() may have dropped the volume for want of a letter; the check keeps the flag off the
    // drive that is then last.
    if (table.last().hostDir == m.mountPoint) table.last().mountPoint = true;
    // Gives names such as "sr0", compared below so that a disc already listed as a volume does not
    // get a second, empty letter.
    opticalMounted << QFileInfo(sysBlockPath(m.majorMinor)).fileName();
  }
  // Optical drives are listed even without a disc: a letter without a medium.
  const QStringList optical = QDir(QStringLiteral("/sys/block"))
                                  .entryList({QStringLiteral("sr*")}, QDir::AllEntries | QDir::System);
  for (const QString& dev : optical)
    if (!opticalMounted.contains(dev))
      add(QString(), TypeCdRom);
  return table;
}

QStringList sectionNames(const QString& file) {
  QStringList names;
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return names;
  for (const QByteArray& raw : f.readAll().split('\n')) {
    const QByteArray t = raw.trimmed();
    // A position above 1 means at least one character between the brackets: "[E]" has it at 2,
    // while "[]" has it at 1 and is passed over.
    if (t.startsWith('[') && t.indexOf(']') > 1)
      names << codepage::fromCp932(t.mid(1, t.indexOf(']') - 1)).trimmed();
  }
  return names;
}

QString cleanHostDir(const QString& dir) {
  // An empty folder must stay empty, the mark of a slot without medium; resolved, it would turn
  // into the settings folder.
  if (dir.isEmpty()) return dir;
  // Cleaning drops a trailing slash and "..", which the comparisons with mount points rely on.
  // With settings in /opt/q, "../clips/" becomes /opt/clips.
  return QDir::cleanPath(QDir(platform::settingsHostDir()).absoluteFilePath(dir));
}

void applyTableFile(QList<Drive>& table, const QString& file) {
  auto value = [&](const QString& section, const char* key) {
    return profile::getString(file, section, QString::fromLatin1(key));
  };
  if (value(QStringLiteral("Table"), "Builtin") == QLatin1String("0")) table.clear();
  // Keyed by letter, so a section replaces the built-in drive of its letter, and values() at the
  // end returns the table in letter order.
  QMap<QChar, Drive> byLetter;
  for (const Drive& d : table) byLetter.insert(d.letter, d);
  for (const QString& section : sectionNames(file)) {
    // Passes over [Table] and other long names, and letters beyond ASCII; lower-case sections are
    // accepted and raised below.
    if (section.size() != 1 || !section[0].isLetter() || section[0].unicode() > 'z') continue;
    const QChar letter = section[0].toUpper();
    if (value(section, "Remove") == QLatin1String("1")) {
      byLetter.remove(letter);
      continue;
    }
    // The drive starts afresh: nothing is carried over from the built-in drive of this letter, so
    // a section has to state its folder even to change only the label.
    Drive d{letter, cleanHostDir(value(section, "Folder")), TypeFixed, 0, QString(), QString(), false};
    const QString kind = value(section, "Kind");
    if (!kind.isEmpty()) d.type = kindFromText(kind);
    bool ok = false;
    const uint32_t serial = value(section, "Serial").toUInt(&ok, 16);
    // Text that is not plain hex or exceeds 32 bits falls back to the path's hash: "1234ABCD" is
    // taken, "1234-ABCD" is not.
    d.serial = ok ? serial : serialFromPath(d.hostDir);
    d.label = value(section, "Label");
    d.fileSystem = value(section, "FileSystem");
    if (d.fileSystem.isEmpty()) d.fileSystem = QStringLiteral("FAT32");
    d.readOnly = value(section, "ReadOnly") == QLatin1String("1");
    d.mountPoint = value(section, "Mount") == QLatin1String("1");
    byLetter.insert(letter, d);
  }
  table = byLetter.values();
}

// Tells whether the table must be built again: the table file changed (name, inode, size,
// time to the nanosecond) or the kernel reported a change of the mounts.
class ChangeWatch {
 public:
  ~ChangeWatch() {
    if (mountFd_ >= 0) ::close(mountFd_);
  }
  // Runs every check even after one has found a change, because each also records the new state;
  // returning early would report the same event again on the next call.
  bool changed(const QString& file) {
    bool changed = file != file_;
    file_ = file;
    struct stat st {};
    const QByteArray name = QFile::encodeName(file);
    // Stays at its defaults when stat fails, so creating or deleting the file counts as a change
    // too.
    Stamp now;
    if (::stat(name.constData(), &st) == 0)
      now = Stamp{true, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
    if (!(now == stamp_)) changed = true;
    stamp_ = now;
    // The descriptor stays open, as the kernel reports mount changes to an open one. The first
    // call answers true; if opening fails, each call tries again and answers true, so the table is
    // then rebuilt every time.
    if (mountFd_ < 0) {
      mountFd_ = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
      changed = true;
    }
    // A zero timeout only asks whether an event is pending and never waits.
    pollfd p{mountFd_, POLLPRI, 0};
    if (mountFd_ >= 0 && ::poll(&p, 1, 0) > 0 && (p.revents & (POLLPRI | POLLERR))) {
      // Reading to the end re-arms the notification.
      ::lseek(mountFd_, 0, SEEK_SET);
      char buf[4096];
      while (::read(mountFd_, buf, sizeof buf) > 0) {
      }
      changed = true;
    }
    return changed;
  }

 private:
  struct Stamp {
    bool exists = false;
    ino_t ino = 0;
    off_t size = 0;
    time_t sec = 0;
    long nsec = 0;
    bool operator==(const Stamp&) const = default;
  };
  QString file_;
  Stamp stamp_;
  int mountFd_ = -1;
};

// Guards the watch and the table in driveTable(). It is not recursive, so code that runs under it
// must not call driveTable() or drive().
std::mutex& tableMutex() {
  static std::mutex m;
  return m;
}

}  // namespace

QString tableFile() {
  return platform::settingsHostDir() + QLatin1Char('/') + QString::fromLatin1(kTableFileName);
}

QList<Drive> driveTable() {
  static ChangeWatch watch;
  static QList<Drive> table;
  std::lock_guard lock(tableMutex());
  const QString file = tableFile();
  // The new state is recorded before the table is read, so a change during the rebuild is noticed
  // by the next call.
  if (watch.changed(file)) {
    table = builtinTable();
    if (QFileInfo::exists(file)) applyTableFile(table, file);
  }
  return table;
}

std::optional<Drive> drive(QChar letter) {
  const QChar up = letter.toUpper();
  for (const Drive& d : driveTable())
    if (d.letter == up) return d;
  return std::nullopt;
}

bool hasMedium(const Drive& d) {
  if (d.hostDir.isEmpty() || !QFileInfo(d.hostDir).isDir()) return false;
  // An ordinary folder drive has its medium as soon as the folder exists; only declared mount
  // points need the search below.
  if (!d.mountPoint) return true;
  // mountinfo lists real paths, so a folder reached through a symlink has to be resolved before
  // comparing.
  const QString dir = QFileInfo(d.hostDir).canonicalFilePath();
  for (const Mount& m : readMounts())
    if (m.mountPoint == dir) return true;
  return false;
}

std::optional<Space> space(QChar letter) {
  const auto d = drive(letter);
  if (!d || !hasMedium(*d)) return std::nullopt;
  struct statvfs st {};
  if (::statvfs(QFile::encodeName(d->hostDir).constData(), &st) != 0) return std::nullopt;
  Space s;
  // statvfs counts f_blocks in units of f_frsize: 1000 blocks of 4096 make 4096000 bytes. f_bsize
  // steps in only when that field is 0.
  s.bytesPerCluster = st.f_frsize ? st.f_frsize : st.f_bsize;
  s.totalClusters = st.f_blocks;
  s.freeClusters = st.f_bavail;
  s.totalBytes = s.bytesPerCluster * s.totalClusters;
  s.freeBytes = s.bytesPerCluster * s.freeClusters;
  return s;
}

uint32_t serialFromUuid(const QString& uuid) {
  QString hex = uuid;
  hex.remove(QLatin1Char('-'));
  bool ok = false;
  // The length alone chooses this branch: 01D2A3B4C5D6E7F8 gives 0xC5D6E7F8. Text that is not hex
  // gives 0 here as well, since toUInt returns 0 on failure.
  if (hex.size() == 16) return uint32_t(hex.right(8).toUInt(&ok, 16));
  const uint32_t v = hex.left(8).toUInt(&ok, 16);
  return ok ? v : 0;
}

uint32_t serialFromPath(const QString& hostDir) {
  // Changing either constant would change the serial of every folder drive. An empty path returns
  // this starting value, not 0.
  uint32_t h = 2166136261u;
  for (char c : hostDir.toUtf8()) {
    // The cast keeps bytes above 127 from being sign-extended where char is signed, which would
    // alter the upper bits and so the serial.
    h ^= uint8_t(c);
    h *= 16777619u;
  }
  return h;
}

QString fileSystemName(const QString& linuxType) {
  static const QHash<QString, QString> names = {
      {"vfat", "FAT32"}, {"msdos", "FAT"},  {"exfat", "exFAT"}, {"ntfs", "NTFS"},
      {"ntfs3", "NTFS"}, {"fuseblk", "NTFS"}, {"iso9660", "CDFS"}, {"udf", "UDF"},
  };
  // Types not in the list are shown in capitals: "ext4" becomes "EXT4".
  return names.value(linuxType, linuxType.toUpper());
}

QString kindText(int type) {
  switch (type) {
    case TypeUnknown: return QStringLiteral("UNKNOWN");
    case TypeNoRoot: return QStringLiteral("NO");
    case TypeRemovable: return QStringLiteral("REMOVE");
    case TypeFixed: return QStringLiteral("FIX");
    case TypeRemote: return QStringLiteral("REMOTE");
    case TypeCdRom: return QStringLiteral("CDROM");
    case TypeRamDisk: return QStringLiteral("RAM");
    default: return QString();
  }
}

int kindFromText(const QString& kind) {
  // Searches through kindText(), so the two directions cannot disagree; " cdrom " gives TypeCdRom.
  for (int t = TypeUnknown; t <= TypeRamDisk; ++t)
    if (kindText(t).compare(kind.trimmed(), Qt::CaseInsensitive) == 0) return t;
  return TypeUnknown;
}

std::optional<bool> rotationalDevice(unsigned major, unsigned minor, const QString& sysRoot) {
  // /sys/dev/block/M:m leads to the device's folder; a partition's folder lies inside its disk's
  // and has no queue of its own. Device-mapper and md devices have one that tells theirs.
  const QString device = QFileInfo(sysRoot + QStringLiteral("/dev/block/%1:%2").arg(major).arg(minor)).canonicalFilePath();
  if (device.isEmpty()) return std::nullopt;
  // The device's own folder comes first, then the one above it: for sda1 the queue is found in
  // sda.
  for (const QString& folder : {device, QFileInfo(device).absolutePath()}) {
    QFile f(folder + QStringLiteral("/queue/rotational"));
    if (!f.open(QIODevice::ReadOnly)) continue;
    const QByteArray flag = f.read(16).trimmed();
    if (flag == "1") return true;
    if (flag == "0") return false;
    // A queue file with any other content ends the search; the folder above is not asked.
    return std::nullopt;
  }
  return std::nullopt;
}

std::optional<bool> rotational(const QString& hostPath, const QString& sysRoot) {
  struct stat st {};
  if (hostPath.isEmpty() || ::stat(QFile::encodeName(hostPath).constData(), &st) != 0) return std::nullopt;
  // st_dev is the device of the file system holding the path, so any file or folder on the disk
  // will do.
  return rotationalDevice(major(st.st_dev), minor(st.st_dev), sysRoot);
}

}  // namespace platform::volumes
