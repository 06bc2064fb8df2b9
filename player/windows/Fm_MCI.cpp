#include "player/windows/Fm_MCI.h"

#include "common/Rot_sub.h"
#include "player/engine/AviOpen.h"
#include "player/engine/Numbers.h"
#include "player/engine/Settings.h"
#include "platform/dialogs.h"
#include "platform/qtservices.h"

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

Fm_MCI::Fm_MCI(Session& s, platform::Machine& machine)
    : session(s),
      play(s.play),
      machine_(machine),
      // The views are private bases: only the window itself can hand them out.
      pb_(s, PlayerViews{*this, *this, *this, *this, *this, *this, *this, *this, *this}, machine,
          this) {  // a child: found by name, gone first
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
  connect(&pb_, &Playback::loopLeft, this, &Fm_MCI::loopLeft);
  connect(&pb_, &Playback::speedChanged, this, &Fm_MCI::showSpeed);
  connect(&pb_, &Playback::volumeChanged, this, &Fm_MCI::showVolume);
  // Every open hides the macro editor: it shows again when asked for.
  connect(&pb_, &Playback::opened, this, &Fm_MCI::hideMacroEditor);
  onLoopLeft = [](int code) { QApplication::exit(code); };
  layoutVideo(QSize(320, 240));
  // The drawer closed at the limit of a drag: the list covers none of the panel's controls.
  Pic_HIKIDASI->move(drawerLimit(), Pic_HIKIDASI->y());
  placeFileList();
}

Fm_MCI::~Fm_MCI() {
  // The title's painter goes before the title it paints.
  common::Rot_Detach(title_);
}

// ---- set-up ----

void Fm_MCI::Form_Load() {
  // The controls as the stored choice says, also when it is the list's first (no change then).
  const int sizeChoice = std::clamp(int(settings::readNumber(settings::kBmpSizeMode)), 0, 3);
  if (Combo_BMPSIZ->currentIndex() == sizeChoice) Combo_BMPSIZ_Click();
  else Combo_BMPSIZ->setCurrentIndex(sizeChoice);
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
  QString title1 = settings::read(settings::kTitle1);
  if (title1.isEmpty()) settings::write(settings::kTitle1, title1 = settings::kDefaultTitle1);
  QString title2 = settings::read(settings::kTitle2);
  if (title2.isEmpty()) settings::write(settings::kTitle2, title2 = settings::kDefaultTitle2);
  titles_ = {title1, title2};
  if (!title1.isEmpty() && !title2.isEmpty() && !play.screenSaver && !play.thumbnail) {
    // Title 1 centred in the video area in 44 x 44 pixel character cells.
    common::Rot_State& rot = title_;
    rot.title1 = title1;
    rot.title2 = title2;
    rot.display = Pic_BASE;
    rot.top = qint16((Pic_BASE->height() - 44) / 2);
    rot.left = qint16((Pic_BASE->width() - 44 * int(title1.size())) / 2);
    pb_.reset();
  }
}

void Fm_MCI::closeEvent(QCloseEvent* event) {
  Form_Unload();
  pb_.pass();
  event->accept();
}

void Fm_MCI::Form_Unload() {
  if (!unloaded_ && !play.screenSaver && !play.thumbnail) {
    unloaded_ = true;
    // Where the compositor keeps the places to itself, the stored place stays as it was.
    if (windowState() == Qt::WindowNoState && platform::windowPlacesKnown()) {
      settings::write(settings::kTop, numberText(y() * twipsPerPixel_));
      settings::write(settings::kLeft, numberText(x() * twipsPerPixel_));
    }
    settings::write(settings::kFlistLeft, numberText(Pic_HIKIDASI->x() * twipsPerPixel_));
    settings::write(settings::kPanel, panel_[0] ? u"1"_s : u"0"_s);
    settings::write(settings::kTimeUnit, numberText(unitBeforeEditor_.value_or(unit_)));
    saveCommentSettings();
  }
  pb_.quit();
}

// ---- the loop ----

void Fm_MCI::runLoop() { pb_.run(); }

void Fm_MCI::loopLeft(int exitCode) {
  Timer1->stop();
  if (onLoopLeft) onLoopLeft(exitCode);
}

void Fm_MCI::showError(const QString& text) { platform::dialogs::msgBox(text); }

}  // namespace player
