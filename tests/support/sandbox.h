#pragma once
// Test helpers: a sandbox folder per test and waits on conditions instead of sleeps.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <functional>

namespace testsupport {

// Removes a folder and everything in it by the host's bytes: names that are no UTF-8 (a CP932
// disk), folders without write or read permission and links (removed, never followed) go too.
void removeTree(const QByteArray& hostPath);

// A fresh folder "qo-test-XXXXXX" in the temporary folder, removed with all it holds.
class SandBoxDir {
 public:
  SandBoxDir();
  ~SandBoxDir();
  SandBoxDir(const SandBoxDir&) = delete;
  SandBoxDir& operator=(const SandBoxDir&) = delete;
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
