// The catalog's settings window: its controls, the list and colour editing, and "ＯＫ".
#include "catalog/windows/Form_SET.h"

#include "catalog/logic/Options.h"
#include "catalog/windows/Canvas.h"
#include "catalog/logic/CatalogModel.h"
#include "catalog/logic/MainWindow.h"
#include "common/VideoTypes.h"
#include "common/File_Manage.h"
#include "common/Rot_sub.h"
#include "common/Text_List_Box_Manage.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/program.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <climits>

using namespace Qt::Literals::StringLiterals;

namespace catalog {
namespace {

using platform::dialogs::msgBox;

// The colour value holds red in its lowest byte, then green, then blue, the order HScroll1_Change
// packs. 0xFF8000 therefore gives QColor(0, 128, 255), not an orange.
QColor fromRgbValue(int32_t v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); }

// The button starts disabled. showList and Tex_Change enable it once the list it works on allows
// the action.
QPushButton* button(QWidget* parent, const QString& caption, const QString& name) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setEnabled(false);
  return b;
}

// The seal shown in the corner: the program's initial in a red ring.
QPixmap seal() {
  // The ring is drawn in a 32-pixel box set 2 pixels in. Half of the 2.5-pixel pen falls outside
  // that box, so 0.75 pixels stay free at the edge and the ring isn't clipped.
  QPixmap p(36, 36);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(QColor(200, 30, 30), 2.5));
  g.drawEllipse(QRectF(2, 2, 32, 32));
  QFont f = g.font();
  f.setPixelSize(18);
  f.setBold(true);
  g.setFont(f);
  g.setPen(QColor(200, 30, 30));
  g.drawText(QRect(0, 0, 36, 36), Qt::AlignCenter, u"O"_s);
  return p;
}

}  // namespace

// Creates and places the controls but fills in no settings; Form_Load does that and also lays out
// Frame4, whose boxes depend on the drives found.
Form_SET::Form_SET(QWidget* parent, CatalogModel& model, MainWindow& main)
    : QWidget(parent, Qt::Window), model_(model), main_(main) {
  setObjectName(u"Form_SET"_s);
  setWindowTitle(u"設定"_s);
  // close() also disposes of the window, with either button, so a pointer to it must not be used
  // after that.
  setAttribute(Qt::WA_DeleteOnClose);
  // Boxes and options answer toggled, not clicked: one ticked by the keyboard, the
  // accessibility bus or the program acts as a click does.
  buildLists();
  buildColours();
  buildMonitor();
  buildRest();
  // Comes last because it places controls that the four build steps create.
  layOut();
}

