/*
 * Opens a media file through libavformat with the file protocol alone allowed.
 */
#include "platform/mci/avinput.h"

#include <cstdint>
extern "C" {
#include <libavformat/avformat.h>
}

#include <QFile>
#include <QFileInfo>

namespace platform::mci {

int openMediaFile(AVFormatContext** fmt, const QString& hostPath) {
  const QByteArray url =
      "file:" + QFile::encodeName(QFileInfo(hostPath).absoluteFilePath());
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "file", 0);  // also for nested opens
  const int r = avformat_open_input(fmt, url.constData(), nullptr, &options);
  // avformat_open_input leaves the options it did not use here, so they are freed on failure too.
  av_dict_free(&options);
  return r;
}

}  // namespace platform::mci
