// Frame capture: the capture choices, the file name, the size and SAVE.
#include "common/File_Manage.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "player/engine/AviOpen.h"
#include "player/engine/Numbers.h"
#include "player/engine/Settings.h"
#include "player/engine/Capture.h"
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

// Builds the group box for saving pictures of the video and runs both ways of saving. The three
// radio buttons pick what is taken and which controls are live; the name and size boxes check
// their text when it changes. captureRequest() gathers the settings into one value, which SAVE
// hands to pb_ for a single picture and START hands to series_ for a run of frames. seriesTimer_
// then calls seriesStep() until the series has no more work, and that last step restores the
// controls and playback.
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
    // The buttons stand at x = 6, 76 and 146; the last one ends at 212, just left of Tex_SEC at
    // 216.
    Opt_TMG[i]->setGeometry(6 + i * 70, 16, 66, 20);
    // clicked comes from a user's click and not from setChecked(), so code that checks a button
    // itself must also call Opt_TMG_Click().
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
  // Connected after addItems(), because filling an empty combo box moves its index from -1 to 0
  // and would run the handler during construction.
  connect(Combo_BMPSIZ, &QComboBox::currentIndexChanged, this, [this] { Combo_BMPSIZ_Click(); });
  Cmd_SAVE = new QPushButton(u"SAVE"_s, Frame3);
  nameControl(Cmd_SAVE, u"Cmd_SAVE"_s);
  Cmd_SAVE->setToolTip(u"現在の絵を下のﾌｧｲﾙ名で保存(P)"_s);
  Cmd_SAVE->setGeometry(200, 66, 46, 22);
  connect(Cmd_SAVE, &QPushButton::clicked, this, [this] { Cmd_SAVE_Click(); });
  Cmd_SAVE_AB_BMP = new QPushButton(u"START"_s, Frame3);
  nameControl(Cmd_SAVE_AB_BMP, u"Cmd_SAVE_AB_BMP"_s);
  Cmd_SAVE_AB_BMP->setToolTip(u"A-B間のﾌﾚｰﾑを全てBMPに保存"_s);
  Cmd_SAVE_AB_BMP->setGeometry(248, 66, 46, 22);
  Cmd_SAVE_AB_BMP->setEnabled(false);
  connect(Cmd_SAVE_AB_BMP, &QPushButton::clicked, this, [this] { Cmd_SAVE_AB_BMP_Click(); });
  connect(Cmd_BMPFIL, &QPushButton::clicked, this, [this] { Cmd_BMPFIL_Click(); });
  connect(Tex_BMP, &QLineEdit::textChanged, this, [this] { Tex_BMP_Change(); });
  connect(Tex_BMPSIZ, &QLineEdit::textChanged, this, [this] { Tex_BMPSIZ_Change(); });
  seriesTimer_ = new QTimer(this);
  seriesTimer_->setObjectName(u"seriesTimer"_s);
  // A zero interval fires again once pending events are handled, so the window keeps reacting
  // between two frames.
  seriesTimer_->setInterval(0);
  connect(seriesTimer_, &QTimer::timeout, this, [this] { seriesStep(); });
  // The series calls this with a frame and its file name; setting the name in Tex_BMP also runs
  // Tex_BMP_Change(), which colours the box.
  series_ = std::make_unique<CaptureSeries>(pb_, [this](qint32 frame, const QString& name) {
    Tex_BMP->setText(name);
    showPosition(frame, play.length);
  });
}

void Fm_MCI::Opt_TMG_Click(int index) {
  Tex_SEC->setEnabled(index == 0);
  Cmd_SAVE->setEnabled(index == 1);
  // A running series keeps START off even when its choice is clicked again; seriesStep() decides
  // about the button at the end.
  Cmd_SAVE_AB_BMP->setEnabled(index == 2 && !seriesRunning());
  if (index == 1) {
    if (mode1Name_.isEmpty()) mode1Name_ = defaultCaptureName(u"TEST00.BMP"_s);
    Tex_BMP->setText(mode1Name_);
  } else if (index == 2) {
    // Puts the box's text aside before the numbered name replaces it; choice 1 shows what is kept
    // here.
    mode1Name_ = Tex_BMP->text();
    // Without an open video the box keeps its text. With no A point the name is numbered from
    // frame 0, and the video's length decides the number of digits.
    if (play.deviceState >= kOpenStopped)
      Tex_BMP->setText(Get_Numbered_Filename(
          common::Get_Chg_Filename_Ext(Tex_AVI->text(), u"BMP"_s), range_.a().value_or(0),
          seriesDigits(play.length)));
  }
}

