#pragma once
// The folder menu's work on the drive: renaming a first-level folder together with its
// catalog directory, and gathering the videos of a drive root into a first-level folder with
// their side files and catalog files. Windows paths; no window here.
#include "catalog/logic/ItemFiles.h"

#include <QString>
#include <QStringList>

namespace catalog::folders {

struct Renamed {
  enum Kind { Done, TargetExists, FolderFailed, CatalogFailed };
  Kind kind = Done;
  QString videoFolder;  // the new folder, ending in "\"
  QString catalogDir;   // its catalog directory ("" when the disk has none), ending in "\"
};

// Renames the first-level folder videoFolder ("E:\Old\") to newName, then its catalog
// directory catalogDir to the new folder's. A name that another folder already carries is
// refused (a change of letter case only is a rename). When the catalog directory cannot
// follow, the folder gets its old name back, so that the next scan finds the catalog
// directory of its folder.
Renamed renameFolder(const QString& catalogFolder, const QString& videoFolder,
                     const QString& catalogDir, const QString& newName);

struct Gathered {
  QStringList moved;    // file names of the videos moved
  QStringList skipped;  // names the target folder already holds, or that share their base with a
                        // video of another kind: left where they were
  QStringList failed;   // videos that could not be moved (they and their files stay)
  QString catalogDir;   // the target's catalog directory, "" when the disk has none
};

// The videos (file names) of the drive root root ("E:\") that a gathering moves: every AVI
// file there, whether or not it has a thumbnail (the grid may show fewer).
QStringList rootVideos(const QString& root);

// Moves every video of the drive root root ("E:\") whose catalog directory is rootCatalogDir
// into target ("E:\New", created when missing): each with its info and macro files, and its
// thumbnail and catalog info file into the target's catalog directory. A video whose name the
// target already holds is skipped, so nothing there is replaced.
Gathered gatherRoot(const QString& catalogFolder, const QString& root,
                    const QString& rootCatalogDir, const QString& target);

}  // namespace catalog::folders
