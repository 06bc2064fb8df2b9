/*
 * Sets widget names and builds menus; an empty caption becomes a separator, every other one an
 * item.
 */
#include "player/windows/Controls.h"

#include <QAction>

namespace player {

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
    // Caption and handler are copied because the item outlives this call; owner as context ends
    // the connection when it is destroyed.
    QObject::connect(a, &QAction::triggered, owner, [handler, c] { handler(c); });
  }
  return menu;
}

}  // namespace player
