#pragma once
// The player as an xscreensaver hack: the entry of the "programs:" list in ~/.xscreensaver.
#include <QString>
#include <optional>

namespace player::saver {

// The list line that runs program (a host path) as the saver "Quorvix"; the path is quoted
// for the shell that xscreensaver starts hacks with.
QString entryLine(const QString& program);

// The settings text with the entry added at the head of the "programs:" list (the list is
// made when missing). The user's lines stay as they were; a text that has a "Quorvix" entry
// already comes back unchanged.
QString withEntry(const QString& settingsText, const QString& line);

}  // namespace player::saver
