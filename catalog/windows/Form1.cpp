// The main window: set-up, layout, settings keys, wheel, closing.
#include "catalog/windows/Form1.h"

#include "catalog/logic/CatalogList.h"
#include "catalog/logic/VideoEditor.h"
#include "catalog/logic/Options.h"
#include "catalog/logic/Grid.h"
#include "catalog/store/Settings.h"
#include "catalog/windows/Canvas.h"
#include "catalog/windows/DiskMenus.h"
#include "catalog/windows/EventHook.h"
#include "common/VideoTypes.h"
#include "common/File_Manage.h"
#include "common/Module1.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/program.h"
#include "platform/shell.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWheelEvent>

using namespace Qt::Literals::StringLiterals;

namespace catalog {
namespace {

constexpr int kViewportWidth = grid::kCanvasWidth;
// A stored height up to this value is not used; layOut then picks one from the screen.
constexpr int kMinimumHeightPx = 200;

// The program folder as a Windows path; empty when it lies on no drive of the drive table
// (a set-up on test drives). The programs beside it are found through its host path.
QString programFolder() {
  const QString folder = platform::paths::toWindows(platform::programHostDir());
  return folder.isEmpty() ? QString() : common::Tail_Backslash(folder, u"+"_s);
}
QString besideProgram(const QString& name) { return platform::programHostDir() + u'/' + name; }

// The catalog folder the first start offers: "Cat" beside the settings in a portable copy (the
// program folder), in the user's data folder in an installed one, or at the root of the first
// fixed drive when that folder lies on no drive.
QString offeredCatalogFolder() {
  // An empty result means there is no folder to offer: home lies on no drive and the loop met no
  // fixed one.
  const QString home = platform::settingsBesideProgram() ? platform::settingsHostDir() : platform::dataHostDir();
  const QString folder = platform::paths::toWindows(home);
  if (!folder.isEmpty()) return common::Tail_Backslash(folder, u"+"_s) + u"Cat"_s;
  const QString letters = common::Get_Drive_Letters();
  for (qsizetype i = 1; i < letters.size(); ++i)
    if (common::Get_Drive_Kind(QString(letters[i])) == u"FIX"_s) return QString(letters[i]) + u":\\Cat"_s;
  return QString();
}

// Twips <-> pixels at the screen's real dots per inch.
double dotsPerInch() {
  // Without a screen 96 dots per inch are assumed, so the conversions below do not divide by zero.
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->logicalDotsPerInchY() : 96.0;
}
// An inch has 1440 twips: at 96 dots per inch 700 pixels are stored as 10500, and toPixels turns
// 10500 back into 700. Adding 0.5 rounds to the nearest, which holds for the heights used here
// because they are not negative.
int toTwips(int px) { return int(px * 1440.0 / dotsPerInch() + 0.5); }
int toPixels(double twips) { return int(twips * dotsPerInch() / 1440.0 + 0.5); }

}  // namespace

// Builds the controls and connects them to the model. The settings, the catalog folder and the
// first listing wait for Form_Load, which can fail and says so by its result.
Form1::Form1() {
  setObjectName(u"Form1"_s);
  setWindowTitle(u"Orbelle"_s);
  setAccessibleName(u"Orbelle"_s);
  buildControls();
  buildMenus();
  buildGridControls();
  buildMakeControls();
  buildItemControls();
  buildFolderControls();
  buildMainMenus();
  // The list shows the model's entries and the entry shown.
  connect(&model_, &CatalogModel::entriesChanged, this, &Form1::entriesToList);
  // Only the text of one row changes, so the selection stays. The test covers an entry the model
  // has but the list does not show yet.
  connect(&model_, &CatalogModel::entryChanged, this, [this](int i) {
    if (i < Combo1->count()) Combo1->setItemText(i, model_.entry(i).text());
  });
  // Setting the index from code does not emit activated, so following the model here does not run
  // Combo1_Click again.
  connect(&model_, &CatalogModel::currentChanged, this, [this](int i) {
    if (Combo1->currentIndex() != i) Combo1->setCurrentIndex(i);
  });
}

Form1::~Form1() {
  // Saves the window's state when it is destroyed without having been closed. While no catalog
  // folder is set, Form_Load did not get far enough for there to be a state worth saving.
  if (!unloaded_ && model_.paths.catalogFolder.size() > 0) Form_Unload();
  // The hooks read this window's members: they go before the controls, whose removal still
  // sends events through them. The other windows observe the model: they go before it.
  const QObjectList children = this->children();
  // EventHook has no Q_OBJECT, so qobject_cast cannot find it and dynamic_cast is needed. The loop
  // runs over a copy, as each delete changes the list of children.
  for (QObject* child : children)
    if (auto* hook = dynamic_cast<EventHook*>(child)) delete hook;
  // Read again, because the first copy still holds pointers to the hooks just deleted.
  const QObjectList left = this->children();
  // Members such as model_ are destroyed before the base class deletes its children, so windows
  // left to Qt would outlive the model they observe. Plain controls are not windows and are left
  // to Qt.
  for (QObject* child : left)
    if (auto* w = qobject_cast<QWidget*>(child); w && w->isWindow()) delete w;
}

void Form1::buildControls() {
  Combo1 = new QComboBox(this);
  Combo1->setObjectName(u"Combo1"_s);
  Combo1->setAccessibleName(u"カタログ一覧"_s);
  Cmd_MAK = new QPushButton(u"更新"_s, this);
  Cmd_MAK->setObjectName(u"Cmd_MAK"_s);
  Cmd_MAK->setToolTip(u"右ｸﾘｯｸでﾏﾆｭｱﾙﾀｲﾐﾝｸﾞ"_s);
  Cmd_MAK->setEnabled(false);
  Pic_BER = new Canvas(this);
  Pic_BER->setObjectName(u"Pic_BER"_s);
  Pic_BER->setAccessibleName(u"ディスクバー"_s);
  Pic_BAS = new QWidget(this);
  Pic_BAS->setObjectName(u"Pic_BAS"_s);
  Pic_BAS->setAccessibleName(u"サムネイル表示枠"_s);
  // A child of the frame Pic_BAS, which clips it: scrolling moves the tall picture up and down
  // behind the frame.
  Pic_AVI = new Canvas(Pic_BAS);
  Pic_AVI->setObjectName(u"Pic_AVI"_s);
  Pic_AVI->setAccessibleName(u"サムネイル"_s);
  VScroll1 = new QScrollBar(Qt::Vertical, this);
  VScroll1->setObjectName(u"VScroll1"_s);
  VScroll1->setAccessibleName(u"スクロール"_s);
  VScroll1->setRange(0, 0);
  VScroll1->setSingleStep(grid::geometry(DisplaySmall).rowHeight);
  VScroll1->setPageStep(grid::geometry(DisplaySmall).rowHeight * 2);
  // Value 300 puts the picture's top at -300. A picture no taller than the frame stays at 0,
  // whatever the bar says.
  connect(VScroll1, &QScrollBar::valueChanged, this, [this](int v) {
    if (Pic_AVI->height() <= Pic_BAS->height()) v = 0;
    Pic_AVI->move(0, -v);
  });
  Timer1 = new QTimer(this);
  Timer1->setObjectName(u"Timer1"_s);
  connect(Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);
  // activated comes only from the user, after the list has already changed its row. While the
  // model is busy the row is put back to the entry really shown.
  connect(Combo1, &QComboBox::activated, this, [this](int index) {
    if (model_.isBusy()) {
      Combo1->setCurrentIndex(model_.current());
      return;
    }
    Combo1->setCurrentIndex(index);
    Combo1_Click();
  });
  // The same filter on all of them lets the wheel and the window's keys work whichever control has
  // the focus.
  for (QWidget* w : {static_cast<QWidget*>(Combo1), static_cast<QWidget*>(Cmd_MAK),
                     static_cast<QWidget*>(Pic_AVI), static_cast<QWidget*>(Pic_BAS),
                     static_cast<QWidget*>(VScroll1)})
    w->installEventFilter(this);
}

void Form1::buildMenus() {
  menuBar_ = new QMenuBar(this);
  menuBar_->setObjectName(u"MenuBar"_s);
  auto top = [&](const QString& name, const QString& caption) {
    QMenu* m = menuBar_->addMenu(caption);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name + u"_main"_s);
    return m;
  };
  // A separator takes a number like any item, so the number in an object name is also the position
  // in the menu: in click_pic "キャンセル" is 5 because the "-" before it is 4. Inserting a caption
  // shifts all that follow, and with them code that uses actions().at(n).
  auto items = [](QMenu* m, const QString& name, const QStringList& captions) {
    for (int i = 0; i < captions.size(); ++i) {
      QAction* a = captions[i] == u"-"_s ? m->addSeparator() : m->addAction(captions[i]);
      a->setObjectName(QStringLiteral("%1(%2)").arg(name).arg(i));
    }
  };
  Menu_Disk = top(u"Menu_Disk"_s, u"ディスク"_s);
  items(Menu_Disk, u"Menu_Disk"_s, {u"ﾘﾑｰﾊﾞﾌﾞﾙﾃﾞｨｽｸの登録"_s, u"ドライブリストの並べ替え"_s, u"ディスク残量一覧"_s});
  Menu_Folder = top(u"Menu_Folder"_s, u"フォルダ"_s);
  Menu_Serch_Main = top(u"Menu_Serch_Main"_s, u"検索"_s);
  Menu_Disp = top(u"Menu_Disp"_s, u"表示"_s);
  items(Menu_Disp, u"Menu_Disp"_s, {u"小"_s, u"大"_s});
  for (QAction* a : Menu_Disp->actions()) a->setCheckable(true);
  Menu_Set = top(u"Menu_Set"_s, u"設定"_s);
  Menu_Help = top(u"Menu_Help"_s, u"ヘルプ"_s);
  items(Menu_Help, u"Menu_Help"_s, {u"メモ"_s, u"Readme.JPG"_s});
  // Comes after the items of Menu_Disk were added, so the function finds them when it connects
  // them.
  wireDiskAndSearchMenus(*this, Menu_Disk, Menu_Serch_Main, model_, *this);

