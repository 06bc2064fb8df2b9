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
#include "catalog/store/Thumbnails.h"
#include "catalog/windows/Canvas.h"
#include "catalog/windows/EventHook.h"
#include "catalog/windows/Form1.h"
#include "catalog/windows/Form_INF.h"
#include "common/File_Manage.h"
#include "common/File_Manage_Browse.h"
#include "common/Key_Mouse_Manegemant.h"
#include "common/Rot_sub.h"
#include "common/System.h"
#include "common/Text_List_Box_Manage.h"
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
// Matches every window whose title starts this way, whichever video it shows; playerTitle gives
// the title for one video.
const QString kPlayerPattern = u"Quorvix*"_s;
// How long a closed player window may take to go away.
constexpr int kCloseLimitMs = 5000;
// With 5000 ms allowed, closeWindows looks about 100 times before it gives up.
constexpr int kClosePollMs = 50;
// How often a thumbnail being re-made is looked at.
constexpr int kRemakePollMs = 200;

// Positions of the item menu's entries (separators count).
enum MenuItem { kEdit = 0, kRemake = 1, kClipboard = 2, kProperties = 3, kCopy = 7, kMove = 8, kDelete = 9 };

QString sizeText(double bytes) { return common::Byte_Text(bytes, u"0.0"_s); }

// Gives -1 for a missing file, so a bitmap that appears for the first time also differs from the
// remembered time.
qint64 fileTime(const QString& windowsPath) {
  const QFileInfo fi(toHost(windowsPath));
  return fi.isFile() ? fi.lastModified().toMSecsSinceEpoch() : -1;
}

// The player's caption while it shows the video.
QString playerTitle(const QString& video) { return u"Quorvix - "_s + QFileInfo(toHost(video)).fileName(); }

}  // namespace

void Form1::buildItemControls() {
  editorRun_ = new editor::EditorRun(this);
  connect(editorRun_, &editor::EditorRun::finished, this, [](const QString& message) {
    if (!message.isEmpty()) msgBox(message);
  });
  // The caption is passed on, not a position, so click_pic_Click compares it with the literal menu
  // texts; a renamed entry must be renamed there too.
  connect(click_pic, &QMenu::triggered, this, [this](QAction* a) { click_pic_Click(a->text()); });
  // Returning true consumes the press on the picture; other events and other objects pass through.
  auto* hook = new EventHook(this, [this](QObject* watched, QEvent* e) {
    if (watched != Pic_AVI || e->type() != QEvent::MouseButtonPress) return false;
    auto* m = static_cast<QMouseEvent*>(e);
    Pic_AVI_MouseDown(m->button(), m->modifiers(), m->position().x(), m->position().y());
    return true;
  });
  hook->watch(Pic_AVI);
  // dragFiles starts its drag through this callable. Copy is the one action offered, and exec
  // returns when the drag has ended.
  runDrag = [this](QMimeData* data) {
    auto* drag = new QDrag(Pic_AVI);
    drag->setMimeData(data);
    return drag->exec(Qt::CopyAction);
  };
}

// Also false before buildItemControls has created the runner.
bool Form1::editing() const { return editorRun_ && editorRun_->running(); }