// Index 0 is the mark list and index 1 the comment list, in the frames, boxes, buttons and lists_
// alike. The handlers get that index through their lambdas, so one set of methods serves both
// lists.
void Form_SET::buildLists() {
  Frame1 = new QGroupBox(u"マーク"_s, this);
  Frame1->setObjectName(u"Frame1"_s);
  Frame2 = new QGroupBox(u"コメント"_s, this);
  Frame2->setObjectName(u"Frame2"_s);
  QGroupBox* frames[2] = {Frame1, Frame2};
  const QString names[2] = {u"マークの一覧"_s, u"コメントの一覧"_s};
  const QString texts[2] = {u"追加するマーク"_s, u"追加するコメント"_s};
  for (int i = 0; i < 2; ++i) {
    List[i] = new QListWidget(frames[i]);
    List[i]->setObjectName(u"List(%1)"_s.arg(i));
    List[i]->setAccessibleName(names[i]);
    connect(List[i], &QListWidget::currentRowChanged, this, [this, i] {
      if (focusing_) {
        // Focus alone makes the first item current: that is no choice of the user's.
        focusing_ = false;
        // Puts the row back to what the list holds as selected. The flag has to be cleared before
        // this call: showList changes the current row itself, and with the flag still set that
        // signal would lead straight back here.
        showList(i);
      } else if (!loading_) {
        List_Click(i);
      }
    });
    // The filter reports the moment a list takes the focus, which sets focusing_ for the handler
    // above.
    List[i]->installEventFilter(this);
    Tex[i] = new QLineEdit(frames[i]);
    Tex[i]->setObjectName(u"Tex(%1)"_s.arg(i));
    Tex[i]->setAccessibleName(texts[i]);
    connect(Tex[i], &QLineEdit::textChanged, this, [this, i] { Tex_Change(i); });
    Cmd_ADD[i] = button(frames[i], u"追加"_s, u"Cmd_ADD(%1)"_s.arg(i));
    Cmd_DEL[i] = button(frames[i], u"削除"_s, u"Cmd_DEL(%1)"_s.arg(i));
    Cmd_UP[i] = button(frames[i], u"↑"_s, u"Cmd_UP(%1)"_s.arg(i));
    Cmd_DWN[i] = button(frames[i], u"↓"_s, u"Cmd_DWN(%1)"_s.arg(i));
    connect(Cmd_ADD[i], &QPushButton::clicked, this, [this, i] { Cmd_ADD_Click(i); });
    connect(Cmd_DEL[i], &QPushButton::clicked, this, [this, i] { Cmd_DEL_Click(i); });
    connect(Cmd_UP[i], &QPushButton::clicked, this, [this, i] { Cmd_UP_Click(i); });
    connect(Cmd_DWN[i], &QPushButton::clicked, this, [this, i] { Cmd_DWN_Click(i); });
  }
  // The third button of Cmd_ADD has no list of its own: it replaces the selected comment, so
  // Cmd_ADD_Click treats index 2 as a change to lists_[1].
  Cmd_ADD[2] = button(Frame2, u"変更"_s, u"Cmd_ADD(2)"_s);
  connect(Cmd_ADD[2], &QPushButton::clicked, this, [this] { Cmd_ADD_Click(2); });
  for (int i = 0; i < 2; ++i) {
    auto* g = new QGridLayout(frames[i]);
    // The list covers rows 0 to 4 of column 0, beside the buttons in rows 0 to 3, which leaves row
    // 5 for the entry box and its add button.
    g->addWidget(List[i], 0, 0, 5, 1);
    g->addWidget(Cmd_UP[i], 0, 1);
    g->addWidget(Cmd_DWN[i], 1, 1);
    g->addWidget(Cmd_DEL[i], 2, 1);
    if (i == 1) g->addWidget(Cmd_ADD[2], 3, 1);
    g->addWidget(Tex[i], 5, 0);
    g->addWidget(Cmd_ADD[i], 5, 1);
  }
  List[0]->setMaximumWidth(60);
  Tex[0]->setMaximumWidth(60);
}

