// Shows the drive table as the programs see it, and short and long forms of a path.
//   drives                 one line per drive: letter, kind, serial, label, file system, free bytes
//   drives --short PATH    the short (8.3) Windows path of PATH
//   drives --long PATH     the long Windows path of PATH
// PATH is a Windows path (C:\CLIP\A.AVI) or a host path (/home/me/clip.avi).
#include "common/File_Manage.h"
#include "platform/paths.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

namespace {

bool isWindowsPath(const QString& path) {
  return (path.size() >= 2 && path[1] == QLatin1Char(':')) || path.startsWith(QLatin1Char('\\'));
}

QString windowsPathOf(const QString& path) {
  return isWindowsPath(path) ? path : platform::paths::toWindows(QFileInfo(path).absoluteFilePath());
}

void listDrives(QTextStream& out) {
  for (QChar letter : common::Get_Drive_Letters()) {
    const QString drive(letter);
    QString label;
    int32_t serial = 0;
    const QString fileSystem = common::Get_Volume_Info(drive, label, serial);
    const double freeBytes = common::Get_Disk_ByteEx(drive, QStringLiteral("FREE"));
    out << drive << ":\t" << common::Get_Drive_Kind(drive) << '\t' << common::Get_Volume_Serial(drive)
        << "\t[" << label << "]\t" << (fileSystem.isEmpty() ? QStringLiteral("-") : fileSystem)
        << '\t' << QString::number(freeBytes, 'f', 0) << '\n';
  }
}

int usage(QTextStream& err) {
  err << "usage: drives [--short PATH | --long PATH]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout), err(stderr);
  const QStringList args = app.arguments().mid(1);
  if (args.isEmpty()) {
    listDrives(out);
    return 0;
  }
  if (args.size() != 2) return usage(err);
  const QString path = windowsPathOf(args[1]);
  QString result;
  if (args[0] == QLatin1String("--short")) result = common::Get_Short_Name(path);
  else if (args[0] == QLatin1String("--long")) result = common::Get_Long_Name(path);
  else return usage(err);
  if (result.isEmpty()) {
    err << "drives: " << args[1] << ": no such file or folder, or no drive holds it\n";
    return 1;
  }
  out << result << '\n';
  return 0;
}
