#pragma once
// Catalog helpers: the memo file and the height of a combo box's drop-down list.
#include <QString>

class QComboBox;
class QWidget;

namespace common {

// Name of the catalog's memo file: the executable's base name + "_Memo.txt".
QString Memo_File_Name();
// Creates the memo file (a 13-line frame, CP932) in the current folder when it is missing,
// then opens it in the text editor without waiting.
void Open_Memo();
// Makes the combo box's drop-down list show rows items.
void Set_Combo_Height(QWidget* form, QComboBox* combo, int rows);

}  // namespace common
