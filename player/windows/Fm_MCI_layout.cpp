// Window modes, the folding panel, the file-list drawer and the window's size around the video.
#include "player/parts/Transport.h"
#include "player/parts/WindowSize.h"
#include "player/windows/Fm_MCI.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QWindow>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWindowStateChangeEvent>

using namespace Qt::Literals::StringLiterals;

namespace player {
namespace {

// resetView lays the window out around this size while no video is shown.
constexpr QSize kIdleVideo{320, 240};
constexpr int kHandleWidth = 8;     // the file list starts this far right of the handle's left

}  // namespace

// Creates the fold buttons, the drawer handle and the window mode options. Most positions come
// later: set_window_size places the buttons and Frame4, and placeFileList places the handle. Only
// the options inside Frame4 get their final places here.
void Fm_MCI::buildLayoutControls() {
  for (int i = 0; i < 2; ++i) {
    Cmd_SMALL[i] = new QPushButton(u"▼"_s, this);
    nameControl(Cmd_SMALL[i], u"Cmd_SMALL(%1)"_s.arg(i), i == 0 ? u"パネル"_s : u"取込みパネル"_s);
    connect(Cmd_SMALL[i], &QPushButton::clicked, this, [this, i] { Cmd_SMALL_Click(i); });
  }
  Cmd_SMALL[0]->setToolTip(u"ﾊﾟﾈﾙ(V)"_s);
  Pic_HIKIDASI = new QWidget(this);
  nameControl(Pic_HIKIDASI, u"Pic_HIKIDASI"_s, u"ファイル一覧の引出し"_s);
  Pic_HIKIDASI->setCursor(Qt::SplitHCursor);
  Pic_HIKIDASI->setAutoFillBackground(true);
  Pic_HIKIDASI->setBackgroundRole(QPalette::Button);
  // With tracking on, moves arrive with no button held too, so drawerMoved is told on each one
  // whether the left button is down.
  Pic_HIKIDASI->setMouseTracking(true);
  // The handle is a plain QWidget; its mouse handling and its picture live in eventFilter below.
  Pic_HIKIDASI->installEventFilter(this);
  Pic_HIKIDASI->setGeometry(0, 0, kHandleWidth, 20);  // its place follows the first layout

  Frame4 = new QGroupBox(u"WINDOW"_s, this);
  nameControl(Frame4, u"Frame4"_s);
  const QString tips4[] = {u"固定表示"_s, u"可変ｻｲｽﾞ"_s,
                           u"ﾌﾙｽｸﾘｰﾝ表示／ｸﾘｯｸで停止。ｶｰｿﾙが表示されなくなったら右ｸﾘｯｸ。"_s,
                           u"可変"_s};
  for (int i = 0; i < 4; ++i) {
    Opt_WIN[i] = new QRadioButton(QString::fromUtf16(kWindowModes[i].caption), Frame4);
    nameControl(Opt_WIN[i], u"Opt_WIN(%1)"_s.arg(i));
    Opt_WIN[i]->setToolTip(tips4[i]);
    // Rows are 18 pixels apart: the last one starts at 16 + 3 * 18 = 70 and ends at 88, within the
    // 94 pixels set_window_size gives Frame4.
    Opt_WIN[i]->setGeometry(6, 16 + i * 18, 86, 18);
    // toggled, not clicked: an option chosen by the keyboard or through the accessibility bus
    // acts as a click does, and a click acts once.
    connect(Opt_WIN[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) Opt_WIN_Click(i);
    });
  }
}

// The state flips before the layout call because set_window_size reads both entries of panel_: 0
// is the main panel, 1 the capture part.
void Fm_MCI::Cmd_SMALL_Click(int index) {
  panel_[index] = !panel_[index];
  Cmd_SMALL[index]->setText(panel_[index] ? u"▲"_s : u"▼"_s);
  set_window_size(0);
  if (!play.screenSaver) Pic_POSP->setFocus();
}

