#pragma once
// The player's part of a video's info file: the section named after the player program
// ("[QUORVIX]") in "<base>.txt" beside the video, next to the [AVI] section common/InfoFile owns.
// It holds the timed comments ("memoN" and "memo0", "memo1", ...), the A-B range ("start",
// "stop", frames) and the volume. This module is the only reader and writer of the section: its
// key names appear nowhere else. What the player keeps there next (the frame numbers of a strip,
// a fingerprint) gets its keys here.
//
// Reads give the texts as stored (trimmed as every profile read is); the player's own rules
// turn them into numbers. Writes load the file once, change their own keys (every other line
// keeps its bytes) and save once; each says whether it was written.
#include <QString>
#include <QList>
#include <QStringList>

namespace common::playerinfo {

// The keys of the section.
inline const QString kMemoCount = QStringLiteral("memoN");
inline const QString kStart = QStringLiteral("start");
inline const QString kStop = QStringLiteral("stop");
inline const QString kVolume = QStringLiteral("volume");
// The frame numbers of the video's strip, left to right: "12,37,62".
inline const QString kStrip = QStringLiteral("strip");
// The section the catalog reads the player's keys from: the player's program name.
inline const QString kPlayerSection = QStringLiteral("QUORVIX");
// In the catalog's info file of a video: its fingerprint (common/Fingerprint), one line.
inline const QString kFingerprint = QStringLiteral("print");
// The key of timed comment i ("memo0").
inline QString memoKey(int i) { return QStringLiteral("memo") + QString::number(i); }

// A key's text in the section of an info file (Windows path); empty when missing.
QString read(const QString& infoFile, const QString& section, const QString& key);
// The fingerprint line (longer than the texts read gives whole); empty when missing.
QString readFingerprint(const QString& infoFile, const QString& section);
// The same of an info file named by its host path.
QString readFingerprintHost(const QString& hostFile, const QString& section);
// The stored texts of the first count timed comments.
QStringList readMemoTexts(const QString& infoFile, const QString& section, int count);

// The A-B range as texts (the empty text for a point not set).
bool writeRange(const QString& infoFile, const QString& section, const QString& start, const QString& stop);
// The timed comments: their count, then each line ("memo<i>" past the count stay as they are).
bool writeMemos(const QString& infoFile, const QString& section, const QStringList& lines);
// The strip's frame numbers; the file is made when it is missing.
bool writeStripFrames(const QString& infoFile, const QString& section, const QList<qint32>& frames);
// They as stored: empty when the key is missing or any of its numbers is not a whole number
// from 0 up.
QList<qint32> readStripFrames(const QString& infoFile, const QString& section);

// The volume (0..100); the file is made when it is missing.
bool writeVolume(const QString& infoFile, const QString& section, int volume);
// The fingerprint line; the file is made when it is missing.
bool writeFingerprint(const QString& infoFile, const QString& section, const QString& line);

}  // namespace common::playerinfo
