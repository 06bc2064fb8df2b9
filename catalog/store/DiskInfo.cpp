#include "catalog/store/DiskInfo.h"

#include "common/File_Manage.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/program.h"

namespace catalog::store {
namespace {

bool writeKeys(const QString& diskInfFile, const QList<std::pair<QString, QString>>& keys) {
  const QString host = platform::paths::toHost(diskInfFile);
  platform::profile::Document doc;
  if (host.isEmpty() || !doc.load(host)) return false;
  // A refused key returns before the save, so FREE and ALL are never stored one without the other.
  for (const auto& [key, value] : keys)
    if (!doc.setString(platform::programBaseName(), key, value)) return false;
  return doc.save(host);
}

}  // namespace

QString diskInfFile(const QString& catalogFolder, const QString& serial) {
  // No separator is added before the serial, so catalogFolder must already end with a backslash.
  return catalogFolder + serial + QStringLiteral("\\Disk_Inf.ini");
}

QString readDiskMemo(const QString& diskInfFile) {
  // A damaged file may hold a lone carriage return or a NUL inside the line: they are dropped,
  // so that the memo read is one line that can be written back.
  QString memo = common::INI_Read(diskInfFile, platform::programBaseName(), QStringLiteral("Disk Memo"));
  memo.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).remove(QChar(0));
  return memo;
}

bool writeDiskMemo(const QString& diskInfFile, const QString& memo) {
  return writeKeys(diskInfFile, {{QStringLiteral("Disk Memo"), memo}});
}

DiskSpace readDiskSpace(const QString& diskInfFile) {
  const QString section = platform::programBaseName();
  // Text that is not a number reads as 0.
  return {common::INI_Read(diskInfFile, section, QStringLiteral("FREE")).trimmed().toDouble(),
          common::INI_Read(diskInfFile, section, QStringLiteral("ALL")).trimmed().toDouble()};
}

bool writeDiskSpace(const QString& diskInfFile, const DiskSpace& space) {
  // Format 'f' with no decimals writes 1500000000000 in full; the default format would shorten it
  // to "1.5e+12".
  return writeKeys(diskInfFile, {{QStringLiteral("FREE"), QString::number(space.freeBytes, 'f', 0)},
                                 {QStringLiteral("ALL"), QString::number(space.totalBytes, 'f', 0)}});
}

}  // namespace catalog::store
