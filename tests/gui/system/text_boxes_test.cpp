// Lines of a multi-line text box, list boxes from separated texts, and the combo box height.
#include "common/Module1.h"
#include "common/Text_List_Box_Manage.h"
#include "common/cal_sub2.h"

#include <QApplication>
#include <QComboBox>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <gtest/gtest.h>

using namespace common;

TEST(EditLines, PositionsLinesAndCaret) {
  QPlainTextEdit box;
  box.setPlainText(QStringLiteral("一行目\nsecond line\n三行目です"));
  EXPECT_EQ(Edit_Line_Count(&box), 3);
  EXPECT_EQ(Edit_Line_Start(&box, 0), 0);
  EXPECT_EQ(Edit_Line_Start(&box, 1), 4);
  EXPECT_EQ(Edit_Line_Start(&box, 2), 16);
  EXPECT_EQ(Edit_Line_Start(&box, 3), -1);
  EXPECT_EQ(Edit_Get_Line(&box, 2), QStringLiteral("三行目です"));  // Japanese kept whole
  EXPECT_EQ(Edit_Get_Line(&box, 7), QString());

  QTextCursor c = box.textCursor();
  c.setPosition(18);
  box.setTextCursor(c);
  EXPECT_EQ(Edit_Caret_Line(&box), 2);
  EXPECT_EQ(Edit_Caret_Column(&box), 2);

  Edit_Select_Line(&box, 1);
  EXPECT_EQ(box.textCursor().selectedText(), "second line");
  Edit_Select_Line(&box, 2);
  EXPECT_EQ(box.textCursor().selectedText(), QStringLiteral("三行目です"));

  Edit_Put_Line(&box, 1, QStringLiteral("２行目"));
  EXPECT_EQ(box.toPlainText(), QStringLiteral("一行目\n２行目\n三行目です"));
  Edit_Put_Line(&box, 9, "x");
  EXPECT_EQ(box.toPlainText(), QStringLiteral("一行目\n２行目\n三行目です"));
}

TEST(EditLines, PutLineKeepsTheView) {
  QPlainTextEdit box;
  QStringList lines;
  for (int i = 0; i < 300; ++i) lines << QStringLiteral("line %1").arg(i);
  box.setPlainText(lines.join('\n'));
  box.resize(200, 150);
  box.show();
  QApplication::processEvents();
  box.verticalScrollBar()->setValue(120);
  Edit_Put_Line(&box, 125, QStringLiteral("changed"));
  // Events run again so that any scrolling still queued by the edit has taken place before the
  // position is read.
  QApplication::processEvents();
  EXPECT_EQ(box.verticalScrollBar()->value(), 120);
  EXPECT_EQ(Edit_Get_Line(&box, 125), "changed");
  EXPECT_EQ(Edit_Line_Count(&box), 300);
}

TEST(ListText, SplitsAndJoins) {
  QListWidget list;
  list.addItem("old");
  // The old item goes, and the empty piece between the two slashes becomes an item of its own: A,
  // B, empty and C make 4.
  EXPECT_EQ(List_Text(&list, QStringLiteral("LIST←TEXT"), "/", "A/B//C"), QString());
  ASSERT_EQ(list.count(), 4);
  EXPECT_EQ(list.item(2)->text(), QString());
  EXPECT_EQ(list.item(3)->text(), "C");
  EXPECT_EQ(List_Text(&list, QStringLiteral("LIST→TEXT"), "/", {}), "A/B//C");

  // A direction word not spelt exactly does nothing.
  EXPECT_EQ(List_Text(&list, QStringLiteral("LIST<-TEXT"), "/", "X"), QString());
  EXPECT_EQ(list.count(), 4);

  // An empty text must clear the list, not leave one empty item behind.
  EXPECT_EQ(List_Text(&list, QStringLiteral("LIST←TEXT"), "/", {}), QString());
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(List_Text(&list, QStringLiteral("LIST→TEXT"), "/", {}), QString());
}

TEST(ComboHeight, DropDownShowsTheRows) {
  QWidget form;
  auto* combo = new QComboBox(&form);
  for (int i = 0; i < 60; ++i) combo->addItem(QStringLiteral("disk %1").arg(i));
  form.resize(300, 100);
  form.show();
  Set_Combo_Height(&form, combo, 30);
  combo->showPopup();
  QApplication::processEvents();
  auto* view = combo->view();
  // Probing just inside the top and bottom edges of the open list gives the first and last visible
  // rows; rows 0 to 29 make 30.
  const int first = view->indexAt(QPoint(2, 1)).row();
  const int last = view->indexAt(QPoint(2, view->viewport()->height() - 2)).row();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last - first + 1, 30);
  combo->hidePopup();
}
