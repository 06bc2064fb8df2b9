/*
 * Delegates to the dialog and file modules to install Qt versions.
 */
#include "platform/qtservices.h"

#include "platform/dialogs.h"
#include "platform/fileprogress.h"

namespace platform {

void useQtServices() {
  dialogs::useQtDialogs();
  files::useProgressDialogs();
}

}  // namespace platform
