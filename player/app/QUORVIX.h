#pragma once
// The start module: Main reads the command line and the settings, chooses the run mode,
// prepares the main window and runs the playback loop until the program ends.
#include "player/engine/MCI_Sub.h"

#include <QString>

namespace player {

// The real media device, for a session.
MciBackend realMciBackend();

// The whole argument text: the arguments joined by one blank.
QString argumentText(int argc, char** argv);

// Returns the process's exit status.
int Main(int argc, char** argv);

}  // namespace player
