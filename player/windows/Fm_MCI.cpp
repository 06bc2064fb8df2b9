#include "player/windows/Fm_MCI.h"

#include "common/Rot_sub.h"
#include "player/engine/AviOpen.h"
#include "player/engine/Numbers.h"
#include "player/engine/Settings.h"
#include "platform/dialogs.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QMenu>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace player {
namespace {

constexpr int kPlayingTickMs = 40;  // position and end-of-range checks while playing
constexpr int kIdleTickMs = 200;    // everything else: paused, idle, waiting

}  // namespace

void nameControl(QWidget* w, const QString& name, const QString& accessibleName) {
  w->setObjectName(name);
  if (!accessibleName.isEmpty()) w->setAccessibleName(accessibleName);
}

QMenu* popupMenu(QWidget* owner, const QString& name, const QStringList& captions,
                 const std::function<void(const QString&)>& handler) {
  auto* menu = new QMenu(owner);
  menu->setObjectName(name);
  for (const QString& c : captions) {
    if (c.isEmpty()) {
      menu->addSeparator();
      continue;
    }
    QAction* a = menu->addAction(c);
    QObject::connect(a, &QAction::triggered, owner, [handler, c] { handler(c); });
  }
  return menu;
}

Fm_MCI::Fm_MCI(Session& s, platform::Machine& machine)
    : session(s),
      play(s.play),
      machine_(machine),
      views_{*this, *this, *this, *this, *this, *this, *this, *this, *this},
      loop_(s, views_, *this, machine) {
  setObjectName(u"Fm_MCI"_s);
  setAcceptDrops(true);
  buildFileControls();
  buildTransportControls();
  buildRangeControls();
  buildCaptureControls();
  buildCommentControls();
  buildTimerControls();
  buildLayoutControls();
  buildHelpMenu();
  loopTimer_ = new QTimer(this);
  loopTimer_->setObjectName(u"loopTimer"_s);
  connect(loopTimer_, &QTimer::timeout, this, &Fm_MCI::loopPass);
  onLoopLeft = [](int code) { QApplication::exit(code); };
  layoutVideo(QSize(320, 240));
  // The drawer closed at the limit of a drag: the list covers none of the panel's controls.
  Pic_HIKIDASI->move(drawerLimit(), Pic_HIKIDASI->y());
  placeFileList();
}

Fm_MCI::~Fm_MCI() {
  // A display of the turning title must not outlive its widget.
  if (common::Rot_state().display == Pic_BASE) common::Rot_state().display = nullptr;
}

// ---- set-up ----

void Fm_MCI::Form_Load() {
  Combo_BMPSIZ->setCurrentIndex(std::clamp(int(settings::readNumber(settings::kBmpSizeMode)), 0, 3));
  move(int(settings::readNumber(settings::kLeft)) / twipsPerPixel_,
       int(settings::readNumber(settings::kTop)) / twipsPerPixel_);
  if (!session.flags.thumbnail) {
    Tex_BMP->setText(defaultCaptureName(u"test.bmp"_s));
    Opt_TMG[1]->setChecked(true);
    Opt_TMG_Click(1);
    const QString stored = settings::read(settings::kBmp);
    if (!stored.isEmpty()) Tex_BMP->setText(stored);
  }
  Opt_TMG[0]->hide();
  // The drawer where the user left it, when that is inside the window.
  const int handle = int(settings::readNumber(settings::kFlistLeft)) / twipsPerPixel_;
  if (handle > 0 && handle < width() - 6) Pic_HIKIDASI->move(handle, Pic_HIKIDASI->y());
  placeFileList();
  loadCommentSettings();
  choosePlayMode(0);
  chooseWindowMode(0);
  spokenPos->setText(versionText(QStringLiteral(QUORVIX_VERSION)));
  Pic1->hide();
  play.deviceState = kNothingOpen;
  QString title1 = settings::read(settings::kTitle1);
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
    rot.left = qint16((Pic_BASE->width() - 44 * int(title1.size())) / 2);
    loop_.setLoopState(kReset);
  }
}

void Fm_MCI::closeEvent(QCloseEvent* event) {
  Form_Unload();
  loopPass();
  event->accept();
}

void Fm_MCI::Form_Unload() {
  if (!unloaded_ && !play.screenSaver && !play.thumbnail) {
    unloaded_ = true;
    if (windowState() == Qt::WindowNoState) {
      settings::write(settings::kTop, numberText(y() * twipsPerPixel_));
      settings::write(settings::kLeft, numberText(x() * twipsPerPixel_));
    }
    settings::write(settings::kFlistLeft, numberText(Pic_HIKIDASI->x() * twipsPerPixel_));
    settings::write(settings::kPanel, panel_[0] ? u"1"_s : u"0"_s);
    settings::write(settings::kTimeUnit, numberText(unitBeforeEditor_.value_or(unit_)));
    saveCommentSettings();
  }
  play.quit = true;
}

// ---- the loop ----

void Fm_MCI::runLoop() {
  loopTimer_->start(kIdleTickMs);
  scheduleLoop();
}

void Fm_MCI::scheduleLoop() {
  if (!loopLeft_) QTimer::singleShot(0, this, &Fm_MCI::loopPass);
}

void Fm_MCI::loopPass() {
  // A message box inside a pass runs its own event loop, in which the loop's timer keeps
  // firing: those ticks are dropped, so one pass (and one box) runs at a time.
  if (loopLeft_ || inPass_) return;
  inPass_ = true;
  const bool goOn = loop_.pass();
  inPass_ = false;
  if (!goOn) {
    loopLeft_ = true;
    loopTimer_->stop();
    Timer1->stop();
    if (play.deviceState >= kOpenStopped) session.mci.MCI_Close();
    play.deviceState = kDeviceClosed;
    if (onLoopLeft) onLoopLeft(play.exitCode);
    return;
  }
  const int interval = play.loopState == kPlaying && play.deviceState == kDevicePlaying
                           ? kPlayingTickMs : kIdleTickMs;
  if (loopTimer_->interval() != interval) loopTimer_->setInterval(interval);
}

// ---- what opening and the loop ask of the program ----

bool Fm_MCI::avi_open() {
  hideMacroEditor();  // every open: the editor shows again when asked for
  return player::avi_open(session, views_);
}

void Fm_MCI::avi_close() { player::avi_close(session, views_); }

void Fm_MCI::showError(const QString& text) { platform::dialogs::msgBox(text); }

void Fm_MCI::endProgram(int exitCode) {
  play.exitCode = exitCode;
  play.quit = true;
  scheduleLoop();
}

}  // namespace player
