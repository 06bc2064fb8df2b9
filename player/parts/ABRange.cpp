/*
 * Keeps two marked frames, turns them into the range to play, and reads and writes them through
 * the video info file. load sets the length that setA and playRange work from, so it comes first.
 * Points are held as given, even outside the video, and only playRange limits them.
 */
#include "player/parts/ABRange.h"

#include "common/File_Manage.h"
#include "common/PlayerInfo.h"
#include "player/engine/VideoInfo.h"

#include <algorithm>

namespace player {

void ABRange::load(qint32 length, std::optional<qint32> storedStart,
                   std::optional<qint32> storedStop) {
  length_ = std::max<qint32>(length, 0);
  a_.reset();
  b_.reset();
  restore(storedStart, storedStop);
}

void ABRange::setA(qint32 p) {
  // Only the first A moves B to the end, replacing a B restored without an A; a later A leaves B
  // alone.
  if (!a_) b_ = std::max<qint32>(length_ - 1, 0);
  a_ = p;
}

void ABRange::setB(qint32 p) {
  if (!a_) a_ = 0;
  b_ = p;
}

void ABRange::clear() {
  a_.reset();
  b_.reset();
}

void ABRange::restore(std::optional<qint32> storedStart, std::optional<qint32> storedStop) {
  // A missing stored value leaves the current point as it is.
  if (storedStart) a_ = storedStart;
  if (storedStop) b_ = storedStop;
}

std::pair<qint32, qint32> ABRange::playRange() const {
  const qint32 last = std::max<qint32>(length_ - 1, 0);
  const auto within = [last](qint32 f) { return std::clamp<qint32>(f, 0, last); };
  // B alone does not limit playback.
  if (!a_) return {0, last};
  const qint32 a = within(*a_);
  const qint32 b = within(b_.value_or(last));
  // Points may be marked in either order: with length 100, A 80 and B 200 give 80 to 99, and A 80
  // and B 20 give 20 to 80.
  return {std::min(a, b), std::max(a, b)};
}

StoredRange readStoredRange(const QString& infoFile, const QString& programName) {
  if (!common::File_Exists(infoFile)) return {};
  return {readRangePoint(infoFile, programName, common::playerinfo::kStart),
          readRangePoint(infoFile, programName, common::playerinfo::kStop)};
}

namespace {

bool writePoints(const QString& infoFile, const QString& programName, const QString& start,
                 const QString& stop) {
  return common::playerinfo::writeRange(infoFile, programName, start, stop);
}

// An unset point becomes empty text, so saving overwrites an older stored value.
QString pointText(std::optional<qint32> f) { return f ? QString::number(*f) : QString(); }

}  // namespace

bool saveRange(const QString& infoFile, const QString& programName, const ABRange& range) {
  return writePoints(infoFile, programName, pointText(range.a()), pointText(range.b()));
}

bool clearStoredRange(const QString& infoFile, const QString& programName) {
  if (!common::File_Exists(infoFile)) return true;
  return writePoints(infoFile, programName, QString(), QString());
}

}  // namespace player
