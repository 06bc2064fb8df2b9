// Play and stop, the position bar, speed, volume, the play modes and the window's keys.
#include "common/File_Manage.h"
#include "common/PlayerInfo.h"
#include "common/Rot_sub.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/program.h"
#include "player/engine/Numbers.h"
#include "player/engine/Settings.h"
#include "player/parts/Keys.h"
#include "player/parts/Transport.h"
#include "player/windows/Fm_MCI.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace player {

// Keys, the wheel and the middle button reach the window whichever of its widgets has the
// focus; the position bar's mouse and painting.
class Fm_MCI::TransportInput : public QObject {
 public:
  // The window is the parent, so the filter is deleted with it and w_ cannot outlive its target.
  explicit TransportInput(Fm_MCI& w) : QObject(&w), w_(w) {}

  // Installed on the application, so it sees the events of every object in the program; those of
  // other windows, such as the macro editor, pass through untouched. Returning true ends an event
  // here, and the widget never receives it.
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != &w_) return false;
    switch (event->type()) {
      case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        return w_.Fm_MCI_KeyDown(k->key(), k->modifiers());
      }
      case QEvent::Wheel: {
        auto* e = static_cast<QWheelEvent*>(event);
        if (e->angleDelta().y() == 0) return false;  // a sideways wheel
        // Taking the turn here also keeps a scroll bar under the pointer from changing speed or
        // volume.
        w_.wheelTurned(e->angleDelta().y());
        return true;
      }
      case QEvent::MouseButtonDblClick: {
        // A double click on the picture, as desktop players take it.
        auto* m = static_cast<QMouseEvent*>(event);
        if (watched != w_.Pic1 || m->button() != Qt::LeftButton || !w_.Opt_WIN[kFull]->isEnabled()) return false;
        w_.toggleFullWindow();
        return true;
      }
      case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() == Qt::MiddleButton) {
          // click() flips the button and emits clicked, so Chk_PLAY_Click runs just as for a left
          // click. It does nothing while the button is disabled.
          w_.Chk_PLAY->click();
          return true;
        }
        if (watched == w_.Pic_POS || watched == w_.Pic_POSP) {
          w_.Pic_POS_MouseUp();
          return true;
        }
        if (watched == w_.Lab_POS && m->button() == Qt::LeftButton) {
          w_.Lab_POS_Click();
          return true;
        }
        for (int i = 0; i < 2; ++i)
          if (watched == w_.Lab_AB[i]) {
            w_.Lab_AB_MouseUp(i, m->button());
            return true;
          }
        return false;
      }
      case QEvent::MouseButtonPress:
        if (watched == w_.Pic_POS || watched == w_.Pic_POSP) {
          auto* m = static_cast<QMouseEvent*>(event);
          // A press on the thumb comes in the thumb's own coordinates. With the thumb at 100, a
          // press at its 5 becomes 105 on the bar.
          const QPoint at = widget->mapTo(w_.Pic_POS, m->position().toPoint());
          // The middle button must not start a drag: its release is taken above for play and stop
          // and would never reach Pic_POS_MouseUp to end it.
          if (m->button() != Qt::MiddleButton) w_.Pic_POS_MouseDown(at.x(), m->button());
          return true;
        }
        return false;
      case QEvent::MouseMove:
        if ((watched == w_.Pic_POS || watched == w_.Pic_POSP) &&
            (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)) {
          auto* m = static_cast<QMouseEvent*>(event);
          w_.Pic_POS_MouseMove(widget->mapTo(w_.Pic_POS, m->position().toPoint()).x());
          return true;
        }
        return false;
      case QEvent::Paint:
        if (watched == w_.Pic_POS) {
          // Painting is done here, within the bar's paint event, the only time a QPainter may draw
          // on a widget. Returning true replaces the widget's own painting.
          w_.paintPositionBar();
          return true;
        }
        return false;
      case QEvent::Show:
        // The keys work from the start: the thumb, not a text box, has the focus.
        if (watched == &w_ && !w_.play.screenSaver) w_.Pic_POSP->setFocus();
        return false;
      default:
        return false;
    }
  }

 private:
  Fm_MCI& w_;
};