void Form_SET::buildColours() {
  Frame3 = new QGroupBox(u"タイトル"_s, this);
  Frame3->setObjectName(u"Frame3"_s);
  const QString captions[3] = {u"ファイル名"_s, u"時間ｻｲｽﾞﾊﾞｰ"_s, u"ﾌｧｲﾙｻｲｽﾞﾊﾞｰ"_s};
  const QString tips[3] = {u"ファイル名の表示色を右のｽﾗｲﾀﾞｰで変更する"_s, u"時間ｻｲｽﾞﾊﾞｰ表示色を右のｽﾗｲﾀﾞｰで変更する"_s,
                           u"ﾌｧｲﾙｻｲｽﾞﾊﾞｰ表示色を右のｽﾗｲﾀﾞｰで変更する"_s};
  const QString parts[3] = {u"R:"_s, u"G:"_s, u"B:"_s};
  const QString partNames[3] = {u"赤"_s, u"緑"_s, u"青"_s};
  auto* g = new QGridLayout(Frame3);
  for (int i = 0; i < 3; ++i) {
    Option1[i] = new QRadioButton(captions[i], Frame3);
    Option1[i]->setObjectName(u"Option1(%1)"_s.arg(i));
    Option1[i]->setToolTip(tips[i]);
    // Switching options emits toggled from both the old and the new one. Acting on the old one too
    // would load its colour into the scroll bars while the new option is already ticked, and store
    // it as the new option's colour.
    connect(Option1[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) Option1_Click(i);
    });
    Label1[i] = new QLabel(parts[i], Frame3);
    Label1[i]->setObjectName(u"Label1(%1)"_s.arg(i));
    // Reserves room for a three-digit value, so the scroll bars don't shift as the numbers grow.
    Label1[i]->setMinimumWidth(Label1[i]->fontMetrics().horizontalAdvance(u"G:255"_s) + 4);
    HScroll1[i] = new QScrollBar(Qt::Horizontal, Frame3);
    HScroll1[i]->setObjectName(u"HScroll1(%1)"_s.arg(i));
    HScroll1[i]->setAccessibleName(partNames[i]);
    // Keeps each part within one byte, which the packing in HScroll1_Change relies on.
    HScroll1[i]->setRange(0, 255);
    HScroll1[i]->setMinimumWidth(140);
    connect(HScroll1[i], &QScrollBar::valueChanged, this, [this, i] { HScroll1_Change(i); });
    g->addWidget(Option1[i], i, 0);
    g->addWidget(Label1[i], i, 1);
    g->addWidget(HScroll1[i], i, 2);
  }
  Picture1 = new Canvas(Frame3);
  Picture1->setObjectName(u"Picture1"_s);
  Picture1->setAccessibleName(u"見本"_s);
  Picture1->setFixedSize(120, 32);
  Picture1->setFocusPolicy(Qt::NoFocus);
  g->addWidget(Picture1, 3, 0, 1, 3, Qt::AlignLeft);
  // The order here is size first, then time, the reverse of the bar colours, where index 1 is time
  // and 2 is size. Form_Load and Cmd_OK_Click follow both orders.
  const QString barLabels[2] = {u"ﾌｧｲﾙｻｲｽﾞﾊﾞｰの長さ(MByte)"_s, u"時間ｻｲｽﾞﾊﾞｰの長さ(Sec)"_s};
  const QString barTips[2] = {u"バーの最大ＭByte"_s, u"バーの最大時間"_s};
  for (int i = 0; i < 2; ++i) {
    Label2[i] = new QLabel(barLabels[i], Frame3);
    Label2[i]->setObjectName(u"Label2(%1)"_s.arg(i));
    Tex_BAR[i] = new QLineEdit(Frame3);
    Tex_BAR[i]->setObjectName(u"Tex_BAR(%1)"_s.arg(i));
    Tex_BAR[i]->setAccessibleName(barLabels[i]);
    Tex_BAR[i]->setToolTip(barTips[i]);
    Tex_BAR[i]->setMaximumWidth(70);
    g->addWidget(Label2[i], 4 + i, 0, 1, 2);
    g->addWidget(Tex_BAR[i], 4 + i, 2, Qt::AlignLeft);
  }
}

void Form_SET::buildMonitor() {
  Frame4 = new QGroupBox(u"リムーバブルディスクの挿入チェック"_s, this);
  Frame4->setObjectName(u"Frame4"_s);
  Option2[0] = new QRadioButton(u"リムーバブルディスクを使用しない"_s, Frame4);
  Option2[0]->setToolTip(u"リムーバブルディスクの挿入チェックをしません"_s);
  // The leading blanks make room for Tex_TMR. fillDrives measures the same run of blanks to size
  // that box, so the two strings must change together.
  Option2[1] = new QRadioButton(u"        秒間隔でチェックする"_s, Frame4);
  Option2[1]->setToolTip(u"リムーバブルディスクの出し入れを認識します"_s);
  for (int i = 0; i < 2; ++i) {
    Option2[i]->setObjectName(u"Option2(%1)"_s.arg(i));
    connect(Option2[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) Option2_Click(i);
    });
  }
  // The seconds sit in the blanks at the start of the option's caption.
  Tex_TMR = new QLineEdit(Option2[1]);
  Tex_TMR->setObjectName(u"Tex_TMR"_s);
  Tex_TMR->setAccessibleName(u"秒"_s);
  Tex_TMR->setAlignment(Qt::AlignRight);
  Check2 = new QCheckBox(u"挿入で自動表示する"_s, Frame4);
  Check2->setObjectName(u"Check2"_s);
  Check2->setToolTip(u"登録済みのﾃﾞｨｽｸが挿入されたらそのｶﾀﾛｸﾞを表示します"_s);
}

