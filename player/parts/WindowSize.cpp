/*
 * Computes rectangles and offsets from plain numbers and touches no widget. set_window_size()
 * first places the video and the bar under it, then cuts the client area to the screen, and last
 * moves the decorated frame into view. DrawerDrag alone keeps state: the grab point and the
 * handle's last left edge, carried from one move to the next.
 */
#include "player/parts/WindowSize.h"

#include <algorithm>

namespace player {

WindowSize set_window_size(const WindowSizeInput& in) {
  WindowSize out;
  const QSize v = in.video;
  const int width = v.width() > 320 ? v.width() : panel::kIdleWidth;
  // A video 200 wide starts at (340 - 200) / 2 = 70; one wider than 320 starts at the left edge.
  const int left = v.width() > 320 ? 0 : (panel::kIdleWidth - v.width()) / 2;
  if (v.height() > 240) {
    out.video = QRect(left, 0, v.width(), v.height());
    out.barTop = v.height();
  } else if (v.height() >= 10) {
    out.video = QRect(left, (panel::kIdleHeight - v.height()) / 2, v.width(), v.height());
    out.barTop = panel::kIdleHeight;
  } else {
    out.video = QRect(left, 0, v.width(), v.height());
    out.videoArea = false;
    out.barTop = 0;
  }
  const int bottom = !in.panelOpen     ? panel::kButtonsBottom
                     : !in.captureOpen ? panel::kSectionBottom
                                       : panel::kCaptureBottom;
  const QMargins& d = in.decoration;
  const QSize room(in.available.width() - d.left() - d.right(),
                   in.available.height() - d.top() - d.bottom());
  out.client = QSize(std::min(width, room.width()), std::min(out.barTop + bottom, room.height()));
  const QSize frame = out.client.grownBy(d);

  const QRect& a = in.available;
  int x = in.frame.x();
  int y = in.frame.y();
  if (in.panelOpen) {
    const int listHeight = out.client.height() - (out.barTop + panel::kSectionTop) - 1;
    if (listHeight > 20) out.fileListHeight = listHeight;
    if (y + frame.height() > a.bottom() + 1) y = a.bottom() + 1 - frame.height();
  }
  // The title bar stays where the user can reach it: on the available screen.
  y = std::clamp(y, a.top(), std::max(a.top(), a.bottom() + 1 - frame.height()));
  // std::clamp needs a low bound that is not above the high one, hence the max for a frame larger
  // than the screen.
  x = std::clamp(x, a.left(), std::max(a.left(), a.right() + 1 - frame.width()));
  out.framePos = QPoint(x, y);
  return out;
}

int fileListWidth(int windowWidth, int handleLeft, int oldWidth) {
  const int w = windowWidth - (handleLeft + 8) - 4;
  return w > 20 ? w : oldWidth;
}

QPoint placeUnderVideo(const QRect& videoFrame, const QRect& mainFrame, const QRect& available) {
  int top = videoFrame.top() + videoFrame.height() - 2;
  top = std::max(std::min(top, available.bottom() + 1 - mainFrame.height()), available.top());
  int left = mainFrame.left();
  left = std::max(std::min(left, available.right() + 1 - mainFrame.width()), available.left());
  return {left, top};
}

int DrawerDrag::move(int x, bool leftHeld, int handleLeft, int limit) {
  if (!start_) start_ = handleLeft;
  if (leftHeld && grab_ >= 0 && x != grab_) {
    const int next = handleLeft + x - grab_;
    if (next > 2 && next <= limit) handleLeft = next;
    // With the handle at 50 and grabbed at 3, x = 8 gives 55: a move right by more than 2 from
    // under 100 snaps to the limit and ends the drag.
    if (*start_ < 100 && handleLeft > *start_ + 2) {
      handleLeft = limit;
      grab_ = -1;
    }
  }
  start_ = handleLeft;
  return handleLeft;
}

}  // namespace player
