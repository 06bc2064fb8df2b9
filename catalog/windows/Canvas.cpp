/*
 * Keeps an off-screen picture that callers draw into and copies it to the widget on each paint.
 * clear and print change the picture and ask for a repaint. Growing the widget enlarges the
 * picture and keeps what was drawn.
 */
#include "catalog/windows/Canvas.h"

#include <QPainter>
#include <QResizeEvent>

namespace catalog {

namespace {
const QColor kBackground(0x80, 0x80, 0x80);
}

Canvas::Canvas(QWidget* parent) : QWidget(parent) {
  // Qt no longer erases the widget first, so paintEvent has to cover all of it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
}

void Canvas::clear() {
  if (picture_.size() != size()) picture_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  picture_.fill(kBackground);
  printed_.clear();
  update();
}

void Canvas::print(int x, int y, const QString& text) {
  if (picture_.isNull()) clear();
  QPainter p(&picture_);
  p.setPen(Qt::black);
  const QFontMetrics fm(font());
  // drawText takes the baseline; adding the ascent makes y the top edge.
  p.drawText(QPoint(x, y + fm.ascent()), text);
  printed_ = text;
  update();
}

void Canvas::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), kBackground);
  if (!picture_.isNull()) p.drawImage(0, 0, picture_);
}

void Canvas::resizeEvent(QResizeEvent* e) {
  if (picture_.isNull() || e->size().width() > picture_.width() ||
      e->size().height() > picture_.height()) {
    // Each side takes the larger value: a 100x50 picture in an 80x90 widget becomes 100x90.
    QImage bigger(e->size().expandedTo(picture_.size()).expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    bigger.fill(kBackground);
    if (!picture_.isNull()) QPainter(&bigger).drawImage(0, 0, picture_);
    picture_ = bigger;
  }
  QWidget::resizeEvent(e);
}

}  // namespace catalog
