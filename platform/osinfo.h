#pragma once
// The operating system's name and version, as the programs' system code reports it.
#include <QString>

namespace platform::os {

// "Linux" followed by the kernel's major.minor version, e.g. "Linux6.1".
QString name();

}  // namespace platform::os
