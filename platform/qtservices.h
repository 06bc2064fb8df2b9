#pragma once
// The window-system side of the platform services. A program with a QApplication calls
// useQtServices() once, after creating it: message boxes and file dialogs become Qt dialogs and
// long file operations show their progress dialog. Window-free tools and logic tests leave it out.
namespace platform {

void useQtServices();

}  // namespace platform
