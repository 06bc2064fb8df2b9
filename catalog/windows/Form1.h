#pragma once
// The catalog's main window. Each concern of the window lives in a source file of its own
// (Form1_*.cpp) that builds its controls and holds its handlers; the logic they call is in
// catalog/store and catalog/logic.
//
//   Form1.cpp          set-up, layout, wheel, closing, settings keys, the list following the model
//   Form1_list.cpp     the catalog list: scan, drive entry, choosing, keys, media timer
//   Form1_display.cpp  drawing the grid (表示, FocusBox_of_Play), revealing a video, the disk bar
//   Form1_make.cpp     catalog making (the update button and its menu)
//   Form1_items.cpp    the item actions: play, drag, the item menu (edit, re-make, copy, move,
//                      delete), the player's windows
//   Form1_folders.cpp  the folder menu: rename, gather a root's videos, open, Home entry
//   Form1_menus.cpp    the settings and help menus
//   Form1_windows.cpp  the settings window and the file information window
//
// The catalog's state lives in the model (catalog/logic/CatalogModel.h), which this window and
// the others observe; the other windows ask this one for what only it does through MainWindow.
#include "catalog/logic/CatalogModel.h"
#include "catalog/logic/Grid.h"
#include "catalog/logic/ItemFiles.h"
#include "catalog/logic/MainWindow.h"
#include "common/File_Manage.h"

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QMenu;
class QMimeData;
class QPainter;
class QMenuBar;
class QPushButton;
class QScrollBar;
class QTimer;

namespace catalog {

class Canvas;
class Form_INF;
class Form_SET;
class MakeRun;
namespace editor {
class EditorRun;
}

class Form1 : public QWidget, public MainWindow {
  Q_OBJECT
 public:
  Form1();
  ~Form1() override;

  // The state this window and the others show.
  CatalogModel& model() { return model_; }
  const CatalogModel& model() const { return model_; }

  // ---- start-up and closing (Form1.cpp) ----

  // The start-up sequence. False when the program is to end (no catalog folder given, the
  // player missing); the caller then quits without showing the window.
  bool Form_Load();
  // Stores the window state and starts the converter when thumbnails were made. Runs once,
  // from the close event or from the destructor.
  void Form_Unload();

  // ---- what the other windows ask (MainWindow) ----

  void コンボリスト() override;
  int16_t ドライブエントリー(const QString& drive, const QString& serial, const QString& section,
                       const QString& nickname) override;
  bool selectEntry(int index) override;
  bool selectEntryText(const QString& name) override;
  bool revealVideo(const QString& entryName, const QString& videoName) override;
  void redrawItem(int item) override { 表示(item, 1); }
  void redrawGrid() override { 表示(-1, 1); }
  void showSettingsWindow() override;
  void applySettings(const options::Saved& saved) override;

  // ---- handlers ----

  // The catalog list (Form1_list.cpp).
  void Scan_Drives();
  void Combo1_Click();
  void Locate_Removable();
  void showCaption();  // the shown video folder in full-width characters, "Orbelle" without one
  void Timer1_Timer();
  // Rebuilds the enabled removable drives from "ﾘﾑｰﾊﾞﾌﾞﾙﾄﾞﾗｲﾌﾞ有効".
  void readEnabledRemovable();

  // Drawing (Form1_display.cpp). first = -1 redraws the whole folder, n >= 0 item n only;
  // keepScroll = 0 scrolls to the top. A whole folder draws its first items at once and the
  // rest in steps from the event loop (gridDrawn at the end); the model's grid items are
  // complete at once.
  void 表示(int first, int keepScroll);
  static constexpr int kItemsPerDrawStep = 4;  // the canvas is shown after each step
  bool drawing() const;  // while a folder's draw goes on
  // how = 0 redraws the item's play frame, 1 makes it the most recently played item.
  void FocusBox_of_Play(int item, int how);
  void Disp_Disk_Ber_2(double freeBytes, double totalBytes);
  void Pic_BER_Click();
  // 0 "小" (two columns), 1 "大" (one column); redraws the folder.
  void Menu_Disp_Click(int index);
  void Pic_AVI_MouseMove(double x, double y);
  // Scrubbing an item's strip: frame of item's strip in its picture's place (a frame outside
  // the strip shows the last or first); -1 or a step off the item shows the thumbnail again.
  // Nothing of the disk is read: only the strip and the info file in the catalog.
  void showStripFrame(int item, int frame);
  void endScrub();
  // Shift+←/→ on the framed item: the strip's frame before or after the one shown.
  void stepStripFrame(int step);
  int scrubbedItem() const { return scrub_.item; }
  int scrubbedFrame() const { return scrub_.frame; }

