#pragma once
// The running program: its folder, its name, and how it ends.
#include <QString>
#include <functional>

namespace platform {

// Host folder of the real executable (symlinks resolved), without trailing slash.
QString programHostDir();
// Base name of the real executable without its last suffix, e.g. "QUORVIX" (for the player's
// window program QUORVIX.window as well: both halves share the settings and help text).
QString programBaseName();
// Host folder of the settings files and the drive table, without trailing slash: the program
// folder when the running user may write there (a build folder, a portable copy) and it holds
// no installed marker, else $XDG_CONFIG_HOME/quorvix (default ~/.config/quorvix), made when
// missing (an installed copy).
QString settingsHostDir();
// True when settingsHostDir() is the program folder.
bool settingsBesideProgram();
// Host folder of an installed copy's data (the catalog): $XDG_DATA_HOME/quorvix, by default
// ~/.local/share/quorvix; not made here. xdgDataHome counts only when absolute.
QString chooseDataDir(const QString& xdgDataHome, const QString& home);
QString dataHostDir();
// Host folder of what can be made again (the help texts' copies for the text editor):
// $XDG_CACHE_HOME/quorvix, by default ~/.cache/quorvix; not made here.
QString cacheHostDir();

// The rule of settingsHostDir alone. xdgConfigHome counts only when absolute, as freedesktop's
// base-directory rules have it.
QString chooseSettingsDir(const QString& programDir, bool programDirWritable,
                          const QString& xdgConfigHome, const QString& home);
// True when the folder's permission bits let the running user write there (the owner's bits
// for its owner, the group's for a member, the others' else) and its file system is writable.
bool folderWritable(const QString& hostDir);

// The file the install rule writes beside the programs: a folder holding it is an installed
// copy for every user, root included, wherever it was unpacked.
inline constexpr const char* kInstalledMarker = "installed";
bool folderInstalled(const QString& hostDir);

// Tests (and tools) may name the program explicitly; empty restores the real one.
void setProgramIdentity(const QString& hostDir, const QString& baseName);

// "The program ends": runs the installed handler (tests make it throw), else exits.
[[noreturn]] void endProgram(int exitCode = 0);
// Handler must not return; pass nullptr to restore the default.
void setEndProgramHandler(std::function<void(int)> handler);

struct ProgramEnded {
  int exitCode;
};

}  // namespace platform
