// Shows the turning title at a few steps of one turn, for a look by eye:
//   xvfb-run -a build/bin/rot_title_demo [title1 title2]
// The window stays until it is closed (or for --seconds N).
#include "common/Rot_sub.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  int seconds = 0;
  if (const qsizetype at = args.indexOf("--seconds"); at >= 0 && at + 1 < args.size()) {
    seconds = args[at + 1].toInt();
    args.remove(at, 2);
  }
  common::Rot_State s;
  s.title1 = args.value(0, QStringLiteral("Quorvix"));
  s.title2 = args.value(1, QStringLiteral("ﾌﾟﾚｰﾔｰ!!"));
  s.left = 4;
  s.top = 4;

  QWidget window;
  window.setWindowTitle(QStringLiteral("turning title"));
  auto* layout = new QVBoxLayout(&window);
  QWidget surface;
  surface.resize(44 * 8 + 16, 56);
  s.display = &surface;
  int tick = 0;
  for (const int stop : {8, 15, 20, 31, 44, 63}) {
    while (tick < stop) {
      common::Rot_Tick(s);
      ++tick;
    }
    auto* label = new QLabel(&window);
    label->setPixmap(QPixmap::fromImage(s.surface));
    label->setToolTip(QStringLiteral("tick %1, angle %2").arg(tick).arg(double(s.angle)));
    layout->addWidget(new QLabel(QStringLiteral("tick %1").arg(tick), &window));
    layout->addWidget(label);
  }
  window.show();
  if (seconds > 0) QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
  return app.exec();
}
