// The file information window: filling, the magnifier, the title drum, and the changes it makes
// to the video (name, date, read-only) and to the catalog's info file (comment, mark).
#include "catalog/windows/Form_INF.h"

#include "catalog/logic/Grid.h"
#include "catalog/logic/SideFiles.h"
#include "catalog/logic/VideoRename.h"
#include "catalog/windows/Canvas.h"
#include "catalog/logic/CatalogModel.h"
#include "catalog/logic/MainWindow.h"
#include "catalog/store/Thumbnails.h"
#include "common/VideoTypes.h"
#include "common/File_Manage.h"
#include "common/InfoFile.h"
#include "common/PlayerInfo.h"
#include "common/Key_Mouse_Manegemant.h"
#include "common/System.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/shell.h"
#include "platform/windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QtMath>
#include <QSignalBlocker>
#include <QPushButton>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace catalog {
namespace {

using platform::dialogs::msgBox;

constexpr int kMargin = 4;
// Two pixels more each way than the 320 by 240 at which Fill_Info draws the thumbnail.
constexpr int kPicW = 322, kPicH = 242;
// The strip: its frames across the picture's width, their times under them.
constexpr int kStripH = 76, kStripTimeH = 13;
constexpr int kTitleW = 168, kTitleH = 83;  // the title strip
const QColor kTitleTop(20, 30, 90), kTitleBottom(0, 110, 130);  // its sky
constexpr int kDrumBoxW = 65;               // the drum's box: 2.4 times the drum's radius
constexpr int kDrumTickMs = 50;
constexpr int kInfoLines = 7;               // the information text's six lines and one to spare
constexpr int kPlayerCloseMs = 5000;        // longest wait for the player to close

// Palette colours of the boxes.
constexpr int kGrey = 7, kYellow = 14, kWhite = 15;
// Any number other than kGrey and kYellow gives white.
QColor paletteColour(int n) {
  return n == kGrey ? QColor(192, 192, 192) : n == kYellow ? QColor(255, 255, 0) : QColor(255, 255, 255);
}

const QString kNoMedium = u"このﾒﾃﾞｨｱは外されています"_s;
const QString kNotWritable = u"このﾒﾃﾞｨｱは書き込みできません。"_s;
const QString kNoAttribute = u"このﾒﾃﾞｨｱは書き込みできません。属性の変更はできません。"_s;

// Handles window events until condition holds or timeoutMs have passed, looking every 50 ms.
void waitUntil(const std::function<bool()>& condition, int timeoutMs) {
  // Tested before the loop is entered, so a condition that already holds costs no wait. The
  // function does not report which of the two ended it: a caller that needs to know must test the
  // condition again.
  if (condition()) return;
  QEventLoop loop;
  QTimer look, limit;
  QObject::connect(&look, &QTimer::timeout, &loop, [&] {
    if (condition()) loop.quit();
  });
  QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
  look.start(50);
  limit.setSingleShot(true);
  limit.start(timeoutMs);
  loop.exec();
}

}  // namespace

Form_INF::Form_INF(QWidget* parent, CatalogModel& model, MainWindow& main)
    : QWidget(parent, Qt::Window), model_(model), main_(main) {
  setObjectName(u"Form_INF"_s);
  setWindowTitle(u"プロパティ"_s);
  setAttribute(Qt::WA_DeleteOnClose);  // the close box ends the window; the rest hide it
  setAttribute(Qt::WA_ShowWithoutActivating);
  setMouseTracking(true);
  // The order counts: layOut takes its row height from the finished name box and measures text in
  // Tex_INF, so the controls must exist first.
  buildControls();
  layOut();
  drawTitleStrip();
  // Another item pressed in the main window: the window, while shown, shows that one.
  connect(&model_, &CatalogModel::pressedChanged, this, [this] {
    // The comparison of paths keeps the window from filling itself again for the video it already
    // shows. rename() relies on this: it sets files_ before it calls setPressed, so both paths are
    // equal when the signal arrives here.
    const info::ItemFiles& p = model_.pressed();
    if (isVisible() && !model_.isBusy() && p.item >= 0 &&
        (p.thumbnail != files_.thumbnail || p.video != files_.video))
      open(p);
  });
}

