#pragma once
// The item menu's file work on one video: where copies and moves may go and under which key
// the destination is remembered, the comment checks of a delete, and the copy, move and
// delete of a video together with its side files. Windows paths throughout; nothing here
// shows a window (the video's own copy or move goes through the operation it is handed, which
// shows its progress).
#include "catalog/logic/SideFiles.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace catalog::items {

// The catalog directory of a drive path: catalog folder + disk serial + "\", followed by the
// path's first-level folder + "\" when it has one. Empty when the drive does not exist or its
// serial cannot be read ("00000000"): such a disk has no catalog directory.
QString catalogDirOf(const QString& catalogFolder, const QString& path);

// The text stored under "Copy" or "Move" for a chosen folder: the drive's volume label in
// brackets followed by the folder from its third character on ("[DATA]\Clips\"), so that it
// survives a change of drive letter; the folder itself when the drive has no label (or one
// the bracket notation cannot carry).
QString destinationKey(const QString& folder);

// Copies and moves go to a drive root or a folder directly beneath it: a folder with three or
// more "\" is too deep.
bool tooDeep(const QString& folder);

// A name the user typed for a file or folder: a bare name (no drive, no path separators, no
// wildcards), not "." or "..".
bool validBareName(const QString& name);

// What a copy, move or delete of the pressed video is to do, as far as the user has chosen it.
struct Request {
  enum Kind { Copy, Move, Delete };
  Kind kind = Copy;
  QString sourceFolder;          // the video folder shown; empty while its medium is away
  bool sourceProtected = false;  // its medium refuses writing (a move and a delete ask)
  QString base;                  // the video's name without its extension
  QString comment;               // a delete: the comment of its catalog info file
  QString dest;                  // the folder chosen, ending with "\"; null until chosen
  bool destWritable = false;
  QString newBase;               // a copy's new name; null until asked (a move keeps the name)
  double size = 0;               // of the video
  double destFree = 0;           // on the destination's drive
  QString sameBase;              // sameBaseRefusal of the base: videos of two kinds share it
};
// The message that refuses the request, empty when it may go on. The checks come in the order
// the user meets them: a copy refuses a destination that is too deep before one that cannot be
// written, a move the other way round; checks on what is still null wait for it.
QString refusal(const Request& r);

// The comment of a catalog info file (common/InfoFile); empty when there is none.
QString readComment(const QString& infoFile);
// Appends word to the comment: "a/b" + "/" + word, or the word alone when the comment was
// empty; with alwaysSlash the "/" comes even then (a copy's mark reads "/コピー"). Creates the
// file when it is missing. False when the file could not be written.
bool appendComment(const QString& infoFile, const QString& word, bool alwaysSlash = false);

// The message that refuses a delete because of the comment, empty when the delete may go on.
QString deleteRefusal(const QString& comment);
// Whether the video is scheduled for deletion: its comment holds "削除予定" (alone, among
// other words or inside free text) and nothing in it refuses the delete. Such a video is
// deleted without asking, and the grid counts it.
bool scheduledForDeletion(const QString& comment);

// Moves one file (Windows paths) in one step, or by copy and delete across file systems;
// an existing target is replaced. False, with the source in place, when it failed.
bool moveFile(const QString& from, const QString& to);
// Copies one file (Windows paths) through a temporary name; an existing target is replaced.
bool copyOnly(const QString& from, const QString& to);

// One copy or move of the video file with its progress, as File_Copy_Anim does it:
// 0 success, 7 cancelled by the user, anything else a failure.
using VideoOperation =
    std::function<int(const QString& operation, const QString& from, const QString& to)>;

struct Outcome {
  enum Kind { Done, Cancelled, Failed };
  Kind kind = Done;
  QString failed;       // the file that could not be copied, moved or deleted
  QStringList strayed;  // after a failed move: files that could not be put back (their place now)
  bool ok() const { return kind == Done; }
};

// Copies files (the video first) into folder under newBase; the catalog's files go into
// catalogDir (created when missing) unless it is empty, and the copied catalog info file gets
// "/コピー" appended to its comment (it is created when there was none). When a step fails or is
// cancelled, what this copy made is removed again.
Outcome copyFiles(const QList<SideFile>& files, const QString& folder, const QString& catalogDir,
                  const QString& newBase, const VideoOperation& run);

// Moves files into folder under their names; the catalog's files go into catalogDir (created
// when missing) unless it is empty, else they stay. The other files are copied first and the
// video last (renamed on its own file system, else copied whole and then removed); only then
// do the other files' sources go. So a move cut short at any point (a kill, a failure, a
// cancel) leaves the whole item at its old place, or once the video has moved, at its new one:
// never the video on one side and its comment on the other. When a step fails or is cancelled,
// the copies made are removed again. Done may list in strayed the old files that could not be
// removed.
Outcome moveFiles(const QList<SideFile>& files, const QString& folder, const QString& catalogDir,
                  const VideoOperation& run);

// Whether the video is a symbolic link: a copy copies the file it leads to, a move and a delete
// act on the link itself.
bool isLinkedVideo(const QString& video);
// The item's status after a copy: "コピーしました", or that the linked file was copied.
QString copiedText(bool linked);
// The message after a move or delete of a video that is a link: the link itself was moved or
// deleted, the file it leads to was not.
QString linkActedOnText(const QString& video, Request::Kind kind);

// Deletes the video and then the other files. Failed names the video when it could not be
// deleted (then nothing else is touched), else the first side file that could not be.
Outcome deleteFiles(const QList<SideFile>& files);

}  // namespace catalog::items
