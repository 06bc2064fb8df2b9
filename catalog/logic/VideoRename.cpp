#include "catalog/logic/VideoRename.h"

#include "catalog/store/Thumbnails.h"
#include "common/File_Manage.h"
#include "common/VideoTypes.h"
#include "platform/paths.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace catalog {
RenamePlan planRename(const info::ItemFiles& f, const QString& newName) {
  RenamePlan plan;
  if (!f.mediumPresent()) return plan;
  const QString folder = common::Get_Dir_or_Name(f.video, u"D"_s) + u"\\"_s;
  const QString catalogDir = f.sel.catalogDir;
  using F = info::ItemFiles;
  auto step = [&plan](const QString& from, const QString& to, QString F::*path) {
    if (common::Path_Exists(from)) plan.steps.append({from, to, path});
  };
  plan.steps.append({f.video, folder + newName, &F::video});
  step(common::Get_Chg_Filename_Ext(f.video, u"txt"_s), folder + common::Get_Chg_Filename_Ext(newName, u"txt"_s),
       &F::videoInfo);
  step(common::Get_Chg_Filename_Ext(f.video, u"mcr"_s), folder + common::Get_Chg_Filename_Ext(newName, u"mcr"_s),
       &F::macro);
  // The thumbnail keeps its own kind; the catalog's info file follows the base.
  const QString newBase = common::baseOfName(newName);
  namespace thumbnails = store::thumbnails;
  step(f.thumbnail, catalogDir + thumbnails::renamed(common::Get_Dir_or_Name(f.thumbnail, u"F"_s), newBase),
       &F::thumbnail);
  step(f.catalogInfo, catalogDir + thumbnails::infoName(newBase), &F::catalogInfo);
  // The strip's files follow the base too; ItemFiles does not hold them.
  const QString oldBase = common::baseOfName(common::Get_Dir_or_Name(f.video, u"F"_s));
  const QStringList oldStrips = thumbnails::stripNames(oldBase), newStrips = thumbnails::stripNames(newBase);
  for (qsizetype i = 0; i < oldStrips.size(); ++i)
    step(catalogDir + oldStrips[i], catalogDir + newStrips[i], nullptr);

  if (common::Path_Exists(plan.steps.first().to)) {
    plan.conflict = plan.steps.first().to;
    plan.videoConflict = true;
    return plan;
  }
  QStringList targets;
  for (const RenameStep& s : plan.steps) targets << s.to;
  // A picture of another kind under the new name would show the video twice.
  for (const QString& name : thumbnails::pictureNames(newBase) + thumbnails::stripNames(newBase))
    targets << catalogDir + name;
  // Nor may a video of another kind hold the new base: the two would share the side files.
  for (const QString& type : common::currentVideoTypes())
    if (QString other = folder + newBase + u'.' + type.toLower(); other.compare(f.video, Qt::CaseInsensitive) != 0)
      targets << other;
  for (const QString& t : targets)
    if (common::Path_Exists(t)) {
      plan.conflict = t;
      break;
    }
  return plan;
}

bool renameNoReplace(const QString& hostFrom, const QString& hostTo) {
  const QByteArray from = QFile::encodeName(hostFrom), to = QFile::encodeName(hostTo);
  if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the flag: a hard link refuses an existing target as well.
  if (::link(from.constData(), to.constData()) == 0) return ::unlink(from.constData()) == 0;
  if (errno == EEXIST) return false;
  // Nor hard links (FAT): look, then rename.
  if (::access(to.constData(), F_OK) == 0) return false;
  return std::rename(from.constData(), to.constData()) == 0;
}

RenameOutcome renameVideo(const info::ItemFiles& files, const RenamePlan& plan, const RenameFunction& rename) {
  RenameOutcome out;
  out.files = files;
  if (!plan.conflict.isEmpty() || plan.steps.isEmpty()) return out;
  QList<RenameStep> done;
  for (const RenameStep& s : plan.steps) {
    if (!rename(platform::paths::toHost(s.from), platform::paths::toHost(s.to))) {
      out.failed = s.from;
      break;
    }
    done.append(s);
    if (s.path) out.files.*s.path = s.to;
  }
  out.ok = out.failed.isEmpty();
  if (out.ok) {
    // The catalog's info file belongs to the thumbnail, written or not.
    out.files.catalogInfo = store::thumbnails::infoOf(out.files.thumbnail);
    return out;
  }
  for (qsizetype i = done.size() - 1; i >= 0; --i) {
    const RenameStep& s = done[i];
    if (!rename(platform::paths::toHost(s.to), platform::paths::toHost(s.from))) {
      out.notUndone << s.to;
      continue;
    }
    if (s.path) out.files.*s.path = s.from;
  }
  return out;
}

QString playerTitlePattern(const QString& fileName) {
  QString escaped;
  for (QChar c : fileName) {
    if (c == u'[' || c == u'*' || c == u'?' || c == u'#') escaped += u'[' + QString(c) + u']';
    else escaped += c;
  }
  return u"Quorvix - "_s + escaped;
}

}  // namespace catalog
