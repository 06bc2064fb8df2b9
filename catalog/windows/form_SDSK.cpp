/*
 * Shows the disk order as a list and edits a copy of it in memory, so closing without applying
 * discards the moves. Each list row and the entry of `lines` at the same index form a pair, which
 * loading and moving keep in step. Applying hands `lines` to the store, then has the main window
 * rebuild its list.
 */
#include "catalog/windows/form_SDSK.h"

#include "catalog/store/DiskEntry.h"
#include "catalog/logic/CatalogModel.h"
#include "catalog/logic/MainWindow.h"
#include "platform/dialogs.h"

#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>

namespace catalog {

using namespace Qt::Literals::StringLiterals;

form_SDSK::form_SDSK(QWidget* parent, CatalogModel& model, MainWindow& main)
    : QWidget(parent, Qt::Window), model_(model), main_(main) {
  setObjectName(u"form_SDSK"_s);
  setWindowTitle(u"ドライブメニューの並べ換え"_s);
  setAttribute(Qt::WA_DeleteOnClose);
  List1 = new QListWidget(this);
  List1->setObjectName(u"List1"_s);
  List1->setAccessibleName(u"ディスクの並び"_s);
  const QString captions[2] = {u"↑ 上へ"_s, u"↓ 下へ"_s};
  for (int i = 0; i < 2; ++i) {
    Cmd_MOV[i] = new QPushButton(captions[i], this);
    Cmd_MOV[i]->setObjectName(u"Cmd_MOV(%1)"_s.arg(i));
    Cmd_MOV[i]->setEnabled(false);
    connect(Cmd_MOV[i], &QPushButton::clicked, this, [this, i] { Cmd_MOV_Click(i); });
  }
  Cmd_OK = new QPushButton(u"適用"_s, this);
  Cmd_OK->setObjectName(u"Cmd_OK"_s);
  // Enabled by the first move, this button also marks unapplied moves: while it is on,
  // entriesChanged does not reload the list.
  Cmd_OK->setEnabled(false);
  Cmd_CAN = new QPushButton(u"キャンセル"_s, this);
  Cmd_CAN->setObjectName(u"Cmd_CAN"_s);
  auto* grid = new QGridLayout(this);
  grid->addWidget(List1, 0, 0, 4, 1);
  grid->addWidget(Cmd_MOV[0], 0, 1);
  grid->addWidget(Cmd_MOV[1], 1, 1);
  grid->addWidget(Cmd_OK, 2, 1);
  grid->addWidget(Cmd_CAN, 3, 1);
  reload();
  // The disks follow the catalog list, unless the user is arranging them.
  connect(&model_, &CatalogModel::entriesChanged, this, [this] {
    if (!Cmd_OK->isEnabled()) reload();
  });
  connect(List1, &QListWidget::itemClicked, this, &form_SDSK::List1_Click);
  connect(Cmd_OK, &QPushButton::clicked, this, &form_SDSK::Cmd_OK_Click);
  connect(Cmd_CAN, &QPushButton::clicked, this, &QWidget::close);
  resize(320, 360);
}

void form_SDSK::reload() {
  List1->clear();
  lines.clear();
  for (const store::OrderItem& o : store::readDiskOrder(model_.paths().diskEntryFile)) {
    List1->addItem(o.text);
    lines << o.line;
  }
  for (QPushButton* b : Cmd_MOV) b->setEnabled(false);
}

void form_SDSK::List1_Click() {
  const int i = List1->currentRow();
  const bool header = i < 0 || lines.value(i).startsWith(u'[');
  // Clearing the selection leaves the current row on the header, so Cmd_MOV_Click tests the row
  // again.
  if (header) List1->clearSelection();
  for (QPushButton* b : Cmd_MOV) b->setEnabled(!header);
}

void form_SDSK::Cmd_MOV_Click(int index) {
  const int i = List1->currentRow();
  const int j = index == 0 ? i - 1 : i + 1;
  // A disk cannot leave its section: with rows "[A]", x, y, "[B]", moving y down gives i = 2, j =
  // 3, a header, and nothing changes.
  if (i < 0 || j < 0 || j >= lines.size() || lines[i].startsWith(u'[') || lines[j].startsWith(u'[')) return;
  lines.swapItemsAt(i, j);
  const QString text = List1->item(i)->text();
  List1->item(i)->setText(List1->item(j)->text());
  List1->item(j)->setText(text);
  // The current row follows the moved disk, so repeated clicks carry the same one further.
  List1->setCurrentRow(j);
  Cmd_OK->setEnabled(true);
}

bool form_SDSK::Cmd_OK_Click() {
  // On failure `lines` and the enabled button stay as they are, so the user can try again.
  if (!store::applyDiskOrder(model_.paths().diskEntryFile, lines)) {
    platform::dialogs::msgBox(model_.paths().diskEntryFile + u" に書き込めませんでした。"_s);
    return false;
  }
  main_.コンボリスト();
  close();
  return true;
}

}  // namespace catalog