void Form_SET::buildRest() {
  const QString starts[2] = {u"起動時に前回見たフォルダを表示"_s, u"ｽｸﾛｰﾙ位置も復元"_s};
  for (int i = 0; i < 2; ++i) {
    Check1[i] = new QCheckBox(starts[i], this);
    Check1[i]->setObjectName(u"Check1(%1)"_s.arg(i));
    connect(Check1[i], &QCheckBox::toggled, this, &Form_SET::Check1_Click);
  }
  Chk_DRG = new QCheckBox(u"ドラッグした時にコメントを付ける"_s, this);
  Chk_DRG->setObjectName(u"Chk_DRG"_s);
  Tex_DRG = new QLineEdit(this);
  Tex_DRG->setObjectName(u"Tex_DRG"_s);
  Tex_DRG->setAccessibleName(u"コメント"_s);
  Tex_DRG->setToolTip(u"ｺﾒﾝﾄに追加するﾃｷｽﾄ"_s);
  Cmd_DRG = new QPushButton(u"?"_s, this);
  Cmd_DRG->setObjectName(u"Cmd_DRG"_s);
  Cmd_DRG->setFixedWidth(28);
  connect(Cmd_DRG, &QPushButton::clicked, this, &Form_SET::Cmd_DRG_Click);
  Tex_TYP = new QLineEdit(this);
  Tex_TYP->setObjectName(u"Tex_TYP"_s);
  Tex_TYP->setAccessibleName(u"ビデオの種類"_s);
  Tex_TYP->setToolTip(u"扱うビデオの拡張子を空白で区切って指定（例：AVI MP4 MKV MOV WEBM TS）"_s);
  Combo_STP = new QComboBox(this);
  Combo_STP->setObjectName(u"Combo_STP"_s);
  Combo_STP->setAccessibleName(u"ストリップのコマ数"_s);
  Combo_STP->setToolTip(u"サムネイルと一緒に作る、ビデオ全体から等間隔に選んだコマの数"_s);
  // The number is stored as the item's data, and loading and saving go by that. The shown text can
  // differ from it, as the entry for 0 does.
  for (int n : options::kStripChoices) Combo_STP->addItem(n == 0 ? u"作らない"_s : QString::number(n), n);
  Cmd_OK[1] = new QPushButton(u"ＯＫ"_s, this);
  Cmd_OK[0] = new QPushButton(u"ｷｬﾝｾﾙ"_s, this);
  for (int i = 0; i < 2; ++i) {
    Cmd_OK[i]->setObjectName(u"Cmd_OK(%1)"_s.arg(i));
    connect(Cmd_OK[i], &QPushButton::clicked, this, [this, i] { Cmd_OK_Click(i); });
  }
  Img_HAN = new QLabel(this);
  Img_HAN->setObjectName(u"Img_HAN"_s);
  Img_HAN->setAccessibleName(u"版"_s);
  Img_HAN->setPixmap(seal());
  Img_HAN->setCursor(Qt::PointingHandCursor);
  // A QLabel has no clicked signal, so clicks on the seal are picked up in eventFilter.
  Img_HAN->installEventFilter(this);
}

void Form_SET::layOut() {
  auto* g = new QGridLayout(this);
  g->addWidget(Frame1, 0, 0, 3, 1);
  g->addWidget(Frame2, 0, 1, 3, 1);
  g->addWidget(Frame3, 0, 2);
  g->addWidget(Frame4, 1, 2);
  auto* rest = new QGridLayout;
  rest->addWidget(Check1[0], 0, 0, 1, 3);
  rest->addWidget(Check1[1], 1, 0, 1, 3);
  // Indents the comment row below its check box: its label starts in column 1, after these 18
  // pixels.
  rest->setColumnMinimumWidth(0, 18);
  rest->addWidget(Chk_DRG, 2, 0, 1, 3);
  rest->addWidget(new QLabel(u"コメント："_s, this), 3, 1);
  auto* drag = new QHBoxLayout;
  drag->addWidget(Tex_DRG);
  drag->addWidget(Cmd_DRG);
  rest->addLayout(drag, 3, 2);
  rest->addWidget(new QLabel(u"ビデオの種類："_s, this), 4, 0, 1, 2);
  rest->addWidget(Tex_TYP, 4, 2);
  rest->addWidget(new QLabel(u"ストリップのコマ数："_s, this), 5, 0, 1, 2);
  rest->addWidget(Combo_STP, 5, 2, Qt::AlignLeft);
  g->addLayout(rest, 2, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Img_HAN);
  buttons->addStretch();
  buttons->addWidget(Cmd_OK[1]);
  buttons->addWidget(Cmd_OK[0]);
  g->addLayout(buttons, 3, 0, 1, 3);
}

