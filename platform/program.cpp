/*
 * Works out which folders the program uses for its own location, settings, data and cache, and how
 * the process ends. The location and base name come from the running executable unless an override
 * is set. The settings folder follows from that location: the program folder itself when it is
 * writable and carries no installed marker, otherwise a folder under the user's configuration
 * directory. Data and cache folders never depend on the program folder.
 */
#include "platform/program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdlib>
#include <vector>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

struct Identity {
  QString hostDir;
  QString baseName;
};

// Each empty field falls back on its own to the real identity, so an override may replace just the
// folder or just the name. Access is not locked.
Identity& overridden() {
  static Identity id;
  return id;
}

const Identity& realIdentity() {
  static const Identity id = [] {
    // Resolving the link gives the real executable even when it was started through a symlink.
    // Only the last suffix is dropped from the name: "tool.v2.bin" gives "tool.v2".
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

namespace {

// Our folder in one of freedesktop's base directories: the variable's value when absolute,
// else the default under the home folder.
QString baseDirFolder(const QString& value, const QString& home, const char* fallback) {
  const QString base = QDir::isAbsolutePath(value) ? value : home + u'/' + QLatin1StringView(fallback);
  // With home "/home/u" and fallback ".config", an empty or relative value gives
  // "/home/u/.config/quorvix"; the value "/x/" gives "/x/quorvix", the doubled slash being cleaned
  // away.
  return QDir::cleanPath(base + QStringLiteral("/quorvix"));
}

}  // namespace

QString chooseSettingsDir(const QString& programDir, bool programDirWritable,
                          const QString& xdgConfigHome, const QString& home) {
  return programDirWritable ? programDir : baseDirFolder(xdgConfigHome, home, ".config");
}

QString chooseDataDir(const QString& xdgDataHome, const QString& home) {
  return baseDirFolder(xdgDataHome, home, ".local/share");
}

QString dataHostDir() { return chooseDataDir(qEnvironmentVariable("XDG_DATA_HOME"), QDir::homePath()); }

QString cacheHostDir() { return baseDirFolder(qEnvironmentVariable("XDG_CACHE_HOME"), QDir::homePath(), ".cache"); }

bool folderWritable(const QString& hostDir) {
  const QByteArray path = QFile::encodeName(hostDir);
  struct stat st {};
  if (::stat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  if (::access(path.constData(), W_OK) != 0) return false;  // no right, or a read-only mount
  // The first class that matches decides, as in the kernel's own check: for an owner with mode
  // 0575 the answer is false although the group may write. This also holds for root, whom access()
  // lets past the mode bits.
  if (st.st_uid == ::geteuid()) return (st.st_mode & S_IWUSR) != 0;
  const int groups = ::getgroups(0, nullptr);
  std::vector<gid_t> ids(std::size_t(std::max(groups, 0)) + 1);
  const int n = ::getgroups(groups, ids.data());
  ids.resize(std::size_t(std::max(n, 0)));
  // getgroups() may leave out the effective group, so it is added here.
  ids.push_back(::getegid());
  if (std::find(ids.begin(), ids.end(), st.st_gid) != ids.end()) return (st.st_mode & S_IWGRP) != 0;
  return (st.st_mode & S_IWOTH) != 0;
}

bool folderInstalled(const QString& hostDir) {
  return QFileInfo(hostDir + u'/' + QLatin1StringView(kInstalledMarker)).isFile();
}

QString settingsHostDir() {
  // Decided once per program folder: the answer must not change while the program runs.
  static std::mutex m;
  static QString decidedFor, decided;
  std::lock_guard lock(m);
  const QString program = programHostDir();
  // A new override of the program folder makes the decision run again.
  if (decidedFor != program || decided.isEmpty()) {
    decidedFor = program;
    decided = chooseSettingsDir(program, folderWritable(program) && !folderInstalled(program),
                                qEnvironmentVariable("XDG_CONFIG_HOME"), QDir::homePath());
    if (decided != program) QDir().mkpath(decided);
  }
  return decided;
}

bool settingsBesideProgram() { return settingsHostDir() == programHostDir(); }

void setProgramIdentity(const QString& hostDir, const QString& baseName) {
  overridden() = Identity{hostDir, baseName};
}

void endProgram(int exitCode) {
  // A handler that returns does not keep the process alive: exit follows with the same code.
  if (endHandler()) endHandler()(exitCode);
  std::exit(exitCode);
}

void setEndProgramHandler(std::function<void(int)> handler) { endHandler() = std::move(handler); }

}  // namespace platform
