#include "catalog/logic/FolderOps.h"

#include "catalog/logic/SideFiles.h"
#include "catalog/store/Listing.h"
#include "common/File_Manage.h"
#include "common/VideoTypes.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace catalog::folders {
namespace {

using platform::paths::toHost;

QString withBackslash(const QString& p) { return common::Tail_Backslash(p, u"+"_s); }
QString withoutBackslash(const QString& p) { return common::Tail_Backslash(p, u"-"_s); }

// Host path of the sibling named name of an existing folder: built from the folder's own
// host path, so that a change of letter case does not resolve to the folder itself.
QString siblingHost(const QString& hostFolder, const QString& name) {
  return QFileInfo(hostFolder).absolutePath() + u'/' + name;
}

bool renameHost(const QString& from, const QString& to) {
  return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

}  // namespace

Renamed renameFolder(const QString& catalogFolder, const QString& videoFolder,
                     const QString& catalogDir, const QString& newName) {
  Renamed r;
  const QString old = withoutBackslash(videoFolder);
  const QString oldHost = toHost(old);
  const QString drive = old.left(2);
  const QString renamed = drive + u"\\"_s + newName;
  r.videoFolder = withBackslash(renamed);
  if (oldHost.isEmpty() || !QFileInfo(oldHost).isDir()) return {Renamed::FolderFailed, {}, {}};
  const QString newHost = siblingHost(oldHost, newName);
  // Another folder (or file) of that name: refused. The same folder in other letters is not.
  const QString existing = toHost(renamed);
  if (QFileInfo::exists(existing) && !platform::files::sameFile(existing, oldHost))
    return {Renamed::TargetExists, {}, {}};
  if (!renameHost(oldHost, newHost)) return {Renamed::FolderFailed, {}, {}};

  r.catalogDir = items::catalogDirOf(catalogFolder, r.videoFolder);
  const QString oldCatalogHost = toHost(withoutBackslash(catalogDir));
  if (r.catalogDir.isEmpty() || oldCatalogHost.isEmpty() || !QFileInfo(oldCatalogHost).isDir())
    return r;
  // A catalog directory of the new name without its folder is stale: the scan would remove it.
  const QString newCatalogHost = siblingHost(oldCatalogHost, newName);
  if (QFileInfo(newCatalogHost).isDir() && !platform::files::sameFile(newCatalogHost, oldCatalogHost))
    QDir(newCatalogHost).removeRecursively();
  if (!renameHost(oldCatalogHost, newCatalogHost)) {
    renameHost(newHost, oldHost);
    return {Renamed::CatalogFailed, {}, {}};
  }
  return r;
}

QStringList rootVideos(const QString& root) {
  return store::filesMatching(withBackslash(root), common::videoPattern()).value_or(QStringList());
}

Gathered gatherRoot(const QString& catalogFolder, const QString& root, const QString& rootCatalogDir,
                    const QString& target) {
  Gathered g;
  const QString to = withBackslash(target);
  if (!common::Dir_Exists(to)) common::Make_Dir(to);
  g.catalogDir = items::catalogDirOf(catalogFolder, to);
  const QStringList videos = rootVideos(root);
  // Videos of one base and different extensions stay where they are: their side files are one.
  QStringList sameBase;
  for (const QStringList& group : common::sameBaseGroups(videos)) sameBase << group;
  // Moves within one drive: a rename each, no progress to show (a video on another file system
  // beneath the root is copied and then removed by the item's move).
  const items::VideoOperation move = [](const QString& op, const QString& from, const QString& dest) {
    if (op == u"COPY") return items::copyOnly(from, dest) ? 0 : 5;
    return items::moveFile(from, dest) ? 0 : 5;
  };
  for (const QString& name : videos) {
    if (common::File_Exists(to + name) || sameBase.contains(name)) {
      g.skipped << name;
      continue;
    }
    const QList<SideFile> files = sideFilesOf(withBackslash(root), rootCatalogDir, baseOf(name));
    if (items::moveFiles(files, to, g.catalogDir, move).ok()) g.moved << name;
    else g.failed << name;
  }
  return g;
}

}  // namespace catalog::folders
