#pragma once
// The menus "ディスク" and "検索" of the main window open the disk windows and the search window,
// without blocking the main window; a window already open is brought to the front.
namespace catalog {

class Form1;
void wireDiskAndSearchMenus(Form1& main);

}  // namespace catalog
