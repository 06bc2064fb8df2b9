// Disk_Inf.ini on any bytes: the disk memo and the space seen last, read and written back. The
// memo read is one line of the file, so writing it back must work and read back the same; the
// space written reads back as written.
#include "catalog/store/DiskInfo.h"
#include "platform/codepage.h"
#include "platform/program.h"
#include "platform/volumes.h"
#include "tests/fuzz/fuzz_support.h"

#include <QDir>
#include <cmath>

using namespace catalog::store;
using fuzz::check;

namespace {
const QString kFile = QStringLiteral("E:\\0000ABCD\\Disk_Inf.ini");
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::setProgramIdentity(fuzz::scratch(), QStringLiteral("ORBELLE"));
  QDir().mkpath(fuzz::scratch() + QStringLiteral("/catalog/0000ABCD"));
  fuzz::writeScratch(QString::fromLatin1(platform::volumes::kTableFileName),
                     "[Table]\nBuiltin=0\n[E]\nFolder=catalog\nKind=FIX\n");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::writeScratch(QStringLiteral("catalog/0000ABCD/Disk_Inf.ini"),
                     QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  const QString memo = readDiskMemo(kFile);
  const DiskSpace space = readDiskSpace(kFile);
  check(!memo.contains(QLatin1Char('\n')) && !memo.contains(QLatin1Char('\r')), "a memo read is one line", memo);
  check(!std::isnan(space.freeBytes) && !std::isnan(space.totalBytes), "the space read is a number");
  // What was read can be written back, and reads back the same.
  check(writeDiskMemo(kFile, memo), "the memo read is written back", memo);
  // (Bytes that are no CP932 read as U+FFFD and are written as "?"; values are read trimmed.)
  const QString stored = platform::codepage::fromCp932(platform::codepage::toCp932(memo)).trimmed();
  check(readDiskMemo(kFile).trimmed() == stored, "the memo reads back", readDiskMemo(kFile) + QStringLiteral(" / ") + stored);
  const DiskSpace seen{std::floor(std::fabs(space.freeBytes) < 1e18 ? std::fabs(space.freeBytes) : 0), 123456789.0};
  check(writeDiskSpace(kFile, seen), "the space is written");
  const DiskSpace back = readDiskSpace(kFile);
  check(back.freeBytes == seen.freeBytes && back.totalBytes == seen.totalBytes, "the space reads back",
        QString::number(back.freeBytes, 'f', 0) + QLatin1Char('/') + QString::number(seen.freeBytes, 'f', 0));
  check(readDiskMemo(kFile).trimmed() == stored, "writing the space keeps the memo");
  return 0;
}