// The option's index is cast straight to WindowMode, so the order of the radio buttons, of
// kWindowModes and of the enumerators must stay the same.
void Fm_MCI::Opt_WIN_Click(int index) {
  const auto mode = WindowMode(index);
  // Capturing works only while the video is drawn inside the window.
  Frame3->setEnabled(mode == kFixed);
  // In kMax the save button and the file name keep the enabled state they had; Frame3 is still
  // switched off above.
  if (mode != kMax) {
    Cmd_SAVE->setEnabled(mode == kFixed);
    Tex_BMP->setEnabled(mode == kFixed);
  }
  pb_.setWindowMode(mode);
}

// setChecked(true) on an option that is already checked emits no toggled signal, so the handler is
// called directly then. Otherwise the signal calls it. Either way it runs once.
void Fm_MCI::chooseWindowMode(int index) {
  if (Opt_WIN[std::size_t(index)]->isChecked()) Opt_WIN_Click(index);
  else Opt_WIN[std::size_t(index)]->setChecked(true);
}

void Fm_MCI::selectFixedWindow() { chooseWindowMode(kFixed); }

// The showNormal() below causes a second state change; it ends at this test because the window is
// no longer maximized.
void Fm_MCI::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange || !isMaximized()) return;
  // Maximising the player means full-screen playing; the window keeps its own size.
  QTimer::singleShot(0, this, [this] {
    // The zero timer lets the current state change finish first. The normal state is restored
    // before the mode is chosen, since set_window_size does nothing while the window is maximized.
    showNormal();
    chooseWindowMode(kFull);
  });
}

// The size is kept in videoSize_ so that a later fold or unfold lays the window out around the
// same picture.
void Fm_MCI::layoutVideo(QSize v) {
  videoSize_ = v;
  Pic1->resize(v);
  Pic2->setPictureSize(v);
  set_window_size(0);
}

void Fm_MCI::set_window_size(int) {
  if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
  WindowSizeInput in;
  in.video = videoSize_;
  in.panelOpen = panel_[0];
  in.captureOpen = panel_[1];
  in.frame = frameGeometry();
  const QRect inner = geometry();
  in.decoration = QMargins(inner.left() - in.frame.left(), inner.top() - in.frame.top(),
                           in.frame.right() - inner.right(), in.frame.bottom() - inner.bottom());
  QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  in.available = s ? s->availableGeometry() : QRect(0, 0, 1 << 15, 1 << 15);
  const WindowSize out = player::set_window_size(in);

  const int w = out.client.width();
  const int p = out.barTop;
  Pic_BASE->setVisible(out.videoArea);
  Pic_BASE->setGeometry(0, 0, w, p);
  Pic1->setGeometry(out.video);
  Pic2->move(out.video.topLeft());

  Pic_POS->setGeometry(0, p, w, panel::kBarHeight);
  const int row = p + panel::kButtonsTop;
  Chk_PLAY->setGeometry(4, row, 26, 22);
  Cmd_MAKI[0]->setGeometry(32, row, 26, 22);
  Cmd_MAKI[1]->setGeometry(60, row, 26, 22);
  Cmd_SMALL[0]->setGeometry(w - 26, row, 26, 22);
  const int posWidth = positionLabelWidth();
  Lab_POS->setGeometry(Cmd_SMALL[0]->x() - posWidth - 2, row, posWidth, 22);
  Lab_CMT->setGeometry(90, row, Lab_POS->x() - 2 - 90, 22);

  const int t = p + panel::kSectionTop;
  Frame1->setGeometry(4, t, 96, 112);
  Frame4->setGeometry(104, t, 96, 94);
  Cmd_SMALL[1]->setGeometry(174, t + 96, 26, 18);
  Cmd_AB[0]->setGeometry(204, t + 4, 26, 22);
  Lab_AB[0]->setGeometry(232, t + 4, 70, 22);
  Cmd_AB[1]->setGeometry(204, t + 30, 26, 22);
  Lab_AB[1]->setGeometry(232, t + 30, 70, 22);
  Cmd_AB_SAVE->setGeometry(204, t + 56, 50, 22);
  Cmd_DEL->setGeometry(256, t + 56, 46, 22);
  Check_TMR->setGeometry(204, t + 82, 110, 22);
  Tex_AVI->setGeometry(4, t + 116, 226, 22);
  Cmd_FILE->setGeometry(234, t + 116, 80, 22);
  Frame5->setGeometry(4, t + 142, 150, 46);
  Frame2->setGeometry(158, t + 142, 150, 64);
  Frame3->setGeometry(4, t + 210, 300, 96);

  File1->move(File1->x(), t);
  if (out.fileListHeight) File1->resize(File1->width(), *out.fileListHeight);
  const bool resized = out.client != size();
  resize(out.client);
  if (resized || out.framePos != in.frame.topLeft()) placeFrame(out.framePos);
  placeFileList();
}

