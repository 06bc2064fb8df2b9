#pragma once
// The shuffle subset of a folder: which of its videos shuffle play may choose. A folder keeps
// the videos it leaves out in "Shuffle.txt" (CP932, one upper-case file name a line, CR LF,
// in the order of the file list); without that file every video takes part.
#include <QList>
#include <QString>
#include <QStringList>

namespace player::shuffle {

inline const QString kFileName = QStringLiteral("Shuffle.txt");

// Tick marks for the videos: a video is unticked by the first excluded line naming it
// (without regard to case); lines naming no video change nothing.
QList<bool> ticks(const QStringList& videos, const QStringList& excluded);
// The videos whose tick is (or is not) set, in list order.
QStringList withTick(const QStringList& videos, const QList<bool>& ticks, bool ticked);

// Folder: a Windows path ending in "\".
bool fileExists(const QString& folder);
QStringList readExcluded(const QString& folder);  // empty when there is no file
// Rewrites the file with the excluded names; false when it could not be written whole.
bool writeExcluded(const QString& folder, const QStringList& names);

// The messages of saving.
QString cannotSaveText(const QString& folder);
QString savedText(const QString& folder);

}  // namespace player::shuffle
