#pragma once
// The per-disk file Disk_Inf.ini in a disk's catalog directory: the disk memo and the free
// and total bytes seen last, in a section named after the program.
#include <QString>
#include <cstdint>

namespace catalog::store {

// catalog folder + serial + "\Disk_Inf.ini"
QString diskInfFile(const QString& catalogFolder, const QString& serial);
QString readDiskMemo(const QString& diskInfFile);
bool writeDiskMemo(const QString& diskInfFile, const QString& memo);
struct DiskSpace {
  double freeBytes = 0;
  double totalBytes = 0;
};
DiskSpace readDiskSpace(const QString& diskInfFile);
bool writeDiskSpace(const QString& diskInfFile, const DiskSpace& space);

}  // namespace catalog::store
