#include "platform/mci/avinput.h"

#include <cstdint>
extern "C" {
#include <libavformat/avformat.h>
}

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <fcntl.h>
#include <unistd.h>

namespace platform::mci {
namespace {

std::atomic<bool> endAtTrailingHole{false};

// Where the data of the file ends when a hole follows it to the end of the file (0: the file
// is one hole); -1 when the file ends in data (or its extents cannot be told).
qint64 dataEndBeforeTrailingHole(const QByteArray& path) {
  const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  qint64 end = -1;
  const off_t size = ::lseek(fd, 0, SEEK_END);
  // The last hole: from the start of the hole after the last data to the end of the file.
  off_t data = size > 0 ? ::lseek(fd, 0, SEEK_DATA) : -1;
  if (size > 0 && data < 0) end = 0;  // nothing but a hole
  off_t lastHole = -1;
  for (int extents = 0; data >= 0 && extents < 100000; ++extents) {
    lastHole = ::lseek(fd, data, SEEK_HOLE);
    if (lastHole < 0 || lastHole >= size) break;
    data = ::lseek(fd, lastHole, SEEK_DATA);  // -1 (ENXIO): nothing after this hole
    if (data < 0) end = lastHole;
  }
  ::close(fd);
  return end;
}

}  // namespace

void setEndAtTrailingHole(bool on) { endAtTrailingHole = on; }

int openMediaFile(AVFormatContext** fmt, const QString& hostPath) {
  const QByteArray path = QFile::encodeName(QFileInfo(hostPath).absoluteFilePath());
  QByteArray url = "file:" + path;
  const char* protocols = "file";
  if (endAtTrailingHole) {
    // FFmpeg's subfile protocol shows the file's first bytes as the whole file.
    const qint64 end = dataEndBeforeTrailingHole(path);
    if (end == 0) return AVERROR_INVALIDDATA;
    if (end > 0) {
      url = "subfile,,start,0,end," + QByteArray::number(end) + ",,:" + url;
      protocols = "subfile,file";
    }
  }
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", protocols, 0);  // also for nested opens
  const int r = avformat_open_input(fmt, url.constData(), nullptr, &options);
  av_dict_free(&options);
  return r;
}

}  // namespace platform::mci
