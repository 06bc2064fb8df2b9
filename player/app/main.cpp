#include "player/app/QUORVIX.h"

int main(int argc, char** argv) { return player::Main(argc, argv); }