// Copies the current settings into the controls and the working copies, colours and lists_. Later
// edits change just those copies, which is why cancelling has nothing to undo. Run it once per
// window, since fillDrives appends to Chk_DRV.
void Form_SET::Form_Load() {
  loading_ = true;
  colours[0] = model_.bars.fileNameBarColor;
  colours[1] = model_.bars.timeSizeBarColor;
  colours[2] = model_.bars.fileSizeBarColor;
  Tex_BAR[0]->setText(QString::number(model_.bars.fileSizeBarMB));
  Tex_BAR[1]->setText(QString::number(model_.bars.timeSizeBarSec));
  lists_[0] = ChoiceList(ChoiceList::Marks, model_.marks);
  lists_[1] = ChoiceList(ChoiceList::Comments, model_.comments);
  Chk_DRG->setChecked(options::readDragComment());
  Tex_DRG->setText(options::readDragText());
  Tex_TYP->setText(common::videoTypesText(options::readVideoTypes()));
  // findData gives -1 for a stored number that isn't among the choices. The first choice is shown
  // then, not an empty box.
  Combo_STP->setCurrentIndex(std::max(0, Combo_STP->findData(options::readStripFrames())));
  loading_ = false;
  Option1[0]->setChecked(true);
  // Called outright as well, because setChecked emits nothing when the option is already ticked,
  // and the scroll bars and preview must be filled either way.
  Option1_Click(0);
  showList(0);
  showList(1);
  fillDrives();
  Check2->setChecked(model_.autoShow);
  // A negative value means neither box is ticked, 0 the folder alone, 1 the folder and the scroll
  // position. Cmd_OK_Click builds the same three values.
  const int restore = options::readRestorePosition();
  Check1[0]->setChecked(restore >= 0);
  Check1[1]->setChecked(restore == 1);
  // Needed for a negative value: both boxes then stay unticked, no toggled signal comes, and the
  // second box would remain enabled.
  Check1_Click();
}

