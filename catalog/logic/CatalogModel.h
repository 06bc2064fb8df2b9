#pragma once
// The catalog's state, owned here once and observed by every window: the catalog list as
// typed entries, the entry shown and the one shown before it, the grid's items, the item
// pressed last, the busy state and write state of the medium shown, the drive maps and the
// options the settings window changes. Windows show it and send commands; none keeps a copy
// of its own or reads it back from a widget.
#include "catalog/logic/CatalogState.h"
#include "catalog/logic/InfoView.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace catalog {

class CatalogModel : public QObject {
  Q_OBJECT
 public:
  explicit CatalogModel(QObject* parent = nullptr);

  // ---- where things are, the drives, and the options of the settings file ----
  CatalogPaths paths;
  DriveMaps drives;
  BarSettings bars;
  QStringList marks;     // offered marks ("Mark")
  QStringList comments;  // offered comments ("Comment")
  bool autoShow = false;            // show a removable disk when it is put in
  int removableIntervalSec = -1;    // the removable-disk monitor's interval; -1 off
  QString homeEntry;                // "HOME": the name of the entry the Home key shows
  int16_t displayMode = DisplaySmall;
  bool converterPending = false;    // thumbnails were made since start

  // ---- the catalog list and the entry shown ----
  const QList<ListEntry>& entries() const { return entries_; }
  int count() const { return int(entries_.size()); }
  ListEntry entry(int index) const { return entries_.value(index); }
  // The index of the first entry of the "[REMOVE]" section (the count when there is none).
  int firstRemovable() const { return firstRemovable_; }
  // Replaces the list; nothing is shown afterwards and the history is empty.
  void setEntries(const QList<ListEntry>& entries, int firstRemovable);
  // A removable disk came or went: the mark of its entry.
  void setMark(int index, const QString& mark);
  // The first entry of this name; -1 when there is none.
  int indexOfName(const QString& name) const;

  // The entry shown, and the one shown before it (Backspace goes back to it); -1 for none.
  int current() const { return current_; }
  int previous() const { return previous_; }
  // Name of the entry shown; empty when none is.
  QString currentName() const { return current_ < 0 ? QString() : entries_.value(current_).name(); }
  // Makes index the entry shown; the entry shown until now becomes the previous one.
  void setCurrent(int index);
  // Sets both without a change of history (a rebuilt list finds its entries again).
  void restoreHistory(int current, int previous);
  // What showing the entry set up: its folders, serial and section.
  Selection sel;
  int16_t writeState = WriteUntested;  // of the medium shown

  // ---- the grid and the pressed item ----
  QList<GridItem> gridItems;
  int lastPlayed = -1;  // the item in play state 1
  bool gridTruncated = false;
  // The item of the grid of the video with this base name (any case); -1 when it is not shown.
  int itemOf(const QString& base) const;
  // The files of the item pressed last; its item is -1 before any press.
  const info::ItemFiles& pressed() const { return pressed_; }
  void setPressed(const info::ItemFiles& files);
  // The status text drawn last on an item ("コピーしています", "移動キャンセル"...).
  QString itemStatus;

  // ---- busy ----
  // While a run or a question box is open the list must not change: keys, the media monitor
  // and the other windows are refused. Nested scopes count.
  class BusyScope {
   public:
    explicit BusyScope(CatalogModel& m);
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

   private:
    CatalogModel& m_;
  };
  bool isBusy() const { return busy_ > 0; }

 Q_SIGNALS:
  void entriesChanged();          // a new list
  void entryChanged(int index);   // one entry's mark
  void currentChanged(int index);  // another entry is shown (-1: none)
  void pressedChanged();          // another item was pressed
  void busyChanged(bool busy);

 private:
  QList<ListEntry> entries_;
  int firstRemovable_ = 0;
  int current_ = -1;
  int previous_ = -1;
  info::ItemFiles pressed_;
  int busy_ = 0;
};

}  // namespace catalog