void Fm_MCI::placeFrame(QPoint framePos) {
  QWindow* w = windowHandle();
  if (!w || !isVisible()) {
    move(framePos);
    return;
  }
  // A new size goes to the window system with the window's own corner, without its frame, as
  // last reported. Until the window manager has framed a newly shown window that corner is where
  // the frame was asked to be, and the window would rise by its title bar at every start: the
  // frame's place goes after every size.
  w->setFramePosition(framePos);
}

int Fm_MCI::positionLabelWidth() const {
  // The design's width, or the widest text the open video can show, every digit as wide as the
  // font's widest.
  const QFontMetrics m(Lab_POS->font());
  int digit = 0;
  for (char c = '0'; c <= '9'; ++c) digit = std::max(digit, m.horizontalAdvance(QChar::fromLatin1(c)));
  int widest = 86;
  QStringList texts{Lab_POS->text()};
  if (play.deviceState >= kOpenStopped) texts += longestPositionTexts(play.length, play.frameRate);
  for (const QString& text : texts) {
    int w = 0;
    for (const QChar c : text) w += c.isDigit() ? digit : m.horizontalAdvance(c);
    widest = std::max(widest, w + 2 * Lab_POS->margin() + 4);
  }
  return widest;
}

// The furthest right the handle may be dragged: just past the timer box. With the places set above
// that is 204 + 110 + 4 = 318. It reads the live geometry, so it is meaningful only after a
// layout.
int Fm_MCI::drawerLimit() const { return Check_TMR->x() + Check_TMR->width() + 4; }

// The handle's x decides where the drawer starts, and File1's y and height decide the rest.
// List_FILE1 gets the same rectangle as File1, so either list can be shown in that spot.
void Fm_MCI::placeFileList() {
  const int left = Pic_HIKIDASI->x();
  File1->setGeometry(left + kHandleWidth, File1->y(),
                     fileListWidth(width(), left, std::max(File1->width(), 20)), File1->height());
  List_FILE1->setGeometry(File1->geometry());
  Pic_HIKIDASI->setGeometry(left, File1->y(), kHandleWidth, File1->height());
  // Raising puts a widget on top of its siblings, so the handle covers the panel and the lists end
  // up above the handle.
  Pic_HIKIDASI->raise();
  File1->raise();
  List_FILE1->raise();
}

// x is measured inside the handle, which itself moves during the drag, so drawer_ also gets the
// handle's present place. The lists then follow the handle.
void Fm_MCI::drawerMoved(int x, bool leftHeld) {
  Pic_HIKIDASI->move(drawer_.move(x, leftHeld, Pic_HIKIDASI->x(), drawerLimit()),
                     Pic_HIKIDASI->y());
  placeFileList();
}

// ---- the video's own window ----

