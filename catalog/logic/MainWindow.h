#pragma once
// What the other catalog windows may ask of the main window. They read the catalog's state
// from the model (CatalogModel) and come here only for what the main window does with it:
// the list rebuilt or an entry shown, a disk's catalog tree brought in line, a video revealed
// in its folder, an item or the grid redrawn, the settings window opened or its result taken.
#include <QString>
#include <cstdint>

namespace catalog {

namespace options {
struct Saved;
}

class MainWindow {
 public:
  virtual ~MainWindow() = default;

  // Rebuilds the catalog list from Disk_Ent.ini and the catalog directories; nothing is
  // shown afterwards.
  virtual void コンボリスト() = 0;
  // Brings one disk's catalog tree in line with its drive; 1 when the disk holds no AVI file.
  virtual int16_t ドライブエントリー(const QString& drive, const QString& serial, const QString& section,
                               const QString& nickname) = 0;
  // Shows entry index, or the first entry of this name; false when there is none or the main
  // window is busy.
  virtual bool selectEntry(int index) = 0;
  virtual bool selectEntryText(const QString& name) = 0;
  // Shows the entry of this name, scrolls its video's item into view and frames it as the
  // video played last. False when the entry or the video is not there (or the window is busy).
  virtual bool revealVideo(const QString& entryName, const QString& videoName) = 0;
  // Redraws one item of the grid, or the whole folder keeping the scroll position.
  virtual void redrawItem(int item) = 0;
  virtual void redrawGrid() = 0;
  virtual void showSettingsWindow() = 0;
  // What "ＯＫ" of the settings window saved.
  virtual void applySettings(const options::Saved& saved) = 0;
};

}  // namespace catalog
