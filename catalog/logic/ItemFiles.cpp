#include "catalog/logic/ItemFiles.h"

#include "catalog/logic/DriveEntry.h"
#include "common/File_Manage.h"
#include "common/InfoFile.h"
#include "platform/fileop.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace catalog::items {
namespace {

using platform::paths::toHost;

// The video operation's result for a cancel; any other nonzero result is reported as Failed.
constexpr int kCancelled = 7;

// A file moved on the host: renamed in one step, or copied and then removed across file
// systems. An existing target is replaced (its video's move has asked about that).
bool moveHostFile(const QString& from, const QString& to) {
  if (from.isEmpty() || to.isEmpty()) return false;
  // rename() replaces an existing target, which QFile::rename would refuse to do.
  if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
    return true;
  // Only a move across file systems falls back to copying; other errors, such as a missing
  // permission, fail with the source untouched. errno is tested first because copyFile may change
  // it.
  if (errno != EXDEV || !platform::files::copyFile(from, to)) return false;
  if (QFile::remove(from)) return true;
  // The source could not be removed, so the new copy goes: the file must not end up in both
  // places.
  QFile::remove(to);
  return false;
}

// Whether a file and a folder lie on one file system (a rename can take the file there).
bool sameFileSystem(const QString& file, const QString& folder) {
  struct stat a {}, b {};
  const QString hostFile = toHost(file), hostFolder = toHost(folder);
  return !hostFile.isEmpty() && !hostFolder.isEmpty() &&
         ::lstat(QFile::encodeName(hostFile).constData(), &a) == 0 &&
         ::stat(QFile::encodeName(hostFolder).constData(), &b) == 0 && a.st_dev == b.st_dev;
}

bool copyFile(const QString& from, const QString& to) {
  const QString hostTo = toHost(to);
  return !hostTo.isEmpty() && platform::files::copyFile(toHost(from), hostTo);
}

// Makes folder (with its parents) and tells whether it is there afterwards.
bool ensureFolder(const QString& folder) {
  // The result of Make_Dir is not needed, as the isDir test below decides. It also turns down a
  // plain file of that name.
  if (!common::Dir_Exists(folder)) common::Make_Dir(folder);
  const QString host = toHost(common::Tail_Backslash(folder, u"+"_s));
  return !host.isEmpty() && QFileInfo(host).isDir();
}

Outcome failedAt(const QString& path) { return {Outcome::Failed, path, {}}; }

}  // namespace

QString catalogDirOf(const QString& catalogFolder, const QString& path) {
  if (path.size() < 2 || path[1] != u':') return QString();
  const QString drive = path.left(1).toUpper();
  if (!common::Drive_Exists(drive)) return QString();
  const QString serial = Get_Serial_CDROM_then_Vol(drive);
  if (serial.isEmpty() || serial == u"00000000"_s) return QString();
  QString dir = catalogFolder + serial + u"\\"_s;
  const QString rest = path.mid(3);
  // For "D:\Clips\Old\" rest is "Clips\Old\" and folder "Clips"; for "D:\" both are empty and only
  // the serial is used. Without a backslash left(-1) returns the whole rest, so "D:\Clips" works
  // too, but a file name in the root would be taken for a folder.
  const QString folder = rest.left(rest.indexOf(u'\\'));
  if (!folder.isEmpty()) dir += folder + u"\\"_s;
  return dir;
}

QString destinationKey(const QString& folder) {
  if (folder.size() < 2 || folder[1] != u':') return folder;
  QString label;
  int32_t serial = 0;
  common::Get_Volume_Info(folder.left(1) + u":\\"_s, label, serial);
  // A label the bracket form cannot carry, or one that would not stay one line, is not used.
  if (label.isEmpty() || label.contains(u']') || label.contains(u'[') ||
      !platform::profile::refusal(u"x"_s, u"x"_s, label).isEmpty())
    return folder;
  return u"["_s + label + u"]"_s + folder.mid(2);
}

bool moveFile(const QString& from, const QString& to) { return moveHostFile(toHost(from), toHost(to)); }

bool copyOnly(const QString& from, const QString& to) { return copyFile(from, to); }

// Counts on the closing backslash: "D:\Clips\" has two and passes, "D:\Clips\Old\" has three and
// is too deep.
bool tooDeep(const QString& folder) { return folder.count(u'\\') >= 3; }

bool validBareName(const QString& name) {
  if (!common::Check_Path_Name(name, u"F"_s)) return false;
  return name != u"."_s && name != u".."_s;
}

