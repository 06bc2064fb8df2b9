/*
 * Gives the programs Windows-style system calls on top of the platform modules. Windows paths are
 * mapped to host paths before anything is opened, and folders go back as Windows paths with a
 * closing backslash. Window texts are cut to a byte count of the code page, which also limits what
 * Find_Wild_Window can compare. An unknown folder name or a search without a pattern is a
 * programming error: a message is shown and the program ends.
 */
#include "common/System.h"

#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/osinfo.h"
#include "platform/paths.h"
#include "platform/program.h"
#include "platform/shell.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace common {

namespace win = platform::windows;
namespace shell = platform::shell;

namespace {

QString withBackslash(QString path) {
  if (!path.endsWith(QLatin1Char('\\'))) path += QLatin1Char('\\');
  return path;
}

// The text as the system's byte-counted buffers return it: at most maxBytes of the code page.
QString cutToBytes(const QString& text, int maxBytes) {
  // The limit counts CP932 bytes, not characters: 60 full-width characters are 120 bytes and are
  // cut at 99. A text that fits skips the round trip, which would lose characters the code page
  // lacks.
  if (platform::codepage::byteLength(text) <= maxBytes) return text;
  return platform::codepage::fromCp932(
      platform::codepage::cutBytes(platform::codepage::toCp932(text), maxBytes));
}

}  // namespace

QString Get_OS_Name() {
  static const QString code = platform::os::name();
  return code;
}

QString Get_Dir_Name(const QString& which) {
  QString host;
  if (which == QStringLiteral("Windows")) {
    host = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/QuorvixOrbelle/Windows");
    // The folder stands in for the Windows directory and may not exist yet, so it is made before
    // its path is handed out.
    QDir().mkpath(host);
  } else if (which == QStringLiteral("System")) {
    host = platform::programHostDir();
  } else {
    platform::dialogs::msgBox(QStringLiteral("ﾌﾟﾛｸﾞﾗﾑｴﾗｰ Get_Dir_Name$(") + which + QLatin1Char(')'));
    platform::endProgram();
  }
  return withBackslash(platform::paths::toWindows(host));
}

int Shell_Open(QWidget* /*owner*/, const QString& file, const QString& /*folder*/) {
  return Shell_Open_Host(platform::paths::toHost(file));
}

int Shell_Open_Host(const QString& hostFile) {
  // The values follow ShellExecute, where results above 32 mean success; a caller testing for that
  // sees 2 and 31 as failures and 42 as done.
  constexpr int kFileNotFound = 2, kNoAssociation = 31, kDone = 42;
  if (hostFile.isEmpty() || !QFileInfo::exists(hostFile)) return kFileNotFound;
  return shell::openWithDesktop(hostFile) ? kDone : kNoAssociation;
}

// Explorer and Notepad are caught by name and replaced by the desktop's own opener and editor;
// other programs are resolved and started. 0 means nothing was started, and the 1 of the Explorer
// branch only says that it worked, it is no process number.
qint64 Shell(const QString& commandText) {
  const shell::Command cmd = shell::splitCommand(commandText);
  const QString word = cmd.program.toLower();
  if (word == QStringLiteral("explorer.exe") || word == QStringLiteral("explorer")) {
    // "/n,/e,/root,C:\CLIP": the folder follows the last comma of the switches.
    QString folder = cmd.argument;
    static const QRegularExpression switches(QStringLiteral("^(/\\w+,)+"),
                                             QRegularExpression::CaseInsensitiveOption);
    // Takes "/n,/e,/root," off the front and leaves "C:\CLIP". The pattern is tied to the start,
    // so a comma inside a folder name stays.
    folder.remove(switches);
    const QString host = platform::paths::toHost(folder);
    return !host.isEmpty() && shell::openWithDesktop(host) ? 1 : 0;
  }
  if (word == QStringLiteral("notepad") || word == QStringLiteral("notepad.exe")) {
    const QString host = platform::paths::toHost(cmd.argument);
    return host.isEmpty() ? 0 : shell::openEditor(host);
  }
  const QString program = shell::resolveProgram(cmd.program);
  if (program.isEmpty()) return 0;
  // The argument is passed as one entry, so blanks in it do not split it; an empty one is left out
  // instead of being passed as an empty argument.
  return shell::start(program, cmd.argument.isEmpty() ? QStringList() : QStringList{cmd.argument});
}

WindowHandle Find_Wild_Window(const QString& classPattern, const QString& captionPattern) {
  if (classPattern.isEmpty() && captionPattern.isEmpty()) {
    platform::dialogs::msgBox(QStringLiteral("ﾌﾟﾛｸﾞﾗﾑｴﾗｰ Find_Wild_Window&()"));
    platform::endProgram();
  }
  // With both patterns given, either one is enough. The first window that fits wins, so a class
  // match on an early window comes before a caption match on a later one.
  for (const WindowHandle w : win::topLevelWindows()) {
    if (!captionPattern.isEmpty()) {
      const QString caption = Get_Window_Text(w);
      // Plain equality is tried first so that a caption containing pattern signs can still be
      // found by its own text.
      if (caption.compare(captionPattern, Qt::CaseInsensitive) == 0 ||
          win::likeMatch(caption, captionPattern))
        return w;
    }
    if (!classPattern.isEmpty() && win::likeMatch(Get_Class_Name(w), classPattern)) return w;
  }
  return 0;
}

QString Get_Window_Text(WindowHandle window) { return cutToBytes(win::windowTitle(window), 99); }

QString Get_Class_Name(WindowHandle window) { return cutToBytes(win::className(window), 98); }

void Wait_Ms(int ms) { platform::clock::waitMs(ms); }

void Shell_ControlPanel(const QString& name) {
  static const QHash<QString, QString> applets{
      {QStringLiteral("画面"), QStringLiteral("Desk.cpl")},
      {QStringLiteral("日付と時刻"), QStringLiteral("Timedate.cpl")},
      {QStringLiteral("電源の管理"), QStringLiteral("Powercfg.cpl")},
      {QStringLiteral("マルチメディア"), QStringLiteral("Mmsys.cpl")},
      {QStringLiteral("システム"), QStringLiteral("Sysdm.cpl")}};
  const auto it = applets.constFind(name);
  if (it == applets.constEnd())
    platform::dialogs::msgBox(name + QStringLiteral("ﾌﾟﾛｸﾞﾗﾑｴﾗｰ/Shell_ControlPanel："));
  // An unknown name does not end the program here: after the message the settings are opened with
  // no applet chosen.
  shell::openSettings(it == applets.constEnd() ? QString() : *it);
}

void Get_Window_Rect(WindowHandle window, int& left, int& top, int& width, int& height) {
  const auto r = win::windowRect(window);
  // For a window that is gone the four outputs keep their old values, so the caller must set them
  // beforehand.
  if (!r) return;
  left = r->left;
  top = r->top;
  width = r->right - r->left + 1;
  height = r->bottom - r->top + 1;
}

}  // namespace common
