#include "catalog/logic/CatalogList.h"

#include "catalog/logic/DriveEntry.h"
#include "catalog/logic/SideFiles.h"
#include "catalog/store/DiskEntry.h"
#include "catalog/store/Listing.h"
#include "common/File_Manage.h"
#include "platform/files.h"

namespace catalog {

CatalogEntries buildCatalogEntries(const QString& catalogFolder, const QString& diskEntryFile,
                                   const QString& fixedMap) {
  CatalogEntries out;
  bool removableSeen = false;
  for (const store::DiskLine& line : store::readDiskLines(diskEntryFile)) {
    const bool fixed = line.section == QLatin1String("FIX");
    if (!fixed && !removableSeen) {
      out.firstRemovableIndex = int(out.texts.size());
      removableSeen = true;
    }
    QString mark = fixed ? kMarkFixed : kMarkRemoveAway;
    if (fixed && !fixedMap.contains(line.serial)) mark = kMarkFixedAway;
    const store::DiskValue v = store::parseValue(line.value);
    if (v.root) out.texts << mark + v.nickname;
    if (v.count == 0) continue;
    const auto dirs = store::subFolders(catalogFolder + line.serial);
    for (const QString& name : dirs.value_or(QStringList()))
      out.texts << mark + v.nickname + QLatin1Char('\\') + name;
  }
  if (!removableSeen) out.firstRemovableIndex = int(out.texts.size());
  return out;
}

EntryParts splitEntry(const QString& text) {
  EntryParts p;
  p.mark = text.left(1);
  const QString rest = text.mid(1);
  const qsizetype slash = rest.indexOf(QLatin1Char('\\'));
  p.nickname = slash >= 0 ? rest.left(slash) : rest;
  p.folderName = slash >= 0 ? rest.mid(slash + 1) : QString();
  p.section = (p.mark == kMarkFixed || p.mark == kMarkFixedAway) ? QStringLiteral("FIX")
                                                                 : QStringLiteral("REMOVE");
  return p;
}

QString driveInMap(const QString& map, const QString& serial) {
  if (serial.isEmpty()) return QString();
  for (const QString& item : map.split(QLatin1Char('/'), Qt::SkipEmptyParts))
    if (item.size() == serial.size() + 2 && item.mid(2) == serial) return item.left(1);
  return QString();
}

bool updateButtonEnabled(const QString& catalogDir, const QString& videoFolder) {
  if (videoFolder.isEmpty()) return false;
  if (!common::Dir_Exists(catalogDir)) return true;
  const auto thumbs = store::filesMatching(catalogDir, QStringLiteral("*.bmp;*.jpg"));
  const auto videos = store::filesMatching(videoFolder, QStringLiteral("*.avi"));
  if (!thumbs || !videos) return false;
  if (thumbs->isEmpty()) return !videos->isEmpty();
  if (videos->isEmpty()) {
    for (const QString& t : *thumbs) {
      common::Delete_File(catalogDir + t);
      common::Delete_File(catalogDir + baseOf(t) + QStringLiteral(".txt"));
    }
    return false;
  }
  QStringList left = *videos;
  bool orphan = false;
  for (const QString& t : *thumbs) {
    const qsizetype at = sameBaseIn(left, baseOf(t));
    if (at >= 0) left.removeAt(at);
    else orphan = true;
  }
  return orphan || !left.isEmpty();
}

QString currentRemovableMap(const DriveMaps& drives) {
  QString map;
  for (QChar c : drives.removableLetters) {
    const QString letter(c);
    if (!drives.enabledRemovable.contains(c) || common::Media_Check(letter) != 1) continue;
    const QString serial = Get_Serial_CDROM_then_Vol(letter);
    if (serial.isEmpty() || serial == QLatin1String("00000000")) continue;
    map += letter + QLatin1Char('=') + serial + QLatin1Char('/');
  }
  return map;
}

QList<MarkFlip> removableFlips(const QStringList& entries, int firstRemovable, const QString& map,
                               const QString& diskEntryFile) {
  QList<MarkFlip> flips;
  for (int i = std::max(firstRemovable, 0); i < entries.size(); ++i) {
    const EntryParts p = splitEntry(entries[i]);
    if (p.mark != kMarkRemove && p.mark != kMarkRemoveAway) continue;
    const QString serial = store::nicname_to_serial(diskEntryFile, QStringLiteral("REMOVE"), p.nickname);
    const bool present = !driveInMap(map, serial).isEmpty();
    if (!present && p.mark == kMarkRemove) flips.append({i, kMarkRemoveAway + entries[i].mid(1), false});
    else if (present && p.mark == kMarkRemoveAway) flips.append({i, kMarkRemove + entries[i].mid(1), true});
  }
  return flips;
}

}  // namespace catalog
