#pragma once
// Opening a file for libavformat: always as a local file, never as a protocol or a playlist
// that reaches out ("pipe:1", "http:x.avi", an HLS list named .avi).
#include <QString>

struct AVFormatContext;

namespace platform::mci {

// avformat_open_input on the host file; a negative FFmpeg error code on failure.
int openMediaFile(AVFormatContext** fmt, const QString& hostPath);

}  // namespace platform::mci
