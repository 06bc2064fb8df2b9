#pragma once
// What every window of the player does to its controls: names for code and assistive tools,
// and pop-up menus whose items call a handler with their caption.
#include <QMenu>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace player {

// Names a control for code and for assistive tools: its object name is its name in the
// window's design; a control without a caption also gets an accessible name.
void nameControl(QWidget* w, const QString& name, const QString& accessibleName = {});
// A pop-up menu of a window: its items call handler with their caption.
QMenu* popupMenu(QWidget* owner, const QString& name, const QStringList& captions,
                 const std::function<void(const QString&)>& handler);

}  // namespace player