  click_pic = new QMenu(this);
  click_pic->setObjectName(u"click_pic"_s);
  items(click_pic, u"click_pic"_s,
        {u"ビデオ編集"_s, u"カタログ再作成"_s, u"ﾌｧｲﾙ名をｸﾘｯﾌﾟﾎﾞｰﾄﾞにｺﾋﾟｰ"_s, u"プロパティ"_s, u"-"_s,
         u"キャンセル"_s, u"-"_s, u"コピー"_s, u"移動"_s, u"削除"_s});
  Menu_Cmd_Mak = new QMenu(this);
  Menu_Cmd_Mak->setObjectName(u"Menu_Cmd_Mak"_s);
  items(Menu_Cmd_Mak, u"Menu_Cmd_Mak"_s, {u"キャンセル"_s, u"更新"_s, u"更新(ﾏﾆｭｱﾙ)"_s});
}

// Start-up in a fixed order: settings file, catalog folder, player, editor, then the window, the
// drives and the last entry. False means that the folder or the player is missing and the window
// was not shown.
bool Form1::Form_Load() {
  // A first start takes today's kinds of video, for the catalog and for the player it starts
  // (a player's settings file already there keeps its own), and makes strips; an older
  // settings file keeps what it had (no key: no strips).
  if (!QFileInfo::exists(common::App_INI_Host())) {
    bool written = true;
    for (const QString& file : {common::App_INI_Host(), options::playerSettingsHost()})
      if (!common::Seed_Video_Types(file, QFileInfo(file).completeBaseName())) {
        // Only a failure on the program's own file clears written. initStripFrames is then
        // skipped, which spares the user a second message about the same file; a failure on the
        // player's file gets its message and no more.
        written = written && file != common::App_INI_Host();
        platform::dialogs::msgBox(u"設定ファイル『"_s + file + u"』に書き込めません"_s);
      }
    if (written && !options::initStripFrames())
      platform::dialogs::msgBox(u"設定ファイル『"_s + common::App_INI_Host() + u"』に書き込めません"_s);
  }
  // The catalog folder; Get_Path_Setting ends the program when none is given.
  model_.paths.catalogFolder = common::Get_Path_Setting(settings::key::kCatalog, offeredCatalogFolder(),
                                                 u"Catalog Folder (FullPath)"_s,
                                                 u"カタログファイルの置き場所"_s, 3);
  if (model_.paths.catalogFolder.isEmpty() || !common::Dir_Exists(model_.paths.catalogFolder)) return false;
  model_.paths.diskEntryFile = model_.paths.catalogFolder + u"Disk_Ent.ini"_s;

  const QString player = u"QUORVIX"_s;
  model_.paths.playerProgram = besideProgram(player);
  if (!QFileInfo::exists(model_.paths.playerProgram)) {
    platform::dialogs::msgBox(u"ﾌﾟﾚｰﾔ『"_s + player + u"』がありません。"_s);
    // The start ends here without the player, whereas a missing editor only costs a menu item.
    return false;
  }

  QString editor = settings::read(settings::key::kEditor);
  if (editor.isEmpty()) {
    editor = u"[]\\VSTUDIO2\\VEDITOR.EXE"_s;
    // Written back so that the key stands in the settings file, ready to be changed.
    settings::write(settings::key::kEditor, editor);
  }
  model_.paths.editorProgram = editor::resolve(editor);
  // Hidden, not removed: the other items keep their positions.
  if (model_.paths.editorProgram.isEmpty()) click_pic->actions().at(0)->setVisible(false);

  // The kinds of video, once for the run (the settings window changes them).
  common::setVideoTypes(options::readVideoTypes());
  Menu_Disp->actions().at(0)->setChecked(true);
  model_.displayMode = DisplaySmall;
  readSettings();
  // Size and place are set before show, so the window does not appear first at a default size.
  layOut();
  show();

  scanning_ = true;
  Scan_Drives();
  readMonitorInterval();
  // The media in their drives at start are where the monitor starts from: the list marks them
  // present, and its first tick finds none of them inserted (so it shows no disk in place of
  // the entry restored below).
  if (model_.removableIntervalSec > 1)
    model_.drives.removableMap = model_.drives.previousRemovableMap = currentRemovableMap(model_.drives);
  コンボリスト();
  scanning_ = false;
  // No entry is no failure: the message points to the disk menu and the start goes on.
  if (model_.count() == 0) {
    platform::dialogs::msgBox(u"ﾊｰﾄﾞﾃﾞｨｽｸ上のAVIﾌｧｲﾙを検索しましたが\n"
                              u"ﾄﾞﾗｲﾌﾞﾙｰﾄとその直下のﾌｫﾙﾀﾞにはありませんでした。\n"
                              u"ﾘﾑｰﾊﾞﾌﾞﾙﾃﾞｨｽｸを使用するには『ﾃﾞｨｽｸ』ﾒﾆｭｰから\n"
                              u"『ﾘﾑｰﾊﾞﾌﾞﾙﾃﾞｨｽｸ』の登録を選択して下さい。"_s);
  } else {
    common::Set_Combo_Height(this, Combo1, 30);
  }
  model_.homeEntry = settings::read(settings::key::kHomeEntry);
  // Needs the filled list, since the stored entry is looked up by its text.
  restoreLastEntry();
  buildHelpMenu();
  Pic_AVI->setFocus();
  // Started after the list and the shown entry are in place, so that no tick arrives between those
  // steps.
  startMonitor();
  model_.autoShow = settings::readNumber(settings::key::kAutoShow) != 0;
  return true;
}

