/*
 * Lists the free space of the catalogued disks and turns a click on a row into a selection in the
 * main window. A refill writes the rows and the serials in step, so a row number is also the index
 * of its serial. The model's entriesChanged signal repeats the refill while the window exists, and
 * a click searches the model's entries for the serial and hands the index to the main window.
 */
#include "catalog/windows/Form_FDSK.h"

#include "catalog/logic/DiskRegistry.h"
#include "catalog/store/Listing.h"
#include "catalog/logic/CatalogModel.h"
#include "catalog/logic/MainWindow.h"
#include "platform/dialogs.h"

#include <QVBoxLayout>
#include <QListWidget>

namespace catalog {

using namespace Qt::Literals::StringLiterals;

Form_FDSK::Form_FDSK(QWidget* parent, CatalogModel& model, MainWindow& main)
    : QWidget(parent, Qt::Window), model_(model), main_(main) {
  setObjectName(u"Form_FDSK"_s);
  setWindowTitle(u"ディスク残量一覧"_s);
  setAttribute(Qt::WA_DeleteOnClose);
  List1 = new QListWidget(this);
  List1->setObjectName(u"List1"_s);
  List1->setAccessibleName(u"ディスク残量"_s);
  QFont mono(u"Monospace"_s);
  mono.setStyleHint(QFont::TypeWriter);
  List1->setFont(mono);
  (new QVBoxLayout(this))->addWidget(List1);
  connect(List1, &QListWidget::itemClicked, this, &Form_FDSK::List1_Click);
  // The disks follow the catalog list (a disk registered, renamed or removed).
  connect(&model_, &CatalogModel::entriesChanged, this, &Form_FDSK::refill);
  resize(480, 300);
}

bool Form_FDSK::fill() {
  if (store::subFolders(model_.paths().catalogFolder).value_or(QStringList()).isEmpty()) {
    platform::dialogs::msgBox(u"まだｶﾀﾛｸﾞ情報がありません"_s);
    return false;
  }
  refill();
  return true;
}

void Form_FDSK::refill() {
  List1->clear();
  // Cleared together with the list: a serial left over would shift the rows against their disks.
  serials.clear();
  const auto items = freeSpaceList(model_.paths(), model_.drives().fixedMap, [](const QString& letter) {
    return common::Get_Disk_ByteEx(letter, u"FREE"_s);
  });
  for (const FreeSpaceItem& it : items) {
    List1->addItem(it.text);
    serials << it.serial;
  }
  // This row gets no serial, so a click on it ends at the empty test in List1_Click.
  if (items.isEmpty()) List1->addItem(u"ディスク情報がありません。"_s);
}

void Form_FDSK::List1_Click() {
  // The disk of the row (kept with the list, never read back from its text): its first entry.
  const QString serial = serials.value(List1->currentRow());
  // value() gives an empty string for a row out of range, including -1 when no row is current.
  if (serial.isEmpty()) return;
  for (int i = 0; i < model_.count(); ++i) {
    if (model_.entry(i).serial.compare(serial, Qt::CaseInsensitive) == 0) {
      main_.selectEntry(i);
      return;
    }
  }
}

}  // namespace catalog