// Finds the pressed item, refreshes its files and then chooses by button: left plays, right opens
// the menu, another button shows the information window. With the medium away, the catalog's
// information can still be shown.
void Form1::Pic_AVI_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, double x, double y) {
  if (model_.isBusy() || making()) return;
  bool onBars = false;
  // A press outside the drawn items gives a negative number and is ignored. onBars later decides
  // between the shell's program for the file and the player.
  const int n = grid::pressedItem(model_.displayMode, x, y, int(model_.gridItems.size()), &onBars);
  if (n < 0) return;
  Locate_Removable();  // the medium may have come or gone since the folder was drawn
  const info::ItemFiles files = info::itemFiles(model_.sel, model_.gridItems[n].thumbnail, n);
  const bool ctrl = shift & Qt::ControlModifier;
  showCaption();
  if (model_.sel.videoFolder.isEmpty()) {
    // There are no files to drag while the medium is away.
    if (ctrl) return;
  } else {
    if (!common::File_Exists(files.video)) {
      msgBox(u"Not Found『"_s + files.video + u"』(ｶﾀﾛｸﾞ更新要)"_s);
      return;
    }
    // Handled before setPressed, so dragging files out leaves the pressed item and the information
    // window as they were.
    if (ctrl && button == Qt::LeftButton) {
      dragFiles(files);
      return;
    }
  }
  // The pressed item: the information window, while shown, follows it.
  model_.setPressed(files);
  if (button == Qt::LeftButton) {
    if (model_.sel.videoFolder.isEmpty()) {
      showInfoWindow(n);
      return;
    }
    FocusBox_of_Play(n, 1);
    // Drawn at once, because playVideo may wait up to five seconds for an old player window before
    // control returns to the event loop.
    Pic_AVI->repaint();
    if (onBars) common::Shell_Open(this, files.video, QString());
    else playVideo();
  } else if (button == Qt::RightButton) {
    const bool present = !model_.sel.videoFolder.isEmpty();
    const QList<QAction*> a = click_pic->actions();
    // These five need the video itself; the clipboard and property entries also work from the
    // catalog alone. Editing and re-making are then narrowed further, to one run of each at a
    // time.
    for (int i : {kEdit, kRemake, kCopy, kMove, kDelete}) a[i]->setEnabled(present);
    a[kEdit]->setEnabled(present && !model_.paths.editorProgram.isEmpty() && !editing());
    a[kRemake]->setEnabled(present && !remaking());
    // popup returns at once and the choice arrives later through triggered, which is why
    // click_pic_Click tests the state again.
    click_pic->popup(Pic_AVI->mapToGlobal(QPoint(int(x), int(y))));
  } else if (!infoWindow || !infoWindow->isVisible()) {
    showInfoWindow(n);
  }
}

QString Form1::pressedName() const { return common::Get_Dir_or_Name(model_.pressed().thumbnail, u"F"_s); }

void Form1::click_pic_Click(const QString& caption) {
  const info::ItemFiles& pressed = model_.pressed();
  // The item number is negative while nothing has been pressed.
  if (model_.isBusy() || making() || pressed.item < 0) return;
  // The menu acts on the item pressed in the folder shown now.
  if (!pressed.thumbnail.startsWith(model_.sel.catalogDir) || model_.sel.catalogDir.isEmpty()) return;
  if (caption == u"ビデオ編集"_s) editVideo();
  else if (caption == u"カタログ再作成"_s) remakeThumbnail();
  else if (caption == u"ﾌｧｲﾙ名をｸﾘｯﾌﾟﾎﾞｰﾄﾞにｺﾋﾟｰ"_s) copyFileName();
  else if (caption == u"プロパティ"_s) showInfoWindow(pressed.item);
  else if (caption == u"キャンセル"_s) return;
  else if (caption == u"コピー"_s) copyVideo();
  else if (caption == u"移動"_s) moveVideo();
  else if (caption == u"削除"_s) deleteVideo();
  else msgBox(u"ﾌﾟﾛｸﾞﾗﾑｴﾗｰ：ﾒﾆｭｰ名称不一致="_s + caption);
}

// ---- playing and the player's windows ----

bool Form1::closeWindows(const QString& pattern) {
  // Closes the windows matching the pattern one after another and returns true once none is found.
  // The time is shared by all of them: if the first takes 3 s to go, 2 s remain for the rest.
  QElapsedTimer waited;
  waited.start();
  QList<common::WindowHandle> asked;
  for (;;) {
    const common::WindowHandle w = common::Find_Wild_Window(QString(), pattern);
    if (w == 0) return true;
    // A window is still found until it has really gone, so each is asked to close once and then
    // waited for.
    if (!asked.contains(w)) {
      common::Close_Window(w);
      asked << w;
    }
    if (waited.elapsed() >= kCloseLimitMs) return false;
    common::Wait_Ms(kClosePollMs);
  }
}

void Form1::playVideo() {
  BusyScope busy(model_);
  const QString video = model_.pressed().video;
  closeWindows(kPlayerPattern);
  if (!QFileInfo::exists(model_.paths.playerProgram)) {
    msgBox(u"プレーヤーが見つかりません。"_s);
    common::Open_Notepad_Host(common::App_INI_Host());
    return;
  }
  platform::shell::start(model_.paths.playerProgram, {video});
}

// ---- dragging the files out ----

