/*
 * Applies the editing rules of the mark list and the comment list to one string list and one
 * selected index. The text passes validText before add or change stores it, while remove, up and
 * down act on the selection that select made. select steers away from the fixed comments and
 * collects the messages to show. Each edit adjusts selected_ so that it follows its item or
 * becomes -1.
 */
#include "catalog/logic/ChoiceList.h"

#include "catalog/logic/Options.h"
#include "catalog/store/CommentWords.h"
#include "common/UiText.h"

using namespace Qt::Literals::StringLiterals;

namespace catalog {
namespace {

const QString& kKeep = store::kCommentKeep;
const QString& kMaster = store::kCommentMaster;
const QString& kToDelete = store::kCommentToDelete;

// What the list says (%1, %2 filled with QString::arg: the stored comments).
QString uiText(const char* source) { return common::uiText("ChoiceList", source); }
constexpr char kTwoFixed[] = "『%1』、『%2』は変更できません。";
constexpr char kOneFixed[] = "『%1』は変更できません。";
constexpr char kItemFixed[] = "この項目は変更できません。";

}  // namespace

bool ChoiceList::isFixed(const QString& comment) {
  return comment == kKeep || comment == kMaster || comment == kToDelete;
}

bool ChoiceList::validText(const QString& text) const {
  if (!options::validListText(text)) return false;
  // Counts code points, not QChars: a character stored as a surrogate pair is one mark, while a
  // letter with a separate combining accent is two and is refused.
  if (kind_ == Marks) return text.toUcs4().size() == 1;
  return !text.isEmpty();
}

bool ChoiceList::canAdd(const QString& text) const {
  return items_.size() < kMaxItems && validText(text);
}

bool ChoiceList::canChange(const QString& text) const {
  return kind_ == Comments && selected_ >= 0 && validText(text) && text != items_[selected_];
}

ChoiceList::Selected ChoiceList::select(int index) {
  Selected out;
  selected_ = index >= 0 && index < items_.size() ? index : -1;
  // Each step moves on from a fixed comment; a list of fixed comments ends with none selected.
  for (qsizetype steps = 0; kind_ == Comments && selected_ >= 0 && steps <= items_.size(); ++steps) {
    const QString item = items_[selected_];
    if (item == kKeep || item == kMaster) {
      if (item == kMaster) out.messages << uiText(kTwoFixed).arg(kKeep, kMaster);
      selected_ = selected_ + 1 < items_.size() ? selected_ + 1 : -1;
    } else if (item == kToDelete) {
      out.messages << uiText(kOneFixed).arg(kToDelete);
      const int before = selected_ - 1;
      // Stepping back onto "保存版" or "マスター" would send the selection forward again, so it ends with
      // none. Another "削除予定" there is handled by the next round.
      selected_ = before >= 0 && items_[before] != kKeep && items_[before] != kMaster ? before : -1;
    } else {
      break;
    }
  }
  if (kind_ == Comments && selected_ >= 0 && isFixed(items_[selected_])) selected_ = -1;
  if (kind_ == Comments && selected_ >= 0) out.text = items_[selected_];
  return out;
}

bool ChoiceList::add(const QString& text) {
  if (!canAdd(text)) return false;
  if (selected_ < 0) {
    items_.append(text);
  } else {
    items_.insert(selected_, text);
    // The insertion pushed the selected item down by one: with 2 selected, the new text takes 2
    // and the selection becomes 3.
    ++selected_;
  }
  return true;
}

QString ChoiceList::change(const QString& text) {
  // Invalid text returns an empty string just as success does, so the result alone does not tell
  // whether the item changed; canChange tells beforehand.
  if (kind_ != Comments || selected_ < 0 || !validText(text)) return {};
  // select compares untrimmed text, so a fixed word with spaces around it can be selected;
  // trimming refuses it here.
  const QString item = items_[selected_].trimmed();
  if (item.isEmpty() || isFixed(item)) return uiText(kItemFixed);
  items_[selected_] = text;
  return {};
}

void ChoiceList::remove() {
  if (selected_ < 0) return;
  items_.removeAt(selected_);
  // The old index would now name the following item or lie past the end.
  selected_ = -1;
}

void ChoiceList::up() {
  // canMove can be true while this does nothing, as with the second of two items selected.
  if (selected_ < 2) return;
  items_.swapItemsAt(selected_, selected_ - 1);
  --selected_;
}

void ChoiceList::down() {
  if (selected_ < 0 || selected_ + 1 >= items_.size()) return;
  items_.swapItemsAt(selected_, selected_ + 1);
  ++selected_;
}

}  // namespace catalog
