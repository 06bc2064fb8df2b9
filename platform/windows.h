#pragma once
// Top-level windows of all programs on the X display (our Qt windows run on xcb, XWayland on a
// Wayland desktop): enumeration, titles, classes, close, raise, restore, rectangle, typed keys
// and re-parenting. Where no X display is reachable (Wayland alone) the enumeration, titles,
// classes, close, raise and restore reach the player windows published on the session bus
// (platform/windows_bus.h) instead; every other call answers "no window" there, as it does
// without any display.
#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace platform::windows {

// An X window id; 0 is no window. Ids fit in 29 bits, so they survive a 32-bit handle.
using Handle = quint32;

// Call before the QApplication is made: where an X server is reachable (DISPLAY set, Xwayland
// on a Wayland desktop included) our windows go through it, where the other program can find
// them. A platform the user chose (QT_QPA_PLATFORM) stays.
void preferX11();

// Top-level windows front to back: the client windows a window manager lists, or without a
// window manager the mapped children of the root window. Child windows never appear.
std::vector<Handle> topLevelWindows();

bool isWindow(Handle window);
QString windowTitle(Handle window);
// The class part of WM_CLASS (for Qt programs the application's name).
QString className(Handle window);

// Asks the window to close (WM_DELETE_WINDOW, else the window manager's close request); does
// not wait. False when the window takes part in neither.
bool closeWindow(Handle window);

bool isMinimized(Handle window);
// True when a window manager manages the window (it may then have a frame).
bool isManaged(Handle window);
void restore(Handle window);
// Raises the window and gives it the keyboard focus.
void bringToFront(Handle window);
// The top-level window that has the keyboard focus, 0 when none.
Handle foregroundWindow();

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;  // screen pixels; right/bottom exclusive
};
// Outer rectangle including the window manager's frame when there is one.
std::optional<Rect> windowRect(Handle window);

// Makes parent the parent of child, child at (0, 0) of it (the screen-saver preview).
bool setParent(Handle child, Handle parent);

// The mouse pointer on the screen, pixels; nullopt without a display.
std::optional<std::pair<int, int>> cursorPos();
// Moves the pointer; false without a display.
bool setCursorPos(int x, int y);

// Keys as the key-sending service spells them: "+" Shift, "^" Ctrl, "%" Alt on the next key or
// a "(...)" group, "~" Enter, "{ENTER}", "{F5}", "{TAB 3}", "{+}" / "{{}" for literal
// characters; every other character is typed as itself.
struct KeyStroke {
  enum Mod : int { Shift = 1, Ctrl = 2, Alt = 4 };
  char32_t ch = 0;     // a character to type, or 0 for a named key
  QString name;        // upper-case key name ("ENTER", "F5") when ch is 0
  int mods = 0;
  bool operator==(const KeyStroke&) const = default;
};
// nullopt for a malformed text (unbalanced braces or parentheses, unknown key name).
std::optional<std::vector<KeyStroke>> parseKeys(const QString& keys);

// Types the strokes into the focused window through XTest and returns once the display has
// taken them. Characters that the keyboard map lacks (half-width katakana) are typed through a
// spare key code, so the window receives them as text.
// The key codes it gives symbols stay so until restoreKeyMapping(): the window must have read
// the keys first.
bool typeKeys(const std::vector<KeyStroke>& strokes);
// Puts back the keyboard mapping typeKeys changed in this process: every spare key code it
// gave a symbol is empty again (a code someone else has changed since is left alone).
void restoreKeyMapping();

// Wildcard match, case ignored: "*" any run, "?" one character, "#" one digit, "[abc]" one of
// the list ("a-c" ranges), "[!abc]" one outside it.
bool likeMatch(const QString& text, const QString& pattern);

}  // namespace platform::windows
