#pragma once
// Windows paths (C:\CLIP\A.AVI) <-> host paths, through the drive table of platform/volumes.
// Every component is looked up without regard to case, and 8.3 short names are accepted
// wherever a component is looked up. Short names are computed from the long names of the
// folder, never stored: a name that is already 8.3 is its own short name, any other gets
// a hashed "XXXXXX~N.EXT" form.
// Network paths (\\server\share) are not supported: they map to the empty text.
#include <QChar>
#include <QString>

namespace platform::paths {

// Host path of a Windows path. Existing components resolve case-insensitively and through
// short names; from the first component that does not exist on, the rest is kept as given
// (so a file about to be created maps too). "." and ".." are applied to the text first.
// A path without drive is taken from the current folder, "\x" from its drive's root.
// The empty text for an unknown drive, a drive without host folder, or a network path.
QString toHost(const QString& windowsPath);

// Windows path of a host path, through the drive whose folder holds it (the deepest one).
// A relative host path is taken from the current folder. The empty text when no drive holds it.
QString toWindows(const QString& hostPath);

// Host folder of a drive letter's root; the empty text when the letter has none.
QString driveFolder(QChar letter);

// The entry of hostFolder that name designates: the exact name, else the first entry equal
// without regard to case, else the entry whose short name it is. Empty when none.
QString findEntry(const QString& hostFolder, const QString& name);

// True when name is a valid 8.3 name as it stands (case does not matter).
bool isShortName(const QString& name);
// Short (8.3) name of the entry longName of hostFolder (the entry need not exist).
QString shortNameOf(const QString& hostFolder, const QString& longName);

// Short form of an existing Windows path, every component replaced by its short name;
// the empty text when a component does not exist.
QString shortPath(const QString& windowsPath);
// Long form of a Windows path whose components may be short names: the drive as given
// followed by the long names; for a path without drive the long names without a leading
// "\". The empty text when a component does not exist.
QString longPath(const QString& windowsPath);

}  // namespace platform::paths
