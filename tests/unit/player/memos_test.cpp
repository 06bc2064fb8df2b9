// The memo lines as the editor changes them, and the play table's cursor.
#include "player/parts/Memos.h"

#include "platform/codepage.h"

#include <gtest/gtest.h>

using namespace player;
using namespace Qt::Literals::StringLiterals;

namespace {

QStringList lines(std::initializer_list<const char16_t*> l) {
  QStringList out;
  for (const char16_t* s : l) out << QString::fromUtf16(s);
  return out;
}

// Hand-edited and broken lines read the same way wherever they are read.
TEST(MemoLines, EveryReaderTakesHandEditedLines) {
  struct Row {
    int line;
    const char16_t* text;
    bool set;
    qint32 start, end;
    int colour;
    const char16_t* memo;
  } rows[] = {
      {1, u"120～300(12):Hello", true, 120, 300, 12, u"Hello"},
      {2, u"10～(3):abc", true, 10, -1, 3, u"abc"},
      {3, u"100～200(20):x", true, 100, 200, 15, u"x"},
      {4, u"10～20:no colour", true, 10, -1, 0, u"no colour"},  // no "(": open, colour 0
      {5, u"10～20(4:unclosed", true, 10, 20, 0, u"unclosed"},
      {6, u"10～20", true, 10, -1, 0, u""},
      {7, u"abc", false, 0, -1, 0, u""},
      {8, u"", false, 0, -1, 0, u""},
      // Numbers beyond a frame number keep to its ends.
      {9, u"99999999999999999999～99999999999(1000000000):big", true, 2147483647, 2147483647, 15, u"big"},
      {10, u"-99999999999999999999～5(-3):low", true, -2147483647 - 1, 5, 0, u"low"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    const QString text = QString::fromUtf16(r.text);
    const MemoLine m = parseMemoLine(text);
    EXPECT_EQ(m.set, r.set);
    EXPECT_EQ(m.start, r.start);
    EXPECT_EQ(m.end, r.end);
    EXPECT_EQ(m.colour, r.colour);
    EXPECT_EQ(m.text, QString::fromUtf16(r.memo));
    // The editor's rewrites never cut a broken line at a negative length.
    const QString colour = withColour(text, 5);
    EXPECT_EQ(parseMemoLine(colour).colour, 5) << colour.toStdString();
    EXPECT_EQ(parseMemoLine(colour).text, QString::fromUtf16(r.memo));
    EXPECT_EQ(parseMemoLine(withText(text, u"new"_s)).text, u"new");
    EXPECT_EQ(parseMemoLine(withTimes(text, u" 7 "_s, u""_s)).start, 7);
  }
}

TEST(MemoLines, TextIsOneLineThatFitsWhatTheFileGivesBack) {
  const QString base = u"120～300(12):"_s;
  EXPECT_EQ(withText(base, u"a\r\nb\nc"_s), u"120～300(12):a b c");
  // 248 bytes in all: a double-byte character is never cut in half.
  const QString longText = QString(200, u'あ');
  const QString line = withText(base, longText);
  EXPECT_LE(platform::codepage::byteLength(line), kMemoLineBytes);
  EXPECT_GT(platform::codepage::byteLength(line), kMemoLineBytes - 2);
  EXPECT_TRUE(parseMemoLine(line).text.startsWith(u"ああ"));
  EXPECT_EQ(memoTextRoom(base), kMemoLineBytes - platform::codepage::byteLength(base));
}

TEST(MemoLines, CheckFindsOverlapsAndOpensNearEnds) {
  struct Row {
    int line;
    QStringList in;
    bool ok;
    int select;
    QStringList out;
  } rows[] = {
      {1, lines({u"0～10(0):a", u"20～30(1):b"}), true, -1, lines({u"0～10(0):a", u"20～30(1):b"})},
      {2, lines({u"0～20(0):a", u"20～30(1):b"}), false, 0, {}},  // start on the previous end
      {3, lines({u"0～10(0):a", u"30～30(1):b"}), false, 1, {}},  // end not after start
      {4, lines({u"0～18(0):a", u"20～30(1):b"}), true, -1, lines({u"0～(0):a", u"20～30(1):b"})},
      {5, lines({u"0～19(0):a", u"20～(1):b"}), true, -1, lines({u"0～(0):a", u"20～(1):b"})},
      {6, lines({u"0～17(0):a", u"20～30(1):b"}), true, -1, lines({u"0～17(0):a", u"20～30(1):b"})},
      {7, lines({u"0～(0):a", u"5～(1):b"}), true, -1, lines({u"0～(0):a", u"5～(1):b"})},
      {8, lines({u"10～(0):a", u"5～8(1):b"}), true, -1, lines({u"10～(0):a", u"5～8(1):b"})},
  };
  for (Row& r : rows) {
    SCOPED_TRACE(r.line);
    const MemoCheck c = checkMemoLines(r.in);
    EXPECT_EQ(c.ok, r.ok);
    EXPECT_EQ(c.line, r.select);
    if (r.ok) {
      EXPECT_EQ(r.in, r.out);
    }
  }
}

TEST(MemoLines, SortingPutsTypedStartsInOrder) {
  QStringList l = lines({u"10～(0):a", u"5～8(1):b", u"abc", u"5～6(2):c"});
  sortMemoLines(l);
  EXPECT_EQ(l, lines({u"abc", u"5～8(1):b", u"5～6(2):c", u"10～(0):a"}));
  // Row 8 above passed the check out of order; sorted, the overlap shows.
  QStringList typed = lines({u"10～(0):a", u"5～12(1):b"});
  sortMemoLines(typed);
  EXPECT_FALSE(checkMemoLines(typed).ok);
}

TEST(MemoLines, AddAndDuplicate) {
  const qint32 frames = 100;
  EXPECT_EQ(addedMemoLine({}, -1, frames), u"0～99(0):");
  const QStringList l = lines({u"0～10(3):a", u"40～50(4):b", u"70～(5):c"});
  EXPECT_EQ(addedMemoLine(l, 0, frames), u"11～39(0):");
  EXPECT_EQ(addedMemoLine(l, 2, frames), u"100～99(0):");  // no room: the check refuses it
  EXPECT_EQ(duplicatedMemoLine(l, 0, frames), u"11～21(3):a");
  EXPECT_EQ(duplicatedMemoLine(l, 1, frames), u"51～61(4):b");
  // An open end: the copy goes after the memo's last frame and stays open.
  EXPECT_EQ(duplicatedMemoLine(l, 2, frames), u"99～(5):c");
  const QStringList open = lines({u"0～(3):a", u"40～50(4):b"});
  const QString copy = duplicatedMemoLine(open, 0, frames);
  EXPECT_EQ(copy, u"40～(3):a");
  QStringList withCopy = open;
  withCopy.insert(1, copy);
  EXPECT_TRUE(checkMemoLines(withCopy).ok);
  EXPECT_EQ(parseMemoLine(withCopy[1]).end, -1);
  // Near the end of the video the copy is cut to the last frame.
  EXPECT_EQ(duplicatedMemoLine(lines({u"80～95(1):x"}), 0, frames), u"96～99(1):x");
}

TEST(MemoLines, FramesNextToTheEndsOfTheRangeStayInIt) {
  const QStringList lines = {u"-99999999999～(1):first"_s, u"99999999999～99999999999(2):last"_s};
  EXPECT_EQ(neighbourFrame(lines, 0, '0', "START-1", 100), std::numeric_limits<qint32>::min());
  EXPECT_EQ(neighbourFrame(lines, 1, '0', "END+1", std::numeric_limits<qint32>::max()),
            std::numeric_limits<qint32>::max());
  EXPECT_EQ(neighbourFrame(lines, 0, '0', "END", 100), std::numeric_limits<qint32>::max() - 1);
  EXPECT_EQ(parseMemoLine(duplicatedMemoLine(lines, 1, std::numeric_limits<qint32>::max())).start,
            std::numeric_limits<qint32>::max() - 1);
}

TEST(MemoLines, NeighbourFrames) {
  const QStringList l = lines({u"0～10(3):a", u"40～50(4):b", u"no tilde"});
  struct Row {
    int line, i;
    char which;
    const char* value;
    qint32 frame;
  } rows[] = {
      {1, 0, '-', "START", 0},   {2, 1, '-', "END", 10},   {3, 1, '0', "START-1", 39},
      {4, 1, '0', "END+1", 51},  {5, 0, '+', "START", 40}, {6, 2, '+', "START", 99},
      {7, 5, '0', "END", 0},     {8, 5, '0', "START", 99}, {9, 2, '0', "START", 0},
  };
  for (const Row& r : rows)
    EXPECT_EQ(neighbourFrame(l, r.i, r.which, r.value, 100), r.frame) << r.line;
}

TEST(MemoLines, UpAndDownMoveTextAndColourOnly) {
  QStringList l = lines({u"0～10(3):a", u"20～30(4):b", u"40～(5):c"});
  swapMemoTexts(l, 2, 1);
  EXPECT_EQ(l, lines({u"0～10(3):a", u"20～30(5):c", u"40～(4):b"}));
}

// ---- the play table ----

MemoTable table(std::initializer_list<const char16_t*> l) {
  MemoTable t;
  t.loadLines(lines(l));
  return t;
}

TEST(MemoTableTest, LoadLeavesOutBrokenLinesAndSorts) {
  MemoTable t = table({u"200～300(1):b", u"abc", u"100～150(20):a", u"", u"400～-5(2):c"});
  ASSERT_EQ(t.size(), 3);
  EXPECT_EQ(t.at(0).text, u"a");
  EXPECT_EQ(t.at(0).colour, 15);
  EXPECT_EQ(t.at(2).end, -1);
  EXPECT_EQ(t.cursorIndex(), 0);
  QStringList many;
  for (int i = 0; i < 60; ++i) many << QStringLiteral("%1～(1):m").arg(i * 10);
  t.loadLines(many);
  EXPECT_EQ(t.size(), kMemoCapacity);
  t.loadLines({});
  EXPECT_EQ(t.cursorIndex(), -1);
  EXPECT_EQ(t.step(1000), std::nullopt);
}

TEST(MemoTableTest, StepsThroughStartsAndEnds) {
  MemoTable t = table({u"100～200(12):a", u"300～(3):b", u"500～600(4):"});
  const CommentShow gap{true, {}, 0};
  struct Row {
    qint32 position;
    std::optional<CommentShow> shown;
  } rows[] = {
      {0, std::nullopt},   {99, std::nullopt},
      {100, CommentShow{false, u"a"_s, 12}},  {150, std::nullopt},
      {200, gap},          {300, CommentShow{false, u"b"_s, 3}},
      {499, std::nullopt}, {500, CommentShow{false, QString(), 4}},
      {600, gap},
      {700, std::nullopt},  // after the last event: nothing more to apply
      {800, std::nullopt},
  };
  for (const Row& r : rows) EXPECT_EQ(t.step(r.position), r.shown) << r.position;
  EXPECT_TRUE(t.finished());
  // Passing several events in one step applies them all: the last one shows.
  t.resetCursor();
  EXPECT_EQ(t.step(350), (CommentShow{false, u"b"_s, 3}));
  EXPECT_EQ(t.cursorIndex(), 2);
}

TEST(MemoTableTest, ResyncFindsThePlaceOfAJump) {
  MemoTable t = table({u"100～200(12):a", u"300～(3):b", u"500～600(4):c"});
  const CommentShow gap{true, {}, 0};
  struct Row {
    qint32 position;
    CommentShow shown;
    int index, phase;
  } rows[] = {
      {50, gap, 0, 0},
      {150, {false, u"a"_s, 12}, 0, 1},
      {200, gap, 1, 0},
      {300, {false, u"b"_s, 3}, 2, 0},  // open end: next is the next memo's start
      {499, {false, u"b"_s, 3}, 2, 0},
      {550, {false, u"c"_s, 4}, 2, 1},
      {650, gap, 3, 0},  // past the last: finished
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.position);
    EXPECT_EQ(t.resync(r.position), r.shown);
    EXPECT_EQ(t.cursorIndex(), r.index);
    EXPECT_EQ(t.cursorPhase(), r.phase);
  }
  // A last memo with an open end: inside it to the end of the video, nothing after it.
  MemoTable open = table({u"100～(1):z"});
  EXPECT_EQ(open.resync(5000), (CommentShow{false, u"z"_s, 1}));
  EXPECT_TRUE(open.finished());
  EXPECT_EQ(open.step(6000), std::nullopt);
}

}  // namespace
