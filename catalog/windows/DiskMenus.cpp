#include "catalog/windows/DiskMenus.h"

#include "catalog/windows/Form1.h"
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

template <class W>
void openOnce(Form1& main, QPointer<QWidget>& slot, bool (*prepare)(W&) = nullptr) {
  if (main.isBusy()) return;
  if (slot) {
    slot->raise();
    return;
  }
  auto* w = new W(main);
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

void wireDiskAndSearchMenus(Form1& main) {
  auto* slots = new QPointer<QWidget>[4];
  QObject::connect(&main, &QObject::destroyed, [slots] { delete[] slots; });
  const QList<QAction*> disk = main.Menu_Disk->actions();
  QObject::connect(disk.at(0), &QAction::triggered, &main, [&main, slots] { openOnce<Form_RDSK>(main, slots[0]); });
  QObject::connect(disk.at(1), &QAction::triggered, &main, [&main, slots] { openOnce<form_SDSK>(main, slots[1]); });
  QObject::connect(disk.at(2), &QAction::triggered, &main, [&main, slots] {
    openOnce<Form_FDSK>(main, slots[2], [](Form_FDSK& w) { return w.fill(); });
  });
  // "検索" is a menu title without items: opening it opens the window.
  QObject::connect(main.Menu_Serch_Main, &QMenu::aboutToShow, &main, [&main, slots] {
    QTimer::singleShot(0, &main, [&main, slots] {
      main.Menu_Serch_Main->hide();
      openOnce<Form_SRCH>(main, slots[3]);
    });
  });
}

}  // namespace catalog
