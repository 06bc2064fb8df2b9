// The current video, the file list of its folder, the shuffle subset and deleting the video.
#include "common/File_Manage.h"
#include "common/Rot_sub.h"
#include "player/engine/Settings.h"
#include "common/Dialog.h"
#include "player/parts/FileList.h"
#include "player/parts/Shuffle.h"
#include "player/parts/VideoDelete.h"
#include "player/windows/Fm_MCI.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/shell.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace player {

// Keeps the folder's videos, the list on screen and the path field in step, and opens the chosen
// video. A picked or dropped path goes through select_new_file to a list row, from the row to
// Tex_AVI, and from its text change to pb_.open. videos_ holds the listing, the current choice and
// the shuffle ticks, and the widgets are filled from it. While code fills the lists, suppress_
// mutes their signals, so that only a real choice opens a video or stores a tick. Each new listing
// is followed by loadShuffleList, which brings the ticks into line with it.
void Fm_MCI::buildFileControls() {
  Pic_BASE = new QWidget(this);
  nameControl(Pic_BASE, u"Pic_BASE"_s, u"ビデオ"_s);
  Pic_BASE->setAutoFillBackground(true);
  Pic_BASE->setPalette(QPalette(Qt::black));
  Pic1 = new PictureBox(Pic_BASE);
  nameControl(Pic1, u"Pic1"_s, u"ビデオ画面"_s);
  Pic2 = new PictureBox(Pic_BASE);
  nameControl(Pic2, u"Pic2"_s, u"取込み画面"_s);
  Pic3 = new PictureBox(this);
  nameControl(Pic3, u"Pic3"_s, u"取込み画像"_s);
  Pic2->hide();
  Pic3->hide();

  Tex_AVI = new QLineEdit(this);
  nameControl(Tex_AVI, u"Tex_AVI"_s, u"再生ファイル"_s);
  connect(Tex_AVI, &QLineEdit::textChanged, this, [this] { Tex_AVI_Change(); });
  Cmd_FILE = new QPushButton(u"選択(F)"_s, this);
  nameControl(Cmd_FILE, u"Cmd_FILE"_s);
  connect(Cmd_FILE, &QPushButton::clicked, this, [this] { Cmd_FILE_Click(); });

  File1 = new QListWidget(this);
  nameControl(File1, u"File1"_s, u"ファイル一覧"_s);
  connect(File1, &QListWidget::currentRowChanged, this, [this] { File1_Click(); });
  File1->setContextMenuPolicy(Qt::CustomContextMenu);
  Menu_File1 = popupMenu(this, u"Menu_File1"_s,
                         {u"キャンセル"_s, u"シャッフル対象"_s, u"最新の表示"_s, u"フォルダの変更"_s,
                          u"エクスプローラ"_s},
                         [this](const QString& c) { Menu_File1_Click(c); });
  connect(File1, &QWidget::customContextMenuRequested, this,
          [this](QPoint p) { Menu_File1->popup(File1->mapToGlobal(p)); });

  List_FILE1 = new QListWidget(this);
  nameControl(List_FILE1, u"List_FILE1"_s, u"シャッフル対象"_s);
  List_FILE1->hide();
  connect(List_FILE1, &QListWidget::itemChanged, this,
          [this](QListWidgetItem* item) { List_FILE1_ItemCheck(List_FILE1->row(item)); });
  List_FILE1->setContextMenuPolicy(Qt::CustomContextMenu);
  Menu_List_FILE1 = popupMenu(this, u"Menu_List_FILE1"_s,
                              {u"キャンセル"_s, u"全部選択"_s, u"全部非選択"_s, u"設定を保存する"_s},
                              [this](const QString& c) { Menu_List_FILE1_Click(c); });
  connect(List_FILE1, &QWidget::customContextMenuRequested, this,
          [this](QPoint p) { Menu_List_FILE1->popup(List_FILE1->mapToGlobal(p)); });

  Cmd_DEL = new QPushButton(u"DEL"_s, this);
  nameControl(Cmd_DEL, u"Cmd_DEL"_s, u"削除"_s);
  Cmd_DEL->setToolTip(u"現在再生中のファイルを削除します(Delete)"_s);
  Cmd_DEL->setEnabled(false);
  connect(Cmd_DEL, &QPushButton::clicked, this, [this] { Cmd_DEL_Click(); });
}

