#include "catalog/store/OpenFolder.h"

#include "platform/files.h"
#include "platform/paths.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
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

std::optional<QStringList> OpenFolder::filesMatching(const QString& pattern) const {
  if (fd_ < 0) return std::nullopt;
  // The listing gets its own descriptor (closedir closes it); ours stays for the reads.
  const int listFd = ::dup(fd_);
  if (listFd < 0) return std::nullopt;
  DIR* d = ::fdopendir(listFd);
  if (!d) {
    ::close(listFd);
    return std::nullopt;
  }
  ::rewinddir(d);
  const QStringList patterns = pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  QStringList names;
  // Cheapest first: the pattern on the decoded name (a catalog folder holds as many pictures as
  // info files), then the entry's kind, then whether the name survives the way back to bytes.
  while (const dirent* e = ::readdir(d)) {
    if (e->d_name[0] == '.' || e->d_type == DT_DIR) continue;
    const QByteArray bytes(e->d_name);
    const QString name = QFile::decodeName(bytes);
    if (std::none_of(patterns.begin(), patterns.end(),
                     [&](const QString& p) { return platform::files::wildcardMatch(p, name); }))
      continue;
    if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
      struct stat st {};
      if (::fstatat(fd_, e->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode)) continue;
    }
    if (QFile::encodeName(name) != bytes || !platform::paths::isCarriedName(name)) continue;
    names << name;
  }
  ::closedir(d);
  std::sort(names.begin(), names.end());
  return names;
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
