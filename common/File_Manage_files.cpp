// File operations: existence tests, deletion, folders, listings and tree walks.
#include "common/File_Manage.h"

#include "platform/dialogs.h"
#include "platform/fileop.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/program.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cerrno>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace common {
namespace {

namespace files = platform::files;
using platform::dialogs::msgBox;
using platform::paths::toHost;

const QString kBackslash = QStringLiteral("\\");
const QString kUnexpanded = QStringLiteral(")～(");

// Names every folder walk skips: "." and "..", any name beginning with a full stop, and
// the swap file.
bool isSkipped(const QString& name) {
  return name.startsWith(QLatin1Char('.')) ||
         name.compare(QLatin1String("pagefile.sys"), Qt::CaseInsensitive) == 0;
}

// A directory search of a Windows path whose last component is a pattern ("*" any run, "?"
// one character): for the listings that ask for one.
QList<files::Entry> searchPath(const QString& path) {
  const qsizetype slash = path.lastIndexOf(kBackslash);
  const QString pattern = slash >= 0 ? path.mid(slash + 1) : path;
  const QString folder = slash >= 0 ? path.left(slash + 1) : QString();
  if (pattern.isEmpty()) return {};
  const QString hostFolder = toHost(folder.isEmpty() ? QStringLiteral(".") : folder);
  if (hostFolder.isEmpty()) return {};
  return files::search(hostFolder, pattern);
}

// The entry a Windows path names, its last component taken literally (a "*" in it is a
// character of the name); nullopt when there is none.
std::optional<files::Entry> entryOf(const QString& path) {
  const qsizetype slash = path.lastIndexOf(kBackslash);
  const QString name = slash >= 0 ? path.mid(slash + 1) : path;
  const QString folder = slash >= 0 ? path.left(slash + 1) : QString();
  if (name.isEmpty()) return std::nullopt;
  const QString hostFolder = toHost(folder.isEmpty() ? QStringLiteral(".") : folder);
  if (hostFolder.isEmpty()) return std::nullopt;
  const QString found = platform::paths::findEntry(hostFolder, name);
  if (found.isEmpty()) return std::nullopt;
  return files::entry(hostFolder, found);
}

QList<files::Entry> folderEntries(const QString& folder) {
  return searchPath(Tail_Backslash(folder, QStringLiteral("+")) + QStringLiteral("*"));
}

void handlePendingEvents() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

void refuseSortedList(const WorkList& list, const QString& routine) {
  if (!list.Sorted()) return;
  msgBox(routine + QStringLiteral("のListBoxはｿｰﾄﾌﾟﾛﾊﾟﾃｨ=Falseのこと"));
  platform::endProgram(1);
}

// Names a walk passes over: the skipped names, or with allNames only "." and "..".
bool passOver(const QString& name, bool allNames) {
  return allNames ? (name == QLatin1String(".") || name == QLatin1String("..")) : isSkipped(name);
}

bool isLink(const QString& host) { return QFileInfo(host).isSymLink(); }

// Deletes one entry of a tree walk: a link is removed itself, never what it points to.
bool removeFile(const QString& path) {
  const QString host = toHost(path);
  if (host.isEmpty()) return false;
  // Gone already (another program removed it meanwhile) counts: what was asked for holds.
  return files::removeName(host);
}

}  // namespace

void TextWorkList::AddItem(const QString& text, int index) {
  if (index < 0 || index > items.size()) items.append(text);
  else items.insert(index, text);
}

bool Path_Exists(const QString& path) {
  if (path.isEmpty()) return false;
  if (path.endsWith(kBackslash) || path.endsWith(QLatin1Char(':'))) {
    const QString host = toHost(path);
    return !host.isEmpty() && QFileInfo::exists(host);
  }
  return entryOf(path).has_value();
}

bool File_Exists(const QString& path) {
  if (path.isEmpty()) return false;
  const QString host = toHost(path);
  if (host.isEmpty() || !QFileInfo(host).isFile()) return false;
  QFile f(host);
  return f.open(QIODevice::ReadOnly);
}

