#pragma once
// What a media file holds as its container tells it, with codecs named as users know them.
// Reads the file's header (and the few packets FFmpeg needs to know the streams); decodes
// nothing. Window-free: the programs' logic may use it.
#include <QString>
#include <optional>

struct AVFormatContext;

namespace platform::mci {

struct MediaFacts {
  QString container;   // FFmpeg's demuxer name: "avi", "mpeg", "mpegts", "matroska,webm", ...
  // Neither AVI nor an MPEG program stream: a container (MP4, MOV, MKV, WebM, MPEG-TS, ...)
  // whose technical data comes from here rather than from an AVI header.
  bool ownHeader = false;
  QString videoCodec;  // "H.264", "HEVC", ...; empty for uncompressed pictures or no video
  QString audioCodec;  // "AAC", "Opus", ...; empty without sound
  int sampleRate = 0;  // samples per second
  int channels = 0;
  int bits = 0;        // bits per sample as stored; 0 for compressed sound
};

// nullopt when the file cannot be read as media. For AVI and MPEG program streams only the
// container is told.
std::optional<MediaFacts> readMediaFacts(const QString& hostPath);

// A stream probe (avformat_find_stream_info) this process made of the file anyway, as the media
// device does when it opens one: readMediaFacts takes its streams instead of probing the file a
// second time, while the file is the same one unchanged.
void rememberProbedStreams(const QString& hostPath, AVFormatContext* probed);

// FFmpeg's codec name ("h264", "hevc", "mpeg4") as users know the codec ("H.264", "HEVC",
// "MPEG-4"); a name not in the table upper-cased; empty for uncompressed pictures.
QString codecDisplayName(const QString& ffmpegName);

}  // namespace platform::mci
