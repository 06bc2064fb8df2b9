// Host names and their Windows paths: up to four names of any bytes (cut at "\n--\n"), each
// made as a file in a folder that is drive E:. Every name the listing shows maps to a Windows
// path that maps back to exactly that file, and deleting it by that path deletes it alone;
// every other name is refused before any file operation (left out of the listing, no Windows
// path). A carried name put after a folder never leaves that folder.
#include "common/File_Manage.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "tests/fuzz/fuzz_support.h"

#include <QFile>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;
using fuzz::check;

namespace {

QString hex(const QByteArray& b) { return QString::fromLatin1(b.toHex(' ')); }

bool hostExists(const QByteArray& path) {
  struct stat st {};
  return ::lstat(path.constData(), &st) == 0;
}

// Makes the file folder/raw holding raw itself; false when the host refuses the name.
bool make(const QByteArray& folder, const QByteArray& raw) {
  const int fd = ::open((folder + '/' + raw).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool ok = ::write(fd, raw.constData(), size_t(raw.size())) == ssize_t(raw.size());
  ::close(fd);
  return ok;
}

// Removes every file of folder by its raw name (a listing through QString cannot name the ones
// that do not decode).
void removeFiles(const QByteArray& folder) {
  DIR* d = ::opendir(folder.constData());
  if (!d) return;
  QList<QByteArray> names;
  while (const dirent* e = ::readdir(d))
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.append(e->d_name);
  ::closedir(d);
  for (const QByteArray& n : names) ::unlink((folder + '/' + n).constData());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::useNamesDrive();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  removeFiles(QFile::encodeName(fuzz::scratch() + QStringLiteral("/names")));
  const QString folder = fuzz::freshFolder(QStringLiteral("names"));
  const QByteArray hostFolder = QFile::encodeName(folder);
  QList<QByteArray> made;
  for (const QByteArray& raw : fuzz::pieces(data, size, 4)) {
    if (raw.isEmpty() || made.contains(raw)) continue;
    if (raw.contains('/') || raw.contains('\0')) {  // no host name: and never a carried one
      check(!paths::isCarriedName(raw), "a name with a separator or NUL is refused", hex(raw));
      continue;
    }
    if (make(hostFolder, raw)) made.append(raw);
  }

  // The listing: each entry is one of the made files, reached again through its Windows path.
  QStringList leftOut;
  const QList<files::Entry> listed = files::search(folder, QStringLiteral("*"), &leftOut);
  QList<QByteArray> seen;
  for (const files::Entry& e : listed) {
    const QByteArray raw = QFile::encodeName(e.name);
    check(made.contains(raw), "a listed name is the bytes of a made file", hex(raw));
    check(paths::isCarriedName(raw), "a listed name is carried", hex(raw));
    seen.append(raw);
    const QString host = folder + QLatin1Char('/') + e.name;
    const QString windows = paths::toWindows(host);
    check(windows == QStringLiteral("E:\\") + e.name, "the Windows path is the drive and the name", windows);
    check(paths::toHost(windows) == host, "the Windows path maps back to the file", windows);
    check(common::Path_Exists(windows) && common::File_Exists(windows), "the file is found by its path", windows);
  }
  QStringList madeText;
  for (const QByteArray& raw : made) madeText << hex(raw);
  check(leftOut.size() + seen.size() == made.size(), "every made file is listed or left out",
        madeText.join(QStringLiteral(" | ")) + QStringLiteral(" / left out: ") + leftOut.join(QStringLiteral(" | ")));
  for (const QByteArray& raw : made) {
    if (seen.contains(raw)) continue;
    check(!paths::isCarriedName(raw), "a name left out is not a carried one", hex(raw));
    check(paths::toWindows(QFile::decodeName(hostFolder + '/' + raw)).isEmpty(),
          "a name left out has no Windows path", hex(raw));
  }

  // Deleting a listed file by its Windows path removes that file alone; the others keep their
  // bytes.
  for (const files::Entry& e : listed) {
    const QByteArray raw = QFile::encodeName(e.name);
    check(common::Delete_File(QStringLiteral("E:\\") + e.name), "the file is deleted by its path", hex(raw));
    check(!hostExists(hostFolder + '/' + raw), "the file is gone", hex(raw));
    for (const QByteArray& other : made) {
      const bool deletedBefore = seen.contains(other) && seen.indexOf(other) <= seen.indexOf(raw);
      if (deletedBefore) continue;
      QFile f(QFile::decodeName(hostFolder + '/' + other));
      check(hostExists(hostFolder + '/' + other), "another file stays", hex(other) + QStringLiteral(" after ") + hex(raw));
      // Its bytes are its own name, as made.
      if (paths::isCarriedName(other) && f.open(QIODevice::ReadOnly))
        check(f.readAll() == other, "another file keeps its bytes", hex(other));
    }
  }
  for (const QByteArray& raw : made)
    if (!seen.contains(raw))
      check(hostExists(hostFolder + '/' + raw), "a left-out file is never touched", hex(raw));

  // A carried name after a folder stays in that folder, whatever full stops it holds.
  for (const QByteArray& raw : fuzz::pieces(data, size, 4)) {
    const QString name = QString::fromUtf8(raw);
    if (!paths::isCarriedName(name)) continue;
    const QString host = paths::toHost(QStringLiteral("E:\\sub\\") + name);
    check(host == folder + QStringLiteral("/sub/") + name, "a name never leaves its folder", host);
  }
  return 0;
}