void Fm_MCI::buildTransportControls() {
  // A toggle button showing its picture: down while playing.
  Chk_PLAY = new QPushButton(this);
  Chk_PLAY->setCheckable(true);
  nameControl(Chk_PLAY, u"Chk_PLAY"_s, u"再生/停止"_s);
  Chk_PLAY->setToolTip(u"再生/停止(Space)"_s);
  Chk_PLAY->setText(u"▶"_s);
  connect(Chk_PLAY, &QPushButton::clicked, this, [this] { Chk_PLAY_Click(); });
  for (int i : {0, 1, 4, 5, 8, 9}) {
    Pic_BTN[i] = new QLabel(this);
    nameControl(Pic_BTN[i], u"Pic_BTN(%1)"_s.arg(i), u"ボタン画像"_s);
    Pic_BTN[i]->hide();
  }
  Pic_BTN[0]->setText(u"▶"_s);
  Pic_BTN[1]->setText(u"■"_s);
  const QString maki[] = {u"巻戻再生"_s, u"早送再生"_s};
  const QString makiCaption[] = {u"◀◀"_s, u"▶▶"_s};
  for (int i = 0; i < 2; ++i) {
    Cmd_MAKI[i] = new QPushButton(makiCaption[i], this);
    nameControl(Cmd_MAKI[i], u"Cmd_MAKI(%1)"_s.arg(i), maki[i]);
    Cmd_MAKI[i]->setToolTip(maki[i]);
    Cmd_MAKI[i]->setEnabled(false);
  }
  Pic_POS = new QWidget(this);
  nameControl(Pic_POS, u"Pic_POS"_s, u"再生位置"_s);
  Pic_POS->setAutoFillBackground(true);
  Pic_POS->setBackgroundRole(QPalette::Mid);
  // A child of the bar, so its x is a bar coordinate. Its width of 12 is the amount barWidth()
  // takes off; change both together, along with the 6 in paintPositionBar.
  Pic_POSP = new QWidget(Pic_POS);
  nameControl(Pic_POSP, u"Pic_POSP"_s, u"再生位置のつまみ"_s);
  Pic_POSP->setGeometry(0, 0, 12, 12);
  // A plain QWidget takes no focus by default. Many handlers give it to the thumb afterwards, so
  // that the next keys do not land in a text field.
  Pic_POSP->setFocusPolicy(Qt::StrongFocus);
  Pic_POSP->setAutoFillBackground(true);
  Pic_POSP->setBackgroundRole(QPalette::Highlight);
  Lab_POS = new QLabel(this);
  nameControl(Lab_POS, u"Lab_POS"_s, u"位置"_s);
  spokenPos = new SpokenLabel(Lab_POS, u"位置"_s, kSpokenGapMs);

  Frame2 = new QGroupBox(u"SPEED"_s, this);
  nameControl(Frame2, u"Frame2"_s);
  const QString speeds[] = {u"0.5"_s, u"1"_s, u"2"_s, u"5"_s};
  const QString speedTips[] = {u"1/2ｽﾛｰ(0)"_s, u"標準速度(1)"_s, u"倍速(2)"_s, u"５倍速(5)"_s};
  for (int i = 0; i < 4; ++i) {
    Cmd_SPD[i] = new QPushButton(speeds[i], Frame2);
    nameControl(Cmd_SPD[i], u"Cmd_SPD(%1)"_s.arg(i));
    Cmd_SPD[i]->setToolTip(speedTips[i]);
    Cmd_SPD[i]->setGeometry(4 + i * 36, 16, 34, 22);
  }
  HScroll_SPD = new QScrollBar(Qt::Horizontal, Frame2);
  nameControl(HScroll_SPD, u"HScroll_SPD"_s, u"速度"_s);
  HScroll_SPD->setRange(1, 190);
  // Set before the signal is connected, so building the window does not send a speed back to the
  // engine.
  HScroll_SPD->setValue(pb_.speed());
  HScroll_SPD->setGeometry(4, 42, 100, 18);
  connect(HScroll_SPD, &QScrollBar::valueChanged, this, [this] { HScroll_SPD_Change(); });
  for (int i = 0; i < 4; ++i) {
    // The settings for 0.5, 1, 2 and 5 times. The scale bends at 100: going 50 below it halves the
    // speed, while going 10 above it doubles the speed.
    static constexpr int kSettings[] = {50, 100, 110, 140};
    connect(Cmd_SPD[i], &QPushButton::clicked, this, [this, i] { pb_.setSpeed(kSettings[i]); });
  }
  Lab_SPEED = new QLabel(u"1.00"_s, Frame2);
  nameControl(Lab_SPEED, u"Lab_SPEED"_s, u"速度"_s);
  Lab_SPEED->setGeometry(106, 42, 42, 18);

  Frame5 = new QGroupBox(u"VOLUME"_s, this);
  nameControl(Frame5, u"Frame5"_s);
  HScroll_VOL = new QScrollBar(Qt::Horizontal, Frame5);
  nameControl(HScroll_VOL, u"HScroll_VOL"_s, u"音量"_s);
  // The range comes before the value: a scroll bar starts with a maximum of 99 and would cut 100
  // down to it.
  HScroll_VOL->setRange(0, 100);
  HScroll_VOL->setValue(100);
  HScroll_VOL->setGeometry(4, 20, 70, 18);
  Lab_VOL = new QLabel(u"100"_s, Frame5);
  nameControl(Lab_VOL, u"Lab_VOL"_s, u"音量"_s);
  Lab_VOL->setGeometry(76, 20, 26, 18);
  connect(HScroll_VOL, &QScrollBar::valueChanged, this,
          [this] { HScroll_VOL_Change(HScroll_VOL->isSliderDown()); });
  Cmd_VOL_SAVE = new QPushButton(u"SAVE"_s, Frame5);
  nameControl(Cmd_VOL_SAVE, u"Cmd_VOL_SAVE"_s);
  Cmd_VOL_SAVE->setGeometry(104, 18, 42, 22);
  Cmd_VOL_SAVE->setEnabled(false);
  connect(Cmd_VOL_SAVE, &QPushButton::clicked, this, [this] { Cmd_VOL_SAVE_Click(); });
  for (int i = 0; i < 2; ++i) {
    // pressed and released, not clicked, because fast play lasts just as long as the button is
    // held.
    connect(Cmd_MAKI[i], &QPushButton::pressed, this, [this, i] { Cmd_MAKI_MouseDown(i); });
    connect(Cmd_MAKI[i], &QPushButton::released, this, [this, i] { Cmd_MAKI_MouseUp(i); });
  }

  Frame1 = new QGroupBox(u"MODE"_s, this);
  nameControl(Frame1, u"Frame1"_s);
  const QString next[] = {u"Repeat"_s, u"Shuffle"_s, u"A⇒B"_s, u"A⇔B"_s, u"Macro"_s};
  const QString nextTips[] = {u"繰り返し再生(R)"_s, u"ﾌｫﾙﾀﾞ内ｼｬｯﾌﾙ再生(S)"_s, u"A-B間順方向再生"_s,
                              u"A-B間往復再生"_s, u"ﾌﾟﾛｸﾞﾗﾑ制御"_s};
  for (int i = 0; i < 5; ++i) {
    Opt_NEXT[i] = new QRadioButton(next[i], Frame1);
    nameControl(Opt_NEXT[i], u"Opt_NEXT(%1)"_s.arg(i));
    Opt_NEXT[i]->setToolTip(nextTips[i]);
    Opt_NEXT[i]->setGeometry(6, 16 + i * 18, 86, 18);
    // toggled, not clicked: an option chosen by the keyboard or through the accessibility bus
    // acts as a click does, and a click acts once.
    connect(Opt_NEXT[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) Opt_NEXT_Click(i);
    });
  }
  Timer1 = new QTimer(this);
  Timer1->setObjectName(u"Timer1"_s);
  Timer1->setInterval(100);
  connect(Timer1, &QTimer::timeout, this, &Fm_MCI::Timer1_Timer);

  input_ = new TransportInput(*this);
  // Installed after the controls above exist, since the filter compares each event's target with
  // the bar, the thumb and the position label.
  qApp->installEventFilter(input_);
  // Any nonzero stored number counts as 1, so an odd value in the settings cannot produce a third
  // unit.
  unit_ = PositionUnit(int(settings::readNumber(settings::kTimeUnit)) != 0);
}