// Makes the drive boxes, lays out Frame4 and sets the monitor option from the stored text.
void Form_SET::fillDrives() {
  // A copy of its own, so that letter i keeps belonging to box i until Cmd_OK_Click pairs them,
  // even if the model's letters change while the window is open.
  driveLetters = model_.drives.removableLetters;
  auto* g = new QGridLayout;
  g->addWidget(Option2[0], 0, 0, 1, 4);
  g->addWidget(Option2[1], 1, 0, 1, 4);
  // One box per removable drive, four to a row.
  for (qsizetype i = 0; i < driveLetters.size(); ++i) {
    const QString letter(driveLetters[i]);
    auto* box = new QCheckBox(common::Rot_Wide(letter) + u":("_s + common::Get_Drive_Kind(letter) + u")"_s, Frame4);
    box->setObjectName(u"Chk_DRV(%1)"_s.arg(i));
    box->setToolTip(u"使用しない場合はチェックを外します。"_s);
    box->setChecked(model_.drives.enabledRemovable.contains(driveLetters[i]));
    // Connected after the tick is set. Otherwise filling the boxes would run Chk_DRV_Click and
    // switch the monitor option before the stored one is read.
    connect(box, &QCheckBox::toggled, this, &Form_SET::Chk_DRV_Click);
    Chk_DRV << box;
    g->addWidget(box, 2 + int(i / 4), int(i % 4));
  }
  // Comes below the last row of boxes. With 5 drives the boxes fill rows 2 and 3, (5 + 3) / 4 is
  // 2, and this box goes to row 5.
  g->addWidget(Check2, 3 + int((driveLetters.size() + 3) / 4), 0, 1, 4);
  // QWidget::setLayout refuses a second layout, so an existing one has to go first; deleting a
  // null pointer does nothing.
  delete Frame4->layout();
  Frame4->setLayout(g);
  // The option's caption starts after its round indicator and the gap behind it; the seconds box
  // starts at the same place to cover the blanks.
  const int indent = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                     style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
  Tex_TMR->setGeometry(indent, 0, Option2[1]->fontMetrics().horizontalAdvance(u"        "_s) - 2,
                       Option2[1]->sizeHint().height());

  // Without removable drives the monitor is fixed at off and both options are greyed.
  // Option2_Click also greys the seconds box and the auto-show box.
  if (driveLetters.isEmpty()) {
    Frame4->setToolTip(u"このﾊﾟｿｺﾝにﾘﾑｰﾊﾞﾌﾞﾙﾄﾞﾗｲﾌﾞはありません"_s);
    Option2[0]->setChecked(true);
    Option2_Click(0);
    Option2[0]->setEnabled(false);
    Option2[1]->setEnabled(false);
    return;
  }
  const int stored = options::typedInRange(options::readMonitorText(), INT_MIN / 2, INT_MAX / 2, -1);
  // A stored 6 selects the monitor; 1, 0 and the fallback -1 leave it off.
  const int option = stored <= 1 ? 0 : 1;
  Option2[option]->setChecked(true);
  Option2_Click(option);
  // Comes after Option2_Click, which may have written its own -1 or 6 into the box.
  Tex_TMR->setText(QString::number(model_.removableIntervalSec));
}

// ---- colours ----

int Form_SET::selectedColour() const {
  for (int i = 0; i < 3; ++i)
    if (Option1[i]->isChecked()) return i;
  // Reached while no option is ticked. It keeps the result a valid index into colours.
  return 0;
}

// Loads a colour into the three scroll bars. loading_ holds back HScroll1_Change meanwhile;
// without it, the first bar to move would store the new red with the old green and blue, and the
// preview would show that mixture.
void Form_SET::Option1_Click(int index) {
  const int32_t v = colours[index];
  loading_ = true;
  HScroll1[0]->setValue(v & 0xFF);
  HScroll1[1]->setValue((v >> 8) & 0xFF);
  HScroll1[2]->setValue((v >> 16) & 0xFF);
  loading_ = false;
  // Renews all three labels, even for a bar whose value stayed the same and sent no signal. The
  // bars now agree, so what is stored back is the same colour.
  for (int i = 0; i < 3; ++i) HScroll1_Change(i);
}

void Form_SET::HScroll1_Change(int index) {
  const QString parts[3] = {u"R"_s, u"G"_s, u"B"_s};
  Label1[index]->setText(parts[index] + u":"_s + QString::number(HScroll1[index]->value()));
  if (loading_) return;
  // Packs the bars with red lowest: 200, 30 and 30 give 200 + 30 * 256 + 30 * 65536 = 1973960.
  // fromRgbValue takes it apart again.
  colours[selectedColour()] = HScroll1[0]->value() | (HScroll1[1]->value() << 8) | (HScroll1[2]->value() << 16);
  drawPreview();
}

// Paints the sample on black: the time bar in the upper half, the size bar in the lower, and the
// file name across them. At 120 by 32 the bars are 84 and 60 pixels long and 16 high.
void Form_SET::drawPreview() {
  Picture1->clear();
  QImage& pic = Picture1->picture();
  const int w = Picture1->width(), h = Picture1->height();
  QPainter p(&pic);
  p.fillRect(pic.rect(), Qt::black);
  p.fillRect(QRect(0, 0, int(w * 0.7), h / 2), fromRgbValue(colours[1]));
  // Taking h - h / 2 as the height gives the lower bar the spare row when the height is odd.
  p.fillRect(QRect(0, h / 2, int(w * 0.5), h - h / 2), fromRgbValue(colours[2]));
  QFont f = p.font();
  f.setPixelSize(12);
  p.setFont(f);
  p.setPen(fromRgbValue(colours[0]));
  // drawText takes the baseline, so the ascent is added to bring the top of the text to about one
  // pixel from the edge.
  p.drawText(QPoint(5, 1 + p.fontMetrics().ascent()), u"ファイル名"_s);
  Picture1->update();
}

