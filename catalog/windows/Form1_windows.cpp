// The settings window and the file information window as the main window opens them, and what
// the main window takes over when the settings are confirmed.
#include "catalog/logic/Grid.h"
#include "catalog/logic/InfoView.h"
#include "catalog/logic/Options.h"
#include "catalog/windows/Canvas.h"
#include "catalog/windows/EventHook.h"
#include "catalog/windows/Form1.h"
#include "catalog/windows/Form_INF.h"
#include "catalog/windows/Form_SET.h"
#include "common/File_Manage.h"
#include "platform/dialogs.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace catalog {

void Form1::wireWindows() {
  // "設定" is a menu title without items: opening it opens the window.
  connect(Menu_Set, &QMenu::aboutToShow, this, [this] {
    QTimer::singleShot(0, this, [this] {
      Menu_Set->hide();
      showSettingsWindow();
    });
  });
  connect(click_pic->actions().at(3), &QAction::triggered, this, [this] { showInfoWindow(clickedItem); });
  // A press on a thumbnail makes it the item last pressed; a button other than the left and
  // the right one opens the information window on it.
  auto* hook = new EventHook(this, [this](QObject*, QEvent* e) {
    if (e->type() != QEvent::MouseButtonPress) return false;
    const auto* m = static_cast<QMouseEvent*>(e);
    bool onBars = false;
    const int item = grid::itemAt(displayMode, m->position().x(), m->position().y(), int(gridItems.size()), &onBars);
    if (item < 0) return false;
    clickedItem = int16_t(item);
    if (m->button() != Qt::LeftButton && m->button() != Qt::RightButton) showInfoWindow(item);
    else followPressedItem(item);
    return false;
  });
  hook->watch(Pic_AVI);
}

void Form1::showInfoWindow(int item) {
  if (isBusy() || item < 0 || item >= gridItems.size()) return;
  Locate_Removable();
  const info::ItemFiles files = info::itemFiles(sel, gridItems[item].thumbnail, item);
  if (files.mediumPresent() && !common::File_Exists(files.video)) {
    platform::dialogs::msgBox(u"Not Found『"_s + files.video + u"』(ｶﾀﾛｸﾞ更新要)"_s);
    return;
  }
  if (!infoWindow) infoWindow = new Form_INF(*this);
  infoWindow->open(files);
}

void Form1::followPressedItem(int item) {
  if (infoWindow && infoWindow->isVisible()) showInfoWindow(item);
}

void Form1::hideInfoWindow() {
  if (infoWindow) infoWindow->hide();
}

void Form1::showSettingsWindow() {
  if (isBusy()) return;
  if (!settingsWindow) {
    settingsWindow = new Form_SET(*this);
    settingsWindow->Form_Load();
  }
  settingsWindow->show();
  settingsWindow->raise();
  settingsWindow->activateWindow();
}

void Form1::applySettings(const options::Saved& saved) {
  removableIntervalSec = saved.monitorSec;
  if (saved.monitorSec > 1) {
    Timer1->setInterval(saved.monitorSec * 1000);
    Timer1->start();
    readEnabledRemovable();
  } else {
    Timer1->stop();
  }
  autoShow = saved.autoShow;
  bars = saved.bars;
  marks = saved.marks;
  comments = saved.comments;
  // A new window is made at the next opening, with the new lists.
  if (infoWindow) {
    infoWindow->hide();
    infoWindow->deleteLater();
    infoWindow = nullptr;
  }
  if (!making()) 表示(-1, 1);
}

}  // namespace catalog