// Checking an option that is already checked emits no toggled signal, so its handler is called
// directly. Either way Opt_NEXT_Click runs once.
void Fm_MCI::choosePlayMode(int index) {
  if (Opt_NEXT[std::size_t(index)]->isChecked()) Opt_NEXT_Click(index);
  else Opt_NEXT[std::size_t(index)]->setChecked(true);
}

void Fm_MCI::Opt_NEXT_Click(int index) {
  pb_.setPlayMode(playModeOfOption(index), range_.playRange());
  // Shuffle (1) and macro (4) do not use the points, so their buttons and labels are hidden; the
  // other three modes show them.
  const bool rangeControls = index != 1 && index != 4;
  for (int i = 0; i < 2; ++i) {
    Cmd_AB[i]->setVisible(rangeControls);
    Lab_AB[i]->setVisible(rangeControls);
  }
  if (index == 4) {
    Cmd_AB_SAVE->setText(u"EDIT"_s);
    Cmd_AB_SAVE->setToolTip(u"マクロの編集"_s);
    // Must come before the click() further down, which does nothing on a disabled button.
    Cmd_AB_SAVE->setEnabled(true);
  } else {
    // The caption tells which job the button had. Only on leaving macro mode is it disabled; a
    // change between the other modes keeps unsaved points savable.
    if (Cmd_AB_SAVE->text() == u"EDIT"_s) Cmd_AB_SAVE->setEnabled(false);
    Cmd_AB_SAVE->setText(u"SAVE"_s);
    Cmd_AB_SAVE->setToolTip(u"AとBの値を保存(C)"_s);
  }
  Cmd_AB_SAVE->setVisible(index != 1);
  // placeFileList gives this list the same place as File1 and raises it above, so showing it
  // covers the file list during shuffle.
  List_FILE1->setVisible(index == 1);
  if (index == 4) {
    if (commentHome_ >= 0) Lab_CMT->move(commentHome_, Lab_CMT->y());
    if (play.deviceState >= kOpenStopped) {
      // The open video's macro goes to the editor and the runner; a video without one opens
      // the editor on a new one.
      if (!common::File_Exists(session.video.macroFile)) Cmd_AB_SAVE->click();
      loadMacro(session.video.macroFile);
      // The video is already running, so no click on the play button will come to start the macro.
      if (play.deviceState == kDevicePlaying) Mac_Play();
    }
  }
}

