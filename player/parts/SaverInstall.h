#pragma once
// The player as an xscreensaver hack: the entry of the "programs:" list in ~/.xscreensaver.
#include <QByteArray>
#include <QString>
#include <optional>

namespace player::saver {

// The list line that runs program (a host path) as the saver "Quorvix"; the path is quoted
// for the shell that xscreensaver starts hacks with.
QString entryLine(const QString& program);

// The settings file's bytes with the entry (written as UTF-8) added at the head of the
// "programs:" list (the list is made when missing). Every line it does not change keeps its
// bytes, whatever their encoding and line ends; a text that has a "Quorvix" entry already
// comes back unchanged.
QByteArray withEntry(const QByteArray& settings, const QString& line);

}  // namespace player::saver
