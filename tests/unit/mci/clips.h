#pragma once
// Test clips written by the ffmpeg tool: every frame shows its own number as a row of
// black and white blocks (bit i in block i, least significant on the left).
#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

namespace mcitest {

struct ClipSpec {
  const char* name;       // file name, its extension chooses the container
  QStringList codecArgs;  // further inputs and encoder options for the ffmpeg tool
  int frames = 60;
  const char* rate = "25";
  QString extraFilter;    // appended to the pattern filter (e.g. gaps in the timestamps)
  // The encoder's threads: named always, since the layout of many encoders' output (slices,
  // picture sizes, and so where the muxer's packets begin) follows their thread count.
  int threads = 1;
};

// Writes the clip into dir; returns its path, or an empty text when the tool failed.
QString makeClip(const QString& dir, const ClipSpec& params);
// The number a picture shows; -1 when the blocks are not clearly black or white.
int readPattern(const QImage& picture);

// The truth for frame numbers, from FFmpeg's own tool: the clip through its fps filter at the
// given rate ("25", "30000/1001"), counted from the first picture shown
// (setpts=PTS-STARTPTS,fps=rate), one number per output frame as readPattern reads it.
// Empty when the tool failed. A clip of another size (makeClip's pattern scaled) is read at
// 160 x 120.
std::vector<int> fpsFilterFrames(const QString& path, const QString& rate);
// Every picture the decoder gives out, in order, one number each: the truth for a clip whose
// pictures are each a frame of their own (MPEG program streams). Empty when the tool failed.
std::vector<int> pictureOrder(const QString& path);
// A stream copy of source from `seconds` on, as a user cuts a clip without re-encoding: the
// demuxer starts at the key frame before, and MP4 and MOV get an edit list that starts the
// clip at the cut. Returns target, or an empty text when the tool failed.
QString cutClip(const QString& source, const QString& target, const QString& seconds);

}  // namespace mcitest
