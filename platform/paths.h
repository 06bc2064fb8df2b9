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
// The empty text for an unknown drive, a drive without host folder, a network path, or a
// component no listed entry can have (a control character, an undecoded byte: isCarriedName).
QString toHost(const QString& windowsPath);

// Windows path of a host path, through the drive whose folder holds it (the deepest one).
// A relative host path is taken from the current folder. The empty text when no drive holds it
// or a name beneath the drive's folder is not a carried name (isCarriedName).
QString toWindows(const QString& hostPath);

// What names a host file to the user: its Windows path, or the host path itself when no drive
// holds it (a program folder beside the test drives).
QString shownPath(const QString& hostPath);

// Host folder of a drive letter's root; the empty text when the letter has none.
QString driveFolder(QChar letter);

// The entry of hostFolder that name designates: the exact name, else the first entry equal
// without regard to case, else the entry whose short name it is. Empty when none. The name is
// taken literally: "*", "?" and "[" are characters of it, never a pattern.
QString findEntry(const QString& hostFolder, const QString& name);

// Whether a host entry name can stand in a Windows path, so that the Windows form of the entry
// maps back to exactly that entry: not empty, not "." or "..", no "\" or "/" (a separator on
// one side or the other, so a name never climbs out of its folder), no control character (a
// line break among them), and no character that stands for bytes which did not decode (the
// host's names are decoded as UTF-8; undecodable bytes read as U+FFFD and would map to other
// bytes). Listings leave every other name out.
bool isCarriedName(const QString& name);
// The same for the raw bytes of a host name: they must also decode and encode back unchanged.
bool isCarriedName(const QByteArray& hostName);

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
