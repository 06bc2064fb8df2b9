/*
 * Checks and carries out changes to the disk entry file, and builds the free-space list from the
 * catalog folder and the fixed drive map. Registration and renaming both go through
 * nicknameRefusal, which compares with the disks that registeredDisks reads afresh from the file,
 * so no list is held between calls. The checks run from cheap to costly and stop at the first
 * refusal. freeSpaceNickname takes apart the text that freeSpaceList puts together, so the two
 * must change together.
 */
#include "catalog/logic/DiskRegistry.h"

#include "catalog/logic/CatalogList.h"
#include "catalog/store/DiskEntry.h"
#include "catalog/store/DiskInfo.h"
#include "catalog/store/Listing.h"
#include "platform/codepage.h"

#include <QSet>
#include <algorithm>

namespace catalog {

using namespace Qt::Literals::StringLiterals;

QList<RegisteredDisk> registeredDisks(const QString& diskEntryFile) {
  // Lines whose value yields no nickname are left out, so they take no part in the clash check of
  // nicknameRefusal either.
  QList<RegisteredDisk> out;
  for (const store::DiskLine& l : store::readDiskLines(diskEntryFile))
    if (const QString nickname = store::parseValue(l.value).nickname; !nickname.isEmpty())
      out.append({nickname, l.section, l.serial});
  return out;
}

QString typedNickname(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    if (c == u'\\') continue;
    // Only ASCII a to z is changed; a full-width letter or an accented one stays as typed.
    out.append(c >= u'a' && c <= u'z' ? c.toUpper() : c);
  }
  return out;
}

QString nicknameRefusal(const QString& diskEntryFile, const QString& nickname, const QString& exceptSerial) {
  if (nickname.isEmpty()) return u"ディスクに名前を付けて下さい。"_s;
  // "\" separates the nickname from the folder in the catalog list; a line break or another
  // control character would break the line of Disk_Ent.ini.
  for (QChar c : nickname)
    if (c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F)
      return u"名前に『\\』や制御文字は使えません。"_s;
  // A round trip through the code page: a character it cannot hold does not come back as itself,
  // so the texts differ.
  if (platform::codepage::fromCp932(platform::codepage::toCp932(nickname)) != nickname)
    return u"名前に使えない文字が含まれています。"_s;
  // The clash is found by exact comparison, case included. A disk with the serial exceptSerial may
  // share the nickname, which lets a disk be registered or renamed under the name it already has.
  for (const RegisteredDisk& d : registeredDisks(diskEntryFile))
    if (d.nickname == nickname && d.serial != exceptSerial) return u"『"_s + nickname + u"』は既に登録済みです。"_s;
  return {};
}

QString registrationRefusal(const CatalogPaths& paths, const DriveMaps& maps, const QString& section,
                            const QString& serial, const QString& nickname, QString* drive) {
  if (QString why = nicknameRefusal(paths.diskEntryFile, nickname, serial); !why.isEmpty()) return why;
  // Only the section "FIX" looks in the fixed map; any other section is searched among the
  // removable drives.
  const QString letter = driveInMap(section == u"FIX"_s ? maps.fixedMap : maps.removableMap, serial);
  if (letter.isEmpty())
    return u"選択されたディスクは装着されていません。\nまたは設定画面で『ﾘﾑｰﾊﾞﾌﾞﾙﾃﾞｨｽｸを使用しない』になっています。"_s;
  if (!common::Drive_Ready(letter)) return u"ドライブ "_s + letter + u" の準備ができていません。"_s;
  // Written only after every check has passed; on a refusal the caller's string keeps its old
  // content.
  if (drive) *drive = letter;
  return {};
}

QString renameDisk(const CatalogPaths& paths, const QString& section, const QString& serial,
                   const QString& nickname) {
  if (QString why = nicknameRefusal(paths.diskEntryFile, nickname, serial); !why.isEmpty()) return why;
  // The present value is read first because the new one is built from it, and an empty one means
  // there is nothing to rename.
  const QString value = store::readDiskValue(paths.diskEntryFile, section, serial);
  if (value.isEmpty()) return u"このディスクは登録されていません。"_s;
  if (!store::writeDiskValue(paths.diskEntryFile, section, serial, store::withNickname(value, nickname)))
    return paths.diskEntryFile + u" に書き込めませんでした。"_s;
  return {};
}

