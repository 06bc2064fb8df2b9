#pragma once
// A test chooses a menu item as a user does, by the caption it reads; the handler gets the item
// with its identifier, as a click hands it over.
#include "common/MenuItems.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>
#include <utility>

namespace testsupport {

inline common::MenuItem itemCaptioned(const QMenu* menu, const QString& caption) {
  for (QAction* a : menu->actions())
    if (!a->isSeparator() && a->text() == caption) return common::menuItemOf(a);
  ADD_FAILURE() << "no item " << caption.toStdString() << " in " << menu->objectName().toStdString();
  return {};
}

// The menu's items in order as (identifier, caption); a separator is {-1, "-"}.
inline QList<std::pair<int, QString>> menuRows(const QMenu* menu) {
  QList<std::pair<int, QString>> out;
  for (QAction* a : menu->actions()) {
    const common::MenuItem item = common::menuItemOf(a);
    out.append(a->isSeparator() ? std::pair<int, QString>{-1, QStringLiteral("-")}
                                : std::pair<int, QString>{item.id, item.caption});
  }
  return out;
}

}  // namespace testsupport