// Creates the controls without placing them. The four buttons start disabled and are enabled by a
// change in the box of the same row: Tex_Change serves buttons 0 and 1, Combo1_Change serves 2 and
// 3.
void Form_INF::buildControls() {
  Pic = new Canvas(this);
  Pic->setObjectName(u"Pic"_s);
  Pic->setAccessibleName(u"サムネイル"_s);
  Pic->setMouseTracking(true);
  Pic->setFocusPolicy(Qt::NoFocus);
  // Mouse events of the picture, the strip and the title are handled in eventFilter, not in the
  // canvases.
  Pic->installEventFilter(this);
  Pic_STP = new Canvas(this);
  Pic_STP->setObjectName(u"Pic_STP"_s);
  Pic_STP->setAccessibleName(u"ストリップ"_s);
  Pic_STP->setFocusPolicy(Qt::NoFocus);
  Pic_STP->setMouseTracking(true);
  Pic_STP->installEventFilter(this);
  Pic_MUL = new Canvas(this);
  Pic_MUL->setObjectName(u"Pic_MUL"_s);
  Pic_MUL->setAccessibleName(u"拡大"_s);
  Pic_MUL->setAttribute(Qt::WA_TransparentForMouseEvents);  // a click on it reaches the picture
  Pic_MUL->hide();
  Pic_TTL = new Canvas(this);
  Pic_TTL->setObjectName(u"Pic_TTL"_s);
  Pic_TTL->setAccessibleName(u"タイトル"_s);
  Pic_TTL->setFocusPolicy(Qt::NoFocus);
  Pic_TTL->installEventFilter(this);
  Timer1 = new QTimer(this);
  Timer1->setObjectName(u"Timer1"_s);
  Timer1->setInterval(kDrumTickMs);
  connect(Timer1, &QTimer::timeout, this, &Form_INF::Timer1_Timer);

  const QString labels[4] = {u"名前："_s, u"日付："_s, u"ｺﾒﾝﾄ："_s, u"ﾏｰｸ："_s};
  for (int i = 0; i < 4; ++i) {
    Lab[i] = new QLabel(labels[i], this);
    Lab[i]->setObjectName(u"Lab(%1)"_s.arg(i));
    Cmd[i] = new QPushButton(i < 2 ? u"変更"_s : u"適用"_s, this);
    Cmd[i]->setObjectName(u"Cmd(%1)"_s.arg(i));
    Cmd[i]->setEnabled(false);
    // The index is captured by value, since the loop variable is gone when the button is clicked.
    connect(Cmd[i], &QPushButton::clicked, this, [this, i] { Cmd_Click(i); });
  }
  const QString boxes[2] = {u"名前"_s, u"日付"_s};
  for (int i = 0; i < 2; ++i) {
    Tex[i] = new QLineEdit(this);
    Tex[i]->setObjectName(u"Tex(%1)"_s.arg(i));
    Tex[i]->setAccessibleName(boxes[i]);
    Tex[i]->setAutoFillBackground(true);
    connect(Tex[i], &QLineEdit::textChanged, this, [this, i] { Tex_Change(i); });
    connect(Tex[i], &QLineEdit::returnPressed, this, [this, i] {
      // Return follows the button's state, so a name or date that Tex_Change found invalid cannot
      // be sent from the keyboard either.
      if (Cmd[i]->isEnabled()) Cmd_Click(i);
    });
  }
  Tex[1]->setToolTip(u"時分秒を省略すると00:00:00になります"_s);
  const QString combos[2] = {u"コメント"_s, u"マーク"_s};
  // The lists are read once, here. Form1::applySettings therefore drops the window when the
  // settings change, and the next opening builds one with the new lists.
  const QStringList lists[2] = {model_.comments, model_.marks};
  for (int i = 0; i < 2; ++i) {
    Combo1[i] = new QComboBox(this);
    Combo1[i]->setObjectName(u"Combo1(%1)"_s.arg(i));
    Combo1[i]->setAccessibleName(combos[i]);
    Combo1[i]->setEditable(true);
    // A typed text stays in the edit line and is not added to the list when Return is pressed.
    Combo1[i]->setInsertPolicy(QComboBox::NoInsert);
    // The empty first row lets a comment or mark be taken away, and gives findText a row for a
    // video that has no mark.
    Combo1[i]->addItem(QString());
    Combo1[i]->addItems(lists[i]);
    connect(Combo1[i], &QComboBox::editTextChanged, this, [this, i] { Combo1_Change(i); });
    // Choosing the row already shown changes no text, so editTextChanged alone would miss it.
    connect(Combo1[i], &QComboBox::activated, this, [this, i] { Combo1_Change(i); });
  }
  connect(Combo1[0]->lineEdit(), &QLineEdit::returnPressed, this, [this] {
    if (Cmd[2]->isEnabled()) Cmd_Click(2);
  });
  Check_RO = new QCheckBox(u"読み取り専用"_s, this);
  Check_RO->setObjectName(u"Check_RO"_s);
  // Any change of the box acts (a click, the keyboard, the accessibility bus); the window's
  // own settings of the box go through setReadOnlyState, which does not.
  connect(Check_RO, &QCheckBox::stateChanged, this, &Form_INF::Check_RO_Click);
  Cmd_SET = new QPushButton(u"ｺﾒﾝﾄ ﾘｽﾄ"_s, this);
  Cmd_SET->setObjectName(u"Cmd_SET"_s);
  connect(Cmd_SET, &QPushButton::clicked, this, &Form_INF::Cmd_SET_Click);
  Tex_INF = new QPlainTextEdit(this);
  Tex_INF->setObjectName(u"Tex_INF"_s);
  Tex_INF->setAccessibleName(u"情報"_s);
  Tex_INF->setReadOnly(true);
  Tex_INF->setLineWrapMode(QPlainTextEdit::NoWrap);
}

