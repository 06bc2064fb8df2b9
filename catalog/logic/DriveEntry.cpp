#include "catalog/logic/DriveEntry.h"

#include "catalog/store/DiskEntry.h"
#include "catalog/store/Listing.h"
#include "catalog/store/Thumbnails.h"
#include "common/File_Manage.h"
#include "common/VideoTypes.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>

namespace catalog {
namespace {

// First-level folders never catalogued: the system folder, and on the root file system the
// kernel's and the runtime's pseudo folders.
bool skippedFolder(const QString& drive, const QString& name) {
  // "WINNT" is matched in any letter case on every drive, the pseudo folders only in lower case
  // and only on C.
  const QString up = name.toUpper();
  if (up == QLatin1String("WINNT")) return true;
  static const QStringList systemFolders = {QStringLiteral("proc"), QStringLiteral("sys"),
                                            QStringLiteral("dev"), QStringLiteral("run")};
  return drive.left(1).toUpper() == QLatin1String("C") && systemFolders.contains(name);
}

void removeCatalogDir(const QString& dir) {
  common::TextWorkList work;
  common::Del_Dir(work, dir, 0);
}

// Removes a catalog directory whose folder holds no video of any kind: at once when none of its
// info files holds the user's comment or mark, else when the user says so. Whether it went.
bool removeUnlessKept(const QString& dir, const QString& folder) {
  const QStringList kept = store::thumbnails::userDataIn(dir + QStringLiteral("\\"));
  if (!kept.isEmpty() && !store::thumbnails::confirmRemove(folder, kept)) return false;
  removeCatalogDir(dir);
  return true;
}

}  // namespace

QString Get_Serial_CDROM_then_Vol(const QString& drive) {
  QString label;
  int32_t serial = 0;
  common::Get_Volume_Info(drive.left(1) + QStringLiteral(":\\"), label, serial);
  if (common::Get_Drive_Kind(drive) == QLatin1String("CDROM") && !label.isEmpty() &&
      label != QLatin1String("ISO9660")) {
    // The padding makes short labels reach eight characters: "MOVIE" becomes "MOVIE000".
    const QString fromLabel = (label + QStringLiteral("00000000")).left(8);
    if (store::isSafeSerial(fromLabel)) return fromLabel;
  }
  return common::Get_Volume_Serial(drive.left(1));
}

int16_t driveEntry(const CatalogPaths& paths, const QString& drive, const QString& serial,
                   const QString& section, const QString& nickname, const ScanProgress& progress) {
  if (serial.isEmpty() || !store::isSafeSerial(serial)) return 0;
  const QString letter = drive.left(1).toUpper();
  const QString root = letter + QStringLiteral(":\\");
  const QString diskDir = paths.catalogFolder + serial + QStringLiteral("\\");
  if (!common::Dir_Exists(diskDir)) common::Make_Dir(diskDir);

  // Only a listing that succeeded may remove a catalog directory.
  const auto existing = store::subFolders(diskDir);
  const auto folders = store::subFolders(root);
  const auto rootHolds = store::holdsFiles(root, common::videoPattern());
  if (!existing || !folders || !rootHolds) return 0;

  QStringList stale = *existing;  // catalog directories not (yet) matched by a folder
  QStringList fresh;              // folders with videos that need a new directory
  int kept = 0;
  for (qsizetype i = folders->size() - 1; i >= 0; --i) {
    const QString& name = folders->at(i);
    if (skippedFolder(letter, name) || name.contains(QLatin1Char('\\'))) continue;
    const QString folder = root + name;
    if (progress) progress(QStringLiteral("ディスク検索中 ") + folder);
    auto holds = store::holdsFiles(folder, common::videoPattern());
    const qsizetype at = stale.indexOf(name);  // exact, case-sensitive
    // A catalog directory stays while its folder holds a video of any kind the player plays:
    // the kinds taken may come back. Only a new one needs a kind taken now.
    if (holds && !*holds && at >= 0) holds = store::holdsFiles(folder, store::thumbnails::playablePattern());
    if (!holds) {
      // Unreadable: whatever the catalog has for it stays as it is.
      if (at >= 0) {
        stale.removeAt(at);
        ++kept;
      }
      continue;
    }
    if (!*holds) continue;
    if (at >= 0) {
      stale.removeAt(at);
      ++kept;
    } else {
      fresh << name;
    }
  }
  for (const QString& gone : stale)
    if (!removeUnlessKept(diskDir + gone, root + gone + QStringLiteral("\\"))) ++kept;
  for (const QString& name : fresh) common::Make_Dir(diskDir + name);
  const int count = kept + int(fresh.size());
  // The root's own thumbnails stay as a folder's do.
  bool rootKeeps = *rootHolds;
  if (!rootKeeps && store::holdsFiles(root, store::thumbnails::playablePattern()).value_or(true)) {
    const auto pictures = store::filesMatching(diskDir, store::thumbnails::picturePattern());
    rootKeeps = !pictures || !pictures->isEmpty();
  }

  const QString old = store::readDiskValue(paths.diskEntryFile, section, serial);
  QString keep = nickname;
  if (keep.isEmpty()) keep = store::parseValue(old).nickname;
  if (keep.isEmpty()) keep = store::distinctNickname(paths.diskEntryFile, section, serial, letter);

  if (!rootKeeps && count == 0) {
    // Kept at the user's word: the line stays as it was.
    if (!removeUnlessKept(paths.catalogFolder + serial, root)) return 0;
    store::writeDiskValue(paths.diskEntryFile, section, serial, QString());
    return 1;
  }
  store::writeDiskValue(paths.diskEntryFile, section, serial,
                        store::formatValue({rootKeeps, count, keep}));
  return 0;
}

void removeKilledWrites(const CatalogPaths& paths, const QString& drive, const QString& serial) {
  QStringList folders;
  auto withChildren = [&](const QString& host) {
    if (host.isEmpty() || !QFileInfo(host).isDir()) return;
    folders << host;
    for (const QString& name : QDir(host).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
      const QString child = host + QLatin1Char('/') + name;
      if (!QFileInfo(child).isSymLink()) folders << child;
    }
  };
  withChildren(platform::paths::toHost(drive.left(1) + QStringLiteral(":\\")));
  if (!serial.isEmpty()) withChildren(platform::paths::toHost(paths.catalogFolder + serial + QStringLiteral("\\")));
  for (const QString& folder : folders) platform::files::removeStaleLeftovers(folder);
}

ScanResult scanDrives(const CatalogPaths& paths, const ScanProgress& progress) {
  ScanResult r;
  store::ensureDiskEntryFile(paths.diskEntryFile);
  const QString letters = common::Get_Drive_Letters();
  for (qsizetype i = 1; i < letters.size(); ++i) {
    const QString letter(letters[i]);
    const QString kind = common::Get_Drive_Kind(letter);
    if (kind == QLatin1String("FIX")) {
      const QString serial = common::Get_Volume_Serial(letter);
      if (progress) progress(QStringLiteral("ディスク検索中 ") + letter);
      if (serial == QLatin1String("00000000")) {
        if (!r.failedLetters.isEmpty()) r.failedLetters += QLatin1Char(',');
        r.failedLetters += letter;
        continue;
      }
      removeKilledWrites(paths, letter, serial);
      driveEntry(paths, letter, serial, QStringLiteral("FIX"), QString(), progress);
      r.fixedMap.insert(letter, serial);
    } else if (kind == QLatin1String("REMOVE") || kind == QLatin1String("CDROM")) {
      r.removableLetters += letter;
    }
  }
  return r;
}

QString enabledLetters(const QString& removableLetters, const QString& flags) {
  QString out;
  // For the letters "DEF" and the flags "10", D is on, E is off, and F is on because it has no
  // flag.
  for (qsizetype i = 0; i < removableLetters.size(); ++i)
    if (i >= flags.size() || flags[i] == QLatin1Char('1')) out += removableLetters[i];
  return out;
}

}  // namespace catalog