// The name checks shared by SAVE and START.
bool Fm_MCI::captureTargetUsable() {
  const QString name = Tex_BMP->text();
  if (!common::Check_Path_Name(name, u"P"_s)) {
    platform::dialogs::msgBox(u"ファイル名が不正です"_s);
    return false;
  }
  // The medium is tested only when the target starts with the same letter as the video's path,
  // ignoring case: "C:\a.avi" and "c:\b.bmp" match, "D:\b.bmp" does not.
  if (pb_.request().path.left(1).compare(name.left(1), Qt::CaseInsensitive) == 0 &&
      !mediumWritable()) {
    platform::dialogs::msgBox(u"『"_s + name + u"』が作成不可のメディアです"_s);
    return false;
  }
  return true;
}

void Fm_MCI::Cmd_SAVE_Click() {
  // The name is checked first, so a bad name is reported even with no video open; a missing video
  // ends the click silently.
  if (!captureTargetUsable() || play.deviceState < kOpenStopped) return;
  Cmd_SAVE->setEnabled(false);
  const bool written = pb_.capture(captureRequest());
  Cmd_SAVE->setEnabled(true);
  // A name counts up only past a picture that was written.
  if (written && Opt_TMG[1]->isChecked() && !session.flags.thumbnail) {
    Tex_BMP->setText(Get_Next_Filename(Tex_BMP->text(), 3));
    // A return to choice 1 shows this advanced name. The setting written next is where
    // Cmd_BMPFIL_Click() takes its first suggestion from.
    mode1Name_ = Tex_BMP->text();
    settings::write(settings::kBmp, Tex_BMP->text());
  }
  Pic_POSP->setFocus();
}

// Every frame of A…B as name###.BMP, one frame per turn of the event loop.
void Fm_MCI::Cmd_SAVE_AB_BMP_Click() {
  if (!captureTargetUsable() || play.deviceState < kOpenStopped || seriesRunning()) return;
  if (!range_.shown()) {
    platform::dialogs::msgBox(u"範囲 A-B が指定されていません"_s);
    return;
  }
  const auto [from, to] = range_.playRange();
  const QString base = common::Get_Chg_Filename_Ext(Tex_BMP->text(), u"BMP"_s);
  // The size serves only the disk estimate below; when the choice and text yield no size, the
  // video's own is used.
  const QSize picture = captureSize(Combo_BMPSIZ->currentIndex(), Tex_BMPSIZ->text(),
                                    session.video.size)
                            .value_or(session.video.size);
  const double free = common::Get_Disk_ByteEx(base.left(2), u"FREE"_s);
  // The question appears only when the free space is known, that is not negative, and smaller than
  // the estimate. Any answer but Yes gives up before anything has started.
  if (free >= 0 && free < double(seriesBytes(picture, from, to)) &&
      platform::dialogs::msgBox(u"ｸﾗｽﾀも考慮していないおおよその計算ですが"_s + u"\r\n"_s +
                                    u"ﾃﾞｨｽｸに入らない可能性があります。続行しますか？"_s,
                                platform::dialogs::YesNo) != platform::dialogs::IdYes)
    return;
  // Taken before start(), so it holds the playback state from before the series; seriesStep()
  // reads it at the end.
  seriesResume_ = play.deviceState;
  if (!series_->start(base, from, to, captureRequest())) return;
  Cmd_SAVE_AB_BMP->setEnabled(false);
  seriesTimer_->start();
}

void Fm_MCI::seriesStep() {
  // A video closed under the series ends it.
  if (play.deviceState < kOpenStopped) series_->cancel();
  // True means more frames follow. The clean-up below is reached only through a false here, also
  // after the cancel() above.
  if (series_->step()) return;
  seriesTimer_->stop();
  // Setting a text the box already holds emits no textChanged. Clearing first makes the base name
  // a change, so its colour is worked out again now that files have been written.
  Tex_BMP->setText(QString());
  Tex_BMP->setText(series_->base());
  // The user may have picked another choice meanwhile, and START belongs to the A-B choice alone.
  Cmd_SAVE_AB_BMP->setEnabled(Opt_TMG[2]->isChecked());
  // Playback goes on only if it was running before the series and a video is still open.
  if (seriesResume_ == kDevicePlaying && play.deviceState >= kOpenStopped) pb_.play(true);
  seriesResume_.reset();
}