// Places everything from top to bottom in a fixed window. With a margin of 4 and a picture 322
// wide, right is 326 and x, where the boxes begin, is 48. The row height follows the line edit's
// size hint, so it changes with the font while the widths do not.
void Form_INF::layOut() {
  Pic->setGeometry(kMargin, kMargin, kPicW, kPicH);
  Pic_MUL->resize(80, 80);
  const int right = Pic->geometry().right() + 1;
  const int row = Tex[0]->sizeHint().height() + 3;
  const int x = kMargin + 44;
  // QRect::bottom() is the last row inside the rectangle: the picture ends at 4 + 242 - 1 = 245,
  // so the strip starts at 248 with two free rows between them.
  Pic_STP->setGeometry(kMargin, Pic->geometry().bottom() + 3, kPicW, kStripH);
  int y = Pic_STP->geometry().bottom() + 4;
  auto put = [](QWidget* w, int left, int top, int width, int height) { w->setGeometry(left, top, width, height); };
  const int h = row - 3;
  // Row 1: the name.
  put(Lab[0], kMargin, y, 44, h);
  // The name box runs from 48 for 326 - 60 - 48 = 218 pixels to 266, which leaves four before the
  // button at 270.
  put(Tex[0], x, y, right - 60 - x, h);
  put(Cmd[0], right - 56, y, 56, h);
  // Row 2: the date, with the title drum at the right from here down.
  y += row;
  put(Lab[1], kMargin, y, 44, h);
  put(Tex[1], x, y, 150, h);
  put(Cmd[1], x + 154, y, 50, h);
  // The drum begins at 326 - 65 = 261. The controls to its left must end before that: the date's
  // button ends at 48 + 154 + 50 = 252.
  put(Pic_TTL, right - kDrumBoxW, y + 2, kDrumBoxW, kTitleH);
  // Row 3: read-only.
  y += row;
  put(Check_RO, x, y, 150, h);
  // Rows 4 and 5: comment and mark.
  y += row;
  put(Lab[2], kMargin, y, 44, h);
  put(Combo1[0], x, y, 150, h);
  put(Cmd[2], x + 154, y, 50, h);
  y += row;
  put(Lab[3], kMargin, y, 44, h);
  put(Combo1[1], x, y, 60, h);
  put(Cmd[3], x + 64, y, 50, h);
  put(Cmd_SET, x + 118, y, 78, h);
  y += row;
  // The information box starts below the rows or below the drum, whichever reaches lower. With a
  // small font the rows may end first.
  y = std::max(y, Pic_TTL->geometry().bottom() + 4);
  const int infoHeight = infoBoxHeight();
  put(Tex_INF, kMargin, y, right - kMargin, infoHeight);
  setFixedSize(right + kMargin, y + infoHeight + kMargin);
}

// Measures by filling Tex_INF with sample lines and emptying it again, so it must run before
// Fill_Info has put the real text there.
int Form_INF::infoBoxHeight() {
  // The lines as the box lays them out: its text falls back to a Japanese font whose lines
  // are taller than those of the box's own font, whose metrics alone would cut the last line.
  QStringList sample;
  for (int i = 0; i < kInfoLines; ++i)
    sample << u"メディア： ﾘﾑｰﾊﾞﾌﾞﾙ、ｼﾘｱﾙNo. ビデオ：分秒 ﾌﾚｰﾑ/秒 オーディオ：ﾋﾞｯﾄ ｽﾃﾚｵ (ﾗｲﾄﾌﾟﾛﾃｸﾄ) gjpqy"_s;
  Tex_INF->setPlainText(sample.join(u'\n'));
  QTextDocument* doc = Tex_INF->document();
  qreal lines = 0;
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) lines += doc->documentLayout()->blockBoundingRect(b).height();
  Tex_INF->clear();
  // Rounded up, since a fraction of a pixel cut off would make the box scroll. The document margin
  // and the frame count twice, for top and bottom.
  return qCeil(lines + 2 * doc->documentMargin()) + 2 * Tex_INF->frameWidth();
}

