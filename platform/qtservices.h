#pragma once
// The window-system side of the platform services. A program with a QApplication calls
// useQtServices() once, after creating it: message boxes and file dialogs become Qt dialogs and
// long file operations show their progress dialog. Window-free tools and logic tests leave it out.
#include <QString>

namespace platform {

void useQtServices();

// How the desktop knows the program: its application name (the class part of the windows'
// WM_CLASS, the StartupWMClass of its menu entry), its menu entry's name (desktopId +
// ".desktop", the Wayland application id) and its icon, from the icon theme of an installed
// copy, else the picture the build lays beside the programs (desktopId + ".png").
void useDesktopIdentity(const QString& applicationName, const QString& desktopId);

// Whether our windows' places on the screen are known to us: false on Wayland, where the
// compositor places windows and tells nobody, so a place read there is no place to keep.
bool windowPlacesKnown();

}  // namespace platform
