/*
 * Translates between Windows paths and host paths, matching names without regard to case, and
 * makes up 8.3 short names for entries that are not 8.3 already. A Windows path goes through
 * parse, which finds the drive and settles "." and "..", then through walk, which looks up one
 * component after another on disk; toHost, shortPath and longPath build their results from these
 * two. toWindows goes the other way, and parse calls it to place a path without a drive in the
 * current folder. Folders are listed anew for each lookup that needs them, so a generated short
 * name depends on what its folder holds at that moment. Failure is told by an empty string.
 */
#include "platform/paths.h"

#include "platform/codepage.h"
#include "platform/volumes.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace platform::paths {
namespace {

QString join(const QString& folder, const QString& name) {
  return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// lstat does not follow links, so a symbolic link whose target is gone still counts as an entry.
bool hostEntryExists(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Entries of a host folder, hidden ones included, in plain code-point order so that the
// choice among names differing only in case and the short-name numbering are stable.
QStringList listFolder(const QString& hostFolder) {
  QStringList names;
  DIR* dir = ::opendir(QFile::encodeName(hostFolder).constData());
  if (!dir) return names;
  while (const dirent* e = ::readdir(dir)) {
    const QByteArray raw(e->d_name);
    // Also drops "." and "..", and names whose bytes would not survive the way to QString and
    // back.
    if (isCarriedName(raw)) names.append(QFile::decodeName(raw));
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

// Characters kept in a generated short name; everything else is dropped.
bool keptInShort(QChar c) {
  static const QString extra = QStringLiteral("_-$!#%&'(){}@^`");
  return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
         (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || extra.contains(c);
}

// The first `count` kept characters of text, upper-cased.
QString keptPrefix(QStringView text, int count) {
  QString out;
  for (QChar c : text) {
    if (out.size() == count) break;
    const QChar up = c.toUpper();
    if (keptInShort(up)) out += up;
  }
  return out;
}

struct ShortParts {
  QString stem;  // two characters of the name and four hex digits of its hash
  QString ext;
};

// The hash covers the whole name, extension included, so names that share a beginning still tend
// to get different stems. "My Report.html" gives "MY" plus four hex digits, and the extension
// "HTM".
ShortParts hashedParts(const QString& longName) {
  const qsizetype dot = longName.lastIndexOf(QLatin1Char('.'));
  // A leading dot starts no extension: ".profile" is all stem and begins with "PR".
  const bool hasExt = dot > 0;
  const QStringView name(longName);
  uint32_t h = 2166136261u;  // FNV-1a of the upper-cased name, folded to 16 bits
  for (QChar c : name) {
    h ^= c.toUpper().unicode();
    h *= 16777619u;
  }
  const uint32_t h16 = (h >> 16) ^ (h & 0xFFFFu);
  static const char digits[] = "0123456789ABCDEF";
  // A name without kept characters before its dot, such as one all in kanji, gets the four hex
  // digits alone.
  QString stem = keptPrefix(hasExt ? name.left(dot) : name, 2);
  for (int shift = 12; shift >= 0; shift -= 4) stem += QLatin1Char(digits[(h16 >> shift) & 0xF]);
  return {stem, hasExt ? keptPrefix(name.mid(dot + 1), 3) : QString()};
}

// The number takes its room from the stem to stay within eight characters: stem "MY1A2B" gives
// "MY1A2B~9", then "MY1A2~10".
QString buildShort(const ShortParts& p, int n) {
  const QString tail = QLatin1Char('~') + QString::number(n);
  QString name = p.stem.left(8 - tail.size()) + tail;
  if (!p.ext.isEmpty()) name += QLatin1Char('.') + p.ext;
  return name;
}

// Long name -> short name for every entry of a folder that is not 8.3 already. Names that
// hash alike are numbered ~1, ~2... in name order, skipping names that already exist.
QHash<QString, QString> shortNames(const QStringList& entries) {
  QSet<QString> taken;
  QMap<QString, QList<std::pair<QString, ShortParts>>> groups;
  // All real 8.3 names must be reserved before the numbering starts, or a generated name could
  // equal that of an entry further down the list.
  for (const QString& e : entries) {
    if (isShortName(e)) {
      taken.insert(e.toUpper());
    } else {
      const ShortParts p = hashedParts(e);
      groups[p.stem + QLatin1Char('.') + p.ext].append({e, p});
    }
  }
  QHash<QString, QString> out;
  // The map runs in key order and each group keeps the order of entries, so the same sorted list
  // gives the same numbers every time.
  for (const auto& group : groups) {
    int n = 1;
    for (const auto& [e, p] : group) {
      QString candidate = buildShort(p, n);
      while (taken.contains(candidate)) candidate = buildShort(p, ++n);
      // Generated names are reserved too: from ~10 on the stems are cut, and two groups may then
      // arrive at the same name.
      taken.insert(candidate);
      out.insert(e, candidate);
      ++n;
    }
  }
  return out;
}

// The result of parse; the other fields are meant for use only when ok is true.
struct Parsed {
  bool ok = false;
  QString prefix;      // the Windows drive as given, "C:"
  QString hostRoot;    // host folder of that drive's root
  QStringList parts;   // components after "." and ".." were applied
  bool trailing = false;
  bool relative = false;
  qsizetype base = 0;  // components that came from the current folder of a relative path
};

// A path with a drive letter counts from that drive's root. One starting with a single backslash
// takes the drive of the current folder, and any other is appended to the current folder.
Parsed parse(const QString& windowsPath) {
  Parsed r;
  QString p = windowsPath;
  p.replace(QLatin1Char('/'), QLatin1Char('\\'));
  if (p.startsWith(QLatin1String("\\\\"))) return r;  // network path: not supported
  QString rest;
  if (p.size() >= 2 && p[1] == QLatin1Char(':') && p[0].isLetter() && p[0].unicode() < 128) {
    r.prefix = p.left(2);
    rest = p.mid(2);
  } else {
    const QString cwd = toWindows(QDir::currentPath());
    // The current folder may lie on no drive; a path without a drive letter then has no meaning.
    if (cwd.isEmpty()) return r;
    r.prefix = cwd.left(2);
    r.relative = !p.startsWith(QLatin1Char('\\'));
    rest = r.relative ? cwd.mid(2) + QLatin1Char('\\') + p : p;
    if (r.relative) r.base = cwd.mid(2).split(QLatin1Char('\\'), Qt::SkipEmptyParts).size();
  }
  r.hostRoot = driveFolder(r.prefix[0]);
  if (r.hostRoot.isEmpty()) return r;
  for (const QString& c : rest.split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
    if (c == QLatin1String(".")) continue;
    // Applied to the text before anything is looked up, so the folder that ".." leaves need not
    // exist. At the root it has no effect: "C:\..\a" is "C:\a".
    if (c == QLatin1String("..")) {
      if (!r.parts.isEmpty()) r.parts.removeLast();
      continue;
    }
    if (!isCarriedName(c)) return r;  // no entry has that name in a listing
    r.parts.append(c);
  }
  r.trailing = rest.endsWith(QLatin1Char('\\')) && !r.parts.isEmpty();
  r.ok = true;
  return r;
}

// found and folders run in parallel: found[i] is an entry of folders[i].
struct Walk {
  QString host;        // host path of the found part
  QStringList found;   // long names found, one per resolved component
  QStringList folders; // host folder of each found name
};

// Stops at the first component without an entry. Callers compare the size of found with that of
// parts to learn whether the whole path exists.
Walk walk(const Parsed& p) {
  Walk w{p.hostRoot, {}, {}};
  for (const QString& part : p.parts) {
    const QString name = findEntry(w.host, part);
    if (name.isEmpty()) break;
    w.folders.append(w.host);
    w.found.append(name);
    w.host = join(w.host, name);
  }
  return w;
}

}  // namespace

QString driveFolder(QChar letter) {
  const auto d = volumes::drive(letter);
  return d ? d->hostDir : QString();
}

// Letter case does not matter: "readme.txt" passes, "index.html" fails on its four-letter
// extension.
bool isShortName(const QString& name) {
  static const QString invalid = QStringLiteral(" \"*+,/:;<=>?[\\]|");
  // 8 + 1 + 3 bytes at most, and a character takes at least one byte.
  if (name.isEmpty() || name.size() > 12 || name.startsWith(QLatin1Char('.')) ||
      name.endsWith(QLatin1Char('.')))
    return false;
  if (name.count(QLatin1Char('.')) > 1) return false;
  for (QChar c : name)
    if (c.unicode() < 0x20 || invalid.contains(c)) return false;
  // A character that code page 932 lacks does not come back the same, which rules the name out.
  if (codepage::fromCp932(codepage::toCp932(name)) != name) return false;
  const qsizetype dot = name.indexOf(QLatin1Char('.'));
  const QString base = dot < 0 ? name : name.left(dot);
  const QString ext = dot < 0 ? QString() : name.mid(dot + 1);
  // The limits count bytes, so a two-byte character uses up two of the eight places.
  return codepage::byteLength(base) <= 8 && codepage::byteLength(ext) <= 3;
}

// Tells whether a name can stand as one component of a Windows path. A backslash is legal in a
// host name but would split it in two here.
bool isCarriedName(const QString& name) {
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
  for (qsizetype i = 0; i < name.size(); ++i) {
    const QChar c = name[i];
    if (c == QLatin1Char('\\') || c == QLatin1Char('/') || c.unicode() < 0x20 || c.unicode() == 0x7F ||
        c == QChar::ReplacementCharacter)
      return false;
    // A surrogate must be half of a pair.
    if (c.isHighSurrogate() && (i + 1 == name.size() || !name[i + 1].isLowSurrogate())) return false;
    if (c.isLowSurrogate() && (i == 0 || !name[i - 1].isHighSurrogate())) return false;
  }
  return true;
}

bool isCarriedName(const QByteArray& hostName) {
  const QString name = QFile::decodeName(hostName);
  // Bytes that are not valid in the file name encoding come back changed, and the entry could not
  // be opened by the decoded name.
  return QFile::encodeName(name) == hostName && isCarriedName(name);
}

QString shortNameOf(const QString& hostFolder, const QString& longName) {
  if (isShortName(longName)) return longName;
  QStringList entries = listFolder(hostFolder);
  // A name not in the listing is numbered as if it were there, in its sorted place.
  if (!entries.contains(longName)) {
    entries.append(longName);
    std::sort(entries.begin(), entries.end());
  }
  return shortNames(entries).value(longName);
}

// Tries the exact name first, which needs no listing, then any letter case, then generated short
// names; the result is the name on disk. With "README" and "Readme" present, "readme" finds
// "README", the first in code-point order.
QString findEntry(const QString& hostFolder, const QString& name) {
  if (name.isEmpty() || name.contains(QLatin1Char('/'))) return {};
  if (hostEntryExists(join(hostFolder, name))) return name;
  const QStringList entries = listFolder(hostFolder);
  for (const QString& e : entries)
    if (e.compare(name, Qt::CaseInsensitive) == 0) return e;
  // Generated names contain "~" and are 8.3, so other names need no hashing of the whole folder.
  if (!name.contains(QLatin1Char('~')) || !isShortName(name)) return {};
  const QHash<QString, QString> shorts = shortNames(entries);
  for (auto it = shorts.cbegin(); it != shorts.cend(); ++it)
    if (it.value().compare(name, Qt::CaseInsensitive) == 0) return it.key();
  return {};
}

QString toHost(const QString& windowsPath) {
  const Parsed p = parse(windowsPath);
  if (!p.ok) return {};
  Walk w = walk(p);
  QString host = w.host;
  // What was not found is appended as spelled, so a file yet to be created gets a path inside the
  // real folder.
  for (qsizetype i = w.found.size(); i < p.parts.size(); ++i) host = join(host, p.parts[i]);
  if (p.trailing && !host.endsWith(QLatin1Char('/'))) host += QLatin1Char('/');
  return host;
}

QString toWindows(const QString& hostPath) {
  if (hostPath.isEmpty()) return {};
  const QString abs = QDir::cleanPath(QDir::current().absoluteFilePath(hostPath));
  const volumes::Drive* best = nullptr;
  // best points into this list, which must therefore live until the end of the function.
  const QList<volumes::Drive> table = volumes::driveTable();
  for (const volumes::Drive& d : table) {
    if (d.hostDir.isEmpty()) continue;
    // The slash is part of the comparison so that "/mnt/cd2" is not taken to lie in "/mnt/cd".
    const bool holds = abs == d.hostDir || d.hostDir == QLatin1String("/") ||
                       abs.startsWith(d.hostDir + QLatin1Char('/'));
    // The deepest folder wins: with drives at "/" and "/mnt/cd", "/mnt/cd/a.avi" belongs to the
    // second and becomes "a.avi" on that drive.
    if (holds && (!best || d.hostDir.size() > best->hostDir.size())) best = &d;
  }
  if (!best) return {};
  // For the drive folder itself this starts past the end and leaves rest empty, which gives "D:\"
  // for a drive D.
  QString rest = abs.mid(best->hostDir == QLatin1String("/") ? 1 : best->hostDir.size() + 1);
  if (rest.startsWith(QLatin1Char('/'))) rest.remove(0, 1);
  // A name the Windows form cannot carry has no Windows path.
  for (const QString& name : rest.split(QLatin1Char('/'), Qt::SkipEmptyParts))
    if (!isCarriedName(name)) return {};
  rest.replace(QLatin1Char('/'), QLatin1Char('\\'));
  return QString(best->letter) + QStringLiteral(":\\") + rest;
}

QString shownPath(const QString& hostPath) {
  const QString windows = toWindows(hostPath);
  return windows.isEmpty() ? hostPath : windows;
}

QString shortPath(const QString& windowsPath) {
  const Parsed p = parse(windowsPath);
  if (!p.ok) return {};
  const Walk w = walk(p);
  // A short name exists only for an entry on disk, so one missing component fails the whole path.
  if (w.found.size() < p.parts.size()) return {};
  QString out = p.prefix;
  for (qsizetype i = 0; i < w.found.size(); ++i)
    out += QLatin1Char('\\') + shortNameOf(w.folders[i], w.found[i]);
  // The root has no components and would otherwise come out as a bare "C:".
  if (p.parts.isEmpty() || p.trailing) out += QLatin1Char('\\');
  return out;
}

QString longPath(const QString& windowsPath) {
  const Parsed p = parse(windowsPath);
  if (!p.ok) return {};
  const Walk w = walk(p);
  if (w.found.size() < p.parts.size()) return {};
  if (!p.relative) {
    QString out = p.prefix;
    for (const QString& name : w.found) out += QLatin1Char('\\') + name;
    return out;
  }
  // A relative path stays relative: in "C:\work" base is 1, so "SUB\A.TXT" drops "work" and gives
  // "sub\a.txt" if the disk spells it so.
  return w.found.mid(std::min(p.base, w.found.size())).join(QLatin1Char('\\'));
}

}  // namespace platform::paths
