// Frame capture: the capture choices, the file name, the size and SAVE.
#include "player/engine/AviOpen.h"
#include "player/engine/Settings.h"
#include "player/parts/Capture.h"
#include "player/windows/Fm_MCI.h"
#include "platform/gdi.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::Literals::StringLiterals;

namespace player {

void Fm_MCI::buildCaptureControls() {
  Frame3 = new QGroupBox(u"BMP"_s, this);
  nameControl(Frame3, u"Frame3"_s);
  const QString tmg[] = {u"   Sec"_s, QString(), u"A-B"_s};
  const QString tmgNames[] = {u"指定秒の絵"_s, u"現在の絵"_s, u"A-B間の絵"_s};
  const QString tmgTips[] = {u"外部ｱﾌﾟﾘｹｰｼｮﾝ用"_s, u"現在の絵を下のﾌｧｲﾙ名で保存"_s,
                             u"A-B間のﾌﾚｰﾑを全てBMPに保存"_s};
  for (int i = 0; i < 3; ++i) {
    Opt_TMG[i] = new QRadioButton(tmg[i], Frame3);
    nameControl(Opt_TMG[i], u"Opt_TMG(%1)"_s.arg(i), tmgNames[i]);
    Opt_TMG[i]->setToolTip(tmgTips[i]);
    Opt_TMG[i]->setGeometry(6 + i * 70, 16, 66, 20);
    connect(Opt_TMG[i], &QRadioButton::clicked, this, [this, i] { Opt_TMG_Click(i); });
  }
  Tex_SEC = new QLineEdit(Frame3);
  nameControl(Tex_SEC, u"Tex_SEC"_s, u"取込み秒"_s);
  Tex_SEC->setGeometry(216, 16, 40, 20);
  Tex_BMP = new QLineEdit(Frame3);
  nameControl(Tex_BMP, u"Tex_BMP"_s, u"保存BMPﾌｧｲﾙ名"_s);
  Tex_BMP->setToolTip(u"保存BMPﾌｧｲﾙ名。上書きの場合は黄色になります"_s);
  Tex_BMP->setGeometry(6, 40, 230, 20);
  Cmd_BMPFIL = new QPushButton(u"..."_s, Frame3);
  nameControl(Cmd_BMPFIL, u"Cmd_BMPFIL"_s, u"保存ファイルの選択"_s);
  Cmd_BMPFIL->setGeometry(238, 40, 24, 20);
  Label1 = new QLabel(u"SIZE"_s, Frame3);
  nameControl(Label1, u"Label1"_s);
  Label1->setGeometry(6, 66, 30, 22);
  Tex_BMPSIZ = new QLineEdit(Frame3);
  nameControl(Tex_BMPSIZ, u"Tex_BMPSIZ"_s, u"BMPサイズ指定"_s);
  Tex_BMPSIZ->setToolTip(u"BMPサイズ指定"_s);
  Tex_BMPSIZ->setGeometry(38, 66, 66, 22);
  Combo_BMPSIZ = new QComboBox(Frame3);
  nameControl(Combo_BMPSIZ, u"Combo_BMPSIZ"_s, u"BMPサイズ指定"_s);
  Combo_BMPSIZ->addItems({u"AVIと同じ"_s, u"にする"_s, u"に収める"_s, u"％"_s});
  Combo_BMPSIZ->setToolTip(u"BMPサイズ指定"_s);
  Combo_BMPSIZ->setGeometry(106, 66, 92, 22);
  connect(Combo_BMPSIZ, &QComboBox::currentIndexChanged, this, [this] { Combo_BMPSIZ_Click(); });
  Cmd_SAVE = new QPushButton(u"SAVE"_s, Frame3);
  nameControl(Cmd_SAVE, u"Cmd_SAVE"_s);
  Cmd_SAVE->setToolTip(u"現在の絵を下のﾌｧｲﾙ名で保存(P)"_s);
  Cmd_SAVE->setGeometry(200, 66, 46, 22);
  connect(Cmd_SAVE, &QPushButton::clicked, this, [this] {
    if (play.deviceState >= kOpenStopped) bmp_save(session, views_);
  });
  Cmd_SAVE_AB_BMP = new QPushButton(u"START"_s, Frame3);
  nameControl(Cmd_SAVE_AB_BMP, u"Cmd_SAVE_AB_BMP"_s);
  Cmd_SAVE_AB_BMP->setGeometry(248, 66, 46, 22);
}

void Fm_MCI::Opt_TMG_Click(int index) {
  Tex_SEC->setEnabled(index == 0);
  Cmd_SAVE->setEnabled(index == 1);
}

// Choosing a size shows the text last used with that choice, corrected to what it needs.
void Fm_MCI::Combo_BMPSIZ_Click() {
  const int choice = Combo_BMPSIZ->currentIndex();
  Tex_BMPSIZ->setVisible(choice != kSizeSame);
  if (choice == kSizeSame) return;
  Tex_BMPSIZ->setText(sizeTextForChoice(choice, settings::read(settings::bmpSizeKey(choice)),
                                        Tex_BMPSIZ->text()));
}

// ---- CaptureView ----

QString Fm_MCI::captureFile() { return Tex_BMP->text(); }

bool Fm_MCI::timedCaptureSelected() { return Opt_TMG[0]->isChecked(); }

QString Fm_MCI::captureSeconds() { return Tex_SEC->text(); }

int Fm_MCI::captureSizeChoice() { return Combo_BMPSIZ->currentIndex(); }

QString Fm_MCI::captureSizeText() { return Tex_BMPSIZ->text(); }

int Fm_MCI::captureSourceHdc(QSize videoPixels) {
  Pic2->setPictureSize(videoPixels);
  return Pic2->hdc();
}

int Fm_MCI::captureTargetHdc(QSize picturePixels) {
  Pic3->setPictureSize(picturePixels);
  platform::gdi::setSurfaceImage(Pic3->hdc(), QImage());
  return Pic3->hdc();
}

void Fm_MCI::captureDone() { Pic2->hide(); }

}  // namespace player
