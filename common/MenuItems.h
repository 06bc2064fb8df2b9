#pragma once
// Menu items that carry an identifier: a handler dispatches on what the item is, never on the
// caption the user reads (captions are texts, and texts get translated).
#include <QList>
#include <QString>

class QAction;
class QMenu;

namespace common {

// An item of a menu: the identifier its handler dispatches on (-1: none) and its caption. An
// empty caption makes a separator.
struct MenuItem {
  int id = -1;
  QString caption;
};

// Adds the items to menu; each action is named "<name>(<i>)" by its place and carries its
// identifier.
void addMenuItems(QMenu* menu, const QString& name, const QList<MenuItem>& items);
// The item an action of such a menu stands for (identifier -1 for an action that carries none).
MenuItem menuItemOf(const QAction* action);
// The action carrying the identifier; null when the menu has none.
QAction* menuAction(const QMenu* menu, int id);
// The item of the menu carrying the identifier, as a click on it hands it to the handler.
MenuItem menuItem(const QMenu* menu, int id);

}  // namespace common