void Fm_MCI::select_new_file(const QString& path) {
  const auto listing = listFolderOf(path);
  if (!listing) {
    // Without a listing, an already opened video is left alone; only a player with none open shows
    // "Closed" and is reset.
    if (play.deviceState < kOpenStopped) {
      showComment(u"Closed"_s);
      pb_.reset();
    }
    return;
  }
  Chk_PLAY->setEnabled(true);
  Cmd_DEL->setEnabled(true);
  // The drive is the first two characters, "C:" of "C:\v\a.avi"; Cmd_FILE_Click starts its dialog
  // there when it has no earlier path.
  settings::write(settings::kDrive, path.left(2));
  writable_ = common::Is_Writable(path.left(2));
  showListing(*listing);
  // A folder may be listed without a row to choose; then nothing is opened, but the list and the
  // ticks are still renewed.
  if (listing->row >= 0) {
    Tex_AVI->clear();
    if (File1->currentRow() == listing->row)
      File1_Click();
    else
      File1->setCurrentRow(listing->row);
  }
  loadShuffleList();
}

void Fm_MCI::startAtFrame(qint32 frame) {
  // Negative frames become 0, since showOpenedLine takes a negative startFrame_ to mean that no
  // frame was asked for.
  startFrame_ = std::max(frame, 0);
  pb_.callOffStart();
}

void Fm_MCI::showListing(const FolderListing& listing) {
  videos_.show(listing);
  // Clearing and filling can change the current row, and that signal would open a video. The list
  // ends with no current row, so that choosing any row afterwards, even row 0, counts as a change
  // and opens it.
  suppress_ = true;
  File1->clear();
  File1->addItems(videos_.videos());
  File1->setCurrentRow(-1);
  File1->setToolTip(leftOutNote(leftOutVideosIn(videos_.folder())));
  suppress_ = false;
}

// The list shows the model's choice without opening it.
void Fm_MCI::showChosen(int row) {
  videos_.choose(row);
  suppress_ = true;
  File1->setCurrentRow(videos_.current());
  suppress_ = false;
}

// Reached by the user's choice and by setCurrentRow in code, as both emit currentRowChanged.
void Fm_MCI::File1_Click() {
  if (suppress_ || File1->currentRow() < 0) return;
  videos_.choose(File1->currentRow());
  // textChanged is not emitted for an equal text. Emptying the field first makes the same path
  // open again, and Tex_AVI_Change ignores the empty text in between.
  Tex_AVI->clear();
  Tex_AVI->setText(videos_.folder() + videos_.currentName());
}

// Runs on each change of the text, typed or set by code, so a half-typed path passes here too and
// only switches the controls off.
void Fm_MCI::Tex_AVI_Change() {
  const QString path = Tex_AVI->text();
  if (path.isEmpty() || play.quit) return;
  const bool video = isPlayableVideo(path);
  Chk_PLAY->setEnabled(video);
  for (QPushButton* b : Cmd_MAKI) b->setEnabled(video);
  if (!video) return;
  // A path typed in may lie in another folder or on another medium than the list's.
  writable_ = common::Is_Writable(path.left(2));
  // The backslash stays on the folder: "C:\v\a.avi" gives "C:\v\". After a click in the list the
  // folders match, and the list is not rebuilt.
  const QString folder = path.left(path.lastIndexOf(u'\\') + 1);
  if (folder.compare(videos_.folder(), Qt::CaseInsensitive) != 0) {
    if (const auto listing = listFolderOf(path)) {
      // showListing leaves no row current, so showChosen marks it afterwards, without opening; the
      // open at the end of this method does that once. If the folder can't be listed, the old list
      // stays.
      showListing(*listing);
      showChosen(listing->row);
      loadShuffleList();
    }
  }
  if (idleTitle_) {
    idleTitle_ = false;
    Timer1->stop();
    // The stop flag has to be set before the tick, as this last tick is what clears the title.
    title_.stop = true;
    common::Rot_Tick(title_);  // clears the video area
  }
  if (play.deviceState == kNothingOpen) {
    Pic1->show();
    Check_TMR->setEnabled(true);
  }
  pb_.open(openRequest());
}

