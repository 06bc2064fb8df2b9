/*
 * Backs a test's temporary folder, whose files are named by relative path and which goes away with
 * the object, and a wait that polls a condition.
 */
#include "tests/support/sandbox.h"

#include "platform/files.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace testsupport {

void removeTree(const QByteArray& hostPath) { platform::files::removeOwnTree(hostPath); }

SandBoxDir::SandBoxDir() : dir_(QDir::tempPath() + QStringLiteral("/qo-test-XXXXXX")) {
  // QTemporaryDir removes by names decoded as text, which misses names of other code pages.
  dir_.setAutoRemove(false);
}

SandBoxDir::~SandBoxDir() {
  if (dir_.isValid()) removeTree(QFile::encodeName(dir_.path()));
}

QString SandBoxDir::file(const QString& relative) const { return dir_.filePath(relative); }

QString SandBoxDir::write(const QString& relative, const QByteArray& bytes) const {
  const QString p = file(relative);
  // QFile creates no missing folders on open, so the parents come first.
  QDir().mkpath(QFileInfo(p).absolutePath());
  QFile f(p);
  if (f.open(QIODevice::WriteOnly)) f.write(bytes);
  return p;
}

QByteArray SandBoxDir::read(const QString& relative) const {
  QFile f(file(relative));
  // A file that cannot be opened reads like an empty one.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString SandBoxDir::mkdir(const QString& relative) const {
  const QString p = file(relative);
  QDir().mkpath(p);
  return p;
}

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  QDeadlineTimer deadline(timeout);
  // A condition that already holds returns at once, even with a zero timeout.
  while (!condition()) {
    // Looks once more, as the condition may have turned true since the loop's check.
    if (deadline.hasExpired()) return condition();
    if (QCoreApplication::instance())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    else
      QThread::msleep(5);  // polling interval of the wait, not a fixed wait for a result
  }
  return true;
}

}  // namespace testsupport
