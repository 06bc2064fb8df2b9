/*
 * Searches the catalog's paths by file name, comment or both and lists the hits as they come in.
 * Cmd_SRCH_Click turns the boxes into a SearchQuery, then starts search_ and a timer; each tick
 * runs stepSearch, which adds one batch of hits and, when the search is done, tidies the list and
 * emits searchEnded. Each hit carries its name, place and entry as item data, so reordering and
 * opening a hit don't depend on the shown text. Closing the window cancels the search and stops
 * the timer.
 */
#include "catalog/windows/Form_SRCH.h"

#include "catalog/logic/CatalogModel.h"
#include "catalog/logic/MainWindow.h"
#include "platform/program.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace catalog {

using namespace Qt::Literals::StringLiterals;

namespace {
// Set on hits alone. A line without it is a message, such as the busy line, and is skipped when
// texts are rebuilt or a line is clicked.
constexpr int kNameRole = Qt::UserRole;
constexpr int kPlaceRole = Qt::UserRole + 1;
constexpr int kEntryRole = Qt::UserRole + 2;
constexpr int kBusyRole = Qt::UserRole + 3;  // the "検索中" line shown while a search runs
const QString kBusyText = u"  　                 検索中"_s;
// The amount handed to search_.step per tick. A larger value means fewer ticks but longer waits
// before the window can react.
constexpr int kFilesPerStep = 200;
}  // namespace

Form_SRCH::Form_SRCH(QWidget* parent, CatalogModel& model, MainWindow& main)
    : QWidget(parent, Qt::Window), model_(model), main_(main) {
  setObjectName(u"Form_SRCH"_s);
  setWindowTitle(u"ファイル名から検索"_s);
  setAttribute(Qt::WA_DeleteOnClose);
  auto* grid = new QGridLayout(this);
  Chk_FIL = new QCheckBox(u"ファイル名から検索"_s, this);
  Chk_FIL->setObjectName(u"Chk_FIL"_s);
  Chk_FIL->setChecked(true);
  Chk_CMT = new QCheckBox(u"コメントから検索"_s, this);
  Chk_CMT->setObjectName(u"Chk_CMT"_s);
  const QString tips[2] = {u"または"_s, u"と"_s};
  const QString captions[2] = {u"OR"_s, u"AND"_s};
  const QString orders[2] = {u"ファイル名順"_s, u"フォルダ名順"_s};
  for (int i = 0; i < 2; ++i) {
    Tex_SRCH[i] = new QLineEdit(this);
    Tex_SRCH[i]->setObjectName(u"Tex_SRCH(%1)"_s.arg(i));
    Tex_SRCH[i]->setAccessibleName(i == 0 ? u"検索する語"_s : u"二つ目の検索語"_s);
    Check1[i] = new QCheckBox(captions[i], this);
    Check1[i]->setObjectName(u"Check1(%1)"_s.arg(i));
    Check1[i]->setToolTip(tips[i]);
    // toggled, not clicked: a box ticked through the keyboard, the accessibility bus or the
    // program acts as a click does.
    connect(Check1[i], &QCheckBox::toggled, this, [this, i] { Check1_Click(i); });
    Opt_SRT[i] = new QRadioButton(orders[i], this);
    Opt_SRT[i]->setObjectName(u"Opt_SRT(%1)"_s.arg(i));
    connect(Opt_SRT[i], &QRadioButton::toggled, this, [this](bool on) {
      if (on) Opt_SRT_Click();
    });
  }
  // Stays disabled until OR or AND is ticked; Check1_Click switches it together with joinMode.
  Tex_SRCH[1]->setEnabled(false);
  Cmd_SRCH = new QPushButton(u"検索"_s, this);
  Cmd_SRCH->setObjectName(u"Cmd_SRCH"_s);
  List2 = new QListWidget(this);
  List2->setObjectName(u"List2"_s);
  List2->setToolTip(u"クリックで表示"_s);
  List2->setAccessibleName(u"検索結果"_s);
  List2->setSortingEnabled(true);
  List2->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // This emits toggled at once and so runs Opt_SRT_Click, which walks List2. The list has to exist
  // by this point.
  Opt_SRT[0]->setChecked(true);
  Cmd_DEL = new QPushButton(u"ﾘｽﾄから除く"_s, this);
  Cmd_DEL->setObjectName(u"Cmd_DEL"_s);
  Cmd_DEL->setToolTip(u"じゃまなリストを選択してこのボタンを押す"_s);
  Cmd_DEL->setEnabled(false);
  Cmd_EXT = new QPushButton(u"閉じる"_s, this);
  Cmd_EXT->setObjectName(u"Cmd_EXT"_s);

  grid->addWidget(Chk_FIL, 0, 0);
  grid->addWidget(Chk_CMT, 0, 1);
  grid->addWidget(Opt_SRT[0], 0, 2);
  grid->addWidget(Opt_SRT[1], 0, 3);
  grid->addWidget(Tex_SRCH[0], 1, 0, 1, 2);
  grid->addWidget(Check1[0], 1, 2);
  grid->addWidget(Check1[1], 1, 3);
  grid->addWidget(Tex_SRCH[1], 2, 0, 1, 2);
  grid->addWidget(Cmd_SRCH, 2, 2);
  grid->addWidget(Cmd_DEL, 2, 3);
  grid->addWidget(List2, 3, 0, 1, 4);
  grid->addWidget(Cmd_EXT, 4, 3);

  // Keeps the button grey during a search even if the boxes change; stepSearch enables it again at
  // the end.
  auto updateSearchButton = [this] {
    Cmd_SRCH->setEnabled(!search_.running() && (Chk_FIL->isChecked() || Chk_CMT->isChecked()));
  };
  connect(Chk_FIL, &QCheckBox::toggled, this, updateSearchButton);
  connect(Chk_CMT, &QCheckBox::toggled, this, updateSearchButton);
  connect(Cmd_SRCH, &QPushButton::clicked, this, &Form_SRCH::Cmd_SRCH_Click);
  connect(Cmd_DEL, &QPushButton::clicked, this, &Form_SRCH::Cmd_DEL_Click);
  connect(Cmd_EXT, &QPushButton::clicked, this, &QWidget::close);
  connect(List2, &QListWidget::itemClicked, this, &Form_SRCH::List2_Click);
  // Enter moves on to the second word when one is wanted, and otherwise starts the search.
  connect(Tex_SRCH[0], &QLineEdit::returnPressed, this, [this] {
    if (Tex_SRCH[1]->isEnabled()) Tex_SRCH[1]->setFocus();
    else Cmd_SRCH_Click();
  });
  connect(Tex_SRCH[1], &QLineEdit::returnPressed, this, &Form_SRCH::Cmd_SRCH_Click);
  stepper_ = new QTimer(this);
  // With an interval of 0 the timer fires whenever the event loop is free, so input and painting
  // get their turn between batches.
  stepper_->setInterval(0);
  connect(stepper_, &QTimer::timeout, this, &Form_SRCH::stepSearch);
  resize(520, 420);
  setMinimumSize(sizeHint().expandedTo(QSize(520, 420)));
}

