#pragma once
// The menus "ディスク" and "検索" of the main window open the disk windows and the search window,
// without blocking the main window; a window already open is brought to the front.
class QMenu;
class QWidget;

namespace catalog {

class CatalogModel;
class MainWindow;
void wireDiskAndSearchMenus(QWidget& parent, QMenu* diskMenu, QMenu* searchMenu, CatalogModel& model,
                            MainWindow& main);

}  // namespace catalog
