/*
 * A window that registers disks in the catalog, gives them another nickname or removes them. A
 * click in the drive list or in the list of registered disks leads through setKind, offerLabel and
 * showDisk, which fill both the fields and chosen_; the three registration buttons then act on
 * chosen_ and the text in Tex_REG, not on the selected row. Row numbers index driveLetters_ and
 * registered_, so each list widget must be filled together with its array. After a successful
 * action the main window's コンボリスト runs, an entry is selected where one fits, and the window
 * closes, which also deletes it.
 */
#include "catalog/windows/Form_RDSK.h"

#include "catalog/logic/DiskRegistry.h"
#include "catalog/store/DiskEntry.h"
#include "catalog/logic/DriveEntry.h"
#include "catalog/logic/CatalogList.h"
#include "catalog/logic/CatalogModel.h"
#include "catalog/logic/MainWindow.h"
#include "common/UiText.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/shell.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace catalog {

using namespace Qt::Literals::StringLiterals;

namespace {

// What the window shows and says (%1.. filled with QString::arg).
QString text(const char* source) { return common::uiText("Form_RDSK", source); }
constexpr char kTitle[] = "ﾘﾑｰﾊﾞﾌﾞﾙﾃﾞｨｽｸの登録";
constexpr char kDrivesTip[] = "登録するドライブをクリックします。";
constexpr char kDrivesName[] = "ドライブの選択";
constexpr char kDisksTip[] = "登録済みディスクを変更、削除するときにクリックします。";
constexpr char kDisksName[] = "登録済みﾃﾞｨｽｸ";
constexpr char kRegistration[] = "ディスクの登録";
constexpr char kKindName[] = "種類";
constexpr char kCatalogFolderName[] = "ｶﾀﾛｸﾞﾌｫﾙﾀﾞ";
constexpr char kCatalogFolderTip[] = "ｸﾘｯｸでｴｸｽﾌﾟﾛｰﾗ起動";
constexpr char kNickname[] = "ニックネーム";
constexpr char kCurrentName[] = "現在の名前：";
constexpr char kHintName[] = "ヒント";
constexpr char kSameSerialNote[] = "未登録のディスクがまれに登録済みになっている場合があります。同じシリアル番号のディスクが既に存在している場合です。そのディスクを登録するにはフォーマットし直す必要があります。";
constexpr char kReadLabel[] = "ﾗﾍﾞﾙ取得";
constexpr char kRefresh[] = "更新";
constexpr char kRemove[] = "削除";
constexpr char kChange[] = "変更";
constexpr char kRegister[] = "登録";
constexpr char kRemoveTip[] = "カタログを削除します";
constexpr char kClose[] = "閉じる";
constexpr char kKindLabel[] = "種類：";
constexpr char kNumberLabel[] = "No.：";
constexpr char kCatalogFolderLabel[] = "ｶﾀﾛｸﾞﾌｫﾙﾀﾞ：";
constexpr char kHintChangingLetters[] = "ﾘﾑｰﾊﾞﾌﾞﾙHDや、ﾏﾙﾁﾌﾞｰﾄｼｽﾃﾑでﾄﾞﾗｲﾌﾞﾚﾀｰが変化する場合は適当に名前を付けておきましょう。";
constexpr char kHintNaming[] = "MUSIC02,MOVIE05など、ディスクを識別する名前を付けます。ディスクを入れ替えた場合は更新ボタンを押して下さい。";
constexpr char kNoSerial[] = "ｼﾘｱﾙ番号が取得できません。このディスクは登録できません。";
constexpr char kNoVideos[] = "登録するディスクは、ルートまたはその直下の\nフォルダにAVIファイルがなくてはなりません。";
// %1 is the state mark, %2 the full-width drive letter and %3 the kind, so a fixed drive C gives
// "■Ｃ：(FIX)".
constexpr char kDriveRow[] = "%1%2：(%3)";
constexpr char kCurrentNameIs[] = "現在の名前：%1";
constexpr char kDriveRegistration[] = "ドライブ%1：ディスクの登録";
constexpr char kSerialTip[] = "ｼﾘｱﾙNo.%1";
constexpr char kDiskChange[] = "ﾃﾞｨｽｸ(%1)の登録変更";
constexpr char kEraseAsk[] = "ディスク『%1』のカタログを全て消去します。";
constexpr char kNotWritten[] = "%1 に書き込めませんでした。";

// Shifts an ASCII letter to its full-width form by a constant distance: 'C' is 0x43, less 0x41 is
// 2, plus 0xFF21 is 0xFF23, "Ｃ".
QString fullWidth(QChar c) {
  return QChar(c.unicode() - u'A' + 0xFF21);
}

}  // namespace

