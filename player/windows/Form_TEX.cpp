/*
 * Edits the timed comment lines of one video in a floating window. The rows of List1 hold the
 * lines in their stored form and are the working data: selecting a row parses it into the boxes,
 * and each box edit rewrites that row. The list buttons change a copy of the rows and put it back
 * through setLines. Nothing is written to the file until the last button sorts, checks and saves.
 * selected_ names the row being edited, and filling_ mutes the handlers while code fills the
 * controls. Playback is reached through the callbacks in player_, and is sought or told of saved
 * lines only when it has the edited video open.
 */
#include "player/windows/Form_TEX.h"

#include "common/File_Manage.h"
#include "common/PlayerInfo.h"
#include "player/engine/VideoInfo.h"
#include "player/parts/Memos.h"
#include "player/windows/Controls.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/profile.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace player {
namespace {

// An index outside the palette takes the nearest end: -1 gives colour 0 and 20 gives colour 15.
QColor paletteColour(int i) { return QColor::fromRgb(kPaletteRgb[std::size_t(std::clamp(i, 0, 15))]); }

// Pic_COL: the 16 colours side by side; the name of the one under the mouse as its tooltip.
class PaletteBox : public QWidget {
 public:
  PaletteBox(QWidget* parent, std::function<void(int)> chosen)
      : QWidget(parent), chosen_(std::move(chosen)) {
    // Needed for the colour names to follow the mouse while no button is held.
    setMouseTracking(true);
  }
  // Each colour is a square as wide as the box is high: at height 10, x = 37 is colour 3. max
  // avoids a division by zero while the box has no height, and clamp gives places beyond the last
  // square colour 15.
  int colourAt(int x) const { return std::clamp(x / std::max(1, height()), 0, 15); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const int side = height();
    for (int i = 0; i < 16; ++i) p.fillRect(i * side, 0, side, side, paletteColour(i));
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    const QString name = QString::fromUtf16(kPaletteNames[std::size_t(colourAt(e->position().toPoint().x()))]);
    setToolTip(name);
    QToolTip::showText(e->globalPosition().toPoint(), name, this);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    // The choice is made on release, so a drag that ends beyond either edge picks the colour at
    // that end.
    if (e->button() == Qt::LeftButton) chosen_(colourAt(e->position().toPoint().x()));
  }

 private:
  std::function<void(int)> chosen_;
};

// In both pairs the first tip belongs to the discard button and the second to the finish button;
// setModified changes from this pair to the edited one.
const QString kPlainTips[] = {u"変更を保存しないで終了"_s, u"閉じる"_s};
const QString kEditedTips[] = {u"保存しないで閉じる"_s, u"保存して閉じる"_s};

}  // namespace

