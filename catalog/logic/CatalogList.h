#pragma once
// The catalog list: entries built from Disk_Ent.ini and the catalog directories, what an
// entry names, the update button's rule and the removable-disk monitor's flips.
#include "catalog/logic/CatalogState.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace catalog {

inline const QString kMarkFixed = QStringLiteral("■");
inline const QString kMarkFixedAway = QStringLiteral("□");
inline const QString kMarkRemoveAway = QStringLiteral("○");
inline const QString kMarkRemove = QStringLiteral("●");

struct CatalogEntries {
  QList<ListEntry> entries;
  int firstRemovableIndex = 0;  // list count when "[REMOVE]" was met
};
// A fixed disk is marked attached when its serial is in fixedMap, a removable disk present when
// it is in removableMap (the media the monitor last saw in their drives).
CatalogEntries buildCatalogEntries(const QString& catalogFolder, const QString& diskEntryFile,
                                   const DriveMap& fixedMap, const DriveMap& removableMap);

// The drive letter holding serial in a drive map (serials compared in any case); empty when
// it is not there.
QString driveInMap(const DriveMap& map, const QString& serial);

// Decides the update button for a catalog directory and a video folder; a query, which changes
// no file (the update itself takes orphans away). Enabled when the update has a thumbnail to
// make or to take away (store::thumbnails::needsUpdate): videos that share a base with a video
// of another extension, which the update reports and leaves, do not enable it. A listing that
// fails leaves the button disabled.
// With stripFrames > 0 a thumbnail without its strip is work too.
bool updateButtonEnabled(const QString& catalogDir, const QString& videoFolder, int stripFrames = 0);

// The removable drive map for this tick: enabled removable drives holding a medium.
DriveMap currentRemovableMap(const DriveMaps& drives);

struct MarkFlip {
  int index;
  QString mark;   // the entry's new mark
  bool inserted;  // ○ became ●
};
// Entries from firstRemovable on whose presence mark changes under the map.
QList<MarkFlip> removableFlips(const QList<ListEntry>& entries, int firstRemovable, const DriveMap& map);

}  // namespace catalog