// ---- the mark and comment lists ----

void Form_SET::showList(int index) {
  const ChoiceList& l = lists_[index];
  loading_ = true;
  List[index]->clear();
  List[index]->addItems(l.items());
  List[index]->setCurrentRow(l.selected());
  if (l.selected() < 0) List[index]->clearSelection();
  loading_ = false;
  // The add and change buttons depend on the list as well as on the typed text, so they are judged
  // again after each rebuild.
  Tex_Change(index);
  Cmd_DEL[index]->setEnabled(l.canDelete());
  Cmd_UP[index]->setEnabled(l.canMove());
  Cmd_DWN[index]->setEnabled(l.canMove());
}

// Passes the chosen row to the list first, as showList then displays whatever the list holds as
// selected. A comment is also copied into the entry box, where it can be edited and put back with
// Cmd_ADD(2).
void Form_SET::List_Click(int index) {
  const ChoiceList::Selected s = lists_[index].select(List[index]->currentRow());
  for (const QString& m : s.messages) msgBox(m);
  if (index == 1) Tex[1]->setText(s.text);
  showList(index);
}

void Form_SET::Tex_Change(int index) {
  Cmd_ADD[index]->setEnabled(lists_[index].canAdd(Tex[index]->text()));
  if (index == 1) Cmd_ADD[2]->setEnabled(lists_[1].canChange(Tex[1]->text()));
}

void Form_SET::Cmd_ADD_Click(int index) {
  if (index == 2) {
    // change returns a message when it refuses and an empty string otherwise. The list is shown
    // again in both cases.
    const QString refused = lists_[1].change(Tex[1]->text());
    if (!refused.isEmpty()) msgBox(refused);
    showList(1);
    return;
  }
  lists_[index].add(Tex[index]->text());
  showList(index);
}

void Form_SET::Cmd_DEL_Click(int index) {
  lists_[index].remove();
  showList(index);
}

void Form_SET::Cmd_UP_Click(int index) {
  lists_[index].up();
  showList(index);
}

void Form_SET::Cmd_DWN_Click(int index) {
  lists_[index].down();
  showList(index);
}

// ---- the removable-disk monitor and the start-up position ----

void Form_SET::Option2_Click(int index) {
  const bool on = index == 1;
  if (!on) Tex_TMR->setText(u"-1"_s);
  else if (options::typedInRange(Tex_TMR->text(), 2, INT_MAX / 2, 0) == 0) Tex_TMR->setText(u"6"_s);
  Tex_TMR->setEnabled(on);
  Check2->setEnabled(on);
  for (QCheckBox* box : Chk_DRV) box->setEnabled(on && !box->text().isEmpty());
}

// Makes the option follow the boxes: unticking the last one turns the monitor off, which greys the
// boxes until the second option is chosen again. Option2_Click is called directly because
// setChecked is silent when the option is already ticked.
void Form_SET::Chk_DRV_Click() {
  bool any = false;
  for (QCheckBox* box : Chk_DRV) any = any || box->isChecked();
  const int option = any ? 1 : 0;
  Option2[option]->setChecked(true);
  Option2_Click(option);
}

// The second box is greyed but keeps its tick. Cmd_OK_Click looks at the first box before it, so a
// greyed tick has no effect on the saved value.
void Form_SET::Check1_Click() { Check1[1]->setEnabled(Check1[0]->isChecked()); }

// ---- help, version, OK ----

void Form_SET::Cmd_DRG_Click() {
  // Beside the program, by its host path: the program folder may lie on no drive.
  const QString help = platform::programHostDir() + u'/' + platform::programBaseName() + u".txt"_s;
  common::Notepad_Goto_Host(help, u"■"_s, u"１０．ＣＤについて"_s, 1);
}

