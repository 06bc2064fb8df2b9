/*
 * Bounds a thumbnail run before, during and after its decoding. The caller in a fresh work folder
 * first asks for the declared picture size and passes it to the refusal test, so an oversized
 * picture is turned away before a decoder is opened. Work folders carry the process id in their
 * name, and that name is the only record by which a later run recognises one left by a dead
 * process. The finished picture goes to a temporary file beside its destination and takes the
 * final name by a rename, so a half-written PNG never appears there.
 */
#include "player/app/ThumbnailBounds.h"

#include "platform/files.h"
#include "platform/mci/avinput.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <QFile>
#include <QImage>
#include <QList>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace player::thumbnailer {
namespace {

// The packets read for the size, at most: enough for the parameter sets ahead of the first
// picture, few enough that a file of nothing but other streams ends the look quickly.
constexpr int kProbePackets = 32;
// Counts the packets of all streams, while kProbePackets counts video packets only, so this is
// what ends the loop on a file with much sound and little video. The sum is tested before each
// read, so the last packet may carry it past 16 MiB.
constexpr qint64 kProbeBytes = qint64(16) << 20;

// A parser of one video stream's packets, which reads the parameter sets as it goes.
struct StreamParser {
  // Either pointer may stay null, when no parser exists for the codec or the context could not be
  // set up; both must be tested before use.
  AVCodecParserContext* parser = nullptr;
  AVCodecContext* context = nullptr;
  ~StreamParser() {
    if (parser) av_parser_close(parser);
    avcodec_free_context(&context);
  }
};

bool underSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
  return true;
#else
  return false;
#endif
#else
  return false;
#endif
}

}  // namespace

std::optional<QSize> declaredPictureSize(const QString& hostPath) {
  av_log_set_level(AV_LOG_QUIET);  // a damaged file is no reason for messages
  AVFormatContext* raw = nullptr;
  if (platform::mci::openMediaFile(&raw, hostPath) < 0) return std::nullopt;
  const std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)> fmt(
      raw, [](AVFormatContext* c) { avformat_close_input(&c); });
  int width = 0, height = 0;
  // Keeps the maximum of each side separately, so 1920 x 1080 and 1080 x 1920 together give 1920 x
  // 1920, which is no real picture but an upper bound for both. Zero or negative sizes mean "not
  // told" and are skipped.
  auto note = [&](int w, int h) {
    if (w <= 0 || h <= 0) return;
    width = std::max(width, w);
    height = std::max(height, h);
  };
  auto noteStreams = [&] {
    for (unsigned i = 0; i < fmt->nb_streams; ++i)
      if (fmt->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
        note(fmt->streams[i]->codecpar->width, fmt->streams[i]->codecpar->height);
  };
  noteStreams();
  std::vector<std::unique_ptr<StreamParser>> parsers;
  // One packet can hold several frames, so the parser is called again on what it left. With null
  // data and size 0 the body still runs once, which is the flush at the end of the stream. The
  // break on nothing consumed keeps the loop from running forever.
  auto parse = [&](StreamParser& p, const uint8_t* data, int size) {
    uint8_t* out = nullptr;
    int outSize = 0;
    do {
      const int used = av_parser_parse2(p.parser, p.context, &out, &outSize, data, size, AV_NOPTS_VALUE,
                                        AV_NOPTS_VALUE, 0);
      note(p.parser->width, p.parser->height);
      note(p.parser->coded_width, p.parser->coded_height);
      note(p.context->width, p.context->height);
      note(p.context->coded_width, p.context->coded_height);
      if (used <= 0) break;
      data += used;
      size -= used;
    } while (size > 0);
  };
  const std::unique_ptr<AVPacket, void (*)(AVPacket*)> pkt(av_packet_alloc(),
                                                         [](AVPacket* p) { av_packet_free(&p); });
  int videoPackets = 0;
  qint64 bytes = 0;
  while (pkt && videoPackets < kProbePackets && bytes < kProbeBytes && av_read_frame(fmt.get(), pkt.get()) >= 0) {
    bytes += pkt->size;
    const AVStream* st = fmt->streams[pkt->stream_index];
    if (st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
      ++videoPackets;
      // The index is the stream's number, so sound streams leave null entries that the final flush
      // has to skip.
      if (parsers.size() <= size_t(pkt->stream_index)) parsers.resize(size_t(pkt->stream_index) + 1);
      std::unique_ptr<StreamParser>& p = parsers[size_t(pkt->stream_index)];
      if (!p) {
        p = std::make_unique<StreamParser>();
        p->parser = av_parser_init(st->codecpar->codec_id);
        p->context = avcodec_alloc_context3(nullptr);
        if (p->context && avcodec_parameters_to_context(p->context, st->codecpar) < 0) avcodec_free_context(&p->context);
      }
      if (p->parser && p->context && pkt->size > 0) parse(*p, pkt->data, pkt->size);
    }
    av_packet_unref(pkt.get());
  }
  // What a parser still holds (a stream of one picture) is read at its end.
  for (const auto& p : parsers)
    if (p && p->parser && p->context) parse(*p, nullptr, 0);
  // Reading packets can fill in stream parameters or add streams that were not known after
  // opening, so the containers' sizes are taken a second time.
  noteStreams();
  if (width <= 0 || height <= 0) return std::nullopt;
  return QSize(width, height);
}

