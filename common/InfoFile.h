#pragma once
// The info file of a video: section [AVI] of "<base>.txt", beside a thumbnail in the catalog
// directory (and beside the video). The player writes the technical keys; the catalog adds
// the mark and the comment. Every reader and writer of the section takes its names from here.
#include <QString>

namespace common::info {

inline const QString kSection = QStringLiteral("AVI");

// Technical data, in the order the player writes them.
inline const QString kTimes = QStringLiteral("times");          // seconds, one decimal
inline const QString kPicSize = QStringLiteral("picsize");      // "320x240"
inline const QString kFrames = QStringLiteral("frames");
inline const QString kFrameRate = QStringLiteral("framerate");
inline const QString kFileSize = QStringLiteral("filesize");    // bytes
inline const QString kDate = QStringLiteral("date");            // "yy/MM/dd"
inline const QString kCodec = QStringLiteral("codec");
inline const QString kAudioRate = QStringLiteral("Asample");
inline const QString kAudioChannels = QStringLiteral("Amono/ste");
inline const QString kAudioBits = QStringLiteral("Abit");

// What the catalog adds.
inline const QString kMark = QStringLiteral("mark");
inline const QString kComment = QStringLiteral("edit");  // words joined by "/"

}  // namespace common::info
