// The settings window and the file information window as the main window opens them, and what
// the main window takes over when the settings are confirmed.
#include "catalog/logic/InfoView.h"
#include "catalog/logic/Options.h"
#include "catalog/windows/Form1.h"

#include "catalog/logic/CatalogList.h"
#include "catalog/windows/Form_INF.h"
#include "catalog/windows/Form_SET.h"
#include "common/VideoTypes.h"
#include "common/File_Manage.h"
#include "platform/dialogs.h"

#include <QPushButton>
#include <QTimer>


using namespace Qt::Literals::StringLiterals;

namespace catalog {

void Form1::showInfoWindow(int item) {
  if (model_.isBusy() || item < 0 || item >= model_.gridItems.size()) return;
  Locate_Removable();
  const info::ItemFiles files = info::itemFiles(model_.sel, model_.gridItems[item].thumbnail, item);
  if (files.mediumPresent() && !common::File_Exists(files.video)) {
    platform::dialogs::msgBox(u"Not Found『"_s + files.video + u"』(ｶﾀﾛｸﾞ更新要)"_s);
    return;
  }
  if (!infoWindow) infoWindow = new Form_INF(this, model_, *this);
  infoWindow->open(files);
}

void Form1::hideInfoWindow() {
  if (infoWindow) infoWindow->hide();
}

void Form1::showSettingsWindow() {
  if (model_.isBusy()) return;
  if (!settingsWindow) {
    settingsWindow = new Form_SET(this, model_, *this);
    settingsWindow->Form_Load();
  }
  settingsWindow->show();
  settingsWindow->raise();
  settingsWindow->activateWindow();
}

void Form1::applySettings(const options::Saved& saved) {
  common::setVideoTypes(saved.videoTypes);
  model_.removableIntervalSec = saved.monitorSec;
  if (saved.monitorSec > 1) {
    Timer1->setInterval(saved.monitorSec * 1000);
    Timer1->start();
    readEnabledRemovable();
  } else {
    Timer1->stop();
  }
  model_.autoShow = saved.autoShow;
  model_.bars = saved.bars;
  model_.marks = saved.marks;
  model_.comments = saved.comments;
  // A new window is made at the next opening, with the new lists.
  if (infoWindow) {
    infoWindow->hide();
    infoWindow->deleteLater();
    infoWindow = nullptr;
  }
  if (!making()) {
    // The kinds taken and the strips asked for decide what an update has to do.
    Cmd_MAK->setEnabled(updateButtonEnabled(model_.sel.catalogDir, model_.sel.videoFolder, options::readStripFrames()));
    表示(-1, 1);
  }
}

}  // namespace catalog
