#include "platform/program.h"

#include <QFileInfo>
#include <cstdlib>

namespace platform {
namespace {

struct Identity {
  QString hostDir;
  QString baseName;
};

Identity& overridden() {
  static Identity id;
  return id;
}

const Identity& realIdentity() {
  static const Identity id = [] {
    QFileInfo exe(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
    return Identity{exe.absolutePath(), exe.completeBaseName()};
  }();
  return id;
}

std::function<void(int)>& endHandler() {
  static std::function<void(int)> handler;
  return handler;
}

}  // namespace

QString programHostDir() {
  return overridden().hostDir.isEmpty() ? realIdentity().hostDir : overridden().hostDir;
}

QString programBaseName() {
  return overridden().baseName.isEmpty() ? realIdentity().baseName : overridden().baseName;
}

void setProgramIdentity(const QString& hostDir, const QString& baseName) {
  overridden() = Identity{hostDir, baseName};
}

void endProgram(int exitCode) {
  if (endHandler()) endHandler()(exitCode);
  std::exit(exitCode);
}

void setEndProgramHandler(std::function<void(int)> handler) { endHandler() = std::move(handler); }

}  // namespace platform
