/*
 * Converts settings between stored text and typed values. The read functions take one key at a
 * time and put a default in place of empty or unusable text, so callers need no check of their
 * own. Going the other way, normalise turns what was typed into a Saved, and save writes that
 * Saved together with the raw Values it came from. Two files are involved: the video types go to
 * the player's settings file as well as to the program's own.
 */
#include "catalog/logic/Options.h"

#include "catalog/store/Settings.h"
#include "common/File_Manage.h"
#include "common/VideoTypes.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/program.h"

#include <climits>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace catalog::options {
namespace {

using namespace settings::key;

// A scale from the settings file within [low, high]; outside it the default, written back.
int storedInRange(const QString& key, int low, int high, int fallback) {
  // Missing, non-numeric and out-of-range text all end in the fallback, which is stored so that
  // the file and the value in use agree.
  if (const auto v = typedWithin(settings::read(key), low, high)) return *v;
  settings::write(key, QString::number(fallback));
  return fallback;
}

QStringList listOrDefault(const QString& joined, const QString& fallback) {
  // The fallback replaces the whole list only when the joined text is empty; "/" is not empty and
  // gives two empty items.
  return (joined.isEmpty() ? fallback : joined).split(u'/');
}

}  // namespace

// Reads hexadecimal after "&h" in either case, otherwise decimal; "&hFF" and "255" both give 255.
// Unreadable text gives 0, which cannot be told from a stored black.
int32_t colourValue(const QString& text) {
  const QString t = text.trimmed();
  bool ok = false;
  if (t.startsWith(u"&h"_s, Qt::CaseInsensitive)) {
    const uint v = t.mid(2).toUInt(&ok, 16);
    return ok ? int32_t(v) : 0;
  }
  const qlonglong v = t.toLongLong(&ok);
  return ok ? int32_t(v) : 0;
}

// Going through uint32_t keeps a negative value readable by colourValue: -1 becomes "&hFFFFFFFF"
// and not a minus sign with digits.
QString colourText(int32_t rgb) { return u"&h"_s + QString::number(uint32_t(rgb), 16).toUpper(); }

std::optional<int> typedWithin(const QString& text, int low, int high) {
  bool ok = false;
  const double d = text.trimmed().toDouble(&ok);
  // Far beyond the range: never converted to int, so no number is too large.
  if (!ok || !std::isfinite(d) || d < low - 1.0 || d > high + 1.0) return std::nullopt;
  // The check above leaves one unit of slack so that rounding decides at the edges: with high 100,
  // 100.4 becomes 100 and passes, while 100.6 becomes 101 and is refused below.
  const int v = int(std::nearbyint(d));
  if (v < low || v > high) return std::nullopt;
  return v;
}

BarSettings set_ini_read() {
  BarSettings b;
  const int32_t name = colourValue(settings::read(kNameColour));
  const int32_t time = colourValue(settings::read(kTimeColour));
  // The three colours are taken as a set. One non-zero name or time colour is enough to accept all
  // of them, zeros included; otherwise the BarSettings defaults stay, even if a size colour is
  // stored.
  if (name != 0 || time != 0) {
    b.fileNameBarColor = name;
    b.timeSizeBarColor = time;
    b.fileSizeBarColor = colourValue(settings::read(kSizeColour));
  }
  b.fileSizeBarMB = storedInRange(kSizeScale, kSizeScaleLow, kSizeScaleHigh, kSizeScaleDefault);
  b.timeSizeBarSec = storedInRange(kTimeScale, kTimeScaleLow, kTimeScaleStartHigh, kTimeScaleDefault);
  return b;
}

QStringList readMarks() { return listOrDefault(settings::read(kMarks), kDefaultMarks); }
QStringList readComments() { return listOrDefault(settings::read(kComments), kDefaultComments); }

int readRestorePosition() {
  const double v = settings::readNumber(kRestorePosition);
  // Three states come out: any negative number gives -1, exactly 1 gives 1, and everything else,
  // such as 2 or 0.5, gives 0.
  return v < 0 ? -1 : v == 1 ? 1 : 0;
}

bool readDragComment() { return settings::readNumber(kDragCommentOn) != 0; }

QString readDragText() {
  const QString t = settings::read(kDragComment);
  return t.isEmpty() ? kDefaultDragComment : t;
}

QString readMonitorText() { return settings::read(kMonitor).trimmed(); }
QString readEnabledFlags() { return settings::read(kEnabledDrives); }

// Flags go by position in lettersNow, one per letter. Letters not shown keep their stored flag,
// and count as on when there is none. With letters "CDE", stored "10", shown "CD" and checked "C",
// the result is "101".
QString rebuildFlags(const QString& lettersNow, const QString& storedFlags, const QString& shown,
                     const QString& checked) {
  QString flags;
  for (qsizetype i = 0; i < lettersNow.size(); ++i) {
    const QChar letter = lettersNow[i];
    if (shown.contains(letter)) flags += checked.contains(letter) ? u'1' : u'0';
    else flags += i < storedFlags.size() && storedFlags[i] == u'0' ? u'0' : u'1';
  }
  return flags;
}

