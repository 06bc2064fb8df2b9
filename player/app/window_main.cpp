// QUORVIX.window: the player with its windows, started by QUORVIX for every command line
// that needs one (and able to carry out any command line itself).
#include "player/app/QUORVIX.h"

int main(int argc, char** argv) { return player::Main(argc, argv); }
