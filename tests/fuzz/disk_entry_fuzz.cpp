// Disk_Ent.ini on any bytes: the disk lines, nicknames, the disk order window's reading and
// writing, and one disk's value written and read back. Input: the file, then a serial and a
// value to write (cut at "\n--\n").
#include "catalog/store/DiskEntry.h"
#include "platform/codepage.h"
#include "platform/program.h"
#include "platform/volumes.h"
#include "tests/fuzz/fuzz_support.h"

#include <QDir>
#include <algorithm>

using namespace catalog::store;
using fuzz::check;

namespace {

const QString kFile = QStringLiteral("E:\\Disk_Ent.ini");

QStringList diskLines() {
  QStringList out;
  for (const DiskLine& l : readDiskLines(kFile)) out << l.section + QLatin1Char('|') + l.serial + QLatin1Char('|') + l.value;
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::setProgramIdentity(fuzz::scratch(), QStringLiteral("ORBELLE"));
  QDir().mkpath(fuzz::scratch() + QStringLiteral("/catalog"));
  fuzz::writeScratch(QString::fromLatin1(platform::volumes::kTableFileName),
                     "[Table]\nBuiltin=0\n[E]\nFolder=catalog\nKind=FIX\n");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto parts = fuzz::pieces(data, size, 3);
  fuzz::writeScratch(QStringLiteral("catalog/Disk_Ent.ini"), parts[0]);
  const QStringList before = diskLines();
  for (const DiskLine& l : readDiskLines(kFile)) {
    check(l.section == QLatin1String("FIX") || l.section == QLatin1String("REMOVE"), "a disk line's section");
    check(!l.value.isEmpty(), "a disk line has a value");
    const DiskValue v = parseValue(l.value);
    const DiskValue again = parseValue(formatValue(v));
    check(again.root == v.root && again.nickname == v.nickname &&
          again.count == std::clamp(v.count, 0, kMaxFolderCount), "a value survives formatting", l.value);
    if (isSafeSerial(l.serial)) {
      (void)serial_to_nicname(kFile, l.serial);
      (void)distinctNickname(kFile, l.section, l.serial, v.nickname);
    }
  }

  // The order window shows the lines and writes them back reversed within their sections:
  // the same disks stay, each with its value.
  QStringList shown;
  QStringList run;
  for (const OrderItem& item : readDiskOrder(kFile)) {
    if (item.header) {
      std::reverse(run.begin(), run.end());
      shown << run << item.line;
      run.clear();
    } else {
      run << item.line;
    }
  }
  std::reverse(run.begin(), run.end());
  shown << run;
  check(applyDiskOrder(kFile, shown), "the disk order is written");
  check(diskLines() == before, "reordering keeps every disk and its value");

  // One disk's value written and read back.
  const QString serial = platform::codepage::fromCp932(parts[1]);
  QString value = platform::codepage::fromCp932(parts[2]);
  value.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
  if (!isSafeSerial(serial) || value.isEmpty() || value.contains(QChar(0xFFFD))) return 0;
  for (const QString& section : {QStringLiteral("FIX"), QStringLiteral("REMOVE")}) {
    check(writeDiskValue(kFile, section, serial, value), "a disk's value is written");
    // A NUL is dropped on the way.
    check(readDiskValue(kFile, section, serial) ==
              platform::codepage::fromCp932(platform::codepage::toCp932(value)).remove(QChar(0)),
          "a written value reads back", section + QLatin1Char('/') + serial + QLatin1Char('=') + readDiskValue(kFile, section, serial));
  }
  return 0;
}
