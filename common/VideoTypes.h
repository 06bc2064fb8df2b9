#pragma once
// The kinds of video a program takes, as the key "VideoTypes" of its settings file holds them:
// extensions separated by blanks, in any letter case, with or without a leading dot
// ("AVI MPG mp4 .mkv"). Both programs read the list once at start; the catalog's settings
// window writes it to both settings files.
#include <QString>
#include <QStringList>

namespace common {

inline const QString kVideoTypesKey = QStringLiteral("VideoTypes");
// What each program takes when the key is missing or holds nothing usable.
inline const QStringList kPlayerVideoTypes = {QStringLiteral("AVI"), QStringLiteral("MPG"),
                                              QStringLiteral("MPEG")};
inline const QStringList kCatalogVideoTypes = {QStringLiteral("AVI")};
// The kinds the settings window offers to add.
inline const QStringList kNewVideoTypes = {QStringLiteral("MP4"), QStringLiteral("MKV"),
                                           QStringLiteral("MOV"), QStringLiteral("WEBM"),
                                           QStringLiteral("TS")};

// Every kind the player's media device is known to play: the player's defaults and the kinds
// the settings window offers. The desktop entries name these kinds' MIME types.
QStringList knownVideoTypes();
// The MIME types desktops give the kinds (each once, in the order of the kinds; AVI also by
// its older names); a kind without one adds nothing.
QStringList videoMimeTypes(const QStringList& types);

struct VideoTypesParse {
  QStringList types;    // upper case, without dots, each once, in the order written
  QStringList refused;  // words that are no extension ("*", "../x", "a/b"), as written
};
// The words of a setting. An extension is 1 to 8 ASCII letters and digits after an optional
// leading dot; anything else (wildcards, path separators, further dots) is refused, never
// taken as a pattern or a path.
VideoTypesParse parseVideoTypes(const QString& setting);
// The kinds of a setting: its extensions, or defaults when it holds none.
QStringList videoTypes(const QString& setting, const QStringList& defaults);
// The setting's text for a list: "AVI MP4".
QString videoTypesText(const QStringList& types);

// The kinds the running program takes (set once at start, and by the settings window).
void setVideoTypes(const QStringList& types);
const QStringList& currentVideoTypes();

// A file name (or path) whose extension is one of types, in any letter case.
bool isVideoFile(const QString& name, const QStringList& types = currentVideoTypes());
// The kinds as wildcard patterns: "*.avi", "*.mp4".
QStringList videoPatterns(const QStringList& types = currentVideoTypes());
// The same joined by ";", as folder listings take them.
QString videoPattern(const QStringList& types = currentVideoTypes());

// A file name without its extension (the part before the last dot; the whole name when it has
// none): the base of a video and of its side files and thumbnail.
QString baseOfName(const QString& fileName);
// Videos of one folder that share a base (without regard to letter case) with another video
// of a different extension: "A.avi" and "A.mp4" would share "A.txt" and the thumbnail of "A". Each group
// in the order of names; empty when there is none.
QList<QStringList> sameBaseGroups(const QStringList& videoNames);
// The user's message for such groups: one line per group ("A.avi、A.mp4"); empty when none.
QString sameBaseReport(const QList<QStringList>& groups);

}  // namespace common
