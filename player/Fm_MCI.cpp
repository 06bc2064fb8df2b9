/*
 * Builds the player's window and joins its controls to the playback loop. Most user actions only
 * set a loop state and schedule a pass; loopPass then runs the loop, which works on the shared
 * `play` state and calls back into the window to open, close or show things. A new file travels
 * from select_new_file through the list and the path box to Tex_AVI_Change, which asks for the
 * opening. The controls must exist before any layout, and Form_Load fills them from the settings.
 */
#include "player/Fm_MCI.h"

#include "common/File_Manage.h"
#include "common/Rot_sub.h"
#include "player/MCI_Sub.h"
#include "player/Numbers.h"
#include "player/Settings.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/gdi.h"
#include "platform/paths.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QMimeData>
#include <QPainter>
#include <QRandomGenerator>

using namespace Qt::Literals::StringLiterals;

namespace player {
namespace {

constexpr int kPlayingTickMs = 40;  // position and end-of-range checks while playing
constexpr int kIdleTickMs = 200;    // everything else: paused, idle, waiting
constexpr QSize kIdleVideo{320, 240};

bool isVideoName(const QString& path) {
  return path.endsWith(u".avi"_s, Qt::CaseInsensitive) ||
         path.endsWith(u".mpg"_s, Qt::CaseInsensitive);
}

}  // namespace

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
  // A 1 x 1 placeholder until setPictureSize gives the real size. The id is kept for the widget's
  // whole life, so one handed out earlier still names this surface after a resize.
  hdc_ = platform::gdi::registerSurface(QSize(1, 1));
  setAttribute(Qt::WA_NativeWindow);  // the device needs a real window handle as parent
}

PictureBox::~PictureBox() { platform::gdi::unregisterSurface(hdc_); }

// Surface and widget change together, because paintEvent draws the surface unscaled from the top
// left corner.
void PictureBox::setPictureSize(QSize size) {
  platform::gdi::resizeSurface(hdc_, size);
  resize(size);
}

void PictureBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(QPoint(0, 0), platform::gdi::surfaceImage(hdc_));
}

Fm_MCI::Fm_MCI(const StartFlags& startFlags) : flags(startFlags) {
  play.thumbnail = flags.thumbnail;
  buildControls();
  loopTimer_ = new QTimer(this);
  connect(loopTimer_, &QTimer::timeout, this, &Fm_MCI::loopPass);
  onLoopLeft = [](int code) { QApplication::exit(code); };
}

Fm_MCI::~Fm_MCI() = default;