void Form1::dragFiles(const info::ItemFiles& files) {
  // Side files the item does not have come as empty paths and are left out of the drag.
  QList<QUrl> urls;
  for (const QString& p : {files.video, files.videoInfo, files.macro})
    if (!p.isEmpty()) urls << QUrl::fromLocalFile(toHost(p));
  auto* data = new QMimeData;
  data->setUrls(urls);
  const QString info = files.catalogInfo;
  Qt::DropAction done;
  {
    // Busy for the drag alone: events still arrive while it runs, and presses must be refused. The
    // scope ends before the comment is written and the item redrawn.
    BusyScope busy(model_);
    done = runDrag(data);
  }
  // Only a drop that took the files counts.
  if (done == Qt::IgnoreAction) return;
  const QString comment = settings::read(settings::key::kDragComment);
  // After a drop the stored comment is added to the item's catalog information, provided the
  // switch is on and there is a text.
  if (settings::readNumber(settings::key::kDragCommentOn) == 0 || comment.isEmpty()) return;
  if (!items::appendComment(info, comment)) {
    msgBox(u"『"_s + info + u"』が書き込めません。"_s);
    return;
  }
  表示(files.item, 1);
}

// ---- the item menu ----

void Form1::editVideo() {
  if (!mediumPresent()) return;
  // Asked again although the menu disables the entry, since its state was set when the menu
  // opened.
  if (model_.paths.editorProgram.isEmpty() || editing()) return;
  editorRun_->start(model_.paths.editorProgram, model_.pressed().video);
}

// Starts the player on the video and returns; the timer below watches for the new picture, and
// remakeEnded finishes the work.
void Form1::remakeThumbnail() {
  if (!mediumPresent()) return;
  if (remaking()) return;
  const info::ItemFiles p = model_.pressed();
  const int item = p.item;
  const QString bmp = store::thumbnails::bitmapOf(p.thumbnail);
  {
    // This short scope ends before remakeBusy_ opens the one that lasts for the whole run.
    BusyScope busy(model_);
    closeWindows(kPlayerPattern);
  }
  // A thumbnail whose video is gone is deleted, and the folder is drawn again without it.
  if (!common::File_Exists(p.video)) {
    common::Delete_File(p.thumbnail);
    表示(-1, 1);
    return;
  }
  // The player is not tied to this window: one still open when the window closes stays open.
  const qint64 pid = platform::shell::start(model_.paths.playerProgram, {MakeRun::arguments(p.video, bmp, true)});
  if (pid == 0) {
    msgBox(u"『"_s + model_.paths.playerProgram + u"』起動ﾀｲﾑｱｯﾌﾟ"_s);
    return;
  }
  // Holds what the timer and remakeEnded compare against. A bitmap time of -1 means there was
  // none, so the first one written counts as new.
  remakeJob_ = Remake{item, bmp, store::thumbnails::jpegOf(bmp), fileTime(bmp), pid};
  // Kept in a member so that the window stays busy after this method returns, until remakeEnded
  // resets it.
  remakeBusy_ = std::make_unique<BusyScope>(model_);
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
  // Without a running timer there is nothing to end, so a second call does nothing.
  if (!remake_) return;
  remake_->stop();
  // The call can come from this timer's own timeout, so it must not be deleted on the spot;
  // deleteLater waits for the event loop.
  remake_->deleteLater();
  remake_ = nullptr;
  remakeBusy_.reset();
  if (closing) return;
  // The JPEG goes only once its replacement is there.
  if (fileTime(remakeJob_.bmp) == remakeJob_.bmpTime) return;
  model_.converterPending = true;
  if (common::File_Exists(remakeJob_.jpg)) common::Delete_File(remakeJob_.jpg);
  表示(-1, 1);
}

void Form1::copyFileName() {
  QClipboard* c = QGuiApplication::clipboard();
  c->clear();
  c->setText(baseOf(pressedName()));
}

