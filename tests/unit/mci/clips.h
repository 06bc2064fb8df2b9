#pragma once
// Test clips written by the ffmpeg tool: every frame shows its own number as a row of
// black and white blocks (bit i in block i, least significant on the left).
#include <QImage>
#include <QString>
#include <QStringList>

namespace mcitest {

struct ClipSpec {
  const char* name;       // file name, its extension chooses the container
  QStringList codecArgs;  // further inputs and encoder options for the ffmpeg tool
  int frames = 60;
  const char* rate = "25";
  QString extraFilter;    // appended to the pattern filter (e.g. gaps in the timestamps)
};

// Writes the clip into dir; returns its path, or an empty text when the tool failed.
QString makeClip(const QString& dir, const ClipSpec& params);
// The number a picture shows; -1 when the blocks are not clearly black or white.
int readPattern(const QImage& picture);

}  // namespace mcitest