void Fm_MCI::buildControls() {
  setAcceptDrops(true);
  Pic_BASE = new QWidget(this);
  Pic_BASE->setAutoFillBackground(true);
  Pic_BASE->setPalette(QPalette(Qt::black));
  Pic1 = new PictureBox(Pic_BASE);
  Pic2 = new PictureBox(Pic_BASE);
  Pic3 = new PictureBox(this);
  Pic2->hide();
  Pic3->hide();
  Lab_POS = new QLabel(this);
  Lab_CMT = new QLabel(u"Status"_s, this);
  Chk_PLAY = new QCheckBox(this);
  Chk_PLAY->setToolTip(u"再生/停止(Space)"_s);
  // `clicked` comes from the user and not from setChecked, so code that ticks a box or radio
  // button itself must also call the matching _Click method, as Form_Load and tickPlayButton do.
  connect(Chk_PLAY, &QCheckBox::clicked, this, [this] { Chk_PLAY_Click(); });
  for (int i = 0; i < 2; ++i) {
    Cmd_SMALL[i] = new QPushButton(u"▼"_s, this);
    connect(Cmd_SMALL[i], &QPushButton::clicked, this, [this, i] { Cmd_SMALL_Click(i); });
  }
  Cmd_SMALL[0]->setToolTip(u"ﾊﾟﾈﾙ(V)"_s);
  const char16_t* next[] = {u"Repeat", u"Shuffle", u"A⇒B", u"A⇔B", u"Macro"};
  auto* mode = new QWidget(this);
  // layoutVideo finds the three frames again by these object names and uses the result unchecked,
  // so a name must be changed in both places. Each frame is also the parent that keeps its radio
  // buttons exclusive among themselves.
  mode->setObjectName(u"Frame1"_s);
  for (int i = 0; i < 5; ++i) {
    Opt_NEXT[i] = new QRadioButton(QString::fromUtf16(next[i]), mode);
    Opt_NEXT[i]->setGeometry(4, 4 + i * 20, 90, 20);
    connect(Opt_NEXT[i], &QRadioButton::clicked, this, [this, i] { Opt_NEXT_Click(i); });
  }
  const char16_t* win[] = {u"Fixed", u"Window", u"Full", u"Max"};
  auto* window = new QWidget(this);
  window->setObjectName(u"Frame4"_s);
  for (int i = 0; i < 4; ++i) {
    Opt_WIN[i] = new QRadioButton(QString::fromUtf16(win[i]), window);
    Opt_WIN[i]->setGeometry(4, 4 + i * 20, 90, 20);
    connect(Opt_WIN[i], &QRadioButton::clicked, this, [this, i] { Opt_WIN_Click(i); });
  }
  auto* bmp = new QWidget(this);
  bmp->setObjectName(u"Frame3"_s);
  const char16_t* tmg[] = {u"   Sec", u"", u"A-B"};
  for (int i = 0; i < 3; ++i) {
    Opt_TMG[i] = new QRadioButton(QString::fromUtf16(tmg[i]), bmp);
    Opt_TMG[i]->setGeometry(4 + i * 70, 4, 66, 20);
    connect(Opt_TMG[i], &QRadioButton::clicked, this, [this, i] { Opt_TMG_Click(i); });
  }
  Opt_TMG[0]->setToolTip(u"外部ｱﾌﾟﾘｹｰｼｮﾝ用"_s);
  Opt_TMG[1]->setToolTip(u"現在の絵を下のﾌｧｲﾙ名で保存"_s);
  Opt_TMG[2]->setToolTip(u"A-B間のﾌﾚｰﾑを全てBMPに保存"_s);
  Tex_SEC = new QLineEdit(bmp);
  Tex_SEC->setGeometry(214, 4, 40, 20);
  Tex_BMP = new QLineEdit(bmp);
  Tex_BMP->setGeometry(4, 28, 250, 20);
  Tex_BMP->setToolTip(u"保存BMPﾌｧｲﾙ名。上書きの場合は黄色になります"_s);
  Combo_BMPSIZ = new QComboBox(bmp);
  // The order of the entries is the meaning: the index is handed on as the SizeChoice value, 0 to
  // 3.
  Combo_BMPSIZ->addItems({u"AVIと同じ"_s, u"にする"_s, u"に収める"_s, u"％"_s});
  Combo_BMPSIZ->setToolTip(u"BMPサイズ指定"_s);
  Combo_BMPSIZ->setGeometry(90, 52, 100, 22);
  Tex_BMPSIZ = new QLineEdit(bmp);
  Tex_BMPSIZ->setToolTip(u"BMPサイズ指定"_s);
  Tex_BMPSIZ->setGeometry(4, 52, 80, 22);
  Cmd_SAVE = new QPushButton(u"SAVE"_s, bmp);
  Cmd_SAVE->setToolTip(u"現在の絵を下のﾌｧｲﾙ名で保存(P)"_s);
  Cmd_SAVE->setGeometry(196, 52, 58, 22);
  connect(Cmd_SAVE, &QPushButton::clicked, this, [this] {
    if (play.deviceState >= kOpenStopped) bmp_save(play, video, *this, flags);
  });
  Tex_AVI = new QLineEdit(this);
  connect(Tex_AVI, &QLineEdit::textChanged, this, [this] { Tex_AVI_Change(); });
  File1 = new QListWidget(this);
  connect(File1, &QListWidget::currentRowChanged, this, [this] { File1_Click(); });
  Timer1 = new QTimer(this);
  Timer1->setInterval(100);
  connect(Timer1, &QTimer::timeout, this, &Fm_MCI::Timer1_Timer);
  // Comes last because the layout places nearly every control made above.
  layoutVideo(kIdleVideo);
}

