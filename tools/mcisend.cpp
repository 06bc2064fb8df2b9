// mcisend: runs media command strings, from the arguments or one per line of standard
// input, and prints one line per command: the reply, or "ERROR <code> <text>".
// Its own command "capture <alias> <file.bmp>" writes the current frame as a 24-bit BMP.
#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "platform/gdi.h"
#include "platform/mci/command.h"
#include "platform/mci/mci.h"

using namespace platform;

namespace {

unsigned capture(const QString& alias, const QString& file) {
  QString where;
  if (const unsigned e = mci::mciSendString(QStringLiteral("where %1 source").arg(alias), &where))
    return e;
  const QStringList n = where.split(u' ');
  const QSize size(n.value(2).toInt(), n.value(3).toInt());
  const int hdc = gdi::registerSurface(size);
  unsigned e = mci::mciSendString(QStringLiteral("update %1 hdc %2").arg(alias).arg(hdc));
  if (!e && !gdi::writeBmp24(gdi::surfaceImage(hdc), file)) e = 286;  // file not saved
  gdi::unregisterSurface(hdc);
  return e;
}

unsigned run(const QString& command, QString* reply) {
  mci::Words w(command);
  if (w.accept("capture")) {
    const QString alias = w.take(), file = w.take();
    if (alias.isEmpty() || file.isEmpty() || !w.atEnd()) return 273;  // missing parameter
    return capture(alias, file);
  }
  return mci::mciSendString(command, reply);
}

bool needsWindows(const QStringList& commands) {
  for (const QString& c : commands) {
    const QString l = c.toLower();
    if (l.contains(u" style ") || l.contains(u"fullscreen") || l.startsWith(u"window"))
      return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  QStringList commands;
  for (int i = 1; i < argc; ++i) commands << QString::fromLocal8Bit(argv[i]);
  const bool fromStdin = commands.isEmpty();
  if (fromStdin) {
    for (std::string line; std::getline(std::cin, line);)
      commands << QString::fromLocal8Bit(line.c_str()).trimmed();
  }
  std::unique_ptr<QCoreApplication> app;
  if (needsWindows(commands)) {
    // Windows without a display are drawn offscreen: the commands still work.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
      qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QApplication>(argc, argv);
  }
  else app = std::make_unique<QCoreApplication>(argc, argv);

  QTextStream out(stdout);
  int failed = 0;
  for (const QString& c : commands) {
    if (c.isEmpty()) continue;
    QString reply;
    const unsigned code = run(c, &reply);
    if (code) {
      ++failed;
      out << "ERROR " << code << ' ' << mci::mciGetErrorString(code) << '\n';
    } else {
      out << reply << '\n';
    }
    out.flush();
    QCoreApplication::processEvents();
  }
  mci::mciSendString(QStringLiteral("close all"));
  return failed ? 1 : 0;
}
