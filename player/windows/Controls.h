#pragma once
// What every window of the player does to its controls: names for code and assistive tools,
// and pop-up menus whose items carry an identifier and call a handler with it.
#include "common/MenuItems.h"

#include <QMenu>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace player {

// Names a control for code and for assistive tools: its object name is its name in the
// window's design; a control without a caption also gets an accessible name.
void nameControl(QWidget* w, const QString& name, const QString& accessibleName = {});
// A pop-up menu of a window: its items (an empty caption makes a separator) call handler with
// the item; items added later to the menu do not.
QMenu* popupMenu(QWidget* owner, const QString& name, const QList<common::MenuItem>& items,
                 const std::function<void(const common::MenuItem&)>& handler);
// An item of such a menu.
template <class Id>
common::MenuItem menuItem(Id id, const QString& caption) {
  return {int(id), caption};
}

}  // namespace player
