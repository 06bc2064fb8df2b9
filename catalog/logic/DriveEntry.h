#pragma once
// Disk identity and the per-disk catalog tree: the start-up scan and the drive entry that
// brings one disk's catalog directories in line with the folders on the drive.
#include "catalog/logic/CatalogState.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace catalog {

// The disk serial: the volume serial as 8 hex digits, or for a CD with a label other than
// "ISO9660" the label's first 8 characters padded with "0" — unless those are not safe as a
// directory name and an INI key, then the volume serial.
QString Get_Serial_CDROM_then_Vol(const QString& drive);

// Progress text while a drive is scanned ("ディスク検索中 E:\MOVIES").
using ScanProgress = std::function<void(const QString&)>;

// Brings the catalog directories of one disk in line with its drive and writes its line of
// Disk_Ent.ini. Returns 1 when the disk holds no AVI file at all (its line is emptied and its
// catalog directory removed), else 0. A root or folder that cannot be listed changes nothing
// of what belongs to it.
int16_t driveEntry(const CatalogPaths& paths, const QString& drive, const QString& serial,
                   const QString& section, const QString& nickname,
                   const ScanProgress& progress = {});

// Removes what writes of processes that have ended left hidden (".NAME.partial-PID", see
// platform/files' removeStaleLeftovers) in the drive's root and its first-level folders and in
// the disk's catalog directories: a copy, move or save killed part-way.
void removeKilledWrites(const CatalogPaths& paths, const QString& drive, const QString& serial);

struct ScanResult {
  DriveMap fixedMap;
  QString removableLetters;
  QString failedLetters;  // fixed drives without a readable serial, "D,F"
};
// Scans every drive from the second letter on: fixed drives are cleared of killed writes'
// leftovers and get their drive entry, removable and CD drives are collected.
ScanResult scanDrives(const CatalogPaths& paths, const ScanProgress& progress = {});

// The enabled removable drives: letters whose flag in flags ("1011") is "1"; missing
// positions count as "1".
QString enabledLetters(const QString& removableLetters, const QString& flags);

}  // namespace catalog
