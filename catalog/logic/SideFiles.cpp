#include "catalog/logic/SideFiles.h"

#include "catalog/store/Listing.h"
#include "catalog/store/Thumbnails.h"
#include "common/File_Manage.h"
#include "common/VideoTypes.h"
#include "platform/paths.h"

#include <QFileInfo>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace catalog {

QString baseOf(const QString& fileName) { return common::baseOfName(fileName); }

bool SideFile::isVideo() const { return place == BesideVideo && common::isVideoFile(u"."_s + extension); }

QList<SideFile> sideFilesOf(const QString& videoFolder, const QString& catalogDir, const QString& base) {
  QList<SideFile> out;
  // The videos of the folder by exact name: a file found without regard to case that is spelled
  // as another video's base ("Clip.txt" for "clip.avi" beside "Clip.avi") is that video's.
  QStringList videos;
  if (!videoFolder.isEmpty())
    videos = store::filesMatching(videoFolder, common::videoPattern()).value_or(QStringList());
  auto ownedByOther = [&](const QString& realBase) {
    return realBase != base && std::any_of(videos.cbegin(), videos.cend(),
                                           [&](const QString& v) { return baseOf(v) == realBase; });
  };
  auto add = [&](SideFile::Place place, const QString& folder, const QString& ext) {
    if (folder.isEmpty()) return;
    const QString path = common::Tail_Backslash(folder, u"+"_s) + base + u'.' + ext;
    if (!common::File_Exists(path)) return;
    const QFileInfo found(platform::paths::toHost(path));
    if (ownedByOther(found.completeBaseName())) return;
    // The extension as the file spells it ("AVI"), so that a move keeps the name.
    const QString real = found.suffix();
    out.append({place, path, real.compare(ext, Qt::CaseInsensitive) == 0 ? real : ext});
  };
  // The video: the first kind found under the base (two kinds under one base are refused
  // before any operation; see videosOfBase).
  for (const QString& type : common::currentVideoTypes()) {
    const qsizetype before = out.size();
    add(SideFile::BesideVideo, videoFolder, type.toLower());
    if (out.size() > before) break;
  }
  add(SideFile::BesideVideo, videoFolder, u"txt"_s);
  add(SideFile::BesideVideo, videoFolder, u"mcr"_s);
  for (const QString& ext : store::thumbnails::fileExtensions()) add(SideFile::InCatalog, catalogDir, ext);
  return out;
}

QStringList videosOfBase(const QString& videoFolder, const QString& base) {
  QStringList out;
  if (videoFolder.isEmpty()) return out;
  for (const QString& v : store::filesMatching(videoFolder, common::videoPattern()).value_or(QStringList()))
    if (baseOf(v).compare(base, Qt::CaseInsensitive) == 0) out << v;
  return out;
}

QString sameBaseRefusal(const QString& videoFolder, const QString& base) {
  const QList<QStringList> groups = common::sameBaseGroups(videosOfBase(videoFolder, base));
  return common::sameBaseReport(groups);
}

QString placedAt(const SideFile& file, const QString& folder, const QString& catalogDir,
                 const QString& newBase) {
  const QString to = file.place == SideFile::BesideVideo ? folder : catalogDir;
  if (to.isEmpty()) return QString();
  return common::Tail_Backslash(to, u"+"_s) + newBase + u'.' + file.extension;
}

}  // namespace catalog
