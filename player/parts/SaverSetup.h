#pragma once
// The screen saver's settings window without the window: the folder report, the help section
// shown beside the choices, and the check of the power-off delay.
#include <QString>
#include <QStringList>

namespace player::saver {

// What the window says about the folder of the shuffle mode.
QString folderReport(bool exists, int videos);

// The help text's body under the first "■" heading that mentions the screen saver, up to the
// next heading; each line followed by CR LF. Empty when there is no such heading.
QString saverHelp(const QStringList& lines);

// The "■" headings of the help text, without the mark, in file order.
QStringList headings(const QStringList& lines);

// Power-off needs at least 5 minutes: the text the minutes box must get before saving, or the
// empty text when its value may be saved.
QString correctedPowerOffMinutes(bool powerOff, const QString& minutes);

}  // namespace player::saver
