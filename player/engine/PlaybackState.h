#pragma once
// The playback state that the loop and the window's handlers share, with its numbered states.
#include "player/engine/MCI_Sub.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <optional>

namespace player {

// The loop's state machine.
enum LoopState : int { kReset = -1, kIdle = 0, kClosing = 1, kOpening = 2, kWaiting = 3,
                       kPlaying = 4, kMacroStep = 5 };
// What the device is doing.
enum DeviceState : int { kNothingOpen = 0, kDeviceClosed = 1, kOpenStopped = 2, kPaused = 3,
                         kDevicePlaying = 4 };
// What happens at the end of the play range.
enum PlayMode : int { kShuffle = -1, kRepeat = 0, kABForward = 1, kABBackForth = 2, kMacro = 3 };
// The window-mode options, in their order on the panel.
enum WindowMode : int { kFixed = 0, kWindow = 1, kFull = 2, kMax = 3 };

struct WindowModeRow {
  const char16_t* caption;  // the option's caption
  const char16_t* style;    // open style: "child" draws in the video area, else its own window
  PlayWindow play;          // where MCI_Play shows the picture
};
inline constexpr std::array<WindowModeRow, 4> kWindowModes{{
    {u"Fixed", u"child", PlayWindow::InWindow},
    {u"Window", u"overlapped", PlayWindow::InWindow},
    {u"Full", u"overlapped", PlayWindow::FullScreen},
    {u"Max", u"overlapped", PlayWindow::Maximised},
}};
inline const WindowModeRow& windowModeRow(WindowMode m) { return kWindowModes[std::size_t(m)]; }

// The play mode of the mode option with this index (Repeat, Shuffle, A⇒B, A⇔B, Macro).
inline PlayMode playModeOfOption(int index) {
  return index == 1 ? kShuffle : index == 0 ? kRepeat : PlayMode(index - 1);
}

struct PlaybackState {
  LoopState loopState = kIdle;
  DeviceState deviceState = kNothingOpen;
  bool quit = false;             // main window unloaded
  qint32 length = 0;             // frames
  float frameRate = 0;           // frames per second
  qint32 position = 0;           // frames, last "status position"
  QString lastMode;              // last "status mode" reply
  bool forward = true;
  qint32 a = 0;                  // play range, frames
  qint32 b = 0;
  PlayMode playMode = kRepeat;
  WindowMode windowMode = kFixed;
  bool screenSaver = false;
  bool thumbnail = false;
  std::optional<QDateTime> powerOffTime;  // screen saver: when to switch off
  int exitCode = 0;                       // status of the process when the loop is left
};

}  // namespace player
