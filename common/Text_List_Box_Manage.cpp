#include "common/Text_List_Box_Manage.h"

#include "common/File_Manage.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/program.h"
#include "platform/shell.h"

#include <QFile>
#include <QDir>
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
  c.setPosition(b.position() + b.length() - 1, QTextCursor::KeepAnchor);
  box->setTextCursor(c);
}

}  // namespace common

namespace common {
namespace {

qint64 openAt(const QString& file, int line) {
  if (file.isEmpty()) return platform::shell::openEditor({});
  if (!File_Exists(file)) {
    platform::dialogs::msgBox(QStringLiteral("『") + file + QStringLiteral("』がありません。"));
    return 0;
  }
  return platform::shell::openEditor(platform::paths::toHost(file), line);
}

}  // namespace

qint64 Open_Notepad(const QString& file, int /*newWindow*/) { return openAt(file, 0); }

void Notepad_Goto(const QString& file, const QString& head, const QString& rest, int offset) {
  int target = 0;
  QFile f(platform::paths::toHost(file));
  if (file.isEmpty() || !f.open(QIODevice::ReadOnly)) {
    openAt(file, target);
    return;
  }
  QStringList lines = platform::codepage::fromCp932(f.readAll()).split(QLatin1Char('\n'));
  for (int n = 0; n < lines.size(); ++n) {
    QString& line = lines[n];
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    if (target == 0 && line.startsWith(head) && line.mid(head.size()) == rest) target = qMax(1, n + 1 + offset - 1);
  }
  // Desktop editors do not guess the code page: they get a UTF-8 copy with the same lines,
  // made again from the original each time (the programs read only the original).
  const QString copy = platform::cacheHostDir() + QStringLiteral("/help/") + QFileInfo(f.fileName()).fileName();
  QSaveFile out(copy);
  if (QDir().mkpath(QFileInfo(copy).path()) && out.open(QIODevice::WriteOnly) &&
      out.write(lines.join(QLatin1Char('\n')).toUtf8()) >= 0 && out.commit()) {
    platform::shell::openEditor(copy, target);
    return;
  }
  openAt(file, target);  // no copy could be written: the original, as it is
}

}  // namespace common
