#include "platform/files.h"

#include "platform/fileop.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace platform::files {
namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

std::atomic<bool> g_deferSync{false};

std::optional<Entry> entryOf(const QString& hostFolder, const QString& name);

// Flushes a file or folder to disk. File systems that cannot flush a folder say EINVAL.
bool syncPath(const QByteArray& path, bool folder) {
  const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0 || (folder && errno == EINVAL);
  ::close(fd);
  return ok;
}

// Leftovers come from processes killed before this one wrote there: one look per folder and
// run is enough, not a folder listing before every save.
void clearLeftoversOnce(const QString& hostFolder) {
  static std::mutex m;
  static QSet<QString> seen;
  {
    std::lock_guard lock(m);
    if (seen.contains(hostFolder)) return;
    seen.insert(hostFolder);
  }
  removeStaleLeftovers(hostFolder);
}

bool processGone(qint64 pid) {
  // EPERM: it exists under another user. Only "no such process" counts as gone.
  return pid > 0 && pid != ::getpid() && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

QString partialName(const QString& hostTarget, int reserve) {
  const QFileInfo fi(hostTarget);
  constexpr qsizetype kNameMax = 255;  // bytes of one name
  const QString suffix = QStringLiteral(".partial-") + QString::number(::getpid());
  const qsizetype room = kNameMax - 1 - suffix.size() - reserve;
  QString name = fi.fileName();
  while (!name.isEmpty() && native(name).size() > room) {
    name.chop(1);
    if (!name.isEmpty() && name.back().isHighSurrogate()) name.chop(1);
  }
  return fi.absolutePath() + QStringLiteral("/.") + name + suffix;
}

int removeStaleLeftovers(const QString& hostFolder) {
  // .NAME.partial-PID and .NAME.partial-PID.XXXXXX: a write of process PID.
  static const QRegularExpression withPid(
      QStringLiteral("^\\..+\\.partial-([1-9][0-9]{0,9})(\\.[A-Za-z0-9]{6})?$"));
  // .NAME.XXXXXX of earlier versions, which carried no process id: only for the kinds of file
  // the programs replace, and only once no write could still be going on.
  static const QRegularExpression old(
      QStringLiteral("^\\..+\\.(ini|txt|bmp|mcr|bak)\\.[A-Za-z0-9]{6}$"),
      QRegularExpression::CaseInsensitiveOption);
  constexpr time_t kOldWriteSeconds = 3600;
  const QDir dir(hostFolder);
  int removed = 0;
  for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    if (!name.startsWith(QLatin1Char('.'))) continue;
    const QByteArray path = native(dir.filePath(name));
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
      continue;
    bool stale = false;
    if (const auto m = withPid.match(name); m.hasMatch())
      stale = processGone(m.captured(1).toLongLong());
    else if (old.match(name).hasMatch())
      stale = std::time(nullptr) - st.st_mtime > kOldWriteSeconds;
    if (stale && ::unlink(path.constData()) == 0) ++removed;
  }
  return removed;
}

void deferSync(bool on) { g_deferSync = on; }