void Fm_MCI::layoutVideo(QSize v) {
  // Video area at least 320 x 240 with a 10-pixel margin; the panel follows below it.
  const int areaW = std::max(v.width(), kIdleVideo.width()) + 20;
  const int areaH = std::max(v.height(), kIdleVideo.height()) + 20;
  Pic_BASE->setGeometry(0, 0, areaW, areaH);
  // Centres the video in the area. A 160 x 120 video gets an area of 340 x 260 and stands at (90,
  // 70); a 640 x 480 one gets 660 x 500 and stands at (10, 10).
  Pic1->setGeometry((areaW - v.width()) / 2, (areaH - v.height()) / 2, v.width(), v.height());
  Pic2->setPictureSize(v);
  Pic2->move(Pic1->pos());
  // y runs down the window and grows only by the rows that are shown, so the path box moves up
  // when a panel is folded. With an area 500 high the button row is at 502, the comment at 526 and
  // the panel at 548.
  int y = areaH + 2;
  Chk_PLAY->setGeometry(4, y, 24, 22);
  Lab_POS->setGeometry(30, y, areaW - 90, 22);
  Cmd_SMALL[0]->setGeometry(areaW - 56, y, 26, 22);
  Cmd_SMALL[1]->setGeometry(areaW - 28, y, 26, 22);
  y += 24;
  Lab_CMT->setGeometry(4, y, areaW - 8, 20);
  y += 22;
  auto* mode = findChild<QWidget*>(u"Frame1"_s);
  auto* window = findChild<QWidget*>(u"Frame4"_s);
  auto* bmp = findChild<QWidget*>(u"Frame3"_s);
  mode->setGeometry(4, y, 100, 108);
  window->setGeometry(108, y, 100, 88);
  mode->setVisible(panel_[0]);
  window->setVisible(panel_[0]);
  if (panel_[0]) y += 110;
  bmp->setGeometry(4, y, 260, 78);
  // The capture frame belongs to the second panel, which shows only while the first is open too.
  bmp->setVisible(panel_[0] && panel_[1]);
  if (panel_[0] && panel_[1]) y += 80;
  Tex_AVI->setGeometry(4, y, areaW - 8, 22);
  y += 24;
  File1->setGeometry(areaW + 4, 0, 180, y);
  setFixedSize(areaW + 188, y);
}

void Fm_MCI::Form_Load() {
  // Clamped because a stored number outside 0 to 3 has no entry in the box.
  Combo_BMPSIZ->setCurrentIndex(std::clamp(int(settings::readNumber(settings::kBmpSizeMode)), 0, 3));
  // Positions are stored in twips: 1500 becomes pixel 100. closeEvent multiplies by the same
  // factor.
  move(int(settings::readNumber(settings::kLeft)) / twipsPerPixel_,
       int(settings::readNumber(settings::kTop)) / twipsPerPixel_);
  if (!flags.thumbnail) {
    Tex_BMP->setText(u"c:\\test.bmp"_s);
    Opt_TMG[1]->setChecked(true);
    Opt_TMG_Click(1);
    const QString stored = settings::read(settings::kBmp);
    if (!stored.isEmpty()) Tex_BMP->setText(stored);
  }
  // Hidden but still in use: timedCaptureSelected reads its check mark.
  Opt_TMG[0]->hide();
  Opt_NEXT[0]->setChecked(true);
  Opt_NEXT_Click(0);
  Opt_WIN[0]->setChecked(true);
  Opt_WIN_Click(0);
  Pic1->hide();
  play.deviceState = kNothingOpen;
  QString title1 = settings::read(settings::kTitle1);
  // The assignment inside the call stores the default and also puts it into title1 for the lines
  // below.
  if (title1.isEmpty()) settings::write(settings::kTitle1, title1 = settings::kDefaultTitle1);
  QString title2 = settings::read(settings::kTitle2);
  if (title2.isEmpty()) settings::write(settings::kTitle2, title2 = settings::kDefaultTitle2);
  titles_ = {title1, title2};
  if (!title1.isEmpty() && !title2.isEmpty() && !play.screenSaver && !play.thumbnail) {
    // Title 1 centred in the video area in 44 x 44 pixel character cells.
    common::Rot_State& rot = common::Rot_state();
    rot.title1 = title1;
    rot.title2 = title2;
    rot.display = Pic_BASE;
    rot.top = qint16((Pic_BASE->height() - 44) / 2);
    // In the idle area of 340 x 260 a five-character title takes 220 pixels, so left is 60 and top
    // is 108.
    rot.left = qint16((Pic_BASE->width() - 44 * int(title1.size())) / 2);
    loop.setLoopState(kReset);
  }
}

