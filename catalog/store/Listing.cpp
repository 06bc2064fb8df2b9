#include "catalog/store/Listing.h"

#include "common/File_Manage.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <QFile>
#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace catalog::store {
namespace {

// The host folder when it can be opened for listing.
std::optional<QString> openable(const QString& folder) {
  const QString host = platform::paths::toHost(common::Tail_Backslash(folder, QStringLiteral("+")));
  if (host.isEmpty()) return std::nullopt;
  DIR* d = ::opendir(QFile::encodeName(host).constData());
  if (!d) return std::nullopt;
  ::closedir(d);
  return host;
}

}  // namespace

std::optional<QStringList> subFolders(const QString& folder) {
  const auto host = openable(folder);
  if (!host) return std::nullopt;
  QStringList names;
  for (const auto& e : platform::files::search(*host, QStringLiteral("*")))
    if (e.isDir && !e.name.startsWith(QLatin1Char('.'))) names << e.name;
  return names;
}

std::optional<QStringList> filesMatching(const QString& folder, const QString& pattern,
                                         QStringList* leftOut) {
  const auto host = openable(folder);
  if (!host) return std::nullopt;
  QStringList names;
  for (const QString& one : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts))
    for (const auto& e : platform::files::search(*host, one, leftOut))
      if (!e.isDir && !e.name.startsWith(QLatin1Char('.'))) names << e.name;
  return names;
}

std::optional<QStringList> hostFilesMatching(const QString& hostFolder, const QString& pattern) {
  const QByteArray dirName = QFile::encodeName(hostFolder);
  DIR* d = ::opendir(dirName.constData());
  if (!d) return std::nullopt;
  const QStringList patterns = pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  QStringList names;
  while (const dirent* e = ::readdir(d)) {
    if (e->d_name[0] == '.') continue;
    bool isDir = e->d_type == DT_DIR;
    if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
      struct stat st {};
      isDir = ::fstatat(::dirfd(d), e->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
    }
    if (isDir) continue;
    if (!platform::paths::isCarriedName(QByteArray(e->d_name))) continue;
    const QString name = QFile::decodeName(e->d_name);
    if (std::any_of(patterns.begin(), patterns.end(),
                    [&](const QString& p) { return platform::files::wildcardMatch(p, name); }))
      names << name;
  }
  ::closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<bool> holdsFiles(const QString& folder, const QString& pattern) {
  const auto names = filesMatching(folder, pattern);
  if (!names) return std::nullopt;
  return !names->isEmpty();
}

}  // namespace catalog::store