// Paints a short status over the top left corner of the item's cell, straight into the picture, so
// the next redraw of the folder wipes it out. A negative item only stores the text.
void Form1::drawItemStatus(int item, const QString& text) {
  model_.itemStatus = text;
  if (item < 0) return;
  const grid::Edges r = grid::Cell_Rect(model_.displayMode, item);
  {
    QPainter p(&Pic_AVI->picture());
    p.setFont(Pic_AVI->font());
    const QFontMetrics fm = p.fontMetrics();
    p.fillRect(QRect(r.left, r.top, fm.horizontalAdvance(text), 14), Qt::black);
    p.setPen(Qt::white);
    // drawText takes the baseline, not the top: with the cell at 100 and an ascent of 11 the text
    // is drawn at 111, just inside the black strip.
    p.drawText(QPoint(r.left, r.top + fm.ascent()), text);
  }
  // Painted immediately, since the copy or move that follows runs before the event loop could do
  // it.
  Pic_AVI->repaint();
}

bool Form1::mediumPresent() {
  if (!model_.sel.videoFolder.isEmpty()) return true;
  msgBox(kMediumAway);
  return false;
}

QString Form1::chooseDestination(const QString& key, const QString& title) {
  const QString stored = settings::read(key);
  // The stored text was made by items::destinationKey, so it has to be resolved to a present drive
  // before it can serve as the starting folder.
  const QString start = stored.isEmpty() ? QString() : common::Resolve_Drive_Path(stored, 0);
  return common::Browse_Folder(this, title + model_.pressed().video, start);
}

items::VideoOperation Form1::videoOperation() {
  // Passed to the item logic so that it can copy a video through this window. The callable holds
  // this and must not outlive the form.
  return [this](const QString& op, const QString& from, const QString& to) {
    return common::File_Copy_Anim(this, op, from, to);
  };
}

bool Form1::mediumProtected() {
  // The drive is tested once and the answer kept in the model; the state must return to
  // WriteUntested before another disk is tested.
  if (model_.writeState == WriteUntested)
    model_.writeState = common::Is_Writable(model_.sel.videoFolder.left(1)) ? Writable : WriteProtected;
  return model_.writeState == WriteProtected;
}

// The pressed video's copy, move and delete: each step the user takes is checked at once
// (items::refusal), and the first refusal ends the operation with its message.
items::Request Form1::request(items::Request::Kind kind) {
  // Fills in what is known before the user is asked anything. Destination, sizes, new name and
  // comment are added later, and refused is called again after them.
  items::Request r;
  r.kind = kind;
  r.sourceFolder = model_.sel.videoFolder;
  r.base = baseOf(pressedName());
  r.sameBase = sameBaseRefusal(r.sourceFolder, r.base);
  // Copying only reads the source, so write protection matters just for move and delete. Without a
  // folder there is no drive letter to test.
  if (kind != items::Request::Copy && !r.sourceFolder.isEmpty()) r.sourceProtected = mediumProtected();
  return r;
}

bool Form1::refused(const items::Request& r) {
  const QString why = items::refusal(r);
  if (why.isEmpty()) return false;
  msgBox(why);
  return true;
}

void Form1::chooseDestination(items::Request& r, const QString& key, const QString& title) {
  r.dest = chooseDestination(key, title);
  // An empty destination means the user cancelled; callers test for it before refused, so a cancel
  // ends without a message.
  if (r.dest.isEmpty()) return;
  r.destWritable = common::Is_Writable(r.dest.left(1));
  r.size = double(QFileInfo(toHost(model_.pressed().video)).size());
  r.destFree = common::Get_Disk_ByteEx(r.dest.left(1), u"FREE"_s);
}

void Form1::copyVideo() {
  items::Request r = request(items::Request::Copy);
  if (refused(r)) return;
  BusyScope busy(model_);
  // A copy, because the refresh and redraw below may change what the model holds as pressed.
  const info::ItemFiles p = model_.pressed();
  const QString base = store::thumbnails::baseOf(pressedName());
  chooseDestination(r, settings::key::kCopyTo, u"コピー先のフォルダ＜"_s);
  if (r.dest.isEmpty() || refused(r)) return;
  // Remembered as soon as the folder is accepted, so it is offered next time even if the name
  // prompt is cancelled.
  settings::write(settings::key::kCopyTo, items::destinationKey(r.dest));
  r.newBase = platform::dialogs::inputBox(
      u"Push OK Button\n    File Size: "_s + sizeText(r.size) + u"\n    Disk Free: "_s + sizeText(r.destFree) + u"\n"_s,
      u"コピー先のﾌｧｲﾙ名を指定して下さい"_s, r.base);
  // The request now has its new name, so this is the last check before files are written.
  if (r.newBase.isEmpty() || refused(r)) return;
  drawItemStatus(p.item, u"コピーしています"_s);
  const bool linked = items::isLinkedVideo(p.video);
  const QString destCatalog = items::catalogDirOf(model_.paths.catalogFolder, r.dest);
  const items::Outcome o = items::copyFiles(sideFilesOf(model_.sel.videoFolder, model_.sel.catalogDir, r.base),
                                            r.dest, destCatalog, r.newBase, videoOperation());
  if (!o.ok()) {
    drawItemStatus(p.item, u"コピーキャンセル"_s);
    // A cancel shows in the cell's status alone; a failure also names the file.
    if (o.kind == items::Outcome::Failed) msgBox(u"『"_s + o.failed + u"』がコピーできませんでした。"_s);
    return;
  }
  // The order matters: the disk's entry is refreshed, the folder redrawn, and the status painted
  // last or the redraw would cover it. The item is looked up again by name because a copy into the
  // shown folder may have shifted the places.
  refreshDisk(r.dest);
  表示(-1, 1);
  drawItemStatus(model_.itemOf(base), items::copiedText(linked));
}

