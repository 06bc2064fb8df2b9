// The item actions: a press on a thumbnail plays its video, drags its files out or opens the
// item menu; the item menu edits the video, re-makes its thumbnail, copies its name, and
// copies, moves or deletes it with every file that belongs to it.
#include "catalog/logic/CatalogList.h"
#include "catalog/logic/DriveEntry.h"
#include "catalog/logic/Grid.h"
#include "catalog/logic/ItemFiles.h"
#include "catalog/logic/MakeRun.h"
#include "catalog/logic/SideFiles.h"
#include "catalog/logic/VideoEditor.h"
#include "catalog/store/DiskEntry.h"
#include "catalog/store/Settings.h"
#include "catalog/windows/Canvas.h"
#include "catalog/windows/EventHook.h"
#include "catalog/windows/Form1.h"
#include "common/File_Manage.h"
#include "common/File_Manage_Browse.h"
#include "common/Key_Mouse_Manegemant.h"
#include "common/Rot_sub.h"
#include "common/System.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/shell.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDrag>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace catalog {
namespace {

using platform::dialogs::msgBox;
using platform::paths::toHost;

const QString kMediumAway = u"このﾒﾃﾞｨｱは外されています"_s;
const QString kPlayerPattern = u"Quorvix*"_s;
// How long a closed player window may take to go away.
constexpr int kCloseLimitMs = 5000;
constexpr int kClosePollMs = 50;
// How often a thumbnail being re-made is looked at.
constexpr int kRemakePollMs = 200;

// Positions of the item menu's entries (separators count).
enum MenuItem { kEdit = 0, kRemake = 1, kClipboard = 2, kProperties = 3, kCopy = 7, kMove = 8, kDelete = 9 };

QString sizeText(double bytes) { return common::Byte_Text(bytes, u"0.0"_s); }

qint64 fileTime(const QString& windowsPath) {
  const QFileInfo fi(toHost(windowsPath));
  return fi.isFile() ? fi.lastModified().toMSecsSinceEpoch() : -1;
}

QString tooDeepText(const QString& what) {
  return what + u"はﾙｰﾄﾃﾞｨﾚｸﾄﾘまたはそのｻﾌﾞﾃﾞｨﾚｸﾄﾘです。\nそれ以上深いﾃﾞｨﾚｸﾄﾘは指定できません。"_s;
}

}  // namespace

void Form1::buildItemControls() {
  editorRun_ = new editor::EditorRun(this);
  connect(editorRun_, &editor::EditorRun::finished, this, [](const QString& message) {
    if (!message.isEmpty()) msgBox(message);
  });
  connect(click_pic, &QMenu::triggered, this, [this](QAction* a) { click_pic_Click(a->text()); });
  auto* hook = new EventHook(this, [this](QObject* watched, QEvent* e) {
    if (watched != Pic_AVI || e->type() != QEvent::MouseButtonPress) return false;
    auto* m = static_cast<QMouseEvent*>(e);
    Pic_AVI_MouseDown(m->button(), m->modifiers(), m->position().x(), m->position().y());
    return true;
  });
  hook->watch(Pic_AVI);
  runDrag = [this](QMimeData* data) {
    auto* drag = new QDrag(Pic_AVI);
    drag->setMimeData(data);
    return drag->exec(Qt::CopyAction);
  };
}

bool Form1::editing() const { return editorRun_ && editorRun_->running(); }

