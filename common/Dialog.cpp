/*
 * Sends the open and save dialogs through one helper, which picks the starting folder, shows the
 * platform dialog and remembers the folder of the chosen file. That folder is shared, so a choice
 * made in one dialog is where the other starts when no start is given.
 */
#include "common/Dialog.h"

#include "common/File_Manage.h"
#include "platform/dialogs.h"
#include "platform/paths.h"

#include <QDir>

namespace common {
namespace {

// The folder of the last file chosen in either dialog, kept for the run.
QString& keptFolder() {
  static QString folder;
  return folder;
}

QString fileDialog(bool save, QWidget* owner, const QString& filter, const QString& start,
                   const QString& title, int& index) {
  const QString cwd = QDir::currentPath();
  platform::dialogs::FileRequest r;
  r.owner = owner;
  r.save = save;
  r.title = title;
  r.filter = filter;
  r.filterIndex = index == 0 ? 1 : index;
  QString from = start;
  if (from.isEmpty()) from = keptFolder();
  if (from.isEmpty()) from = platform::paths::toWindows(cwd) + QLatin1Char('\\');
  r.folder = Get_Dir_or_Name(from, QStringLiteral("D"));
  // Only the caller's start proposes a name; the kept or current folder supplies just a place.
  if (!start.isEmpty()) r.fileName = Get_Dir_or_Name(start, QStringLiteral("F"));

  const auto answer = platform::dialogs::fileDialog(r);
  // Put back before either return, so a cancelled dialog restores the current folder too.
  QDir::setCurrent(cwd);
  // On Cancel, keptFolder and the caller's index keep their earlier values.
  if (!answer || answer->file.isEmpty()) return {};
  // Kept with its backslash, so that its folder part is the folder itself.
  keptFolder() = Get_Dir_or_Name(answer->file, QStringLiteral("D")) + QLatin1Char('\\');
  index = answer->filterIndex;
  return answer->file;
}

}  // namespace

QString Open_File_Dialog(QWidget* owner, const QString& filter, const QString& start,
                         const QString& title, int& index) {
  return fileDialog(false, owner, filter, start, title, index);
}

QString Save_File_Dialog(QWidget* owner, const QString& filter, const QString& start,
                         const QString& title, int& index) {
  return fileDialog(true, owner, filter, start, title, index);
}

}  // namespace common