bool Dir_Exists(const QString& path) {
  if (path.isEmpty()) return false;
  const bool hasDrive = path.size() >= 2 && path[1] == QLatin1Char(':');
  if (!hasDrive && !path.startsWith(QLatin1String("\\\\"))) return false;
  const QString host = toHost(Tail_Backslash(path, QStringLiteral("+")));
  if (host.isEmpty() || !QFileInfo(host).isDir() || !QFileInfo(host).isReadable()) return false;
  // A folder other than a root always lists "."; a root lists only its entries.
  const QString root = platform::paths::driveFolder(path[0]);
  if (QDir(host).canonicalPath() != QDir(root).canonicalPath()) return true;
  return !QDir(host).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
              .isEmpty();
}

bool Delete_File(const QString& path) {
  const std::optional<files::Entry> e = entryOf(path);
  if (!e || (e->isDir && !e->isLink)) return false;
  const QString host = toHost(path);
  if (host.isEmpty() || QFileInfo(host).fileName() != e->name) return false;
  return removeFile(path);
}

bool Kill_File(const QString& path) {
  if (!File_Exists(path)) return false;
  return files::removeName(toHost(path));
}

void Make_Dir(const QString& path) {
  const QString full = Tail_Backslash(path, QStringLiteral("+"));
  qsizetype at = full.indexOf(kBackslash);
  while ((at = full.indexOf(kBackslash, at + 1)) >= 0) {
    const QString host = toHost(full.left(at));
    if (!host.isEmpty()) QDir().mkdir(host);  // an existing level is no error
  }
}

void Move_Files(const QString& source, const QString& target) {
  const QString to = Tail_Backslash(target, QStringLiteral("+"));
  const QString folder = Get_Dir_or_Name(source, QStringLiteral("D"));
  const QString pattern = Get_Dir_or_Name(source, QStringLiteral("F"));
  const QString hostFolder = toHost(folder + kBackslash);
  const QString hostTarget = toHost(to);
  QSet<QString> written;  // upper-case names this move made: "Clip" and "clip" are two files
  int failures = 0;
  for (const files::Entry& e : searchPath(folder + kBackslash + pattern)) {
    const QString name = e.name.toUpper();
    if (isSkipped(name) || e.isDir) continue;
    // Each match by its own host path: its name never becomes a pattern or a case-blind lookup.
    const QString hostFrom = hostFolder + QLatin1Char('/') + e.name;
    const QString hostTo = hostTarget.isEmpty() ? QString() : toHost(to + name);
    const bool copied = !hostTo.isEmpty() && !written.contains(name) && files::copyFile(hostFrom, hostTo);
    if (copied) {
      written.insert(name);
      files::removeName(hostFrom);
      continue;
    }
    if (++failures > 5) {
      msgBox(QStringLiteral("移動処理はここで中止します。"));
      return;
    }
    msgBox(QStringLiteral("『") + folder + kBackslash + name + QStringLiteral("』の移動はできませんでした"));
  }
}

int File_Copy_Anim(QWidget* owner, const QString& operation, const QString& from, const QString& to) {
  using platform::files::Operation;
  const QString word = operation.toUpper();
  Operation op;
  if (word == QLatin1String("MOVE")) op = Operation::Move;
  else if (word == QLatin1String("COPY")) op = Operation::Copy;
  else if (word == QLatin1String("DELETE")) op = Operation::Delete;
  else if (word == QLatin1String("RENAME")) op = Operation::Rename;
  else {
    msgBox(operation + QStringLiteral("ﾌﾟﾛｸﾞﾗﾑｴﾗｰ/File_Copy_Anim&()←"));
    platform::endProgram(1);
  }
  // A rename to a bare name stays in the source's folder.
  const bool bareName = !to.contains(kBackslash) && !to.contains(QLatin1Char(':'));
  const QString hostTo = to.isEmpty() ? QString() : (op == Operation::Rename && bareName) ? to : toHost(to);
  platform::files::FileJob job(op, toHost(from), hostTo);
  return platform::files::runJob(job, owner);
}

