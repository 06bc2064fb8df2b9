// Catalog making: the update button, its menu and the run of player processes. While a run
// goes on the selection, the folder and disk menus and the grid's actions are closed.
#include "catalog/logic/MakeRun.h"
#include "catalog/logic/Options.h"
#include "catalog/store/Settings.h"
#include "catalog/windows/EventHook.h"
#include "catalog/windows/Form1.h"
#include "catalog/windows/Form1Texts.h"
#include "common/File_Manage.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/volumes.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QThread>

using namespace Qt::Literals::StringLiterals;

namespace catalog {
using form1::text;

void Form1::buildMakeControls() {
  Lab_MAK = new QLabel(this);
  Lab_MAK->setObjectName(u"Lab_MAK"_s);
  Lab_MAK->setAccessibleName(text(form1::kMakeStatusName));
  Lab_MAK->hide();
  makeRun_ = new MakeRun(this);
  connect(makeRun_, &MakeRun::playerStarted, this, [this] { model_.setConverterPending(true); });
  connect(makeRun_, &MakeRun::progress, this, [this](int done, int total) {
    Lab_MAK->setText(text(form1::kMakeProgress).arg(done).arg(total));
  });
  connect(makeRun_, &MakeRun::finished, this, &Form1::makeEnded);
  connect(Cmd_MAK, &QPushButton::clicked, this, &Form1::Cmd_MAK_Click);
  connect(Menu_Cmd_Mak, &QMenu::triggered, this, [this](QAction* a) { Menu_Cmd_Mak_Click(common::menuItemOf(a)); });
  auto* hook = new EventHook(this, [this](QObject* watched, QEvent* e) {
    // The left button clicks; any other (right, middle, side buttons) opens the menu, on an
    // enabled button only: a folder with nothing to make offers nothing to start.
    if (watched == Cmd_MAK && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton) {
      if (!Cmd_MAK->isEnabled()) return true;
      if (!runControls_) Menu_Cmd_Mak->popup(static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
      else Cmd_MAK_Click();
      return true;
    }
    // Closing ends the run at once: no player is left behind, nothing is drawn.
    if (watched == this && e->type() == QEvent::Close && makeRun_->running()) {
      closing = true;
      makeRun_->abandon();
      makeBusy_.reset();
    }
    return false;
  });
  hook->watch(Cmd_MAK);
  hook->watch(this);
}

// The null test lets this be asked before buildMakeControls has created the run object.
bool Form1::making() const { return makeRun_ && makeRun_->running(); }

int Form1::parallelPlayers() const {
  const QString text = settings::read(settings::key::kPlayersAtOnce).trimmed();
  if (!text.isEmpty()) return std::clamp(int(text.toDouble()), 1, 8);
  const QString videos = model_.sel().videoFolder.isEmpty() ? QString() : platform::paths::toHost(model_.sel().videoFolder);
  return MakeRun::defaultPlayers(QThread::idealThreadCount(), platform::volumes::rotational(videos));
}

void Form1::Cmd_MAK_Click() {
  if (runControls_) {
    cancelRequest = true;
    makeRun_->cancel();
    return;
  }
  makingMode = u"auto"_s;
  Make_Catalog();
}

void Form1::Menu_Cmd_Mak_Click(const common::MenuItem& item) {
  // The menu stands for the button: chosen after the button was disabled, it does nothing.
  if (runControls_ || !Cmd_MAK->isEnabled()) return;
  switch (UpdateCommand(item.id)) {
    case UpdateCommand::Cancel:
      return;
    case UpdateCommand::Update:
      makingMode = u"auto"_s;
      return Make_Catalog();
    case UpdateCommand::UpdateManual:
      makingMode = u"manual"_s;
      return Make_Catalog();
  }
  platform::dialogs::msgBox(text(form1::kMakeMenuMismatch).arg(item.caption));
}

void Form1::Make_Catalog() {
  if (making() || model_.isBusy()) return;
  MakeRun::Request r;
  r.videoFolder = model_.sel().videoFolder;
  r.catalogDir = model_.sel().catalogDir;
  r.player = model_.paths().playerProgram;
  r.manual = makingMode != u"auto"_s;
  r.stripFrames = options::readStripFrames();
  // Fingerprints are not asked for from this window yet: nothing here shows copies, and a
  // fingerprint costs the run more than the thumbnail itself.
  r.fingerprint = false;
  // A CD or removable disk is read in order, one player at a time; so is the manual run.
  const QString kind = model_.sel().videoFolder.isEmpty() ? QString() : common::Get_Drive_Kind(model_.sel().videoFolder.left(1));
  r.parallel = r.manual || kind == u"REMOVE"_s || kind == u"CDROM"_s ? 1 : parallelPlayers();
  MakeRun::Prepared prepared;
  {
    // The run may ask before it takes comments away: nothing starts another under the question.
    BusyScope busy(model_);
    prepared = makeRun_->prepare(r);
  }
  switch (prepared) {
    case MakeRun::Prepared::MediumRemoved:
      platform::dialogs::msgBox(text(form1::kMediumAway));
      return;
    case MakeRun::Prepared::NoCatalogDir:
      return;
    case MakeRun::Prepared::NoAvi:
      platform::dialogs::msgBox(u"NO AVI File"_s + (makeRun_->leftOut().isEmpty() ? QString() : u"\n"_s + makeRun_->namesReport()));
      return;
    case MakeRun::Prepared::NothingToDo:
      cancelRequest = false;
      makeEnded();
      return;
    case MakeRun::Prepared::Ready:
      break;
  }
  cancelRequest = false;
  makeBusy_ = std::make_unique<BusyScope>(model_);
  setRunControls(true);
  makeRun_->start();
}

void Form1::setRunControls(bool running) {
  runControls_ = running;
  Cmd_MAK->setText(text(running ? form1::kUpdateCancel : form1::kUpdate));
  Combo1->setVisible(!running);
  Lab_MAK->setGeometry(Combo1->geometry());
  Lab_MAK->setVisible(running);
  for (QMenu* m : {Menu_Disk, Menu_Folder, Menu_Disp, Menu_Set}) m->menuAction()->setEnabled(!running);
  click_pic->setEnabled(!running);
  Cmd_MAK->setEnabled(true);
  Cmd_MAK->repaint();
}

void Form1::makeEnded() {
  makeBusy_.reset();
  if (closing) return;
  setRunControls(false);
  const int failed = int(makeRun_->failures().size());
  // The folder is complete only when every video got its thumbnail.
  Cmd_MAK->setEnabled(cancelRequest || failed > 0);
  表示(-1, 0);
  Combo1->show();
  const QString names = makeRun_->namesReport();
  if (failed > 0)
    platform::dialogs::msgBox(text(form1::kThumbnailsFailed).arg(failed) +
                              (names.isEmpty() ? QString() : u"\n"_s + names));
  else if (!names.isEmpty())
    platform::dialogs::msgBox(names);
}

}  // namespace catalog
