#include "platform/mci/avinput.h"

#include <cstdint>
extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <QFile>
#include <QFileInfo>
#include <cstdarg>
#include <mutex>
#include <string>

#include <atomic>
#include <fcntl.h>
#include <unistd.h>

#include "platform/log.h"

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

namespace {
// FFmpeg's messages into qo.mci at their level: panic, fatal and error as critical, warning,
// info, verbose and debug as debug; trace is left out. Pieces of a line (FFmpeg writes some in
// several calls) are joined per thread until its end.
void toLog(void* context, int level, const char* format, va_list args) {
  const QLoggingCategory& log = qoMci();
  const QtMsgType type = level <= AV_LOG_ERROR     ? QtCriticalMsg
                         : level <= AV_LOG_WARNING ? QtWarningMsg
                         : level <= AV_LOG_INFO    ? QtInfoMsg
                                                   : QtDebugMsg;
  if (level > AV_LOG_DEBUG || !log.isEnabled(type)) return;
  thread_local std::string line;
  thread_local int printPrefix = 1;
  char piece[1024];
  av_log_format_line2(context, level, format, args, piece, sizeof piece, &printPrefix);
  line += piece;
  if (line.empty() || line.back() != '\n') return;
  line.pop_back();
  const QString text = QString::fromUtf8(line.data(), qsizetype(line.size()));
  line.clear();
  switch (type) {
    case QtCriticalMsg: qCCritical(log).noquote() << text; break;
    case QtWarningMsg: qCWarning(log).noquote() << text; break;
    case QtInfoMsg: qCInfo(log).noquote() << text; break;
    default: qCDebug(log).noquote() << text; break;
  }
}

// Once per process, before FFmpeg's first message: the rules are read by then. FFmpeg's own
// level follows the most detailed one the log takes (some of its code skips work above it).
void routeFfmpegLog() {
  static std::once_flag once;
  std::call_once(once, [] {
    const QLoggingCategory& log = qoMci();
    av_log_set_level(log.isDebugEnabled()      ? AV_LOG_DEBUG
                     : log.isInfoEnabled()     ? AV_LOG_INFO
                     : log.isWarningEnabled()  ? AV_LOG_WARNING
                     : log.isCriticalEnabled() ? AV_LOG_ERROR
                                               : AV_LOG_QUIET);
    av_log_set_callback(toLog);
  });
}
}  // namespace

// FFmpeg matches each of a demuxer's names ("mov,mp4,m4a,3gp,3g2,mj2", "matroska,webm")
// against the list.
const char* const kMediaDemuxers = "avi,mpeg,mpegvideo,mpegts,mov,matroska";

QString ffmpegError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return QString::fromUtf8(text);
}

int openMediaFile(AVFormatContext** fmt, const QString& hostPath) {
  routeFfmpegLog();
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
  // Both hold for nested opens too. The format list is checked once the file's kind is known,
  // before its demuxer reads anything: a playlist never opens what it names.
  av_dict_set(&options, "protocol_whitelist", protocols, 0);
  av_dict_set(&options, "format_whitelist", kMediaDemuxers, 0);
  const int r = avformat_open_input(fmt, url.constData(), nullptr, &options);
  av_dict_free(&options);
  if (r < 0) qCInfo(qoMci).noquote() << "cannot open" << hostPath << ":" << ffmpegError(r);
  return r;
}

}  // namespace platform::mci