void Fm_MCI::placeUnderVideoWindow(const QString& videoWindowTitle) {
  // The device's window of the "Window" mode is a window of this program, titled with the
  // video's file name.
  QWidget* found = nullptr;
  // The loop runs to the end, so the last visible window with the title wins. With no match, found
  // stays null and the previous window is let go.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != this && w->isVisible() && w->windowTitle() == videoWindowTitle) found = w;
  if (videoWindow_ != found) {
    if (videoWindow_) videoWindow_->removeEventFilter(this);
    videoWindow_ = found;
    // The window manager places it after it is shown, and the user may move or size it: the
    // player follows.
    if (found) found->installEventFilter(this);
  }
  // Runs for an unchanged window as well, so a repeated call still brings the player to it.
  followVideoWindow();
}

void Fm_MCI::followVideoWindow() {
  if (!videoWindow_ || !videoWindow_->isVisible() || play.windowMode != kWindow) return;
  if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
  QScreen* s = videoWindow_->screen() ? videoWindow_->screen() : QGuiApplication::primaryScreen();
  if (!s) return;
  placeFrame(placeUnderVideo(videoWindow_->frameGeometry(), frameGeometry(), s->availableGeometry()));
}

// Serves two watched objects. The video window's moves and resizes are only observed and go on to
// that window; the handle's mouse and paint events are dealt with here and stop here.
bool Fm_MCI::eventFilter(QObject* watched, QEvent* event) {
  if (watched == videoWindow_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
    followVideoWindow();
  if (watched != Pic_HIKIDASI) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* m = static_cast<QMouseEvent*>(event);
      // Remembers where inside the handle it was grabbed. Presses of other buttons are swallowed
      // without starting a drag.
      if (m->button() == Qt::LeftButton) drawer_.press(int(m->position().x()));
      return true;
    }
    case QEvent::MouseMove: {
      auto* m = static_cast<QMouseEvent*>(event);
      drawerMoved(int(m->position().x()), m->buttons() & Qt::LeftButton);
      return true;
    }
    case QEvent::MouseButtonRelease:
      drawer_.release();
      return true;
    case QEvent::Paint:
      paintGrip();
      // Returning true keeps the event from the handle's own paint handler.
      return true;
    default:
      return false;
  }
}

// Draws two upright ridges, light at x = 1 and 4 and dark at x = 3 and 6. Qt lets a widget be
// painted only during its own paint event, so call this from the Paint case alone and use update()
// elsewhere.
void Fm_MCI::paintGrip() {
  QPainter g(Pic_HIKIDASI);
  const int h = Pic_HIKIDASI->height();
  g.setPen(Qt::white);
  g.drawLine(1, 1, 1, h - 1);
  g.drawLine(4, 1, 4, h - 1);
  g.drawLine(1, 1, 6, 1);
  g.setPen(palette().color(QPalette::Dark));
  g.drawLine(3, 1, 3, h - 1);
  g.drawLine(6, 1, 6, h - 1);
  g.drawLine(2, h - 2, 3, h - 2);
  g.drawLine(5, h - 2, 6, h - 2);
}

// winId() creates a native window for Pic1 if it has none yet.
qint64 Fm_MCI::videoWindowHandle() { return static_cast<qint64>(Pic1->winId()); }

void Fm_MCI::hideVideo() { Pic1->hide(); }

// The window shrinks to the idle size and the title starts turning only in the fixed mode with
// both titles present, and not as a screen saver or thumbnail. Otherwise the window keeps its size
// and only the picture disappears.
void Fm_MCI::resetView() {
  Chk_PLAY->setEnabled(false);
  Pic1->hide();
  if (play.windowMode == kFixed && !titles_[0].isEmpty() && !titles_[1].isEmpty() &&
      !play.screenSaver && !play.thumbnail) {
    layoutVideo(kIdleVideo);
    idleTitle_ = true;
    Timer1->start();
  }
}

}  // namespace player