// The path comes from the field, not from the list, so a typed path is opened as it stands.
OpenRequest Fm_MCI::openRequest() const {
  OpenRequest r;
  r.path = Tex_AVI->text();
  r.capture = captureRequest();
  r.speed = pb_.speed();
  r.mode = play.playMode;
  return r;
}

void Fm_MCI::Cmd_FILE_Click() {
  // The button is off while the dialog is up, so it can't be pressed a second time.
  Cmd_FILE->setEnabled(false);
  if (dialogPath_.isEmpty()) dialogPath_ = settings::read(settings::kDrive) + u"\\"_s;
  int index = 1;
  dialogPath_ = common::Open_File_Dialog(this, videoDialogFilter(u"再生するファイル(AVI)"_s),
                                         dialogPath_, u"再生ファイルの指定"_s, index);
  Cmd_FILE->setEnabled(true);
  // An empty result selects nothing, and the next call starts from the saved drive again.
  if (!dialogPath_.isEmpty()) select_new_file(dialogPath_);
}

void Fm_MCI::Menu_File1_Click(const QString& caption) {
  if (caption == u"キャンセル"_s) return;
  if (caption == u"シャッフル対象"_s) {
    loadShuffleList();
    List_FILE1->show();
    List_FILE1->raise();
  } else if (caption == u"最新の表示"_s) {
    if (videos_.current() < 0) return;
    // The name is copied before showListing replaces the listing. Its row is then looked up
    // afresh, since added or removed files may have shifted it, and showChosen marks it without
    // reopening the video.
    const QString name = videos_.currentName();
    FolderListing listing;
    listing.folder = videos_.folder();
    listing.videos = videosIn(listing.folder);
    showListing(listing);
    showChosen(int(listing.videos.indexOf(name)));
    loadShuffleList();
  } else if (caption == u"フォルダの変更"_s) {
    Cmd_FILE_Click();
  } else if (caption == u"エクスプローラ"_s) {
    if (!videos_.folder().isEmpty())
      platform::shell::openWithDesktop(platform::paths::toHost(videos_.folder()));
  } else {
    platform::dialogs::msgBox(u"ﾌﾟﾛｸﾞﾗﾑｴﾗｰ：ﾒﾆｭｰ名="_s + caption);
  }
}

// ---- the shuffle subset ----

void Fm_MCI::loadShuffleList() {
  videos_.loadTicks();
  showTicks();
}

void Fm_MCI::showTicks() {
  // Setting the check states emits itemChanged for the items; unmuted, each one would come back as
  // a user's tick and could write the file.
  suppress_ = true;
  List_FILE1->clear();
  for (int i = 0; i < videos_.count(); ++i) {
    auto* item = new QListWidgetItem(videos_.videos()[i], List_FILE1);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(videos_.ticks()[i] ? Qt::Checked : Qt::Unchecked);
  }
  suppress_ = false;
}

// Stores the names left unticked. On a medium that can't be written the attempt is skipped, and
// the user gets the same message as for a failed write.
bool Fm_MCI::writeShuffleFile() {
  const QString& folder = videos_.folder();
  if (writable_ && shuffle::writeExcluded(folder, videos_.unticked())) return true;
  platform::dialogs::msgBox(shuffle::cannotSaveText(folder));
  return false;
}

