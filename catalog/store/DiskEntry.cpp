/*
 * Reads and writes the file that gives each disk serial its root flag, folder count and nickname.
 * Reading goes through readRawLines and readLines, and parseValue and formatValue translate
 * between a stored value and a DiskValue. The free functions keep nothing between calls and read
 * the file anew, while DiskValues holds one reading of it and does not see later writes.
 * DiskValues folds sections and keys before comparing them; readDiskLines and nicname_to_serial
 * compare them exactly. Single values are written through the INI function, a new order by
 * replacing the whole file.
 */
#include "catalog/store/DiskEntry.h"

#include "common/File_Manage.h"
#include "platform/codepage.h"
#include "platform/paths.h"

#include "platform/files.h"

#include <QFile>
#include <QHash>

namespace catalog::store {
namespace {

const QString kNoSerial = QStringLiteral("00000000");

// The file's lines as stored, without their ends.
QList<QByteArray> readRawLines(const QString& windowsFile) {
  // A file that cannot be opened gives no lines, so callers cannot tell it from an empty one.
  QFile f(platform::paths::toHost(windowsFile));
  QList<QByteArray> lines;
  if (!f.open(QIODevice::ReadOnly)) return lines;
  // Splitting the bytes before decoding is sound because no second byte of a CP932 character has
  // the value of a line feed or carriage return. A file ending in a line break yields one more,
  // empty line.
  for (QByteArray line : f.readAll().split('\n')) {
    if (line.endsWith('\r')) line.chop(1);
    lines.append(line);
  }
  return lines;
}

QStringList readLines(const QString& windowsFile) {
  QStringList lines;
  // A NUL inside a line (a damaged file) is dropped: no value read here holds one, so every
  // value read can be written back.
  for (const QByteArray& line : readRawLines(windowsFile))
    lines.append(platform::codepage::fromCp932(line).remove(QChar(0)));
  return lines;
}

}  // namespace

QString formatValue(const DiskValue& v) {
  // The clamp keeps the count two digits wide, so that the nickname starts at the fourth
  // character: 5 becomes 105 and then "05", 120 becomes 99, 199 and "99". Unclamped, 120 would be
  // stored as "20".
  const int count = std::clamp(v.count, 0, kMaxFolderCount);
  return QString(v.root ? QLatin1Char('1') : QLatin1Char('0')) +
         QString::number(count + 100).right(2) + v.nickname;
}

// "105Holiday" gives root true, count 5 and "Holiday". Short values need no check, because left()
// and mid() return what there is and toInt() gives 0 for text that is no number.
DiskValue parseValue(const QString& value) {
  DiskValue v;
  v.root = !value.isEmpty() && value.left(1).toInt() != 0;
  v.count = std::clamp(value.mid(1, 2).toInt(), 0, kMaxFolderCount);
  v.nickname = value.mid(3);
  return v;
}

// The flag and count are written back in normal form, so "205Old" becomes "105New". An empty value
// becomes "000New", which readers no longer pass over as a disk without videos.
QString withNickname(const QString& value, const QString& nickname) {
  DiskValue v = parseValue(value);
  v.nickname = nickname;
  return formatValue(v);
}

QList<DiskLine> readDiskLines(const QString& diskEntryFile) {
  QList<DiskLine> out;
  QString section;
  for (const QString& line : readLines(diskEntryFile)) {
    // The first "=" divides the line, so a nickname may hold one itself: "1234ABCD=105A=B" has the
    // value "105A=B".
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0) {
      if (line == QLatin1String("[FIX]")) section = QStringLiteral("FIX");
      else if (line == QLatin1String("[REMOVE]")) section = QStringLiteral("REMOVE");
      continue;
    }
    // The serial becomes a folder name of the catalog: a key that is not one is passed over.
    const QString serial = line.left(eq);
    const QString value = line.mid(eq + 1);
    if (value.isEmpty() || serial == kNoSerial || section.isEmpty() || !isSafeSerial(serial)) continue;
    out.append({section, serial, value});
  }
  return out;
}

bool ensureDiskEntryFile(const QString& diskEntryFile) {
  // An existing file is left as it is, whatever it holds.
  if (common::File_Exists(diskEntryFile)) return true;
  return platform::files::replaceFile(platform::paths::toHost(diskEntryFile), "[FIX]\r\n[REMOVE]\r\n");
}

