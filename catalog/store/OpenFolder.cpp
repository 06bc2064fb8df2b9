#include "catalog/store/OpenFolder.h"

#include "platform/files.h"
#include "platform/paths.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace catalog::store {

OpenFolder::OpenFolder(const QString& hostFolder) {
  if (hostFolder.isEmpty()) return;
  fd_ = ::open(QFile::encodeName(hostFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

OpenFolder::~OpenFolder() {
  if (fd_ >= 0) ::close(fd_);
}

namespace {

// A directory entry's name as the listing shows it, or nullopt when no path could carry it:
// printable ASCII as it is, anything else when it comes back to the same bytes.
std::optional<QString> carriedName(const char* bytes) {
  const size_t length = std::strlen(bytes);
  if (std::all_of(bytes, bytes + length, [](char c) { return c >= 0x20 && c < 0x7F && c != '/' && c != '\\'; }))
    return QString::fromLatin1(bytes, qsizetype(length));
  const QString name = QFile::decodeName(bytes);
  if (QFile::encodeName(name) != QByteArrayView(bytes, qsizetype(length)) || !platform::paths::isCarriedName(name))
    return std::nullopt;
  return name;
}

// readdir over a descriptor of its own (closedir closes it), so that the folder's stays.
template <typename Each>
bool eachEntry(int fd, Each&& each) {
  const int listFd = ::dup(fd);
  if (listFd < 0) return false;
  DIR* d = ::fdopendir(listFd);
  if (!d) {
    ::close(listFd);
    return false;
  }
  ::rewinddir(d);
  while (const dirent* e = ::readdir(d)) each(e);
  ::closedir(d);
  return true;
}

}  // namespace

std::optional<QStringList> OpenFolder::folders() const {
  if (fd_ < 0) return std::nullopt;
  QStringList names;
  const bool listed = eachEntry(fd_, [&](const dirent* e) {
    if (e->d_name[0] == '.') return;
    if (e->d_type != DT_DIR) {
      if (e->d_type != DT_UNKNOWN && e->d_type != DT_LNK) return;
      struct stat st {};
      if (::fstatat(fd_, e->d_name, &st, 0) != 0 || !S_ISDIR(st.st_mode)) return;
    }
    if (std::optional<QString> name = carriedName(e->d_name)) names << *name;
  });
  if (!listed) return std::nullopt;
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<QStringList> OpenFolder::filesMatching(const QString& pattern, bool* onlyFiles) const {
  if (onlyFiles) *onlyFiles = true;
  if (fd_ < 0) return std::nullopt;
  const QStringList patterns = pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  QStringList names;
  // By the directory entries: the name, the pattern on it, and only for a link or an entry of
  // unknown kind a look at what it is.
  const bool listed = eachEntry(fd_, [&](const dirent* e) {
    if (e->d_name[0] == '.' || e->d_type == DT_DIR) return;
    const std::optional<QString> name = carriedName(e->d_name);
    if (!name || std::none_of(patterns.begin(), patterns.end(),
                              [&](const QString& p) { return platform::files::wildcardMatch(p, *name); }))
      return;
    if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
      struct stat st {};
      if (::fstatat(fd_, e->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode)) return;
    }
    if (onlyFiles && e->d_type != DT_REG) *onlyFiles = false;
    names << *name;
  });
  if (!listed) return std::nullopt;
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<FileStamp> OpenFolder::stamp() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return std::nullopt;
  return platform::files::stampOf(st);
}

std::optional<FileStamp> OpenFolder::stamp(const QString& name) const {
  if (fd_ < 0 || name.isEmpty() || name.contains(QLatin1Char('/'))) return std::nullopt;
  // Asked for every file of a search: a short ASCII name is spelt in place, others encoded.
  char ascii[256];
  const bool plain = name.size() < qsizetype(sizeof ascii) &&
                     std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() != 0 && c.unicode() < 0x80; });
  QByteArray encoded;
  if (plain) {
    for (qsizetype i = 0; i < name.size(); ++i) ascii[i] = char(name[i].unicode());
    ascii[name.size()] = '\0';
  } else {
    encoded = QFile::encodeName(name);
  }
  struct stat st {};
  if (::fstatat(fd_, plain ? ascii : encoded.constData(), &st, 0) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return platform::files::stampOf(st);
}

std::optional<QByteArray> OpenFolder::read(const QString& name) const {
  if (fd_ < 0 || name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
      name.contains(QLatin1Char('/')))
    return std::nullopt;
  // Without blocking: a pipe or device under a listed name gives what it has, never a wait.
  const int fd = ::openat(fd_, QFile::encodeName(name).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  // An info file is a few hundred bytes: one read gives all of it. A read that gives less than
  // asked has reached the end; a larger file is read on.
  QByteArray out;
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    out.append(buffer, n);
    if (size_t(n) < sizeof buffer) break;
  }
  ::close(fd);
  return out;
}

}  // namespace catalog::store