void Form_SET::Img_HAN_Click() { common::Open_Notepad_Host(common::App_INI_Host()); }

bool Form_SET::eventFilter(QObject* watched, QEvent* e) {
  // A filter runs before the list handles the event itself, so the flag is already up when the
  // list makes its first row current. The zero timer lowers it when control returns to the event
  // loop, for the case that no row changed, as in an empty list.
  if ((watched == List[0] || watched == List[1]) && e->type() == QEvent::FocusIn) {
    focusing_ = static_cast<QListWidget*>(watched)->currentRow() < 0;
    QTimer::singleShot(0, this, [this] { focusing_ = false; });
  }
  if (watched == Img_HAN) {
    // The tip is set before the label handles the event, so it is there the first time it is
    // shown.
    if (e->type() == QEvent::Enter || e->type() == QEvent::ToolTip)
      Img_HAN->setToolTip(platform::programBaseName() + u" Ver."_s + QStringLiteral(ORBELLE_VERSION));
    else if (e->type() == QEvent::MouseButtonRelease)
      Img_HAN_Click();
  }
  // Events are passed on after being looked at, so the lists and the label still behave as usual.
  return QWidget::eventFilter(watched, e);
}

// Both buttons are disabled first so that a second press can't start another round; each refusal
// enables them again and leaves the window open with its contents. The order is check, normalise,
// save, apply: the main window gets the values after they have been written.
void Form_SET::Cmd_OK_Click(int index) {
  Cmd_OK[0]->setEnabled(false);
  Cmd_OK[1]->setEnabled(false);
  if (index == 1) {
    options::Values v;
    // Starts from the model's bars so that fields not set here keep their values. The scales and
    // the seconds go in as typed, as texts.
    v.bars = model_.bars;
    v.bars.fileNameBarColor = colours[0];
    v.bars.timeSizeBarColor = colours[1];
    v.bars.fileSizeBarColor = colours[2];
    v.sizeScaleText = Tex_BAR[0]->text();
    v.timeScaleText = Tex_BAR[1]->text();
    v.marks = lists_[0].items();
    v.comments = lists_[1].items();
    v.monitor.on = Option2[1]->isChecked();
    v.monitor.intervalText = Tex_TMR->text();
    v.monitor.letters = driveLetters;
    // Collects the letters of the ticked boxes in order: with letters EFG and the first and third
    // ticked, the result is EG.
    for (qsizetype i = 0; i < Chk_DRV.size(); ++i)
      if (Chk_DRV[i]->isChecked()) v.monitor.checked += driveLetters[i];
    v.monitor.autoShow = Check2->isChecked();
    v.restorePosition = !Check1[0]->isChecked() ? -1 : Check1[1]->isChecked() ? 1 : 0;
    v.dragComment = Chk_DRG->isChecked();
    v.dragText = Tex_DRG->text();
    v.videoTypesText = Tex_TYP->text();
    v.stripFrames = Combo_STP->currentData().toInt();
    // Checked before anything is written, so a refused extension leaves the stored settings as
    // they were.
    if (const QStringList bad = options::refusedVideoTypes(v.videoTypesText); !bad.isEmpty()) {
      msgBox(u"『"_s + bad.join(u"』『"_s) + u"』は拡張子ではありません。\n拡張子（英数字8文字まで）を空白で区切って指定して下さい。"_s);
      Tex_TYP->setFocus();
      Cmd_OK[0]->setEnabled(true);
      Cmd_OK[1]->setEnabled(true);
      return;
    }
    const options::Saved saved = options::normalise(v, model_.drives.removableLetters, options::readEnabledFlags());
    if (!options::save(v, saved)) {
      msgBox(u"『"_s + platform::paths::shownPath(common::App_INI_Host()) + u"』または『"_s + options::kPlayerSection +
             u".ini』が書き込めません。"_s);
      Cmd_OK[0]->setEnabled(true);
      Cmd_OK[1]->setEnabled(true);
      return;
    }
    // Takes the window off the screen before the main window applies the values; close() below
    // then ends it, as it does for cancelling.
    hide();
    main_.applySettings(saved);
  }
  close();
}

}  // namespace catalog