QString readComment(const QString& infoFile) { return common::info::read(infoFile).info.comment; }

bool appendComment(const QString& infoFile, const QString& word, bool alwaysSlash) {
  return bool(common::info::appendComment(infoFile, word, alwaysSlash));
}

QString deleteRefusal(const QString& comment) {
  // The order decides the message when a comment holds both words: the first one found is named.
  for (const QString& word : {u"保存版"_s, u"マスター"_s})
    if (comment.contains(word)) return u"削除するには『"_s + word + u"』のコメントを外して下さい。"_s;
  return QString();
}

QString refusal(const Request& r) {
  if (r.sourceFolder.isEmpty()) return u"このﾒﾃﾞｨｱは外されています"_s;
  if (!r.sameBase.isEmpty()) return r.sameBase;
  // A copy only reads its source, so write protection stops just the move and the delete.
  if (r.kind != Request::Copy && r.sourceProtected) return u"このﾒﾃﾞｨｱはﾌﾟﾛﾃｸﾄされています。"_s;
  if (r.kind == Request::Delete) return deleteRefusal(r.comment);
  // Null means not chosen yet, which differs from empty. The same holds for newBase below, where
  // an empty name typed by the user does reach the name check.
  if (r.dest.isNull()) return QString();
  const bool copy = r.kind == Request::Copy;
  const QString tooDeepText = (copy ? u"コピー先"_s : u"移動先"_s) +
                              u"はﾙｰﾄﾃﾞｨﾚｸﾄﾘまたはそのｻﾌﾞﾃﾞｨﾚｸﾄﾘです。\nそれ以上深いﾃﾞｨﾚｸﾄﾘは指定できません。"_s;
  const QString unwritable = u"『"_s + r.dest + u"』には書き込みできません。"_s;
  if (copy) {
    if (tooDeep(r.dest)) return tooDeepText;
    if (!r.destWritable) return unwritable;
    if (r.newBase.isNull()) return QString();
    if (!validBareName(r.newBase)) return u"ファイル名が不適切です。"_s;
    // Folder and base are joined as text, so both folders need their closing backslash. Case is
    // ignored, as Windows names do not differ by it.
    if ((r.sourceFolder + r.base).compare(r.dest + r.newBase, Qt::CaseInsensitive) == 0)
      return u"コピー元とコピー先が同じです。"_s;
    if (r.size > r.destFree) return u"コピー先のディスク空き容量が足りません。"_s;
    return QString();
  }
  if (!r.destWritable) return unwritable;
  if (tooDeep(r.dest)) return tooDeepText;
  if (r.dest.compare(r.sourceFolder, Qt::CaseInsensitive) == 0) return u"移動元と移動先が同じです。"_s;
  // Within one drive a move takes no room.
  if (r.dest.left(1).toUpper() != r.sourceFolder.left(1).toUpper() && r.size > r.destFree)
    return u"移動先のディスク空き容量が足りません。"_s;
  return QString();
}

bool scheduledForDeletion(const QString& comment) {
  // A comment with both "削除予定" and "保存版" is not scheduled: the protecting word wins.
  return comment.contains(u"削除予定"_s) && deleteRefusal(comment).isEmpty();
}

Outcome copyFiles(const QList<SideFile>& files, const QString& folder, const QString& catalogDir,
                  const QString& newBase, const VideoOperation& run) {
  // Targets finished so far, for undo to remove, last first.
  QStringList made;
  auto undo = [&](Outcome o) {
    for (auto it = made.crbegin(); it != made.crend(); ++it) common::Delete_File(*it);
    return o;
  };
  bool catalogReady = false;
  QString info;
  for (const SideFile& f : files) {
    const QString to = placedAt(f, folder, catalogDir, newBase);
    // An empty target means this file has no place at the destination and is left out.
    if (to.isEmpty()) continue;
    if (f.isVideo()) {
      const int r = run(u"COPY"_s, f.path, to);
      if (r == kCancelled) return undo({Outcome::Cancelled, {}, {}});
      if (r != 0) return undo(failedAt(f.path));
    } else {
      // The catalog directory is made once, when the first catalog file needs it, so a copy
      // cancelled during the video leaves no new directory behind.
      if (f.place == SideFile::InCatalog && !catalogReady) {
        if (!ensureFolder(catalogDir)) return undo(failedAt(f.path));
        catalogReady = true;
      }
      if (!copyFile(f.path, to)) return undo(failedAt(f.path));
    }
    made << to;
  }
  if (catalogDir.isEmpty()) return {};
  // The copy is marked in its catalog info file, which is made when the video had none.
  info = common::Tail_Backslash(catalogDir, u"+"_s) + newBase + u".txt"_s;
  const bool had = made.contains(info);
  if ((!catalogReady && !ensureFolder(catalogDir)) || !appendComment(info, u"コピー"_s, true)) {
    // An info file that was copied is in made, and undo removes it. Otherwise appendComment may
    // just have created it, so it is removed here.
    if (!had) common::Delete_File(info);
    return undo(failedAt(info));
  }
  return {};
}