bool writeDiskValue(const QString& diskEntryFile, const QString& section, const QString& serial,
                    const QString& value) {
  if (!isSafeSerial(serial)) return false;
  // A NUL cannot stand in a line of the file: it is dropped, as the readers drop it.
  return common::INI_Write_Text(diskEntryFile, section, serial, QString(value).remove(QChar(0)));
}

QString readDiskValue(const QString& diskEntryFile, const QString& section, const QString& serial) {
  return DiskValues(diskEntryFile).value(section, serial);
}

DiskValues::DiskValues(const QString& diskEntryFile) {
  using platform::codepage::foldForCompare;
  QString inside;  // the folded header of the section being read; empty outside one
  for (const QString& line : readLines(diskEntryFile)) {
    if (line.isEmpty()) continue;
    if (line.startsWith(QLatin1Char('['))) {
      // A section met again later is not read: the first of a name is the section.
      const QString header = foldForCompare(line);
      // Under a repeated header inside is empty, so its lines are skipped until a header not met
      // before.
      inside = sections_.contains(header) ? QString() : header;
      if (!inside.isEmpty()) sections_.insert(inside, {});
      continue;
    }
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (inside.isEmpty() || eq < 0) continue;
    QHash<QString, QString>& keys = sections_[inside];
    const QString key = foldForCompare(line.left(eq));
    // QHash::insert would replace the earlier value, hence the test. A first line with an empty
    // value counts as well and hides a later line of the same key.
    if (!keys.contains(key)) keys.insert(key, line.mid(eq + 1));
  }
}

// The section is given without brackets, which are added here to match the stored header. A
// missing key and an empty value both give an empty string.
QString DiskValues::value(const QString& section, const QString& serial) const {
  using platform::codepage::foldForCompare;
  const auto s = sections_.constFind(foldForCompare(QLatin1Char('[') + section + QLatin1Char(']')));
  return s == sections_.constEnd() ? QString() : s->value(foldForCompare(serial));
}

// An empty result can mean an unknown disk or one without a nickname. *section is set only in the
// second case.
QString DiskValues::nickname(const QString& serial, QString* section) const {
  const std::optional<DiskValue> disk = find(serial, section);
  return disk ? disk->nickname : QString();
}

std::optional<DiskValue> DiskValues::find(const QString& serial, QString* section) const {
  for (const QString& s : {QStringLiteral("FIX"), QStringLiteral("REMOVE")}) {
    const QString v = value(s, serial);
    // An empty value under FIX does not end the search, so the disk can still be found under
    // REMOVE. When neither has a value, *section stays untouched.
    if (v.isEmpty()) continue;
    if (section) *section = s;
    return parseValue(v);
  }
  return std::nullopt;
}

std::optional<DiskValue> findDisk(const QString& diskEntryFile, const QString& serial, QString* section) {
  return DiskValues(diskEntryFile).find(serial, section);
}

QString serial_to_nicname(const QString& diskEntryFile, const QString& serial, QString* section) {
  return DiskValues(diskEntryFile).nickname(serial, section);
}

QString nicname_to_serial(const QString& diskEntryFile, const QString& section, const QString& nickname) {
  bool inside = false;
  for (const QString& line : readLines(diskEntryFile)) {
    if (line.startsWith(QLatin1Char('['))) {
      const qsizetype close = line.indexOf(QLatin1Char(']'));
      inside = close > 0 && line.mid(1, close - 1) == section;
      continue;
    }
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (!inside || eq < 0) continue;
    // The nickname begins after "=" and three characters: in "1234ABCD=105Holiday" eq is 8 and
    // mid(12) is "Holiday". The length test keeps an empty nickname from matching a disk that has
    // none. An unsafe serial does not end the search.
    if (line.size() - eq - 1 > 3 && line.mid(eq + 4) == nickname && isSafeSerial(line.left(eq)))
      return line.left(eq);
  }
  return QString();
}

QString distinctNickname(const QString& diskEntryFile, const QString& section, const QString& serial,
                         const QString& nickname) {
  // Only the first disk with the nickname is considered, so a disk that comes first itself keeps
  // the plain name. The extended name is not looked up again.
  const QString owner = nicname_to_serial(diskEntryFile, section, nickname);
  if (owner.isEmpty() || owner == serial) return nickname;
  return nickname + QLatin1Char('(') + serial + QLatin1Char(')');
}