// The two boxes exclude each other but may both be off. Ticking AND while OR is ticked unticks OR,
// which runs this method again for OR; that inner run already finds AND ticked, and both runs end
// with joinMode "AND".
void Form_SRCH::Check1_Click(int index) {
  if (Check1[index]->isChecked()) Check1[1 - index]->setChecked(false);
  const bool any = Check1[0]->isChecked() || Check1[1]->isChecked();
  Tex_SRCH[1]->setEnabled(any);
  (any ? Tex_SRCH[1] : Tex_SRCH[0])->setFocus();
  joinMode = Check1[0]->isChecked() ? u"OR"_s : Check1[1]->isChecked() ? u"AND"_s : QString();
}

bool Form_SRCH::byFolder() const { return Opt_SRT[1]->isChecked(); }

void Form_SRCH::Cmd_SRCH_Click() {
  // Enter in the word boxes reaches this method without the button, so a running search has to be
  // turned away here too.
  if (search_.running() || Tex_SRCH[0]->text().isEmpty()) return;
  // With OR or AND chosen both words are required; the focus goes to the one that is missing.
  if (!joinMode.isEmpty() && Tex_SRCH[1]->text().isEmpty()) {
    Tex_SRCH[1]->setFocus();
    return;
  }
  SearchQuery q{Chk_FIL->isChecked(), Chk_CMT->isChecked(), Tex_SRCH[0]->text(),
                joinMode.isEmpty() ? QString() : Tex_SRCH[1]->text(), joinMode};
  // The same holds for having neither names nor comments ticked, which greys the button but
  // doesn't stop Enter.
  if (!q.names && !q.comments) return;
  Cmd_SRCH->setEnabled(false);
  List2->clear();
  // An earlier search without hits left the list disabled.
  List2->setEnabled(true);
  List2->setBackgroundRole(QPalette::Button);
  List2->setAutoFillBackground(true);
  List2->viewport()->setBackgroundRole(QPalette::Button);
  // Blanks first: the line sorts above every hit and stays at the top while hits come in.
  auto* busy = new QListWidgetItem(kBusyText);
  busy->setData(kBusyRole, true);
  // Enabled but not selectable, so the line can't be taken out with Cmd_DEL while the search runs.
  busy->setFlags(Qt::ItemIsEnabled);
  List2->addItem(busy);
  // The index the search derives from the info files lives with this machine's settings.
  search_.setIndexFolder(platform::settingsHostDir() + QStringLiteral("/SearchIndex"));
  search_.start(model_.paths(), q);
  stepper_->start();
}

