#pragma once
// The widget that shows a device's picture, scaled to the widget (nearest neighbour).
#include <QWidget>
#include <functional>
#include <memory>

namespace platform::mci {

class Screen;

class VideoView : public QWidget {
  Q_OBJECT
 public:
  VideoView(std::shared_ptr<Screen> screen, QWidget* parent);
  // Called on a click (full screen: a click stops playing).
  std::function<void()> onClick;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;

 private:
  std::shared_ptr<Screen> screen_;
};

}  // namespace platform::mci
