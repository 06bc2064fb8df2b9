#pragma once
// The open and save dialogs of the player. Paths are Windows paths; filter is the system's
// "description\0pattern" form, passed on unchanged.
#include <QString>

class QWidget;

namespace common {

// start: a folder or a file whose folder is shown (and whose name is proposed); empty: the
// folder of the previous choice, else the current folder. index: the filter shown first
// (0 counts as 1), written back with the one chosen. The chosen file, or the empty text on
// Cancel. The current folder is the same afterwards.
QString Open_File_Dialog(QWidget* owner, const QString& filter, const QString& start,
                         const QString& title, int& index);
// The same for a file to save: a new name is accepted, an existing file is confirmed first.
QString Save_File_Dialog(QWidget* owner, const QString& filter, const QString& start,
                         const QString& title, int& index);

}  // namespace common
