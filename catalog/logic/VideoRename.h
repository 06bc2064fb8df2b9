#pragma once
// Renaming a video together with its side files: beside it "<base>.txt" and "<base>.mcr", in
// the catalog its thumbnail and info file (as store::thumbnails names them). Every
// target is checked before anything moves; nothing replaces an existing file; the video goes
// first; a failure renames back what was already renamed.
#include "catalog/logic/InfoView.h"

#include <QList>
#include <QString>
#include <functional>

namespace catalog {

struct RenameStep {
  QString from, to;                      // Windows paths
  QString info::ItemFiles::*path = nullptr;  // the file's place in ItemFiles; null: none (the strip)
};

struct RenamePlan {
  QList<RenameStep> steps;  // the video first
  QString conflict;         // a target (or a second thumbnail) that exists already
  bool videoConflict = false;
};
// The renames that give the video the file name newName ("B.AVI"), for the side files that
// exist now.
RenamePlan planRename(const info::ItemFiles& files, const QString& newName);

// Renames one host path without replacing a file at the target; false when the target exists
// or the rename fails.
bool renameNoReplace(const QString& hostFrom, const QString& hostTo);
using RenameFunction = std::function<bool(const QString& hostFrom, const QString& hostTo)>;

struct RenameOutcome {
  bool ok = false;
  QString failed;         // the file that could not be renamed
  QStringList notUndone;  // files left under their new names after a failure
  info::ItemFiles files;  // the paths as they are on disk afterwards
};
// Carries out a plan without conflict. On a failure the renames already made are undone in
// reverse order.
RenameOutcome renameVideo(const info::ItemFiles& files, const RenamePlan& plan,
                          const RenameFunction& rename = renameNoReplace);

// The title pattern of the player window showing fileName ("Quorvix - " + name), with the
// pattern's special characters in the name taken literally.
QString playerTitlePattern(const QString& fileName);

}  // namespace catalog
