#pragma once
// The screen-saver window: in "/S" the black window behind the playing video ("Screen Saver
// Back"), in "/P" the colour-cycling "Quorvix Ver." picture inside the host's preview window.
#include "player/parts/SaverPreview.h"
#include "platform/machine.h"

#include <QWidget>

class QLabel;
class QTimer;

namespace player {

class Form_SSVR : public QWidget {
  Q_OBJECT
 public:
  enum class Mode { Saver, Preview };
  Form_SSVR(Mode mode, platform::Machine& machine = platform::realMachine());

  // Shows the window filling the X window host (another program's); false when host is not a
  // window.
  bool showInside(quint64 host);

  QLabel* Label1;
  QTimer* Timer1;

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void Timer1_Timer();
  Mode mode_;
  platform::Machine& machine_;
  PreviewColour colour_;
};

}  // namespace player
