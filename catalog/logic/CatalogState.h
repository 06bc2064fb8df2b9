#pragma once
// The state the main window shares with the other catalog windows and with the logic they
// call. Plain values: every fact about disks and videos is read back from the catalog's files.
#include <QMap>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace catalog {

// Where the catalog and the programs it starts live (Windows paths).
struct CatalogPaths {
  QString catalogFolder;   // ends with "\"
  QString diskEntryFile;   // catalogFolder + "Disk_Ent.ini"
  QString playerProgram;   // the player in the program folder, a host path (the folder may lie on no drive)
  QString editorProgram;   // resolved from "VSTUDIO2"; empty when it does not exist
  bool operator==(const CatalogPaths&) const = default;
};

// A drive map: the letter of each drive ("C") with the serial of the disk in it ("1A2B3C4D"),
// in drive order.
using DriveMap = QMap<QString, QString>;

// The drives as the start-up scan and the removable-disk monitor found them.
struct DriveMaps {
  DriveMap fixedMap;             // fixed drives
  QString removableLetters;      // "EQ": drives of kind REMOVE or CDROM, in drive order
  QString enabledRemovable;      // those of removableLetters that are watched
  DriveMap removableMap;         // enabled removable drives holding a medium
  DriveMap previousRemovableMap;  // the map of the tick before
  bool operator==(const DriveMaps&) const = default;
};

// What choosing a list entry sets up.
struct Selection {
  QString catalogDir;   // catalog folder + serial + "\" (+ folder + "\")
  QString videoFolder;  // "E:\" (+ folder + "\"); empty when the disk is not present
  QString serial;
  QString section;      // "FIX" or "REMOVE"
  QString nickname;
  QString folderName;   // empty for a root entry
  QString diskInfFile;  // catalog folder + serial + "\Disk_Inf.ini"
  bool operator==(const Selection&) const = default;
};

// One entry of the catalog list: a disk's root or a first-level folder on it.
struct ListEntry {
  QString mark;      // "■" fixed and present, "□" fixed and away, "●" removable and in, "○" out
  QString nickname;
  QString folder;    // empty for a root entry
  QString section;   // "FIX" or "REMOVE"
  QString serial;    // the disk's serial as Disk_Ent.ini holds it

  // The entry as the settings file, the Home key and the search name it: nickname, followed
  // by "\" and the folder when it has one.
  QString name() const { return folder.isEmpty() ? nickname : nickname + QLatin1Char('\\') + folder; }
  // The list's text: the mark and the name.
  QString text() const { return mark + name(); }
  bool operator==(const ListEntry&) const = default;
};

// An item of the grid as its last full draw found it.
struct GridItem {
  QString base;        // the video's base name: what the item is known by
  QString thumbnail;   // the file name of the picture shown (store::thumbnails::items)
  QString pictureTip;
  QString titleTip;
  int16_t playState = 0;  // 0 not played, 1 the latest, 2 played earlier
  bool operator==(const GridItem&) const = default;
};

// Bar colours (RGB values, red in the low byte) and scales, from the settings file.
struct BarSettings {
  int32_t fileNameBarColor = 0xFFFFFF;
  int32_t timeSizeBarColor = 0x8000;
  int32_t fileSizeBarColor = 0x80;
  int32_t fileSizeBarMB = 200;
  int32_t timeSizeBarSec = 120;  // up to 36000 from the settings window
  bool operator==(const BarSettings&) const = default;
};

// Write state of the selected medium.
enum WriteState : int16_t { WriteUntested = -1, WriteProtected = 0, Writable = 1 };

// Display modes.
enum DisplayMode : int16_t { DisplayLarge = 1, DisplaySmall = 2 };

}  // namespace catalog