// ---- keys, wheel, middle button ----

bool Fm_MCI::typingInField() const {
  return qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr;
}

// Returns true when the key has a row in the table, which stops it from reaching the focused
// widget. The focus matters to the lookup, so typing in a field can be told apart from a command.
bool Fm_MCI::Fm_MCI_KeyDown(int key, Qt::KeyboardModifiers modifiers) {
  const KeyRow* row = findKey(key, modifiers, typingInField());
  if (!row) return false;
  // The table refers to a control by its object name. If a control is renamed without the table,
  // findChild gives null and the key is still taken but does nothing.
  QWidget* control = row->control[0] ? findChild<QWidget*>(QString::fromUtf16(row->control))
                                     : nullptr;
  // A key never presses a control the user could not press.
  const bool usable = control && control->isEnabled() && control->isVisibleTo(this);
  switch (row->action) {
    case KeyAction::Ignore:
      break;
    case KeyAction::TogglePlay:
    case KeyAction::Press:
    case KeyAction::ChooseOption:
      if (auto* b = qobject_cast<QAbstractButton*>(control); b && usable) b->click();
      break;
    case KeyAction::PreviousFile:
    case KeyAction::NextFile: {
      const int n = videos_.count();
      if (n < 2) break;
      // Going back is n - 1 steps forward, which avoids a negative remainder: with 5 files and the
      // first current, (0 + 4) % 5 gives 4, the last. With no current file the count starts from
      // 0.
      const int step = row->action == KeyAction::NextFile ? 1 : n - 1;
      selectFile((std::max(videos_.current(), 0) + step) % n);
      break;
    }
    case KeyAction::StepBack:
    case KeyAction::StepForward: {
      if (play.deviceState < kOpenStopped) break;
      // Read before pausing, so the step counts from the frame that was playing when the key
      // arrived.
      const qint32 at = pb_.position();
      pauseForStep();
      pb_.seekTo(arrowTarget(at, row->action == KeyAction::StepForward,
                            modifiers & Qt::ShiftModifier, modifiers & Qt::ControlModifier,
                            modifiers & Qt::AltModifier, play.frameRate, play.length));
      break;
    }
    case KeyAction::ToggleTimeUnit:
      Lab_POS_Click();
      break;
    case KeyAction::Speed:
      pb_.setSpeed(row->value);
      break;
    case KeyAction::ToggleFull:
      if (usable) toggleFullWindow();
      break;
  }
  return true;
}

