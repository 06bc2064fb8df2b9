// What a screen reader is given of a label whose text changes often: the role word and the
// text as one name, at most one name per gap, and always the last text.
#include "player/parts/SpokenLine.h"

#include <gtest/gtest.h>

using namespace player;

namespace {

const QString kWord = QStringLiteral("位置");

TEST(SpokenLine, NamesAreTheWordAndTheTextOnOneLine) {
  const SpokenLine l(kWord, 500);
  EXPECT_EQ(l.nameFor(QStringLiteral("120 / 300")), QStringLiteral("位置 120 / 300"));
  EXPECT_EQ(l.nameFor(QString()), kWord);
  EXPECT_EQ(l.nameFor(QStringLiteral("  a\nb ")), QStringLiteral("位置 a b"));
}

TEST(SpokenLine, AStormOfChangesGivesOneNamePerGapAndEndsWithTheLast) {
  SpokenLine l(kWord, 500);
  // Every 40 ms for two seconds, as the position while playing.
  int said = 0;
  QString last;
  for (qint64 t = 0; t <= 2000; t += 40) {
    if (const auto due = l.due(t)) {
      ++said;
      last = *due;
    }
    if (const auto now = l.changed(QString::number(t), t)) {
      ++said;
      last = *now;
    }
  }
  EXPECT_GE(said, 4);
  EXPECT_LE(said, 5);
  // The last change is held until its time, then given.
  ASSERT_TRUE(l.heldUntil().has_value());
  EXPECT_FALSE(l.due(*l.heldUntil() - 1).has_value());
  EXPECT_EQ(l.due(*l.heldUntil()), QStringLiteral("位置 2000"));
  EXPECT_EQ(l.name(), QStringLiteral("位置 2000"));
  EXPECT_FALSE(l.heldUntil().has_value());
}

TEST(SpokenLine, QuietChangesAreGivenAtOnceAndRepeatsNotAtAll) {
  SpokenLine l(kWord, 500);
  EXPECT_EQ(l.changed(QStringLiteral("open"), 0), QStringLiteral("位置 open"));
  EXPECT_FALSE(l.changed(QStringLiteral("open"), 1000).has_value());  // the same: nothing
  EXPECT_EQ(l.changed(QStringLiteral("Frame 10"), 1200), QStringLiteral("位置 Frame 10"));
  // A change held, then changed back before its time: nothing is left to say.
  EXPECT_FALSE(l.changed(QStringLiteral("Frame 11"), 1300).has_value());
  EXPECT_TRUE(l.heldUntil().has_value());
  EXPECT_FALSE(l.changed(QStringLiteral("Frame 10"), 1400).has_value());
  EXPECT_FALSE(l.heldUntil().has_value());
  EXPECT_FALSE(l.due(5000).has_value());
}

}  // namespace
