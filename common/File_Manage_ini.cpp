// Settings files and path utilities.
#include "common/File_Manage.h"

#include "common/VideoTypes.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/program.h"

#include <QFile>
#include <QFileInfo>

namespace common {
namespace {

using platform::codepage::fromCp932;
using platform::codepage::textEquals;
using platform::codepage::toCp932;
using platform::dialogs::msgBox;

const QString kBackslash = QStringLiteral("\\");

// Lines of a text-mode INI file: CR LF separated (a lone LF is accepted too).
QStringList readLines(const QString& hostFile) {
  // A file that cannot be opened gives an empty list, the same as an empty file, so callers that
  // care test for the file first.
  QFile f(hostFile);
  QStringList lines;
  if (!f.open(QIODevice::ReadOnly)) return lines;
  QList<QByteArray> raw = f.readAll().split('\n');
  // A closing line break leaves one empty piece after the split: "a\r\nb\r\n" gives three pieces
  // and the last is dropped. Blank lines before it are kept, so a rewrite preserves them.
  if (!raw.isEmpty() && raw.last().isEmpty()) raw.removeLast();
  for (QByteArray& line : raw) {
    if (line.endsWith('\r')) line.chop(1);
    lines.append(fromCp932(line));
  }
  return lines;
}

// The whole text is built in memory and handed over in one call. Each line, the last included,
// gets CR LF, even where the source had a lone LF.
bool writeLines(const QString& hostFile, const QStringList& lines) {
  QByteArray bytes;
  for (const QString& line : lines) bytes += toCp932(line) + "\r\n";
  return platform::files::replaceFile(hostFile, bytes);
}

// The key is what stands before the first equals sign, so "a=b=c" has the key "a". A line without
// an equals sign is never a key line.
bool isKeyLine(const QString& line, const QString& key) {
  const qsizetype eq = line.indexOf(QLatin1Char('='));
  return eq >= 0 && textEquals(line.left(eq), key);
}

// True when at least one of the listed characters occurs; chars is a set, not a substring to look
// for.
bool hasSingleByte(const QString& text, const char* chars) {
  for (const char* c = chars; *c; ++c)
    if (text.contains(QLatin1Char(*c))) return true;
  return false;
}

}  // namespace

namespace {

// INI_Read on a host file; file names it in the message.
QString readHostIni(const QString& host, const QString& file, const QString& section, const QString& key,
                    int16_t mode) {
  // A key that is present but empty counts as unset, because only n > 0 returns a value. Mode 0 is
  // silent, any other mode shows the message, and 2 also ends the program.
  QString value;
  // 250-character buffer of which 249 bytes are offered: at most 248 bytes come back.
  const int n = platform::profile::getString(host, section, key, QString(), value, 249);
  if (n > 0) return value;
  if (mode != 0) {
    msgBox(QStringLiteral("｢") + file + QStringLiteral("｣ｾｸｼｮﾝ｢") + section +
               QStringLiteral("｣ｱｲﾃﾑ｢") + key + QStringLiteral("｣が未設定です。"),
           platform::dialogs::OkOnly, QStringLiteral("INI_Read"));
    if (mode == 2) platform::endProgram(1);
  }
  return QString();
}

}  // namespace

QString INI_Read(const QString& file, const QString& section, const QString& key, int16_t mode) {
  return readHostIni(platform::paths::toHost(file), file, section, key, mode);
}

namespace {

// A value that would not stay one line is refused and said, never written in part.
void writeHostIni(const QString& host, const QString& section, const QString& key, const QString& value) {
  // A non-empty refusal is the text shown to the user; the check comes first so that nothing
  // reaches the file.
  const QString refused = platform::profile::refusal(section, key, value);
  if (!refused.isEmpty()) {
    msgBox(refused, platform::dialogs::OkOnly, QStringLiteral("INI_Write"));
    return;
  }
  // A path with no host form is skipped without a message.
  if (!host.isEmpty()) platform::profile::writeString(host, section, key, value);
}

}  // namespace

void INI_Write(const QString& file, const QString& section, const QString& key, const QString& value) {
  writeHostIni(platform::paths::toHost(file), section, key, value);
}

// The settings file under its Windows name. App_INI_Host builds the host path of the same file, so
// the two must change together.
QString App_INI_File() {
  return Tail_Backslash(platform::paths::toWindows(platform::settingsHostDir()), QStringLiteral("+")) +
         platform::programBaseName() + QStringLiteral(".ini");
}

QString App_INI_Host() {
  return platform::settingsHostDir() + QLatin1Char('/') + platform::programBaseName() + QStringLiteral(".ini");
}

// Only a missing file is created; an existing one is left as it is and counts as success, even if
// it lacks the key.
bool Seed_Video_Types(const QString& hostIni, const QString& section) {
  if (QFileInfo::exists(hostIni)) return true;
  platform::profile::Document doc;
  return doc.setString(section, kVideoTypesKey, videoTypesText(knownVideoTypes())) && doc.save(hostIni);
}

// Reading goes through the host path; the Windows name serves the message only. If that name
// begins with a backslash, the host path is shown instead.
QString App_INI_Read(const QString& key, int16_t mode) {
  const QString windows = App_INI_File();
  return readHostIni(App_INI_Host(), windows.startsWith(QLatin1Char('\\')) ? App_INI_Host() : windows,
                     platform::programBaseName(), key, mode);
}

void App_INI_Write(const QString& key, const QString& value) {
  writeHostIni(App_INI_Host(), platform::programBaseName(), key, value);
}

// Scans the lines itself instead of using the profile call, so the 248-byte limit of INI_Read does
// not apply. The first matching key in the section wins, and a non-zero warn shows a message but
// does not end the program.
QString INI_Read_Text(const QString& file, const QString& section, const QString& key, int16_t warn) {
  if (!File_Exists(file)) {
    if (warn != 0) msgBox(QStringLiteral("INIﾌｧｲﾙ") + file + QStringLiteral("がありません。"));
    return QString();
  }
  const QString header = QLatin1Char('[') + section + QLatin1Char(']');
  QString value;
  bool inside = false;
  for (const QString& line : readLines(platform::paths::toHost(file))) {
    if (line.isEmpty()) continue;
    if (line.startsWith(QLatin1Char('['))) {
      // A header must match as a whole line. Once inside, a different header ends the search,
      // while a repeat of the same one lets it go on.
      if (textEquals(line, header)) inside = true;
      else if (inside) break;
      continue;
    }
    if (inside && isKeyLine(line, key)) {
      // Cut at the first equals sign, so the line "a=b=c" gives "b=c".
      value = line.mid(line.indexOf(QLatin1Char('=')) + 1);
      break;
    }
  }
  if (value.isEmpty() && warn != 0)
    msgBox(QStringLiteral("｢") + file + QStringLiteral("｣ｾｸｼｮﾝ") + header +
           QStringLiteral("ｱｲﾃﾑ｢") + key + QStringLiteral("｣が未設定です。"));
  return value;
}

// Copies the file to its Bak form, then rebuilds it line by line from that copy with one entry
// replaced or added. Returns false for an unusable path, a refused value, a failed backup or a
// failed write.
bool INI_Write_Text(const QString& file, const QString& section, const QString& key,
                    const QString& value) {
  const QString host = platform::paths::toHost(file);
  if (host.isEmpty() || !platform::profile::refusal(section, key, value).isEmpty()) return false;
  const QString header = QLatin1Char('[') + section + QLatin1Char(']');
  const QString entry = key + QLatin1Char('=') + value;
  if (!File_Exists(file)) return writeLines(host, {header, entry});
  const QString backup = Copy_As_Ext(file, QStringLiteral("Bak"));
  if (backup.isEmpty()) return false;  // never rewrite without the backup copy
  QStringList out;
  bool inside = false, found = false, written = false;
  for (const QString& line : readLines(platform::paths::toHost(backup))) {
    if (line.startsWith(QLatin1Char('['))) {
      // The section ends without the key, so the entry goes in before the next header: writing z=3
      // to A in "[A]", "x=1", "[B]" gives "[A]", "x=1", "z=3", "[B]".
      if (inside && !written) {
        out.append(entry);
        written = true;
      }
      // Once the entry is written no later section is entered, so a second section of the same
      // name stays unchanged.
      inside = !written && textEquals(line, header);
      found = found || inside;
    } else if (inside && !written && isKeyLine(line, key)) {
      out.append(entry);
      written = true;
      continue;
    }
    out.append(line);
  }
  // The end was reached without a write: either the section is the last one and needs only the
  // entry, or it does not exist and needs its header too.
  if (!written) {
    if (!found) out.append(header);
    out.append(entry);
  }
  return writeLines(host, out);
}

// Takes the stored path or asks for one, follows a moved drive, optionally creates the folder,
// then stores path and volume serial again. Flag 1 creates a missing folder; flag 2 ends the
// program when no path is given.
QString Get_Path_Setting(const QString& name, const QString& defaultPath, const QString& prompt,
                         const QString& title, int16_t flags) {
  QString path = App_INI_Read(name + QStringLiteral("Path"), 0);
  while (path.isEmpty()) {
    const QString answer = platform::dialogs::inputBox(prompt, title, defaultPath);
    // An empty answer leaves the loop before anything is stored, so the next call asks again.
    if (answer.isEmpty()) {
      if (flags & 2) {
        msgBox(name + QStringLiteral("ﾊﾟｽが指定されませんでした。"));
        platform::endProgram(1);
      }
      return QString();
    }
    if (Check_Path_Name(answer, QStringLiteral("P"))) path = answer;
    else msgBox(QStringLiteral("パス名として不適切です。"));
  }
  if (!Dir_Exists(path)) {
    // The stored serial lets the path follow its volume to another letter: with "E:\Video" stored
    // and the volume found at F, only the first character changes, giving "F:\Video".
    const QString serial = App_INI_Read(name + QStringLiteral("Drive"), 0);
    if (!serial.isEmpty() && serial != QLatin1String("00000000")) {
      const QString letter = Serial_To_Drive(serial, 1);
      if (!letter.isEmpty()) path = letter + path.mid(1);
    }
  }
  // Creation comes after the drive search, so a folder is not made on the old letter when its
  // volume was found elsewhere.
  if (!Dir_Exists(path) && (flags & 1)) Make_Dir(path);
  path = Tail_Backslash(path, QStringLiteral("+"));
  App_INI_Write(name + QStringLiteral("Path"), path);
  App_INI_Write(name + QStringLiteral("Drive"), Get_Volume_Serial(path.left(1)));
  return path;
}

// "C:\a\b.avi" splits into "C:\a" and "b.avi", and "C:b.avi" into "C:" and "b.avi". The separating
// backslash is dropped, so "C:\b.avi" gives "C:" as its folder.
QString Get_Dir_or_Name(const QString& path, const QString& kind) {
  const qsizetype slash = path.lastIndexOf(kBackslash);
  const qsizetype colon = path.indexOf(QLatin1Char(':'));
  const QString k = kind.toUpper();
  if (k == QLatin1String("D")) {
    if (slash >= 0) return path.left(slash);
    return colon >= 0 ? path.left(colon + 1) : QString();
  }
  if (k == QLatin1String("F")) {
    if (slash >= 0) return path.mid(slash + 1);
    return colon >= 0 ? path.mid(colon + 1) : path;
  }
  msgBox(QStringLiteral("Error Get_Dir_or_Name$/") + kind);
  return QString();
}

namespace {

// The full stop that starts the extension of the path's last name; -1 when that name has none
// (a full stop in a folder's name, "C:\a.b\movie", is not the file's).
qsizetype extensionDot(const QString& path) {
  const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
  const qsizetype drive = path.size() >= 2 && path[1] == QLatin1Char(':') ? 1 : -1;
  const qsizetype nameStart = std::max(path.lastIndexOf(kBackslash), drive);
  // In "C:\a.b\movie" the full stop is at 4 and the last backslash at 6, hence -1. With neither
  // present, -1 > -1 is false as well.
  return dot > nameStart ? dot : -1;
}

}  // namespace

// Takes the extension without its full stop: "m.avi" with "Bak" gives "m.Bak", and "m" gives
// "m.Bak" too. A full stop or slash in it ends the program.
QString Get_Chg_Filename_Ext(const QString& path, const QString& ext) {
  if (hasSingleByte(ext, ".\\/")) {
    msgBox(QStringLiteral("拡張子指定ｴﾗｰ『") + ext + QStringLiteral("』"), platform::dialogs::OkOnly,
           QStringLiteral("Get_Chg_Filename_Ext$"));
    platform::endProgram(1);
  }
  const qsizetype dot = extensionDot(path);
  return dot >= 0 ? path.left(dot + 1) + ext : path + QLatin1Char('.') + ext;
}

QString Get_Ext(const QString& path) {
  const qsizetype dot = extensionDot(path);
  return dot >= 0 ? path.mid(dot + 1) : QString();
}

// Only the last extension goes: "a.b.avi" gives "a.b", and ".avi" gives an empty name.
QString Get_Base_Name(const QString& path) {
  const QString name = Get_Dir_or_Name(path, QStringLiteral("F"));
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot >= 0 ? name.left(dot) : name;
}

// "+" adds a backslash only if none is there, "-" removes just one, and another mode returns the
// path unchanged. An empty path with "+" becomes a lone backslash.
QString Tail_Backslash(const QString& path, const QString& mode) {
  if (mode == QLatin1String("+")) return path.endsWith(kBackslash) ? path : path + kBackslash;
  if (mode == QLatin1String("-")) return path.endsWith(kBackslash) ? path.chopped(1) : path;
  return path;
}

bool Check_Path_Name(const QString& text, const QString& kind) {
  if (text.isEmpty()) return false;
  if (kind.toUpper() == QLatin1String("F")) {
    if (hasSingleByte(text, ":\\")) return false;
  } else {
    // Anything but kind "F" must be a full path on a listed drive. "C:\" is the shortest accepted;
    // relative and "\\server" forms fail here.
    if (text.size() < 3 || text.mid(1, 2) != QLatin1String(":\\")) return false;
    if (!Get_Drive_Letters().contains(text.left(1).toUpper())) return false;
  }
  return !hasSingleByte(text, "/*?");
}

QString Get_Short_Name(const QString& path) {
  const QString s = platform::paths::shortPath(path);
  // The system's 50-byte buffer: a short form longer than 49 bytes does not fit.
  return platform::codepage::byteLength(s) > 49 ? QString() : s;
}

QString Get_Long_Name(const QString& path) { return platform::paths::longPath(path); }

// Returns the path of the copy, or an empty string when the source is missing, is itself the
// target, or cannot be copied. INI_Write_Text relies on that to stop before rewriting.
QString Copy_As_Ext(const QString& path, const QString& ext) {
  if (!File_Exists(path)) return QString();
  const QString target = Get_Chg_Filename_Ext(path, ext);
  // The path may already carry the extension: deleting the "old target" would delete the file.
  if (platform::files::sameFile(platform::paths::toHost(path), platform::paths::toHost(target)))
    return QString();
  // The copy is renamed over the old backup once whole: until then the old one stays.
  const bool ok = platform::files::copyFile(platform::paths::toHost(path),
                                            platform::paths::toHost(target));
  return ok ? target : QString();
}

}  // namespace common