// Once a folder has its file, every change of a tick is kept in it.
void Fm_MCI::keepTicks() {
  if (writable_ && shuffle::fileExists(videos_.folder())) writeShuffleFile();
}

void Fm_MCI::List_FILE1_ItemCheck(int row) {
  if (suppress_ || row < 0) return;
  videos_.setTick(row, List_FILE1->item(row)->checkState() == Qt::Checked);
  keepTicks();
}

// The model changes first and the list is redrawn from it muted, so the file is written at most
// once, not once for each row.
void Fm_MCI::setShuffleTicks(bool ticked) {
  videos_.setAllTicks(ticked);
  showTicks();
  keepTicks();
}

void Fm_MCI::Menu_List_FILE1_Click(const QString& caption) {
  if (caption == u"キャンセル"_s) {
    List_FILE1->hide();
  } else if (caption == u"全部選択"_s) {
    setShuffleTicks(true);
  } else if (caption == u"全部非選択"_s) {
    setShuffleTicks(false);
  } else if (caption == u"設定を保存する"_s) {
    // If saving fails the list stays open, so the ticks can still be seen and changed.
    if (!writeShuffleFile()) return;
    platform::dialogs::msgBox(shuffle::savedText(videos_.folder()));
    List_FILE1->hide();
  } else {
    platform::dialogs::msgBox(u"ﾌﾟﾛｸﾞﾗﾑｴﾗｰ：ﾒﾆｭｰ名="_s + caption);
  }
}

QStringList Fm_MCI::shuffleList() { return videos_.ticked(); }

// ---- deleting the current video ----

void Fm_MCI::Cmd_DEL_Click() {
  // The row is read now because showListing later leaves the list without one.
  const int row = File1->currentRow();
  const DeleteResult r = deleteVideo(pb_.request().path, [this] { pb_.close(); });
  if (r == DeleteResult::Failed) {
    pb_.reopen();  // the video stays: open it again
    return;
  }
  // Any other result means nothing was deleted, so list and playback stay as they are.
  if (r != DeleteResult::Deleted) return;
  FolderListing listing;
  listing.folder = videos_.folder();
  listing.videos = videosIn(listing.folder);
  showListing(listing);
  // The row number is kept, which lands on the video after the deleted one: row 2 of 5 stays 2.
  // Deleting the last, row 4, leaves 4 videos and gives 3. In an emptied folder the result is 0,
  // which is not below the count, so the player is reset and asks for another file.
  const int next = std::max(0, std::min(row, int(listing.videos.size()) - 1));
  if (next < File1->count()) {
    File1->setCurrentRow(next);  // opens it
  } else {
    pb_.reset();
    Cmd_FILE_Click();
  }
  loadShuffleList();
}

// ---- FileListView ----

int Fm_MCI::fileCount() { return videos_.count(); }

int Fm_MCI::fileIndex() { return videos_.current(); }

int Fm_MCI::fileIndexOf(const QString& name) { return videos_.indexOf(name); }

// Opens the video through File1_Click; if the row is already current, Qt emits no signal and
// nothing is reopened.
void Fm_MCI::selectFile(int index) { File1->setCurrentRow(index); }

// ---- drag and drop ----

void Fm_MCI::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void Fm_MCI::dropEvent(QDropEvent* event) {
  const auto urls = event->mimeData()->urls();
  // Of several dropped files only the first is taken.
  if (urls.isEmpty()) return;
  const QString path = platform::paths::toWindows(urls.first().toLocalFile());
  if (path.isEmpty()) return;  // a file on no drive is not ours to open
  // A kind of file that isn't taken is explained to the user and goes no further, so the current
  // list and video stay.
  if (const QString note = untakenKindNote(path); !note.isEmpty()) {
    platform::dialogs::msgBox(note);
    return;
  }
  select_new_file(path);
}

}  // namespace player