void Form1::readSettings() {
  model_.bars = options::set_ini_read();
  model_.marks = options::readMarks();
  model_.comments = options::readComments();
}

void Form1::layOut() {
  const int menuHeight = menuBar_->sizeHint().height();
  menuBar_->setGeometry(0, 0, kViewportWidth + 17, menuHeight);
  const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const int comboHeight = Combo1->sizeHint().height();
  const int top = menuHeight + 2;
  const int buttonWidth = 44;
  const int right = kViewportWidth + barWidth;
  Cmd_MAK->setGeometry(right - buttonWidth, top, buttonWidth, comboHeight);
  Combo1->setGeometry(0, top, right - buttonWidth - 5, comboHeight);
  Pic_BER->setGeometry(0, top + comboHeight + 2, Combo1->width(), 16);
  Pic_BAS->move(0, Pic_BER->geometry().bottom() + 3);
  // Until this is set resizeEvent does nothing, because the positions it relies on do not exist
  // before.
  fixedWidth_ = right;
  menuBar_->setFixedWidth(fixedWidth_);

  int heightPx = toPixels(settings::readNumber(settings::key::kHeight));
  const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                         : QRect(0, 0, 1024, 768);
  // A missing key reads as 0 and ends here too: 700 pixels, or the whole height of a lower screen.
  if (heightPx <= kMinimumHeightPx) heightPx = std::min(700, screen.height());
  // Equal minimum and maximum fix the width, as the grid has one width; the user can change the
  // height alone.
  setMinimumWidth(fixedWidth_);
  setMaximumWidth(fixedWidth_);
  resize(fixedWidth_, heightPx);
  // QRect::right() is the last pixel inside, hence the + 1: on a screen 1920 wide starting at 0 it
  // is 1919, and the window's edge meets the screen's.
  move(screen.right() + 1 - fixedWidth_, screen.top());
}

