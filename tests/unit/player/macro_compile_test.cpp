// The macro compiler: every command form, every error with its line and caret column, the
// limits of 100 commands and 50 messages, comments and the lenient numbers.
#include "player/macro/Macro.h"

#include <gtest/gtest.h>

using namespace player::macro;

namespace {

// This is a count, not the last index, so position 199 must compile and 200 must be refused; the
// tables below use both sides of that edge.
constexpr qint32 kFrames = 200;  // frames 0 .. 199

// One source text and the row it must compile to. An operand that the command does not have is
// expected as 0, as for x2 of SPEED or both numbers of EXIT.
struct Good {
  const char* text;
  int op;
  float x1;
  float x2;
};

// Each text is a whole program of one command, so row 0 holds the command and row 1 must hold the
// end mark. Keywords count in either case, and a note after a semicolon adds nothing to the row.
TEST(MacroCompile, EveryCommandInItsValidForms) {
  const Good cases[] = {
      {"PLAY 10 TO 20", kPlay, 10, 20},
      {"play 100 to 50", kPlay, 100, 50},        // reverse: stored as written
      {"  PLAY 0 TO 199  ", kPlay, 0, 199},
      {"PLAY1 0TO1 99", kPlay, 10, 199},         // blanks are ignored inside numbers
      {"PLAYX 1 TO 2", kPlay, 0, 2},             // a prefix; x1 reads from the X: 0
      {"PLAY TO 5", kPlay, 0, 5},                // no number reads as 0
      {"SPEED 0.01", kSpeed, 0.01f, 0},
      {"SPEED 10", kSpeed, 10, 0},
      {"SPEED 1.5x", kSpeed, 1.5f, 0},           // reading stops at the x
      {"MESSAGE hello", kMessage, 0, 0},
      {"LOOP 3", kLoop, 3, 0},
      {"LOOP 1", kLoop, 1, 0},
      {"END LOOP", kEndLoop, 0, 0},
      {"STOP 1 AT 10", kStop, 1, 10},
      {"STOP 0.01 AT 199", kStop, 0.01f, 199},
      {"STOP 60 AT 0", kStop, 60, 0},
      {"VOLUME 0", kVolume, 0, 0},
      {"volume 100", kVolume, 100, 0},
      {"EXIT", kExit, 0, 0},
      {"EXIT ; the end", kExit, 0, 0},
  };
  for (const Good& c : cases) {
    SCOPED_TRACE(c.text);
    const Compiled r = compile(QString::fromUtf8(c.text), kFrames);
    // The message is read only when the assertion fails, which is the one case where the error has
    // a value.
    ASSERT_FALSE(r.error) << r.error->message().toStdString();
    ASSERT_EQ(r.program.count, 1);
    EXPECT_EQ(r.program.rows[0].op, c.op);
    EXPECT_FLOAT_EQ(r.program.rows[0].x1, c.x1);
    EXPECT_FLOAT_EQ(r.program.rows[0].x2, c.x2);
    EXPECT_EQ(r.program.rows[1].op, kEnd);
  }
}

// A text that must be refused. The line counts from 1, with 0 when the text holds no command at
// all. The column counts from 0 and marks the operand out of range: in "PLAY 5 TO 200" the 200
// begins at column 10. An unknown command or a missing keyword gives column 0.
struct Bad {
  const char* text;
  const char* message;
  int line;
  int column;
};

TEST(MacroCompile, EveryErrorWithItsLineAndColumn) {
  const Bad cases[] = {
      {"", "ﾏｸﾛﾌﾟﾛｸﾞﾗﾑが作成されていません。", 0, 0},
      {";only a comment\r\n   \r\n ; another", "ﾏｸﾛﾌﾟﾛｸﾞﾗﾑが作成されていません。", 0, 0},
      {"PLAY 1 TO 2\r\nJUMP 5", "不正なｺﾏﾝﾄﾞです。 Line 2", 2, 0},
      {"PLAY 1 2", "不正なｺﾏﾝﾄﾞです。 Line 1", 1, 0},
      {"EXIT\r\nSTOP 1 10", "不正なｺﾏﾝﾄﾞです。 Line 2", 2, 0},
      {"; x\r\nPLAY 200 TO 5", "ﾊﾟﾗﾒｰﾀが範囲外です。 Line 2", 2, 5},
      {"PLAY 5 TO 200", "ﾊﾟﾗﾒｰﾀが範囲外です。 Line 1", 1, 10},
      {"PLAY -1 TO 5", "ﾊﾟﾗﾒｰﾀが範囲外です。 Line 1", 1, 5},
      {"SPEED 0.005", "ﾊﾟﾗﾒｰﾀが範囲外です。 Line 1", 1, 6},
      {"SPEED 10.01", "ﾊﾟﾗﾒｰﾀが範囲外です。 Line 1", 1, 6},
      {"LOOP 0", "ﾊﾟﾗﾒｰﾀが範囲外です。 Line 1", 1, 5},
      {"STOP 0 AT 10", "ﾊﾟﾗﾒｰﾀが範囲外です。 Line 1", 1, 5},
      {"STOP 61 AT 10", "ﾊﾟﾗﾒｰﾀが範囲外です。 Line 1", 1, 5},
      {"STOP 1 AT 200", "ﾊﾟﾗﾒｰﾀが範囲外です。 Line 1", 1, 10},
      {"VOLUME 101", "ﾊﾟﾗﾒｰﾀが範囲外です。 Line 1", 1, 7},
      {"VOLUME -1", "ﾊﾟﾗﾒｰﾀが範囲外です。 Line 1", 1, 7},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.text);
    const Compiled r = compile(QString::fromUtf8(c.text), kFrames);
    // This has to stop the test when there is no error, because the next lines read through the
    // optional.
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->message(), QString::fromUtf8(c.message));
    EXPECT_EQ(r.error->line, c.line);
    EXPECT_EQ(r.error->column, c.column);
  }
}