// Leaving full screen goes to the fixed mode, not to the mode used before it.
void Fm_MCI::toggleFullWindow() { chooseWindowMode(Opt_WIN[kFull]->isChecked() ? kFixed : kFull); }

void Fm_MCI::wheelTurned(int delta) {
  // The delta is added even with no video open. A small turn may not complete a notch: it still
  // pauses the video below but moves nothing.
  const int notches = wheel_.add(delta);
  if (play.deviceState < kOpenStopped) return;
  pauseForStep();
  // Many notches in one turn of the event loop move the picture once: the owner merges the
  // seeks, and the position it gives counts the ones still to be made.
  if (notches != 0) pb_.seekTo(wheelTarget(pb_.position(), notches, play.length));
}

void Fm_MCI::pauseForStep() {
  if (play.deviceState == kDevicePlaying) {
    // Unticking by code emits no clicked signal, so the handler follows by hand. In macro mode
    // that handler stops the runner as well.
    Chk_PLAY->setChecked(false);
    Chk_PLAY_Click();
  }
}

void Fm_MCI::Lab_POS_Click() {
  if (play.deviceState < kOpenStopped) return;
  useUnit(unit_ == kFrames ? kMinutes : kFrames);
  // Stored as the number that buildTransportControls reads back at the next start.
  settings::write(settings::kTimeUnit, numberText(unit_));
}

// Position and range labels share the unit, so both are rewritten. With no video open only the
// choice is kept, and the labels follow later.
void Fm_MCI::useUnit(PositionUnit unit) {
  unit_ = unit;
  if (play.deviceState < kOpenStopped) return;
  showPosition(play.position, play.length);
  showRangeLabels();
}

// ---- speed and volume ----

void Fm_MCI::HScroll_SPD_Change() { pb_.setSpeed(HScroll_SPD->value()); }

void Fm_MCI::showSpeed(int setting) {
  // The value comes from the engine. Without the blocker the scroll bar would report it as a
  // user's change and call setSpeed again.
  const QSignalBlocker quiet(HScroll_SPD);
  HScroll_SPD->setValue(setting);
  Lab_SPEED->setText(speedText(setting));
}

void Fm_MCI::HScroll_VOL_Change(bool) { pb_.setVolume(HScroll_VOL->value()); }

void Fm_MCI::showVolume(int volume) {
  const QSignalBlocker quiet(HScroll_VOL);
  HScroll_VOL->setValue(volume);
  Lab_VOL->setText(QString::number(volume));
  // A volume shown here can be saved while a video is open. setVolume shows a value in the same
  // way but leaves SAVE disabled.
  Cmd_VOL_SAVE->setEnabled(play.deviceState >= kOpenStopped);
}

void Fm_MCI::Cmd_VOL_SAVE_Click() {
  if (play.deviceState < kOpenStopped) return;
  const QString info = session.video.infoFile;
  // The medium is tested first, so no write is tried where none can succeed. Both failures end in
  // the same message and leave SAVE enabled.
  const bool written =
      mediumWritable() &&
      common::playerinfo::writeVolume(info, platform::programBaseName(), pb_.volume());
  if (!written) {
    platform::dialogs::msgBox(u"『"_s + info + u"』は作成できません"_s);
    return;
  }
  Cmd_VOL_SAVE->setEnabled(false);
}

// ---- fast play while held ----

void Fm_MCI::Cmd_MAKI_MouseDown(int index) {
  if (play.deviceState != kPaused && play.deviceState != kDevicePlaying) return;
  Cmd_MAKI[index]->setText(index == 0 ? u"◀◀"_s : u"▶▶"_s);
  // Button 0 plays backwards, button 1 forwards. The speed then goes to five times through the
  // speed button's own click.
  pb_.fastPlay(index == 0);
  Cmd_SPD[3]->click();
}

void Fm_MCI::Cmd_MAKI_MouseUp(int) {
  if (play.deviceState != kPaused && play.deviceState != kDevicePlaying) return;
  // Releasing returns to the standard speed, whatever speed was set before the button was held.
  Cmd_SPD[1]->click();
  pb_.fastPlayDone();
  Pic_POSP->setFocus();
}

// ---- the position bar ----

int Fm_MCI::barWidth() const { return std::max(Pic_POS->width() - 12, 0); }

