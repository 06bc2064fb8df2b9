/*
 * Keeps one section of a video's info file: reads give the stored texts, and writes turn numbers
 * and lists into texts first. Writes of the range, memos, strip and fingerprint go through
 * writeKeys, which maps the path, loads the document, sets the keys and saves once. The volume, a
 * single key, goes straight to the profile module.
 */
#include "common/PlayerInfo.h"

#include "common/File_Manage.h"
#include "platform/paths.h"
#include "platform/profile.h"

#include <utility>

namespace common::playerinfo {
namespace {

// One load, the keys in order, one save.
bool writeKeys(const QString& infoFile, const QString& section,
               std::initializer_list<std::pair<QString, QString>> keys, const QStringList& memos = {}) {
  const QString host = platform::paths::toHost(infoFile);
  if (host.isEmpty()) return false;
  platform::profile::Document doc;
  if (!doc.load(host)) return false;
  bool whole = true;
  // setString stands before "&& whole" so that it still runs after an earlier key was refused. One
  // refusal is enough to skip the save below, so the keys reach the file together or not at all.
  for (const auto& [key, value] : keys) whole = doc.setString(section, key, value) && whole;
  for (int i = 0; i < memos.size(); ++i) whole = doc.setString(section, memoKey(i), memos[i]) && whole;
  return whole && doc.save();
}

}  // namespace

QString read(const QString& infoFile, const QString& section, const QString& key) {
  return common::INI_Read(infoFile, section, key, 0);
}

QString readFingerprint(const QString& infoFile, const QString& section) {
  return readFingerprintHost(platform::paths::toHost(infoFile), section);
}

QString readFingerprintHost(const QString& hostFile, const QString& section) {
  if (hostFile.isEmpty()) return {};
  QString value;
  // A fingerprint line is a few hundred bytes; a longer value is not one.
  const int n = platform::profile::getString(hostFile, section, kFingerprint, QString(), value, 1024);
  // A length of 1023 means the 1024 buffer is full and the value may be cut, so it counts as
  // missing; 1022 is the longest accepted.
  return n > 0 && n < 1023 ? value : QString();
}

QStringList readMemoTexts(const QString& infoFile, const QString& section, int count) {
  QStringList out;
  // A missing key adds an empty text, so entry i is always timed comment i.
  for (int i = 0; i < count; ++i) out << read(infoFile, section, memoKey(i));
  return out;
}

bool writeRange(const QString& infoFile, const QString& section, const QString& start, const QString& stop) {
  return writeKeys(infoFile, section, {{kStart, start}, {kStop, stop}});
}

bool writeMemos(const QString& infoFile, const QString& section, const QStringList& lines) {
  // Two lines give memoN=2, memo0 and memo1 in one save, so the count cannot reach the file
  // without its lines.
  return writeKeys(infoFile, section, {{kMemoCount, QString::number(lines.size())}}, lines);
}

bool writeStripFrames(const QString& infoFile, const QString& section, const QList<qint32>& frames) {
  QStringList numbers;
  for (qint32 f : frames) numbers << QString::number(f);
  return writeKeys(infoFile, section, {{kStrip, numbers.join(u',')}});
}

QList<qint32> readStripFrames(const QString& infoFile, const QString& section) {
  QList<qint32> out;
  const QString text = read(infoFile, section, kStrip);
  if (text.isEmpty()) return out;
  for (const QString& n : text.split(u',')) {
    bool ok = false;
    const int f = n.trimmed().toInt(&ok);
    // One bad entry drops the whole list, as in "12,,62", whose middle is empty: leaving it out
    // would move the later frames one place to the left.
    if (!ok || f < 0) return {};
    out << f;
  }
  return out;
}

bool writeVolume(const QString& infoFile, const QString& section, int volume) {
  return platform::profile::writeString(platform::paths::toHost(infoFile), section, kVolume, QString::number(volume));
}

bool writeFingerprint(const QString& infoFile, const QString& section, const QString& line) {
  return writeKeys(infoFile, section, {{kFingerprint, line}});
}

}  // namespace common::playerinfo
