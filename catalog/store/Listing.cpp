/*
 * Lists the sub-folders or matching files of a folder, keeping a failed listing apart from an
 * empty one. The functions that take a Windows folder first pass through openable, which turns it
 * into a host path and proves that it can be opened; hostFilesMatching goes straight to
 * OpenFolder, which reports failure itself. An empty optional means that the answer is not known,
 * an empty list that nothing was found.
 */
#include "catalog/store/Listing.h"

#include "catalog/store/OpenFolder.h"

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
  // By the directory entries: a catalog folder holds a folder per disk and thousands of files.
  return OpenFolder(*host).folders();
}

std::optional<QStringList> filesMatching(const QString& folder, const QString& pattern,
                                         QStringList* leftOut) {
  const auto host = openable(folder);
  if (!host) return std::nullopt;
  QStringList names;
  // The parts are searched one after another and the results are not merged: with "*.avi;a*" the
  // file a.avi is named twice, and names follow the order of the parts.
  for (const QString& one : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts))
    for (const auto& e : platform::files::search(*host, one, leftOut))
      if (!e.isDir && !e.name.startsWith(QLatin1Char('.'))) names << e.name;
  return names;
}

std::optional<QStringList> namesMatching(const QString& folder, const QString& pattern) {
  const auto host = openable(folder);
  if (!host) return std::nullopt;
  return OpenFolder(*host).filesMatching(pattern);
}

std::optional<QStringList> hostFilesMatching(const QString& hostFolder, const QString& pattern) {
  return OpenFolder(hostFolder).filesMatching(pattern);
}

std::optional<bool> holdsFiles(const QString& folder, const QString& pattern) {
  const auto names = filesMatching(folder, pattern);
  if (!names) return std::nullopt;
  return !names->isEmpty();
}

}  // namespace catalog::store