// Draws the title once into an image that is kept. Timer1_Timer copies slices of it at each tick
// instead of drawing text again.
void Form_INF::drawTitleStrip() {
  Pic_TTLs = QImage(kTitleW, kTitleH, QImage::Format_RGB32);
  QPainter p(&Pic_TTLs);
  QLinearGradient sky(0, 0, 0, kTitleH);
  sky.setColorAt(0, kTitleTop);
  sky.setColorAt(1, kTitleBottom);
  p.fillRect(Pic_TTLs.rect(), sky);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  QFont f = font();
  // Pixel sizes, because the strip has a fixed size in pixels and a point size would grow with the
  // screen's resolution.
  f.setPixelSize(38);
  f.setBold(true);
  f.setItalic(true);
  p.setFont(f);
  const QRect title(0, 8, kTitleW, 48);
  // The half-transparent black copy, moved by two pixels, is the shadow and has to be drawn before
  // the title itself.
  p.setPen(QColor(0, 0, 0, 140));
  p.drawText(title.translated(2, 2), Qt::AlignCenter, u"Orbelle"_s);
  p.setPen(QColor(255, 230, 120));
  p.drawText(title, Qt::AlignCenter, u"Orbelle"_s);
  f.setPixelSize(12);
  f.setBold(false);
  f.setItalic(false);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 56, kTitleW, 20), Qt::AlignCenter, u"ビデオカタログ"_s);
  p.setPen(QPen(QColor(255, 230, 120), 2));
  p.drawLine(10, 57, kTitleW - 10, 57);
}

// ---- filling ----

void Form_INF::open(const info::ItemFiles& files) {
  // files_ has to be set first: Fill_Info reads it, and so does showEvent, which decides from it
  // whether the drum turns.
  files_ = files;
  Fill_Info();
  show();
  raise();
}

void Form_INF::setBox(QLineEdit* box, int colour, bool editable) {
  QPalette pal = box->palette();
  pal.setColor(QPalette::Base, paletteColour(colour));
  // The text colour is set along with the background, since a dark desktop theme would otherwise
  // put light text on white or yellow.
  pal.setColor(QPalette::Text, Qt::black);
  box->setPalette(pal);
  box->setReadOnly(!editable);
}

// Shows files_ in all the controls. It serves a new item as well as the state after a rename, so
// it must reset whatever an earlier item left behind, the buttons and colours included.
void Form_INF::Fill_Info() {
  // Setting the boxes below emits the same signals as typing. While loading_ is set, their
  // handlers return at once; without it, filling the window would test the medium for writing and
  // enable the buttons.
  loading_ = true;
  Pic_MUL->hide();
  QImageReader reader(platform::paths::toHost(files_.thumbnail));
  // The file's content decides the format, so a thumbnail whose extension does not match its data
  // is still read.
  reader.setDecideFormatFromContent(true);
  Pic_SRC = reader.read();
  Pic->clear();
  {
    QPainter p(&Pic->picture());
    // A missing or unreadable thumbnail leaves a black picture, not that of the item before.
    if (Pic_SRC.isNull()) p.fillRect(0, 0, 320, 240, Qt::black);
    else p.drawImage(QRect(0, 0, 320, 240), Pic_SRC);
  }
  Pic->update();
  Cmd[0]->setEnabled(false);
  Tex[0]->setText(files_.videoName());
  const bool present = files_.mediumPresent();
  setBox(Tex[0], present ? kWhite : kGrey, present);
  setBox(Tex[1], present ? kWhite : kGrey, present);
  const common::info::Info stored = common::info::read(files_.catalogInfo).info;
  drawStrip(stored.technical.framesPerSecond());
  // With the medium in, the time comes from the file itself; without it, the date stored in the
  // catalog is shown.
  Tex[1]->setText(present ? info::fileTimeText(files_.video) : stored.technical.date);
  Cmd[1]->setEnabled(false);
  Check_RO->setVisible(present);
  // A medium that is away counts as not read-only, and the file is not asked. The box is hidden
  // then anyway.
  setReadOnlyState(present && info::isReadOnly(files_.video) ? Qt::Checked : Qt::Unchecked);
  Combo1[0]->setEditText(stored.comment);
  Cmd[2]->setEnabled(false);
  const QString& mark = stored.mark;
  // A mark that is not in the list gives -1. Setting that index leaves no row chosen, and the
  // stored text is then put into the edit line, so an old mark stays visible after the list was
  // changed.
  const int at = Combo1[1]->findText(mark);
  Combo1[1]->setCurrentIndex(at);
  if (at < 0) Combo1[1]->setEditText(mark);
  Cmd[3]->setEnabled(false);
  loading_ = false;

  // At the first opening the window is not yet visible here; showEvent starts the timer then. This
  // line serves a window already on screen that changes to another item.
  if (present && isVisible()) Timer1->start();
  else if (!present) Timer1->stop();
  if (present) Pic_TTL->setToolTip(QString());
  else drawStillTitle();
  QString text = info::informationText(files_, model_.writeState);
  text.replace(u"\r\n"_s, u"\n"_s);
  Tex_INF->setPlainText(text.trimmed());
}

