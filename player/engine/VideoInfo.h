#pragma once
// The video info file: the player's section beside the video (volume, A-B, comments) and
// the info file's section beside a thumbnail (technical data, through common/InfoFile; the
// catalog adds the mark and the comment).
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace player {

// Technical data of an open video, as the info file holds it.
struct TechnicalData {
  double duration = 0;      // seconds, truncated to tenths
  int width = 0;            // pixels
  int height = 0;
  qint64 frames = 0;
  float frameRate = 0;      // frames per second
  qint64 fileSize = 0;      // bytes
  QDate date;               // modification date of the video
  QString codec;
  int sampleRate = 0;
  QString channels;
  int bits = 0;
};

// Truncated to tenths: Int(length × 10 ÷ rate) ÷ 10; 0 for a rate of 0.
double durationOf(qint64 frames, float frameRate);

// Info file paths below are Windows paths of the info file itself.

// Writes the technical keys of the info file in their order; its other keys (mark, comment)
// stay. The file is replaced in one step; false when it could not be written.
bool writeTechnicalData(const QString& infoFile, const TechnicalData& data);

// The volume of the player's section: no file or empty 100; otherwise its value modulo 101
// (a negative value, never written by the player, reads as 100).
int readVolume(const QString& infoFile, const QString& programName);
// A range point's frame (key common::playerinfo::kStart or kStop); nullopt when empty or missing.
std::optional<qint32> readRangePoint(const QString& infoFile, const QString& programName,
                                     const QString& key);

// One timed comment: start～end(colour):text.
struct MemoLine {
  bool set = false;        // false for an empty line or one without "～"
  qint32 start = 0;        // frames
  qint32 end = -1;         // frames; -1 no end point
  int colour = 0;          // palette colour 0..15
  QString text;
};
MemoLine parseMemoLine(const QString& line);
// The timed comments' lines as stored, at most tableSize of them (common/PlayerInfo).
QStringList readMemoLines(const QString& infoFile, const QString& programName, int tableSize);
// The same parsed; unset lines keep their place.
std::vector<MemoLine> readMemos(const QString& infoFile, const QString& programName,
                                int tableSize);

}  // namespace player
