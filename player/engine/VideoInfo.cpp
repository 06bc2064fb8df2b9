/*
 * Turns the player's typed values into info file text and back. Writing formats all technical
 * values into one record and passes it on in a single call, while reading fetches a key of the
 * program's section and replaces missing or blank text with a default where one is needed. Timed
 * comments are read as stored lines first and then parsed one by one. No state is kept between
 * calls.
 */
#include "player/engine/VideoInfo.h"

#include "player/engine/Numbers.h"
#include "common/File_Manage.h"
#include "common/InfoFile.h"
#include "common/PlayerInfo.h"


#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace player {
namespace {

QString readKey(const QString& file, const QString& section, const QString& key) {
  return common::playerinfo::read(file, section, key);
}

}  // namespace

double durationOf(qint64 frames, float frameRate) {
  // Guards the division below. Multiplying by 10 before the floor keeps one decimal: 1000 frames
  // at 30 per second give 333.33, floored to 333, so 33.3.
  if (frameRate <= 0) return 0;
  // Tenths in 64 bits: no limit at 3276.7 s.
  const qint64 tenths = static_cast<qint64>(std::floor(double(frames) * 10.0 / frameRate));
  return double(tenths) / 10.0;
}

bool writeTechnicalData(const QString& infoFile, const TechnicalData& d) {
  common::info::Technical t;
  t.times = numberText(d.duration);
  t.picSize = QString::number(d.width) + u'x' + QString::number(d.height);
  t.frames = plainNumberText(double(d.frames));
  t.frameRate = plainNumberText(d.frameRate);
  t.fileSize = plainNumberText(double(d.fileSize));
  t.date = d.date.toString(QStringLiteral("yy/MM/dd"));
  t.codec = d.codec;
  t.audioRate = plainNumberText(d.sampleRate);
  t.audioChannels = d.channels;
  t.audioBits = plainNumberText(d.bits);
  // One load, every key, one save: no reader ever sees half of them.
  return bool(common::info::writeTechnical(infoFile, t));
}

int readVolume(const QString& infoFile, const QString& programName) {
  if (!common::File_Exists(infoFile)) return 100;
  const QString text = readKey(infoFile, programName, common::playerinfo::kVolume);
  if (text.trimmed().isEmpty()) return 100;
  // The full 64-bit bounds leave the reduction to the modulo: 100 stays 100, 101 becomes 0 and 250
  // becomes 48.
  const qint64 value = wholeValue(text, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
  return value < 0 ? 100 : static_cast<int>(value % 101);
}

std::optional<qint32> readRangePoint(const QString& infoFile, const QString& programName,
                                     const QString& key) {
  const QString text = readKey(infoFile, programName, key);
  // Blank text must not reach the number parser, so that an unset point stays distinct from one at
  // frame 0.
  if (text.trimmed().isEmpty()) return std::nullopt;
  return wholeValue32(text);
}

// For "120～300(4):Hello" the start is 120, the end 300, the colour 4 and the text "Hello";
// "120～(4):Hello" leaves the end at -1. The text begins after the first colon, so later colons
// belong to it.
MemoLine parseMemoLine(const QString& line) {
  MemoLine m;
  const int tilde = line.indexOf(u'～');
  if (line.isEmpty() || tilde < 0) return m;
  m.set = true;
  m.start = wholeValue32(line.left(tilde));
  const int open = line.indexOf(u'(', tilde + 1);
  if (open >= 0) {
    const QString end = line.mid(tilde + 1, open - tilde - 1);
    m.end = end.isEmpty() ? -1 : wholeValue32(end);
    const int close = line.indexOf(u')', open + 1);
    if (close >= 0)
      m.colour = int(wholeValue(line.mid(open + 1, close - open - 1), 0, 15));
  }
  const int colon = line.indexOf(u':');
  if (colon >= 0) m.text = line.mid(colon + 1);
  return m;
}

QStringList readMemoLines(const QString& infoFile, const QString& programName, int tableSize) {
  // The inner max keeps the upper bound from falling below the lower one when the table size is
  // negative.
  const int count = int(wholeValue(readKey(infoFile, programName, common::playerinfo::kMemoCount), 0,
                                   std::max(tableSize, 0)));
  return common::playerinfo::readMemoTexts(infoFile, programName, count);
}

std::vector<MemoLine> readMemos(const QString& infoFile, const QString& programName,
                                int tableSize) {
  const QStringList lines = readMemoLines(infoFile, programName, tableSize);
  std::vector<MemoLine> memos;
  memos.reserve(std::size_t(lines.size()));
  for (const QString& line : lines) memos.push_back(parseMemoLine(line));
  return memos;
}

}  // namespace player
