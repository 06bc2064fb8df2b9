#pragma once
// The folder chooser of File_Manage.
#include <QString>

class QWidget;

namespace common {

// Shows the folder chooser titled title, on start (a Windows folder) when it exists. The chosen
// folder ending in "\", or the empty text on Cancel.
QString Browse_Folder(QWidget* owner, const QString& title, const QString& start);

}  // namespace common