QString sizeRefusal(QSize size) {
  // Both limits are needed: 8192 x 4320 passes on each side but has 35389440 pixels, over the
  // 33177600 allowed, while 8192 x 4050 just fits. The product is taken in 64 bits so that large
  // sides cannot overflow.
  if (size.width() <= kMaxSide && size.height() <= kMaxSide &&
      qint64(size.width()) * size.height() <= kMaxPixels)
    return {};
  return u"the picture is %1 x %2: larger than %3 on a side or 8K's %4 pixels, it is not decoded"_s.arg(
      QString::number(size.width()), QString::number(size.height()), QString::number(kMaxSide),
      QString::number(kMaxPixels));
}

bool limitMemory() {
  if (underSanitizer()) return true;
  rlimit now {};
  if (::getrlimit(RLIMIT_DATA, &now) != 0) return false;
  rlimit wanted = now;
  const rlim_t ceiling = rlim_t(kMemoryCeiling);
  // Limits are only ever lowered: a stricter one already set stays. The hard limit comes down too,
  // and the soft one must not exceed it or setrlimit fails.
  if (wanted.rlim_max == RLIM_INFINITY || wanted.rlim_max > ceiling) wanted.rlim_max = ceiling;
  if (wanted.rlim_cur == RLIM_INFINITY || wanted.rlim_cur > wanted.rlim_max) wanted.rlim_cur = wanted.rlim_max;
  return ::setrlimit(RLIMIT_DATA, &wanted) == 0;
}

int removeDeadWorkFolders(const QByteArray& folder, const char* prefixText) {
  DIR* dir = ::opendir(folder.constData());
  if (!dir) return 0;
  QList<QByteArray> dead;
  const QByteArray prefix(prefixText);
  while (const dirent* e = ::readdir(dir)) {
    const QByteArray name(e->d_name);
    if (!name.startsWith(prefix)) continue;
    const qsizetype dash = name.indexOf('-', prefix.size());
    bool ok = false;
    // For "quorvix-thumb-412-a1B2c3" the prefix has 14 characters and the dash is at 17, so the
    // three characters between are the id, 412. Zero and negative ids are refused because kill
    // would take them as process groups.
    const long pid = name.mid(prefix.size(), dash - prefix.size()).toLong(&ok);
    if (dash < 0 || !ok || pid <= 0 || pid > INT_MAX) continue;
    if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH) continue;  // running (or not ours to ask)
    struct stat st {};
    const QByteArray path = folder + '/' + name;
    // Only this user's own folders, never a link someone put there.
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) continue;
    // Paths are gathered first and removed after closedir, so the folder does not change while it
    // is being read.
    dead << path;
  }
  ::closedir(dir);
  for (const QByteArray& path : dead) platform::files::removeOwnTree(path);
  return int(dead.size());
}

