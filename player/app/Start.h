#pragma once
// What every start of the player shares, window or none: the real media device, the command
// line's paths, and the runs that need no window (the catalog's thumbnail run and worker, the
// file managers' thumbnailer). QUORVIX.thumbnail carries only these, so that a thumbnail run
// loads no widgets, window system or sound; any other command line goes on to the window
// program beside it, QUORVIX.window, with the same arguments.
#include "player/app/CommandLine.h"
#include "player/engine/MCI_Sub.h"

#include <QString>
#include <optional>

namespace player {

// The real media device, for a session.
MciBackend realMciBackend();

// The whole argument text: the arguments joined by one blank.
QString argumentText(int argc, char** argv);

// A path of this machine (absolute or relative to the working folder) becomes the absolute
// Windows path through the drive that holds it; a Windows path stays.
QString windowsPathOf(const QString& path);
// The long form of a path given on the command line (8.3 names become long names).
QString longPathOf(const QString& path);
// Whether the text names an existing file of this machine.
bool isHostFile(const QString& path);

// A command line of one host file (its bytes) whose name no Windows path carries (bytes that are
// no UTF-8, a control character): the Windows path of a link to it, named with carriedNameOf in
// a private folder of this process (removed at exit, or by the next start once the process has
// ended). nullopt for any other command line.
std::optional<QString> linkedHostFile(int argc, char** argv);

// Carries out a command line that needs no window and returns its exit status; nullopt for
// any other command line.
std::optional<int> runWithoutWindow(int argc, char** argv);

// The window program of this player: the executable of the same folder and name with
// ".window" after it (its settings and help text are this program's, see programBaseName).
QString windowProgramPath();
// Replaces this process with the window program, passing the arguments as they are; returns
// only when it cannot be started (the reason is on the error output), with 127.
int startWindowProgram(int argc, char** argv);

}  // namespace player
