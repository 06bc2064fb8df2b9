/*
 * Calls msgBox and inputBox while a ScriptedDialogs object is alive: its answers are used up in
 * call order, after which a message box gives its default button and an input box its default
 * text.
 */
#include "platform/dialogs.h"

#include <gtest/gtest.h>

using namespace platform::dialogs;

TEST(Dialogs, ScriptedDoubleAnswersAndRecords) {
  ScriptedDialogs script;
  script.messageAnswers = {IdNo};
  script.inputAnswers = {std::nullopt, QString("typed")};
  EXPECT_EQ(msgBox("first?", YesNo, "T"), IdNo);
  EXPECT_EQ(msgBox("second", YesNo | DefaultButton2), IdNo);  // default button when unscripted
  EXPECT_EQ(msgBox("third"), IdOk);
  EXPECT_EQ(inputBox("p1", "t", "d"), QString());  // Cancel gives the empty text
  EXPECT_EQ(inputBox("p2", "t", "d"), "typed");
  EXPECT_EQ(inputBox("p3", "t", "d"), "d");
  EXPECT_EQ(script.texts(), (QStringList{"first?", "second", "third", "p1", "p2", "p3"}));
  EXPECT_EQ(script.shown[0].title, "T");
  EXPECT_EQ(script.shown[3].kind, "input");
}
