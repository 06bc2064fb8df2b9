/*
 * Works out selections and monitor ticks purely from the values passed in, returning new state
 * rather than changing the caller's. A chosen entry becomes a set of paths, with a fault when the
 * serial or drive is missing. A tick carries the disabled letters over, asks mediaIn for the disks
 * present, and derives mark flips only if that map changed.
 */
#include "catalog/logic/EntryChoice.h"

namespace catalog {
namespace {

QString folderPart(const QString& folder) { return folder.isEmpty() ? QString() : folder + QLatin1Char('\\'); }

}  // namespace

EntryChoice chooseEntry(const ListEntry& entry, const QString& serial, const QString& catalogFolder,
                        const DriveMap& fixedMap) {
  EntryChoice out;
  Selection& s = out.sel;
  s.nickname = entry.nickname;
  s.folderName = entry.folder;
  s.section = entry.section;
  s.serial = serial;
  if (serial.isEmpty()) {
    out.fault = EntryChoice::SerialUnknown;
    return out;
  }
  if (entry.mark == kMarkFixed) {
    const QString drive = driveInMap(fixedMap, serial);
    // The fault does not end the function: the catalog paths below need only the serial, so they
    // are filled in while videoFolder stays unset.
    if (drive.isEmpty()) out.fault = EntryChoice::DriveGone;
    else s.videoFolder = drive + QStringLiteral(":\\") + folderPart(entry.folder);
  }
  s.catalogDir = catalogFolder + serial + QLatin1Char('\\') + folderPart(entry.folder);
  s.diskInfFile = catalogFolder + serial + QStringLiteral("\\Disk_Inf.ini");
  return out;
}

QString removableFolder(const Selection& sel, const DriveMap& removableMap) {
  const QString drive = driveInMap(removableMap, sel.serial);
  return drive.isEmpty() ? QString() : drive + QStringLiteral(":\\") + folderPart(sel.folderName);
}

DriveTick driveTick(const DriveMaps& before, const QString& lettersNow,
                    const std::function<DriveMap(const DriveMaps&)>& mediaIn, const QList<ListEntry>& entries,
                    int firstRemovable, bool autoShow) {
  DriveTick t;
  t.drives = before;
  t.drives.removableLetters = lettersNow;
  t.drives.enabledRemovable.clear();
  for (QChar c : lettersNow) {
    // With "DEF" before, "DF" of them enabled, and "DEG" now, the result is "DG": E stays off, G
    // is new and so enabled.
    const bool disabledBefore = before.removableLetters.contains(c) && !before.enabledRemovable.contains(c);
    if (!disabledBefore) t.drives.enabledRemovable += c;
  }
  // The enabled letters must be complete before this call, since mediaIn receives them in
  // t.drives.
  t.drives.removableMap = mediaIn(t.drives);
  t.changed = t.drives.removableMap != before.previousRemovableMap;
  t.drives.previousRemovableMap = t.drives.removableMap;
  if (!t.changed) return t;
  t.flips = removableFlips(entries, firstRemovable, t.drives.removableMap);
  for (const MarkFlip& f : t.flips)
    if (f.inserted && autoShow) {
      t.show = f.index;  // the disk's first entry only
      break;
    }
  return t;
}

}  // namespace catalog