void Form1::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // Minimised sizes are ignored, and so are events that come before the controls exist or layOut
  // has run.
  if (isMinimized() || !Pic_BAS || fixedWidth_ == 0) return;
  // Leaves 5 pixels below the frame; a window too low for it gives 0 rather than a negative
  // height.
  const int h = std::max(0, height() - Pic_BAS->y() - 5);
  Pic_BAS->resize(kViewportWidth, h);
  VScroll1->setGeometry(kViewportWidth, Pic_BAS->y(), fixedWidth_ - kViewportWidth, h);
  // The picture grows to fill the frame but is not made lower here, as it may hold more rows than
  // the frame shows.
  if (Pic_AVI->height() < h || Pic_AVI->width() != kViewportWidth)
    Pic_AVI->setGeometry(0, Pic_AVI->y(), kViewportWidth, std::max(Pic_AVI->height(), h));
  // The part that does not fit is what can be scrolled: a picture of 3000 with a bar of 600 gives
  // 2400, one that fits gives 0. If the value lies beyond the new maximum Qt lowers it, and
  // valueChanged moves the picture along.
  VScroll1->setMaximum(std::max(0, Pic_AVI->height() - VScroll1->height()));
}

// A negative setting restores nothing, 1 restores entry and scroll position, any other value from
// 0 up the entry alone.
void Form1::restoreLastEntry() {
  const int restore = options::readRestorePosition();
  if (restore >= 0) {
    const QString dir = settings::read(settings::key::kShownEntry);
    if (!dir.isEmpty() && selectEntryText(dir) && restore == 1) {
      bool ok = false;
      // Read after the entry was selected, because the range must be that of its pictures. A
      // position outside the range is dropped, not cut to fit.
      const int v = settings::read(settings::key::kScroll).trimmed().toInt(&ok);
      if (ok && v >= VScroll1->minimum() && v <= VScroll1->maximum()) VScroll1->setValue(v);
    }
  }
  // Also reached when the stored entry no longer exists, so a list with entries does not start
  // without one shown.
  if (model_.current() < 0 && model_.count() > 0) selectEntry(0);
}

