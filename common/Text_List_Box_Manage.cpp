#include "common/Text_List_Box_Manage.h"

#include "common/File_Manage.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/program.h"
#include "platform/shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>

namespace common {
namespace {

QTextBlock blockAt(const QPlainTextEdit* box, int line) {
  return box && line >= 0 ? box->document()->findBlockByNumber(line) : QTextBlock();
}

}  // namespace

int Edit_Line_Count(const QPlainTextEdit* box) { return box ? box->document()->blockCount() : 0; }

int Edit_Line_Start(const QPlainTextEdit* box, int line) {
  const QTextBlock b = blockAt(box, line);
  return b.isValid() ? b.position() : -1;
}

int Edit_Caret_Line(const QPlainTextEdit* box) {
  return box ? box->textCursor().blockNumber() : 0;
}

int Edit_Caret_Column(const QPlainTextEdit* box) {
  return box ? box->textCursor().positionInBlock() : 0;
}

QString Edit_Get_Line(const QPlainTextEdit* box, int line) {
  const QTextBlock b = blockAt(box, line);
  return b.isValid() ? b.text() : QString();
}

void Edit_Put_Line(QPlainTextEdit* box, int line, const QString& text) {
  if (!blockAt(box, line).isValid()) return;
  // setPlainText sends the view back to the top, so the scroll value is saved here and restored
  // last; the caret and the undo history are not kept.
  const int firstVisible = box->verticalScrollBar()->value();
  QStringList lines = box->toPlainText().split(QLatin1Char('\n'));
  lines[line] = text;
  box->setPlainText(lines.join(QLatin1Char('\n')));
  box->verticalScrollBar()->setValue(firstVisible);
}

void Edit_Select_Line(QPlainTextEdit* box, int line) {
  const QTextBlock b = blockAt(box, line);
  if (!b.isValid()) return;
  QTextCursor c = box->textCursor();
  c.setPosition(b.position());
  // A block's length counts its line break, which the - 1 leaves out: "abc" at position 10 has
  // length 4 and is selected from 10 to 13.
  c.setPosition(b.position() + b.length() - 1, QTextCursor::KeepAnchor);
  box->setTextCursor(c);
}

}  // namespace common

namespace common {
namespace {

// The editor on host at line; shown names the file in the message when it is missing.
qint64 openAt(const QString& host, const QString& shown, int line) {
  if (host.isEmpty() && shown.isEmpty()) return platform::shell::openEditor({});
  QFile readable(host);
  if (host.isEmpty() || !QFileInfo(host).isFile() || !readable.open(QIODevice::ReadOnly)) {
    platform::dialogs::msgBox(QStringLiteral("『") + shown + QStringLiteral("』がありません。"));
    return 0;
  }
  return platform::shell::openEditor(host, line);
}

// The line of the first heading made of head followed by exactly rest, moved by offset - 1;
// 0 (the start) when none fits.
int headingLine(const QString& host, const QString& head, const QString& rest, int offset) {
  QFile f(host);
  if (host.isEmpty() || !f.open(QIODevice::ReadOnly)) return 0;
  const QStringList lines = platform::codepage::fromCp932(f.readAll()).split(QLatin1Char('\n'));
  for (int n = 0; n < lines.size(); ++n) {
    QString line = lines[n];
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    if (line.startsWith(head) && line.mid(head.size()) == rest) return qMax(1, n + 1 + offset - 1);
  }
  return 0;
}

// A help text in the editor at line: desktop editors do not guess the code page, so they get a
// UTF-8 copy with the same lines in the cache folder, made again from the original each time
// (the programs read only the original). Without a copy, the original as it is.
void openHelpAt(const QString& host, const QString& shown, int line) {
  QFile f(host);
  if (!host.isEmpty() && f.open(QIODevice::ReadOnly)) {
    QStringList lines = platform::codepage::fromCp932(f.readAll()).split(QLatin1Char('\n'));
    for (QString& l : lines)
      if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
    const QString copy = platform::cacheHostDir() + QStringLiteral("/help/") + QFileInfo(host).fileName();
    QSaveFile out(copy);
    if (QDir().mkpath(QFileInfo(copy).path()) && out.open(QIODevice::WriteOnly) &&
        out.write(lines.join(QLatin1Char('\n')).toUtf8()) >= 0 && out.commit()) {
      platform::shell::openEditor(copy, line);
      return;
    }
  }
  openAt(host, shown, line);
}

}  // namespace

qint64 Open_Notepad(const QString& file, int /*newWindow*/) {
  return openAt(platform::paths::toHost(file), file, 0);
}

void Notepad_Goto(const QString& file, const QString& head, const QString& rest, int offset) {
  const QString host = platform::paths::toHost(file);
  openHelpAt(host, file, headingLine(host, head, rest, offset));
}

qint64 Open_Notepad_Host(const QString& hostFile) {
  return openAt(hostFile, platform::paths::shownPath(hostFile), 0);
}

void Notepad_Goto_Host(const QString& hostFile, const QString& head, const QString& rest, int offset) {
  openHelpAt(hostFile, platform::paths::shownPath(hostFile), headingLine(hostFile, head, rest, offset));
}

}  // namespace common
