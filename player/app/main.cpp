// QUORVIX as the catalog, the desktop and the user start it: the runs that need no window are
// carried out here, on QtCore, QtGui's pictures and FFmpeg alone; every other command line
// goes on to the window program.
#include "player/app/Start.h"

int main(int argc, char** argv) {
  if (const auto status = player::runWithoutWindow(argc, argv)) return *status;
  return player::startWindowProgram(argc, argv);
}
