/*
 * Keeps the home entry private behind a setter, while displayMode stays publicly writable.
 */
#pragma once
#include <QObject>
#include <QString>

class CatalogModel : public QObject {
 public:
  static constexpr int kLimit = 3;
  const QString& homeEntry() const { return homeEntry_; }
  void setHomeEntry(const QString& name);
  int displayMode = 2;

 private:
  QString homeEntry_;
};
