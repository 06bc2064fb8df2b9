// Drives and media, on the drive table of platform/volumes.
#include "common/File_Manage.h"

#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/osinfo.h"
#include "platform/paths.h"
#include "platform/volumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cmath>
#include <optional>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace common {
namespace {

namespace vol = platform::volumes;

// Kept for the whole run, filled on first use.
struct DriveState {
  std::optional<QString> firstList;  // for Drive_Exists
  QString lastDrive;                 // of Get_Volume_Serial
  QString lastSerial;
  std::optional<QStringList> labels; // "D=DATA" per fixed or network drive
  std::optional<QString> osName;
};

DriveState& state() {
  static DriveState s;
  return s;
}

QChar letterOf(const QString& drive) { return drive.isEmpty() ? QChar() : drive[0].toUpper(); }

int driveType(QChar letter) {
  const auto d = vol::drive(letter);
  return d ? d->type : vol::TypeNoRoot;
}

bool isFixedOrRemote(QChar letter) {
  const int t = driveType(letter);
  return t == vol::TypeFixed || t == vol::TypeRemote;
}

// Letters from the second one on: the first listed drive (the floppy slot) is never probed.
QString probedLetters() { return Get_Drive_Letters().mid(1); }

QString osName() {
  if (!state().osName) state().osName = platform::os::name();
  return *state().osName;
}

// The drive of the per-user "Windows folder": the home folder's drive.
QString windowsDrive() { return platform::paths::toWindows(QDir::homePath()).left(1); }

// A number formatted by a pattern such as "0.0" or "#,##0.00": digits after the point
// as the pattern has them, rounded; thousands grouped when the pattern has a ",".
QString formatNumber(double value, const QString& format) {
  const qsizetype point = format.indexOf(QLatin1Char('.'));
  int decimals = 0;
  if (point >= 0)
    for (qsizetype i = point + 1; i < format.size() && (format[i] == QLatin1Char('0') || format[i] == QLatin1Char('#')); ++i)
      ++decimals;
  QString text = QString::number(value, 'f', decimals);
  if (format.contains(QLatin1Char(','))) {
    qsizetype end = text.indexOf(QLatin1Char('.'));
    if (end < 0) end = text.size();
    for (qsizetype i = end - 3; i > 0 && text[i - 1].isDigit(); i -= 3) text.insert(i, QLatin1Char(','));
  }
  return text;
}

}  // namespace

void ResetDriveState() { state() = DriveState{}; }

QString Get_Drive_Letters() {
  QString letters;
  for (const vol::Drive& d : vol::driveTable()) letters += d.letter;
  return letters.toUpper();
}

QString Get_Drive_Kind(const QString& drive) {
  if (drive.isEmpty()) return vol::kindText(vol::TypeNoRoot);
  return vol::kindText(driveType(letterOf(drive)));
}

bool Drive_Exists(const QString& drive) {
  if (!state().firstList) state().firstList = Get_Drive_Letters();
  return !drive.isEmpty() && state().firstList->contains(letterOf(drive));
}

int Media_Check(const QString& drive) {
  const auto d = vol::drive(letterOf(drive));
  if (!d) return -2;
  if (!vol::hasMedium(*d)) return 0;  // device not ready
  if (::access(QFile::encodeName(d->hostDir).constData(), R_OK | X_OK) == 0) return 1;
  return errno == EIO ? -1 : -2;
}

bool Drive_Ready(const QString& drive) {
  if (!Drive_Exists(drive)) return false;
  switch (driveType(letterOf(drive))) {
    case vol::TypeFixed:
    case vol::TypeRamDisk:
    case vol::TypeRemote: return true;
    case vol::TypeRemovable:
    case vol::TypeCdRom: return Media_Check(drive) == 1;
    default: return false;
  }
}

QString Get_Volume_Serial(const QString& drive) {
  if (drive.isEmpty()) return QString();
  DriveState& s = state();
  if (!s.lastDrive.isEmpty() && drive.compare(s.lastDrive, Qt::CaseInsensitive) == 0 &&
      driveType(letterOf(drive)) == vol::TypeFixed)
    return s.lastSerial;
  s.lastDrive = drive;
  const auto d = vol::drive(letterOf(drive));
  const uint32_t serial = d && vol::hasMedium(*d) ? d->serial : 0;
  s.lastSerial = QStringLiteral("%1").arg(serial, 8, 16, QLatin1Char('0')).toUpper();
  return s.lastSerial;
}

QString Get_Volume_Info(const QString& drive, QString& label, int32_t& serial) {
  if (drive.isEmpty()) return QString();
  const auto d = vol::drive(letterOf(drive));
  const bool ok = d && vol::hasMedium(*d);
  // 21-character buffers offered with the size 20: at most 19 bytes of each come back.
  auto cut = [](const QString& t) {
    return platform::codepage::fromCp932(platform::codepage::cutBytes(platform::codepage::toCp932(t), 19));
  };
  label = ok ? cut(d->label) : QString();
  serial = ok ? int32_t(d->serial) : 0;
  return ok ? cut(d->fileSystem) : QString();
}