// Needs two things that agree: the frame numbers from the info file and a strip image that can be
// divided into that many tiles. If either fails, the strip shows a text instead.
void Form_INF::drawStrip(double framesPerSecond) {
  stripFrames = common::playerinfo::readStripFrames(files_.catalogInfo, common::playerinfo::kPlayerSection);
  QImage strip;
  for (const QString& path : store::thumbnails::stripsOf(files_.thumbnail)) {
    QImageReader reader(platform::paths::toHost(path));
    reader.setDecideFormatFromContent(true);
    strip = reader.read();
    // The first strip that can be read is taken; if none can, strip stays null.
    if (!strip.isNull()) break;
  }
  const int n = int(stripFrames.size());
  // Emptying the list also switches off clicks, as Pic_STP_Click returns when there are no frames.
  if (grid::stripTile(strip.size(), n, 0).isEmpty()) stripFrames.clear();
  Pic_STP->clear();
  QPainter p(&Pic_STP->picture());
  p.fillRect(Pic_STP->picture().rect(), Qt::black);
  QFont f = font();
  f.setPixelSize(10);
  p.setFont(f);
  p.setPen(Qt::white);
  if (stripFrames.isEmpty()) {
    p.drawText(Pic_STP->picture().rect(), Qt::AlignCenter, u"ストリップはありません"_s);
    Pic_STP->setToolTip(QString());
    Pic_STP->update();
    return;
  }
  const QRect first = grid::stripTile(strip.size(), n, 0);
  // Whole pixels per frame: 10 frames in 322 pixels give 32 each and leave 2 unused at the right.
  // n is not zero here, because an empty list has returned above.
  const int w = Pic_STP->width() / n;
  // Keeps the tile's proportions, but leaves room for the times: at most 76 - 13 = 63. A tile of
  // 160 by 120 at width 32 becomes 32 * 120 / 160 = 24 high.
  const int h = std::min(kStripH - kStripTimeH, w * first.height() / std::max(1, first.width()));
  // Each frame's time under it ("01:12" under an hour); where they do not fit, every other.
  QStringList times;
  int widest = 0;
  for (int i = 0; i < n; ++i) {
    // Drops the part before the first space and then a leading zero hour: "00:01:12" becomes
    // "01:12", while "01:01:12" stays as it is.
    QString t = grid::stripFrameText(i, n, stripFrames[i], framesPerSecond).section(u' ', 1);
    if (t.startsWith(u"00:"_s)) t = t.mid(3);
    widest = std::max(widest, p.fontMetrics().horizontalAdvance(t) + 2);
    times << t;
  }
  // One width is used for all the times, so the labels are either all shown or thinned evenly.
  // With every = 2 a label may spread over its own frame and the next.
  const int every = w < widest ? 2 : 1;
  for (int i = 0; i < n; ++i) {
    p.drawImage(QRect(i * w, 0, w, h), strip.copy(grid::stripTile(strip.size(), n, i)));
    if (i % every == 0)
      p.drawText(QRect(i * w + 1, h, w * every, kStripTimeH), Qt::AlignLeft | Qt::AlignVCenter, times[i]);
  }
  Pic_STP->setToolTip(files_.mediumPresent() ? u"クリックでこのコマから再生"_s : QString());
  Pic_STP->update();
}

void Form_INF::Pic_STP_Click(double x) {
  const int n = int(stripFrames.size());
  if (n == 0) return;
  if (!files_.mediumPresent()) {
    msgBox(kNoMedium);
    return;
  }
  // The width is rounded down to whole frames as in drawStrip, 322 / 10 * 10 = 320 for ten frames,
  // so the frame found is the one drawn under the pointer.
  const int i = grid::stripFrameAt(x, grid::Placement{0, 0, Pic_STP->width() / n * n, kStripH}, n);
  // A player that already shows this video is closed first, so that the new one, started at the
  // chosen frame, takes its place.
  closePlayer();
  if (!platform::shell::start(model_.paths.playerProgram, {u"/FRAME="_s + QString::number(stripFrames[i]), files_.video}))
    msgBox(u"プレーヤーが起動できません。"_s);
}

void Form_INF::drawStillTitle() {
  // The medium is away: the drum stands still and shows what the catalog knows of the video,
  // its name, in the title's colours; the tip holds the whole name.
  const QString name = files_.videoName();
  Pic_TTL->clear();
  {
    QPainter p(&Pic_TTL->picture());
    const QRect box = Pic_TTL->rect();
    QLinearGradient sky(0, 0, 0, box.height());
    sky.setColorAt(0, kTitleTop);
    sky.setColorAt(1, kTitleBottom);
    p.fillRect(box, sky);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f = font();
    f.setPixelSize(11);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(box.adjusted(3, 3, -3, -3), Qt::AlignCenter | Qt::TextWrapAnywhere, name);
  }
  Pic_TTL->update();
  Pic_TTL->setToolTip(name);
}

