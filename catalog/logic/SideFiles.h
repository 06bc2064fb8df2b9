#pragma once
// The files that belong to one video and travel with it: beside the video its info file
// ("<base>.txt") and macro file ("<base>.mcr"); in its catalog directory the files
// store::thumbnails names (its pictures and its catalog info file).
// Windows paths throughout.
#include <QList>
#include <QString>
#include <QStringList>

namespace catalog {

struct SideFile {
  enum Place { BesideVideo, InCatalog };
  Place place;
  QString path;       // where the file is now
  QString extension;  // "avi", "txt", "mcr", a picture's, as the file carries it
  bool isVideo() const;  // beside the video, of one of the kinds of video taken
};

// The existing files of the video base in videoFolder, whose catalog directory is catalogDir
// (either may be empty: its files are then left out). The video comes first, then the files
// beside it, then the catalog's files. The video itself is listed only when it exists.
QList<SideFile> sideFilesOf(const QString& videoFolder, const QString& catalogDir, const QString& base);

// The videos of videoFolder whose base is base without regard to letter case.
QStringList videosOfBase(const QString& videoFolder, const QString& base);
// The message refusing to copy, move, delete or rename the videos of base when videos of two
// extensions share it (their info file and thumbnail would be one); empty when they do not.
QString sameBaseRefusal(const QString& videoFolder, const QString& base);

// Where a file of the set goes: into folder (beside the video) or catalogDir (catalog files),
// named newBase + "." + its extension. Empty when its place is not given.
QString placedAt(const SideFile& file, const QString& folder, const QString& catalogDir,
                 const QString& newBase);

// The base name of a thumbnail or video file name: the name without its extension.
QString baseOf(const QString& fileName);

}  // namespace catalog