Form_TEX::Form_TEX(const QString& infoFile, const QString& programName, Player player,
                   QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint),
      infoFile_(infoFile),
      program_(programName),
      player_(std::move(player)) {
  setObjectName(u"Form_TEX"_s);
  setWindowTitle(u"コメントの編集"_s);
  // Showing the editor leaves the keyboard with the window that had it.
  setAttribute(Qt::WA_ShowWithoutActivating);
  // The object deletes itself once closed, so it must be created with new, and its owner must drop
  // its pointer when closed is called.
  setAttribute(Qt::WA_DeleteOnClose);
  resize(480, 190);

  List1 = new QListWidget(this);
  nameControl(List1, u"List1"_s, u"コメント"_s);
  List1->setGeometry(4, 4, 300, 182);
  // The signal also fires with -1 when the list is cleared, and again while setLines fills it;
  // both are ignored here.
  connect(List1, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!filling_ && row >= 0) List1_Click();
  });

  Frame1 = new QGroupBox(u"編集"_s, this);
  nameControl(Frame1, u"Frame1"_s);
  Frame1->setGeometry(308, 4, 168, 120);
  const QString labels[] = {u"表示位置"_s, u"～"_s, u"表示文字"_s};
  const QRect labelPlaces[] = {{4, 20, 60, 14}, {76, 60, 12, 16}, {4, 80, 60, 14}};
  for (int i = 0; i < 3; ++i) {
    Label[std::size_t(i)] = new QLabel(labels[i], Frame1);
    nameControl(Label[std::size_t(i)], u"Label(%1)"_s.arg(i));
    Label[std::size_t(i)]->setGeometry(labelPlaces[i]);
  }
  const QString pointNames[] = {u"表示開始位置"_s, u"表示終了位置"_s};
  const QString pointTips[] = {u"現在の再生位置を表示開始とします"_s, u"現在の再生位置で表示終了とします"_s};
  for (int i = 0; i < 2; ++i) {
    Tex_PNT[std::size_t(i)] = new QLineEdit(Frame1);
    nameControl(Tex_PNT[std::size_t(i)], u"Tex_PNT(%1)"_s.arg(i), pointNames[i]);
    Tex_PNT[std::size_t(i)]->setGeometry(4 + i * 84, 58, 70, 20);
    // textEdited is sent for the user's typing but not for setText, so filling the boxes does not
    // write back to the row. Code that sets a box on the user's behalf must call the handler
    // itself.
    connect(Tex_PNT[std::size_t(i)], &QLineEdit::textEdited, this, [this, i] { Tex_PNT_Change(i); });
    Cmd_PNT[std::size_t(i)] = new QPushButton(u"現在位置"_s, Frame1);
    nameControl(Cmd_PNT[std::size_t(i)], u"Cmd_PNT(%1)"_s.arg(i));
    Cmd_PNT[std::size_t(i)]->setToolTip(pointTips[i]);
    Cmd_PNT[std::size_t(i)]->setGeometry(4 + i * 84, 35, 70, 20);
    // The focus stays in the field being edited when the button is clicked.
    Cmd_PNT[std::size_t(i)]->setFocusPolicy(Qt::NoFocus);
    connect(Cmd_PNT[std::size_t(i)], &QPushButton::clicked, this, [this, i] { Cmd_PNT_Click(i); });
  }
  Text1 = new QLineEdit(Frame1);
  nameControl(Text1, u"Text1"_s, u"表示文字"_s);
  Text1->setToolTip(u"表示させない場合は灰色にします"_s);
  Text1->setGeometry(4, 95, 160, 20);
  connect(Text1, &QLineEdit::textEdited, this, [this] { Text1_Change(); });

  Pic_COL = new PaletteBox(this, [this](int c) { chooseColour(c); });
  nameControl(Pic_COL, u"Pic_COL"_s, u"文字の色"_s);
  Pic_COL->setGeometry(308, 128, 16 * 10, 10);

  const QString captions[] = {u"追加"_s, u"複製"_s, u"↑"_s, u"↓"_s, u"削除"_s, u"破棄"_s, u"完了"_s};
  const QString names[] = {u"追加"_s, u"複製"_s, u"上へ"_s, u"下へ"_s, u"削除"_s, u"破棄"_s, u"完了"_s};
  for (int i = 0; i < 7; ++i) {
    auto* b = new QPushButton(captions[i], this);
    Cmd_FNC[std::size_t(i)] = b;
    nameControl(b, u"Cmd_FNC(%1)"_s.arg(i), names[i]);
    // Four buttons to a row: number 5 has column 1 and row 1, which puts it at 350, 164.
    b->setGeometry(308 + (i % 4) * 42, 142 + (i / 4) * 22, 40, 20);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QPushButton::clicked, this, [this, i] { Cmd_FNC_Click(i); });
  }
  Cmd_FNC[4]->setToolTip(u"選択された行を削除"_s);
  Cmd_FNC[5]->setToolTip(kPlainTips[0]);
  Cmd_FNC[6]->setToolTip(kPlainTips[1]);
  // Never narrower than its controls, however narrow the player (a small video).
  setMinimumSize(childrenRect().bottomRight().x() + 1 + 4, childrenRect().bottomRight().y() + 1 + 4);
  load();
}

void Form_TEX::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  if (player_.closed) player_.closed();
}

void Form_TEX::placeOver(QWidget* playerWindow, int top) {
  const QRect screen = playerWindow->screen() ? playerWindow->screen()->availableGeometry()
                                              : QRect(0, 0, 1024, 768);
  // The client area's y less the frame's y is the height of the title bar. topOf adds it to top
  // and reads the player's place afresh, as the player may be moved below.
  const int caption = playerWindow->geometry().y() - playerWindow->frameGeometry().y();
  auto topOf = [&] { return playerWindow->frameGeometry().y() + top + caption; };
  resize(playerWindow->frameGeometry().width(), height());
  int y = topOf();
  // First the player moves to the top of the screen to make room below it. If the editor still
  // does not fit, it moves up to the screen's bottom edge and covers part of the player.
  if (screen.bottom() < y + frameGeometry().height()) {
    playerWindow->move(playerWindow->x(), screen.top());
    y = topOf();
  }
  if (screen.bottom() < y + frameGeometry().height()) y = screen.bottom() - frameGeometry().height();
  // Wider than the player, it keeps its right edge on the screen.
  const int x = std::max(screen.left(), std::min(playerWindow->frameGeometry().x(),
                                                 screen.right() + 1 - frameGeometry().width()));
  move(x, y);
}

