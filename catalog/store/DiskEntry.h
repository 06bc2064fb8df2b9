#pragma once
// The disk entry file Disk_Ent.ini in the catalog folder: sections [FIX] and [REMOVE], one
// line per disk: SERIAL=<root flag><two digits of the folder count><nickname>. A disk
// without videos keeps its line with an empty value; such lines and the serial "00000000"
// are ignored by every reader.
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace catalog::store {

inline constexpr int kMaxFolderCount = 99;

struct DiskValue {
  bool root = false;  // the drive root holds "*.avi" files
  int count = 0;      // first-level folders with videos (stored as two digits)
  QString nickname;
};

// "1" + "05" + nickname; counts above 99 are stored as 99. Every value of the file is made
// here and read by parseValue: no other code takes a value apart.
QString formatValue(const DiskValue& v);
// The value's parts: root when the first character is a digit other than 0, the count from the
// next two (0 unless they are a number, at most 99, never negative), the nickname from the
// fourth character on. An empty or short value gives root false, count 0, the empty nickname.
DiskValue parseValue(const QString& value);

struct DiskLine {
  QString section;  // "FIX" or "REMOVE"
  QString serial;   // the line's key: 8 characters that pass isSafeSerial
  QString value;    // after the first "="; never empty here
};

// The disk lines in file order, without empty values, "00000000" and keys that are no safe
// serial (they would name a path outside the catalog folder).
QList<DiskLine> readDiskLines(const QString& diskEntryFile);
// Creates the file with the lines "[FIX]" and "[REMOVE]" when it is missing. False when it
// could not be written.
bool ensureDiskEntryFile(const QString& diskEntryFile);
// Writes one disk's whole value (the previous file is kept as Disk_Ent.Bak). A NUL in it is
// dropped (the readers drop one found in the file too).
bool writeDiskValue(const QString& diskEntryFile, const QString& section, const QString& serial,
                    const QString& value);
// The value stored for serial in section; empty when missing.
QString readDiskValue(const QString& diskEntryFile, const QString& section, const QString& serial);

// The disk of the serial, looked up under [FIX] then [REMOVE]; *section (when given) is set to
// the section it was found in. nullopt when neither holds a value for it.
std::optional<DiskValue> findDisk(const QString& diskEntryFile, const QString& serial, QString* section = nullptr);
// The value with another nickname, root flag and count kept.
QString withNickname(const QString& value, const QString& nickname);

// Every value of the file, read once: for work over all disks (a list of the disks, a search),
// which would otherwise read the whole file again for each disk. Answers as readDiskValue,
// findDisk and serial_to_nicname do: sections and keys in any case and width, the first section
// of a name and the first line of a key in it count.
class DiskValues {
 public:
  explicit DiskValues(const QString& diskEntryFile);
  QString value(const QString& section, const QString& serial) const;
  std::optional<DiskValue> find(const QString& serial, QString* section = nullptr) const;
  QString nickname(const QString& serial, QString* section = nullptr) const;

 private:
  QHash<QString, QHash<QString, QString>> sections_;  // folded "[SECTION]" -> folded key -> value
};

// Nickname of the serial, looked up under [FIX] then [REMOVE]; *section (when given) is set
// to the section it was found in. Empty when missing or the value has 3 characters or fewer.
QString serial_to_nicname(const QString& diskEntryFile, const QString& serial, QString* section = nullptr);
// Serial of the first disk of section with this nickname; empty when none (or not a safe serial).
QString nicname_to_serial(const QString& diskEntryFile, const QString& section, const QString& nickname);

// A default nickname (the drive letter) that another disk of the section already carries gets
// the serial added: "E(1234ABCD)".
QString distinctNickname(const QString& diskEntryFile, const QString& section, const QString& serial,
                         const QString& nickname);

// True when an 8-character serial may name a catalog directory and an INI key: no control
// characters, none of = [ ] \ / : * ? " < > | ;, no leading full stop, no blank at either end.
bool isSafeSerial(const QString& serial);

// ---- the disk order ----

// One line of Disk_Ent.ini as the order window shows it: a header as "\" + the line, a disk
// line of at least 13 characters as its nickname (from the 13th character on).
struct OrderItem {
  QString text;
  QString line;
  bool header = false;
};
// The shown lines in file order (blank and short lines are not shown).
QList<OrderItem> readDiskOrder(const QString& diskEntryFile);
// Puts the disk lines of the file in the order of orderedLines (the lines the window showed,
// moved within their sections). The file is read again first: a line added or changed since
// the window read it is kept as it is now, in place of the shown one; lines the window did not
// show keep their places. The previous file is kept as Disk_Ent.Bak and the new one replaces
// it in one step. False when the backup or the file could not be written (file unchanged).
bool applyDiskOrder(const QString& diskEntryFile, const QStringList& orderedLines);

}  // namespace catalog::store
