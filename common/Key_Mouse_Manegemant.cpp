/*
 * Types text into another program's window. Both senders parse the whole text into strokes and
 * type only when the window is in the foreground; one raises it, the other just looks.
 */
#include "common/Key_Mouse_Manegemant.h"

#include "platform/clock.h"

namespace common {

namespace win = platform::windows;

void Close_Window(WindowHandle window) { win::closeWindow(window); }

QString Protect_Keys(const QString& text) {
  QString out;
  out.reserve(text.size() * 2);
  for (const QChar c : text) {
    // "a+b" becomes "a{+}b".
    if (QStringLiteral("{}[]()^~+%").contains(c))
      out += QLatin1Char('{') + c + QLatin1Char('}');
    else
      out += c;
  }
  return out;
}

namespace {

bool toFront(WindowHandle window) {
  // A minimized window uses up a try on being restored and is raised on the next one.
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (win::isMinimized(window)) {
      win::restore(window);
      platform::clock::waitMs(50);
      continue;
    }
    win::bringToFront(window);
    platform::clock::waitMs(3);
    if (win::foregroundWindow() == window) return true;
  }
  return false;
}

}  // namespace

bool Send_Keys_To_Window(const QString& text, WindowHandle window, int literal) {
  if (!window || !win::isWindow(window)) return false;
  // Parsed before the window is raised, so malformed key text leaves the window order alone.
  const auto strokes = win::parseKeys(literal ? text : Protect_Keys(text));
  if (!strokes || !toFront(window)) return false;
  return win::typeKeys(*strokes);
}

bool Send_Keys_To_Focused(const QString& text, WindowHandle window, int literal) {
  if (!window || win::foregroundWindow() != window) return false;
  const auto strokes = win::parseKeys(literal ? text : Protect_Keys(text));
  return strokes && win::typeKeys(*strokes);
}

}  // namespace common