QString Serial_To_Drive(const QString& serial, int16_t fixedOnly) {
  for (QChar letter : probedLetters()) {
    const QString l(letter);
    const bool ask = isFixedOrRemote(letter) || (fixedOnly == 0 && Drive_Exists(l));
    if (ask && Get_Volume_Serial(l).compare(serial, Qt::CaseInsensitive) == 0) return l;
  }
  return QString();
}

QString Label_To_Drive(const QString& label, int16_t mode) {
  DriveState& s = state();
  if (!s.labels) {
    s.labels = QStringList();
    for (QChar letter : probedLetters()) {
      if (!isFixedOrRemote(letter)) continue;
      const auto d = vol::drive(letter);
      const QString name = d && vol::hasMedium(*d) ? d->label : QString();
      s.labels->append(QString(letter) + QLatin1Char('=') + name.toUpper());
    }
  }
  const QString wanted = label.toUpper();
  for (const QString& entry : *s.labels) {
    const QString stored = entry.mid(2);
    const bool match = mode == 0   ? stored.compare(wanted, Qt::CaseInsensitive) == 0
                       : mode == 1 ? stored.startsWith(wanted)
                       : mode == 2 ? stored.contains(wanted)
                                   : false;
    if (match) return entry.left(1);
  }
  return QString();
}

QString Resolve_Drive_Path(const QString& path, int16_t mode) {
  if (!path.startsWith(QLatin1Char('['))) return path;
  const qsizetype close = path.indexOf(QLatin1Char(']'));
  if (close < 0) return QString();
  const QString name = path.mid(1, close - 1);
  QString drive;
  if (name.isEmpty()) drive = windowsDrive();
  else if (name == QStringLiteral("ＭＯ")) drive = First_Removable_Drive();
  else drive = Label_To_Drive(name, mode);
  return drive.isEmpty() ? QString() : drive + QLatin1Char(':') + path.mid(close + 1);
}

QString First_Removable_Drive() {
  for (QChar letter : probedLetters())
    if (driveType(letter) == vol::TypeRemovable) return QString(letter);
  return QString();
}

int32_t Get_Disk_Byte(const QString& drive, const QString& what) {
  // The argument is used whole: only a single letter names a root.
  const auto sp = drive.size() == 1 ? vol::space(drive[0]) : std::nullopt;
  if (!sp) return -1;
  const uint64_t perCluster = sp->bytesPerCluster;
  // Signed 32-bit arithmetic as the callers expect: the product wraps above 2 GB.
  if (what == QLatin1String("ALL")) return int32_t(uint32_t(perCluster * sp->totalClusters));
  if (what == QLatin1String("FREE")) return int32_t(uint32_t(perCluster * sp->freeClusters));
  platform::dialogs::msgBox(QStringLiteral("ﾊﾟﾗﾒｰﾀｴﾗｰ(Get_Disk_Byte)") + what);
  return 0;
}

double Get_Disk_ByteEx(const QString& drive, const QString& what) {
  if (osName() == QLatin1String("95")) return Get_Disk_Byte(drive, what);
  const auto sp = vol::space(letterOf(drive));
  if (!sp) return -1;
  // Six low bytes of the 64-bit count: exact up to 2^48.
  constexpr uint64_t kMask = (uint64_t(1) << 48) - 1;
  if (what == QLatin1String("ALL")) return double(sp->totalBytes & kMask);
  if (what == QLatin1String("FREE")) return double(sp->freeBytes & kMask);
  platform::dialogs::msgBox(QStringLiteral("ﾊﾟﾗﾒｰﾀｴﾗｰ(Get_Disk_ByteEx)") + what);
  return 0;
}

bool Is_Writable(const QString& drive) {
  // Whether the medium can be written, not whether this user may write its root folder:
  // nothing is created to find out. A save into a folder the user may not write fails at
  // its write.
  const QChar letter = letterOf(drive);
  const auto d = letter.isNull() ? std::nullopt : vol::drive(letter);
  if (!d || d->type == vol::TypeCdRom || d->readOnly || !vol::hasMedium(*d)) return false;
  const QByteArray root = QFile::encodeName(d->hostDir);
  struct stat st {};
  struct statvfs fs {};
  if (::stat(root.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  // A root folder with the owner's write bit clear stands for a write-protected card.
  if ((st.st_mode & S_IWUSR) == 0) return false;
  return ::statvfs(root.constData(), &fs) == 0 && (fs.f_flag & ST_RDONLY) == 0;
}

QString Byte_Text(double bytes, const QString& format) {
  constexpr double kK = 1024.0;
  if (bytes < kK) return QString::number(bytes, 'g', 15) + QStringLiteral("Byte");
  if (bytes < kK * kK) return formatNumber(bytes / kK, format) + QStringLiteral("KByte");
  if (bytes < kK * kK * kK) return formatNumber(bytes / (kK * kK), format) + QStringLiteral("MByte");
  return formatNumber(bytes / (kK * kK * kK), format) + QStringLiteral("GByte");
}

}  // namespace common