// Builds the controls, then the layouts, then the connections, and fills both lists last. The
// nickname field and the action buttons start disabled, because nothing is chosen until a row is
// clicked.
Form_RDSK::Form_RDSK(QWidget* parent, CatalogModel& model, MainWindow& main)
    : QWidget(parent, Qt::Window), model_(model), main_(main) {
  setObjectName(u"Form_RDSK"_s);
  setWindowTitle(text(kTitle));
  // Every successful close() deletes the window, so the handlers call it as their last step and
  // touch no member afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_ShowWithoutActivating);
  auto label = [this](const QString& text) { return new QLabel(text, this); };
  List1 = new QListWidget(this);
  List1->setObjectName(u"List1"_s);
  List1->setToolTip(text(kDrivesTip));
  List1->setAccessibleName(text(kDrivesName));
  List2 = new QListWidget(this);
  List2->setObjectName(u"List2"_s);
  List2->setToolTip(text(kDisksTip));
  List2->setAccessibleName(text(kDisksName));
  Frame2 = new QGroupBox(text(kRegistration), this);
  Frame2->setObjectName(u"Frame2"_s);
  Tex_TYP = new QLineEdit(Frame2);
  Tex_TYP->setObjectName(u"Tex_TYP"_s);
  Tex_TYP->setAccessibleName(text(kKindName));
  Tex_TYP->setReadOnly(true);
  Lab_HSNO = new QLabel(Frame2);
  Lab_HSNO->setObjectName(u"Lab_HSNO"_s);
  Lab_HSNO->setAccessibleName(u"No."_s);
  Tex_CAT = new QLineEdit(Frame2);
  Tex_CAT->setObjectName(u"Tex_CAT"_s);
  Tex_CAT->setAccessibleName(text(kCatalogFolderName));
  Tex_CAT->setToolTip(text(kCatalogFolderTip));
  Tex_CAT->setReadOnly(true);
  // A QLineEdit has no clicked signal, so eventFilter picks the mouse release out of the field's
  // events.
  Tex_CAT->installEventFilter(this);
  Tex_REG = new QLineEdit(Frame2);
  Tex_REG->setObjectName(u"Tex_REG"_s);
  Tex_REG->setToolTip(text(kNickname));
  Tex_REG->setAccessibleName(text(kNickname));
  Tex_REG->setEnabled(false);
  Lab_NIC = new QLabel(text(kCurrentName), Frame2);
  Lab_NIC->setObjectName(u"Lab_NIC"_s);
  Lab_REG = new QLabel(Frame2);
  Lab_REG->setObjectName(u"Lab_REG"_s);
  Lab_REG->setAccessibleName(text(kHintName));
  Lab_REG->setWordWrap(true);
  Label5 = label(text(kSameSerialNote));
  Label5->setObjectName(u"Label5"_s);
  Label5->setWordWrap(true);
  Cmd_LAB = new QPushButton(text(kReadLabel), Frame2);
  Cmd_LAB->setObjectName(u"Cmd_LAB"_s);
  Cmd_LAB->setEnabled(false);
  Cmd_NEW = new QPushButton(text(kRefresh), this);
  Cmd_NEW->setObjectName(u"Cmd_NEW"_s);
  Cmd_NEW->setEnabled(false);
  const QString captions[3] = {text(kRemove), text(kChange), text(kRegister)};
  // The index is the action: 0 removes, 1 changes, 2 registers. Cmd_REG_Click and each place that
  // enables a button rely on this order, while the layout below shows them the other way round.
  for (int i = 0; i < 3; ++i) {
    Cmd_REG[i] = new QPushButton(captions[i], Frame2);
    Cmd_REG[i]->setObjectName(u"Cmd_REG(%1)"_s.arg(i));
    Cmd_REG[i]->setEnabled(false);
    connect(Cmd_REG[i], &QPushButton::clicked, this, [this, i] { Cmd_REG_Click(i); });
  }
  Cmd_REG[0]->setToolTip(text(kRemoveTip));
  Cmd_EXT = new QPushButton(text(kClose), this);
  Cmd_EXT->setObjectName(u"Cmd_EXT"_s);

  auto* f = new QGridLayout(Frame2);
  f->addWidget(new QLabel(text(kKindLabel), Frame2), 0, 0);
  f->addWidget(Tex_TYP, 0, 1);
  f->addWidget(new QLabel(text(kNumberLabel), Frame2), 0, 2);
  f->addWidget(Lab_HSNO, 0, 3);
  f->addWidget(new QLabel(text(kCatalogFolderLabel), Frame2), 1, 0);
  f->addWidget(Tex_CAT, 1, 1, 1, 3);
  f->addWidget(Lab_NIC, 2, 0, 1, 2);
  f->addWidget(Tex_REG, 3, 0, 1, 3);
  f->addWidget(Cmd_LAB, 3, 3);
  f->addWidget(Lab_REG, 4, 0, 1, 4);
  f->addWidget(Cmd_REG[2], 5, 1);
  f->addWidget(Cmd_REG[1], 5, 2);
  f->addWidget(Cmd_REG[0], 5, 3);
  auto* g = new QGridLayout(this);
  g->addWidget(label(text(kDrivesName)), 0, 0);
  g->addWidget(label(text(kDisksName)), 0, 1);
  g->addWidget(List1, 1, 0);
  g->addWidget(List2, 1, 1);
  g->addWidget(Cmd_NEW, 2, 0);
  g->addWidget(Frame2, 3, 0, 1, 2);
  g->addWidget(Label5, 4, 0, 1, 2);
  g->addWidget(Cmd_EXT, 5, 1, Qt::AlignRight);

  connect(List1, &QListWidget::itemClicked, this, &Form_RDSK::List1_Click);
  connect(Cmd_NEW, &QPushButton::clicked, this, &Form_RDSK::List1_Click);
  connect(List2, &QListWidget::itemClicked, this, &Form_RDSK::List2_Click);
  connect(Cmd_LAB, &QPushButton::clicked, this, &Form_RDSK::Cmd_LAB_Click);
  connect(Cmd_EXT, &QPushButton::clicked, this, &QWidget::close);
  // textEdited comes only from the user's input, not from setText, so putting back the filtered
  // text does not call this handler again. The cursor moves left by the number of characters
  // dropped: with the cursor at 5 and one character refused it lands at 4, and it never goes below
  // 0.
  connect(Tex_REG, &QLineEdit::textEdited, this, [this](const QString& text) {
    const QString typed = typedNickname(text);
    if (typed != text) {
      const int pos = Tex_REG->cursorPosition() - int(text.size() - typed.size());
      Tex_REG->setText(typed);
      Tex_REG->setCursorPosition(std::max(0, pos));
    }
  });
  // Unlike textEdited, textChanged also follows setText, so the change button is judged again when
  // code fills the field.
  connect(Tex_REG, &QLineEdit::textChanged, this, &Form_RDSK::registeredNickname);
  fillDrives();
  fillRegistered();
  // The registered disks follow the catalog list (a disk registered, renamed or removed).
  connect(&model_, &CatalogModel::entriesChanged, this, &Form_RDSK::fillRegistered);
  resize(560, 520);
}