// Adds one item for each heading of the help text, a CP932 file beside the program. When it cannot
// be opened the fixed items remain and the start goes on.
void Form1::buildHelpMenu() {
  const QString name = platform::programBaseName() + u".txt"_s;
  QFile f(platform::programHostDir() + u'/' + name);
  if (!f.open(QIODevice::ReadOnly)) {
    platform::dialogs::msgBox(u"『"_s + name + u"』がありません。"_s);
    return;
  }
  Menu_Help->addSeparator()->setObjectName(u"Menu_Help(3)"_s);
  // The fixed items are 0 and 1 and the separator is named 3, so from here the number in a name is
  // one more than the position: "Menu_Help(4)" is at position 3.
  int index = 4;
  // Splitting before decoding is possible because the second byte of a CP932 character is 0x40 or
  // higher and so cannot be a line break.
  for (QByteArray line : f.readAll().split('\n')) {
    if (line.endsWith('\r')) line.chop(1);
    const QString text = platform::codepage::fromCp932(line);
    // Lines that start with "■" are the headings; the mark itself is cut off for the menu.
    if (!text.startsWith(u"■"_s)) continue;
    QAction* a = Menu_Help->addAction(text.mid(1));
    a->setObjectName(QStringLiteral("Menu_Help(%1)").arg(index++));
  }
}

void Form1::readMonitorInterval() {
  const QString& key = settings::key::kMonitor;
  const QString text = settings::read(key).trimmed();
  // No text means off. 0, 1 and anything above 60 become 6, which is also stored: "90" gives 6,
  // "30" stays 30. Text that is no number reads as 0 and so gives 6 too, while a negative value
  // ends as -1, off.
  int v = text.isEmpty() ? -1 : int(text.toDouble());
  if (v == 0 || v == 1 || v > 60) {
    v = 6;
    settings::write(key, u"6"_s);
  }
  model_.removableIntervalSec = v > 1 ? v : -1;
}

