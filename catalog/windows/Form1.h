#pragma once
// The catalog's main window. Each concern of the window lives in a source file of its own
// (Form1_*.cpp) that builds its controls and holds its handlers; the logic they call is in
// catalog/store and catalog/logic.
//
//   Form1.cpp          set-up, layout, wheel, closing, settings keys, busy state
//   Form1_list.cpp     the catalog list Combo1: scan, drive entry, choosing, keys, media timer
//   Form1_display.cpp  drawing the grid (表示, FocusBox_of_Play), the disk bar, display modes
//   Form1_make.cpp     catalog making (the update button and its menu)
//   Form1_items.cpp    the item actions: play, drag, the item menu (edit, re-make, copy, move,
//                      delete), the player's windows
//   Form1_folders.cpp  the folder menu: rename, gather a root's videos, open, Home entry
//   Form1_menus.cpp    the settings and help menus
//   Form1_windows.cpp  the settings window and the file information window
//
// Other windows read and set the public state below directly, as the window's own code does.
#include "catalog/logic/CatalogState.h"
#include "catalog/logic/Grid.h"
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
namespace options {
struct Saved;
}

class Form1 : public QWidget {
  Q_OBJECT
 public:
  Form1();
  ~Form1() override;

  // ---- start-up and closing (Form1.cpp) ----

  // The start-up sequence. False when the program is to end (no catalog folder given, the
  // player missing); the caller then quits without showing the window.
  bool Form_Load();
  // Stores the window state and starts the converter when thumbnails were made. Runs once,
  // from the close event or from the destructor.
  void Form_Unload();

  // ---- shared state ----

  CatalogPaths paths;
  DriveMaps drives;
  Selection sel;  // set by Combo1_Click
  BarSettings bars;
  QStringList marks;     // offered marks ("Mark")
  QStringList comments;  // offered comments ("Comment")
  int16_t displayMode = DisplaySmall;
  QString makingMode = QStringLiteral("auto");  // "auto" or "manual"
  bool cancelRequest = false;
  bool closing = false;
  bool converterPending = false;  // thumbnails were made since start
  int16_t currentIndex = -1;
  int16_t previousIndex = -1;
  int16_t firstRemovableIndex = 0;
  QString homeEntry;   // "HOME": an entry's text without its mark
  bool autoShow = false;
  int16_t clickedItem = -1;              // the item last pressed on the canvas
  int16_t writeState = WriteUntested;   // of the selected medium
  int16_t deleteScheduledCounter = 0;   // "削除予定" message on the first view only
  int removableIntervalSec = -1;        // monitor interval; -1 off

  // ---- busy state ----
  // While a run or a question box is open the selection must not change: keys, the media
  // timer and other windows are refused. Every run works on a copy of `sel` taken at its
  // start. Nested scopes count.
  class BusyScope {
   public:
    explicit BusyScope(Form1& w) : w_(w) { ++w_.busy_; }
    ~BusyScope() { --w_.busy_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

   private:
    Form1& w_;
  };
  bool isBusy() const { return busy_ > 0; }

  // ---- the catalog list (Form1_list.cpp) ----

  // Rebuilds Combo1 from Disk_Ent.ini and the catalog directories; keeps no selection.
  void コンボリスト();
  // Selects (and shows) the first entry whose text without its mark equals text. False when
  // none does or the window is busy.
  bool selectEntryText(const QString& text);
  // Selects (and shows) entry index; false when it is out of range or the window is busy.
  bool selectEntry(int index);
  // Text of the selected entry without its mark; empty when none is selected.
  QString selectedEntryText() const;
  // Brings one disk's catalog tree in line with its drive; 1 when the disk holds no AVI file.
  int16_t ドライブエントリー(const QString& drive, const QString& serial, const QString& section,
                       const QString& nickname);
  void Scan_Drives();
  void Combo1_Click();
  void Locate_Removable();
  void showCaption();  // the shown video folder in full-width characters, "Orbelle" without one
  void Timer1_Timer();
  // Rebuilds the enabled removable drives from "ﾘﾑｰﾊﾞﾌﾞﾙﾄﾞﾗｲﾌﾞ有効" (the settings window
  // calls it after a change).
  void readEnabledRemovable();

  // ---- drawing (Form1_display.cpp) ----

  // first = -1 redraws the whole folder, n >= 0 item n only; keepScroll = 0 scrolls to the top.
  // A whole folder draws its first items at once and the rest in steps from the event loop
  // (gridDrawn at the end); gridItems is complete at once.
  void 表示(int first, int keepScroll);
  static constexpr int kItemsPerDrawStep = 4;  // the canvas is shown after each step
  // True while a folder's draw goes on.
  bool drawing() const;
  // how = 0 redraws the item's play frame, 1 makes it the most recently played item.
  void FocusBox_of_Play(int item, int how);
  void Disp_Disk_Ber_2(double freeBytes, double totalBytes);
  void Pic_BER_Click();
  // 0 "小" (two columns), 1 "大" (one column); redraws the folder.
  void Menu_Disp_Click(int index);
  void Pic_AVI_MouseMove(double x, double y);