// Lists the drives and keeps driveLetters_ in step with the rows. The loop starts at index 1, so
// the first character of the letters string gets no row.
void Form_RDSK::fillDrives() {
  List1->clear();
  driveLetters_.clear();
  const QString letters = common::Get_Drive_Letters();
  for (int i = 1; i < letters.size(); ++i) {
    const QString d = letters.mid(i, 1);
    const QString kind = common::Get_Drive_Kind(d);
    // A fixed drive gets its mark without being asked whether it is ready; for the others a filled
    // circle means ready and an empty one not ready.
    const QString mark = kind == u"FIX"_s ? u"■"_s : common::Drive_Ready(d) ? u"●"_s : u"○"_s;
    List1->addItem(text(kDriveRow).arg(mark, fullWidth(d[0]), kind));
    driveLetters_ << d;
  }
}

// Reads the disk entry file anew, so registered_ and the rows of List2 match again after each
// change of the entries.
void Form_RDSK::fillRegistered() {
  List2->clear();
  registered_ = registeredDisks(model_.paths().diskEntryFile);
  for (const RegisteredDisk& d : registered_) List2->addItem(d.itemText());
}

// Shows by colour which list the current choice came from. The grey list is not disabled, and a
// click there swaps the two.
void Form_RDSK::greyList(QListWidget* grey, QListWidget* white) {
  grey->viewport()->setBackgroundRole(QPalette::Button);
  white->viewport()->setBackgroundRole(QPalette::Base);
}

