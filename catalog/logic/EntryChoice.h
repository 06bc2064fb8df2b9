#pragma once
// Choosing an entry of the catalog list, and the removable-disk monitor's tick: what the main
// window's list handlers work out, without a window. The serial lookup and the drive probes are
// the caller's; these decide from their results.
#include "catalog/logic/CatalogList.h"
#include "catalog/logic/CatalogState.h"

#include <QList>
#include <QString>
#include <functional>

namespace catalog {

// What choosing an entry sets up, or why it could not.
struct EntryChoice {
  enum Fault {
    None,
    SerialUnknown,  // Disk_Ent.ini no longer knows the nickname: nothing is shown
    DriveGone,      // a fixed disk's drive is not in the map: shown without its video folder
  };
  Selection sel;
  Fault fault = None;
};
// serial: the entry's serial as Disk_Ent.ini holds it now (empty when it is not there).
EntryChoice chooseEntry(const ListEntry& entry, const QString& serial, const QString& catalogFolder,
                        const DriveMap& fixedMap);

// The video folder of a removable entry whose disk the map holds; empty when it is not in.
QString removableFolder(const Selection& sel, const DriveMap& removableMap);

// One tick of the removable-disk monitor.
struct DriveTick {
  DriveMaps drives;       // the maps after the tick
  bool changed = false;   // the removable map differs from the tick before's
  QList<MarkFlip> flips;  // the list's marks that follow it
  int show = -1;          // the first entry of a disk put in, to show (autoShow); -1 none
};
// lettersNow: the drives of kind REMOVE or CDROM now; a letter disabled before stays disabled,
// a new one is watched. mediaIn: the removable map of the watched drives (currentRemovableMap).
DriveTick driveTick(const DriveMaps& before, const QString& lettersNow,
                    const std::function<DriveMap(const DriveMaps&)>& mediaIn, const QList<ListEntry>& entries,
                    int firstRemovable, bool autoShow);

}  // namespace catalog
