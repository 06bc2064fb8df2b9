#pragma once
// Closing other programs' windows and typing into them.
#include "common/System.h"

#include <QString>

namespace common {

// Asks the window to close; does not wait.
void Close_Window(WindowHandle window);
// The text with every character that the key syntax treats as a command put in braces, so
// that it is typed as itself.
QString Protect_Keys(const QString& text);
// Brings the window to the front and types text into it: as itself when literal is 0, as key
// commands ("{ENTER}", "+" Shift, ...) otherwise. False when the window is gone, did not come
// to the front, or the key commands are malformed; nothing is typed then.
bool Send_Keys_To_Window(const QString& text, WindowHandle window, int literal);
// Types the keys only when window has the keyboard focus now; never raises it. False (nothing
// typed) otherwise.
bool Send_Keys_To_Focused(const QString& text, WindowHandle window, int literal);

}  // namespace common
