#pragma once
// A picture box: a widget with a drawing surface of platform::gdi (its "device context").
#include <QWidget>

namespace player {

class PictureBox : public QWidget {
  Q_OBJECT
 public:
  explicit PictureBox(QWidget* parent);
  ~PictureBox() override;
  int hdc() const { return hdc_; }
  // Size of the surface and of the widget, pixels.
  void setPictureSize(QSize size);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  int hdc_ = 0;
};

}  // namespace player