void Form1::moveVideo() {
  items::Request r = request(items::Request::Move);
  if (refused(r)) return;
  BusyScope busy(model_);
  hideInfoWindow();  // it would show a video that is going
  const info::ItemFiles p = model_.pressed();
  // Kept for the end: rebuilding the list can change the selection, while the folder to offer for
  // removal is the one the video came from.
  const Selection from = model_.sel;
  chooseDestination(r, settings::key::kMoveTo, u"移動先のフォルダ＜"_s);
  if (r.dest.isEmpty() || refused(r)) return;
  // The player may hold the file. Closing comes after the destination is accepted, and just for
  // windows titled with this video, such as Quorvix - a.avi.
  closeWindows(playerTitle(p.video));
  settings::write(settings::key::kMoveTo, items::destinationKey(r.dest));
  drawItemStatus(p.item, u"移動しています"_s);
  // Found out now, since after the move the file is no longer at this path.
  const bool linked = items::isLinkedVideo(p.video);
  const items::Outcome o = items::moveFiles(sideFilesOf(from.videoFolder, from.catalogDir, r.base), r.dest,
                                            items::catalogDirOf(model_.paths.catalogFolder, r.dest), videoOperation());
  if (o.kind == items::Outcome::Cancelled) {
    drawItemStatus(p.item, u"移動キャンセル"_s);
    return;
  }
  if (o.kind == items::Outcome::Failed) {
    drawItemStatus(p.item, u"移動キャンセル"_s);
    QString text = u"『"_s + o.failed + u"』が移動できませんでした。"_s;
    // Strayed files were moved before the failure and could not be put back; the user needs their
    // names to find them.
    if (!o.strayed.isEmpty()) text += u"\n元に戻せなかったﾌｧｲﾙ:\n"_s + o.strayed.join(u'\n');
    msgBox(text);
    return;
  }
  refreshDisk(r.dest);
  表示(-1, 1);
  if (linked) msgBox(items::linkActedOnText(p.video, items::Request::Move));
  offerFolderRemoval(from.videoFolder, from.serial, from.section);
}

void Form1::deleteVideo() {
  const info::ItemFiles p = model_.pressed();
  items::Request r = request(items::Request::Delete);
  // The comment can mark the video as scheduled for deletion, which skips both questions below. It
  // is not read when the folder is away or the medium protected.
  if (!r.sourceFolder.isEmpty() && !r.sourceProtected) r.comment = items::readComment(p.catalogInfo);
  if (refused(r)) return;
  BusyScope busy(model_);
  hideInfoWindow();  // it would show a video that is going
  const Selection from = model_.sel;
  using namespace platform::dialogs;
  if (!items::scheduledForDeletion(r.comment)) {
    // The two questions ask opposite things: deletion needs Yes here and then No below. Pressing
    // Yes twice, or Enter at this first one, deletes nothing.
    if (msgBox(u"『"_s + p.video + u"』を削除します"_s, YesNo | DefaultButton2) != IdYes) return;
    if (msgBox(u"『"_s + p.video + u"』の削除をやめる？"_s, YesNo) == IdYes) return;
  }
  closeWindows(playerTitle(p.video));
  const bool linked = items::isLinkedVideo(p.video);
  const items::Outcome o = items::deleteFiles(sideFilesOf(from.videoFolder, from.catalogDir, r.base));
  // If the video itself could not be deleted, the operation ends here without a redraw. Failure on
  // another file is reported, and the rest goes on.
  if (!o.ok() && o.failed == p.video) {
    msgBox(u"『"_s + p.video + u"』が削除できませんでした。"_s);
    return;
  }
  if (!o.ok()) msgBox(u"『"_s + o.failed + u"』が削除できませんでした。"_s);
  表示(-1, 1);
  if (linked) msgBox(items::linkActedOnText(p.video, items::Request::Delete));
  offerFolderRemoval(from.videoFolder, from.serial, from.section);
}

