/*
 * Reads a media file's container name and, where the container describes its own streams, the
 * codecs and sound format of its best video and audio stream. readMediaFacts opens the file and
 * stops at the container name for AVI and MPEG; for others it uses the header if that is complete,
 * and otherwise probes the packets. To spare that probe, code that has already probed a file can
 * hand its context to rememberProbedStreams, which keeps the facts of one file under a lock. A
 * file stamp decides whether they still apply.
 */
#include "platform/mci/mediainfo.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <QFile>
#include <QFileInfo>
#include <memory>
#include <mutex>
#include <sys/stat.h>

#include "platform/files.h"
#include "platform/mci/avinput.h"

namespace platform::mci {

// Names must match the table exactly. Raw video gives an empty text, every "pcm_" variant such as
// "pcm_s16le" becomes "PCM", and a name not listed is put in capitals, so "gif" shows as "GIF".
QString codecDisplayName(const QString& ffmpegName) {
  struct Name {
    const char* ffmpeg;
    const char* shown;
  };
  static const Name names[] = {
      {"h264", "H.264"},       {"hevc", "HEVC"},          {"vp9", "VP9"},
      {"vp8", "VP8"},          {"av1", "AV1"},            {"mpeg4", "MPEG-4"},
      {"mpeg1video", "MPEG-1"}, {"mpeg2video", "MPEG-2"}, {"mjpeg", "Motion JPEG"},
      {"h263", "H.263"},       {"prores", "ProRes"},      {"dvvideo", "DV"},
      {"theora", "Theora"},    {"vc1", "VC-1"},           {"wmv3", "WMV9"},
      {"wmv2", "WMV8"},        {"wmv1", "WMV7"},          {"msmpeg4v3", "DivX 3"},
      {"msmpeg4v2", "MS MPEG-4 V2"}, {"cinepak", "Cinepak"}, {"ffv1", "FFV1"},
      {"rawvideo", ""},
      {"aac", "AAC"},          {"mp3", "MP3"},            {"mp2", "MP2"},
      {"ac3", "AC-3"},         {"eac3", "E-AC-3"},        {"opus", "Opus"},
      {"vorbis", "Vorbis"},    {"flac", "FLAC"},          {"alac", "ALAC"},
      {"dts", "DTS"},          {"truehd", "TrueHD"},
  };
  for (const Name& n : names)
    if (ffmpegName == QLatin1String(n.ffmpeg)) return QString::fromLatin1(n.shown);
  if (ffmpegName.startsWith(QLatin1String("pcm_"))) return QStringLiteral("PCM");
  return ffmpegName.toUpper();
}

namespace {
// Decides whether the slow probe can be skipped. One stream with no codec, a video without a size
// or a sound stream without rate or channels is enough to require it, as is a file with no streams
// yet. Other stream types need only a codec.
bool headerTellsAll(const AVFormatContext* fmt) {
  if (fmt->nb_streams == 0) return false;
  for (unsigned i = 0; i < fmt->nb_streams; ++i) {
    const AVCodecParameters* p = fmt->streams[i]->codecpar;
    if (p->codec_id == AV_CODEC_ID_NONE) return false;
    if (p->codec_type == AVMEDIA_TYPE_VIDEO && (p->width <= 0 || p->height <= 0)) return false;
    if (p->codec_type == AVMEDIA_TYPE_AUDIO && (p->sample_rate <= 0 || p->ch_layout.nb_channels <= 0))
      return false;
  }
  return true;
}

// Compares whole demuxer names, so a transport stream ("mpegts") is not taken for "mpeg" and
// counts as having its own header.
bool ownHeader(const QString& container) {
  return container != QLatin1String("avi") && container != QLatin1String("mpeg");
}

// The file as it is now: size, times, device and inode.
std::optional<files::Stamp> identityOf(const QString& hostPath) {
  struct stat s {};
  if (::stat(QFile::encodeName(hostPath).constData(), &s) != 0) return std::nullopt;
  return files::stampOf(s);
}

// The last probe remembered: the facts of its streams, and the file they are of.
struct ProbedFile {
  files::Stamp file;
  MediaFacts facts;
};
// Guards probed, which holds a single file: each new probe remembered replaces the one before.
std::mutex probedLock;
std::optional<ProbedFile> probed;

// The facts of a container whose streams are known (from its header or a probe).
MediaFacts factsOf(AVFormatContext* raw) {
  MediaFacts facts;
  facts.container = QString::fromLatin1(raw->iformat->name);
  facts.ownHeader = ownHeader(facts.container);
  const auto name = [](const AVStream* st) {
    return codecDisplayName(QString::fromLatin1(avcodec_get_name(st->codecpar->codec_id)));
  };
  const int v = av_find_best_stream(raw, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (v >= 0) facts.videoCodec = name(raw->streams[v]);
  // Passing the video stream makes FFmpeg prefer sound that belongs to the same program. A file
  // without video or sound simply leaves those fields at their defaults.
  const int a = av_find_best_stream(raw, AVMEDIA_TYPE_AUDIO, -1, v, nullptr, 0);
  if (a >= 0) {
    const AVCodecParameters* p = raw->streams[a]->codecpar;
    facts.audioCodec = name(raw->streams[a]);
    facts.sampleRate = p->sample_rate;
    facts.channels = p->ch_layout.nb_channels;
    // FFmpeg gives 0 for codecs without a fixed sample size: 16 for "pcm_s16le", 0 for AAC.
    facts.bits = av_get_bits_per_sample(p->codec_id);
  }
  return facts;
}
}  // namespace

// The caller must have probed fmt already, since its stream parameters are copied as they stand.
// If the file can't be identified the memory is cleared, because its facts could never be matched
// to a file again.
void rememberProbedStreams(const QString& hostPath, AVFormatContext* fmt) {
  if (!ownHeader(QString::fromLatin1(fmt->iformat->name))) return;
  const std::optional<files::Stamp> file = identityOf(hostPath);
  std::lock_guard g(probedLock);
  if (file) probed = ProbedFile{*file, factsOf(fmt)};
  else probed.reset();
}

std::optional<MediaFacts> readMediaFacts(const QString& hostPath) {
  if (!QFileInfo(hostPath).isFile()) return std::nullopt;
  const std::optional<files::Stamp> file = identityOf(hostPath);
  AVFormatContext* raw = nullptr;
  if (openMediaFile(&raw, hostPath) < 0) return std::nullopt;
  // Closes the input on every return below; raw stays usable until then.
  const std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)> fmt(
      raw, [](AVFormatContext* c) { avformat_close_input(&c); });
  const QString container = QString::fromLatin1(raw->iformat->name);
  if (!ownHeader(container)) {  // their data comes from elsewhere: read no further
    MediaFacts facts;
    facts.container = container;
    return facts;
  }
  // MP4, MKV and WebM name their streams in the header; a transport stream only in its
  // packets: those are probed (which may decode a few), unless the same probe of the same
  // file was made already.
  if (!headerTellsAll(raw)) {
    {
      std::lock_guard g(probedLock);
      // A changed size, time or inode makes the stamps differ, so an edited or replaced file is
      // probed afresh. A file whose stat failed never matches.
      if (file && probed && probed->file == *file && probed->facts.container == container)
        return probed->facts;
    }
    if (avformat_find_stream_info(raw, nullptr) < 0) return std::nullopt;
  }
  return factsOf(raw);
}

}  // namespace platform::mci