Saved normalise(const Values& v, const QString& lettersNow, const QString& storedFlags) {
  Saved s;
  s.bars = v.bars;
  s.bars.fileSizeBarMB = typedInRange(v.sizeScaleText, kSizeScaleLow, kSizeScaleHigh, kSizeScaleDefault);
  s.bars.timeSizeBarSec = typedInRange(v.timeScaleText, kTimeScaleLow, kTimeScaleHigh, kTimeScaleDefault);
  s.marks = listOrDefault(v.marks.join(u'/'), kDefaultMarks);
  s.comments = listOrDefault(v.comments.join(u'/'), kDefaultComments);
  // With monitoring off, both fields keep Saved's initial values; save does not use them in that
  // case.
  if (v.monitor.on) {
    s.monitorSec = typedInRange(v.monitor.intervalText, kMonitorLow, kMonitorHigh, kMonitorDefault);
    s.enabledFlags = rebuildFlags(lettersNow, storedFlags, v.monitor.letters, v.monitor.checked);
  }
  s.autoShow = v.monitor.autoShow;
  s.videoTypes = common::videoTypes(v.videoTypesText, common::kCatalogVideoTypes);
  return s;
}

QStringList readVideoTypes() {
  return common::videoTypes(settings::read(kVideoTypes), common::kCatalogVideoTypes);
}

QStringList refusedVideoTypes(const QString& typed) { return common::parseVideoTypes(typed).refused; }

QString playerSettingsHost() { return platform::settingsHostDir() + u"/"_s + kPlayerSection + u".ini"_s; }

// The player's file is saved first, and a failure there returns before the program's file is
// touched. A false result from a later step comes after the player's file has been written.
bool save(const Values& v, const Saved& s) {
  const QString host = common::App_INI_Host();
  const QString types = common::videoTypesText(s.videoTypes);
  {
    const QString playerHost = playerSettingsHost();
    platform::profile::Document player;
    if (!player.load(playerHost) || !player.setString(kPlayerSection, common::kVideoTypesKey, types) ||
        !player.save(playerHost))
      return false;
  }
  platform::profile::Document doc;
  if (host.isEmpty() || !doc.load(host)) return false;
  const QString section = platform::programBaseName();
  bool whole = true;  // a value that would not stay one line fails the save
  // setString stands left of && so that it runs for every key even after a failure; one failure
  // keeps whole false, and the document is then not saved.
  auto put = [&](const QString& key, const QString& value) { whole = doc.setString(section, key, value) && whole; };
  if (v.monitor.on) {
    put(kMonitor, QString::number(s.monitorSec));
    put(kEnabledDrives, s.enabledFlags);
  } else {
    // The stored drive flags are left as they are, so they are still there when monitoring is
    // turned on again.
    put(kMonitor, u"-1"_s);
  }
  put(kAutoShow, s.autoShow ? u"1"_s : u"0"_s);
  put(kRestorePosition, QString::number(v.restorePosition < 0 ? -1 : v.restorePosition == 1 ? 1 : 0));
  put(kNameColour, colourText(s.bars.fileNameBarColor));
  put(kTimeColour, colourText(s.bars.timeSizeBarColor));
  put(kSizeColour, colourText(s.bars.fileSizeBarColor));
  put(kSizeScale, QString::number(s.bars.fileSizeBarMB));
  put(kTimeScale, QString::number(s.bars.timeSizeBarSec));
  // Marks and comments are written as entered, not from s: an emptied list is stored empty, and
  // the default is filled in on reading.
  put(kMarks, v.marks.join(u'/'));
  put(kComments, v.comments.join(u'/'));
  put(kDragCommentOn, v.dragComment ? u"1"_s : u"0"_s);
  put(kDragComment, v.dragText);
  put(kVideoTypes, types);
  put(kStripFrames, QString::number(v.stripFrames));
  return whole && doc.save(host);
}

int readStripFrames() {
  const int stored = typedInRange(settings::read(kStripFrames), 0, INT_MAX / 2, 0);
  int out = 0;
  // Takes the last choice not above the stored number, so kStripChoices must be in ascending order
  // for this to be the nearest one below.
  for (int c : kStripChoices)
    if (c <= stored) out = c;
  return out;
}

bool initStripFrames() {
  return platform::profile::writeString(common::App_INI_Host(), platform::programBaseName(), kStripFrames,
                                        QString::number(kStripFramesForNewSettings));
}

// The slash separates list items in the settings file; an item "a/b" would come back as two.
bool validListText(const QString& text) { return !text.contains(u'/'); }

QString converterProgram(const QString& stored, const QString& programFolder) {
  const QString value = stored.trimmed();
  // The size test comes first because it guards the indexing, and it also refuses a bare "C:\",
  // which is three characters long.
  const bool byLetter = value.size() > 3 && value[0].isLetter() && value[0].unicode() < 128 &&
                        value.mid(1, 2) == u":\\"_s;
  if (byLetter && common::File_Exists(value)) return value;
  // The name is appended directly, so programFolder must already end in a separator.
  const QString beside = programFolder + u"PELTRAN"_s;
  return common::File_Exists(beside) ? beside : QString();
}

}  // namespace catalog::options
