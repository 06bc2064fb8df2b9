#pragma once
// Line access to a multi-line text box, and the text editor opened on a file.
// Lines are the text box's paragraphs (hard line breaks; wrapping does not start a line);
// positions are its cursor positions in characters, a line break counting one.
#include <QString>

class QPlainTextEdit;

namespace common {

int Edit_Line_Count(const QPlainTextEdit* box);
// Position of the first character of line (from 0); -1 when the line does not exist.
int Edit_Line_Start(const QPlainTextEdit* box, int line);
int Edit_Caret_Line(const QPlainTextEdit* box);
int Edit_Caret_Column(const QPlainTextEdit* box);
QString Edit_Get_Line(const QPlainTextEdit* box, int line);
// Replaces the text of line, keeping the view where it was; a missing line changes nothing.
void Edit_Put_Line(QPlainTextEdit* box, int line, const QString& text);
void Edit_Select_Line(QPlainTextEdit* box, int line);

}  // namespace common

namespace common {

// Opens a text file (a Windows path; empty for a new text) in the text editor without
// waiting. The result stands for the editor: its process id, 0 when nothing started. A file
// that does not exist gives "『" + file + "』がありません。" and 0. Every call starts an editor;
// newWindow is kept for the callers' sake.
qint64 Open_Notepad(const QString& file, int newWindow);
// Opens the file in the editor scrolled to the first line made of head followed by exactly
// rest, moved by offset - 1 lines; at the start when no line fits.
void Notepad_Goto(const QString& file, const QString& head, const QString& rest, int offset);
// The same for a file named by its host path, which need lie on no drive (the files beside the
// program); a missing one is named by platform::paths::shownPath.
qint64 Open_Notepad_Host(const QString& hostFile);
void Notepad_Goto_Host(const QString& hostFile, const QString& head, const QString& rest, int offset);

}  // namespace common
