#pragma once
// The end requests of the desktop, a service manager or a terminal (SIGTERM, SIGINT), turned
// into a call on the thread of the event loop, where the program can end as it does when its
// window is closed.
#include <functional>

namespace platform {

// Installs the handler (once; a later call replaces the function). Needs a QCoreApplication.
void onTermination(std::function<void(int signalNumber)> handler);

}  // namespace platform