void Form1::startMonitor() {
  if (model_.removableIntervalSec <= 1) return;
  Timer1->setInterval(model_.removableIntervalSec * 1000);
  Timer1->start();
}

void Form1::wheel(int delta) {
  // A notch is 120. Fine wheels send less, so the remainder is kept: three events of 40 make one
  // notch. Division cuts towards zero, so -150 gives one notch down and leaves -30.
  wheelRest_ += delta;
  const int notches = wheelRest_ / 120;
  if (notches == 0) return;
  wheelRest_ -= notches * 120;
  int v = VScroll1->value();
  // One notch moves one row; two or more arriving at once jump to the top or the bottom.
  if (notches == 1) v -= VScroll1->singleStep();
  else if (notches >= 2) v = VScroll1->minimum();
  else if (notches == -1) v += VScroll1->singleStep();
  else v = VScroll1->maximum();
  if (v < VScroll1->minimum()) v = 0;
  if (v > VScroll1->maximum()) v = VScroll1->maximum();
  VScroll1->setValue(v);
}

bool Form1::eventFilter(QObject* watched, QEvent* e) {
  // Over the closed list the wheel stays the list's own. Elsewhere it is swallowed after
  // scrolling, as passing it on to the parent would count the same turn twice.
  if (e->type() == QEvent::Wheel && watched != Combo1) {
    wheel(static_cast<QWheelEvent*>(e)->angleDelta().y());
    return true;
  }
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    // Combinations with Ctrl or Alt are left to the menus and the controls.
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    const int key = k->key();
    // Shift+←/→ goes through the framed item's strip.
    if ((k->modifiers() & Qt::ShiftModifier) && (key == Qt::Key_Left || key == Qt::Key_Right) && !model_.isBusy() &&
        model_.lastPlayed >= 0) {
      stepStripFrame(key == Qt::Key_Left ? -1 : 1);
      return true;
    }
    // Shift with an arrow lands here as a plain arrow when the model is busy or no item is framed.
    // The letters C to U are swallowed whether or not Form_KeyDown uses them, so Combo1 does not
    // take them as a search for an entry.
    const bool ours = key == Qt::Key_Backspace || key == Qt::Key_Home || key == Qt::Key_Up ||
                      key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right ||
                      (key >= Qt::Key_C && key <= Qt::Key_U);
    if (ours) {
      Form_KeyDown(key);
      return true;
    }
  }
  return QWidget::eventFilter(watched, e);
}

void Form1::keyPressEvent(QKeyEvent* e) {
  // Keys that reach the window itself take the same path as those caught at its controls.
  if (!eventFilter(this, e)) QWidget::keyPressEvent(e);
}

void Form1::closeEvent(QCloseEvent* e) {
  // Both flags are set before anything else, so that work still running can see them and stop.
  // Closing is not refused.
  closing = true;
  cancelRequest = true;
  Timer1->stop();
  drawStep_->stop();
  if (!unloaded_) Form_Unload();
  e->accept();
}

void Form1::Form_Unload() {
  // Set first: closeEvent and the destructor both test it, so the state is saved once.
  unloaded_ = true;
  closing = true;
  Timer1->stop();
  const QString dir = model_.currentName();
  // With no entry shown the stored name is kept for the next start.
  if (!dir.isEmpty()) settings::write(settings::key::kShownEntry, dir);
  settings::write(settings::key::kScroll, QString::number(VScroll1->value()));
  settings::write(settings::key::kHeight, QString::number(toTwips(height())));
  // All settings are written by now; what follows only starts the converter, and only when bitmaps
  // wait for it.
  if (!model_.converterPending) return;
  const QString& key = settings::key::kConverter;
  const QString stored = settings::read(key);
  // stored stays empty for this run, so the path written here counts from the next one.
  if (stored.isEmpty()) settings::write(key, u"[Common]\\PELTRAN\\PELTRAN.EXE"_s);
  // A converter named by drive letter, else our own beside the catalog (found by its host
  // path, so also when the program folder lies on no drive); never one reached through a
  // drive's label.
  const QString resolved = options::converterProgram(stored, programFolder());
  const QString host = resolved.isEmpty() ? besideProgram(u"PELTRAN"_s) : platform::paths::toHost(resolved);
  // A converter that is not there is passed over without a message, since the window is already
  // closing.
  if (QFileInfo(host).isFile()) platform::shell::start(host, {});
}

}  // namespace catalog
