#pragma once
// The catalog's options as the settings window edits them: bar colours and scales, the mark and
// comment lists, the removable-disk monitor, the start-up position and the drag comment. Reading
// applies each key's default and range; saving writes every key in one write of the settings
// file.
#include "catalog/logic/CatalogState.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace catalog::options {

inline const QString kDefaultMarks = QStringLiteral("★/●/◎/○/△/×");
inline const QString kDefaultComments =
    QStringLiteral("保存版/マスター/編集/コピー/ﾊﾞｯｸｱｯﾌﾟ済/一時ファイル/テスト/削除予定");
inline const QString kDefaultDragComment = QStringLiteral("CD-Rﾊﾞｯｸｱｯﾌﾟ済");

// Scale limits. At start the time scale keeps to 10..3600; the window accepts up to 36000,
// which then holds until the program ends.
constexpr int kSizeScaleLow = 10, kSizeScaleHigh = 2000, kSizeScaleDefault = 200;
constexpr int kTimeScaleLow = 10, kTimeScaleStartHigh = 3600, kTimeScaleHigh = 36000,
              kTimeScaleDefault = 120;
constexpr int kMonitorLow = 2, kMonitorHigh = 60, kMonitorDefault = 6;

// A colour as the settings file holds it: "&h" and hexadecimal digits, or a decimal number.
int32_t colourValue(const QString& text);
QString colourText(int32_t rgb);  // "&hFFFFFF"

// A typed whole number within [low, high] (rounded, halves to even); nullopt for no number or
// one outside the range, however large.
std::optional<int> typedWithin(const QString& text, int low, int high);
inline int typedInRange(const QString& text, int low, int high, int fallback) {
  return typedWithin(text, low, high).value_or(fallback);
}

// Bar colours and scales at start: the three colours take their defaults together when the
// file-name and time colours both read as 0; a scale outside its start range becomes its
// default and is written back.
BarSettings set_ini_read();
// The offered marks and comments ("Mark", "Comment"; their defaults when empty).
QStringList readMarks();
QStringList readComments();

// What the window shows and saves besides the bars and lists.
struct Monitor {
  bool on = false;           // "秒間隔でチェックする"
  QString intervalText;      // as typed (the seconds)
  QString letters;           // removable drive letters, one box each, in drive order
  QString checked;           // of letters, those whose box is ticked
  bool autoShow = false;
};

struct Values {
  BarSettings bars;
  QString sizeScaleText, timeScaleText;  // typed
  QStringList marks, comments;
  Monitor monitor;
  int restorePosition = 0;  // -1 first entry, 0 last entry, 1 last entry and scroll
  bool dragComment = false;
  QString dragText;
  QString videoTypesText;  // the kinds of video as typed ("AVI MP4")
  int stripFrames = 0;     // one of kStripChoices
};

// The frames a strip may have, as the window offers them (0: no strip), and what a settings
// file made new gets; a file without the key makes no strips.
inline constexpr int kStripChoices[] = {0, 4, 8, 16};
inline constexpr int kStripFramesForNewSettings = 8;
// The stored frames per strip: one of kStripChoices (anything else reads as the next choice
// below it; missing, 0).
int readStripFrames();
// Writes the frames for a settings file that did not exist before this start.
bool initStripFrames();

// The kinds of video the catalog takes, from its settings file (the default when none).
QStringList readVideoTypes();
// The setting's words that are no extension ("*", "../x"), as typed: the window refuses them.
QStringList refusedVideoTypes(const QString& typed);
// The player's settings file beside the catalog's: its host path and its section.
QString playerSettingsHost();
inline const QString kPlayerSection = QStringLiteral("QUORVIX");

// The stored start-up position: -1, 0 or 1 (anything above 0 other than 1 reads as 0).
int readRestorePosition();
bool readDragComment();
// "ﾄﾞﾗｯｸﾞｺﾒﾝﾄ", or the offered default when empty.
QString readDragText();
// The stored monitor interval, empty when never set.
QString readMonitorText();
// The stored per-drive flags, one "1"/"0" per removable letter.
QString readEnabledFlags();

// The flags for the removable letters of now: a letter shown in the window takes its box,
// any other keeps its stored flag by position (missing positions count as "1").
QString rebuildFlags(const QString& lettersNow, const QString& storedFlags, const QString& shown,
                     const QString& checked);

// What OK keeps: the values after their limits. monitorSec -1 when the monitor is off.
struct Saved {
  BarSettings bars;
  QStringList marks, comments;
  int monitorSec = -1;
  QString enabledFlags;
  bool autoShow = false;
  QStringList videoTypes;  // upper case; the catalog's default when none was typed
};
// The values after their limits, without writing.
Saved normalise(const Values& v, const QString& lettersNow, const QString& storedFlags);
// Writes every key of the window in one write of the settings file, and the kinds of video to
// the player's settings file too. False when a file could not be written: the player's file is
// written first, so that a failure there leaves both as they were.
bool save(const Values& v, const Saved& s);

// A mark or comment cannot hold "/": the list is stored joined with it.
bool validListText(const QString& text);

// The thumbnail converter the catalog starts at its exit, as a Windows path; empty when there
// is none. The "PELTRAN Program" value counts when it names an existing file by drive letter;
// otherwise (empty, a drive-label form such as "[Common]\PELTRAN\PELTRAN.EXE", or leading
// nowhere) it is the copy beside the catalog program (programFolder ends in "\"). A drive's
// label never decides which program runs: anyone can label a stick "Common".
QString converterProgram(const QString& stored, const QString& programFolder);

}  // namespace catalog::options
