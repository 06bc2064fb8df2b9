#pragma once
// The running program: its folder, its name, and how it ends.
#include <QString>
#include <functional>

namespace platform {

// Host folder of the real executable (symlinks resolved), without trailing slash.
QString programHostDir();
// Base name of the real executable, e.g. "QUORVIX".
QString programBaseName();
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
