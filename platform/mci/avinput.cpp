#include "platform/mci/avinput.h"

#include <cstdint>
extern "C" {
#include <libavformat/avformat.h>
}

#include <QFile>
#include <QFileInfo>

namespace platform::mci {

// FFmpeg matches each of a demuxer's names ("mov,mp4,m4a,3gp,3g2,mj2", "matroska,webm")
// against the list.
const char* const kMediaDemuxers = "avi,mpeg,mpegvideo,mpegts,mov,matroska";

int openMediaFile(AVFormatContext** fmt, const QString& hostPath) {
  const QByteArray url =
      "file:" + QFile::encodeName(QFileInfo(hostPath).absoluteFilePath());
  AVDictionary* options = nullptr;
  // Both hold for nested opens too. The format list is checked once the file's kind is known,
  // before its demuxer reads anything: a playlist never opens what it names.
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  av_dict_set(&options, "format_whitelist", kMediaDemuxers, 0);
  const int r = avformat_open_input(fmt, url.constData(), nullptr, &options);
  av_dict_free(&options);
  return r;
}

}  // namespace platform::mci
