// The mark and comment lists of the settings window: what may be added, the 20-item limit, "/",
// the fixed comments, changing, deleting and moving.
#include "catalog/logic/ChoiceList.h"

#include <gtest/gtest.h>

namespace {

using catalog::ChoiceList;
using namespace Qt::Literals::StringLiterals;

const QStringList kComments = {u"保存版"_s, u"マスター"_s, u"編集"_s, u"コピー"_s, u"テスト"_s, u"削除予定"_s};

TEST(ChoiceList, WhatMayBeAdded) {
  const struct {
    ChoiceList::Kind kind;
    const char16_t* text;
    bool ok;
  } cases[] = {
      {ChoiceList::Marks, u"★", true},
      {ChoiceList::Marks, u"A", true},
      {ChoiceList::Marks, u"😀", true},  // one character of two code units
      {ChoiceList::Marks, u"★★", false},
      {ChoiceList::Marks, u"", false},
      {ChoiceList::Marks, u"/", false},
      {ChoiceList::Comments, u"旅行", true},
      {ChoiceList::Comments, u"", false},
      {ChoiceList::Comments, u"旅行/2001", false},  // would read back as two comments
      {ChoiceList::Comments, u"/", false},
  };
  for (const auto& c : cases) {
    const QString text = QString::fromUtf16(c.text);
    SCOPED_TRACE(text.toStdString());
    ChoiceList l(c.kind, {});
    EXPECT_EQ(l.canAdd(text), c.ok);
    EXPECT_EQ(l.add(text), c.ok);
    EXPECT_EQ(l.items().size(), c.ok ? 1 : 0);
  }
}

TEST(ChoiceList, TwentyItemsAtMost) {
  ChoiceList l(ChoiceList::Marks, {});
  for (int i = 0; i < 19; ++i) ASSERT_TRUE(l.add(QString(QChar(u'a' + i))));
  EXPECT_TRUE(l.canAdd(u"t"_s));
  EXPECT_TRUE(l.add(u"t"_s));  // the 20th
  EXPECT_FALSE(l.canAdd(u"u"_s));
  EXPECT_FALSE(l.add(u"u"_s));
  l.select(3);
  l.remove();
  EXPECT_EQ(l.selected(), -1);
  EXPECT_FALSE(l.canDelete());
  EXPECT_TRUE(l.canAdd(u"u"_s));
  EXPECT_EQ(l.items().size(), 19);
}

TEST(ChoiceList, AddingInsertsBeforeTheSelectedItem) {
  ChoiceList l(ChoiceList::Marks, {u"★"_s, u"●"_s});
  l.add(u"◎"_s);
  EXPECT_EQ(l.items(), QStringList({u"★"_s, u"●"_s, u"◎"_s}));
  l.select(1);
  l.add(u"△"_s);
  EXPECT_EQ(l.items(), QStringList({u"★"_s, u"△"_s, u"●"_s, u"◎"_s}));
  EXPECT_EQ(l.items()[l.selected()], u"●"_s);
}

TEST(ChoiceList, FixedCommentsPassTheSelectionOn) {
  const struct {
    QStringList items;
    int chosen;
    int selected;
    QStringList messages;
  } cases[] = {
      // 保存版 to マスター, which moves on again and says so.
      {kComments, 0, 2, {u"『保存版』、『マスター』は変更できません。"_s}},
      {kComments, 1, 2, {u"『保存版』、『マスター』は変更できません。"_s}},
      {kComments, 5, 4, {u"『削除予定』は変更できません。"_s}},
      {kComments, 3, 3, {}},
      // 削除予定 right after the fixed ones: nothing stays selected.
      {{u"保存版"_s, u"マスター"_s, u"削除予定"_s},
       2,
       -1,
       {u"『削除予定』は変更できません。"_s}},
      {{u"保存版"_s, u"マスター"_s, u"削除予定"_s},
       0,
       -1,
       {u"『保存版』、『マスター』は変更できません。"_s, u"『削除予定』は変更できません。"_s}},
      {{u"削除予定"_s}, 0, -1, {u"『削除予定』は変更できません。"_s}},
      {{u"編集"_s, u"保存版"_s}, 1, -1, {}},  // nothing after it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.items.join(u'/').toStdString() + " " + std::to_string(c.chosen));
    ChoiceList l(ChoiceList::Comments, c.items);
    const ChoiceList::Selected s = l.select(c.chosen);
    EXPECT_EQ(l.selected(), c.selected);
    EXPECT_EQ(s.messages, c.messages);
    EXPECT_EQ(s.text, c.selected >= 0 ? c.items[c.selected] : QString());
  }
  // Marks have no fixed items.
  ChoiceList marks(ChoiceList::Marks, {u"保存版"_s});
  EXPECT_TRUE(marks.select(0).messages.isEmpty());
  EXPECT_EQ(marks.selected(), 0);
}

TEST(ChoiceList, ChangingAComment) {
  ChoiceList l(ChoiceList::Comments, kComments);
  EXPECT_FALSE(l.canChange(u"旅行"_s));  // nothing selected
  l.select(2);
  EXPECT_FALSE(l.canChange(u"編集"_s));  // unchanged text
  EXPECT_FALSE(l.canChange(u"旅/行"_s));
  EXPECT_TRUE(l.canChange(u"旅行"_s));
  EXPECT_EQ(l.change(u"旅行"_s), u""_s);
  EXPECT_EQ(l.items()[2], u"旅行"_s);
  EXPECT_EQ(l.change(u"旅/行"_s), u""_s);
  EXPECT_EQ(l.items()[2], u"旅行"_s);

  // An empty item cannot be changed either.
  ChoiceList blank(ChoiceList::Comments, {u"  "_s, u"編集"_s});
  blank.select(0);
  EXPECT_EQ(blank.change(u"旅行"_s), u"この項目は変更できません。"_s);
  EXPECT_EQ(blank.items()[0], u"  "_s);
  ChoiceList marks(ChoiceList::Marks, {u"★"_s});
  marks.select(0);
  EXPECT_FALSE(marks.canChange(u"●"_s));
}

TEST(ChoiceList, MovingKeepsTheItemSelectedAndTheFirstInPlace) {
  ChoiceList l(ChoiceList::Marks, {u"a"_s, u"b"_s, u"c"_s, u"d"_s});
  l.select(1);
  EXPECT_TRUE(l.canMove());
  l.up();  // the second item does not displace the first
  EXPECT_EQ(l.items().join(QString()), u"abcd"_s);
  l.select(2);
  l.up();
  EXPECT_EQ(l.items().join(QString()), u"acbd"_s);
  EXPECT_EQ(l.selected(), 1);
  l.down();
  l.down();
  EXPECT_EQ(l.items().join(QString()), u"abdc"_s);
  EXPECT_EQ(l.selected(), 3);
  l.down();  // the last stays
  EXPECT_EQ(l.items().join(QString()), u"abdc"_s);
  ChoiceList one(ChoiceList::Marks, {u"a"_s});
  one.select(0);
  EXPECT_FALSE(one.canMove());
}

}  // namespace
