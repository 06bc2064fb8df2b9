#include "catalog/logic/CatalogModel.h"

namespace catalog {

CatalogModel::CatalogModel(QObject* parent) : QObject(parent) {}

void CatalogModel::setEntries(const QList<ListEntry>& entries, int firstRemovable) {
  entries_ = entries;
  firstRemovable_ = firstRemovable;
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
  for (int i = 0; i < entries_.size(); ++i)
    if (entries_[i].name() == name) return i;
  return -1;
}

void CatalogModel::setCurrent(int index) {
  if (index < -1 || index >= entries_.size() || index == current_) return;
  previous_ = current_;
  current_ = index;
  Q_EMIT currentChanged(index);
}

void CatalogModel::restoreHistory(int current, int previous) {
  const bool changed = current != current_;
  current_ = current >= 0 && current < entries_.size() ? current : -1;
  previous_ = previous >= 0 && previous < entries_.size() ? previous : -1;
  if (changed) Q_EMIT currentChanged(current_);
}

int CatalogModel::itemOf(const QString& base) const {
  for (int i = 0; i < gridItems.size(); ++i)
    if (gridItems[i].base.compare(base, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

void CatalogModel::setPressed(const info::ItemFiles& files) {
  pressed_ = files;
  Q_EMIT pressedChanged();
}

CatalogModel::BusyScope::BusyScope(CatalogModel& m) : m_(m) {
  if (m_.busy_++ == 0) Q_EMIT m_.busyChanged(true);
}

CatalogModel::BusyScope::~BusyScope() {
  if (--m_.busy_ == 0) Q_EMIT m_.busyChanged(false);
}

}  // namespace catalog
