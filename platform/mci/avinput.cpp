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

#include "platform/log.h"

namespace platform::mci {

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
  const QByteArray url =
      "file:" + QFile::encodeName(QFileInfo(hostPath).absoluteFilePath());
  AVDictionary* options = nullptr;
  // Both hold for nested opens too. The format list is checked once the file's kind is known,
  // before its demuxer reads anything: a playlist never opens what it names.
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  av_dict_set(&options, "format_whitelist", kMediaDemuxers, 0);
  const int r = avformat_open_input(fmt, url.constData(), nullptr, &options);
  av_dict_free(&options);
  if (r < 0) qCInfo(qoMci).noquote() << "cannot open" << hostPath << ":" << ffmpegError(r);
  return r;
}

}  // namespace platform::mci
