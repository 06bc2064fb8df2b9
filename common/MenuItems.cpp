/*
 * Stores each item's identifier as its action's data and finds actions again by that number, so a
 * caption can change without breaking a lookup.
 */
#include "common/MenuItems.h"

#include <QAction>
#include <QMenu>

namespace common {

void addMenuItems(QMenu* menu, const QString& name, const QList<MenuItem>& items) {
  for (int i = 0; i < items.size(); ++i) {
    const MenuItem& item = items[i];
    QAction* a = item.caption.isEmpty() ? menu->addSeparator() : menu->addAction(item.caption);
    // Separators count in the numbering: an item after one separator at place 0 is named
    // "<name>(1)".
    a->setObjectName(QStringLiteral("%1(%2)").arg(name).arg(i));
    if (!item.caption.isEmpty()) a->setData(item.id);
  }
}

MenuItem menuItemOf(const QAction* action) {
  if (!action) return {};
  bool ok = false;
  const int id = action->data().toInt(&ok);
  return {ok ? id : -1, action->text()};
}

QAction* menuAction(const QMenu* menu, int id) {
  // A separator carries no data and would read as -1, so it is skipped.
  for (QAction* a : menu->actions())
    if (!a->isSeparator() && menuItemOf(a).id == id) return a;
  return nullptr;
}

MenuItem menuItem(const QMenu* menu, int id) { return menuItemOf(menuAction(menu, id)); }

}  // namespace common
