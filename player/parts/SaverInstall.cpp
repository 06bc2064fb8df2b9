#include "player/parts/SaverInstall.h"

#include <QRegularExpression>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace player::saver {

QString entryLine(const QString& program) {
  QString quoted = program;
  quoted.replace(u"'"_s, u"'\\''"_s);
  return u"\"Quorvix\"  '"_s + quoted + u"' /S"_s;
}

QString withEntry(const QString& settingsText, const QString& line) {
  if (settingsText.contains(u"\"Quorvix\""_s)) return settingsText;
  const QString item = u"\t\t"_s + line + u"\t\\n\\\n"_s;
  QStringList lines = settingsText.split(u'\n');
  static const QRegularExpression head(u"^programs:"_s);
  for (int i = 0; i < lines.size(); ++i) {
    if (!head.match(lines[i]).hasMatch()) continue;
    const QString entry = item.chopped(1);  // "\t\t<line>\t\n\" continued
    if (lines[i].trimmed().endsWith(u'\\')) {
      lines.insert(i + 1, entry);
    } else {
      // "programs: x" on one line: the list continues over lines, the entry first.
      const QString first = lines[i].mid(9).trimmed();
      lines[i] = u"programs:\t\\"_s;
      if (first.isEmpty()) {
        lines.insert(i + 1, u"\t\t"_s + line + u"\t\\n"_s);
      } else {
        lines.insert(i + 1, entry);
        lines.insert(i + 2, u"\t\t"_s + first);
      }
    }
    return lines.join(u'\n');
  }
  QString text = settingsText;
  if (!text.isEmpty() && !text.endsWith(u'\n')) text += u'\n';
  return text + u"programs:\t\\\n\t\t"_s + line + u"\t\\n\n"_s;
}

}  // namespace player::saver