void List_Files(WorkList& list, const QString& folder, const QString& pattern, int16_t options) {
  const QString dir = folder.isEmpty() ? folder : Tail_Backslash(folder, QStringLiteral("+"));
  list.Clear();
  for (const files::Entry& e : searchPath(dir + pattern)) {
    if (isSkipped(e.name) || e.isDir) continue;
    QString item;
    if (options & 1) item += e.modified.toString(QStringLiteral("yy/MM/dd hh:mm:ss"));
    if (options & 2) {
      const QString size = QLatin1Char(' ') + QString::number(e.size);
      item += size.rightJustified(10, QLatin1Char(' ')).right(10) + QLatin1Char(' ');
    }
    list.AddItem(item + e.name);
  }
}

int List_Sub_Dirs(WorkList& list, const QString& pattern) {
  int added = 0;
  for (const files::Entry& e : searchPath(pattern)) {
    if (isSkipped(e.name) || !e.isDir) continue;
    list.AddItem(e.name);
    ++added;
  }
  return added;
}

bool Has_Sub_Dir(const QString& folder) {
  for (const files::Entry& e : folderEntries(folder))
    if (e.isDir && !isSkipped(e.name)) return true;
  return false;
}

int Count_Dir_Entries(const QString& folder) {
  const QString host = toHost(Tail_Backslash(folder, QStringLiteral("+")));
  if (host.isEmpty() || !QFileInfo(host).isDir()) return 0;
  int count = 0;
  for (const files::Entry& e : folderEntries(folder))
    if (!e.hidden && !e.name.startsWith(QLatin1Char('.'))) ++count;
  return count;
}

namespace {

// Which links to folders a walk goes through. A link is listed as the folder it names; the
// walk goes into it only when its folder lies outside the tree being walked (inside, the walk
// reaches it anyway) and was not walked through another link before, so that a link to a
// folder above it ends. Walks that remove things never go through a link.
class LinkWalk {
 public:
  LinkWalk(const QString& top, bool follow)
      : follow_(follow), top_(QFileInfo(toHost(top)).canonicalFilePath()) {}
  bool lists() const { return follow_; }
  bool goesInto(const QString& link) {
    if (!follow_ || top_.isEmpty()) return false;
    const QString target = QFileInfo(toHost(link)).canonicalFilePath();
    if (target.isEmpty() || target == top_ || target.startsWith(top_ + QLatin1Char('/')) ||
        top_ == QLatin1String("/") || walked_.contains(target))
      return false;
    walked_.insert(target);
    return true;
  }

 private:
  bool follow_;
  QString top_;
  QSet<QString> walked_;
};

void makeDirList(WorkList& list, const QString& folder, bool allNames, bool followLinks) {
  list.Clear();
  LinkWalk links(folder, followLinks);
  list.AddItem(Tail_Backslash(folder, QStringLiteral("+")) + kUnexpanded);
  bool expanded = true;
  while (expanded) {
    expanded = false;
    for (int i = list.ListCount() - 1; i >= 0; --i) {
      QString item = list.List(i);
      if (!item.endsWith(kUnexpanded)) continue;
      item.chop(kUnexpanded.size());
      list.RemoveItem(i);
      list.AddItem(item, i);
      expanded = true;
      int at = i + 1;
      for (const files::Entry& e : searchPath(item + QStringLiteral("*.*"))) {
        if (!e.isDir || passOver(e.name, allNames)) continue;
        const QString sub = item + e.name + kBackslash;
        if (!e.isLink) list.AddItem(sub + kUnexpanded, at);
        else if (links.lists()) list.AddItem(links.goesInto(sub) ? sub + kUnexpanded : sub, at);
      }
    }
    handlePendingEvents();
  }
}

int makeFileList(WorkList& list, const QString& folder, const QString& extension, bool upper,
                 bool allNames, bool followLinks) {
  const QString suffix = QLatin1Char('.') + extension;
  QString current = Tail_Backslash(folder, QStringLiteral("+"));
  LinkWalk links(current, followLinks);
  list.Clear();
  for (;;) {
    for (const files::Entry& e : searchPath(current + QStringLiteral("*.*"))) {
      if (passOver(e.name, allNames)) continue;
      const QString sub = current + e.name + kBackslash;
      if (e.isDir && (!e.isLink || links.lists())) {
        if (!e.isLink || links.goesInto(sub)) list.AddItem(sub);
      } else if (extension == QLatin1String("*") ||
                 e.name.endsWith(suffix, Qt::CaseInsensitive)) {
        const QString item = current + e.name;
        list.AddItem(upper ? item.toUpper() : item);
      }
    }
    int next = -1;
    for (int i = 0; i < list.ListCount() && next < 0; ++i)
      if (list.List(i).endsWith(kBackslash)) next = i;
    if (next < 0) break;
    current = list.List(next);
    list.RemoveItem(next);
    handlePendingEvents();
  }
  return list.ListCount();
}

}  // namespace