QStringList Form_TEX::lines() const {
  QStringList out;
  for (int i = 0; i < List1->count(); ++i) out << List1->item(i)->text();
  return out;
}

void Form_TEX::load() {
  // The lines as stored, counted as playback counts them; the boxes edit them one at a time.
  setLines(readMemoLines(infoFile_, program_, kMemoCapacity), -1);
  Cmd_FNC[5]->setEnabled(false);
  afterListChange();
}

// Paths are compared without regard to case, as Windows treats them. With no callback or no edited
// file the answer is false.
bool Form_TEX::editsOpenVideo() const {
  return player_.openInfoFile && !infoFile_.isEmpty() &&
         player_.openInfoFile().compare(infoFile_, Qt::CaseInsensitive) == 0;
}

void Form_TEX::setLines(const QStringList& lines, int select) {
  // Clearing and filling the list can move its current row; the flag keeps those signals from
  // loading boxes halfway through.
  filling_ = true;
  List1->clear();
  List1->addItems(lines);
  filling_ = false;
  selected_ = -1;
  if (select >= 0 && select < lines.size()) {
    List1->setCurrentRow(select);  // fills the boxes
    // setCurrentRow sends no signal when the row is already current, so the boxes are then filled
    // by a direct call. Testing selected_ avoids doing it twice.
    if (List1->currentRow() == select && selected_ != select) List1_Click();
  }
}

// Box edits reach the data here; without a valid row the edit is dropped and nothing is marked as
// changed.
void Form_TEX::setLine(const QString& line) {
  if (selected_ < 0 || selected_ >= List1->count()) return;
  List1->item(selected_)->setText(line);
  setModified();
}

void Form_TEX::setModified() {
  Cmd_FNC[5]->setEnabled(true);
  Cmd_FNC[5]->setToolTip(kEditedTips[0]);
  Cmd_FNC[6]->setToolTip(kEditedTips[1]);
}

void Form_TEX::markEnd(bool bad) {
  Tex_PNT[1]->setStyleSheet(bad ? u"background-color: #ffff80"_s : QString());
}

void Form_TEX::List1_Click() {
  setWindowTitle(common::Get_Dir_or_Name(infoFile_, u"F"_s));
  selected_ = List1->currentRow();
  const MemoLine m = parseMemoLine(List1->item(selected_)->text());
  filling_ = true;
  Tex_PNT[0]->setText(QString::number(m.start));
  // A negative end means that the line has none, and it is shown as an empty box.
  Tex_PNT[1]->setText(m.end < 0 ? QString() : QString::number(m.end));
  Text1->setText(m.text);
  QPalette pal = Text1->palette();
  pal.setColor(QPalette::Text, paletteColour(m.colour));
  Text1->setPalette(pal);
  Text1->setMaxLength(std::max(1, int(m.text.size()) + memoTextRoom(List1->item(selected_)->text())));
  filling_ = false;
  afterListChange();
  // Only the video being edited is sought, and only when one is open.
  if (editsOpenVideo() && player_.seekPaused) player_.seekPaused(m.start);
}

void Form_TEX::Tex_PNT_Change(int index) {
  if (filling_) return;
  // The mark of a failed check goes as soon as the end is edited; the check runs again at the
  // finish button.
  if (index == 1) markEnd(false);
  setLine(withTimes(List1->item(selected_)->text(), Tex_PNT[0]->text(), Tex_PNT[1]->text()));
}

void Form_TEX::Text1_Change() {
  if (filling_ || selected_ < 0) return;
  // The text is put into the line and parsed back, and the box takes whatever survived, so it
  // shows what a later load would give. Its setText does not send textEdited, so this handler is
  // not entered again.
  const QString line = withText(List1->item(selected_)->text(), Text1->text());
  const QString fitted = parseMemoLine(line).text;
  if (fitted != Text1->text()) {  // a pasted line break, or more than the file gives back
    const int cursor = Text1->cursorPosition();
    Text1->setText(fitted);
    Text1->setCursorPosition(std::min(cursor, int(fitted.size())));
  }
  setLine(line);
}

void Form_TEX::chooseColour(int colour) {
  if (selected_ < 0) return;
  // The box is coloured directly because setLine changes the row but does not reload the boxes.
  QPalette pal = Text1->palette();
  pal.setColor(QPalette::Text, paletteColour(colour));
  Text1->setPalette(pal);
  setLine(withColour(List1->item(selected_)->text(), colour));
}