void Form_INF::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Resumes the drum that hideEvent stopped. Without the medium it stays still and keeps the
  // picture of drawStillTitle.
  if (files_.mediumPresent()) Timer1->start();
}

void Form_INF::hideEvent(QHideEvent* e) {
  Timer1->stop();  // the drum turns only while it can be seen
  QWidget::hideEvent(e);
}

// ---- the write test and the boxes ----

int16_t Form_INF::writeTest() {
  // The main window's write state belongs to the medium it shows; another medium is probed.
  const bool sameMedium = !model_.sel.videoFolder.isEmpty() &&
                          model_.sel.videoFolder.left(1).compare(files_.video.left(1), Qt::CaseInsensitive) == 0;
  // Another drive letter means another medium: the test starts from WriteUntested and its result
  // is not stored, or it would overwrite what the main window knows of its own disk.
  if (!sameMedium) return info::writeTest(WriteUntested, files_.video);
  // The known state goes in and the result is kept in the model, where the main window and the
  // information text use it too.
  model_.writeState = info::writeTest(model_.writeState, files_.video);
  return model_.writeState;
}

void Form_INF::Tex_Change(int index) {
  if (loading_) return;
  if (writeTest() == WriteProtected) {
    msgBox(kNotWritable);
    return;
  }
  const QString text = Tex[index]->text();
  // Index 0 is the name, 1 the date. An invalid text turns its box yellow and disables the button,
  // and the box stays editable so that typing can go on.
  const bool valid = index == 0 ? info::validNewName(text) : info::dateOf(text).isValid();
  setBox(Tex[index], valid ? kWhite : kYellow, true);
  Cmd[index]->setEnabled(valid);
}

void Form_INF::Combo1_Change(int index) {
  // The combos 0 and 1 belong to the buttons 2 and 3. Nothing is tested here; whether the text can
  // be stored shows when it is written.
  if (!loading_) Cmd[index + 2]->setEnabled(true);
}

void Form_INF::Cmd_Click(int index) {
  switch (index) {
    case 0: rename(); break;
    case 1: setDate(); break;
    case 2: applyComment(); break;
    case 3: applyMark(); break;
    default: break;
  }
}

// ---- the video's name, date and attribute ----

void Form_INF::closePlayer() {
  // The player is found by a title built from the video's present name, so this must be called
  // before files_ takes a new name.
  const common::WindowHandle h = common::Find_Wild_Window(QString(), playerTitlePattern(files_.videoName()));
  if (h == 0) return;
  common::Close_Window(h);
  // Waiting handles window events, so the user could start something else meanwhile. The busy mark
  // stops the main window's handlers that test it and the reopening on pressedChanged; disabling
  // this window stops its own buttons.
  CatalogModel::BusyScope busy(model_);
  setEnabled(false);
  // After five seconds the caller goes on even if the player is still open, and a change that then
  // fails is reported by the caller.
  waitUntil([h] { return !platform::windows::isWindow(h); }, kPlayerCloseMs);
  setEnabled(true);
}

// The tests come first and the first refusal ends the rename with no file touched: medium, write
// state, the name itself, other files of the same base name, and then the targets that already
// exist.
void Form_INF::rename() {
  if (!files_.mediumPresent()) {
    msgBox(kNoMedium);
    return;
  }
  if (writeTest() == WriteProtected) {
    msgBox(kNotWritable);
    return;
  }
  const QString newName = Tex[0]->text();
  if (!info::validNewName(newName)) {
    Tex[0]->setFocus();
    return;
  }
  // Asks about the old name's base, not the new one. The answer is the text to show, and empty
  // means that the rename may go on.
  if (const QString why = sameBaseRefusal(files_.sel.videoFolder, baseOf(files_.videoName())); !why.isEmpty()) {
    msgBox(why);
    return;
  }
  const RenamePlan plan = planRename(files_, newName);
  if (plan.videoConflict) {
    msgBox(u"指定のファイルは既に存在しています。"_s);
    return;
  }
  if (!plan.conflict.isEmpty()) {
    msgBox(u"『"_s + plan.conflict + u"』が既に存在しています。"_s);
    return;
  }
  Cmd[0]->setEnabled(false);
  Cmd[0]->repaint();
  // Before the files are renamed, as a player may hold the video open.
  closePlayer();
  const RenameOutcome done = renameVideo(files_, plan);
  // Taken over on failure too: the outcome carries the files as they are now named, and everything
  // below must work with those.
  files_ = done.files;
  if (!done.ok) {
    QString text = u"『"_s + done.failed + u"』の名前を変更できませんでした。"_s;
    if (!done.notUndone.isEmpty()) text += u"\n元の名前に戻せなかったファイル：\n"_s + done.notUndone.join(u'\n');
    msgBox(text);
  }
  if (model_.sel.catalogDir.compare(files_.sel.catalogDir, Qt::CaseInsensitive) == 0) {
    // The grid is redrawn before gridIndex is asked, since the video's item has to be looked up
    // under its new name.
    main_.redrawGrid();
    files_.item = gridIndex();
    // The main window's item menu acts on the video under its new name.
    if (files_.item >= 0) model_.setPressed(files_);
  }
  // Runs after a failure as well, so the name box goes back to the name the file really has.
  Fill_Info();
}

