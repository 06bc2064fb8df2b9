// The comment and status line under the picture, its menu and the memo editor.
#include "player/engine/Numbers.h"
#include "player/engine/Settings.h"
#include "player/windows/Fm_MCI.h"
#include "platform/dialogs.h"
#include "platform/program.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QMenu>
#include <QMouseEvent>

using namespace Qt::Literals::StringLiterals;

namespace player {
namespace {

// Runs the label under the picture: what it shows, its right-click menu and the memo editor opened
// from it. A menu row selects a mode in commentLine, the shared state behind the label, and the
// mode is kept in the settings. The editor works through callbacks that read and move the
// playback, and its saved memos go back into commentLine. buildCommentControls must come before
// the other methods that use the label or menu, as it creates both. The list's order matters: row
// 1 is mode 0, row 4 is mode 3.
const QStringList kMenuCaptions = {u"キャンセル"_s, u"ステータス"_s, u"コメント"_s,
                                   u"ファイル情報"_s, u"コメント/ファイル情報"_s,
                                   u"コメントの編集"_s};

// Hands the label's mouse moves to the window.
class MouseMoves : public QObject {
 public:
  MouseMoves(QObject* parent, std::function<void(int)> moved)
      : QObject(parent), moved_(std::move(moved)) {}
  // Returning false lets the label still handle the event itself; the filter only listens.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::MouseMove)
      moved_(static_cast<QMouseEvent*>(e)->position().toPoint().x());
    return false;
  }

 private:
  std::function<void(int)> moved_;
};

}  // namespace

void Fm_MCI::buildCommentControls() {
  Lab_CMT = new QLabel(u"Status"_s, this);
  nameControl(Lab_CMT, u"Lab_CMT"_s, u"コメント行"_s);
  spokenCmt = new SpokenLabel(Lab_CMT, u"コメント行"_s, kSpokenGapMs);
  Lab_CMT->setAutoFillBackground(true);
  Lab_CMT->setBackgroundRole(QPalette::Button);
  // Without tracking, Qt reports moves only while a button is held, and the text would not slide
  // under a bare pointer.
  Lab_CMT->setMouseTracking(true);
  Lab_CMT->installEventFilter(new MouseMoves(Lab_CMT, [this](int x) { Lab_CMT_MouseMove(x); }));
  Menu_Lab_CMT = popupMenu(this, u"Menu_Lab_CMT"_s, kMenuCaptions,
                           [this](const QString& c) { Menu_Lab_CMT_Click(c); });
  // Rows 1 to 4 are views and carry a tick; cancel (0) and edit (5) are plain commands.
  for (QAction* a : Menu_Lab_CMT->actions())
    a->setCheckable(kMenuCaptions.indexOf(a->text()) >= 1 && kMenuCaptions.indexOf(a->text()) <= 4);
  Lab_CMT->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Lab_CMT, &QWidget::customContextMenuRequested, this, [this](QPoint p) {
    if (play.deviceState >= kOpenStopped) Menu_Lab_CMT->popup(Lab_CMT->mapToGlobal(p));
  });
}

void Fm_MCI::loadCommentSettings() {
  commentLine.setMode(int(settings::readNumber(settings::kStatus)));
  const auto actions = Menu_Lab_CMT->actions();
  for (int i = 1; i <= 4; ++i) actions[i]->setChecked(i == commentLine.mode() + 1);
}

void Fm_MCI::saveCommentSettings() {
  settings::write(settings::kStatus, numberText(commentLine.mode()));
}

void Fm_MCI::putCommentLine(const QString& text, int colour) {
  spokenCmt->setText(text);
  // The clamp keeps the index within 0 to 15: colour 20 is drawn as 15, and -1 as 0.
  const QColor c = QColor::fromRgb(kPaletteRgb[std::size_t(std::clamp(colour, 0, 15))]);
  Lab_CMT->setStyleSheet(u"color: "_s + c.name());  // the style draws labels in this, not the palette
  Lab_CMT->repaint();
}

void Fm_MCI::Menu_Lab_CMT_Click(const QString& caption) {
  const int index = int(kMenuCaptions.indexOf(caption));
  if (index < 0) {
    platform::dialogs::msgBox(u"ﾌﾟﾛｸﾞﾗﾑｴﾗｰ：ﾒﾆｭｰ名="_s + caption);
    return;
  }
  if (index == 0) return;  // "キャンセル"
  int mode = index - 1;
  // Row 5 gives mode 4, which is no view, so it is replaced here. Editing needs memos in sight:
  // the combined view stays, and any other view becomes the comments view.
  if (index == 5) {  // "コメントの編集"
    mode = commentLine.mode() == CommentLine::kCommentsAndInfo ? CommentLine::kCommentsAndInfo
                                                                : CommentLine::kComments;
  }
  // A view row is applied even when its mode is already set, which also puts back a tick that the
  // click toggled off. The edit row gets here only if the view must change.
  if (mode != commentLine.mode() || index < 5) {
    if (commentHome_ >= 0) Lab_CMT->move(commentHome_, Lab_CMT->y());
    commentLine.setMode(mode);
    const auto actions = Menu_Lab_CMT->actions();
    for (int i = 1; i <= 4; ++i) actions[i]->setChecked(i == mode + 1);
  }
  if (index == 5) openCommentEditor();
}

