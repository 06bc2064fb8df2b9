#pragma once
// The mark list and the comment list of the settings window with their editing rules: a mark is
// one character, a comment any text; neither may hold "/" (the list is stored joined with it);
// a list holds at most 20 items; the comments "保存版", "マスター" and "削除予定" are fixed and
// cannot be selected, changed, deleted or moved by selection.
#include <QString>
#include <QStringList>

namespace catalog {

class ChoiceList {
 public:
  enum Kind { Marks, Comments };
  static constexpr int kMaxItems = 20;

  ChoiceList(Kind kind, QStringList items) : kind_(kind), items_(std::move(items)) {}

  Kind kind() const { return kind_; }
  const QStringList& items() const { return items_; }
  int selected() const { return selected_; }  // -1: none

  // Whether text may be added ("追加"), may replace the selected comment ("変更").
  bool canAdd(const QString& text) const;
  bool canChange(const QString& text) const;
  bool canDelete() const { return selected_ >= 0; }
  bool canMove() const { return selected_ >= 0 && items_.size() >= 2; }

  struct Selected {
    QStringList messages;  // to show, in order
    QString text;          // the selected comment for the text box; empty for marks or none
  };
  // Selects index (-1 none). A fixed comment passes the selection on: "保存版" and "マスター"
  // to the next item, "削除予定" to the one before it (none when that is fixed or missing).
  Selected select(int index);
  // Inserts text before the selected item, or appends it when none is selected; the selected
  // item stays selected. False when canAdd refuses.
  bool add(const QString& text);
  // Replaces the selected comment. A message when the item may not be changed, else empty.
  QString change(const QString& text);
  // Removes the selected item; nothing is selected afterwards.
  void remove();
  // Swaps the selected item with the one above (from the third item on: the first item is never
  // displaced by it) or below; the moved item stays selected.
  void up();
  void down();

  static bool isFixed(const QString& comment);

 private:
  bool validText(const QString& text) const;

  Kind kind_;
  QStringList items_;
  int selected_ = -1;
};

}  // namespace catalog
