// QUORVIX as the catalog, the desktop and the user start it. Before any library is loaded it
// chooses the half of the player the command line needs and becomes it (execv, the arguments
// as they came): QUORVIX.thumbnail for the runs that may need no window (the catalog's
// thumbnail run, "/BMP=", and worker, the file managers' thumbnailer), QUORVIX.window for the
// rest. QUORVIX.thumbnail hands on to QUORVIX.window what it finds needs a window after all.
// Only the C library here: this start costs every run.
#include "platform/standard_options.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// Whether the command line may be a run without a window. The same tests as the player's
// command line, without the details that only QUORVIX.thumbnail needs to know.
bool mayNeedNoWindow(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--worker") == 0) return true;
  if (argc == 5 && std::strcmp(argv[1], "--thumbnail") == 0) return true;
  for (int i = 1; i < argc; ++i)
    if (std::strstr(argv[i], "/BMP=")) return true;  // case-sensitive, as the catalog writes it
  return false;
}

// The program of this executable's folder with this executable's name without its last
// suffix (as the player's settings and help text carry it) and then suffix: for
// /usr/lib/quorvix/QUORVIX and ".window", /usr/lib/quorvix/QUORVIX.window. False when it does
// not fit.
bool sibling(const char* suffix, char* out, size_t size) {
  char self[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);  // links resolved
  if (n <= 0) return false;
  self[n] = '\0';
  char* slash = std::strrchr(self, '/');
  if (!slash) return false;
  if (char* dot = std::strrchr(slash + 1, '.')) *dot = '\0';
  const int written = std::snprintf(out, size, "%s%s", self, suffix);
  return written > 0 && size_t(written) < size;
}

// The answer to "--help".
const char* const kUsage =
    "Usage: quorvix [FILE]\n"
    "Plays a video clip frame by frame; without FILE the player waits for a dropped file.\n"
    "\n"
    "  FILE                      the clip to open and play (a path of this machine or C:\\...)\n"
    "  --thumbnail SIZE IN OUT   writes IN's picture, fitted into SIZE pixels, to OUT as PNG\n"
    "                            (the file managers' thumbnailer; needs no display)\n"
    "  /S, /C, /P HANDLE         runs as the screen saver, its settings, its preview\n"
    "  --help                    shows this text\n"
    "  --version                 shows the version\n"
    "\n"
    "The catalog (orbelle) starts the player with its own switches. See quorvix(1).\n";

}  // namespace

int main(int argc, char** argv) {
  if (int status = 0; platform::answerStandardOption(argc, argv, "quorvix " QO_VERSION "\n", kUsage, &status))
    return status;
  char program[PATH_MAX + 16];
  if (!sibling(mayNeedNoWindow(argc, argv) ? ".thumbnail" : ".window", program, sizeof program)) {
    std::fprintf(stderr, "QUORVIX: cannot find its own folder\n");
    return 127;
  }
  ::execv(program, argv);
  std::fprintf(stderr, "QUORVIX: cannot start %s: %s\n", program, std::strerror(errno));
  return 127;
}
