// Play and stop, the position bar, speed, volume and the play modes.
#include "common/Rot_sub.h"
#include "player/engine/Numbers.h"
#include "player/parts/Transport.h"
#include "player/windows/Fm_MCI.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace player {

void Fm_MCI::buildTransportControls() {
  Chk_PLAY = new QCheckBox(this);
  nameControl(Chk_PLAY, u"Chk_PLAY"_s, u"再生/停止"_s);
  Chk_PLAY->setToolTip(u"再生/停止(Space)"_s);
  Chk_PLAY->setText(u"▶"_s);
  connect(Chk_PLAY, &QCheckBox::clicked, this, [this] { Chk_PLAY_Click(); });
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
  Pic_POSP = new QWidget(Pic_POS);
  nameControl(Pic_POSP, u"Pic_POSP"_s, u"再生位置のつまみ"_s);
  Pic_POSP->setGeometry(0, 0, 12, 12);
  Pic_POSP->setAutoFillBackground(true);
  Pic_POSP->setBackgroundRole(QPalette::Highlight);
  Lab_POS = new QLabel(this);
  nameControl(Lab_POS, u"Lab_POS"_s, u"位置"_s);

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
  HScroll_SPD->setValue(speed_);
  HScroll_SPD->setGeometry(4, 42, 100, 18);
  Lab_SPEED = new QLabel(u"x1.00"_s, Frame2);
  nameControl(Lab_SPEED, u"Lab_SPEED"_s, u"速度"_s);
  Lab_SPEED->setGeometry(106, 42, 42, 18);

  Frame5 = new QGroupBox(u"VOLUME"_s, this);
  nameControl(Frame5, u"Frame5"_s);
  HScroll_VOL = new QScrollBar(Qt::Horizontal, Frame5);
  nameControl(HScroll_VOL, u"HScroll_VOL"_s, u"音量"_s);
  HScroll_VOL->setRange(0, 100);
  HScroll_VOL->setValue(100);
  HScroll_VOL->setGeometry(4, 20, 70, 18);
  Lab_VOL = new QLabel(u"100"_s, Frame5);
  nameControl(Lab_VOL, u"Lab_VOL"_s, u"音量"_s);
  Lab_VOL->setGeometry(76, 20, 26, 18);
  Cmd_VOL_SAVE = new QPushButton(u"SAVE"_s, Frame5);
  nameControl(Cmd_VOL_SAVE, u"Cmd_VOL_SAVE"_s);
  Cmd_VOL_SAVE->setGeometry(104, 18, 42, 22);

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
    connect(Opt_NEXT[i], &QRadioButton::clicked, this, [this, i] { Opt_NEXT_Click(i); });
  }
  Timer1 = new QTimer(this);
  Timer1->setObjectName(u"Timer1"_s);
  Timer1->setInterval(100);
  connect(Timer1, &QTimer::timeout, this, &Fm_MCI::Timer1_Timer);
}

void Fm_MCI::Opt_NEXT_Click(int index) { play.playMode = playModeOfOption(index); }

void Fm_MCI::Chk_PLAY_Click() {
  const bool ticked = Chk_PLAY->isChecked();
  Chk_PLAY->setText(ticked ? u"■"_s : u"▶"_s);
  switch (playButtonAction(play.deviceState, ticked)) {
    case PlayButtonAction::None:
      break;
    case PlayButtonAction::Open:
      loop_.setLoopState(kOpening);
      break;
    case PlayButtonAction::Start:
      loop_.setLoopState(kPlaying);
      break;
    case PlayButtonAction::Resume:
      loop_.avi_replay(false);
      break;
    case PlayButtonAction::Pause:
      session.mci.MCI_Pause(true);
      play.deviceState = kPaused;
      break;
  }
  scheduleLoop();
}

void Fm_MCI::resetPlayButton() {
  Chk_PLAY->setChecked(false);
  Chk_PLAY->setText(u"▶"_s);
}

void Fm_MCI::tickPlayButton() {
  Chk_PLAY->setChecked(true);
  Chk_PLAY_Click();
}

void Fm_MCI::showPosition(qint32 position, qint32 length) {
  Lab_POS->setText(QString::number(position) + u'/' + QString::number(length));
}

void Fm_MCI::setVolume(int volume) { session.mci.MCI_Set_Volume(volume * 10); }

void Fm_MCI::colourPlayModes(bool shuffleList, bool rangeShown, bool macroFile) {
  const auto colour = [](QRadioButton* b, bool on) {
    b->setStyleSheet(on ? u"color: #0000ff"_s : QString());
  };
  colour(Opt_NEXT[1], shuffleList);
  colour(Opt_NEXT[2], rangeShown);
  colour(Opt_NEXT[3], rangeShown);
  colour(Opt_NEXT[4], macroFile);
}

// The idle title turns one step per tick.
void Fm_MCI::Timer1_Timer() { common::Rot_Tick(); }

}  // namespace player
