/*
 * Splits separated texts into fields, moves fields into and out of list boxes, and slices text by
 * byte position. To fill a list, List_Text asks Count_Str for the number of separators and then
 * fetches each field with Get_Field. The byte functions work on the CP932 form that
 * platform::codepage makes.
 */
#include "common/cal_sub2.h"

#include "platform/codepage.h"

#include <QListWidget>

namespace common {

QString List_Text(QListWidget* list, const QString& direction, const QString& separator,
                  const QString& text) {
  if (!list) return {};
  if (direction == QStringLiteral("LIST←TEXT")) {
    list->clear();
    // Without this an empty text would add one empty item, since a text with no separator still
    // counts as one field.
    if (text.isEmpty()) return {};
    const int fields = Count_Str(text, separator) + 1;
    for (int n = 1; n <= fields; ++n) list->addItem(Get_Field(text, separator, n));
    return {};
  }
  if (direction == QStringLiteral("LIST→TEXT")) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items.join(separator);
  }
  return {};
}

QString Get_Field(const QString& text, const QString& separator, int n) {
  if (n < 1) return {};
  if (separator.isEmpty()) return n == 1 ? text : QString();
  qsizetype from = 0;
  for (int k = 1; k < n; ++k) {
    const qsizetype at = text.indexOf(separator, from);
    if (at < 0) return {};
    // For "a,b,c" and n = 2 this leaves from at 2; the next separator is at 3, so the field is
    // "b".
    from = at + separator.size();
  }
  const qsizetype end = text.indexOf(separator, from);
  return end < 0 ? text.mid(from) : text.mid(from, end - from);
}

int Count_Str(const QString& text, const QString& separator) {
  if (separator.isEmpty()) return 0;
  int count = 0;
  for (qsizetype at = text.indexOf(separator); at >= 0; at = text.indexOf(separator, at + 1))
    ++count;
  return count;
}

QString MidB_Text(const QString& text, int start, int count) {
  if (count == 0) return {};
  const QByteArray bytes = platform::codepage::toCp932(text);
  const int from = qMax(start, 1) - 1;
  if (from >= bytes.size()) return {};
  // Both limits are in bytes: "aあb" takes 4, so start 2 and count 2 give "あ".
  QByteArray part = count < 0 ? bytes.mid(from) : bytes.mid(from, count);
  const int nul = part.indexOf('\0');
  if (nul >= 0) part.truncate(nul);
  return platform::codepage::fromCp932(part);
}

int LenB_Text(const QString& text) { return platform::codepage::byteLength(text); }

}  // namespace common