void Fm_MCI::Cmd_SMALL_Click(int index) {
  panel_[index] = !panel_[index];
  Cmd_SMALL[index]->setText(panel_[index] ? u"▲"_s : u"▼"_s);
  // While a video shows, Pic1 has the video's size, so folding a panel keeps it; otherwise the
  // idle size is used.
  layoutVideo(Pic1->isVisible() ? Pic1->size() : kIdleVideo);
}

void Fm_MCI::Opt_TMG_Click(int index) {
  Tex_SEC->setEnabled(index == 0);
  Cmd_SAVE->setEnabled(index == 1);
}

// Buttons 0 and 1 map to the named modes; the others give their index less one, so A⇒B is 1, A⇔B
// is 2 and Macro is 3.
void Fm_MCI::Opt_NEXT_Click(int index) { play.playMode = index == 1 ? kShuffle : index == 0 ? kRepeat : index - 1; }

void Fm_MCI::Opt_WIN_Click(int index) {
  static const char16_t* styles[] = {u"child", u"overlapped", u"fullscreen", u"maxwindow"};
  const QString style = QString::fromUtf16(styles[index]);
  play.fullWindowSelected = index == 2;
  // Choosing the current style again must not close and reopen a running video. The full-window
  // flag above is set even then.
  if (style == play.windowStyle) return;
  play.windowStyle = style;
  if (play.deviceState >= kOpenStopped) loop.setLoopState(kClosing);  // reopen in the new style
  scheduleLoop();
}

// Turns the tick into the step that fits the device state. Opening and playing are left to the
// next loop pass, while pausing is done here and waits for the device to report it. A tick while
// already playing changes nothing.
void Fm_MCI::Chk_PLAY_Click() {
  const bool ticked = Chk_PLAY->isChecked();
  Chk_PLAY->setText(ticked ? u"■"_s : u"▶"_s);
  switch (play.deviceState) {
    case kNothingOpen:
    case kDeviceClosed:
      if (ticked) loop.setLoopState(kOpening);
      break;
    case kOpenStopped:
      if (ticked) loop.setLoopState(kPlaying);
      break;
    case kPaused:
      if (ticked) loop.avi_replay(false);
      break;
    case kDevicePlaying:
      if (!ticked) {
        MCI_Pause(true);
        play.deviceState = kPaused;
      }
      break;
  }
  scheduleLoop();
}

void Fm_MCI::select_new_file(const QString& path) {
  // A path that is refused resets the view only when no video is open; an open one carries on
  // undisturbed.
  if (!isVideoName(path) || !common::File_Exists(path)) {
    if (play.deviceState < kOpenStopped) {
      showComment(u"Closed"_s);
      loop.setLoopState(kReset);
    }
    return;
  }
  Chk_PLAY->setEnabled(true);
  settings::write(settings::kDrive, path.left(2));
  const int cut = path.lastIndexOf(u'\\');
  folder_ = path.left(cut + 1);
  const QString name = path.mid(cut + 1);
  // Refilling the list can change its current row, and File1_Click must not take that for a
  // choice.
  suppress_ = true;
  File1->clear();
  const QDir dir(platform::paths::toHost(folder_));
  File1->addItems(dir.entryList({u"*.avi"_s, u"*.mpg"_s}, QDir::Files, QDir::Name | QDir::IgnoreCase));
  suppress_ = false;
  const int row = fileIndexOf(name);
  if (row < 0) return;
  Tex_AVI->clear();
  // setCurrentRow sends no signal when the row is already current, so the click is then made by
  // hand.
  if (File1->currentRow() == row)
    File1_Click();
  else
    File1->setCurrentRow(row);
}

