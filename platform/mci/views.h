#pragma once
// The windows a device shows its picture in: the view of "open ... style" or "window handle"
// and the full-screen view of "play fullscreen". Two builds of the media interface carry
// them: mci (views_qt.cpp, widgets) and mci_headless (views_none.cpp, no window system at
// all). Either way windows are made only while a widget application runs; without one every
// request for a window fails with ErrNoWindow. GUI thread only.
#include <QSize>
#include <QString>
#include <functional>
#include <memory>

namespace platform::mci {

class Screen;

class DeviceWindows {
 public:
  // True when windows can be made: the program runs a widget application.
  static bool available();

  DeviceWindows(std::shared_ptr<Screen> screen, const QString& title);
  // Leaves the windows alone: close() deletes them.
  ~DeviceWindows();
  DeviceWindows(const DeviceWindows&) = delete;
  DeviceWindows& operator=(const DeviceWindows&) = delete;

  // The view of "open ... style": "child" inside the window parent, "overlapped" or "popup"
  // a window of its own, hidden until played; "" none. 0 or an error code.
  unsigned open(const QString& style, quint64 parent, QSize size);
  // "window handle": the view moves inside the window parent (made when there is none).
  unsigned attach(quint64 parent, QSize size);
  // Deletes the views (the device closes).
  void close();

  bool hasView() const;
  quint64 viewHandle() const;  // 0 without a view
  enum class State { Show, Hide, Maximized, Minimized, Restore };
  void setViewState(State state);  // no view: nothing
  void setViewText(const QString& text);
  // A new picture is on show: the views paint it.
  void repaint();
  // Over the whole screen, or filling the X window host (not 0); a click calls onClick.
  void showFullScreen(quint64 host, std::function<void()> onClick);
  void hideFullScreen();

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace platform::mci
