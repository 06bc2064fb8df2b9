/*
 * Wraps the platform's folder chooser, taking the trailing backslash off the starting folder and
 * making sure the chosen one has it.
 */
#include "common/File_Manage.h"
#include "common/File_Manage_Browse.h"
#include "platform/dialogs.h"

namespace common {

QString Browse_Folder(QWidget* owner, const QString& title, const QString& start) {
  QString from;
  if (!start.isEmpty() && Dir_Exists(start)) {
    // "C:\CLIP\" goes in as "C:\CLIP"; "C:\" has only three characters and is left whole.
    from = start;
    // A root such as "C:\" keeps its backslash.
    if (from.size() >= 4 && from.endsWith(QLatin1Char('\\'))) from.chop(1);
  }
  QString chosen = platform::dialogs::folderDialog(owner, title, from).value_or(QString());
  if (chosen.isEmpty()) return {};
  if (!chosen.endsWith(QLatin1Char('\\'))) chosen += QLatin1Char('\\');
  return chosen;
}

}  // namespace common
