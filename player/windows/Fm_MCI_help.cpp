// The help menu, on a right click on the window, the video area or the position: the manual's
// headings open the manual in the text editor there; the read-me picture; installing the
// player as the desktop's screen saver.
#include "common/System.h"
#include "common/Text_List_Box_Manage.h"
#include "player/parts/SaverSetup.h"
#include "player/windows/Fm_MCI.h"
#include "player/windows/ProgramFiles.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/program.h"
#include "player/parts/SaverInstall.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace player {
namespace {

// The player as the desktop starts it (QUORVIX, which chooses the half a command line needs),
// not the half that runs now: what other programs keep to start it again.
QString playerProgram() { return platform::programHostDir() + u'/' + platform::programBaseName(); }

// A copy that is checked: the target replaced, then compared with its source.
bool copyChecked(const QString& from, const QString& to) {
  QFile source(from);
  if (!source.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = source.readAll();
  QSaveFile target(to);
  if (!target.open(QIODevice::WriteOnly) || target.write(bytes) != bytes.size() || !target.commit())
    return false;
  QFile back(to);
  return back.open(QIODevice::ReadOnly) && back.readAll() == bytes;
}

}  // namespace

void Fm_MCI::buildHelpMenu() {
  startProgram = [](const QString& program, const QStringList& args) {
    return QProcess::startDetached(program, args);
  };
  Menu_Help = popupMenu(this, u"Menu_Help"_s,
                        {u"キャンセル"_s, u"ｽｸﾘﾝｾｰﾊﾞｲﾝｽﾄｰﾙ"_s, u"ReadMe.jpg"_s},
                        [this](const QString& c) { Menu_Help_Click(c); });
  for (QWidget* w : {static_cast<QWidget*>(this), Pic_BASE, static_cast<QWidget*>(Lab_POS)}) {
    w->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(w, &QWidget::customContextMenuRequested, this,
            [this, w](const QPoint& at) { showHelpMenu(w->mapToGlobal(at)); });
  }
}

void Fm_MCI::addHelpHeadings() {
  if (helpHeadingsAdded_) return;
  helpHeadingsAdded_ = true;
  const QString manual = programFile(u".txt"_s);
  QFile f(platform::paths::toHost(manual));
  if (!f.open(QIODevice::ReadOnly)) {
    platform::dialogs::msgBox(u"『"_s + platform::programBaseName() + u".txt』がありません。"_s);
    return;
  }
  Menu_Help->addSeparator();
  const QStringList lines =
      platform::codepage::fromCp932(f.readAll()).split(QRegularExpression(u"\r?\n"_s));
  for (const QString& heading : saver::headings(lines)) {
    QAction* a = Menu_Help->addAction(heading);
    connect(a, &QAction::triggered, this, [manual, heading] {
      common::Notepad_Goto(manual, u"■"_s, heading, 1);
    });
  }
}

void Fm_MCI::showHelpMenu(const QPoint& globalPos) {
  addHelpHeadings();
  Menu_Help->popup(globalPos);
}

void Fm_MCI::Menu_Help_Click(const QString& caption) {
  if (caption == u"キャンセル"_s) return;
  if (caption == u"ReadMe.jpg"_s) {
    QString picture = programFile(u".jpg"_s);
    if (!QFile::exists(platform::paths::toHost(picture)))
      picture = platform::paths::toWindows(platform::programHostDir() + u"/ReadMe.jpg"_s);
    if (common::Shell_Open(this, picture, QString()) <= 32)
      platform::dialogs::msgBox(u"『"_s + picture + u"』を開けません。"_s);
    return;
  }
  if (caption == u"ｽｸﾘﾝｾｰﾊﾞｲﾝｽﾄｰﾙ"_s) {
    installScreenSaver();
    return;
  }
  platform::dialogs::msgBox(u"ﾌﾟﾛｸﾞﾗﾑｴﾗｰ：ﾒﾆｭｰ名="_s + caption);
}

// The player becomes the xscreensaver hack "Quorvix": its entry in ~/.xscreensaver, the manual
// beside the saver's settings; then the saver's settings and ours.
void Fm_MCI::installScreenSaver() {
  const QString title = u"このｽｸﾘｰﾝｾｰﾊﾞｰをｲﾝｽﾄｰﾙしますか？"_s;
  if (platform::dialogs::msgBox(u"ビデオを再生するスクリーンセーバーです。"_s,
                                platform::dialogs::YesNo, title) != platform::dialogs::IdYes)
    return;
  const QString line = saver::entryLine(playerProgram());
  if (QStandardPaths::findExecutable(u"xscreensaver"_s).isEmpty()) {
    platform::dialogs::msgBox(
        u"xscreensaver がインストールされていません。\nインストール後、~/.xscreensaver の programs: に次の行を加えて下さい。\n\n"_s +
            line,
        platform::dialogs::OkOnly, title);
    return;
  }
  QStringList failed;
  const QString manual = platform::paths::toHost(programFile(u".txt"_s));
  const QString manualCopy = platform::paths::toHost(common::Get_Dir_Name(u"Windows"_s)) +
                             platform::programBaseName() + u".txt"_s;
  if (!copyChecked(manual, manualCopy)) failed << manualCopy;
  const QString settings = QDir::homePath() + u"/.xscreensaver"_s;
  QFile old(settings);
  QByteArray text;
  if (old.exists()) {
    if (old.open(QIODevice::ReadOnly)) text = old.readAll();
    else failed << settings;
  }
  if (!failed.contains(settings)) {
    const QByteArray updated = saver::withEntry(text, line);
    if (updated != text && !platform::files::replaceFile(settings, updated)) failed << settings;
  }
  if (!failed.isEmpty()) {
    platform::dialogs::msgBox(u"次のファイルを書き込めませんでした。\n"_s + failed.join(u'\n'),
                              platform::dialogs::OkOnly, title);
    return;
  }
  platform::dialogs::msgBox(u"ｽｸﾘｰﾝｾｰﾊﾞｰ『Quorvix』の設定をして下さい。"_s,
                            platform::dialogs::OkOnly, title);
  for (const QString& tool : {u"xscreensaver-settings"_s, u"xscreensaver-demo"_s}) {
    const QString found = QStandardPaths::findExecutable(tool);
    if (!found.isEmpty() && startProgram(found, {})) break;
  }
  startProgram(playerProgram(), {u"/C"_s});
}

}  // namespace player
