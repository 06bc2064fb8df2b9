#pragma once
// The player's own files, beside its executable whatever the current folder: the manual
// (".txt") and the read-me picture (".jpg"), named after the program.
#include <QString>

namespace player {

// Windows path of the program's name with the extension given, in the program's folder.
QString programFile(const QString& extension);

}  // namespace player
