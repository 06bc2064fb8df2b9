/*
 * Builds a shell-quoted hack entry and splices it into the bytes of an xscreensaver settings file,
 * so that untouched lines survive whatever their encoding.
 */
#include "player/parts/SaverInstall.h"

#include <QList>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace player::saver {

QString entryLine(const QString& program) {
  QString quoted = program;
  // Within single quotes the shell takes every character literally except the quote itself, so
  // each one closes the string, adds an escaped quote and opens it again: it's becomes it'\''s.
  quoted.replace(u"'"_s, u"'\\''"_s);
  return u"\"Quorvix\"  '"_s + quoted + u"' /S"_s;
}

QByteArray withEntry(const QByteArray& settings, const QString& line) {
  if (settings.contains("\"Quorvix\"")) return settings;
  const QByteArray entry = "\t\t" + line.toUtf8() + "\t\\n\\";  // "\t\t<line>\t\n\" continued
  QList<QByteArray> lines = settings.split('\n');
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (!lines[i].startsWith("programs:")) continue;
    const QByteArray end = lines[i].endsWith('\r') ? "\r" : "";  // the lines added end alike
    if (lines[i].trimmed().endsWith('\\')) {
      lines.insert(i + 1, entry + end);
    } else {
      // "programs: x" on one line: the list continues over lines, the entry first.
      const QByteArray first = lines[i].mid(9).trimmed();
      lines[i] = "programs:\t\\" + end;
      if (first.isEmpty()) {
        // With nothing after it, the entry is the last of the list and must not end in a
        // backslash, which would pull the next setting into the list.
        lines.insert(i + 1, "\t\t" + line.toUtf8() + "\t\\n" + end);
      } else {
        lines.insert(i + 1, entry + end);
        lines.insert(i + 2, "\t\t" + first + end);
      }
    }
    return lines.join('\n');
  }
  QByteArray text = settings;
  if (!text.isEmpty() && !text.endsWith('\n')) text += '\n';
  return text + "programs:\t\\\n\t\t" + line.toUtf8() + "\t\\n\n";
}

}  // namespace player::saver
