/*
 * Edits the settings that choose what is played, a single file or a shuffled folder, and after how
 * many minutes the power goes off. The constructor only builds the controls; Form_Load must follow
 * to fill them from one section of the INI file. From then on each change of a path is checked at
 * once and shown by the box's colour, with a report line for the folder. Nothing is stored until
 * Cmd_OK_Click has accepted the minutes and written every key, so leaving the dialog another way
 * keeps the old settings.
 */
#include "player/windows/Form_SET.h"

#include "common/File_Manage.h"
#include "player/parts/FileList.h"
#include "player/parts/SaverSetup.h"
#include "player/windows/Controls.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/paths.h"

#include <QRegularExpression>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::Literals::StringLiterals;

namespace player {
namespace {

const QColor kMissing(255, 255, 192);  // light yellow: the file or folder does not exist

// Changes only the Base colour in a copy of the box's palette and sets it back, so its other
// colours stay.
void markMissing(QLineEdit* box, bool missing) {
  QPalette pal = box->palette();
  pal.setColor(QPalette::Base, missing ? kMissing : QColor(Qt::white));
  box->setPalette(pal);
}

}  // namespace

Form_SET::Form_SET(const QString& iniFile, const QString& section, const QString& helpFile,
                   bool mayPowerOff, QWidget* parent)
    : QDialog(parent), ini_(iniFile), section_(section), help_(helpFile) {
  setObjectName(u"Form_SET"_s);
  setWindowTitle(u"再生ファイルの設定"_s);
  setFixedSize(480, 400);
  const QString modes[2] = {u"指定ファイルを繰り返し再生"_s, u"指定フォルダのファイルをシャッフル再生"_s};
  const QString boxes[2] = {u"再生ファイル"_s, u"再生フォルダ"_s};
  // Index 0 is the file row and 1 the folder row, 62 pixels lower; the handlers and Form_Load rely
  // on this numbering.
  for (int i = 0; i < 2; ++i) {
    const QString n = QString::number(i);
    Opt_MODE[i] = new QRadioButton(modes[i], this);
    nameControl(Opt_MODE[i], u"Opt_MODE("_s + n + u')');
    Opt_MODE[i]->setGeometry(12, 10 + i * 62, 456, 22);
    // clicked is sent for the user's clicks but not for setChecked, so code that sets the mode
    // must call Opt_MODE_Click itself.
    connect(Opt_MODE[i], &QRadioButton::clicked, this, [this, i] { Opt_MODE_Click(i); });
    Tex_FILE[i] = new QLineEdit(this);
    nameControl(Tex_FILE[i], u"Tex_FILE("_s + n + u')', boxes[i]);
    Tex_FILE[i]->setGeometry(30, 34 + i * 62, 380, 24);
    Tex_FILE[i]->setAutoFillBackground(true);
    // textChanged also fires for setText, so a path chosen in a dialog is checked just like a
    // typed one.
    connect(Tex_FILE[i], &QLineEdit::textChanged, this, [this, i] { Tex_FILE_Change(i); });
    Cmd_DLG[i] = new QPushButton(u"..."_s, this);
    nameControl(Cmd_DLG[i], u"Cmd_DLG("_s + n + u')', boxes[i] + u"の指定"_s);
    Cmd_DLG[i]->setGeometry(416, 34 + i * 62, 52, 24);
    connect(Cmd_DLG[i], &QPushButton::clicked, this, [this, i] { Cmd_DLG_Click(i); });
  }
  Lab_MES = new QLabel(this);
  nameControl(Lab_MES, u"Lab_MES"_s, u"フォルダの状態"_s);
  Lab_MES->setGeometry(30, 122, 438, 20);
  Check_TMR = new QCheckBox(u"スクリーンセーバ開始から"_s, this);
  nameControl(Check_TMR, u"Check_TMR"_s);
  Check_TMR->setGeometry(12, 150, 190, 22);
  // When power-off is not allowed the box stays disabled and unchecked, and Form_Load does not
  // read its key.
  Check_TMR->setEnabled(mayPowerOff);
  connect(Check_TMR, &QCheckBox::clicked, this, &Form_SET::Check_TMR_Click);
  Tex_TMR = new QLineEdit(this);
  nameControl(Tex_TMR, u"Tex_TMR"_s, u"分"_s);
  Tex_TMR->setGeometry(204, 150, 50, 22);
  Label_TMR = new QLabel(u"分後に電源を切る。"_s, this);
  nameControl(Label_TMR, u"Label_TMR"_s);
  Label_TMR->setGeometry(260, 150, 208, 22);
  Label_TMR2 = new QLabel(
      u"放置しておくと電源を切る設定です。作業中のファイルがあると電源を切れないことがあります。"_s,
      this);
  nameControl(Label_TMR2, u"Label_TMR2"_s);
  Label_TMR2->setGeometry(30, 174, 438, 36);
  Label_TMR2->setWordWrap(true);
  Label_TMR2->hide();
  Tex_SETUMEI = new QPlainTextEdit(this);
  nameControl(Tex_SETUMEI, u"Tex_SETUMEI"_s, u"説明"_s);
  Tex_SETUMEI->setReadOnly(true);
  Tex_SETUMEI->setGeometry(12, 214, 456, 140);
  Cmd_OK = new QPushButton(u"OK"_s, this);
  nameControl(Cmd_OK, u"Cmd_OK"_s);
  Cmd_OK->setGeometry(368, 362, 100, 28);
  connect(Cmd_OK, &QPushButton::clicked, this, &Form_SET::Cmd_OK_Click);
}

void Form_SET::Form_Load() {
  auto read = [this](const QString& key) { return common::INI_Read(ini_, section_, key, 0); };
  // A missing or blank mode counts as 0, the single file; any value other than "0" selects the
  // folder.
  const int mode = read(u"mode"_s).trimmed() == u"0" || read(u"mode"_s).trimmed().isEmpty() ? 0 : 1;
  Opt_MODE[mode]->setChecked(true);
  Opt_MODE_Click(mode);
  Tex_FILE[0]->setText(read(u"file"_s));
  Tex_FILE[1]->setText(read(u"folder"_s));
  // Called directly because setText sends no signal when the text does not change: an empty
  // setting put into the still empty box would leave its colour and the folder report unset.
  Tex_FILE_Change(0);
  Tex_FILE_Change(1);
  if (Check_TMR->isEnabled()) Check_TMR->setChecked(read(u"poff"_s).trimmed() == u"1");
  Tex_TMR->setText(read(u"timer"_s));
  // setChecked does not send clicked, so the note's visibility is brought into line here.
  Check_TMR_Click();
  QFile f(platform::paths::toHost(help_));
  if (!help_.isEmpty() && f.open(QIODevice::ReadOnly)) {
    const QStringList lines =
        platform::codepage::fromCp932(f.readAll()).split(QRegularExpression(u"\r?\n"_s));
    Tex_SETUMEI->setPlainText(saver::saverHelp(lines));
  }
}

void Form_SET::Opt_MODE_Click(int index) {
  // The other row is disabled but keeps its text, and Cmd_OK_Click stores both paths whatever the
  // mode.
  for (int i = 0; i < 2; ++i) {
    Cmd_DLG[i]->setEnabled(i == index);
    Tex_FILE[i]->setEnabled(i == index);
  }
}

void Form_SET::Cmd_DLG_Click(int index) {
  if (index == 0) {
    platform::dialogs::FileRequest req;
    req.owner = this;
    req.title = u"再生ファイルの指定"_s;
    req.filter = videoDialogFilter(u"ビデオ(AVI)"_s);
    req.fileName = Tex_FILE[0]->text();
    // Without a result from the dialog the box keeps its text.
    if (const auto chosen = platform::dialogs::fileDialog(req)) Tex_FILE[0]->setText(chosen->file);
    return;
  }
  if (const auto folder = platform::dialogs::folderDialog(
          this, u"ﾋﾞﾃﾞｵﾌｧｲﾙの入っているﾌｫﾙﾀﾞを指定してください"_s, Tex_FILE[1]->text()))
    Tex_FILE[1]->setText(*folder);
}

void Form_SET::Tex_FILE_Change(int index) {
  const QString host = platform::paths::toHost(Tex_FILE[index]->text());
  if (index == 0) {
    // An empty path counts as missing, and so does a folder's path in the file box.
    markMissing(Tex_FILE[0], host.isEmpty() || !QFileInfo(host).isFile());
    return;
  }
  const bool exists = !host.isEmpty() && QFileInfo(host).isDir();
  markMissing(Tex_FILE[1], !exists);
  QString folder = Tex_FILE[1]->text();
  // videosIn gets the folder with a closing backslash, "C:\V" as "C:\V\"; the text in the box is
  // not touched.
  if (!folder.endsWith(u'\\')) folder += u'\\';
  // The folder is searched only if it exists, and again at each change of the text.
  const int videos = exists ? int(videosIn(folder).size()) : 0;
  Lab_MES->setText(saver::folderReport(exists, videos));
}

void Form_SET::Check_TMR_Click() { Label_TMR2->setVisible(Check_TMR->isChecked()); }

void Form_SET::Cmd_OK_Click() {
  const QString fixed = saver::correctedPowerOffMinutes(Check_TMR->isChecked(), Tex_TMR->text());
  // A non-empty result is a corrected value. It goes into the box and nothing is saved yet, so the
  // user sees the new number and has to press OK again.
  if (!fixed.isEmpty()) {
    Tex_TMR->setText(fixed);
    Tex_TMR->setFocus();
    return;
  }
  const QList<std::pair<QString, QString>> keys = {
      {u"poff"_s, Check_TMR->isChecked() ? u"1"_s : u"0"_s},
      {u"timer"_s, Tex_TMR->text()},
      {u"mode"_s, Opt_MODE[0]->isChecked() ? u"0"_s : u"1"_s},
      {u"file"_s, Tex_FILE[0]->text()},
      {u"folder"_s, Tex_FILE[1]->text()}};
  // Keys are written one by one, and the first failure stops the loop with the dialog still open.
  // Those before it are already stored: if "mode" fails, "poff" and "timer" have their new values.
  for (const auto& [key, value] : keys) {
    if (!common::INI_Write_Text(ini_, section_, key, value)) {
      platform::dialogs::msgBox(u"『"_s + ini_ + u"』に書き込めませんでした"_s,
                                platform::dialogs::OkOnly, windowTitle());
      return;
    }
  }
  accept();
}

}  // namespace player