void Form1::Pic_AVI_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, double x, double y) {
  if (isBusy() || making()) return;
  bool onBars = false;
  const int n = grid::pressedItem(displayMode, x, y, int(gridItems.size()), &onBars);
  if (n < 0) return;
  clickedItem = int16_t(n);
  const QString name = gridItems[n].thumbnail;
  const QString base = baseOf(name);
  pressed = PressedItem{};
  pressed.thumbnail = sel.catalogDir + name;
  pressed.bmp = sel.catalogDir + base + u".bmp"_s;
  pressed.catalogInfo = sel.catalogDir + base + u".txt"_s;
  Locate_Removable();
  const bool ctrl = shift & Qt::ControlModifier;
  showCaption();
  if (sel.videoFolder.isEmpty()) {
    if (ctrl) return;
  } else {
    pressed.video = sel.videoFolder + base + u".avi"_s;
    if (!common::File_Exists(pressed.video)) {
      msgBox(u"Not Found『"_s + pressed.video + u"』(ｶﾀﾛｸﾞ更新要)"_s);
      return;
    }
    for (const SideFile& f : sideFilesOf(sel.videoFolder, QString(), base)) {
      if (f.extension.compare(u"txt"_s, Qt::CaseInsensitive) == 0) pressed.videoInfo = f.path;
      if (f.extension.compare(u"mcr"_s, Qt::CaseInsensitive) == 0) pressed.macro = f.path;
    }
    pressed.playerTitle = u"Quorvix - "_s + QFileInfo(toHost(pressed.video)).fileName();
    if (ctrl && button == Qt::LeftButton) {
      dragFiles(n);
      return;
    }
  }
  // The information window, while shown, follows the item pressed.
  if (button == Qt::LeftButton || button == Qt::RightButton) followPressedItem(n);
  if (button == Qt::LeftButton) {
    if (sel.videoFolder.isEmpty()) {
      showInfoWindow(n);
      return;
    }
    FocusBox_of_Play(n, 1);
    Pic_AVI->repaint();
    if (onBars) common::Shell_Open(this, pressed.video, QString());
    else playVideo();
  } else if (button == Qt::RightButton) {
    const bool present = !sel.videoFolder.isEmpty();
    const QList<QAction*> a = click_pic->actions();
    for (int i : {kEdit, kRemake, kCopy, kMove, kDelete}) a[i]->setEnabled(present);
    a[kEdit]->setEnabled(present && !paths.editorProgram.isEmpty() && !editing());
    a[kRemake]->setEnabled(present && !remaking());
    click_pic->popup(Pic_AVI->mapToGlobal(QPoint(int(x), int(y))));
  } else {
    showInfoWindow(n);
  }
}

QString Form1::pressedName() const { return common::Get_Dir_or_Name(pressed.thumbnail, u"F"_s); }

void Form1::click_pic_Click(const QString& caption) {
  if (isBusy() || making() || clickedItem < 0) return;
  // The menu acts on the item pressed in the folder shown now.
  if (!pressed.thumbnail.startsWith(sel.catalogDir) || sel.catalogDir.isEmpty()) return;
  if (caption == u"ビデオ編集"_s) editVideo();
  else if (caption == u"カタログ再作成"_s) remakeThumbnail();
  else if (caption == u"ﾌｧｲﾙ名をｸﾘｯﾌﾟﾎﾞｰﾄﾞにｺﾋﾟｰ"_s) copyFileName();
  else if (caption == u"プロパティ"_s) showInfoWindow(clickedItem);
  else if (caption == u"キャンセル"_s) return;
  else if (caption == u"コピー"_s) copyVideo();
  else if (caption == u"移動"_s) moveVideo();
  else if (caption == u"削除"_s) deleteVideo();
  else msgBox(u"ﾌﾟﾛｸﾞﾗﾑｴﾗｰ：ﾒﾆｭｰ名称不一致="_s + caption);
}

// ---- playing and the player's windows ----

bool Form1::closeWindows(const QString& pattern) {
  QElapsedTimer waited;
  waited.start();
  QList<common::WindowHandle> asked;
  for (;;) {
    const common::WindowHandle w = common::Find_Wild_Window(QString(), pattern);
    if (w == 0) return true;
    if (!asked.contains(w)) {
      common::Close_Window(w);
      asked << w;
    }
    if (waited.elapsed() >= kCloseLimitMs) return false;
    common::Wait_Ms(kClosePollMs);
  }
}

void Form1::playVideo() {
  BusyScope busy(*this);
  const QString video = pressed.video;
  closeWindows(kPlayerPattern);
  if (!QFileInfo::exists(paths.playerProgram)) {
    msgBox(u"プレーヤーが見つかりません。"_s);
    common::Shell(u"notepad "_s + common::App_INI_File());
    return;
  }
  platform::shell::start(paths.playerProgram, {video});
}

// ---- dragging the files out ----

void Form1::dragFiles(int item) {
  QList<QUrl> urls;
  for (const QString& p : {pressed.video, pressed.videoInfo, pressed.macro})
    if (!p.isEmpty()) urls << QUrl::fromLocalFile(toHost(p));
  auto* data = new QMimeData;
  data->setUrls(urls);
  const QString info = pressed.catalogInfo;
  Qt::DropAction done;
  {
    BusyScope busy(*this);
    done = runDrag(data);
  }
  // Only a drop that took the files counts.
  if (done == Qt::IgnoreAction) return;
  const QString comment = settings::read(settings::key::kDragComment);
  if (settings::readNumber(settings::key::kDragCommentOn) == 0 || comment.isEmpty()) return;
  if (!items::appendComment(info, comment)) {
    msgBox(u"『"_s + info + u"』が書き込めません。"_s);
    return;
  }
  表示(item, 1);
}

