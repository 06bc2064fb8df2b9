#pragma once
// Opening a file for libavformat: always as a local file, never as a protocol or a playlist
// that reaches out ("pipe:1", "http:x.avi", an HLS list named .avi).
#include <QString>

struct AVFormatContext;

namespace platform::mci {

// avformat_open_input on the host file; a negative FFmpeg error code on failure.
int openMediaFile(AVFormatContext** fmt, const QString& hostPath);

// For the whole process: a file whose end is a hole (a download not finished, space kept by
// the program writing it) is read only as far as its data goes, so that no scan for the next
// packet walks through gigabytes of nothing. Off unless a program asks (the file managers'
// thumbnailer); the holes are the file system's, found with SEEK_HOLE.
void setEndAtTrailingHole(bool on);

}  // namespace platform::mci
