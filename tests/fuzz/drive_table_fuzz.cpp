// The drive table file on any bytes: the table built from it, and paths through its drives.
#include "platform/paths.h"
#include "platform/program.h"
#include "platform/volumes.h"
#include "tests/fuzz/fuzz_support.h"

#include <QDir>

using namespace platform;
using fuzz::check;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The program folder holds the table file; a few folders for the table to name.
  setProgramIdentity(fuzz::scratch(), QStringLiteral("QUORVIX"));
  // mkpath makes missing parents too, so "e/CLIP" gives the table both a folder and a subfolder to
  // reach.
  for (const char* dir : {"c", "e/CLIP", "cd"}) QDir().mkpath(fuzz::scratch() + QLatin1Char('/') + QLatin1String(dir));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Each input replaces the table file before driveTable() reads it; the folders made at start-up
  // stay from one input to the next.
  fuzz::writeScratch(QString::fromLatin1(volumes::kTableFileName),
                     QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  const QList<volumes::Drive> table = volumes::driveTable();
  // A default QChar is null, which lets the first row pass the order check. After it the
  // comparison is strict: C then E passes, while C then C or E then C fails.
  QChar previous;
  for (const volumes::Drive& d : table) {
    check(d.letter >= QLatin1Char('A') && d.letter <= QLatin1Char('Z'), "a drive letter is A to Z", QString(d.letter));
    check(previous.isNull() || d.letter > previous, "letters once each, in order");
    previous = d.letter;
    // An empty folder is accepted. Otherwise cleanPath must leave the text unchanged, so "/a/../b"
    // fails because it cleans to "/b".
    check(d.hostDir.isEmpty() || (QDir::isAbsolutePath(d.hostDir) && QDir::cleanPath(d.hostDir) == d.hostDir),
          "a drive's folder is a clean absolute path", d.hostDir);
    check(paths::driveFolder(d.letter) == d.hostDir, "the drive's root is its folder");
    check(volumes::drive(d.letter).has_value(), "a listed letter is found");
    const QString root = QString(d.letter) + QStringLiteral(":\\");
    // Mapping the root is checked just for a drive with both a folder and a medium; the checks
    // above hold for every row.
    if (!d.hostDir.isEmpty() && volumes::hasMedium(d)) {
      check(paths::toHost(root) == d.hostDir, "a root maps to its folder", root);
      check(!paths::toWindows(d.hostDir).isEmpty(), "a drive's folder has a Windows path", d.hostDir);
      (void)paths::toHost(root + QStringLiteral("CLIP\\..\\clip\\A.AVI"));
      (void)volumes::space(d.letter);
    }
    (void)volumes::kindText(d.type);
  }
  return 0;
}
