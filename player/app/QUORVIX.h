#pragma once
// The start module: Main reads the command line and the settings, chooses the run mode,
// prepares the main window and runs the playback loop until the program ends.
#include "player/app/Start.h"

namespace player {

// Returns the process's exit status.
int Main(int argc, char** argv);

}  // namespace player