void Form_TEX::Cmd_PNT_Click(int index) {
  if (!player_.openInfoFile || player_.openInfoFile().isEmpty() || selected_ < 0) return;
  // The position of another video means nothing for these lines, so both buttons are switched off
  // instead of inserting it.
  if (!editsOpenVideo()) {
    Cmd_PNT[0]->setEnabled(false);
    Cmd_PNT[1]->setEnabled(false);
    return;
  }
  Tex_PNT[std::size_t(index)]->setText(QString::number(player_.position()));
  // setText does not send textEdited, so the handler is called by hand to carry the new position
  // into the row.
  Tex_PNT_Change(index);
}

void Form_TEX::Cmd_FNC_Click(int index) {
  // The cases edit this copy. Those that break have it put back and marked as changed at the end;
  // those that return skip that step.
  QStringList l = lines();
  // The length is known only while the edited video is open; otherwise nothing is cut to it.
  const qint32 frames = player_.frameCount && editsOpenVideo() ? player_.frameCount()
                                                              : std::numeric_limits<qint32>::max();
  int select = selected_;
  switch (index) {
    case 0:  // add
      if (l.size() >= kMemoCapacity) return;
      // The new line goes below the selected one. With nothing selected, select is -1, so it goes
      // to the top and becomes row 0.
      l.insert(select + 1, addedMemoLine(l, select, frames));
      ++select;
      break;
    case 1:  // duplicate
      if (select < 0 || l.size() >= kMemoCapacity) return;
      l.insert(select + 1, duplicatedMemoLine(l, select, frames));
      ++select;
      break;
    case 2:  // up
    case 3:  // down
    {
      const int other = index == 2 ? select - 1 : select + 1;
      // The first line cannot go up nor the last one down: with 3 rows and row 2 selected, other
      // is 3 and nothing happens.
      if (select < 0 || other < 0 || other >= l.size()) return;
      swapMemoTexts(l, select, other);
      select = other;
      break;
    }
    case 4:  // delete
      if (select < 0) return;
      l.removeAt(select);
      // The same index now names the line that followed. Deleting row 2 of 3 gives min(2, 1) = 1,
      // the new last row, and deleting the only row gives -1, no selection.
      select = std::min(select, int(l.size()) - 1);
      break;
    case 5:  // "破棄"
      close();
      return;
    case 6:  // "完了"
    {
      // Sorting comes before the check, so that check.line is a row number in the order the list
      // is about to show.
      sortMemoLines(l);
      const MemoCheck check = checkMemoLines(l);
      const bool changed = l != lines();
      // The sorted lines must be in the list before save, which reads the rows. A bad line is
      // selected so that the boxes show it.
      if (changed || !check.ok) setLines(l, check.ok ? -1 : check.line);
      // A new order counts as an edit even if the user changed nothing.
      if (changed) setModified();
      if (!check.ok) {
        markEnd(true);
        Tex_PNT[1]->setFocus();
        return;
      }
      if (modified()) {
        if (!save()) {
          platform::dialogs::msgBox(u"コメントを保存できませんでした。"_s + u'\n' + infoFile_);
          return;  // the editor stays open with the changes
        }
        // The player is handed the lines only after they are on disk, and only if it has this
        // video open.
        if (editsOpenVideo() && player_.memosSaved) player_.memosSaved(l);
      }
      close();
      return;
    }
    default:
      return;
  }
  setLines(l, select);
  setModified();
  afterListChange();
  // After adding or duplicating, typing can begin in the new line's text at once.
  if (index <= 1) Text1->setFocus();
}

void Form_TEX::afterListChange() {
  const bool selection = selected_ >= 0 && selected_ < List1->count();
  Frame1->setEnabled(selection);
  // Duplicating needs both a selection and room: the loop enables it by selection, and the last
  // line below takes that back when the list is full.
  for (int i = 1; i <= 4; ++i) Cmd_FNC[std::size_t(i)]->setEnabled(selection);
  const bool room = List1->count() < kMemoCapacity;
  Cmd_FNC[0]->setEnabled(room);
  if (!room || !selection) Cmd_FNC[1]->setEnabled(false);
}

// Only the drive part of the path is tested. The rows are written in the order they stand, so
// sorting and checking are left to the caller.
bool Form_TEX::save() {
  // Nothing is written to a medium that cannot take it; a failed write is reported.
  if (!common::Is_Writable(infoFile_.left(2))) return false;
  return common::playerinfo::writeMemos(infoFile_, program_, lines());
}

}  // namespace player
