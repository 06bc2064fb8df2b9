#pragma once
// "--help" and "--version", the options every desktop program answers: as the only argument
// they print on standard output and end the program before anything else (a window system, a
// settings file) is touched, so they work without a display. The C library only: the player's
// chooser includes it too.
#include <cstdio>
#include <cstring>

namespace platform {

// True when argv asked for one of them and the answer was printed; *status is then the exit
// status (1 when standard output could not take it).
inline bool answerStandardOption(int argc, char** argv, const char* versionLine, const char* usage,
                                 int* status) {
  if (argc != 2) return false;
  const char* text = std::strcmp(argv[1], "--version") == 0 ? versionLine
                     : std::strcmp(argv[1], "--help") == 0  ? usage
                                                            : nullptr;
  if (!text) return false;
  const bool written = std::fputs(text, stdout) >= 0;
  *status = std::fflush(stdout) == 0 && written ? 0 : 1;
  return true;
}

}  // namespace platform