// ---- the catalog list after copies, moves and deletes ----

void Form1::refreshDisk(const QString& folder) {
  const QString letter = folder.left(1).toUpper();
  const QString serial = Get_Serial_CDROM_then_Vol(letter);
  if (serial.isEmpty() || serial == u"00000000"_s) return;
  // A registered disk, or a fixed disk of this run (which the start-up scan enters itself).
  QString section;
  // A registered disk supplies its own section. Any other is entered under FIX if it is in the
  // fixed-drive map, and is otherwise left alone, with no list rebuild.
  if (store::serial_to_nicname(model_.paths.diskEntryFile, serial, &section).isEmpty()) {
    if (driveInMap(model_.drives.fixedMap, serial).isEmpty()) return;
    section = u"FIX"_s;
  }
  ドライブエントリー(letter, serial, section, QString());
  rebuildListShowing(model_.currentName(), model_.current());
}

void Form1::rebuildListShowing(const QString& entry, int index) {
  // Names are noted because the rebuild may renumber the entries, and positions from before it
  // would then point elsewhere.
  const QString previous = model_.entry(model_.previous()).name();
  const QString shown = model_.currentName();
  const int scroll = VScroll1->value();
  コンボリスト();
  int at = model_.indexOfName(entry);
  // If the name is gone, the old place is used, cut to the last entry: place 5 in a list of 4
  // becomes 3. An empty list gives -1 and clears the picture.
  if (at < 0) at = std::min(index, model_.count() - 1);
  if (at < 0) {
    Pic_AVI->clear();
    return;
  }
  const int previousAt = previous.isEmpty() ? -1 : model_.indexOfName(previous);
  if (entry == shown && !shown.isEmpty()) {
    model_.restoreHistory(at, previousAt);  // the same entry: the caller redraws it
  } else {
    Combo1->setCurrentIndex(at);
    Combo1_Click();  // directly: the caller holds the window busy, which keeps selectEntry out
    // Selecting the entry changes the history, so the entry that was previous before the rebuild
    // is put back.
    if (previousAt >= 0) model_.restoreHistory(model_.current(), previousAt);
  }
  // The scroll position means something only for the same entry, and is dropped if the folder now
  // has fewer rows.
  if (entry == shown && scroll <= VScroll1->maximum()) VScroll1->setValue(scroll);
}

void Form1::offerFolderRemoval(const QString& folder, const QString& serial, const QString& section) {
  // A path of up to three characters, such as E:\, is a drive root and is not offered for removal.
  if (folder.size() <= 3 || common::Count_Dir_Entries(folder) != 0) return;
  const QString shown = common::Tail_Backslash(folder, u"-"_s);
  if (msgBox(u"フォルダ『"_s + shown + u"』は空になりました。フォルダを削除しますか？"_s,
             platform::dialogs::YesNo) != platform::dialogs::IdYes)
    return;
  const QString host = toHost(shown);
  // rmdir removes empty directories only, so a file that arrived while the question was open keeps
  // the folder and leads to the message.
  if (host.isEmpty() || !QDir().rmdir(host)) {
    msgBox(u"『"_s + shown + u"』が消せませんでした。"_s);
    return;
  }
  // The disk in the drive now must be the one the folder was on: another disk's catalog
  // would be pruned.
  const QString letter = folder.left(1).toUpper();
  if (Get_Serial_CDROM_then_Vol(letter) == serial) ドライブエントリー(letter, serial, section, QString());
  // If the shown folder was the one removed, its name is no longer found and the list settles on
  // the entry now at its place.
  rebuildListShowing(model_.currentName(), model_.current());
}

}  // namespace catalog
