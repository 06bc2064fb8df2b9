/*
 * Opens the disk and search windows on a menu choice and keeps track of the one opened for each.
 * The disk actions are connected by position, so diskMenu must already hold its three items. Each
 * handler passes its own slot to openOnce, which raises the window held there or builds a new one.
 */
#include "catalog/windows/DiskMenus.h"

#include "catalog/logic/CatalogModel.h"
#include "catalog/windows/Form_FDSK.h"
#include "catalog/windows/Form_RDSK.h"
#include "catalog/windows/Form_SRCH.h"
#include "catalog/windows/form_SDSK.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QTimer>

namespace catalog {

namespace {

struct Context {
  QWidget& parent;
  CatalogModel& model;
  MainWindow& main;
};

template <class W>
void openOnce(const Context& c, QPointer<QWidget>& slot, bool (*prepare)(W&) = nullptr) {
  if (c.model.isBusy()) return;
  if (slot) {
    slot->raise();
    return;
  }
  auto* w = new W(&c.parent, c.model, c.main);
  // A window whose preparation fails is deleted unshown, and its slot stays empty for the next
  // try.
  if (prepare && !prepare(*w)) {
    delete w;
    return;
  }
  slot = w;
  w->setAttribute(Qt::WA_ShowWithoutActivating);
  w->show();
  w->raise();
}

}  // namespace

void wireDiskAndSearchMenus(QWidget& parent, QMenu* diskMenu, QMenu* searchMenu, CatalogModel& model,
                            MainWindow& main) {
  // The handlers share these slots by pointer, so they live on the heap until the parent is
  // destroyed. A QPointer turns null when its window is deleted.
  auto* slots = new QPointer<QWidget>[4];
  QObject::connect(&parent, &QObject::destroyed, [slots] { delete[] slots; });
  const Context c{parent, model, main};
  const QList<QAction*> disk = diskMenu->actions();
  QObject::connect(disk.at(0), &QAction::triggered, &parent, [c, slots] { openOnce<Form_RDSK>(c, slots[0]); });
  QObject::connect(disk.at(1), &QAction::triggered, &parent, [c, slots] { openOnce<form_SDSK>(c, slots[1]); });
  QObject::connect(disk.at(2), &QAction::triggered, &parent, [c, slots] {
    openOnce<Form_FDSK>(c, slots[2], [](Form_FDSK& w) { return w.fill(); });
  });
  // "検索" is a menu title without items: opening it opens the window.
  QObject::connect(searchMenu, &QMenu::aboutToShow, &parent, [c, slots, searchMenu] {
    // Waits for the event loop, because the menu is not yet on screen during aboutToShow and could
    // not be hidden.
    QTimer::singleShot(0, &c.parent, [c, slots, searchMenu] {
      searchMenu->hide();
      openOnce<Form_SRCH>(c, slots[3]);
    });
  });
}

}  // namespace catalog
