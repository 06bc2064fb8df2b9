// Window modes, the folding panel, the file-list drawer and the window's size around the video.
#include "common/Rot_sub.h"
#include "player/windows/Fm_MCI.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace player {
namespace {

constexpr QSize kIdleVideo{320, 240};
constexpr int kMargin = 10;       // pixels around the video in its area
constexpr int kDrawerWidth = 180;

}  // namespace

void Fm_MCI::buildLayoutControls() {
  const QString tips[] = {u"ﾊﾟﾈﾙ(V)"_s, u"BMP"_s};
  for (int i = 0; i < 2; ++i) {
    Cmd_SMALL[i] = new QPushButton(u"▼"_s, this);
    nameControl(Cmd_SMALL[i], u"Cmd_SMALL(%1)"_s.arg(i), i == 0 ? u"パネル"_s : u"取込みパネル"_s);
    connect(Cmd_SMALL[i], &QPushButton::clicked, this, [this, i] { Cmd_SMALL_Click(i); });
  }
  Cmd_SMALL[0]->setToolTip(tips[0]);
  Pic_HIKIDASI = new QWidget(this);
  nameControl(Pic_HIKIDASI, u"Pic_HIKIDASI"_s, u"ファイル一覧の引出し"_s);
  Pic_HIKIDASI->setCursor(Qt::SplitHCursor);
  Pic_HIKIDASI->setAutoFillBackground(true);
  Pic_HIKIDASI->setBackgroundRole(QPalette::Mid);

  Frame4 = new QGroupBox(u"WINDOW"_s, this);
  nameControl(Frame4, u"Frame4"_s);
  const QString tips4[] = {u"固定表示"_s, u"可変ｻｲｽﾞ"_s,
                           u"ﾌﾙｽｸﾘｰﾝ表示／ｸﾘｯｸで停止。ｶｰｿﾙが表示されなくなったら右ｸﾘｯｸ。"_s,
                           u"可変"_s};
  for (int i = 0; i < 4; ++i) {
    Opt_WIN[i] = new QRadioButton(QString::fromUtf16(kWindowModes[i].caption), Frame4);
    nameControl(Opt_WIN[i], u"Opt_WIN(%1)"_s.arg(i));
    Opt_WIN[i]->setToolTip(tips4[i]);
    Opt_WIN[i]->setGeometry(6, 16 + i * 18, 86, 18);
    connect(Opt_WIN[i], &QRadioButton::clicked, this, [this, i] { Opt_WIN_Click(i); });
  }
}

void Fm_MCI::Cmd_SMALL_Click(int index) {
  panel_[index] = !panel_[index];
  Cmd_SMALL[index]->setText(panel_[index] ? u"▲"_s : u"▼"_s);
  layoutVideo(Pic1->isVisible() ? Pic1->size() : QSize());
}

void Fm_MCI::Opt_WIN_Click(int index) {
  const auto mode = WindowMode(index);
  if (mode == play.windowMode) return;
  play.windowMode = mode;
  if (play.deviceState >= kOpenStopped) loop_.setLoopState(kClosing);  // reopen in the new mode
  scheduleLoop();
}

void Fm_MCI::selectFixedWindow() {
  Opt_WIN[kFixed]->setChecked(true);
  Opt_WIN_Click(kFixed);
}

void Fm_MCI::layoutVideo(QSize v) {
  if (v.isEmpty()) v = kIdleVideo;
  // Video area at least 320 x 240 with its margin; the panel follows below it.
  const int areaW = std::max(v.width(), kIdleVideo.width()) + 2 * kMargin;
  const int areaH = std::max(v.height(), kIdleVideo.height()) + 2 * kMargin;
  Pic_BASE->setGeometry(0, 0, areaW, areaH);
  Pic1->setGeometry((areaW - v.width()) / 2, (areaH - v.height()) / 2, v.width(), v.height());
  Pic2->setPictureSize(v);
  Pic2->move(Pic1->pos());

  int y = areaH + 2;
  Chk_PLAY->setGeometry(4, y, 26, 22);
  Cmd_MAKI[0]->setGeometry(32, y, 26, 22);
  Cmd_MAKI[1]->setGeometry(60, y, 26, 22);
  Pic_POS->setGeometry(90, y + 5, areaW - 240, 12);
  Lab_POS->setGeometry(areaW - 146, y, 86, 22);
  Cmd_SMALL[0]->setGeometry(areaW - 58, y, 26, 22);
  Cmd_SMALL[1]->setGeometry(areaW - 30, y, 26, 22);
  y += 24;
  Lab_CMT->setGeometry(4, y, areaW - 8, 20);
  y += 22;

  const bool panel = panel_[0];
  for (QWidget* w : {static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Frame4),
                     static_cast<QWidget*>(Frame2), static_cast<QWidget*>(Frame5)})
    w->setVisible(panel);
  for (QWidget* w : {static_cast<QWidget*>(Cmd_AB[0]), static_cast<QWidget*>(Cmd_AB[1]),
                     static_cast<QWidget*>(Lab_AB[0]), static_cast<QWidget*>(Lab_AB[1]),
                     static_cast<QWidget*>(Cmd_AB_SAVE), static_cast<QWidget*>(Check_TMR),
                     static_cast<QWidget*>(Cmd_DEL)})
    w->setVisible(panel);
  if (panel) {
    Frame1->setGeometry(4, y, 96, 112);
    Frame4->setGeometry(104, y, 96, 94);
    Frame2->setGeometry(204, y, 150, 70);
    Frame5->setGeometry(204, y + 72, 150, 48);
    y += 124;
    Cmd_AB[0]->setGeometry(4, y, 26, 22);
    Lab_AB[0]->setGeometry(32, y, 70, 22);
    Cmd_AB[1]->setGeometry(104, y, 26, 22);
    Lab_AB[1]->setGeometry(132, y, 70, 22);
    Cmd_AB_SAVE->setGeometry(204, y, 50, 22);
    Check_TMR->setGeometry(258, y, 120, 22);
    Cmd_DEL->setGeometry(areaW - 54, y, 50, 22);
    y += 26;
  }
  Frame3->setVisible(panel && panel_[1]);
  if (panel && panel_[1]) {
    Frame3->setGeometry(4, y, 300, 100);
    y += 104;
  }
  Tex_AVI->setGeometry(4, y, areaW - 80, 22);
  Cmd_FILE->setGeometry(areaW - 74, y, 70, 22);
  y += 26;
  Pic_HIKIDASI->setGeometry(areaW, 0, 6, y);
  File1->setGeometry(areaW + 8, 0, kDrawerWidth - 4, y);
  List_FILE1->setGeometry(File1->geometry());
  setFixedSize(areaW + 8 + kDrawerWidth, y);
}

qint64 Fm_MCI::videoWindowHandle() { return static_cast<qint64>(Pic1->winId()); }

void Fm_MCI::hideVideo() { Pic1->hide(); }

void Fm_MCI::resetView() {
  Chk_PLAY->setEnabled(false);
  Pic1->hide();
  if (play.windowMode == kFixed && !titles_[0].isEmpty() && !titles_[1].isEmpty() &&
      !play.screenSaver && !play.thumbnail) {
    Pic1->resize(kIdleVideo);
    Pic2->setPictureSize(kIdleVideo);
    layoutVideo(kIdleVideo);
    idleTitle_ = true;
    Timer1->start();
  }
}

}  // namespace player