void Form_INF::setReadOnlyBox(bool ticked) {
  // The box is set without its signal and the handler is then called directly. The attribute is
  // therefore written once, even when the box already showed the wanted state and would have sent
  // no signal.
  setReadOnlyState(ticked ? Qt::Checked : Qt::Unchecked);
  Check_RO_Click();
}

void Form_INF::setReadOnlyState(Qt::CheckState state) {
  const QSignalBlocker quiet(Check_RO);
  // The third state is allowed only while the box is grey; left on, it would let clicks reach grey
  // on a writable medium.
  Check_RO->setTristate(state == Qt::PartiallyChecked);
  Check_RO->setCheckState(state);
}

void Form_INF::setDate() {
  if (!files_.mediumPresent()) return;
  const QDateTime wanted = info::dateOf(Tex[1]->text());
  if (!wanted.isValid()) {
    Tex[1]->setFocus();
    return;
  }
  Cmd[1]->setEnabled(false);
  Cmd[1]->repaint();
  closePlayer();
  // isHidden asks about the box itself. isVisible would also be false when the whole window is
  // hidden, and the attribute would then not be put back.
  const bool wasReadOnly = !Check_RO->isHidden() && Check_RO->checkState() == Qt::Checked;
  // A read-only file may refuse a new time, so the attribute is taken off for the change and set
  // again afterwards.
  if (wasReadOnly) setReadOnlyBox(false);
  common::Set_File_Time(files_.video, Tex[1]->text());
  loading_ = true;
  // The box gets the time read back from the file, not the text typed, and the test below compares
  // that with the wish. loading_ keeps Tex_Change out of it.
  Tex[1]->setText(info::fileTimeText(files_.video));
  loading_ = false;
  if (wasReadOnly) setReadOnlyBox(true);
  // What the file holds now (FAT keeps two-second steps).
  const QDateTime now = QDateTime::fromString(Tex[1]->text(), u"yyyy/MM/dd HH:mm:ss"_s);
  // A wish of 12:00:01 stored as 12:00:02 differs by one second and passes; a difference of three
  // is reported. A time that cannot be read back counts as failed.
  if (!now.isValid() || std::abs(now.secsTo(wanted)) > 2)
    msgBox(u"『"_s + files_.video + u"』の日付を変更できませんでした。"_s);
}

void Form_INF::Check_RO_Click() {
  if (loading_) return;
  if (writeTest() == WriteProtected) {
    msgBox(kNoAttribute);
    setReadOnlyState(Qt::PartiallyChecked);  // grey: nothing changes
    return;
  }
  const Qt::CheckState state = Check_RO->checkState();
  if (state == Qt::PartiallyChecked) return;
  const bool ok = info::setReadOnly(files_.video, state == Qt::Checked);
  // The tick follows the file, not the click: after a refused change the box shows the attribute
  // the file still has.
  setReadOnlyState(info::isReadOnly(files_.video) ? Qt::Checked : Qt::Unchecked);
  if (!ok) msgBox(u"『"_s + files_.video + u"』の属性を変更できませんでした。"_s);
}

// ---- comment and mark ----

bool Form_INF::written(const common::info::Written& result) {
  if (!result) msgBox(result.why);
  // Gives the result back after any message, so a caller can stop without reporting the error
  // again.
  return result.ok;
}

int Form_INF::gridIndex() const {
  // The main window may have moved to another folder while this window stayed open. -1 then keeps
  // redrawItem from drawing over an unrelated item.
  if (model_.sel.catalogDir.compare(files_.sel.catalogDir, Qt::CaseInsensitive) != 0) return -1;
  // Looked up by the thumbnail's base name, because a position remembered from the opening may
  // belong to another video after the grid was filled again.
  return model_.itemOf(store::thumbnails::baseOf(common::Get_Dir_or_Name(files_.thumbnail, u"F"_s)));
}

void Form_INF::redrawItem() {
  const int item = gridIndex();
  if (item >= 0) main_.redrawItem(item);
}

void Form_INF::applyComment() {
  // The button stays off after a failed write too, until the text is changed or chosen again.
  Cmd[2]->setEnabled(false);
  Cmd[2]->repaint();
  const QString comment = Combo1[0]->currentText();
  if (!written(common::info::writeComment(files_.catalogInfo, comment))) return;
  // Reached only when the comment was stored, so the grid does not show a text that the catalog
  // lacks.
  redrawItem();
  // A kept or master copy is protected against change.
  if ((comment == u"保存版"_s || comment == u"マスター"_s) && files_.mediumPresent()) setReadOnlyBox(true);
}

