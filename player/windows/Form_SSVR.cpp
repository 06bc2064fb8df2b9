/*
 * Picks its behaviour from the mode at construction: Saver leaves Timer1 stopped, so the window
 * stays black, while Preview starts it to step the background colour and lets the mouse resize the
 * caption.
 */
#include "player/windows/Form_SSVR.h"

#include "player/windows/Controls.h"
#include "platform/windows.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

using namespace Qt::Literals::StringLiterals;

namespace player {

Form_SSVR::Form_SSVR(Mode mode, platform::Machine& machine) : mode_(mode), machine_(machine) {
  setObjectName(u"Form_SSVR"_s);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::black);
  setPalette(pal);
  Label1 = new QLabel(u"Quorvix"_s, this);
  nameControl(Label1, u"Label1"_s);
  Label1->setAlignment(Qt::AlignCenter);
  QFont font(u"Times New Roman"_s);
  font.setPointSize(12);
  Label1->setFont(font);
  Timer1 = new QTimer(this);
  Timer1->setObjectName(u"Timer1"_s);
  Timer1->setInterval(70);
  connect(Timer1, &QTimer::timeout, this, &Form_SSVR::Timer1_Timer);
  if (mode == Mode::Saver) {
    setWindowTitle(u"Screen Saver Back"_s);
    Label1->hide();
    setCursor(Qt::BlankCursor);
  } else {
    setMouseTracking(true);
    Label1->setText(Label1->text() + u"  Ver."_s + QStringLiteral(QUORVIX_VERSION));
    Timer1->start();
  }
}

// Fails for a zero handle, a rectangle that cannot be read or an empty one. winId() has to come
// first, because it creates the native window that windowHandle() returns. Positions are relative
// to the host once it is the parent, hence the corner 0, 0.
bool Form_SSVR::showInside(quint64 host) {
  const auto h = static_cast<platform::windows::Handle>(host);
  const auto rect = h ? platform::windows::windowRect(h) : std::nullopt;
  if (!rect || rect->right <= rect->left || rect->bottom <= rect->top) return false;
  winId();
  windowHandle()->setParent(QWindow::fromWinId(h));
  setGeometry(0, 0, rect->right - rect->left, rect->bottom - rect->top);
  Label1->setGeometry(QWidget::rect());
  show();
  return true;
}

void Form_SSVR::Timer1_Timer() {
  QPalette pal = palette();
  pal.setColor(QPalette::Window, colour_.step([this] { return machine_.random(); }));
  setPalette(pal);
}

// The font grows as the mouse goes right: in a window 200 wide, x = 100 gives 100 * 70 / 200 + 3 =
// 38 points, and x = 0 gives 3.
void Form_SSVR::mouseMoveEvent(QMouseEvent* event) {
  if (mode_ != Mode::Preview || width() <= 0) return;
  QFont font = Label1->font();
  font.setPointSize(int(event->position().x() * 70 / width()) + 3);
  Label1->setFont(font);
}

}  // namespace player
