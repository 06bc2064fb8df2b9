#pragma once
// System and window utilities: the system's name and folders, starting programs and opening
// documents, finding other programs' windows, waits, and the settings applets.
#include "platform/windows.h"

#include <QString>

class QWidget;

namespace common {

using WindowHandle = platform::windows::Handle;

// "Linux" + the kernel's major.minor, e.g. "Linux6.1"; read once per run.
QString Get_OS_Name();
// "Windows": the per-user folder that stands for the Windows folder; "System": the folder of
// the executables. Both as Windows paths ending in "\". Any other word ends the program.
QString Get_Dir_Name(const QString& which);
// Opens file (a Windows path) with the desktop's program for it. Above 32 is success; 2 when
// the file does not exist, 31 when no program could be started.
int Shell_Open(QWidget* owner, const QString& file, const QString& folder);
// The same for a file named by its host path, which need lie on no drive.
int Shell_Open_Host(const QString& hostFile);
// Starts a command text of the programs without waiting: "Explorer.exe /n,/e,[/root,]<folder>"
// opens the folder, "notepad <file>" the text editor, anything else starts the program word
// (a sibling executable first) with the rest as its one argument. The process id, 0 when
// nothing started.
qint64 Shell(const QString& commandText);

// First top-level window, front to back, whose caption equals or matches captionPattern or
// whose class matches classPattern (case ignored); 0 when none. Both empty ends the program.
WindowHandle Find_Wild_Window(const QString& classPattern, const QString& captionPattern);
// Caption, cut to 99 bytes of the code page.
QString Get_Window_Text(WindowHandle window);
// Class name, cut to 98 bytes of the code page.
QString Get_Class_Name(WindowHandle window);
// Handles window events for ms milliseconds; event handlers may run inside.
void Wait_Ms(int ms);
// "画面", "日付と時刻", "電源の管理", "マルチメディア", "システム": the desktop's settings for them.
void Shell_ControlPanel(const QString& name);
// width and height are one more than the rectangle's size, as the callers count them.
void Get_Window_Rect(WindowHandle window, int& left, int& top, int& width, int& height);

}  // namespace common
