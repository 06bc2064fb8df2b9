/*
 * Turns raw fuzz input into files and text pieces, and ends the process when a check fails. The
 * file helpers build their paths on scratch(), one folder created at its first call and shared by
 * all later runs in the process, so a file from one input stays until it is replaced or removed.
 * Their own failures go through check() too, and so stop the run like a broken property.
 */
#include "tests/fuzz/fuzz_support.h"

#include "platform/files.h"
#include "platform/program.h"
#include "platform/volumes.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include "tests/support/sandbox.h"
#include <cstdio>
#include <cstdlib>

namespace fuzz {

void fail(const char* what, const QString& detail) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  if (!detail.isEmpty()) std::fprintf(stderr, "  %s\n", detail.toUtf8().constData());
  std::fflush(stderr);
  // abort() runs no static destructors, so after a failed check the scratch folder stays on disk.
  std::abort();
}

QString scratch() {
  // Removed at exit by its bytes: the targets write names of any code page.
  struct Scratch {
    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/qo-fuzz-XXXXXX")};
    // Leaves the deletion to the destructor below, whose body runs while dir still knows its path.
    Scratch() { dir.setAutoRemove(false); }
    ~Scratch() { testsupport::removeTree(QFile::encodeName(dir.path())); }
  };
  static Scratch s;
  return s.dir.path();
}

QString writeScratch(const QString& relative, const QByteArray& bytes) {
  const QString path = scratch() + QLatin1Char('/') + relative;
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile::remove(path);
  check(platform::files::replaceFile(path, bytes), "scratch file written", path);
  return path;
}

QString freshFolder(const QString& relative) {
  const QString path = scratch() + QLatin1Char('/') + relative;
  QDir(path).removeRecursively();
  check(QDir().mkpath(path), "scratch folder made", path);
  return path;
}

void useNamesDrive() {
  platform::setProgramIdentity(scratch(), QStringLiteral("QUORVIX"));
  writeScratch(QString::fromLatin1(platform::volumes::kTableFileName),
               "[Table]\nBuiltin=0\n[E]\nFolder=names\nKind=FIX\n");
}

QList<QByteArray> pieces(const uint8_t* data, size_t size, int parts) {
  // Wraps the fuzzer's buffer without copying; the pieces appended below are copies, so they may
  // outlive it.
  const QByteArray all = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  static const QByteArray cut("\n--\n");
  QList<QByteArray> out;
  qsizetype from = 0;
  // Stops one piece short of parts, so the last keeps any further cut marks: with parts 2,
  // "a\n--\nb\n--\nc" gives "a" and "b\n--\nc".
  while (out.size() + 1 < parts) {
    const qsizetype at = all.indexOf(cut, from);
    if (at < 0) break;
    out.append(QByteArray(all.constData() + from, at - from));
    from = at + cut.size();
  }
  out.append(QByteArray(all.constData() + from, all.size() - from));
  while (out.size() < parts) out.append(QByteArray());
  return out;
}

}  // namespace fuzz