Outcome moveFiles(const QList<SideFile>& files, const QString& folder, const QString& catalogDir,
                  const VideoOperation& run) {
  struct Planned {
    SideFile file;
    QString to;
  };
  QList<Planned> sides;
  std::optional<Planned> video;
  for (const SideFile& f : files) {
    const QString name = QFileInfo(toHost(f.path)).fileName();
    const QString to = placedAt(f, folder, catalogDir, baseOf(name));
    if (to.isEmpty()) continue;
    if (f.isVideo()) video = Planned{f, to};
    else sides.append({f, to});
  }
  // Until the video is in its new place the whole item stays where it was: the other files are
  // copied first, and what this move made is removed again when it stops.
  QStringList made;
  QStringList madeFolders;  // host folders the move created, innermost last
  auto undo = [&](Outcome o) {
    for (auto it = made.crbegin(); it != made.crend(); ++it)
      if (!common::Delete_File(*it)) o.strayed << *it;
    for (auto it = madeFolders.crbegin(); it != madeFolders.crend(); ++it) QDir().rmdir(*it);
    return o;
  };
  bool catalogReady = false;
  for (const Planned& p : sides) {
    platform::files::faultPoint("a side file is copied");
    if (p.file.place == SideFile::InCatalog && !catalogReady) {
      for (QString level = toHost(common::Tail_Backslash(catalogDir, u"-"_s));
           !level.isEmpty() && !QFileInfo::exists(level) && level != QFileInfo(level).path();
           level = QFileInfo(level).path())
        madeFolders.prepend(level);
      if (!ensureFolder(catalogDir)) return undo(failedAt(p.file.path));
      catalogReady = true;
    }
    if (!copyFile(p.file.path, p.to)) return undo(failedAt(p.file.path));
    made << p.to;
  }
  if (video) {
    // On its own file system the video is renamed: one step puts it in place and takes it away.
    // Elsewhere it is copied whole first, and removed once the copy has its name. A link moves
    // as the link.
    const bool oneStep = sameFileSystem(video->file.path, folder) || isLinkedVideo(video->file.path);
    platform::files::faultPoint("the video is moved");
    const int r = run(oneStep ? u"MOVE"_s : u"COPY"_s, video->file.path, video->to);
    if (r == kCancelled) return undo({Outcome::Cancelled, {}, {}});
    if (r != 0) return undo(failedAt(video->file.path));
    if (!oneStep) {
      made << video->to;
      platform::files::faultPoint("the video's copy is in place");
      if (!common::Delete_File(video->file.path)) return undo(failedAt(video->file.path));
    }
  }
  // The item is whole in its new place: the other files leave the old one.
  Outcome o;
  for (const Planned& p : sides) {
    platform::files::faultPoint("a side file is removed");
    if (!common::Delete_File(p.file.path)) o.strayed << p.file.path;
  }
  return o;
}

bool isLinkedVideo(const QString& video) {
  const QString host = toHost(video);
  return !host.isEmpty() && QFileInfo(host).isSymLink();
}

QString copiedText(bool linked) { return linked ? u"リンク先のファイルをコピーしました"_s : u"コピーしました"_s; }

QString linkActedOnText(const QString& video, Request::Kind kind) {
  return u"『"_s + video + u"』はシンボリックリンクです。"_s +
         (kind == Request::Move ? u"リンクを移動しました（リンク先のファイルは元の場所にあります）。"_s
                                : u"リンクを削除しました（リンク先のファイルは残っています）。"_s);
}

Outcome deleteFiles(const QList<SideFile>& files) {
  Outcome o;
  for (const SideFile& f : files) {
    if (common::Delete_File(f.path)) continue;
    // Stopping here keeps the side files of a video that still exists, provided the video is first
    // in the list.
    if (f.isVideo()) return failedAt(f.path);
    // Later side files are still tried after a failure, but only the first failure is kept.
    if (o.ok()) o = failedAt(f.path);
  }
  return o;
}

}  // namespace catalog::items
