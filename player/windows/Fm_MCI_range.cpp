// The A-B range: its buttons, labels, SAVE, the label menu and the marks on the position bar.
#include "common/File_Manage.h"
#include "platform/dialogs.h"
#include "platform/program.h"
#include "player/engine/Numbers.h"
#include "player/windows/Fm_MCI.h"
#include "player/windows/FmMciTexts.h"
#include "player/windows/Form_EDIT.h"

#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::Literals::StringLiterals;

namespace player {

using namespace fm_mci;

// Keeps the A-B range of the open video: it takes the two points from the playing position, shows
// them on labels and on the position bar, and stores them in the video's info file. The points
// live in range_; each handler changes it first, then redraws labels and bar from it, and passes
// new bounds to the engine when the play mode uses them. The label menu acts on the label noted at
// the last mouse release. The SAVE button does a second job: in macro mode it opens the macro
// editor.
void Fm_MCI::buildRangeControls() {
  const QString captions[] = {u"A"_s, u"B"_s};
  const QString tips[] = {text(kPointATip), text(kPointBTip)};
  const QString labelTips[] = {text(kPointAName), text(kPointBName)};
  Menu_Lab_AB = popupMenu(this, u"Menu_Lab_AB"_s,
                          {menuItem(RangeMenu::Cancel, text(kCancel)), menuItem(RangeMenu::Goto, text(kRangeGoto)),
                           menuItem(RangeMenu::Restore, text(kRangeRestore)),
                           menuItem(RangeMenu::Clear, text(kRangeClear))},
                          [this](const common::MenuItem& item) { Menu_Lab_AB_Click(item); });
  for (int i = 0; i < 2; ++i) {
    Cmd_AB[i] = new QPushButton(captions[i], this);
    nameControl(Cmd_AB[i], u"Cmd_AB(%1)"_s.arg(i));
    Cmd_AB[i]->setToolTip(tips[i]);
    connect(Cmd_AB[i], &QPushButton::clicked, this, [this, i] { Cmd_AB_Click(i); });
    Lab_AB[i] = new QLabel(this);
    nameControl(Lab_AB[i], u"Lab_AB(%1)"_s.arg(i), labelTips[i]);
    Lab_AB[i]->setToolTip(labelTips[i]);
    Lab_AB[i]->setFrameShape(QFrame::Panel);
    Lab_AB[i]->setFrameShadow(QFrame::Sunken);
  }
  Cmd_AB_SAVE = new QPushButton(text(kSaveRange), this);
  nameControl(Cmd_AB_SAVE, u"Cmd_AB_SAVE"_s);
  Cmd_AB_SAVE->setToolTip(text(kSaveRangeTip));
  Cmd_AB_SAVE->setEnabled(false);
  connect(Cmd_AB_SAVE, &QPushButton::clicked, this, [this] { Cmd_AB_SAVE_Click(); });
}

// A video opened: nothing marked; the stored range is shown, not used.
void Fm_MCI::showRangePoints(std::optional<qint32> a, std::optional<qint32> b) {
  // Options 2 and 3 play between the points, so a newly opened video falls back to option 0
  // instead of being confined to a range straight away.
  if (Opt_NEXT[2]->isChecked() || Opt_NEXT[3]->isChecked()) {
    choosePlayMode(0);
  }
  range_.load(play.length, a, b);
  showRangeLabels();
  if (!abSaveEdits_) Cmd_AB_SAVE->setEnabled(false);
  draw_pos_bar();
  if (!play.screenSaver && !play.thumbnail) Pic_POSP->setFocus();
}

void Fm_MCI::showRangeLabels() {
  // This local text hides the caption function of the same name inside the method. A point that is
  // not set gives an empty label.
  const auto text = [this](std::optional<qint32> f) {
    return f ? positionText(*f, play.frameRate, unit_) : QString();
  };
  Lab_AB[0]->setText(text(range_.a()));
  // An empty B is the last frame; the label says so once A is there.
  Lab_AB[1]->setText(range_.shown() ? text(range_.b().value_or(std::max(play.length - 1, 0)))
                                    : QString());
}

// Modes up to kRepeat get no bounds here. Their points wait in range_ until Opt_NEXT_Click hands
// playRange() to the engine with a new mode.
void Fm_MCI::useRange() {
  if (play.playMode <= kRepeat) return;
  const auto [from, to] = range_.playRange();
  pb_.setRange(from, to);
}

void Fm_MCI::Cmd_AB_Click(int index) {
  if (play.deviceState < kOpenStopped) return;
  const qint32 p = clampFrame(pb_.position(), play.length);
  if (index == 0) range_.setA(p);
  else range_.setB(p);
  // While this option is chosen, setting A also proposes the capture's file name, made from the
  // video's path with a BMP extension, frame p and a digit count taken from the length. Setting B
  // leaves the name alone.
  if (index == 0 && Opt_TMG[2]->isChecked())
    Tex_BMP->setText(Get_Numbered_Filename(
        common::Get_Chg_Filename_Ext(pb_.request().path, u"BMP"_s), p, seriesDigits(play.length)));
  useRange();
  showRangeLabels();
  draw_pos_bar();
  Cmd_AB_SAVE->setEnabled(true);
  Pic_POSP->setFocus();
}

void Fm_MCI::Cmd_AB_SAVE_Click() {
  if (play.deviceState < kOpenStopped) return;
  if (play.playMode == kMacro) {  // "EDIT": the picture stops and the macro editor opens
    if (Chk_PLAY->isChecked()) {
      // setChecked does not emit clicked, so the handler that stops playing has to be called by
      // hand.
      Chk_PLAY->setChecked(false);
      Chk_PLAY_Click();
    }
    macroEditor()->show();
    return;
  }
  const QString info = session.video.infoFile;
  if (!mediumWritable()) {
    platform::dialogs::msgBox(text(kCannotCreate).arg(info), platform::dialogs::OkOnly, text(kMediumReadOnly));
    return;
  }
  if (!range_.shown()) {
    platform::dialogs::msgBox(text(kNoRange));
    return;
  }
  // A failed write returns before the button is disabled, so the points stay in range_ and the
  // user can try again.
  if (!saveRange(info, platform::programBaseName(), range_)) {
    platform::dialogs::msgBox(text(kCannotCreate).arg(info), platform::dialogs::OkOnly, text(kMediumReadOnly));
    return;
  }
  Cmd_AB_SAVE->setEnabled(false);
  // The info file now holds a range, so the two range options are coloured at once. The shuffle
  // and macro flags repeat what was last shown.
  colourPlayModes(shuffleListShown_, true, macroFileShown_);
  draw_pos_bar();
  Pic_POSP->setFocus();
}

void Fm_MCI::Lab_AB_MouseUp(int index, Qt::MouseButton button) {
  // Noted for every button, before the menu opens: popup returns immediately, and the later choice
  // reads abLabel_ to tell A from B.
  abLabel_ = index;
  if (button == Qt::RightButton) Menu_Lab_AB->popup(QCursor::pos());
}

void Fm_MCI::Menu_Lab_AB_Click(const common::MenuItem& item) {
  const QString info = session.video.infoFile;
  const QString program = platform::programBaseName();
  switch (RangeMenu(item.id)) {
    case RangeMenu::Cancel:
      break;
    case RangeMenu::Goto: {
      const auto point = abLabel_ == 0 ? range_.a() : range_.b();
      if (play.deviceState >= kOpenStopped && range_.shown()) {
        pauseForStep();
        // An empty B stands for the last frame: with 300 frames the seek goes to 299. Playing is
        // paused first, so the picture stays at the point.
        pb_.seekTo(point.value_or(play.length - 1));
      }
      break;
    }
    case RangeMenu::Restore: {
      const StoredRange stored = readStoredRange(info, program);
      range_.restore(stored.start, stored.stop);
      useRange();
      showRangeLabels();
      break;
    }
    case RangeMenu::Clear:
      range_.clear();
      // The bounds open to the whole video in every mode, 0 to 299 for 300 frames. The max keeps
      // the end at 0 when the length is 0.
      pb_.setRange(0, std::max(play.length - 1, 0));
      showRangeLabels();
      // Only an existing info file on a medium that can be written is changed.
      if (mediumWritable() && !clearStoredRange(info, program))
        platform::dialogs::msgBox(text(kCannotCreate).arg(info), platform::dialogs::OkOnly, text(kMediumReadOnly));
      break;
    default:
      platform::dialogs::msgBox(text(kMenuMismatch).arg(item.caption));
      break;
  }
  draw_pos_bar();
  if (!abSaveEdits_) Cmd_AB_SAVE->setEnabled(false);
}

// Only asks for a repaint; TransportInput catches the paint event and calls paintPositionBar.
// Several requests in one pass of the event loop become one painting.
void Fm_MCI::draw_pos_bar() { Pic_POS->update(); }

// The groove, the stored range (light red) and the current range (white) on the bar.
void Fm_MCI::paintPositionBar() {
  QPainter g(Pic_POS);
  const int w = Pic_POS->width();
  const int bw = barWidth();
  const qint32 frames = play.length;
  g.fillRect(Pic_POS->rect(), palette().color(QPalette::Button));
  g.fillRect(QRect(QPoint(6, 4), QPoint(w - 6, 7)), Qt::black);
  g.setPen(Qt::white);
  g.drawLine(6, 8, w - 6, 8);
  g.drawLine(w - 6, 4, w - 6, 9);
  if (barMark_) {
    const int x = *barMark_;
    g.setPen(Qt::black);
    g.drawLine(x, 0, x, 5);
    g.drawLine(x, 8, x, 15);
    g.setPen(Qt::white);
    g.drawLine(x + 1, 0, x + 1, 5);
    g.drawLine(x + 1, 8, x + 1, 15);
  }
  if (!range_.shown() || frames <= 0) return;
  // Read from the file at each painting, so the red line shows what is saved while the white one
  // shows range_, even when the two differ.
  const StoredRange stored = readStoredRange(session.video.infoFile, platform::programBaseName());
  // The thumb is 12 wide and its left edge sits at barAtFrame, so adding 6 puts a mark under the
  // thumb's middle.
  const auto x = [&](qint32 f) { return 6 + barAtFrame(f, bw, frames); };
  if (stored.start) {
    g.setPen(QColor(255, 0, 0));
    g.drawLine(x(*stored.start), 6, x(stored.stop.value_or(frames - 1)), 6);
  }
  g.setPen(Qt::white);
  // a() may be dereferenced only because shown() was checked above. Row 5 lies beside the red row
  // 6, so neither line covers the other.
  g.drawLine(x(*range_.a()), 5, x(range_.b().value_or(frames - 1)), 5);
}

}  // namespace player