void Fm_MCI::openCommentEditor() {
  // One editor at a time: a second request brings the open one forward.
  if (commentEditor) {
    commentEditor->raise();
    return;
  }
  const QString infoFile = session.video.infoFile;
  if (infoFile.isEmpty()) return;
  Form_TEX::Player p;
  p.openInfoFile = [this] {
    return play.deviceState >= kOpenStopped ? session.video.infoFile : QString();
  };
  p.position = [this] { return pb_.position(); };
  p.frameCount = [this] { return play.length; };
  p.seekPaused = [this](qint32 frame) {
    // setChecked does not emit clicked, so the click handler is called by hand to carry out the
    // pause before stopAt moves to the frame.
    if (play.deviceState == kDevicePlaying && Chk_PLAY->isChecked()) {
      Chk_PLAY->setChecked(false);
      Chk_PLAY_Click();
    }
    pb_.stopAt(frame);
  };
  p.memosSaved = [this](const QStringList& lines) {
    // The new memos replace the old ones first; resync then picks the line for the present
    // position from them.
    commentLine.memos().loadLines(lines);
    commentLine.resync(pb_.position());
  };
  // Positions in the editor are frames: the player shows frames while it is open.
  p.closed = [this] {
    if (unitBeforeEditor_) useUnit(*std::exchange(unitBeforeEditor_, std::nullopt));
  };
  // An already saved unit is not overwritten, or kFrames could be stored as the unit to return to.
  if (!unitBeforeEditor_) unitBeforeEditor_ = unit_;
  useUnit(kFrames);
  commentEditor = new Form_TEX(infoFile, platform::programBaseName(), std::move(p), this);
  // Below the comment line: the picture and the line stay in view while editing.
  commentEditor->placeOver(this, Lab_CMT->geometry().bottom() + 1);
  commentEditor->show();
}

// Slides a text too long for its space as the mouse crosses it. With home 10, the first Cmd_SMALL
// button at 410 and a text 600 wide, room is 400. The pointer 200 into the room puts the label at
// 10 - 200 * 200 / 400 = -90; at 400 it is at -190, and its right end just meets the button.
void Fm_MCI::Lab_CMT_MouseMove(int x) {
  if (commentLine.mode() == CommentLine::kStatus) return;
  // A negative value means the home is not yet known; it is taken once, before the first slide
  // moves the label.
  if (commentHome_ < 0) commentHome_ = Lab_CMT->x();
  const int room = Cmd_SMALL[0]->x() - commentHome_;
  const int wide = Lab_CMT->fontMetrics().horizontalAdvance(Lab_CMT->text()) + 8;
  // A text that fits goes back home. The test on room also keeps the division below from dividing
  // by zero.
  if (wide <= room || room <= 0) {
    Lab_CMT->move(commentHome_, Lab_CMT->y());
    return;
  }
  if (Lab_CMT->width() != wide) Lab_CMT->resize(wide, Lab_CMT->height());
  // x is relative to the label, which moves: work from the mouse's place in the window.
  const int inRoom = std::clamp(Lab_CMT->x() + x - commentHome_, 0, room);
  Lab_CMT->move(commentHome_ - inRoom * (wide - room) / room, Lab_CMT->y());
}

// ---- the comment view of the engine ----

void Fm_MCI::loadComments(const QString& infoFile) {
  commentLine.memos().load(readMemos(infoFile, platform::programBaseName(), kMemoCapacity));
}

void Fm_MCI::showComment(const QString& text) { commentLine.showText(text); }

// Undoes a slide left from the previous text, then shows the new one. startFrame_ is reset to -1
// when the timer is set, so a later open does not jump to the same frame again.
void Fm_MCI::showOpenedLine(const QString& fileInfo) {
  if (commentHome_ >= 0) Lab_CMT->move(commentHome_, Lab_CMT->y());
  commentLine.opened(fileInfo);
  // Told once the device has the video: the start frame asked for on the command line, shown
  // paused once the open is through.
  if (startFrame_ >= 0)
    QTimer::singleShot(0, this, [this, frame = std::exchange(startFrame_, -1)] {
      pb_.seekTo(frame);
      pb_.pause();
    });
}

void Fm_MCI::stepComments(const PlaybackState& state) { commentLine.step(state); }

void Fm_MCI::resetCommentCursor() { commentLine.resetCursor(); }

void Fm_MCI::showCommentAtPosition() { commentLine.resync(pb_.position()); }

bool Fm_MCI::commentsShownAndExist() { return commentLine.showsComments(); }

}  // namespace player