  // Catalog making (Form1_make.cpp). A left click on the update button makes the missing
  // thumbnails, or cancels a run; its menu is dispatched by caption.
  void Cmd_MAK_Click();
  void Menu_Cmd_Mak_Click(const QString& caption);
  void Make_Catalog();
  bool making() const;
  const MakeRun& maker() const { return *makeRun_; }
  int parallelPlayers() const;  // players started at once on a fixed disk ("同時作成数")

  // Item actions (Form1_items.cpp): a press on the canvas at (x, y) plays, drags, opens the
  // item menu or the information window; the item menu by caption.
  void Pic_AVI_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, double x, double y);
  void click_pic_Click(const QString& caption);
  // Runs the drag of an item's files (it owns data) and returns what the receiver did with
  // them, Qt::IgnoreAction when the drag was cancelled. A real drag unless a test sets it.
  std::function<Qt::DropAction(QMimeData* data)> runDrag;
  bool remaking() const { return remake_ != nullptr; }
  bool editing() const;

  // Folder and main menus (Form1_folders.cpp, Form1_menus.cpp): 0 rename (or, on a root
  // entry, gather the root's videos into a folder), 2 open the folder, 3 open the catalog
  // directory, 5 make the shown entry the Home entry; help topics by index.
  void Menu_Folder_Click(int index);
  void Menu_Help_Click(int index);
  void Menu_Set_Click();

  // The information window (Form1_windows.cpp), opened on item of the grid and filled anew
  // at every opening; it follows the model's pressed item while it is shown.
  void showInfoWindow(int item);
  QPointer<Form_INF> infoWindow;
  QPointer<Form_SET> settingsWindow;

  // ---- controls ----

  QMenuBar* menuBar_ = nullptr;
  QMenu* Menu_Disk = nullptr;
  QMenu* Menu_Folder = nullptr;
  QMenu* Menu_Serch_Main = nullptr;
  QMenu* Menu_Disp = nullptr;
  QMenu* Menu_Set = nullptr;
  QMenu* Menu_Help = nullptr;
  QMenu* click_pic = nullptr;     // the item menu
  QMenu* Menu_Cmd_Mak = nullptr;  // the update button's menu
  QComboBox* Combo1 = nullptr;
  QPushButton* Cmd_MAK = nullptr;
  Canvas* Pic_BER = nullptr;  // the disk bar
  QWidget* Pic_BAS = nullptr;  // viewport, 330 pixels wide
  Canvas* Pic_AVI = nullptr;  // the thumbnail canvas inside Pic_BAS
  QScrollBar* VScroll1 = nullptr;
  QTimer* Timer1 = nullptr;
  QLabel* Lab_MAK = nullptr;  // progress of the run, in the list's place

 Q_SIGNALS:
  // A folder's draw is complete (its summary line and messages included).
  void gridDrawn();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  using BusyScope = CatalogModel::BusyScope;
  CatalogModel model_;
  QString makingMode = QStringLiteral("auto");  // "auto" or "manual"
  bool cancelRequest = false;
  bool closing = false;
  int16_t deleteScheduledCounter = 0;  // "削除予定" message on the first view only

