/*
 * Shows the macro text of one file in an editor window and writes it back on OK. Text comes in
 * through setMacroFile, which decodes code page 932 and turns CR LF into LF, and leaves through
 * saveAndHide, which reverses both. Key presses, mouse moves over the command captions and clicks
 * on the red label reach this window through eventFilter, which hands them to the matching
 * handler. Edits set modified_, which cancel reads to decide whether to ask before dropping them.
 * Closing by either button only hides the window, so the object and its text live on.
 */
#include "player/windows/Form_EDIT.h"

#include "common/File_Manage.h"
#include "common/Text_List_Box_Manage.h"
#include "player/engine/Numbers.h"
#include "player/engine/Settings.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/program.h"
#include "platform/qtservices.h"
#include "player/windows/Controls.h"
#include "player/windows/ProgramFiles.h"

#include <QHideEvent>
#include <QFile>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QTextBlock>

using namespace Qt::Literals::StringLiterals;

namespace player {

namespace {

// The settings hold the window place in units of 15 to the pixel: Form_Unload multiplies and
// Form_Load divides, so x = 100 is stored as 1500.
constexpr int kTwipsPerPixel = 15;
// paletteWord splits these captions at the ASCII comma, so no entry may contain one. The entries
// are also compared literally in Lab_CMD_RED_Click, so a changed spelling here must be changed
// there too.
const QStringList kPalette = {u"PLAY, SPEED, MESSAGE, LOOP, END LOOP, STOP"_s, u"VOLUME, EXIT"_s,
                              u"０,１,２,３,４,５,６,７,８,９,．,(SP),(BS)"_s};
const QString kHint = u"コマンド一覧からクリックして入力します。"_s;
// These commands take no argument, so a click ends the line after them instead of adding a space
// for a number.
const QStringList kWordsOnTheirOwnLine = {u"END LOOP"_s, u"EXIT"_s};

// The word of a palette caption around character c (from 1); empty on a comma.
QString paletteWord(const QString& caption, int c, int* start) {
  // Positions before the first or past the last character give an empty word, so the caller may
  // pass size + 1 for a mouse beyond the text.
  if (c < 1 || c > caption.size() || caption[c - 1] == u',') return {};
  // In "VOLUME, EXIT" with c = 9 the comma before is at 6, so left is 7; there is no comma after,
  // so right becomes 12. Skipping the blank moves left to 8, the word is "EXIT" and start is 8.
  // With no comma before, lastIndexOf gives -1 and left becomes 0.
  int left = int(caption.lastIndexOf(u',', c - 1)) + 1;
  int right = int(caption.indexOf(u',', c - 1));
  if (right < 0) right = int(caption.size());
  while (left < right && caption[left] == u' ') ++left;
  *start = left;
  return caption.mid(left, right - left).trimmed();
}

}  // namespace

// play is kept as a reference and must outlive the window. position is called anew for each
// insertion, so it yields the frame of that moment.
Form_EDIT::Form_EDIT(const PlaybackState& play, std::function<qint32()> position, QWidget* parent)
    : QWidget(parent, Qt::Window), play_(play), position_(std::move(position)) {
  setObjectName(u"Form_EDIT"_s);
  setWindowTitle(u"マクロの編集"_s);
  // Without tracking, Qt reports mouse moves only while a button is held, and the hover handling
  // needs them at other times. The captions below switch it on for the same reason.
  setMouseTracking(true);
  resize(560, 420);
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  setFont(fixed);  // text widths measured on the window match the palette

  Lab_FNAM = new QLabel(u"ﾏｸﾛﾌｧｲﾙ名"_s, this);
  nameControl(Lab_FNAM, u"Lab_FNAM"_s, {});
  Lab_FNAM->setGeometry(8, 4, 544, 20);
  Tex = new QPlainTextEdit(this);
  nameControl(Tex, u"Tex"_s, u"マクロ"_s);
  Tex->setGeometry(8, 28, 544, 220);
  Tex->installEventFilter(this);
  Label2 = new QLabel(u"ｺﾏﾝﾄﾞ一覧"_s, this);
  nameControl(Label2, u"Label2"_s, {});
  Label2->setGeometry(8, 254, 200, 18);
  for (int i = 0; i < 3; ++i) {
    Lab_CMD[i] = new QLabel(kPalette[i], this);
    nameControl(Lab_CMD[i], u"Lab_CMD(%1)"_s.arg(i), {});
    Lab_CMD[i]->setFont(fixed);
    Lab_CMD[i]->setMouseTracking(true);
    Lab_CMD[i]->setGeometry(8, 274 + 20 * i, 544, 18);
    Lab_CMD[i]->installEventFilter(this);
  }
  // One red label serves all three captions: Lab_CMD_MouseMove gives it the word and the place,
  // and a click reads the command back from its text.
  Lab_CMD_RED = new QLabel(this);
  nameControl(Lab_CMD_RED, u"Lab_CMD_RED"_s, u"選択中のｺﾏﾝﾄﾞ"_s);
  Lab_CMD_RED->setFont(fixed);
  Lab_CMD_RED->setStyleSheet(u"color: white; background: red;"_s);
  Lab_CMD_RED->setCursor(Qt::PointingHandCursor);
  Lab_CMD_RED->installEventFilter(this);
  Lab_CMD_RED->hide();
  Lab_SETU = new QLabel(kHint, this);
  nameControl(Lab_SETU, u"Lab_SETU"_s, {});
  Lab_SETU->setGeometry(8, 336, 380, 78);
  Lab_SETU->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Lab_SETU->setWordWrap(true);

  // index is both the slot in Cmd and the case in Cmd_Click. Slot 4 has no entry and stays null,
  // so a loop over the whole of Cmd would have to skip it.
  struct Button {
    int index;
    const char16_t* caption;
    const char16_t* tip;
  };
  static constexpr Button kButtons[] = {
      {0, u"HELP", u"マクロ説明"},
      {1, u"ｺﾒﾝﾄ ﾌﾞﾛｯｸ", u"現在行または選択された行をｺﾒﾝﾄとします"},
      {2, u"非ｺﾒﾝﾄ ﾌﾞﾛｯｸ", u"現在行または選択された行の『；』をとります"},
      {3, u"現在位置挿入", u"現在のﾌﾚｰﾑ位置をﾃｷｽﾄに挿入"},
      {5, u"OK", u"保存して閉じる"},
      {6, u"ｷｬﾝｾﾙ", u"保存せず閉じる"},
  };
  // The buttons fill two columns, at x 392 and 474, and y grows by 26 each time the left column
  // comes round again: 0 and 1 at 336, 2 and 3 at 362, 5 and 6 at 388.
  int x = 392;
  int y = 336;
  for (const Button& b : kButtons) {
    auto* button = new QPushButton(QString::fromUtf16(b.caption), this);
    nameControl(button, u"Cmd(%1)"_s.arg(b.index), {});
    button->setToolTip(QString::fromUtf16(b.tip));
    button->setGeometry(x, y, 78, 24);
    x = x == 392 ? 474 : 392;
    if (x == 392) y += 26;
    const int index = b.index;
    connect(button, &QPushButton::clicked, this, [this, index] { Cmd_Click(index); });
    Cmd[std::size_t(b.index)] = button;
  }
}

// ---- place and file ----

void Form_EDIT::Form_Load() {
  // The top is applied as stored, but a left that comes to 0 keeps the present x. Integer division
  // makes that true of any stored left from -14 to 14.
  const int top = int(settings::readNumber(settings::kEditTop)) / kTwipsPerPixel;
  const int left = int(settings::readNumber(settings::kEditLeft)) / kTwipsPerPixel;
  move(left != 0 ? left : x(), top);
}

void Form_EDIT::Form_Unload() {
  if (!platform::windowPlacesKnown()) return;  // the compositor's: the stored place stays
  settings::write(settings::kEditLeft, numberText(x() * kTwipsPerPixel));
  settings::write(settings::kEditTop, numberText(y() * kTwipsPerPixel));
}

// The place is kept whenever the window goes: OK, Cancel, its close box or the program's end.
void Form_EDIT::hideEvent(QHideEvent* event) {
  // Spontaneous hides come from the window system, for instance when the window is minimised; only
  // hides made by the program store the place.
  if (!event->spontaneous()) Form_Unload();
  QWidget::hideEvent(event);
}

// Only the first two characters, the drive part such as "C:", are tested. With no file set the
// answer is false, and cancel then closes without a question.
bool Form_EDIT::folderWritable() const {
  return !file_.isEmpty() && common::Is_Writable(file_.left(2));
}

void Form_EDIT::setMacroFile(const QString& file) {
  file_ = file;
  Lab_FNAM->setText(file.isEmpty() ? u"ﾏｸﾛﾌｧｲﾙ名"_s : file);
  modified_ = false;
  if (file.isEmpty()) return;
  QString text;
  const bool writable = folderWritable();
  // OK is the only way to save, so switching it off here is what protects a medium that cannot be
  // written.
  Cmd[5]->setEnabled(writable);
  // The notice becomes part of the text itself, ahead of the file's own lines. Both of its lines
  // start with ";" and so read as comments.
  if (!writable) text = u";注)マクロの保存はできません\r\n;(メディア書き込み不可)\r\n"_s;
  QFile f(platform::paths::toHost(file));
  const bool exists = common::File_Exists(file) && f.open(QIODevice::ReadOnly);
  if (exists)
    text += platform::codepage::fromCp932(f.readAll());
  else
    text += u";1ｶﾗﾑ目が『;』の時はｺﾒﾝﾄ\r\n"_s;
  // The text box works with single line feeds; saveAndHide puts the CR LF pairs back.
  text.replace(u"\r\n"_s, u"\n"_s);
  Tex->setPlainText(text);
  // The cursor is fetched after setPlainText, which resets it. An existing text gets the caret at
  // position 1, or 0 when it is empty; a new one gets it at the end, so typing goes on below the
  // starter comment.
  QTextCursor c = Tex->textCursor();
  if (exists)
    c.setPosition(std::min(1, int(text.size())));
  else
    c.movePosition(QTextCursor::End);
  Tex->setTextCursor(c);
}

// ---- what the runner asks ----

std::optional<int> Form_EDIT::selectedLine() const {
  if (!Tex->textCursor().hasSelection()) return std::nullopt;
  return common::Edit_Caret_Line(Tex);
}

void Form_EDIT::showRunningLine(int line) { common::Edit_Select_Line(Tex, line); }

void Form_EDIT::showCompileError(const macro::CompileError& error) {
  // Error lines count from 1 and editor lines from 0; a line of 0 is taken as the first one.
  const int line = std::max(0, error.line - 1);
  const int start = common::Edit_Line_Start(Tex, line);
  // When the line is not found the caret stays put, but the window still comes to the front.
  if (start >= 0) {
    // The column counts on the trimmed line: step over the line's leading blanks first.
    const QString text = common::Edit_Get_Line(Tex, line);
    int lead = 0;
    while (lead < text.size() && text[lead].isSpace()) ++lead;
    QTextCursor c = Tex->textCursor();
    // For "  PLAY x" starting at position 40 with column 3, the sum is 40 + 2 + 3 = 45, within the
    // line's end at 48. A column past the end is held at the end, so the caret cannot slip into
    // the next line.
    c.setPosition(std::min(start + lead + error.column, start + int(text.size())));
    Tex->setTextCursor(c);
  }
  show();
  raise();
  activateWindow();
  Tex->setFocus();
}

// Read-only stops typing, but the program can still move the selection to show the running line.
// HELP, OK and Cancel keep their state.
void Form_EDIT::setEditable(bool editable) {
  Tex->setReadOnly(!editable);
  for (QLabel* l : Lab_CMD) l->setEnabled(editable);
  Lab_CMD_RED->setEnabled(editable);
  if (!editable) Lab_CMD_RED->hide();
  for (int i = 1; i <= 3; ++i) Cmd[std::size_t(i)]->setEnabled(editable);
}

// ---- the palette ----

void Form_EDIT::Lab_CMD_MouseMove(int index, int x) {
  QLabel* label = Lab_CMD[std::size_t(index)];
  if (!label->isEnabled()) return;
  const QFontMetrics fm(label->font());
  // The character under the mouse, by the widths of the characters before it (a full-width
  // character is wider than a cell of the fixed-pitch font).
  const QString caption = label->text();
  // c ends as the first count of characters whose width exceeds x. With cells of 8 pixels and x =
  // 20, widths 8 and 16 pass and 24 does not, so c is 3. To the right of the text c is size + 1,
  // which gives no word.
  int c = 1;
  while (c <= caption.size() && fm.horizontalAdvance(caption.left(c)) <= x) ++c;
  int start = 0;
  const QString word = paletteWord(label->text(), c, &start);
  if (word.isEmpty()) {
    Lab_CMD_RED->hide();
    return;
  }
  Lab_CMD_RED->setText(word);
  Lab_CMD_RED->adjustSize();
  // start counts characters from 0, so the width of the text before it is the word's offset, and
  // the red label covers the word exactly.
  Lab_CMD_RED->move(label->x() + fm.horizontalAdvance(label->text().left(start)), label->y());
  Lab_CMD_RED->show();
  Lab_CMD_RED->raise();
  Lab_SETU->setText(macro::explanation(word, play_.length - 1));
}

// Text inserted at a cursor with a selection replaces that selection.
void Form_EDIT::insertText(const QString& text) {
  Tex->textCursor().insertText(text);
  modified_ = true;
}

void Form_EDIT::Lab_CMD_RED_Click() {
  const QString word = Lab_CMD_RED->text();
  const int line = common::Edit_Caret_Line(Tex);
  const int col = common::Edit_Caret_Column(Tex);
  const QString lineText = common::Edit_Get_Line(Tex, line);
  QTextCursor c = Tex->textCursor();
  bool isCommand = false;
  // Only an exact match with a command word takes the branch that builds whole lines; digits, the
  // point, (SP) and (BS) fall through to the editing below.
  for (const macro::Command& cmd : macro::commandTable()) isCommand |= word == QStringView(cmd.word);
  if (isCommand) {
    const bool ownLine = kWordsOnTheirOwnLine.contains(word);
    const QString text = word + (ownLine ? u"\n"_s : u" "_s);
    // An empty line takes the command in place. With the caret inside a line, the command goes on
    // a new line below, leaving that line whole. With the caret at column 0 of a filled line, it
    // goes on a new line above.
    if (lineText.isEmpty()) {
      c.insertText(text);
    } else if (col > 0) {
      c.movePosition(QTextCursor::EndOfBlock);
      c.insertText(u"\n"_s + word + (ownLine ? QString() : u" "_s));
    } else {
      c.movePosition(QTextCursor::StartOfBlock);
      c.insertText(text + (ownLine ? QString() : u"\n"_s));
      // The inserted text ends in a space and a line feed; one step left puts the caret between
      // them, ready for the argument.
      if (!ownLine) c.movePosition(QTextCursor::Left);
    }
    Tex->setTextCursor(c);
    modified_ = true;
    return;
  }
  // Digits and the like belong to an argument, so they are refused at the start of a line, where a
  // command stands.
  if (col == 0) return;
  static const QString kWide = u"０１２３４５６７８９"_s;
  if (word == u"(BS)") {
    if (lineText.isEmpty()) return;
    c.deletePreviousChar();
    modified_ = true;
    return;
  }
  QString text = word == u"．" ? u"."_s : word == u"(SP)" ? u" "_s : QString();
  // The place of a full-width digit in kWide is its value, so "３" at index 3 becomes the ASCII
  // character 3.
  if (kWide.contains(word)) text = QString(QChar(char16_t(u'0' + kWide.indexOf(word))));
  if (text.isEmpty()) return;
  // A space after the first number brings the next keyword with it: on "PLAY 10" it inserts " TO
  // ", giving "PLAY 10 TO ". The comparison is in upper case, so a line typed in small letters is
  // completed too.
  if (text == u" ") {
    const QString upper = lineText.trimmed().toUpper();
    if (upper.startsWith(u"PLAY") && !upper.contains(u"TO")) text += u"TO "_s;
    else if (upper.startsWith(u"STOP") && !upper.contains(u"AT")) text += u"AT "_s;
  }
  c.insertText(text);
  Tex->setTextCursor(c);
  modified_ = true;
}

// ---- keys ----

void Form_EDIT::Tex_KeyPress(QKeyEvent* event, bool& swallow) {
  if (Tex->isReadOnly()) return;
  modified_ = true;
  // The swallowed key makes eventFilter return true, so no tab character gets into the macro.
  if (event->key() == Qt::Key_Tab) {
    swallow = true;
    return;
  }
  if (event->text() != u" ") return;
  const QString line = common::Edit_Get_Line(Tex, common::Edit_Caret_Line(Tex));
  // This runs before the text box receives the key, so the typed space lands after the insertion:
  // "PLAY 100" becomes "PLAY 100 TO ". The space right after PLAY adds nothing, because the line
  // does not yet start with "PLAY " at that point.
  if (line.startsWith(u"PLAY ")) Tex->textCursor().insertText(u" TO"_s);
  else if (line.startsWith(u"STOP ")) Tex->textCursor().insertText(u" AT"_s);
}

bool Form_EDIT::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Tex && event->type() == QEvent::KeyPress) {
    bool swallow = false;
    Tex_KeyPress(static_cast<QKeyEvent*>(event), swallow);
    return swallow;
  }
  if (event->type() == QEvent::MouseMove) {
    for (int i = 0; i < 3; ++i)
      if (watched == Lab_CMD[std::size_t(i)])
        Lab_CMD_MouseMove(i, int(static_cast<QMouseEvent*>(event)->position().x()));
  }
  if (watched == Lab_CMD_RED && event->type() == QEvent::MouseButtonRelease) {
    Lab_CMD_RED_Click();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void Form_EDIT::mouseMoveEvent(QMouseEvent* event) {
  Form_MouseMove();
  QWidget::mouseMoveEvent(event);
}

// ---- buttons ----

void Form_EDIT::Cmd_Click(int index) {
  switch (index) {
    case 0: showHelp(); break;
    case 1: commentBlock(true); break;
    case 2: commentBlock(false); break;
    case 3: insertCurrentPosition(); break;
    case 5: saveAndHide(); break;
    case 6: cancel(); break;
    default: break;
  }
}

// The manual beside the program, as the help menu reads it.
void Form_EDIT::showHelp() {
  const QString manual = programFile(u".txt"_s);
  QFile f(platform::paths::toHost(manual));
  if (manual.isEmpty() || !f.open(QIODevice::ReadOnly)) {
    platform::dialogs::msgBox(u"『"_s + platform::programBaseName() + u".txt』がありません。"_s);
    return;
  }
  // The first line that starts with "■" and mentions macros is taken as the heading, and is passed
  // on without its mark. If there is none, the manual is opened with an empty heading.
  const QStringList lines = platform::codepage::fromCp932(f.readAll()).split(u'\n');
  for (QString line : lines) {
    if (line.endsWith(u'\r')) line.chop(1);
    if (line.startsWith(u"■") && line.contains(u"マクロ")) {
      common::Notepad_Goto(manual, u"■"_s, line.mid(1), 1);
      return;
    }
  }
  common::Notepad_Goto(manual, u"■"_s, QString(), 1);
}

void Form_EDIT::commentBlock(bool comment) {
  const QTextCursor sel = Tex->textCursor();
  const QTextBlock first = Tex->document()->findBlock(sel.selectionStart());
  QTextBlock last = Tex->document()->findBlock(sel.selectionEnd());
  // A selection that ends at the start of a line does not take that line.
  if (sel.hasSelection() && last.position() == sel.selectionEnd() && last != first)
    last = last.previous();
  QTextCursor c(Tex->document());
  // The edit block makes the whole change a single undo step.
  c.beginEditBlock();
  // Each block's position is read when its turn comes, since the characters added or removed above
  // have shifted it. Commenting skips lines that already have a ";", and uncommenting takes off
  // one, so ";;x" becomes ";x".
  for (QTextBlock b = first; b.isValid(); b = b.next()) {
    c.setPosition(b.position());
    if (comment && !b.text().startsWith(u';')) c.insertText(u";"_s);
    if (!comment && b.text().startsWith(u';')) c.deleteChar();
    if (b == last) break;
  }
  c.endEditBlock();
  // This drops the selection and leaves the caret at the start of the last line handled.
  c.setPosition(last.position());
  Tex->setTextCursor(c);
  Tex->setFocus();
  modified_ = true;
}

void Form_EDIT::insertCurrentPosition() {
  // Below this state nothing is inserted and position_ is not asked.
  if (play_.deviceState < kOpenStopped) return;
  const QString p = plainNumberText(position_());
  const QString line = common::Edit_Get_Line(Tex, common::Edit_Caret_Line(Tex));
  QString text = p;
  // At frame 120, "PLAY " becomes "PLAY 120 TO "; a second click at 300 then finds " TO " and
  // completes the line with "300" and a line feed. A selected number elsewhere is replaced without
  // a line feed, so its line is not split.
  if (line.startsWith(u"PLAY ") && !line.contains(u" TO ")) text += u" TO "_s;
  else if (line.startsWith(u"STOP ") && !line.contains(u" AT ")) text += u" AT "_s;
  else if (!Tex->textCursor().hasSelection()) text += u"\n"_s;
  insertText(text);
  Tex->setFocus();
}

void Form_EDIT::saveAndHide() {
  bool exists = false;
  // A blank text means no macro, so the file is deleted; if there was none, that counts as
  // success.
  if (Tex->toPlainText().trimmed().isEmpty()) {
    if (common::File_Exists(file_) && !common::Kill_File(file_)) {
      platform::dialogs::msgBox(u"『"_s + file_ + u"』を削除できません。"_s);
      return;
    }
  } else {
    QString text = Tex->toPlainText();
    text.replace(u"\n"_s, u"\r\n"_s);
    // On failure the window stays open and modified_ stays set, so the text is not lost.
    if (!platform::files::replaceFile(platform::paths::toHost(file_),
                                      platform::codepage::toCp932(text + u"\r\n"_s))) {
      platform::dialogs::msgBox(u"『"_s + file_ + u"』に保存できません。"_s);
      return;
    }
    exists = true;
  }
  // The callback may be unset. It runs only once the file on disk has reached its new state.
  if (onMacroFileChanged) onMacroFileChanged(exists);
  modified_ = false;
  hide();
}

void Form_EDIT::cancel() {
  if (folderWritable() && modified_) {
    // Any answer but Yes returns to the editor. Yes reloads the file, because the window is only
    // hidden and would otherwise show the dropped edits when it comes back.
    if (platform::dialogs::msgBox(u"変更を保存しなくてよいですか？"_s, platform::dialogs::YesNo) !=
        platform::dialogs::IdYes)
      return;
    setMacroFile(file_);
  }
  modified_ = false;
  hide();
}

}  // namespace player