bool syncFileSystem(const QString& hostPath) {
  const int fd = ::open(native(hostPath).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::syncfs(fd) == 0;
  ::close(fd);
  return ok;
}

Stamp stampOf(const struct stat& st) {
  auto ns = [](const timespec& t) { return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec; };
  return {st.st_size, ns(st.st_mtim), ns(st.st_ctim), st.st_dev, st.st_ino};
}

bool settled(const Stamp& stamp, qint64 settleNs) {
  timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec - stamp.changedNs >= settleNs;
}

bool wildcardMatch(const QString& pattern, const QString& name) {
  if (pattern == QLatin1String("*.*") || pattern == QLatin1String("*")) return true;
  // "*.txt" and the like, asked for every name of big folders, without building an expression.
  if (pattern.startsWith(QLatin1Char('*')) && pattern.indexOf(QLatin1Char('*'), 1) < 0 &&
      !pattern.contains(QLatin1Char('?')))
    return name.endsWith(QStringView(pattern).mid(1), Qt::CaseInsensitive);
  QString rx;
  for (QChar c : pattern) {
    if (c == QLatin1Char('*')) rx += QStringLiteral(".*");
    else if (c == QLatin1Char('?')) rx += QLatin1Char('.');
    else rx += QRegularExpression::escape(QString(c));
  }
  // "name.*" also matches "name" without extension, as the system's search does.
  if (rx.endsWith(QStringLiteral("\\..*"))) rx = rx.left(rx.size() - 4) + QStringLiteral("(\\..*)?");
  const QRegularExpression re(QRegularExpression::anchoredPattern(rx),
                              QRegularExpression::CaseInsensitiveOption);
  return re.match(name).hasMatch();
}

QString readableName(const QByteArray& hostName) {
  QString out;
  QByteArray run;  // bytes that decode, taken together
  auto flush = [&] {
    out += QFile::decodeName(run);
    run.clear();
  };
  for (qsizetype i = 0; i < hostName.size();) {
    // One UTF-8 sequence from here when its bytes decode and encode back unchanged, else 0.
    const uchar c = uchar(hostName[i]);
    const qsizetype n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    qsizetype len = 0;
    if (n > 0 && i + n <= hostName.size()) {
      const QByteArray piece = hostName.mid(i, n);
      const QString text = QFile::decodeName(piece);
      if (QFile::encodeName(text) == piece && !text.contains(QChar::ReplacementCharacter)) len = n;
    }
    if (len == 0 || c < 0x20 || c == 0x7F) {
      flush();
      if (len > 0) out += QString(QLatin1Char('^')) + QLatin1Char(char(c == 0x7F ? '?' : c + 0x40));
      else out += QStringLiteral("\\x") + QString::number(c, 16).toUpper().rightJustified(2, QLatin1Char('0'));
      ++i;
      continue;
    }
    run += hostName.mid(i, len);
    i += len;
  }
  flush();
  return out;
}

QList<Entry> search(const QString& hostFolder, const QString& pattern, QStringList* leftOut) {
  QList<Entry> out;
  QList<QByteArray> raw;
  if (DIR* d = ::opendir(native(hostFolder).constData())) {
    while (const dirent* e = ::readdir(d))
      if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) raw.append(e->d_name);
    ::closedir(d);
  }
  QStringList names;
  for (const QByteArray& r : raw) {
    if (paths::isCarriedName(r)) {
      names.append(QFile::decodeName(r));
      continue;
    }
    const QString shown = readableName(r);
    if (leftOut && wildcardMatch(pattern, shown)) leftOut->append(shown);
  }
  std::sort(names.begin(), names.end());
  if (leftOut) std::sort(leftOut->begin(), leftOut->end());
  for (const QString& name : names) {
    if (!wildcardMatch(pattern, name)) continue;
    if (const std::optional<Entry> e = entryOf(hostFolder, name)) out.append(*e);  // gone meanwhile: not listed
  }
  return out;
}

std::optional<Entry> entry(const QString& hostFolder, const QString& name) {
  if (!paths::isCarriedName(name)) return std::nullopt;
  return entryOf(hostFolder, name);
}

namespace {

// The entry of a name already known to be carried.
std::optional<Entry> entryOf(const QString& hostFolder, const QString& name) {
  // Joined by hand: QDir::filePath takes a name beginning with ":" for a resource path.
  const QFileInfo fi(hostFolder.endsWith(QLatin1Char('/')) ? hostFolder + name : hostFolder + QLatin1Char('/') + name);
  if (!fi.exists() && !fi.isSymLink()) return std::nullopt;
  Entry e;
  e.name = name;
  e.isDir = fi.isDir();
  e.isLink = fi.isSymLink();
  e.readOnly = isReadOnly(fi.filePath());
  e.hidden = name.startsWith(QLatin1Char('.'));
  e.size = e.isDir ? 0 : fi.size();
  e.modified = fi.lastModified();
  return e;
}

}  // namespace

bool isReadOnly(const QString& hostPath) {
  struct stat st {};
  const QByteArray p = native(hostPath);
  if (::stat(p.constData(), &st) != 0) return false;
  // The owner's write bit is the attribute (it holds even for root); a read-only mount too.
  return (st.st_mode & S_IWUSR) == 0 || (::access(p.constData(), W_OK) != 0 && errno != ENOENT);
}

bool clearReadOnly(const QString& hostPath) {
  struct stat st {};
  const QByteArray p = native(hostPath);
  if (::stat(p.constData(), &st) != 0) return false;
  if (!isReadOnly(hostPath)) return true;
  return ::chmod(p.constData(), (st.st_mode & 07777) | S_IWUSR) == 0 && !isReadOnly(hostPath);
}

