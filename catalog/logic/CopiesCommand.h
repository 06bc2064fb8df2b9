#pragma once
// The catalog's copies on the command line, for scripts and backups, without a window:
//   --copies WINDOWS_PATH   the other copies of that video
//   --single [SERIAL]       the videos (of one disk, or of all) that exist on no other disk
// One line each, fields parted by tabs: the disk's serial, its nickname, the video's Windows
// path (the drive the disk is in now, or none when it is on the shelf; the folder and the
// video's base name, as the catalog keeps it), and for copies "exact" or "similar".
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <optional>

namespace catalog {

// Whether the arguments (after the program's name) ask for one of these runs.
bool isCopiesCommand(const QStringList& arguments);

struct CopiesSetting {
  QString catalogFolder;  // Windows path ending in "\"
  QString section;        // the player's section of the info files
  QString cacheHost;      // the fingerprint index's cache file (host path; empty: none)
};
// Runs it; the exit status: 0, or 1 with the message on err when the catalog (or the video's
// fingerprint) cannot be read, 2 for arguments it does not take.
int runCopiesCommand(const QStringList& arguments, const CopiesSetting& setting, QTextStream& out,
                     QTextStream& err);

}  // namespace catalog