void Fm_MCI::Pic_POS_MouseDown(int x, Qt::MouseButton button) {
  if (play.deviceState != kPaused && play.deviceState != kDevicePlaying) return;
  // Taken before pause() can change the state. The value also marks a drag in progress: moves and
  // releases without it are ignored.
  dragState_ = play.deviceState;
  if (play.deviceState == kDevicePlaying) pb_.pause();
  // A right press leaves a mark at this place, which stays until resetPositionBar, and then seeks
  // like a left press.
  if (button == Qt::RightButton) barMark_ = x;
  Pic_POS_MouseMove(x);
  Pic_POSP->setFocus();
}

void Fm_MCI::Pic_POS_MouseMove(int x) {
  if (!dragState_) return;
  pb_.seekTo(frameAtBar(x, barWidth(), play.length));
}

void Fm_MCI::Pic_POS_MouseUp() {
  if (!dragState_) return;
  const DeviceState began = *dragState_;
  dragState_.reset();
  // Playing resumes only if the press interrupted it; a video paused before the drag stays paused
  // at the new frame.
  if (began == kDevicePlaying) {
    pb_.play(true);
    // setChecked does not run Chk_PLAY_Click, so the tick and the caption are set here without a
    // second call to play.
    Chk_PLAY->setChecked(true);
    Chk_PLAY->setText(u"■"_s);
  }
}
void Fm_MCI::Chk_PLAY_Click() {
  // A click has already flipped the button, so this is the wanted state, not the former one.
  const bool ticked = Chk_PLAY->isChecked();
  Chk_PLAY->setText(ticked ? u"■"_s : u"▶"_s);
  // With a video open in macro mode the runner decides what plays, so the button only starts or
  // stops it and the device actions below are skipped.
  if (play.playMode == kMacro && play.deviceState >= kOpenStopped) {
    pb_.runMacro();
    if (ticked) Mac_Play();
    else Mac_Stop();
    return;
  }
  switch (playButtonAction(play.deviceState, ticked)) {
    case PlayButtonAction::None:
      if (!ticked) pb_.callOffStart();  // unticked before the device started
      break;
    case PlayButtonAction::Open:
    case PlayButtonAction::Start:
    case PlayButtonAction::Resume:
      pb_.play();
      break;
    case PlayButtonAction::Pause:
      pb_.pause();
      break;
  }
}

// Changes the button's look only: no handler runs and the device is left alone. A caller that also
// wants the macro stopped does that itself, as releasePlayButton does.
void Fm_MCI::resetPlayButton() {
  Chk_PLAY->setChecked(false);
  Chk_PLAY->setText(u"▶"_s);
}

// Unlike resetPlayButton this acts as well: the handler starts playing, or the macro in macro
// mode.
void Fm_MCI::tickPlayButton() {
  Chk_PLAY->setChecked(true);
  Chk_PLAY_Click();
}

void Fm_MCI::showPosition(qint32 position, qint32 length) {
  // Written through the SpokenLabel built around Lab_POS, not to the label directly.
  spokenPos->setText(positionText(position, length, play.frameRate, unit_));
  Pic_POSP->move(barAtFrame(position, barWidth(), length), Pic_POSP->y());
}

void Fm_MCI::resetPositionBar() {
  Pic_POSP->move(0, Pic_POSP->y());
  barMark_.reset();
  // The mark is painted on the bar, not a widget, so clearing barMark_ shows only after a repaint.
  Pic_POS->update();
}

void Fm_MCI::setVolume(int volume) {
  const QSignalBlocker quiet(HScroll_VOL);
  HScroll_VOL->setValue(volume);
  Lab_VOL->setText(QString::number(volume));
  Cmd_VOL_SAVE->setEnabled(false);
}

void Fm_MCI::colourPlayModes(bool shuffleList, bool rangeShown, bool macroFile) {
  const auto colour = [](QRadioButton* b, bool on) {
    // Blue marks a mode that has stored data to use; an empty style sheet gives the option its
    // normal colour back.
    b->setStyleSheet(on ? u"color: #0000ff"_s : QString());
  };
  colour(Opt_NEXT[1], shuffleList);
  colour(Opt_NEXT[2], rangeShown);
  colour(Opt_NEXT[3], rangeShown);
  colour(Opt_NEXT[4], macroFile);
}

// The idle title turns one step per tick.
void Fm_MCI::Timer1_Timer() { common::Rot_Tick(title_); }

}  // namespace player
