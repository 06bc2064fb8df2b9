#include "catalog/store/InfoIndex.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace catalog::store {
namespace {

// The file's first bytes; a file of another layout is not read.
constexpr char kMagic[8] = {'Q', 'O', 'I', 'D', 'X', '\x01', '\r', '\n'};

std::atomic<qint64> settleNs{3'000'000'000};


QString indexFile(const QString& indexFolder, const QString& hostFolder) {
  const QByteArray key = QCryptographicHash::hash(hostFolder.toUtf8(), QCryptographicHash::Sha1).toHex();
  return indexFolder + QLatin1Char('/') + QString::fromLatin1(key) + QStringLiteral(".idx");
}

// Writing and reading the fields: numbers in this machine's order (the file never leaves it),
// texts and bytes after their length. The reader checks every length against what is left.
class Writer {
 public:
  QByteArray out;
  template <typename T>
  void number(T v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
  }
  void bytes(const QByteArray& b) {
    number<quint32>(quint32(b.size()));
    out.append(b);
  }
  void stamp(const FileStamp& s) {
    number(s.size);
    number(s.modifiedNs);
    number(s.changedNs);
    number(s.device);
    number(s.inode);
  }
};

class Reader {
 public:
  explicit Reader(const QByteArray& in) : in_(in) {}
  bool ok() const { return ok_; }
  bool atEnd() const { return at_ == in_.size(); }
  template <typename T>
  T number() {
    T v{};
    if (!take(sizeof v)) return v;
    std::memcpy(&v, in_.constData() + at_ - qsizetype(sizeof v), sizeof v);
    return v;
  }
  QByteArray bytes() {
    const auto n = number<quint32>();
    if (!take(n)) return {};
    return in_.mid(at_ - qsizetype(n), qsizetype(n));
  }
  FileStamp stamp() {
    FileStamp s;
    s.size = number<qint64>();
    s.modifiedNs = number<qint64>();
    s.changedNs = number<qint64>();
    s.device = number<quint64>();
    s.inode = number<quint64>();
    return s;
  }

 private:
  bool take(size_t n) {
    if (!ok_ || n > size_t(in_.size() - at_)) return ok_ = false;
    at_ += qsizetype(n);
    return true;
  }
  const QByteArray& in_;
  qsizetype at_ = 0;
  bool ok_ = true;
};

}  // namespace

bool InfoIndex::settled(const FileStamp& stamp) { return platform::files::settled(stamp, settleNs); }

void InfoIndex::setSettleTime(std::chrono::milliseconds time) {
  settleNs = std::chrono::duration_cast<std::chrono::nanoseconds>(time).count();
}

std::optional<InfoIndex> InfoIndex::load(const QString& indexFolder, const QString& hostFolder) {
  if (indexFolder.isEmpty() || hostFolder.isEmpty()) return std::nullopt;
  QFile f(indexFile(indexFolder, hostFolder));
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray all = f.readAll();
  if (!all.startsWith(QByteArrayView(kMagic, sizeof kMagic))) return std::nullopt;
  Reader in(all);
  for (size_t i = 0; i < sizeof kMagic; ++i) in.number<char>();
  InfoIndex index;
  index.folder = QString::fromUtf8(in.bytes());
  index.stamp = in.stamp();
  index.listingHolds = in.number<quint8>() == 1;
  const auto count = in.number<quint32>();
  if (!in.ok() || index.folder != hostFolder || count > quint32(all.size())) return std::nullopt;
  index.entries.reserve(qsizetype(count));
  for (quint32 i = 0; i < count && in.ok(); ++i) {
    Entry e;
    e.name = QString::fromUtf8(in.bytes());
    e.known = in.number<quint8>() == 1;
    if (e.known) {
      e.stamp = in.stamp();
      e.comment = in.bytes();
    }
    // In listing order (sorted, each name once), as written: anything else is not ours.
    if (e.name.isEmpty() || (!index.entries.isEmpty() && !(index.entries.back().name < e.name))) return std::nullopt;
    index.entries.append(std::move(e));
  }
  if (!in.ok() || !in.atEnd()) return std::nullopt;
  return index;
}

bool InfoIndex::save(const QString& indexFolder) const {
  if (indexFolder.isEmpty() || !QDir().mkpath(indexFolder)) return false;
  Writer w;
  w.out.append(kMagic, sizeof kMagic);
  w.bytes(folder.toUtf8());
  w.stamp(stamp);
  w.number<quint8>(listingHolds ? 1 : 0);
  w.number<quint32>(quint32(entries.size()));
  for (const Entry& e : entries) {
    w.bytes(e.name.toUtf8());
    w.number<quint8>(e.known ? 1 : 0);
    if (!e.known) continue;
    w.stamp(e.stamp);
    w.bytes(e.comment);
  }
  // A new file renamed over the old, not flushed to disk: after a crash the index holds the old
  // version, the new one or a damaged one, and the reader takes none but a whole one (every
  // entry is checked against its file anyway).
  const QByteArray target = QFile::encodeName(indexFile(indexFolder, folder));
  const QByteArray temporary = target + ".new-" + QByteArray::number(qint64(::getpid()));
  const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  qsizetype done = 0;
  while (done < w.out.size()) {
    const ssize_t n = ::write(fd, w.out.constData() + done, size_t(w.out.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  const bool written = ::close(fd) == 0 && done == w.out.size();
  if (written && ::rename(temporary.constData(), target.constData()) == 0) return true;
  ::unlink(temporary.constData());
  return false;
}

}  // namespace catalog::store