QByteArray makeWorkFolder(const QByteArray& folder, const char* prefix) {
  // mkdtemp overwrites the six X in this buffer, so path holds the real name afterwards.
  QByteArray path = folder + '/' + prefix + QByteArray::number(qint64(::getpid())) + "-XXXXXX";
  return ::mkdtemp(path.data()) ? path : QByteArray();
}

void removeWorkFolder(const QByteArray& path) { platform::files::removeOwnTree(path); }

bool writePng(const QImage& picture, const QByteArray& output, QString* error) {
  auto fail = [&](const QString& why) {
    if (error) *error = why;
    return false;
  };
  const qsizetype slash = output.lastIndexOf('/');
  // "a.png" gives ".", "/a.png" gives "/" and "/t/a.png" gives "/t".
  const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : output.left(slash);
  const QByteArray name = output.mid(slash + 1);
  if (name.isEmpty() || name == "." || name == "..") return fail(u"no file name in the output"_s);
  struct stat st {};
  auto outputIsUsable = [&] {
    if (::lstat(output.constData(), &st) != 0) return errno == ENOENT;
    return S_ISREG(st.st_mode);
  };
  if (!outputIsUsable()) return fail(u"the output exists and is no regular file: it is left alone"_s);
  // ".<name>.XXXXXX" within the 255 bytes of a name: a long name is cut for its temporary.
  QByteArray temporary = (slash < 0 ? QByteArray() : folder + '/') + '.' + name.left(240) + ".XXXXXX";
  // The temporary lies in the output's own folder because rename cannot cross file systems.
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return fail(u"cannot create a file in the output's folder"_s);
  // The mask can only be read by setting it, hence the two calls. mkostemp creates the file for
  // its owner alone; with a mask of 022 it becomes 0644, like an ordinary new file.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  bool written = false;
  {
    QFile file;
    // Once open succeeds, the QFile closes the descriptor; if it fails, the descriptor is still
    // ours to close.
    if (file.open(fd, QIODevice::WriteOnly, QFile::AutoCloseHandle)) {
      written = picture.save(&file, "PNG") && file.flush();
      file.close();
      // Checked after close, since an error may show only then.
      written = written && file.error() == QFile::NoError;
    } else {
      ::close(fd);
    }
  }
  if (!written) {
    ::unlink(temporary.constData());
    return fail(u"cannot write the picture"_s);
  }
  // A new name takes the place only while it is free; an existing regular file is replaced.
  // Either way the rename puts a new entry in the folder and never writes through a link.
  int renamed = -1;
  // The output is looked at again, as it may have changed while the picture was written. If it is
  // now a link or a folder, neither branch renames and the -1 leads to the failure below.
  if (::lstat(output.constData(), &st) != 0 && errno == ENOENT) {
    renamed = ::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, output.constData(), RENAME_NOREPLACE);
    if (renamed != 0 && (errno == EINVAL || errno == ENOSYS))
      renamed = ::rename(temporary.constData(), output.constData());
  } else if (outputIsUsable()) {
    renamed = ::rename(temporary.constData(), output.constData());
  }
  if (renamed != 0) {
    ::unlink(temporary.constData());
    return fail(u"cannot put the picture in the output's place"_s);
  }
  return true;
}

QString carriedNameOf(const QByteArray& hostName) {
  QString name = QString::fromUtf8(hostName);
  // Bytes that are not UTF-8 were decoded to the replacement character, so one test catches them
  // here; "a\b.avi" becomes "a_b.avi".
  for (QChar& c : name)
    if (c == QChar::ReplacementCharacter || c.category() == QChar::Other_Control || c == u'\\' || c == u'/') c = u'_';
  if (name.isEmpty() || name == u"." || name == u"..") return u"video"_s;
  return name;
}

// A link's relative target is resolved from the link's own folder, so a link in the work folder
// needs this form. Nothing is normalised: "../a.avi" in /home/u gives "/home/u/../a.avi". If the
// working folder cannot be read, the path comes back unchanged.
QByteArray absoluteHostPath(const QByteArray& path) {
  if (path.startsWith('/')) return path;
  char buf[PATH_MAX];
  if (!::getcwd(buf, sizeof buf)) return path;
  return QByteArray(buf) + '/' + path;
}

}  // namespace player::thumbnailer