bool removeName(const QString& hostPath) {
  const QByteArray p = native(hostPath);
  if (::unlink(p.constData()) == 0) return true;
  const int first = errno;
  struct stat st {};
  if (::lstat(p.constData(), &st) != 0) return errno == ENOENT;
  if ((first != EPERM && first != EACCES) || !S_ISREG(st.st_mode) || st.st_nlink > 1 ||
      (st.st_mode & S_IWUSR) != 0)
    return false;
  if (::chmod(p.constData(), (st.st_mode & 07777) | S_IWUSR) != 0) return false;
  if (::unlink(p.constData()) == 0) return true;
  ::chmod(p.constData(), st.st_mode & 07777);
  return false;
}

void removeOwnTree(const QByteArray& hostPath) {
  struct stat st {};
  if (hostPath.isEmpty() || ::lstat(hostPath.constData(), &st) != 0) return;
  if (!S_ISDIR(st.st_mode)) {
    ::unlink(hostPath.constData());
    return;
  }
  ::chmod(hostPath.constData(), 0700);
  if (DIR* dir = ::opendir(hostPath.constData())) {
    QList<QByteArray> names;
    while (const dirent* e = ::readdir(dir)) {
      const QByteArray name(e->d_name);
      if (name != "." && name != "..") names << name;
    }
    ::closedir(dir);
    for (const QByteArray& name : names) removeOwnTree(hostPath + '/' + name);
  }
  ::rmdir(hostPath.constData());
}

bool sameFile(const QString& hostA, const QString& hostB) {
  struct stat a {}, b {};
  return ::stat(native(hostA).constData(), &a) == 0 && ::stat(native(hostB).constData(), &b) == 0 &&
         a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool copyFile(const QString& hostFrom, const QString& hostTo) {
  QFile in(hostFrom);
  if (!QFileInfo(hostFrom).isFile() || sameFile(hostFrom, hostTo) || !in.open(QIODevice::ReadOnly))
    return false;
  const QString temp = partialName(hostTo);
  clearLeftoversOnce(QFileInfo(temp).absolutePath());
  QFile out(temp);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  bool ok = true;
  QByteArray buf;
  const qint64 size = in.size();
  while (ok && !in.atEnd()) {
    buf = in.read(1 << 20);
    ok = !buf.isNull() && out.write(buf) == buf.size();
  }
  ok = ok && out.flush() && ::fsync(out.handle()) == 0;
  // A source cut short while it was copied gives no copy (a move would remove the source).
  ok = ok && out.size() >= size;
  out.close();
  const QDateTime modified = QFileInfo(hostFrom).lastModified();
  ok = ok && setModified(temp, modified);
  if (ok) faultPoint("copy complete, not yet in place");
  ok = ok && ::rename(native(temp).constData(), native(hostTo).constData()) == 0;
  if (!ok) QFile::remove(temp);
  return ok;
}

bool setModified(const QString& hostPath, const QDateTime& local) {
  struct utimbuf t {};
  t.modtime = local.toSecsSinceEpoch();
  t.actime = t.modtime;
  return ::utime(native(hostPath).constData(), &t) == 0;
}

bool replaceFile(const QString& hostPath, const QByteArray& bytes) {
  QString path = hostPath;
  struct stat link {};
  if (::lstat(native(path).constData(), &link) == 0 && S_ISLNK(link.st_mode)) {
    // Saved through the link: the file it leads to is replaced, the link stays a link.
    path = QFileInfo(hostPath).canonicalFilePath();
    if (path.isEmpty()) return false;  // it leads nowhere
  }
  const QByteArray target = native(path);
  struct stat old {};
  const bool exists = ::stat(target.constData(), &old) == 0;
  if (exists && (!S_ISREG(old.st_mode) || !(old.st_mode & S_IWUSR))) return false;
  const QFileInfo info(path);
  const bool durable = !g_deferSync;
  if (durable) clearLeftoversOnce(info.absolutePath());
  QByteArray temp = native(partialName(path, 7) + QStringLiteral(".XXXXXX"));
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  bool ok = true;
  for (qsizetype done = 0; ok && done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    done += n > 0 ? n : 0;
  }
  mode_t mode = old.st_mode & 07777;
  if (!exists) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ok = ok && ::fchmod(fd, mode) == 0;
  // The data is on the disk before the rename makes it the file's contents.
  ok = ok && (!durable || ::fsync(fd) == 0);
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(temp.constData(), target.constData()) == 0;
  if (!ok) {
    ::unlink(temp.constData());
    return false;
  }
  // And the rename itself is on the disk: the folder is flushed too.
  return !durable || syncPath(native(info.absolutePath()), true);
}

}  // namespace platform::files
