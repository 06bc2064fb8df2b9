#pragma once
// Files and folders on host paths: directory searches with Windows wildcards, attributes,
// times, and a copy that never leaves a half-written file under the target's name.
// Attributes: read-only is "no write permission" (the owner's write bit, or a read-only mount); a name beginning with "." is hidden;
// there are no system files.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct stat;

namespace platform::files {

struct Entry {
  QString name;
  bool isDir = false;   // a folder, or a link to one
  bool isLink = false;  // a symbolic link (walks never descend through one)
  bool readOnly = false;
  bool hidden = false;
  qint64 size = 0;
  QDateTime modified;  // local time
};

// What tells one version of a file or folder from another. The change time moves with every
// write, rename and time stamp set, and cannot be set back.
struct Stamp {
  qint64 size = 0;
  qint64 modifiedNs = 0;
  qint64 changedNs = 0;
  quint64 device = 0;
  quint64 inode = 0;
  bool operator==(const Stamp&) const = default;
};
// The stamp of what stat() told.
Stamp stampOf(const struct stat& st);
// Time stamps come from a coarse clock (a tick; two seconds on FAT), so a file changed twice
// within one tick may keep its stamp. One unchanged for settleNs by its change time cannot
// change again without a new one.
bool settled(const Stamp& stamp, qint64 settleNs);

// Windows wildcard match without regard to case: "*" any run, "?" one character;
// "*.*" matches every name, names without a full stop included.
bool wildcardMatch(const QString& pattern, const QString& name);

// Entries of hostFolder whose names match pattern, in name order ("." and ".." not listed).
// A symbolic link is listed as what it points to (isDir of the target); a dangling one as a file.
// A name no Windows path can carry (paths::isCarriedName) is never listed; leftOut, when given,
// receives those that match the pattern, readable ("\x82" for an undecoded byte).
QList<Entry> search(const QString& hostFolder, const QString& pattern, QStringList* leftOut = nullptr);
// The entry name of hostFolder, taken literally; nullopt when there is none or the name is not
// one a listing shows.
std::optional<Entry> entry(const QString& hostFolder, const QString& name);
// A host name as a person can read it: undecoded bytes as "\xNN", control characters as "^J".
QString readableName(const QByteArray& hostName);

bool isReadOnly(const QString& hostPath);
// Gives the owner write permission back; true when the path is writable afterwards.
bool clearReadOnly(const QString& hostPath);
// Removes one name of a file (a link as the link). The folder's permission is what counts: the
// read-only bit stays as it is, so another name of the same data (a hard link) keeps it. Only
// where the file system refuses a read-only file of one name is the bit cleared, and put back
// when the removal fails anyway. True when the name is gone.
bool removeName(const QString& hostPath);
// Removes a folder of this program's own (a work folder, a sandbox) with everything in it, by
// the host's bytes: names that are no UTF-8 go too, a folder without permissions is given them
// first, and a link is removed itself, never followed.
void removeOwnTree(const QByteArray& hostPath);

// Copies a regular file through a temporary file beside the target that is renamed over the
// target at the end; the modification time is kept. On failure the target is unchanged.
// A file is not copied onto itself (false). Stale leftovers in the target's folder go first
// (see removeStaleLeftovers).
bool copyFile(const QString& hostFrom, const QString& hostTo);
// Replaces (or creates) the file with bytes in one step: they go to a new file beside it, which
// is renamed over it, so a reader sees the old or the new contents, never a part. The data and
// then the folder reach the disk before the call returns (see deferSync). A symbolic link is
// saved through: its target is replaced and the link stays; a link that leads nowhere is
// refused. An existing file keeps its permissions; a read-only one (owner write bit clear) is
// refused. False, with nothing changed, when anything fails.
// Before it writes, the hidden leftovers of an earlier write into that folder whose process has
// gone are removed (see removeStaleLeftovers).
bool replaceFile(const QString& hostPath, const QByteArray& bytes);
// While on, replaceFile leaves the flush to disk to the caller: for files that can be made
// again (the thumbnails and technical data of a making run), whose run calls syncFileSystem
// once at its end. Process-wide; off at start.
void deferSync(bool on);
// Flushes the file system holding hostPath to disk; false when it could not.
bool syncFileSystem(const QString& hostPath);
// Removes, in hostFolder, the hidden files our writes leave when their process is killed:
// ".NAME.partial-PID" (PID a decimal number without a leading zero, the process gone) for
// every NAME, and ".NAME.XXXXXX" (six letters or digits, as mkstemp makes them) beside an
// existing NAME, owned by this user and older than a minute (such a name carries no process
// id: only the age tells a dead write from a live one). Nothing else is touched; returns how
// many were removed.
int removeStaleLeftovers(const QString& hostFolder);
// The hidden name a write of this process gives a file beside its target until it takes the
// target's place: ".NAME.partial-PID". A NAME too long for it is cut (never inside a character)
// so that the name keeps within the 255 bytes a name may have, reserve bytes left for a tail.
QString partialName(const QString& hostTarget, int reserve = 0);
// True when both paths name one existing file (the same device and inode).
bool sameFile(const QString& hostA, const QString& hostB);

// Sets the last-write time (local time, whole seconds).
bool setModified(const QString& hostPath, const QDateTime& local);

}  // namespace platform::files