// Keeps the kind in chosen_, where registering, renaming and removing take it from, and picks the
// matching hint. An empty kind clears both the field and the hint.
void Form_RDSK::setKind(const QString& kind) {
  chosen_.kind = kind;
  Tex_TYP->setText(kind);
  if (kind == u"FIX"_s)
    Lab_REG->setText(text(kHintChangingLetters));
  else if (kind == u"REMOVE"_s)
    Lab_REG->setText(text(kHintNaming));
  else
    Lab_REG->clear();
}

// Common end of both list clicks: looks the serial up in the disk entry file and sets the fields
// and buttons from the result. An empty nickname means the disk is not registered, which offers
// registering; otherwise removal is offered.
void Form_RDSK::showDisk(const QString& serial) {
  Tex_CAT->setText(model_.paths().catalogFolder + serial);
  Tex_REG->setEnabled(true);
  const QString nickname = store::serial_to_nicname(model_.paths().diskEntryFile, serial);
  chosen_.serial = serial;
  // Must be set before Tex_REG gets its text, since that change runs registeredNickname, which
  // compares the field with this value.
  chosen_.registered = nickname;
  Lab_NIC->setText(text(kCurrentNameIs).arg(nickname));
  Tex_REG->setText(nickname);
  // Without a usable serial there is no key to register under. The buttons are switched off only
  // here, after setText above, whose signal may have changed the state of one of them.
  if (serial.isEmpty() || serial == u"00000000"_s) {
    for (QPushButton* b : Cmd_REG) b->setEnabled(false);
    platform::dialogs::msgBox(text(kNoSerial));
    return;
  }
  Cmd_REG[2]->setEnabled(nickname.isEmpty());
  Cmd_REG[0]->setEnabled(!nickname.isEmpty());
  // Called directly because setText sends no signal when the text stays the same, as when going
  // from one unregistered disk to another with the field empty.
  registeredNickname();
  if (nickname.isEmpty()) Tex_REG->setFocus();
}

// Allows a change only for a registered disk and a name that is neither empty nor the present one:
// with MOVIE05 registered, MOVIE05 leaves the button off and MOVIE06 turns it on.
void Form_RDSK::registeredNickname() {
  const QString& registered = chosen_.registered;
  Cmd_REG[1]->setEnabled(!registered.isEmpty() && !Tex_REG->text().isEmpty() && Tex_REG->text() != registered);
}