void Fm_MCI::File1_Click() {
  if (suppress_ || File1->currentRow() < 0) return;
  // Emptied first so that setting the same path again still counts as a change; Tex_AVI_Change
  // ignores the empty text in between.
  Tex_AVI->clear();
  Tex_AVI->setText(folder_ + File1->currentItem()->text());
}

void Fm_MCI::Tex_AVI_Change() {
  const QString path = Tex_AVI->text();
  if (path.isEmpty() || play.quit) return;
  if (isVideoName(path) && common::File_Exists(path)) {
    Chk_PLAY->setEnabled(true);
    // The title animation draws in the same area as the video, so it is stopped before the video
    // is shown.
    if (idleTitle_) {
      idleTitle_ = false;
      Timer1->stop();
      common::Rot_state().stop = true;
      common::Rot_Tick();  // clears the video area
    }
    if (play.deviceState == kNothingOpen) {
      Pic1->show();
      loop.setLoopState(kOpening);
    } else {
      // Once a device has been used, the new file goes through the closing state first rather than
      // straight to opening.
      loop.setLoopState(kClosing);
    }
    scheduleLoop();
  } else {
    Chk_PLAY->setEnabled(false);
  }
}

int Fm_MCI::fileIndexOf(const QString& name) {
  for (int i = 0; i < File1->count(); ++i)
    if (File1->item(i)->text().compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

void Fm_MCI::selectFile(int index) { File1->setCurrentRow(index); }

// ---- what avi_open and the loop ask of the window ----

bool Fm_MCI::avi_open() { return player::avi_open(play, video, *this, flags); }

// The player:: prefix is needed because the plain name would find this method and not the free
// function.
void Fm_MCI::avi_close() { player::avi_close(play, *this); }

// Changes only how the button looks. setChecked sends no click, so the device is not touched.
void Fm_MCI::resetPlayButton() {
  Chk_PLAY->setChecked(false);
  Chk_PLAY->setText(u"▶"_s);
}

void Fm_MCI::showComment(const QString& text) {
  Lab_CMT->setText(text);
  // Draws at once, since the text would otherwise wait for the event loop while a device command
  // blocks it.
  Lab_CMT->repaint();
}

qint64 Fm_MCI::videoWindowHandle() { return static_cast<qint64>(Pic1->winId()); }

void Fm_MCI::colourPlayModes(bool shuffleList, bool rangeShown, bool macroFile) {
  const auto colour = [](QRadioButton* b, bool on) {
    b->setStyleSheet(on ? u"color: #0000ff"_s : QString());
  };
  colour(Opt_NEXT[1], shuffleList);
  colour(Opt_NEXT[2], rangeShown);
  colour(Opt_NEXT[3], rangeShown);
  colour(Opt_NEXT[4], macroFile);
}

// MCI counts volume from 0 to 1000, so a setting of 55 is sent as 550.
void Fm_MCI::setVolume(int volume) { MCI_Set_Volume(volume * 10); }

void Fm_MCI::showOpenedLine(const QString& fileInfo) {
  const int mode = int(settings::readNumber(settings::kStatus));
  showComment(mode == 0 ? u"open"_s : mode == 1 ? u"comment"_s : fileInfo);
}

int Fm_MCI::captureSourceHdc(QSize videoPixels) {
  Pic2->setPictureSize(videoPixels);
  return Pic2->hdc();
}

int Fm_MCI::captureTargetHdc(QSize picturePixels) {
  Pic3->setPictureSize(picturePixels);
  platform::gdi::setSurfaceImage(Pic3->hdc(), QImage());
  return Pic3->hdc();
}

void Fm_MCI::showError(const QString& text) { platform::dialogs::msgBox(text); }

// Returns to its caller; the window is left later, when loopPass finds that pass() returns false
// and hands on the stored exit code.
void Fm_MCI::endProgram(int exitCode) {
  play.exitCode = exitCode;
  play.quit = true;
  scheduleLoop();
}

void Fm_MCI::resetView() {
  Chk_PLAY->setEnabled(false);
  Pic1->hide();
  if (play.windowStyle == u"child" && !titles_[0].isEmpty() && !titles_[1].isEmpty() &&
      !play.screenSaver && !play.thumbnail) {
    Pic1->resize(kIdleVideo);
    Pic2->setPictureSize(kIdleVideo);
    layoutVideo(kIdleVideo);
    // Tells Tex_AVI_Change that the title is running and has to be stopped before a video opens.
    idleTitle_ = true;
    Timer1->start();
  }
}

void Fm_MCI::tickPlayButton() {
  Chk_PLAY->setChecked(true);
  Chk_PLAY_Click();
}

void Fm_MCI::showPosition(qint32 position, qint32 length) {
  Lab_POS->setText(QString::number(position) + u'/' + QString::number(length));
}

void Fm_MCI::stepComments(const PlaybackState& state) {
  // Only status mode 0 follows the device mode; in the others the line set at opening stays.
  if (int(settings::readNumber(settings::kStatus)) == 0) Lab_CMT->setText(state.lastMode);
}

QPoint Fm_MCI::cursorPos() { return QCursor::pos(); }

void Fm_MCI::setCursorPos(QPoint p) { QCursor::setPos(p); }

QDateTime Fm_MCI::now() { return platform::clock::now(); }

double Fm_MCI::random() { return QRandomGenerator::global()->generateDouble(); }

// ---- the loop ----

void Fm_MCI::runLoop() {
  loopTimer_->start(kIdleTickMs);
  scheduleLoop();
}

void Fm_MCI::scheduleLoop() {
  // Queued with a zero delay, so the pass runs after the current handler has returned and not
  // inside it.
  if (!loopLeft_) QTimer::singleShot(0, this, &Fm_MCI::loopPass);
}

void Fm_MCI::loopPass() {
  // Passes queued before the loop was left may still arrive and must do nothing.
  if (loopLeft_) return;
  if (!loop.pass()) {
    loopLeft_ = true;
    loopTimer_->stop();
    Timer1->stop();
    if (play.deviceState >= kOpenStopped) MCI_Close();
    play.deviceState = kDeviceClosed;
    if (onLoopLeft) onLoopLeft(play.exitCode);
    return;
  }
  const int interval = play.loopState == kPlaying && play.deviceState == kDevicePlaying
                           ? kPlayingTickMs : kIdleTickMs;
  // Setting the interval restarts a running timer, so it is done only on a change; otherwise
  // frequent events could keep putting off the next tick.
  if (loopTimer_->interval() != interval) loopTimer_->setInterval(interval);
}

void Fm_MCI::Timer1_Timer() { common::Rot_Tick(); }

void Fm_MCI::closeEvent(QCloseEvent* event) {
  if (!play.screenSaver && !play.thumbnail) {
    // A maximised or minimised window has no position worth restoring, so the last stored one is
    // kept.
    if (windowState() == Qt::WindowNoState) {
      settings::write(settings::kTop, numberText(y() * twipsPerPixel_));
      settings::write(settings::kLeft, numberText(x() * twipsPerPixel_));
    }
    settings::write(settings::kPanel, panel_[0] ? u"1"_s : u"0"_s);
  }
  play.quit = true;
  // Run directly rather than scheduled, so the loop meets the quit flag before the window goes.
  loopPass();
  event->accept();
}

void Fm_MCI::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void Fm_MCI::dropEvent(QDropEvent* event) {
  const auto urls = event->mimeData()->urls();
  if (urls.isEmpty()) return;
  // Only the first dropped file is used, turned into a Windows path because select_new_file splits
  // at the backslash.
  select_new_file(platform::paths::toWindows(urls.first().toLocalFile()));
}

}  // namespace player
