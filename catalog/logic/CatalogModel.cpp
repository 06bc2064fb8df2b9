/*
 * Keeps the catalog's state and tells observers by signals when it changes. Most setters go
 * through assign, which stores a value and reports whether it differed, so setting an equal value
 * is silent; setEntries and setPressed signal on every call. Fields are written before the signal
 * goes out, so a directly connected slot reads the new state. A rebuilt list goes through
 * setEntries first and restoreHistory after it, because the first clears both history indices.
 */
#include "catalog/logic/CatalogModel.h"

namespace catalog {

CatalogModel::CatalogModel(QObject* parent) : QObject(parent) {}

namespace {

// Stores value in field and tells when it changed.
template <typename T>
bool assign(T& field, const T& value) {
  // Stopping at an equal value also keeps a slot that sets the same value again from starting
  // another round of signals.
  if (field == value) return false;
  field = value;
  return true;
}

}  // namespace

void CatalogModel::setPaths(const CatalogPaths& paths) {
  if (assign(paths_, paths)) Q_EMIT pathsChanged();
}

void CatalogModel::setDrives(const DriveMaps& drives) {
  if (assign(drives_, drives)) Q_EMIT drivesChanged();
}

void CatalogModel::setBars(const BarSettings& bars) {
  if (assign(bars_, bars)) Q_EMIT optionsChanged();
}

void CatalogModel::setMarks(const QStringList& marks) {
  if (assign(marks_, marks)) Q_EMIT optionsChanged();
}

void CatalogModel::setComments(const QStringList& comments) {
  if (assign(comments_, comments)) Q_EMIT optionsChanged();
}

void CatalogModel::setAutoShow(bool on) {
  if (assign(autoShow_, on)) Q_EMIT optionsChanged();
}

void CatalogModel::setRemovableIntervalSec(int seconds) {
  if (assign(removableIntervalSec_, seconds)) Q_EMIT optionsChanged();
}

void CatalogModel::setHomeEntry(const QString& name) {
  if (assign(homeEntry_, name)) Q_EMIT optionsChanged();
}

void CatalogModel::setDisplayMode(int16_t mode) {
  if (assign(displayMode_, mode)) Q_EMIT optionsChanged();
}

void CatalogModel::setConverterPending(bool pending) {
  if (assign(converterPending_, pending)) Q_EMIT optionsChanged();
}

void CatalogModel::setSelection(const Selection& sel) {
  if (assign(sel_, sel)) Q_EMIT selectionChanged();
}

void CatalogModel::setVideoFolder(const QString& folder) {
  if (assign(sel_.videoFolder, folder)) Q_EMIT selectionChanged();
}

void CatalogModel::setWriteState(int16_t state) {
  if (assign(writeState_, state)) Q_EMIT selectionChanged();
}

void CatalogModel::setGridItems(const QList<GridItem>& items, bool truncated) {
  // Both assignments run before the test. Joined directly with ||, a change of the items would
  // skip the second and leave the old truncated flag.
  const bool a = assign(gridItems_, items);
  const bool b = assign(gridTruncated_, truncated);
  if (a || b) Q_EMIT gridChanged();
}

void CatalogModel::setItem(int index, const GridItem& item) {
  // The range is checked before the index is used, and assign then stores the item as part of the
  // condition.
  if (index < 0 || index >= gridItems_.size() || !assign(gridItems_[index], item)) return;
  Q_EMIT gridChanged();
}

void CatalogModel::setPlayState(int index, int16_t state) {
  if (index < 0 || index >= gridItems_.size()) return;
  // Works on a copy: changed in place, the item would equal itself in setItem and no signal would
  // follow.
  GridItem item = gridItems_[index];
  item.playState = state;
  setItem(index, item);
}

void CatalogModel::setLastPlayed(int item) {
  if (assign(lastPlayed_, item)) Q_EMIT gridChanged();
}

void CatalogModel::setItemStatus(const QString& text) {
  if (assign(itemStatus_, text)) Q_EMIT itemStatusChanged(text);
}

void CatalogModel::setEntries(const QList<ListEntry>& entries, int firstRemovable) {
  entries_ = entries;
  firstRemovable_ = firstRemovable;
  // The old indices refer to the replaced list. No currentChanged is sent for this reset;
  // entriesChanged stands for it.
  current_ = -1;
  previous_ = -1;
  Q_EMIT entriesChanged();
}

void CatalogModel::setMark(int index, const QString& mark) {
  if (index < 0 || index >= entries_.size() || entries_[index].mark == mark) return;
  entries_[index].mark = mark;
  Q_EMIT entryChanged(index);
}

int CatalogModel::indexOfName(const QString& name) const {
  // The name leaves out the mark, so an entry is found whether its disk is present or away. Unlike
  // itemOf, the comparison heeds case.
  for (int i = 0; i < entries_.size(); ++i)
    if (entries_[i].name() == name) return i;
  return -1;
}

void CatalogModel::setCurrent(int index) {
  // Showing the same entry again is ignored, as previous_ would otherwise become equal to
  // current_. With current 2 and previous 5, setCurrent(7) leaves 7 and 2; -1 is accepted and
  // shows none.
  if (index < -1 || index >= entries_.size() || index == current_) return;
  previous_ = current_;
  current_ = index;
  Q_EMIT currentChanged(index);
}

void CatalogModel::restoreHistory(int current, int previous) {
  // Compared before current_ is overwritten. After setEntries it is -1, so restoring a valid index
  // signals and restoring -1 does not.
  const bool changed = current != current_;
  current_ = current >= 0 && current < entries_.size() ? current : -1;
  previous_ = previous >= 0 && previous < entries_.size() ? previous : -1;
  if (changed) Q_EMIT currentChanged(current_);
}

int CatalogModel::itemOf(const QString& base) const {
  for (int i = 0; i < gridItems_.size(); ++i)
    if (gridItems_[i].base.compare(base, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

void CatalogModel::setPressed(const info::ItemFiles& files) {
  pressed_ = files;
  Q_EMIT pressedChanged();
}

CatalogModel::BusyScope::BusyScope(CatalogModel& m) : m_(m) {
  // Only the outermost scope signals, and the count is raised first, so isBusy() is already true
  // in the slots. Two nested scopes send one true and one false.
  if (m_.busy_++ == 0) Q_EMIT m_.busyChanged(true);
}

CatalogModel::BusyScope::~BusyScope() {
  if (--m_.busy_ == 0) Q_EMIT m_.busyChanged(false);
}

}  // namespace catalog