// Serves both a click on a drive and the refresh button, which reads the selected drive again
// after a disk was exchanged. That is why it takes the current row instead of an item.
void Form_RDSK::List1_Click() {
  const int row = List1->currentRow();
  if (row < 0 || row >= driveLetters_.size()) return;
  greyList(List2, List1);
  Cmd_NEW->setEnabled(true);
  const QString drive = driveLetters_[row];
  Frame2->setTitle(text(kDriveRegistration).arg(fullWidth(drive[0])));
  setKind({});
  // Drops the previous disk before the drive is asked. If the drive is not ready, the serial stays
  // empty and a click on the folder field does nothing.
  chosen_ = Chosen{};
  Lab_NIC->setText(text(kCurrentName));
  offerLabel({});
  if (!common::Drive_Ready(drive)) {
    Lab_HSNO->clear();
    Lab_HSNO->setToolTip({});
    Tex_CAT->clear();
    Tex_REG->clear();
    Tex_REG->setEnabled(false);
    for (QPushButton* b : Cmd_REG) b->setEnabled(false);
    return;
  }
  // Only two kinds are registered: whatever is not FIX counts as REMOVE, though the row in List1
  // shows the kind as reported.
  setKind(common::Get_Drive_Kind(drive) == u"FIX"_s ? u"FIX"_s : u"REMOVE"_s);
  QString label;
  int32_t volumeSerial = 0;
  common::Get_Volume_Info(drive, label, volumeSerial);
  offerLabel(label);
  const QString serial = Get_Serial_CDROM_then_Vol(drive);
  Lab_HSNO->setText(serial);
  Lab_HSNO->setToolTip(text(kSerialTip).arg(common::Get_Volume_Serial(drive)));
  showDisk(serial);
}

// Shows a registered disk from its entry, so the disk need not be in a drive. Refresh is switched
// off because no drive is selected here.
void Form_RDSK::List2_Click() {
  const int row = List2->currentRow();
  if (row < 0 || row >= registered_.size()) return;
  greyList(List1, List2);
  offerLabel({});
  Cmd_NEW->setEnabled(false);
  const RegisteredDisk& disk = registered_[row];
  setKind(disk.section);
  const QString serial = disk.serial;
  Frame2->setTitle(text(kDiskChange).arg(serial));
  Lab_HSNO->setText(serial);
  bool ok = false;
  // The tooltip gives the hexadecimal serial as a signed 32-bit decimal: "0000000A" shows 10 and
  // "FFFFFFFF" shows -1. Text that is not such a number shows 0.
  Lab_HSNO->setToolTip(QString::number(int32_t(serial.toUInt(&ok, 16))));
  const QString letter =
      driveInMap(chosen_.kind == u"FIX"_s ? model_.drives().fixedMap : model_.drives().removableMap, serial);
  // The volume label can be offered only while the disk is found in a drive; otherwise the button
  // stays off from the offerLabel call above.
  if (!letter.isEmpty()) {
    QString label;
    int32_t volumeSerial = 0;
    common::Get_Volume_Info(letter, label, volumeSerial);
    offerLabel(label);
  }
  showDisk(serial);
  // Has to follow showDisk, which turns this button on when it finds no nickname. A disk from this
  // list can be changed or removed, but not registered.
  Cmd_REG[2]->setEnabled(false);
}

void Form_RDSK::Cmd_LAB_Click() {
  // The label may hold anything; what cannot be a nickname is refused at "登録" or "変更".
  if (!chosen_.label.isEmpty()) Tex_REG->setText(chosen_.label);
}

void Form_RDSK::offerLabel(const QString& label) {
  chosen_.label = label;
  Cmd_LAB->setEnabled(!label.isEmpty());
  Cmd_LAB->setToolTip(label);
}

