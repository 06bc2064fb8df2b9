#pragma once
// Opening a file for libavformat: always as a local file, never as a protocol or a playlist
// that reaches out ("pipe:1", "http:x.avi", an HLS list named .avi), and only through the
// demuxers of the kinds of video the programs know.
#include <QString>

struct AVFormatContext;

namespace platform::mci {

// The demuxers a file may be read by, in FFmpeg's list form: AVI, MPEG program streams and
// their bare video streams, MPEG transport streams, MP4 and MOV (and their kin), Matroska
// and WebM. A playlist (HLS, concat, ffconcat), a picture or a series of them is no video
// here, whatever its name says.
extern const char* const kMediaDemuxers;

// avformat_open_input on the host file; a negative FFmpeg error code on failure, a file of
// another kind included.
// Every FFmpeg message of the process goes to the log (qo.mci) from the first call on.
int openMediaFile(AVFormatContext** fmt, const QString& hostPath);

// FFmpeg's text for an error code, for the log.
QString ffmpegError(int code);

// For the whole process: a file whose end is a hole (a download not finished, space kept by
// the program writing it) is read only as far as its data goes, so that no scan for the next
// packet walks through gigabytes of nothing. Off unless a program asks (the file managers'
// thumbnailer); the holes are the file system's, found with SEEK_HOLE.
void setEndAtTrailingHole(bool on);

}  // namespace platform::mci