bool removalAsks(const CatalogPaths& paths, const QString& serial) {
  return common::Count_Dir_Entries(paths.catalogFolder + serial) > 1;
}

bool removeDisk(const CatalogPaths& paths, const QString& section, const QString& serial,
                common::WorkList& workList) {
  // The line goes first, since a failed write must leave the catalog directory alone. True
  // therefore reports the emptied line; how Del_Dir fared is not passed back. The path is joined
  // without a separator, so catalogFolder has to end in one.
  if (!store::writeDiskValue(paths.diskEntryFile, section, serial, QString())) return false;
  const QString dir = paths.catalogFolder + serial;
  if (common::Dir_Exists(dir)) common::Del_Dir(workList, dir, 1);
  return true;
}

// 1610612736 bytes divide to 1536.0, six characters that get six blanks in front. A longer number
// would not be cut, only widen the field.
QString freeSpaceField(double freeBytes) {
  // 12 characters hold 99 TB in megabytes with one decimal.
  return QString::number(freeBytes / 1024.0 / 1024.0, 'f', 1).rightJustified(12, u' ');
}

QList<FreeSpaceItem> freeSpaceList(const CatalogPaths& paths, const DriveMap& fixedMap,
                                   const std::function<double(const QString&)>& freeOfDrive) {
  QList<FreeSpaceItem> items;
  QSet<QString> listed;
  const store::DiskValues values(paths.diskEntryFile);
  for (const QString& name : store::subFolders(paths.catalogFolder).value_or(QStringList())) {
    if (name.size() != 8) continue;
    QString section;
    const QString nickname = values.nickname(name, &section);
    const QString mark = section == u"FIX"_s ? u"□"_s : u"○"_s;
    const QString inf = store::diskInfFile(paths.catalogFolder, name);
    double freeBytes = 0;
    QString memo;
    // Catalogued disks show the figure recorded in their info file, so they need not be in a
    // drive. Without that file the free space stays 0 and the disk sorts towards the end.
    if (common::File_Exists(inf)) {
      freeBytes = store::readDiskSpace(inf).freeBytes;
      memo = store::readDiskMemo(inf);
    }
    QString text = freeSpaceField(freeBytes) + u"MByte - "_s + mark + nickname;
    if (!memo.isEmpty()) text += u" ("_s + memo + u')';
    items.append({text, name, freeBytes});
    listed.insert(name.toUpper());
  }
  for (auto it = fixedMap.cbegin(); it != fixedMap.cend(); ++it) {
    // Both sides are upper-cased, so a serial written in another letter case does not list its
    // drive a second time.
    if (listed.contains(it.value().toUpper())) continue;
    const QString letter = it.key();
    const double freeBytes = freeOfDrive ? freeOfDrive(letter) : 0;
    items.append({freeSpaceField(freeBytes) + u"MByte - □"_s + letter + u"ﾄﾞﾗｲﾌﾞ (AVIﾌｧｲﾙの保存に不使用)"_s, {},
                  freeBytes});
  }
  // Compares the bytes, not the rounded text: two items that both show 1536.0 may still be ordered
  // by a smaller difference. The text decides only between equal byte counts.
  std::stable_sort(items.begin(), items.end(), [](const FreeSpaceItem& a, const FreeSpaceItem& b) {
    return a.freeBytes != b.freeBytes ? a.freeBytes > b.freeBytes : a.text < b.text;
  });
  return items;
}

QString freeSpaceNickname(const QString& itemText) {
  const qsizetype dash = itemText.indexOf(u" - "_s);
  if (dash < 0) return {};
  // In "      1536.0MByte - ○DISK1 (memo)" the dash part starts at 17, so the rest from 21 is
  // "DISK1 (memo)", cut at 5 to "DISK1".
  QString rest = itemText.mid(dash + 4);  // after " - " and the mark
  const qsizetype memo = rest.indexOf(u" ("_s);
  return memo < 0 ? rest : rest.left(memo);
}

}  // namespace catalog