bool isSafeSerial(const QString& serial) {
  if (serial.size() != 8 || serial.startsWith(QLatin1Char('.'))) return false;
  if (serial.front().isSpace() || serial.back().isSpace()) return false;
  // A "=" would end the key early, a leading "[" would make the line a header, and a slash or
  // backslash would make the folder name a path.
  static const QString forbidden = QStringLiteral("=[]\\/:*?\"<>|;");
  for (QChar c : serial)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F || forbidden.contains(c)) return false;
  // Every character must survive the code page the files are written in.
  return platform::codepage::fromCp932(platform::codepage::toCp932(serial)) == serial;
}

// Twelve characters come before the nickname: eight of the serial, "=", the flag and two digits. A
// disk line without a nickname is therefore not shown.
QList<OrderItem> readDiskOrder(const QString& diskEntryFile) {
  QList<OrderItem> out;
  for (const QString& line : readLines(diskEntryFile)) {
    if (line.trimmed().isEmpty()) continue;
    if (line.startsWith(QLatin1Char('['))) out.append({QLatin1Char('\\') + line, line, true});
    else if (line.size() >= 13) out.append({line.mid(12), line, false});
  }
  return out;
}

bool applyDiskOrder(const QString& diskEntryFile, const QStringList& orderedLines) {
  // Rank of every shown disk line by section and serial.
  auto keyOf = [](const QString& section, const QString& line) -> QString {
    // The key joins header and serial, as in "[FIX]", a line feed and "1234ABCD". No line holds a
    // line feed, so the two parts cannot run together.
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : section + QLatin1Char('\n') + line.left(eq);
  };
  QHash<QString, int> rank;
  QString section;
  for (const QString& line : orderedLines) {
    if (line.startsWith(QLatin1Char('['))) section = line;
    else if (const QString k = keyOf(section, line); !k.isEmpty() && !rank.contains(k)) rank.insert(k, int(rank.size()));
  }
  // The file as it is now: the slots of shown lines in each section are refilled by rank. Lines
  // move with their stored bytes, so that a byte the code page cannot show stays as it was.
  QList<QByteArray> raw = readRawLines(diskEntryFile);
  while (!raw.isEmpty() && raw.back().isEmpty()) raw.removeLast();
  // lines runs parallel to raw and serves only to find keys and headers; the bytes moved and
  // written are those of raw.
  QStringList lines;
  for (const QByteArray& line : raw) lines.append(platform::codepage::fromCp932(line));
  qsizetype begin = 0;
  section.clear();
  // Only lines with a rank give up their slots. If A, x, B stand in the file and the window put B
  // before A, slots 0 and 2 are refilled to give B, x, A.
  auto reorderRun = [&](qsizetype from, qsizetype to) {
    QList<qsizetype> slots;
    QList<QPair<int, QByteArray>> ranked;
    for (qsizetype i = from; i < to; ++i) {
      const auto it = rank.constFind(keyOf(section, lines[i]));
      if (it == rank.constEnd()) continue;
      slots.append(i);
      ranked.append({it.value(), raw[i]});
    }
    // Lines with the same serial share a rank. The stable sort keeps their order, so the first
    // one, which DiskValues reads, stays first.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (qsizetype k = 0; k < slots.size(); ++k) raw[slots[k]] = ranked[k].second;
  };
  // The loop goes one step past the last line so that the last section is reordered too.
  for (qsizetype i = 0; i <= lines.size(); ++i) {
    if (i == lines.size() || lines[i].startsWith(QLatin1Char('['))) {
      // This must run before section changes, because the lambda builds its keys from the section
      // just ended.
      reorderRun(begin, i);
      if (i < lines.size()) section = lines[i];
      begin = i + 1;
    }
  }
  // The backup is made before the file is replaced; if it fails, nothing has been written yet.
  if (common::File_Exists(diskEntryFile) && common::Copy_As_Ext(diskEntryFile, QStringLiteral("Bak")).isEmpty())
    return false;
  QByteArray bytes;
  // Empty entries at the end were removed above, so the file does not grow by a blank line with
  // each save.
  for (const QByteArray& line : raw) bytes += line + "\r\n";
  return platform::files::replaceFile(platform::paths::toHost(diskEntryFile), bytes);
}

}  // namespace catalog::store
