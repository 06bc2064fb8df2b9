#pragma once
// Other programs: started detached from an argument vector, never through a shell. All paths
// here are host paths; callers convert Windows paths first.
#include <QString>
#include <QStringList>

namespace platform::shell {

// Starts program with args and returns at once; the process id, 0 when it did not start.
qint64 start(const QString& program, const QStringList& args, const QString& workDir = {});

// Whether the process with this id (one start() returned) is still running.
bool isRunning(qint64 pid);

// A command text of the programs ("QUORVIX.exe AVI=C:\A.AVI/TIMR=3", "notepad C:\x.txt",
// "Explorer.exe /n,/e,C:\CLIP\") taken apart: the program word and the rest as one argument,
// as the player reads its command line. Quotes around the program word are removed.
struct Command {
  QString program;
  QString argument;  // empty when the text is the program alone
};
Command splitCommand(const QString& text);

// A command template of QO_EDITOR, QO_OPEN and the like as an argument vector: words split at
// blanks, then "{file}" and "{line}" (at least 1) replaced in one pass over each word, so a
// file name holding "{line}" or "{file}" is put in as it is. Without a file, a word that is
// "{file}" alone is left out.
QStringList expandTemplate(const QString& text, const QString& file, int line = 0);

// Host executable for a program word: a sibling executable of ours named like the word
// without ".exe" in any letter case ("QUORVIX.exe" -> <program folder>/QUORVIX), else the
// word looked up in PATH; empty when neither exists.
QString resolveProgram(const QString& word);

// Starts a Windows program (an ".exe", host path) through Wine: QO_WINE (an argument vector
// like QO_EDITOR's, the program's path added at its end) when set, else "wine" from PATH.
// Returns the process id, 0 when nothing started.
qint64 startWindowsProgram(const QString& exeHostPath, const QStringList& args = {});

// Opens a document or folder with the desktop's program for it: QO_OPEN (an argument vector
// like QO_EDITOR's) when set, else xdg-open, else gio open. True when that program started.
bool openWithDesktop(const QString& hostPath);

// The text editor: QO_EDITOR (an argument vector, words split at blanks, "{file}" and
// "{line}" replaced), else the first desktop editor found in PATH with "+line file", else the
// desktop's program without a line. line 0 opens at the start; an empty file starts the
// editor on a new text. Returns the process id, 0 when nothing started.
qint64 openEditor(const QString& hostFile, int line = 0);

// The desktop's settings for an applet of the system's control panel ("Desk.cpl",
// "Timedate.cpl", "Powercfg.cpl", "Mmsys.cpl", "Sysdm.cpl"; empty: the settings overview).
// False when nothing started.
bool openSettings(const QString& applet);
// The argument vector openSettings would start, empty when none fits this desktop.
QStringList settingsCommand(const QString& applet);

// Switches the machine off: QO_POWEROFF (an argument vector, e.g. "true" in tests) when set;
// else the desktop session's own switch-off, so that other programs can ask to save their
// work (GNOME, KDE, Xfce); else logind's PowerOff, asked only when logind's CanPowerOff says
// "yes" (nobody is there to answer a password prompt). True when the request went out; else
// false with the reason in words in *why.
bool powerOff(QString* why = nullptr);
// Why logind will not switch off for its CanPowerOff answer ("yes", "challenge", "no", "na",
// or empty when it did not answer); empty for "yes".
QString logindRefusal(const QString& canPowerOffAnswer);
// The desktop session's switch-off command for this desktop, empty when none is installed.
QStringList desktopPowerOffCommand();
// Whether the machine may be switched off: QO_POWEROFF set, or logind's CanPowerOff answers
// "yes" or "challenge".
bool canPowerOff();

}  // namespace platform::shell
