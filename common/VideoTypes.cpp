/*
 * Decides which files count as videos, from a list of extensions that a setting can replace.
 * Parsing turns the setting into upper-case words without their dot, and current() keeps one list
 * for the whole program. The file test, the patterns and the MIME lookup take their list as a
 * parameter instead of reading that one. The last functions find and report videos whose names
 * differ only in the extension.
 */
#include "common/VideoTypes.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace common {
namespace {

bool extensionWord(const QString& word) {
  if (word.isEmpty() || word.size() > 8) return false;
  for (const QChar c : word)
    if (c.unicode() >= 128 || !c.isLetterOrNumber()) return false;
  return true;
}

QStringList& current() {
  static QStringList types = kCatalogVideoTypes;
  return types;
}

struct KindMime {
  const char* kind;
  const char* mime;
};
const KindMime kMimeTypes[] = {
    {"AVI", "video/x-msvideo"}, {"AVI", "video/avi"},        {"AVI", "video/msvideo"},
    {"MPG", "video/mpeg"},      {"MPEG", "video/mpeg"},      {"MP4", "video/mp4"},
    {"MKV", "video/x-matroska"}, {"MOV", "video/quicktime"}, {"WEBM", "video/webm"},
    {"TS", "video/mp2t"},
};

}  // namespace

QStringList knownVideoTypes() {
  QStringList kinds = kPlayerVideoTypes;
  for (const QString& t : kNewVideoTypes)
    if (!kinds.contains(t)) kinds << t;
  return kinds;
}

QStringList videoMimeTypes(const QStringList& types) {
  QStringList out;
  // MPG and MPEG share one MIME type, which is listed once; AVI adds three; a type missing from
  // the table adds nothing.
  for (const QString& t : types)
    for (const KindMime& m : kMimeTypes)
      if (t.compare(QLatin1String(m.kind), Qt::CaseInsensitive) == 0 && !out.contains(QLatin1String(m.mime)))
        out << QString::fromLatin1(m.mime);
  return out;
}

VideoTypesParse parseVideoTypes(const QString& setting) {
  VideoTypesParse out;
  for (const QString& word : setting.split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts)) {
    // One leading dot is dropped: ".avi AVI mp4 a/b" gives AVI and MP4, with "a/b" refused.
    const QString ext = word.startsWith(u'.') ? word.mid(1) : word;
    if (!extensionWord(ext)) {
      out.refused << word;
      continue;
    }
    const QString upper = ext.toUpper();
    if (!out.types.contains(upper)) out.types << upper;
  }
  return out;
}

QStringList videoTypes(const QString& setting, const QStringList& defaults) {
  const QStringList types = parseVideoTypes(setting).types;
  // A setting with nothing but refused words falls back to the defaults, just as an empty one
  // does.
  return types.isEmpty() ? defaults : types;
}

QString videoTypesText(const QStringList& types) { return types.join(u' '); }

void setVideoTypes(const QStringList& types) { current() = types.isEmpty() ? kCatalogVideoTypes : types; }

// The reference is to the shared list itself, so a later setVideoTypes changes what its holder
// sees.
const QStringList& currentVideoTypes() { return current(); }

bool isVideoFile(const QString& name, const QStringList& types) {
  const qsizetype dot = name.lastIndexOf(u'.');
  if (dot < 0) return false;
  const QString ext = name.mid(dot + 1);
  // The last dot belongs to a folder, as in "old.avi\clip", so the name has no extension.
  if (ext.contains(u'\\') || ext.contains(u'/')) return false;
  return std::any_of(types.cbegin(), types.cend(),
                     [&](const QString& t) { return t.compare(ext, Qt::CaseInsensitive) == 0; });
}

QStringList videoPatterns(const QStringList& types) {
  QStringList out;
  for (const QString& t : types) out << u"*."_s + t.toLower();
  return out;
}

QString videoPattern(const QStringList& types) { return videoPatterns(types).join(u';'); }

QString baseOfName(const QString& fileName) {
  const qsizetype dot = fileName.lastIndexOf(u'.');
  const qsizetype slash = std::max(fileName.lastIndexOf(u'\\'), fileName.lastIndexOf(u'/'));
  // With neither a dot nor a separator both are -1, and the name comes back whole.
  return dot > slash ? fileName.left(dot) : fileName;
}

QList<QStringList> sameBaseGroups(const QStringList& videoNames) {
  QList<QStringList> groups;
  QHash<QString, qsizetype> at;  // folded base → its group
  for (const QString& name : videoNames) {
    // The folder stays in the key, so equal names in different folders do not meet.
    const QString key = baseOfName(name).toCaseFolded();
    if (const auto it = at.constFind(key); it != at.cend()) {
      groups[*it] << name;
    } else {
      // The size before the append is the new group's index.
      at.insert(key, groups.size());
      groups.append(QStringList{name});
    }
  }
  // Only groups whose names differ in their extension count: "Clip.avi" beside "clip.avi" is
  // two videos with their own (differently spelled) side files.
  groups.removeIf([](const QStringList& g) {
    // Each extension is compared with the first one, so a group of one is dropped too; "clip.avi"
    // with "clip.mp4" stays.
    for (const QString& n : g)
      if (n.mid(baseOfName(n).size()).compare(g[0].mid(baseOfName(g[0]).size()), Qt::CaseInsensitive) != 0)
        return false;
    return true;
  });
  return groups;
}

QString sameBaseReport(const QList<QStringList>& groups) {
  if (groups.isEmpty()) return QString();
  QString text = u"拡張子だけが違う同じ名前のビデオがあります（情報ファイルとサムネイルが重なるため扱いません）：\n"_s;
  for (const QStringList& g : groups) text += g.join(u"、"_s) + u'\n';
  return text;
}

}  // namespace common
