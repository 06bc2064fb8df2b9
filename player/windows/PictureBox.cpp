/*
 * Keeps one platform::gdi surface for the widget's whole life and copies its image to the widget
 * on each paint.
 */
#include "player/windows/PictureBox.h"

#include "platform/gdi.h"

#include <QPainter>

namespace player {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
  hdc_ = platform::gdi::registerSurface(QSize(1, 1));
  setAttribute(Qt::WA_NativeWindow);  // the device needs a real window handle as parent
}

PictureBox::~PictureBox() { platform::gdi::unregisterSurface(hdc_); }

// Surface and widget change together, so the image drawn at 0, 0 matches the widget's area.
void PictureBox::setPictureSize(QSize size) {
  platform::gdi::resizeSurface(hdc_, size);
  resize(size);
}

void PictureBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(QPoint(0, 0), platform::gdi::surfaceImage(hdc_));
}

}  // namespace player
