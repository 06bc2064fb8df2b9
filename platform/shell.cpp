/*
 * Starts other programs detached and asks the desktop or logind for services such as opening
 * files, showing settings and powering off. Most requests become an argument vector, which
 * startArgv resolves to an executable and hands to start; no shell is involved, so blanks and
 * quotes in arguments need no escaping. QO_ environment variables replace the built-in choice for
 * Windows programs, opening, editing and power-off. Otherwise installed tools are tried in a fixed
 * order. A process number of 0 means that nothing was started.
 */
#include "platform/shell.h"

#include "platform/program.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <cerrno>
#include <csignal>

namespace platform::shell {
namespace {

}  // namespace

QStringList expandTemplate(const QString& text, const QString& file, int line) {
  QStringList argv = text.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  // Without a file, a word that is just the placeholder is dropped rather than passed as an empty
  // argument. A word that merely contains it stays, with nothing put in its place.
  if (file.isEmpty()) argv.removeAll(QStringLiteral("{file}"));
  const QString fileMark = QStringLiteral("{file}"), lineMark = QStringLiteral("{line}");
  const QString lineText = QString::number(qMax(line, 1));
  for (QString& word : argv) {
    // One pass from the left: what is put in is never read again for placeholders.
    QString out;
    for (qsizetype i = 0; i < word.size();) {
      if (word.mid(i, fileMark.size()) == fileMark) {
        out += file;
        i += fileMark.size();
      } else if (word.mid(i, lineMark.size()) == lineMark) {
        out += lineText;
        i += lineMark.size();
      } else {
        out += word[i++];
      }
    }
    word = out;
  }
  return argv;
}

namespace {

// An argument-vector template from the environment: words split at blanks, placeholders
// replaced after splitting, so a file name with blanks stays one argument.
QStringList templateFromEnv(const char* name, const QString& file = {}, int line = 0) {
  return expandTemplate(qEnvironmentVariable(name), file, line);
}

// Returns 0 both for an empty vector and for a program that cannot be found, so callers need not
// check either beforehand.
qint64 startArgv(const QStringList& argv) {
  if (argv.isEmpty()) return 0;
  const QString program = resolveProgram(argv.first());
  return program.isEmpty() ? 0 : start(program, argv.mid(1));
}

// Pairs an editor with the way it takes a line number, since the command lines differ.
struct Editor {
  const char* program;
  QStringList (*args)(const QString& file, int line);
};

QStringList plusLine(const QString& f, int l) { return {QStringLiteral("+%1").arg(l), f}; }
QStringList dashL(const QString& f, int l) { return {QStringLiteral("-l"), QString::number(l), f}; }

// The order is the preference: openEditor takes the first one installed.
const Editor kEditors[] = {
    {"gedit", plusLine}, {"pluma", plusLine}, {"kate", dashL}, {"kwrite", dashL},
    {"geany", dashL},    {"gvim", plusLine},  {"emacs", plusLine},
};

}  // namespace

qint64 start(const QString& program, const QStringList& args, const QString& workDir) {
  QProcess p;
  p.setProgram(program);
  p.setArguments(args);
  if (!workDir.isEmpty()) p.setWorkingDirectory(workDir);
  qint64 pid = 0;
  // The lower bound of 1 keeps a successful start distinct from the failure value 0.
  return p.startDetached(&pid) ? qMax<qint64>(pid, 1) : 0;
}

// Signal 0 delivers nothing and only tests for existence. EPERM means the process exists but
// belongs to someone else. Zero and negative numbers are excluded first because kill() would
// address process groups with them.
bool isRunning(qint64 pid) {
  // Detached programs are not our children: once ended they are gone, never zombies of ours.
  return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// QO_WINE supplies only the leading words; the executable and its arguments are appended after
// expansion, so placeholders inside them stay literal. A variable that is set but blank gives an
// empty vector and starts nothing.
qint64 startWindowsProgram(const QString& exeHostPath, const QStringList& args) {
  QStringList argv = qEnvironmentVariableIsSet("QO_WINE") ? templateFromEnv("QO_WINE")
                                                          : QStringList{QStringLiteral("wine")};
  if (argv.isEmpty() || exeHostPath.isEmpty()) return 0;
  return startArgv(argv << exeHostPath << args);
}

// Returns the program and the unsplit rest: "/a b/x" in quotes followed by -v gives /a b/x and -v.
// A quote that is never closed is treated as an ordinary character, and the text is cut at its
// first blank.
Command splitCommand(const QString& text) {
  const QString t = text.trimmed();
  if (t.startsWith(QLatin1Char('"'))) {
    const int close = t.indexOf(QLatin1Char('"'), 1);
    if (close > 0) return {t.mid(1, close - 1), t.mid(close + 1).trimmed()};
  }
  const int blank = t.indexOf(QLatin1Char(' '));
  if (blank < 0) return {t, {}};
  return {t.left(blank), t.mid(blank + 1).trimmed()};
}

// A word with a slash is checked as a path and never searched for. For a bare name such as
// Tool.EXE, the program's own folder comes first, matched without ".exe" and without regard to
// case, so a bundled tool wins over one on PATH.
QString resolveProgram(const QString& word) {
  if (word.isEmpty()) return {};
  if (word.contains(QLatin1Char('/'))) {
    const QFileInfo fi(word);
    return fi.isFile() && fi.isExecutable() ? fi.absoluteFilePath() : QString();
  }
  QString base = word;
  if (base.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive)) base.chop(4);
  const QDir dir(programHostDir());
  for (const QString& entry : dir.entryList(QDir::Files | QDir::Executable)) {
    if (entry.compare(base, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
  }
  // PATH lookup is case-sensitive, so Tool.EXE is tried as written and then as tool.
  QString found = QStandardPaths::findExecutable(word);
  if (found.isEmpty()) found = QStandardPaths::findExecutable(base.toLower());
  return found;
}

bool openWithDesktop(const QString& hostPath) {
  if (qEnvironmentVariableIsSet("QO_OPEN")) return startArgv(templateFromEnv("QO_OPEN", hostPath)) != 0;
  for (const auto& argv : {QStringList{QStringLiteral("xdg-open"), hostPath},
                           QStringList{QStringLiteral("gio"), QStringLiteral("open"), hostPath}}) {
    const QString program = QStandardPaths::findExecutable(argv.first());
    // The first opener installed settles the result; if it fails to start, the next is not tried.
    if (!program.isEmpty()) return start(program, argv.mid(1)) != 0;
  }
  return false;
}

qint64 openEditor(const QString& hostFile, int line) {
  if (qEnvironmentVariableIsSet("QO_EDITOR"))
    return startArgv(templateFromEnv("QO_EDITOR", hostFile, line));
  for (const Editor& e : kEditors) {
    const QString program = QStandardPaths::findExecutable(QString::fromLatin1(e.program));
    if (program.isEmpty()) continue;
    if (hostFile.isEmpty()) return start(program, {});
    // A line of 0 or less opens the file without a position argument.
    return start(program, line > 0 ? e.args(hostFile, line) : QStringList{hostFile});
  }
  // The desktop opener reports no process number, so success here is 1.
  return !hostFile.isEmpty() && openWithDesktop(hostFile) ? 1 : 0;
}

// Applet names match without regard to case. The empty name selects the general settings program,
// and an unlisted name gives an empty list, which openSettings turns into false.
QStringList settingsCommand(const QString& applet) {
  struct Row {
    const char* applet;
    QStringList gnome, kde, xfce;
  };
  static const Row rows[] = {
      {"", {"gnome-control-center"}, {"systemsettings"}, {"xfce4-settings-manager"}},
      {"desk.cpl", {"gnome-control-center", "display"}, {"systemsettings", "kcm_kscreen"},
       {"xfce4-display-settings"}},
      {"timedate.cpl", {"gnome-control-center", "datetime"}, {"systemsettings", "kcm_clock"},
       {"xfce4-settings-manager"}},
      {"powercfg.cpl", {"gnome-control-center", "power"},
       {"systemsettings", "kcm_powerdevilprofilesconfig"}, {"xfce4-power-manager-settings"}},
      {"mmsys.cpl", {"gnome-control-center", "sound"}, {"systemsettings", "kcm_pulseaudio"},
       {"pavucontrol"}},
      {"sysdm.cpl", {"gnome-control-center", "info-overview"}, {"systemsettings", "kcm_about-distro"},
       {"xfce4-about"}},
  };
  const QString key = applet.toLower();
  for (const Row& r : rows) {
    if (key != QLatin1String(r.applet)) continue;
    const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP").toUpper();
    // Tools of the running desktop move to the front and the others remain as fallbacks.
    // XDG_CURRENT_DESKTOP can hold several names separated by colons, hence the substring tests;
    // if both KDE and XFCE occur, the later XFCE assignment wins.
    QList<QStringList> order{r.gnome, r.kde, r.xfce};
    if (desktop.contains(QStringLiteral("KDE"))) order = {r.kde, r.gnome, r.xfce};
    if (desktop.contains(QStringLiteral("XFCE"))) order = {r.xfce, r.gnome, r.kde};
    for (const QStringList& argv : order)
      if (!QStandardPaths::findExecutable(argv.first()).isEmpty()) return argv;
  }
  return {};
}

bool openSettings(const QString& applet) { return startArgv(settingsCommand(applet)) != 0; }

// Unlike settingsCommand, this offers only tools of the desktop that is running. An empty result
// sends powerOff on to logind.
QStringList desktopPowerOffCommand() {
  const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP").toUpper();
  QList<QStringList> candidates;
  if (desktop.contains(QStringLiteral("GNOME")) || desktop.contains(QStringLiteral("UNITY")))
    candidates << QStringList{QStringLiteral("gnome-session-quit"), QStringLiteral("--power-off"),
                              QStringLiteral("--no-prompt")};
  if (desktop.contains(QStringLiteral("KDE"))) {
    // ksmserver: no confirmation, halt, now.
    for (const char* qdbus : {"qdbus6", "qdbus"})
      candidates << QStringList{QString::fromLatin1(qdbus), QStringLiteral("org.kde.ksmserver"),
                                QStringLiteral("/KSMServer"), QStringLiteral("logout"),
                                QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("2")};
  }
  if (desktop.contains(QStringLiteral("XFCE")))
    candidates << QStringList{QStringLiteral("xfce4-session-logout"), QStringLiteral("--halt")};
  for (const QStringList& argv : candidates)
    if (!QStandardPaths::findExecutable(argv.first()).isEmpty()) return argv;
  return {};
}

namespace {
QDBusInterface logind() {
  return QDBusInterface(QStringLiteral("org.freedesktop.login1"),
                        QStringLiteral("/org/freedesktop/login1"),
                        QStringLiteral("org.freedesktop.login1.Manager"),
                        QDBusConnection::systemBus());
}
}  // namespace

// An empty result means permission. "challenge" counts as a refusal because powerOff makes a
// non-interactive call, in which nobody could authenticate.
QString logindRefusal(const QString& answer) {
  if (answer == QLatin1String("yes")) return {};
  if (answer == QLatin1String("challenge"))
    return QStringLiteral("電源を切るには管理者の認証が必要です (logind: challenge)");
  if (answer == QLatin1String("no") || answer == QLatin1String("na"))
    return QStringLiteral("このユーザーには電源を切ることが許可されていません (logind: %1)").arg(answer);
  if (answer.isEmpty()) return QStringLiteral("logind が応答しません");
  return QStringLiteral("logind の答えが不明です (%1)").arg(answer);
}

// Tries QO_POWEROFF, then the desktop's own command, then logind. When the variable is set its
// outcome is final, with no fallback. True means the request was started or accepted, not that the
// machine is already off; why may be null and is written only on failure.
bool powerOff(QString* why) {
  auto failed = [why](const QString& text) {
    if (why) *why = text;
    return false;
  };
  if (qEnvironmentVariableIsSet("QO_POWEROFF"))
    return startArgv(templateFromEnv("QO_POWEROFF")) != 0 ||
           failed(QStringLiteral("QO_POWEROFF のコマンドを起動できません"));
  if (startArgv(desktopPowerOffCommand()) != 0) return true;
  QDBusInterface manager = logind();
  if (!manager.isValid()) return failed(QStringLiteral("logind に接続できません"));
  const QDBusReply<QString> can = manager.call(QStringLiteral("CanPowerOff"));
  // A failed D-Bus call is passed on as an empty answer, which yields the "no response" text.
  if (const QString refusal = logindRefusal(can.isValid() ? can.value() : QString()); !refusal.isEmpty())
    return failed(refusal);
  // Not interactive: no password prompt at the end of an unattended timer.
  const QDBusMessage reply = manager.call(QStringLiteral("PowerOff"), false);
  if (reply.type() == QDBusMessage::ReplyMessage) return true;
  return failed(QStringLiteral("logind が断りました: ") + reply.errorMessage());
}

// Only asks and starts nothing. With QO_POWEROFF set the answer is true without looking for its
// command. Here "challenge" counts as possible, although powerOff's logind step refuses it.
bool canPowerOff() {
  if (qEnvironmentVariableIsSet("QO_POWEROFF")) return true;
  QDBusInterface manager = logind();
  if (!manager.isValid()) return false;
  const QDBusReply<QString> answer = manager.call(QStringLiteral("CanPowerOff"));
  return answer.isValid() &&
         (answer.value() == QStringLiteral("yes") || answer.value() == QStringLiteral("challenge"));
}

}  // namespace platform::shell
