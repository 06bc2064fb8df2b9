#pragma once
// The main window's size around the video, and the file-list drawer's handle. Pixels
// throughout; the window's client area is what the layout fills, the decoration (title bar
// and borders) comes from the window manager.
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

namespace player {

// The design of the strips under the video, as offsets from the top of the position bar.
namespace panel {
inline constexpr int kIdleWidth = 340;      // video area when the video is at most 320 wide
inline constexpr int kIdleHeight = 260;     // ... and at most 240 high
inline constexpr int kBarHeight = 12;       // Pic_POS
inline constexpr int kButtonsTop = 14;      // the row of Chk_PLAY ... Cmd_SMALL 0
inline constexpr int kButtonsBottom = 36;   // bottom of Cmd_SMALL 0: the closed panel's end
inline constexpr int kSectionTop = 40;      // Frame4 and the file list
inline constexpr int kSectionBottom = 246;  // bottom of Frame2: the open panel's end
inline constexpr int kCaptureBottom = 346;  // bottom of Frame3: the capture section's end
}  // namespace panel

struct WindowSizeInput {
  QSize video;             // Pic1 in pixels; under 10 high: no picture
  bool panelOpen = false;  // panel flag 0
  bool captureOpen = false;  // panel flag 1
  QRect frame;             // the window with its decoration, global
  QMargins decoration;     // decoration around the client area
  QRect available;         // the screen's available geometry
};

struct WindowSize {
  QRect video;              // Pic1 (and Pic2) in the client area
  bool videoArea = true;    // Pic_BASE shown
  int barTop = 0;           // top of Pic_POS: the panel starts here
  QSize client;
  QPoint framePos;          // the window's top-left with its decoration
  std::optional<int> fileListHeight;  // the file list's new height, when it changes
};

// Lays the window out around the video. The window's top and its title bar stay on the
// available screen, and the window is no larger than it.
WindowSize set_window_size(const WindowSizeInput& in);

// The file list right of the drawer handle: its width in a window this wide, or the old width
// when the new one would be 20 pixels or less.
int fileListWidth(int windowWidth, int handleLeft, int oldWidth);

// Window mode "Window": the main window's top-left (with its decoration) under the video's own
// window. Its top goes to the video window's bottom row less one; then the whole window is kept
// on the available screen (moved up, or in from a side, as far as needed; its top never above
// the screen's).
QPoint placeUnderVideo(const QRect& videoFrame, const QRect& mainFrame, const QRect& available);

// Dragging the drawer handle. x is in the handle's own coordinates.
class DrawerDrag {
 public:
  void press(int x) { grab_ = x; }
  void release() { grab_ = -1; }
  // The handle's new left edge. limit: right edge of the sleep-timer box plus 4 pixels.
  int move(int x, bool leftHeld, int handleLeft, int limit);
  bool dragging() const { return grab_ >= 0; }

 private:
  int grab_ = -1;
  std::optional<int> start_;  // the handle's left at the previous move
};

}  // namespace player