void Make_Dir_List(WorkList& list, const QString& folder) {
  refuseSortedList(list, QStringLiteral("Make_Dir_List"));
  makeDirList(list, folder, false, true);
}

int Make_File_List(WorkList& list, const QString& folder, const QString& extension, int16_t upper) {
  return makeFileList(list, folder, extension, upper != 0, false, true);
}

bool Del_Dir(WorkList& list, const QString& folder, int16_t showError) {
  refuseSortedList(list, QStringLiteral("Del_Dir"));
  const QString top = Tail_Backslash(folder, QStringLiteral("+"));
  auto fail = [&](const QString& what) {
    if (showError != 0) msgBox(QStringLiteral("『") + what + QStringLiteral("』が消せませんでした。"));
    return false;
  };
  const QString topHost = toHost(top);
  if (topHost.isEmpty()) return fail(top);
  if (isLink(QDir::cleanPath(topHost)))  // the folder named is a link: remove the link only
    return removeFile(Tail_Backslash(top, QStringLiteral("-"))) || fail(top);
  // The whole tree goes, names beginning with "." included (hidden files on this system),
  // and every folder gets write permission so that its entries can be removed. A link inside
  // it is removed as the link, never walked into.
  makeDirList(list, top, true, false);
  for (int i = 0; i < list.ListCount(); ++i) files::clearReadOnly(toHost(list.List(i)));
  makeFileList(list, top, QStringLiteral("*"), false, true, false);
  for (int i = 0; i < list.ListCount(); ++i)
    if (!removeFile(list.List(i))) return fail(list.List(i));
  makeDirList(list, top, true, false);
  for (int i = list.ListCount() - 1; i >= 0; --i) {
    const QString dir = Tail_Backslash(list.List(i), QStringLiteral("-"));
    if (!QDir().rmdir(toHost(dir))) return fail(dir);
  }
  list.Clear();
  return true;
}

QDateTime Parse_Date_Text(const QString& dateText) {
  static const char* const formats[] = {
      "yyyy/M/d H:m:s", "yyyy/M/d H:m", "yyyy/M/d", "yy/M/d H:m:s", "yy/M/d H:m", "yy/M/d",
      "yyyy-M-d H:m:s", "yyyy-M-d H:m", "yyyy-M-d", "yyyy-M-dTH:m:s",
  };
  for (const char* f : formats) {
    QDateTime when = QDateTime::fromString(dateText.trimmed(), QString::fromLatin1(f));
    if (!when.isValid()) continue;
    // Two-digit years stand for 1930-2029.
    if (f[2] != 'y' && when.date().year() < 1930) when = when.addYears(100);
    return when;
  }
  return {};
}

void Set_File_Time(const QString& path, const QString& dateText) {
  const QDateTime when = Parse_Date_Text(dateText);
  if (!when.isValid()) return;
  const QString host = toHost(path);
  if (host.isEmpty() || files::isReadOnly(host)) return;
  // Opened for reading and writing (created when missing); a read-only file is left alone.
  const int fd = ::open(QFile::encodeName(host).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return;
  ::close(fd);
  files::setModified(host, when);
}

}  // namespace common