// Opens the chosen disk's catalog folder on the desktop. A disk whose folder does not exist yet
// gets no reaction.
void Form_RDSK::Tex_CAT_Click() {
  if (chosen_.serial.isEmpty()) return;
  const QString folder = model_.paths().catalogFolder + chosen_.serial;
  if (common::Dir_Exists(folder)) platform::shell::openWithDesktop(platform::paths::toHost(folder));
}

bool Form_RDSK::eventFilter(QObject* watched, QEvent* e) {
  if (watched == Tex_CAT && e->type() == QEvent::MouseButtonRelease) Tex_CAT_Click();
  // The event is passed on, so the field still handles the mouse itself, for instance to select
  // text.
  return QWidget::eventFilter(watched, e);
}

// Does nothing while the model is busy, so the disk entries are not changed from here during that
// time.
void Form_RDSK::Cmd_REG_Click(int index) {
  if (model_.isBusy()) return;
  if (index == 2) registerDisk();
  else if (index == 1) renameDisk();
  else removeDisk();
}

void Form_RDSK::registerDisk() {
  const QString kind = chosen_.kind, serial = chosen_.serial, nickname = Tex_REG->text();
  QString drive;
  // The check returns the reason for a refusal, empty when there is none, and hands back the drive
  // through its last argument. Registration uses that drive, not the row selected in List1.
  if (const QString why = registrationRefusal(model_.paths(), model_.drives(), kind, serial, nickname, &drive);
      !why.isEmpty()) {
    platform::dialogs::msgBox(why);
    if (nickname.isEmpty()) Tex_REG->setFocus();
    return;
  }
  // A result of 1 means that no videos were found where they are required; the window then stays
  // open for another choice.
  if (main_.ドライブエントリー(drive, serial, kind, nickname) == 1) {
    platform::dialogs::msgBox(text(kNoVideos));
    Cmd_EXT->setFocus();
    return;
  }
  main_.コンボリスト();
  for (int i = 0; i < model_.count(); ++i) {
    const ListEntry e = model_.entry(i);
    // Kind and nickname must both match, so an entry of the other kind with the same nickname is
    // not selected.
    if (e.section == kind && e.nickname == nickname) {
      main_.selectEntry(i);
      break;
    }
  }
  close();
}

void Form_RDSK::renameDisk() {
  // Taken before コンボリスト runs, so that the same position can be selected again afterwards; -1 or
  // less means there was no selection to restore.
  const int before = model_.current();
  // The namespace is needed: inside the class the bare name would find this member function
  // instead of the one that writes the change.
  if (const QString why = catalog::renameDisk(model_.paths(), chosen_.kind, chosen_.serial, Tex_REG->text());
      !why.isEmpty()) {
    platform::dialogs::msgBox(why);
    if (Tex_REG->text().isEmpty()) Tex_REG->setFocus();
    return;
  }
  main_.コンボリスト();
  if (before >= 0) main_.selectEntry(before);
  close();
}

void Form_RDSK::removeDisk() {
  const QString serial = chosen_.serial;
  const QString nickname = chosen_.registered;
  // The question appears only when removalAsks calls for it; otherwise removal goes ahead at once.
  // Any answer but yes leaves everything as it was.
  if (removalAsks(model_.paths(), serial) &&
      platform::dialogs::msgBox(text(kEraseAsk).arg(nickname),
                                platform::dialogs::YesNo) != platform::dialogs::IdYes)
    return;
  const int before = model_.current();
  if (!catalog::removeDisk(model_.paths(), chosen_.kind, serial, List_NONSORT)) {
    platform::dialogs::msgBox(text(kNotWritten).arg(model_.paths().diskEntryFile));
    return;
  }
  main_.コンボリスト();
  // The list may be shorter now. If the last of five entries was selected, before is 4, and with
  // four left nothing is selected here.
  if (before >= 0 && before < model_.count()) main_.selectEntry(before);
  close();
}

}  // namespace catalog
