#pragma once
// Test helpers: a sandbox folder per test and waits on conditions instead of sleeps.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <functional>

namespace testsupport {

class SandBoxDir {
 public:
  SandBoxDir();
  QString path() const { return dir_.path(); }
  // Host path of a file or folder below the sandbox.
  QString file(const QString& relative) const;
  // Writes bytes to relative, creating folders; returns its host path.
  QString write(const QString& relative, const QByteArray& bytes) const;
  QByteArray read(const QString& relative) const;
  QString mkdir(const QString& relative) const;

 private:
  QTemporaryDir dir_;
};

// Processes events until condition holds or timeout passes; returns the condition's value.
bool waitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds timeout = std::chrono::seconds(10));

}  // namespace testsupport