  // The per-item tables of the last full redraw.
  struct GridItem {
    QString thumbnail;   // file name in the catalog directory
    QString pictureTip;
    QString titleTip;
    int16_t playState = 0;  // 0 not played, 1 the latest, 2 played earlier
  };
  QList<GridItem> gridItems;
  int lastPlayed = -1;      // the item in play state 1
  bool gridTruncated = false;

  // ---- catalog making (Form1_make.cpp) ----

  // Left click on the update button: makes the missing thumbnails, or cancels a run.
  void Cmd_MAK_Click();
  // The update button's menu, by caption.
  void Menu_Cmd_Mak_Click(const QString& caption);
  void Make_Catalog();
  bool making() const;
  const MakeRun& maker() const { return *makeRun_; }
  // Players started at once on a fixed disk ("同時作成数").
  int parallelPlayers() const;
  QLabel* Lab_MAK = nullptr;  // progress of the run, in the list's place

  // ---- item actions (Form1_items.cpp) ----

  // The item pressed last on the canvas (Windows paths).
  struct PressedItem {
    QString thumbnail;    // selected catalog directory + thumbnail file name
    QString bmp;          // the thumbnail path with the extension "bmp"
    QString catalogInfo;  // the thumbnail path with the extension "txt"
    QString video;        // video folder + base + ".avi"; empty when the medium is absent
    QString videoInfo;    // "<base>.txt" beside the video, when it exists
    QString macro;        // "<base>.mcr" beside the video, when it exists
    QString playerTitle;  // the player's caption while it shows this video
  };
  PressedItem pressed;
  // A press on the canvas at (x, y): plays, drags, opens the item menu or the information window.
  void Pic_AVI_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, double x, double y);
  // The item menu, by caption.
  void click_pic_Click(const QString& caption);
  // Runs the drag of an item's files (it owns data) and returns what the receiver did with
  // them, Qt::IgnoreAction when the drag was cancelled. A real drag unless a test sets it.
  std::function<Qt::DropAction(QMimeData* data)> runDrag;
  // The status text drawn last on an item ("コピーしています", "移動キャンセル"...).
  QString itemStatus;
  bool remaking() const { return remake_ != nullptr; }
  bool editing() const;

  // ---- folder operations and main menus (Form1_folders.cpp, Form1_menus.cpp) ----

  // 0 rename (or, on a root entry, gather the root's videos into a folder), 2 open the
  // folder, 3 open the catalog directory, 5 make the shown entry the Home entry.
  void Menu_Folder_Click(int index);
  // "メモ", "Readme.JPG" and the help topics, by index of the menu's items.
  void Menu_Help_Click(int index);
  void Menu_Set_Click();

  // ---- the settings and information windows (Form1_windows.cpp) ----

  // Opens the information window on item of the grid, filled anew at every opening.
  void showInfoWindow(int item);
  // An item was pressed: the information window, while shown, follows it.
  void followPressedItem(int item);
  // Hides the information window (before its video is moved or deleted).
  void hideInfoWindow();
  void showSettingsWindow();
  // What "ＯＫ" of the settings window saved: taken over, the information window renewed (so
  // that it offers the new lists) and the grid redrawn.
  void applySettings(const options::Saved& saved);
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

 Q_SIGNALS:
  // A folder's draw is complete (its summary line and messages included).
  void gridDrawn();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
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

  void buildControls();
  void buildGridControls();
  void buildMakeControls();
  void buildItemControls();
  void buildFolderControls();
  void buildMainMenus();
  // Item actions.
  void playVideo();
  void dragFiles(int item);
  void editVideo();
  void remakeThumbnail();
  void remakeEnded();
  void copyFileName();
  void copyVideo();
  void moveVideo();
  void deleteVideo();
  bool mediumPresent();   // shows "このﾒﾃﾞｨｱは外されています" when it is not
  bool mediumWritable();  // tests the medium once; shows the protection message
  QString chooseDestination(const QString& key, const QString& title);
  std::function<int(const QString&, const QString&, const QString&)> videoOperation();
  void drawItemStatus(int item, const QString& text);
  int itemOf(const QString& thumbnail) const;
  QString pressedName() const;  // the pressed item's thumbnail file name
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
  void startMonitor();
  void wheel(int delta);
  void Form_KeyDown(int key);

  int busy_ = 0;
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