// The text follows the order chosen at this moment, so hits that arrive after a switch match those
// Opt_SRT_Click has rewritten. The list sorts the item into place when it is added.
void Form_SRCH::addHit(const SearchHit& hit) {
  auto* item = new QListWidgetItem(hitText(hit, byFolder()));
  item->setData(kNameRole, hit.name);
  item->setData(kPlaceRole, hit.place);
  item->setData(kEntryRole, hit.entry);
  List2->addItem(item);
}

void Form_SRCH::stepSearch() {
  QList<SearchHit> hits;
  const bool more = search_.step(kFilesPerStep, &hits);
  // Hits are added before the end is checked, as the last batch can bring some too.
  for (const SearchHit& h : hits) addHit(h);
  if (more) return;
  stepper_->stop();
  // Goes from the bottom up because taking a row shifts those below it. takeItem hands the item
  // over, so it is deleted here. The busy line must be gone before the count below, or an empty
  // result would go unnoticed.
  for (int i = List2->count() - 1; i >= 0; --i)
    if (List2->item(i)->data(kBusyRole).toBool()) delete List2->takeItem(i);
  if (List2->count() == 0) {
    List2->addItem(u"指定の文字を含むファイルは見つかりませんでした"_s);
    List2->setEnabled(false);
  }
  Cmd_SRCH->setEnabled(Chk_FIL->isChecked() || Chk_CMT->isChecked());
  List2->viewport()->setBackgroundRole(QPalette::Base);
  Q_EMIT searchEnded();
}

void Form_SRCH::Opt_SRT_Click() {
  // Name and place are kept with each item: a " / " inside a nickname changes nothing. The
  // items are taken first: the sorted list moves an item as soon as its text changes, so a
  // walk by row would pass some twice and others never.
  QList<QListWidgetItem*> items;
  items.reserve(List2->count());
  for (int i = 0; i < List2->count(); ++i) items << List2->item(i);
  // Rewrites the hits from their stored name and place and leaves message lines alone. The entry
  // is passed empty for the text; the one stored in the item stays as it is.
  for (QListWidgetItem* item : items)
    if (item->data(kNameRole).isValid())
      item->setText(hitText({item->data(kNameRole).toString(), item->data(kPlaceRole).toString(), {}}, byFolder()));
  List2->sortItems();
}

// Takes the selected lines out of the list and nothing else. Deleting a QListWidgetItem also
// removes it from its list, and the selection was copied first, so the loop isn't disturbed.
void Form_SRCH::Cmd_DEL_Click() {
  const QList<QListWidgetItem*> selected = List2->selectedItems();
  for (QListWidgetItem* item : selected) delete item;
  Cmd_DEL->setEnabled(false);
}

void Form_SRCH::List2_Click(QListWidgetItem* item) {
  Cmd_DEL->setEnabled(true);
  // A message line has no name and leads nowhere; a hit is shown in the main window by its stored
  // entry and name.
  if (!item || !item->data(kNameRole).isValid()) return;
  main_.revealVideo(item->data(kEntryRole).toString(), item->data(kNameRole).toString());
}

// Ends the search and the ticks before the window is deleted on closing. searchEnded is not
// emitted from here.
void Form_SRCH::closeEvent(QCloseEvent* e) {
  search_.cancel();
  stepper_->stop();
  e->accept();
}

}  // namespace catalog
