/*
 * Turns SIGTERM and SIGINT into a function call in the Qt event loop: the signal handler writes
 * the signal number into a pipe, and a socket notifier on the read end wakes the loop, which calls
 * the stored function.
 */
#include "platform/termination.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

int pipeEnds[2] = {-1, -1};

std::function<void(int)>& handlerRef() {
  static std::function<void(int)> h;
  return h;
}

// Runs in the signal's context: only the write of one byte.
void noteSignal(int signalNumber) {
  const unsigned char b = static_cast<unsigned char>(signalNumber);
  [[maybe_unused]] const ssize_t n = ::write(pipeEnds[1], &b, 1);
}

}  // namespace

void onTermination(std::function<void(int)> handler) {
  handlerRef() = std::move(handler);
  if (pipeEnds[0] >= 0) return;
  // Non-blocking at both ends: a full pipe cannot stall the signal handler, and the read loop ends
  // once the pipe is empty.
  if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, [] {
    unsigned char b = 0;
    while (::read(pipeEnds[0], &b, 1) == 1)
      if (handlerRef()) handlerRef()(b);
  });
  struct sigaction sa {};
  sa.sa_handler = noteSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
}

}  // namespace platform