TEST(MacroCompile, OneHundredCommandsFitAndOneMoreIsAnError) {
  QStringList lines;
  // The volumes run from 0 to 99, all within range, so nothing but the number of commands can
  // decide the result.
  for (int i = 0; i < 100; ++i) lines << QStringLiteral("VOLUME %1").arg(i);
  Compiled r = compile(lines.join(u"\r\n"), kFrames);
  ASSERT_FALSE(r.error);
  EXPECT_EQ(r.program.count, 100);
  EXPECT_EQ(r.program.rows[99].op, kVolume);
  EXPECT_EQ(r.program.rows[100].op, kEnd);  // the end mark in the last row of the table

  lines.insert(50, QStringLiteral("; a comment does not count"));
  lines << QStringLiteral("EXIT");
  r = compile(lines.join(u"\r\n"), kFrames);
  ASSERT_TRUE(r.error);
  EXPECT_EQ(r.error->message(), QStringLiteral("ｺﾏﾝﾄﾞ数が100を超えています。"));
  EXPECT_EQ(r.error->line, 102);
}

// Message texts are kept in a list apart from the rows, with a limit of their own that is reached
// well before the 100 commands. The lines are joined with a bare line feed here, which must split
// them as CR LF does.
TEST(MacroCompile, FiftyMessagesFitAndOneMoreIsAnError) {
  QStringList lines;
  for (int i = 0; i < 50; ++i) lines << QStringLiteral("MESSAGE m%1").arg(i);
  Compiled r = compile(lines.join(u"\n"), kFrames);
  ASSERT_FALSE(r.error);
  EXPECT_EQ(r.program.messages.size(), 50);
  EXPECT_EQ(r.program.messages[49], QStringLiteral("M49"));
  // The row of a MESSAGE carries the index of its text in x1, so the fiftieth row points at
  // messages[49], stored in capitals.
  EXPECT_EQ(r.program.rows[49].x1, 49);
  lines << QStringLiteral("MESSAGE one too many");
  r = compile(lines.join(u"\n"), kFrames);
  ASSERT_TRUE(r.error);
  EXPECT_EQ(r.error->message(), QStringLiteral("MESSAGEｺﾏﾝﾄﾞ数が50を超えています。"));
  EXPECT_EQ(r.error->line, 51);
}

// Empty lines and comment lines make no row but still move the line number on. The note after the
// message is cut off together with the blank before it, leaving exactly HELLO.
TEST(MacroCompile, CommentsSourceLinesAndMessages) {
  const Compiled r = compile(QStringLiteral(";1ｶﾗﾑ目が『;』の時はｺﾒﾝﾄ\r\n"
                                            "\r\n"
                                            "  MESSAGE hello ; note\r\n"
                                            "LOOP 3\r\n"
                                            "  LOOP 2 ; a second LOOP compiles too\r\n"
                                            "  PLAY 1 TO 2\r\n"
                                            "  END LOOP\r\n"
                                            "END LOOP\r\n"),
                             kFrames);
  ASSERT_FALSE(r.error);
  ASSERT_EQ(r.program.count, 6);
  EXPECT_EQ(r.program.messages, QStringList{QStringLiteral("HELLO")});
  // Rows count source lines from 0, unlike the errors, which count from 1: MESSAGE stands on the
  // third line and is stored as 2.
  const int lines[] = {2, 3, 4, 5, 6, 7};
  const int ops[] = {kMessage, kLoop, kLoop, kPlay, kEndLoop, kEndLoop};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(r.program.rows[std::size_t(i)].line, lines[i]);
    EXPECT_EQ(r.program.rows[std::size_t(i)].op, ops[i]);
  }
  EXPECT_EQ(r.program.rows[6].op, kEnd);
}

// A float near a billion has steps of 64, so 1000000001 rounds to the same value even without a
// cap. The long row of nines is the case that shows the count being held at 1e9.
TEST(MacroCompile, ALoopCountBeyondABillionIsStoredAsABillion) {
  for (const char* text : {"LOOP 1000000000", "LOOP 1000000001", "LOOP 99999999999999999999999999999999999999999999"}) {
    const Compiled c = compile(QString::fromLatin1(text), 100);
    ASSERT_FALSE(c.error) << text;
    EXPECT_EQ(c.program.rows[0].x1, 1e9f) << text;
  }
}

// The second argument is the last frame itself and goes into the text as given, whereas compile
// takes the number of frames. An unknown word comes back behind two question marks; a key such as
// (BS) has no explanation.
TEST(MacroCompile, PaletteExplanations) {
  EXPECT_EQ(explanation(QStringLiteral("PLAY"), 199),
            QStringLiteral("PLAY x1 TO x2\r\n  x1,x2は再生開始,終了ﾌﾚｰﾑ位置 0～199\r\n"
                           "  x1>x2の時逆再生、x2で止める時はSTOP x2"));
  EXPECT_TRUE(explanation(QStringLiteral("STOP"), 99).endsWith(QStringLiteral("静止ﾌﾚｰﾑ位置 0～99")));
  EXPECT_EQ(explanation(QStringLiteral("(BS)"), 99), QString());
  EXPECT_EQ(explanation(QStringLiteral("JUMP"), 99), QStringLiteral("??JUMP"));
}

}  // namespace
