// The key-command syntax, the protection of literal text, and the wildcard matcher.
#include "common/Key_Mouse_Manegemant.h"
#include "platform/windows.h"
#include "platform/windows_bus.h"

#include <gtest/gtest.h>

using platform::windows::KeyStroke;
using platform::windows::likeMatch;
using platform::windows::parseKeys;

namespace {

KeyStroke ch(char32_t c, int mods = 0) { return {c, {}, mods}; }
// A named key leaves the character at 0, and a plain character leaves the name empty, so comparing
// strokes tells the two kinds apart.
KeyStroke key(const char* name, int mods = 0) { return {0, QString::fromLatin1(name), mods}; }

}  // namespace

TEST(ParseKeys, Table) {
  constexpr int S = KeyStroke::Shift, C = KeyStroke::Ctrl, A = KeyStroke::Alt;
  struct Row {
    const char* keys;
    std::vector<KeyStroke> strokes;
  };
  // A prefix acts on the next key or group only: in row 3 Alt reaches C but not L or V. Groups
  // nest, so in row 10 x gets Alt from the outer group and Shift from the inner one, while y gets
  // Alt alone. Row 9 is a success with no strokes, not a refusal.
  const Row rows[] = {
      /* 1 */ {"a+b{c}", {ch('a'), ch('b', S), ch('c')}},
      /* 2 */ {"a{+}b{{}c{}}", {ch('a'), ch('+'), ch('b'), ch('{'), ch('c'), ch('}')}},
      /* 3 */ {"%CLV", {ch('C', A), ch('L'), ch('V')}},
      /* 4 */ {"{ENTER}~{tab 2}", {key("ENTER"), key("ENTER"), key("TAB"), key("TAB")}},
      /* 5 */ {"^+(ab)c", {ch('a', C | S), ch('b', C | S), ch('c')}},
      /* 6 */ {"{x 3}", {ch('x'), ch('x'), ch('x')}},
      /* 7 */ {"{F12}{(}", {key("F12"), ch('(')}},
      /* 8 */ {"ｱｲ a", {ch(U'ｱ'), ch(U'ｲ'), ch(' '), ch('a')}},
      /* 9 */ {"", {}},
      /* 10 */ {"%(+(x)y)", {ch('x', A | S), ch('y', A)}},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    const auto got = parseKeys(QString::fromUtf8(rows[i].keys));
    // ASSERT, because the next line dereferences the optional; the first refused row therefore
    // ends the whole table.
    ASSERT_TRUE(got.has_value()) << "row " << i + 1;
    EXPECT_EQ(*got, rows[i].strokes) << "row " << i + 1;
  }
}

TEST(ParseKeys, MalformedTextsAreRefused) {
  // In turn: an open brace, stray or missing closers, an unknown key name, a repeat count that is
  // no number, and a lone brace.
  for (const char* bad : {"{ENTER", "a}", "(ab", "ab)", "{NOSUCHKEY}", "{a x}", "{"})
    EXPECT_FALSE(parseKeys(QString::fromLatin1(bad)).has_value()) << bad;
}

TEST(ProtectKeys, EveryCommandCharacterIsBraced) {
  // The braces put in are not protected again: "{c}" becomes "{{}c{}}".
  EXPECT_EQ(common::Protect_Keys("a+b{c}"), "a{+}b{{}c{}}");
  EXPECT_EQ(common::Protect_Keys("[x](y)^~%"), "{[}x{]}{(}y{)}{^}{~}{%}");
  EXPECT_EQ(common::Protect_Keys("ﾃｽﾄ abc"), "ﾃｽﾄ abc");
  // Protected text types as exactly its own characters.
  const QString text = QStringLiteral("{a}+(b)~%^[c]");
  const auto strokes = parseKeys(common::Protect_Keys(text));
  ASSERT_TRUE(strokes);
  QString typed;
  for (const auto& k : *strokes) {
    EXPECT_EQ(k.mods, 0);
    // A tilde left bare would come back as the ENTER key, whose character is 0, and the comparison
    // below would fail.
    typed += QString::fromStdU32String(std::u32string(1, k.ch));
  }
  EXPECT_EQ(typed, text);
}

TEST(LikeMatch, Table) {
  struct Row {
    const char* text;
    const char* pattern;
    bool match;
  };
  // The pattern has to cover the whole text (row 16), and case is ignored inside brackets too (row
  // 9). A star may stand for nothing: in row 19 the first takes "xx", the last is empty. A bracket
  // that never closes is an ordinary character (row 20).
  const Row rows[] = {
      /* 1 */ {"Quorvix - a.avi", "Quorvix*", true},
      /* 2 */ {"QUORVIX - A.AVI", "quorvix*", true},
      /* 3 */ {"Orbelle", "Quorvix*", false},
      /* 4 */ {"a1c", "a#c", true},
      /* 5 */ {"abc", "a#c", false},
      /* 6 */ {"abc", "a?c", true},
      /* 7 */ {"ac", "a?c", false},
      /* 8 */ {"abc", "a[xby]c", true},
      /* 9 */ {"aBc", "a[xby]c", true},
      /* 10 */ {"abc", "a[!xby]c", false},
      /* 11 */ {"azc", "a[!xby]c", true},
      /* 12 */ {"a5c", "a[0-9]c", true},
      /* 13 */ {"", "*", true},
      /* 14 */ {"", "?", false},
      /* 15 */ {"Quorvix - a.avi", "*a.avi", true},
      /* 16 */ {"Quorvix - a.avi", "Quorvix", false},
      /* 17 */ {"ﾒﾓ帳 - x", "ﾒﾓ帳*", true},
      /* 18 */ {"a*b", "a[*]b", true},
      /* 19 */ {"axxb", "a*b*", true},
      /* 20 */ {"a[b", "a[b", true},
  };
  for (size_t i = 0; i < std::size(rows); ++i)
    EXPECT_EQ(likeMatch(QString::fromUtf8(rows[i].text), QString::fromUtf8(rows[i].pattern)),
              rows[i].match)
        << "row " << i + 1 << ": " << rows[i].text << " / " << rows[i].pattern;
}

// The bus names of published windows and their handles; any other name is no window.
TEST(BusWindows, NamesAndHandles) {
  using platform::windows::busWindowHandle;
  using platform::windows::isBusWindow;
  // A handle is the process id with bit 30 set: 42 gives 0x4000002A.
  const platform::windows::Handle bit = platform::windows::Handle(1) << 30;
  EXPECT_EQ(busWindowHandle("org.quorvix.Player.pid42"), bit | 42u);
  EXPECT_TRUE(isBusWindow(busWindowHandle("org.quorvix.Player.pid4194304")));
  // 0 is the answer for no window. The last id, 1073741824, is 2^30, the marking bit itself, so it
  // could not be told from the mark.
  for (const char* name : {"org.quorvix.Player.pid", "org.quorvix.Player.pid0", "org.quorvix.Player.pidx1",
                           "org.quorvix.Player.pid-3", "org.quorvix.Player.42", "org.mpris.MediaPlayer2.quorvix",
                           "org.quorvix.Player.pid1073741824"})
    EXPECT_EQ(busWindowHandle(name), 0u) << name;
  // X ids keep their top three bits clear, so they never carry bit 30.
  EXPECT_FALSE(isBusWindow(0x1c00007));  // an X window id
}
