/*
 * Builds the host path first and converts it whole; the extension must bring its own dot.
 */
#include "player/windows/ProgramFiles.h"

#include "platform/paths.h"
#include "platform/program.h"

namespace player {

QString programFile(const QString& extension) {
  return platform::paths::toWindows(platform::programHostDir() + u'/' + platform::programBaseName() +
                                    extension);
}

}  // namespace player
