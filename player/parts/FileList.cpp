#include "player/parts/FileList.h"

#include "common/File_Manage.h"
#include "platform/paths.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace player {

bool isVideoName(const QString& path) {
  return path.endsWith(u".avi"_s, Qt::CaseInsensitive) ||
         path.endsWith(u".mpg"_s, Qt::CaseInsensitive);
}

bool isPlayableVideo(const QString& path) {
  return isVideoName(path) && common::File_Exists(path);
}

QStringList videosIn(const QString& folder) {
  const QDir dir(platform::paths::toHost(folder));
  return dir.entryList({u"*.avi"_s, u"*.mpg"_s}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

std::optional<FolderListing> listFolderOf(const QString& videoPath) {
  if (!isPlayableVideo(videoPath)) return std::nullopt;
  FolderListing l;
  const int cut = videoPath.lastIndexOf(u'\\');
  l.folder = videoPath.left(cut + 1);
  const QString name = videoPath.mid(cut + 1);
  l.videos = videosIn(l.folder);
  for (int i = 0; i < l.videos.size() && l.row < 0; ++i)
    if (l.videos[i].compare(name, Qt::CaseInsensitive) == 0) l.row = i;
  for (int i = 0; i < l.videos.size() && l.row < 0; ++i) {
    const QString shortPath = common::Get_Short_Name(l.folder + l.videos[i]);
    if (shortPath.mid(shortPath.lastIndexOf(u'\\') + 1).compare(name, Qt::CaseInsensitive) == 0)
      l.row = i;
  }
  return l;
}

}  // namespace player