void Form_INF::applyMark() {
  Cmd[3]->setEnabled(false);
  Cmd[3]->repaint();
  // Unlike a comment, a mark has no effect on the video's read-only attribute.
  if (written(common::info::writeMark(files_.catalogInfo, Combo1[1]->currentText()))) redrawItem();
}

void Form_INF::Cmd_SET_Click() {
  main_.showSettingsWindow();
  // Hidden and not closed: closing would delete the window, because WA_DeleteOnClose is set.
  hide();
}

// ---- the magnifier and the title drum ----

void Form_INF::Pic_MouseMove(double x, double y) {
  const info::Magnifier m = info::magnifierAt(x, y);
  // The magnifier is a child of the window, not of the picture, so the picture's own position of
  // 4, 4 is added to the place found inside it.
  Pic_MUL->move(Pic->x() + m.left, Pic->y() + m.top);
  Pic_MUL->clear();
  {
    QPainter p(&Pic_MUL->picture());
    // A square of 30 pixels is stretched to 80, about 2.7 times. It is taken from the picture as
    // drawn, whose coordinates are those of the mouse, and not from the thumbnail file's own size.
    p.drawImage(QRect(0, 0, 80, 80), Pic->picture(), QRect(m.sx, m.sy, 30, 30));
  }
  Pic_MUL->update();
  Pic_MUL->show();
  Pic_MUL->raise();
}

void Form_INF::mouseMoveEvent(QMouseEvent* e) {
  // Mouse tracking is on, so this comes without a pressed button as soon as the pointer moves over
  // the window beside the picture.
  Pic_MUL->hide();
  QWidget::mouseMoveEvent(e);
}

void Form_INF::Timer1_Timer() {
  if (!isVisible()) return;
  const int W = Pic_TTLs.width(), H = Pic_TTLs.height();
  // The first tick prepares the drum and the later ones only draw and advance it. The setup waits
  // until here because it needs the title box at the size layOut gave it.
  if (!drum.started) {
    const int width = info::startDrum(drum, W, H, Pic_TTL->width(), Pic_TTL->height());
    // The strip's beginning repeats after its end, so that half a turn never runs off it.
    strip_ = QImage(W + W / 2, H, QImage::Format_RGB32);
    QPainter p(&strip_);
    p.drawImage(0, 0, Pic_TTLs);
    // With W = 168 the image is 252 wide: a view of half the strip, 84 pixels, that starts at 167
    // ends at 251 and still lies inside.
    p.drawImage(W, 0, Pic_TTLs, 0, 0, W / 2, H);
    Pic_TTL->resize(width, Pic_TTL->height());
  }
  Pic_TTL->clear();
  {
    QPainter p(&Pic_TTL->picture());
    // The background is painted anew at each tick, since the slices need not cover the whole box.
    p.fillRect(Pic_TTL->picture().rect(), palette().window());
    for (const info::Slice& s : info::drumSlices(drum))
      p.drawImage(QRect(s.dstX, drum.top, s.dstW, drum.H), strip_, QRect(s.srcX, 0, s.srcW, drum.H));
  }
  Pic_TTL->update();
  // Advanced after drawing, so the first picture shows the starting position.
  info::advanceDrum(drum);
}

void Form_INF::Pic_TTL_MouseDown(bool leftButton) {
  // A standing drum ignores clicks; its speed would otherwise change unseen and show when the
  // medium comes back.
  if (Timer1->isActive()) drum.speed = info::drumSpeedAfterClick(drum.speed, leftButton);
}

bool Form_INF::eventFilter(QObject* watched, QEvent* e) {
  if (watched == Pic) {
    if (e->type() == QEvent::MouseMove) {
      const QPointF at = static_cast<QMouseEvent*>(e)->position();
      Pic_MouseMove(at.x(), at.y());
      return true;  // not on to the window, which hides the magnifier
    } else if (e->type() == QEvent::MouseButtonPress) {
      // A press with any button on the picture puts the window away. It is kept, and the next item
      // opens it again.
      hide();
      return true;
    }
  } else if (watched == Pic_STP && e->type() == QEvent::MouseButtonPress) {
    // Only the left button plays. The other buttons are swallowed by the return below and do not
    // reach the window.
    if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) Pic_STP_Click(static_cast<QMouseEvent*>(e)->position().x());
    return true;
  } else if (watched == Pic_TTL && e->type() == QEvent::MouseButtonPress) {
    Pic_TTL_MouseDown(static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton);
    return true;
  }
  // Whatever was not handled above goes on to its control as usual.
  return QWidget::eventFilter(watched, e);
}

}  // namespace catalog