  void hideInfoWindow();  // before its video is moved or deleted
  // The folder's draw in steps.
  void drawNextItems();
  // Draws item i of the grid; false at the end of the items (an empty name, beyond height).
  // full: part of a folder's draw, which adds up the folder's size.
  bool drawItem(QPainter& p, int i, int height, bool full);
  void finishDrawing();
  void tellScheduledForDeletion();  // the "削除予定" message, once per chosen folder
  struct GridDraw {
    bool active = false;
    int next = 0;  // the first item not drawn yet
    int height = 0;
    double totalMB = 0;
  } draw_;
  QTimer* drawStep_ = nullptr;
  // The strip of the item under the pointer or framed, loaded once as it is entered.
  struct Scrub {
    int item = -1;
    int frame = -1;  // -1: the thumbnail is shown
    QImage strip, thumbnail;
    QList<qint32> frames;
    double fps = 0;
  } scrub_;
  bool loadStrip(int item);
  void drawInPicture(int item, const QImage& picture, QSize placedAs);

  void buildControls();
  void buildGridControls();
  void buildMakeControls();
  void buildItemControls();
  void buildFolderControls();
  void buildMainMenus();
  // Item actions.
  void playVideo();
  void dragFiles(const info::ItemFiles& files);
  void editVideo();
  void remakeThumbnail();
  void remakeEnded();
  void copyFileName();
  void copyVideo();
  void moveVideo();
  void deleteVideo();
  bool mediumPresent();   // shows "このﾒﾃﾞｨｱは外されています" when it is not
  bool mediumProtected();  // tests the medium shown once
  QString chooseDestination(const QString& key, const QString& title);
  // A copy, move or delete of the pressed video as far as it is known before asking anything;
  // the destination the user chooses with what the checks need of it; a refusal shown.
  items::Request request(items::Request::Kind kind);
  void chooseDestination(items::Request& r, const QString& key, const QString& title);
  bool refused(const items::Request& r);
  std::function<int(const QString&, const QString&, const QString&)> videoOperation();
  void drawItemStatus(int item, const QString& text);
  QString pressedName() const;  // the pressed item's thumbnail file name
  void entriesToList();         // the model's entries into Combo1
  // Asks every top-level window whose caption fits pattern to close and waits, up to about
  // 5 s, until they are gone. False when one is still there.
  bool closeWindows(const QString& pattern);
  // After a copy or move: the destination disk's catalog tree when the disk is registered.
  void refreshDisk(const QString& folder);
  // After a move or delete: offers to remove the emptied source folder.
  void offerFolderRemoval(const QString& folder, const QString& serial, const QString& section);
  // Rebuilds the list and shows the entry with this text again (else the entry at index),
  // keeping the scroll position when it is the same entry.
  void rebuildListShowing(const QString& entry, int index);
  // Folder operations.
  void renameShownFolder();
  void gatherShownRoot(const QString& drive);
  void makeEnded();
  void setRunControls(bool running);
  void buildMenus();
  void buildHelpMenu();
  void layOut();
  void readSettings();
  void restoreLastEntry();
  void readMonitorInterval();  // "ﾘﾑｰﾊﾞﾌﾞﾙﾃﾞｨｽｸの監視(Sec)" into the model, 6 written for 0, 1 or above 60
  void startMonitor();
  void wheel(int delta);
  void Form_KeyDown(int key);

  MakeRun* makeRun_ = nullptr;
  std::unique_ptr<BusyScope> makeBusy_;  // held while a catalog is being made
  int fixedWidth_ = 0;
  int wheelRest_ = 0;  // wheel deltas not yet making a whole notch
  bool unloaded_ = false;
  bool scanning_ = false;  // the start-up scan: progress is printed on the canvas
  editor::EditorRun* editorRun_ = nullptr;
  QTimer* remake_ = nullptr;               // watches the player re-making one thumbnail
  std::unique_ptr<BusyScope> remakeBusy_;  // held while it runs
  struct Remake {
    int item = -1;
    QString bmp, jpg;
    qint64 bmpTime = -1;  // ms since the epoch of the BMP before, -1 when there was none
    qint64 pid = 0;       // the player
  } remakeJob_;
};

}  // namespace catalog
