/*
 * Builds the catalog list from the disk entry file and the disks' catalog folders, tells whether
 * an update has work to do, and compares the removable marks with the drives. The pieces share
 * driveInMap as the one test of presence, so a mark set while building and a flip found later
 * follow the same rule. The first removable index from buildCatalogEntries is where removableFlips
 * starts, and it belongs to that list alone. No state is kept between calls.
 */
#include "catalog/logic/CatalogList.h"

#include "catalog/logic/DriveEntry.h"
#include "catalog/store/DiskEntry.h"
#include "catalog/store/Listing.h"
#include "catalog/store/Thumbnails.h"
#include "common/File_Manage.h"
#include "common/VideoTypes.h"
#include "platform/files.h"

#include <algorithm>

namespace catalog {

CatalogEntries buildCatalogEntries(const QString& catalogFolder, const QString& diskEntryFile,
                                   const DriveMap& fixedMap, const DriveMap& removableMap) {
  CatalogEntries out;
  bool removableSeen = false;
  for (const store::DiskLine& line : store::readDiskLines(diskEntryFile)) {
    const bool fixed = line.section == QLatin1String("FIX");
    // The index counts entries, not disk lines: a fixed disk with a root and two folders before
    // this line gives 3. Any section other than "FIX" counts as removable.
    if (!fixed && !removableSeen) {
      out.firstRemovableIndex = int(out.entries.size());
      removableSeen = true;
    }
    const bool present = !driveInMap(fixed ? fixedMap : removableMap, line.serial).isEmpty();
    const QString mark = fixed ? (present ? kMarkFixed : kMarkFixedAway) : (present ? kMarkRemove : kMarkRemoveAway);
    const store::DiskValue v = store::parseValue(line.value);
    const QString section = fixed ? QStringLiteral("FIX") : QStringLiteral("REMOVE");
    if (v.root) out.entries.append({mark, v.nickname, QString(), section, line.serial});
    if (v.count == 0) continue;
    // The path is joined without a separator, so catalogFolder must end with a backslash. A
    // listing that fails adds no folders, but the root entry stays.
    const auto dirs = store::subFolders(catalogFolder + line.serial);
    for (const QString& name : dirs.value_or(QStringList()))
      out.entries.append({mark, v.nickname, name, section, line.serial});
  }
  if (!removableSeen) out.firstRemovableIndex = int(out.entries.size());
  return out;
}

QString driveInMap(const DriveMap& map, const QString& serial) {
  // An empty serial must not match a drive whose serial is empty as well.
  if (serial.isEmpty()) return QString();
  for (auto it = map.cbegin(); it != map.cend(); ++it)
    if (it.value().compare(serial, Qt::CaseInsensitive) == 0) return it.key();
  return QString();
}

bool updateButtonEnabled(const QString& catalogDir, const QString& videoFolder, int stripFrames) {
  if (videoFolder.isEmpty()) return false;
  if (!common::Dir_Exists(catalogDir)) return true;
  // One listing of each folder: the pictures and strips of the catalog folder, the playable
  // files of the video folder, among which are the videos of the kinds taken.
  const auto catalogFiles = store::namesMatching(
      catalogDir, store::thumbnails::picturePattern() + u';' + store::thumbnails::stripPattern());
  const auto playable = store::namesMatching(videoFolder, store::thumbnails::playablePattern());
  // A failed listing is kept apart from an empty folder, which would make the pictures look like
  // orphans.
  if (!catalogFiles || !playable) return false;
  QStringList pictures;
  QStringList strips;
  // The pattern admits just pictures and strips, so what is no picture is a strip.
  for (const QString& f : *catalogFiles) (store::thumbnails::isPicture(f) ? pictures : strips) << f;
  QStringList videos;
  for (const QString& f : *playable)
    if (common::isVideoFile(f)) videos << f;
  if (store::thumbnails::needsUpdate(pictures, videos, *playable)) return true;
  return stripFrames > 0 && !store::thumbnails::withoutStrip(pictures, strips, videos).isEmpty();
}

DriveMap currentRemovableMap(const DriveMaps& drives) {
  DriveMap map;
  for (QChar c : drives.removableLetters) {
    const QString letter(c);
    if (!drives.enabledRemovable.contains(c) || common::Media_Check(letter) != 1) continue;
    const QString serial = Get_Serial_CDROM_then_Vol(letter);
    // A drive without a usable serial stays out of the map, so its disk counts as absent.
    if (serial.isEmpty() || serial == QLatin1String("00000000")) continue;
    map.insert(letter, serial);
  }
  return map;
}

QList<MarkFlip> removableFlips(const QList<ListEntry>& entries, int firstRemovable, const DriveMap& map) {
  QList<MarkFlip> flips;
  // A list without removable disks has its entry count as firstRemovable, so the loop does not
  // run.
  for (int i = std::max(firstRemovable, 0); i < entries.size(); ++i) {
    const ListEntry& e = entries[i];
    if (e.mark != kMarkRemove && e.mark != kMarkRemoveAway) continue;
    const bool present = !driveInMap(map, e.serial).isEmpty();
    // An entry whose mark already agrees gives no flip; once the flips are applied, the same map
    // yields an empty list.
    if (!present && e.mark == kMarkRemove) flips.append({i, kMarkRemoveAway, false});
    else if (present && e.mark == kMarkRemoveAway) flips.append({i, kMarkRemove, true});
  }
  return flips;
}

}  // namespace catalog