// ---- the item menu ----

void Form1::editVideo() {
  if (!mediumPresent()) return;
  if (paths.editorProgram.isEmpty() || editing()) return;
  editorRun_->start(paths.editorProgram, pressed.video);
}

void Form1::remakeThumbnail() {
  if (!mediumPresent()) return;
  if (remaking()) return;
  const int item = clickedItem;
  const PressedItem p = pressed;
  {
    BusyScope busy(*this);
    closeWindows(kPlayerPattern);
  }
  if (!common::File_Exists(p.video)) {
    common::Delete_File(p.thumbnail);
    表示(-1, 1);
    return;
  }
  // The player is not tied to this window: one still open when the window closes stays open.
  const qint64 pid = platform::shell::start(paths.playerProgram, {MakeRun::arguments(p.video, p.bmp, true)});
  if (pid == 0) {
    msgBox(u"『"_s + paths.playerProgram + u"』起動ﾀｲﾑｱｯﾌﾟ"_s);
    return;
  }
  remakeJob_ = Remake{item, p.bmp, common::Get_Chg_Filename_Ext(p.bmp, u"jpg"_s), fileTime(p.bmp), pid};
  remakeBusy_ = std::make_unique<BusyScope>(*this);
  // The player writes its picture beside the target and renames it into place: a BMP with a
  // new time is whole. The run ends with it, or with the player (closed without saving).
  remake_ = new QTimer(this);
  remake_->setInterval(kRemakePollMs);
  connect(remake_, &QTimer::timeout, this, [this] {
    if (fileTime(remakeJob_.bmp) != remakeJob_.bmpTime || !platform::shell::isRunning(remakeJob_.pid))
      remakeEnded();
  });
  remake_->start();
}

void Form1::remakeEnded() {
  if (!remake_) return;
  remake_->stop();
  remake_->deleteLater();
  remake_ = nullptr;
  remakeBusy_.reset();
  if (closing) return;
  // The JPEG goes only once its replacement is there.
  if (fileTime(remakeJob_.bmp) == remakeJob_.bmpTime) return;
  converterPending = true;
  if (common::File_Exists(remakeJob_.jpg)) common::Delete_File(remakeJob_.jpg);
  表示(-1, 1);
}

void Form1::copyFileName() {
  QClipboard* c = QGuiApplication::clipboard();
  c->clear();
  c->setText(baseOf(pressedName()));
}

void Form1::drawItemStatus(int item, const QString& text) {
  itemStatus = text;
  if (item < 0) return;
  const grid::Edges r = grid::Cell_Rect(displayMode, item);
  {
    QPainter p(&Pic_AVI->picture());
    p.setFont(Pic_AVI->font());
    const QFontMetrics fm = p.fontMetrics();
    p.fillRect(QRect(r.left, r.top, fm.horizontalAdvance(text), 14), Qt::black);
    p.setPen(Qt::white);
    p.drawText(QPoint(r.left, r.top + fm.ascent()), text);
  }
  Pic_AVI->repaint();
}