void Fm_MCI::Cmd_BMPFIL_Click() {
  // The stored name is read only while no name has been picked; afterwards the dialog opens with
  // the last pick.
  if (dialogBmp_.isEmpty()) dialogBmp_ = settings::read(settings::kBmp);
  platform::dialogs::FileRequest request;
  request.owner = this;
  request.save = true;
  request.title = u"ＢＭＰファイル名（『保存』のあとに『SAVE』ボタンを押します）"_s;
  // A zero character separates the description from the pattern, so the string must not be treated
  // as ending there.
  request.filter = u"ビットマップ(BMP)"_s + QChar(0) + u"*.BMP"_s;
  request.fileName = dialogBmp_;
  const auto answer = platform::dialogs::fileDialog(request);
  if (!answer || answer->file.isEmpty()) return;
  dialogBmp_ = common::Get_Chg_Filename_Ext(answer->file, u"bmp"_s);
  Tex_BMP->setText(dialogBmp_);
  settings::write(settings::kBmp, dialogBmp_);
}

// The name box: yellow when the file would be overwritten, red when its folder is missing or
// it is no ".BMP".
void Fm_MCI::Tex_BMP_Change() {
  const QString name = Tex_BMP->text();
  QString colour = u"#ffffff"_s;
  if (common::File_Exists(name)) colour = u"#ffff80"_s;
  const QString folder = common::Get_Dir_or_Name(name, u"D"_s);
  // Tested last so that red wins over yellow: an existing "a.txt" turns yellow above and ends up
  // red. The upper-casing lets ".bmp" pass too.
  if (!common::Dir_Exists(folder) || name.right(4).toUpper() != u".BMP"_s) colour = u"#ff8080"_s;
  Tex_BMP->setStyleSheet(u"background-color: "_s + colour);
}

// Sizes: "W x H" keeps digits and "x" (any other character becomes "x"); a percentage is a
// plain number.
void Fm_MCI::Tex_BMPSIZ_Change() {
  const int choice = Combo_BMPSIZ->currentIndex();
  QString text = Tex_BMPSIZ->text();
  QString corrected = text;
  bool valid = true;
  if (choice == kSizeExact || choice == kSizeFit) {
    // "640*480" becomes "640x480" with the first x at 3, which is valid. "x480" gives 0 and "640"
    // gives -1, and both colour the box yellow.
    for (QChar& c : corrected)
      if (c < u'0' || c > u'9') c = u'x';
    const int x = int(corrected.indexOf(u'x'));
    valid = x > 0;
  } else if (choice == kSizePercent) {
    corrected = plainNumberText(textValue(text));
  }
  if (corrected != text) {
    const int caret = Tex_BMPSIZ->cursorPosition();
    // Without the blocker, setText() would call this method again from within itself.
    const QSignalBlocker quiet(Tex_BMPSIZ);
    Tex_BMPSIZ->setText(corrected);
    // setText() moves the caret to the end, so it is put back, limited to the new length in case
    // the text became shorter.
    Tex_BMPSIZ->setCursorPosition(std::min(caret, int(corrected.size())));
  }
  Tex_BMPSIZ->setStyleSheet(valid ? QString() : u"background-color: #ffff80"_s);
}

// Choosing a size shows the text last used with that choice, corrected to what it needs.
void Fm_MCI::Combo_BMPSIZ_Click() {
  const int choice = Combo_BMPSIZ->currentIndex();
  Tex_BMPSIZ->setVisible(choice != kSizeSame);
  if (choice == kSizeSame) return;
  // Each choice has its own settings key. The text now in the box is passed along as well, and the
  // result goes through Tex_BMPSIZ_Change() if it differs.
  Tex_BMPSIZ->setText(sizeTextForChoice(choice, settings::read(settings::bmpSizeKey(choice)),
                                        Tex_BMPSIZ->text()));
}

// A copy of the controls at this moment, so later edits do not reach a request already handed
// over. openRequest() includes one too.
CaptureRequest Fm_MCI::captureRequest() const {
  CaptureRequest r;
  r.file = Tex_BMP->text();
  r.timed = Opt_TMG[0]->isChecked();
  r.seconds = Tex_SEC->text();
  r.sizeChoice = Combo_BMPSIZ->currentIndex();
  r.sizeText = Tex_BMPSIZ->text();
  return r;
}

// ---- CaptureView ----

int Fm_MCI::captureSourceHdc(QSize videoPixels) {
  // The size is set before the handle is taken, so the caller gets the handle of the resized
  // picture.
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
