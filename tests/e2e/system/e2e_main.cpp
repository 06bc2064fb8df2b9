// GoogleTest main for tests that search windows by title: each test process gets an X server
// of its own, so that windows of tests running in parallel never answer each other's searches.
#include "platform/qtservices.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

pid_t serverPid = 0;

// Runs after the static objects made during the tests (an Xlib connection among them) have
// closed their connections, since it is registered before they are made.
void stopServer() {
  if (serverPid <= 0) return;
  kill(serverPid, SIGTERM);
  waitpid(serverPid, nullptr, 0);
}

// Starts Xvfb with -displayfd, which writes the display number once the server is ready.
void startServer() {
  int fds[2];
  if (pipe(fds) != 0) return;
  const std::string fd = std::to_string(fds[1]);
  const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
                        "-nolisten", "tcp", nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  const bool started = posix_spawnp(&serverPid, "Xvfb", &actions, nullptr,
                                    const_cast<char* const*>(argv), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  std::string number;
  char c = 0;
  while (started && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (!started) serverPid = 0;
  std::atexit(stopServer);
  if (!number.empty()) setenv("DISPLAY", (":" + number).c_str(), 1);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  // QO_E2E_SHARED_DISPLAY keeps the display given, e.g. one with a window manager running;
  // without Xvfb the display given is used too.
  if (qEnvironmentVariableIsEmpty("QO_E2E_SHARED_DISPLAY")) startServer();
  int result = 0;
  {
    QApplication app(argc, argv);
    platform::useQtServices();
    result = RUN_ALL_TESTS();
  }
  std::exit(result);
}