int Form1::itemOf(const QString& thumbnail) const {
  for (int i = 0; i < gridItems.size(); ++i)
    if (gridItems[i].thumbnail.compare(thumbnail, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

bool Form1::mediumPresent() {
  if (!sel.videoFolder.isEmpty()) return true;
  msgBox(kMediumAway);
  return false;
}

QString Form1::chooseDestination(const QString& key, const QString& title) {
  const QString stored = settings::read(key);
  const QString start = stored.isEmpty() ? QString() : common::Resolve_Drive_Path(stored, 0);
  return common::Browse_Folder(this, title + pressed.video, start);
}

items::VideoOperation Form1::videoOperation() {
  return [this](const QString& op, const QString& from, const QString& to) {
    return common::File_Copy_Anim(this, op, from, to);
  };
}

bool Form1::mediumWritable() {
  if (writeState == WriteUntested)
    writeState = common::Is_Writable(sel.videoFolder.left(1)) ? Writable : WriteProtected;
  if (writeState != WriteProtected) return true;
  msgBox(u"このﾒﾃﾞｨｱはﾌﾟﾛﾃｸﾄされています。"_s);
  return false;
}

void Form1::copyVideo() {
  if (!mediumPresent()) return;
  BusyScope busy(*this);
  const PressedItem p = pressed;
  const QString thumbnail = pressedName();
  const QString base = baseOf(thumbnail);
  const QString dest = chooseDestination(settings::key::kCopyTo, u"コピー先のフォルダ＜"_s);
  if (dest.isEmpty()) return;
  if (items::tooDeep(dest)) {
    msgBox(tooDeepText(u"コピー先"_s));
    return;
  }
  if (!common::Is_Writable(dest.left(1))) {
    msgBox(u"『"_s + dest + u"』には書き込みできません。"_s);
    return;
  }
  settings::write(settings::key::kCopyTo, items::destinationKey(dest));
  const double size = double(QFileInfo(toHost(p.video)).size());
  const double free = common::Get_Disk_ByteEx(dest.left(1), u"FREE"_s);
  const QString name = platform::dialogs::inputBox(
      u"Push OK Button\n    File Size: "_s + sizeText(size) + u"\n    Disk Free: "_s + sizeText(free) + u"\n"_s,
      u"コピー先のﾌｧｲﾙ名を指定して下さい"_s, base);
  if (name.isEmpty()) return;
  if (!items::validBareName(name)) {
    msgBox(u"ファイル名が不適切です。"_s);
    return;
  }
  if ((sel.videoFolder + base).compare(dest + name, Qt::CaseInsensitive) == 0) {
    msgBox(u"コピー元とコピー先が同じです。"_s);
    return;
  }
  if (size > free) {
    msgBox(u"コピー先のディスク空き容量が足りません。"_s);
    return;
  }
  drawItemStatus(clickedItem, u"コピーしています"_s);
  const QString destCatalog = items::catalogDirOf(paths.catalogFolder, dest);
  const items::Outcome o = items::copyFiles(
      sideFilesOf(sel.videoFolder, sel.catalogDir, base), dest, destCatalog, name,
      videoOperation());
  if (!o.ok()) {
    drawItemStatus(clickedItem, u"コピーキャンセル"_s);
    if (o.kind == items::Outcome::Failed) msgBox(u"『"_s + o.failed + u"』がコピーできませんでした。"_s);
    return;
  }
  refreshDisk(dest);
  表示(-1, 1);
  drawItemStatus(itemOf(thumbnail), u"コピーしました"_s);
}

void Form1::moveVideo() {
  if (!mediumPresent()) return;
  if (!mediumWritable()) return;
  BusyScope busy(*this);
  hideInfoWindow();  // it would show a video that is going
  const PressedItem p = pressed;
  const Selection from = sel;
  const QString base = baseOf(pressedName());
  const QString dest = chooseDestination(settings::key::kMoveTo, u"移動先のフォルダ＜"_s);
  if (dest.isEmpty()) return;
  if (!common::Is_Writable(dest.left(1))) {
    msgBox(u"『"_s + dest + u"』には書き込みできません。"_s);
    return;
  }
  if (items::tooDeep(dest)) {
    msgBox(tooDeepText(u"移動先"_s));
    return;
  }
  if (dest.compare(from.videoFolder, Qt::CaseInsensitive) == 0) {
    msgBox(u"移動元と移動先が同じです。"_s);
    return;
  }
  closeWindows(p.playerTitle);
  const double size = double(QFileInfo(toHost(p.video)).size());
  if (dest.left(1).toUpper() != p.video.left(1).toUpper() &&
      size > common::Get_Disk_ByteEx(dest.left(1), u"FREE"_s)) {
    msgBox(u"移動先のディスク空き容量が足りません。"_s);
    return;
  }
  settings::write(settings::key::kMoveTo, items::destinationKey(dest));
  drawItemStatus(clickedItem, u"移動しています"_s);
  const items::Outcome o = items::moveFiles(
      sideFilesOf(from.videoFolder, from.catalogDir, base), dest, items::catalogDirOf(paths.catalogFolder, dest),
      videoOperation());
  if (o.kind == items::Outcome::Cancelled) {
    drawItemStatus(clickedItem, u"移動キャンセル"_s);
    return;
  }
  if (o.kind == items::Outcome::Failed) {
    drawItemStatus(clickedItem, u"移動キャンセル"_s);
    QString text = u"『"_s + o.failed + u"』が移動できませんでした。"_s;
    if (!o.strayed.isEmpty()) text += u"\n元に戻せなかったﾌｧｲﾙ:\n"_s + o.strayed.join(u'\n');
    msgBox(text);
    return;
  }
  refreshDisk(dest);
  表示(-1, 1);
  offerFolderRemoval(from.videoFolder, from.serial, from.section);
}

void Form1::deleteVideo() {
  if (!mediumPresent()) return;
  if (!mediumWritable()) return;
  BusyScope busy(*this);
  hideInfoWindow();  // it would show a video that is going
  const PressedItem p = pressed;
  const Selection from = sel;
  const QString comment = items::readComment(p.catalogInfo);
  const QString refusal = items::deleteRefusal(comment);
  if (!refusal.isEmpty()) {
    msgBox(refusal);
    return;
  }
  using namespace platform::dialogs;
  if (!items::scheduledForDeletion(comment)) {
    if (msgBox(u"『"_s + p.video + u"』を削除します"_s, YesNo | DefaultButton2) != IdYes) return;
    if (msgBox(u"『"_s + p.video + u"』の削除をやめる？"_s, YesNo) == IdYes) return;
  }
  closeWindows(p.playerTitle);
  const items::Outcome o = items::deleteFiles(sideFilesOf(from.videoFolder, from.catalogDir, baseOf(pressedName())));
  if (!o.ok() && o.failed == p.video) {
    msgBox(u"『"_s + p.video + u"』が削除できませんでした。"_s);
    return;
  }
  if (!o.ok()) msgBox(u"『"_s + o.failed + u"』が削除できませんでした。"_s);
  表示(-1, 1);
  offerFolderRemoval(from.videoFolder, from.serial, from.section);
}

// ---- the catalog list after copies, moves and deletes ----

void Form1::refreshDisk(const QString& folder) {
  const QString letter = folder.left(1).toUpper();
  const QString serial = Get_Serial_CDROM_then_Vol(letter);
  if (serial.isEmpty() || serial == u"00000000"_s) return;
  // A registered disk, or a fixed disk of this run (which the start-up scan enters itself).
  QString section;
  if (store::serial_to_nicname(paths.diskEntryFile, serial, &section).isEmpty()) {
    if (driveInMap(drives.fixedMap, serial).isEmpty()) return;
    section = u"FIX"_s;
  }
  ドライブエントリー(letter, serial, section, QString());
  rebuildListShowing(selectedEntryText(), currentIndex);
}

void Form1::rebuildListShowing(const QString& entry, int index) {
  const QString previous = previousIndex >= 0 ? Combo1->itemText(previousIndex).mid(1) : QString();
  const QString shown = selectedEntryText();
  const int scroll = VScroll1->value();
  コンボリスト();
  int at = -1;
  for (int i = 0; i < Combo1->count() && at < 0; ++i)
    if (Combo1->itemText(i).mid(1) == entry) at = i;
  if (at < 0) at = std::min(index, int(Combo1->count()) - 1);
  if (at < 0) {
    Pic_AVI->clear();
    return;
  }
  Combo1->setCurrentIndex(at);
  if (entry == shown && !shown.isEmpty()) {
    currentIndex = int16_t(at);  // the same entry: the caller redraws it
  } else {
    Combo1_Click();  // directly: the caller holds the window busy, which keeps selectEntry out
  }
  for (int i = 0; i < Combo1->count(); ++i)
    if (!previous.isEmpty() && Combo1->itemText(i).mid(1) == previous) previousIndex = int16_t(i);
  if (entry == shown && scroll <= VScroll1->maximum()) VScroll1->setValue(scroll);
}

void Form1::offerFolderRemoval(const QString& folder, const QString& serial, const QString& section) {
  if (folder.size() <= 3 || common::Count_Dir_Entries(folder) != 0) return;
  const QString shown = common::Tail_Backslash(folder, u"-"_s);
  if (msgBox(u"フォルダ『"_s + shown + u"』は空になりました。フォルダを削除しますか？"_s,
             platform::dialogs::YesNo) != platform::dialogs::IdYes)
    return;
  const QString host = toHost(shown);
  if (host.isEmpty() || !QDir().rmdir(host)) {
    msgBox(u"『"_s + shown + u"』が消せませんでした。"_s);
    return;
  }
  // The disk in the drive now must be the one the folder was on: another disk's catalog
  // would be pruned.
  const QString letter = folder.left(1).toUpper();
  if (Get_Serial_CDROM_then_Vol(letter) == serial) ドライブエントリー(letter, serial, section, QString());
  rebuildListShowing(selectedEntryText(), currentIndex);
}

}  // namespace catalog
