#pragma once
// A test chooses a menu item as a user does, by the caption it reads; the handler gets the item
// with its identifier, as a click hands it over.
#include "common/MenuItems.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

namespace testsupport {

inline common::MenuItem itemCaptioned(const QMenu* menu, const QString& caption) {
  for (QAction* a : menu->actions())
    if (!a->isSeparator() && a->text() == caption) return common::menuItemOf(a);
  ADD_FAILURE() << "no item " << caption.toStdString() << " in " << menu->objectName().toStdString();
  return {};
}

}  // namespace testsupport
