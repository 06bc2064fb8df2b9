/*
 * Paints the Screen's current picture over a whole widget, black when there is none, and passes
 * mouse presses to a callback.
 */
#include "platform/mci/window.h"

#include <QPainter>

#include "platform/gdi.h"
#include "platform/mci/device.h"

namespace platform::mci {

VideoView::VideoView(std::shared_ptr<Screen> screen, QWidget* parent)
    : QWidget(parent), screen_(std::move(screen)) {
  // Qt then erases nothing beforehand, so each branch of paintEvent must cover the whole widget.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void VideoView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QImage img = screen_->image();
  if (img.isNull()) {
    p.fillRect(rect(), Qt::black);
  } else if (img.size() == size()) {
    p.drawImage(0, 0, img);
  } else {
    p.drawImage(0, 0, gdi::stretchNearest(img, size()));
  }
}

void VideoView::mousePressEvent(QMouseEvent*) {
  if (onClick) onClick();
}

}  // namespace platform::mci
