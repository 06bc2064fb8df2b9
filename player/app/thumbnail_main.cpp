// QUORVIX.thumbnail: the runs that need no window, carried out on QtCore, QtGui's pictures and
// FFmpeg alone; any other command line goes on to the window program.
#include "player/app/Start.h"

int main(int argc, char** argv) {
  if (const auto status = player::runWithoutWindow(argc, argv)) return *status;
  return player::startWindowProgram(argc, argv);
}
