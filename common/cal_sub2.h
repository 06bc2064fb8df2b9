#pragma once
// Separated texts, list boxes filled from them, and byte-oriented (CP932) string functions.
#include <QString>

class QListWidget;

namespace common {

// "LIST←TEXT" fills list from the fields of text; "LIST→TEXT" returns the items joined by
// separator. The direction words are compared exactly; any other word does nothing.
QString List_Text(QListWidget* list, const QString& direction, const QString& separator,
                  const QString& text);
// Field n (from 1) of a separated text; the empty text when there is no such field.
QString Get_Field(const QString& text, const QString& separator, int n);
// Occurrences of separator in text, overlapping ones included; 0 for an empty separator.
int Count_Str(const QString& text, const QString& separator);
// count bytes of the CP932 form from byte start (from 1); count < 0 takes the rest.
QString MidB_Text(const QString& text, int start, int count);
// Length of the CP932 form in bytes.
int LenB_Text(const QString& text);

}  // namespace common
