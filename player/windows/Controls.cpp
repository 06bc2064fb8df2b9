/*
 * Gives controls their names and builds pop-up menus that report the chosen item to one handler.
 */
#include "player/windows/Controls.h"

#include <QAction>

namespace player {

void nameControl(QWidget* w, const QString& name, const QString& accessibleName) {
  w->setObjectName(name);
  if (!accessibleName.isEmpty()) w->setAccessibleName(accessibleName);
}

QMenu* popupMenu(QWidget* owner, const QString& name, const QList<common::MenuItem>& items,
                 const std::function<void(const common::MenuItem&)>& handler) {
  auto* menu = new QMenu(owner);
  menu->setObjectName(name);
  common::addMenuItems(menu, name, items);
  // Connects only the actions present now; with owner as context, the connections end when it is
  // destroyed.
  for (QAction* a : menu->actions())
    if (!a->isSeparator())
      QObject::connect(a, &QAction::triggered, owner, [handler, a] { handler(common::menuItemOf(a)); });
  return menu;
}

}  // namespace player
