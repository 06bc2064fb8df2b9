// Fields of separated texts and the byte-counted string functions.
#include "common/cal_sub2.h"

#include <gtest/gtest.h>

using namespace common;

// Fields count from 1. Two adjacent separators enclose an empty field, and a number of 0 or past
// the last field gives an empty string.
TEST(GetField, Table) {
  struct Row {
    const char* text;
    const char* sep;
    int n;
    const char* field;
  };
  // Row 14 pins the scan: the first "aa" ends an empty field 1, and the search resumes after it,
  // leaving "a" as field 2. In row 12 the full-width slash does not separate.
  const Row rows[] = {
      /* 1 */ {"A/B//C", "/", 1, "A"},
      /* 2 */ {"A/B//C", "/", 2, "B"},
      /* 3 */ {"A/B//C", "/", 3, ""},
      /* 4 */ {"A/B//C", "/", 4, "C"},
      /* 5 */ {"A/B", "/", 3, ""},
      /* 6 */ {"whole", "/", 1, "whole"},
      /* 7 */ {"whole", "/", 2, ""},
      /* 8 */ {"a<>b<>c", "<>", 2, "b"},
      /* 9 */ {"a<>b<>c", "<>", 3, "c"},
      /* 10 */ {"/x/", "/", 1, ""},
      /* 11 */ {"/x/", "/", 3, ""},
      /* 12 */ {"お気に入り／名作/ｺﾒﾝﾄ", "/", 2, "ｺﾒﾝﾄ"},
      /* 13 */ {"A/B", "/", 0, ""},
      /* 14 */ {"aaa", "aa", 2, "a"},
      /* 15 */ {"abc", "", 1, "abc"},
  };
  // The printed row is i + 1 to match the numbers written beside the rows, so keep those in order
  // when adding one.
  for (size_t i = 0; i < std::size(rows); ++i)
    EXPECT_EQ(Get_Field(QString::fromUtf8(rows[i].text), QString::fromUtf8(rows[i].sep), rows[i].n),
              QString::fromUtf8(rows[i].field))
        << "row " << i + 1;
}

TEST(CountStr, Table) {
  struct Row {
    const char* text;
    const char* sep;
    int count;
  };
  // Row 4 finds "aa" at offsets 0, 1 and 2, whereas Get_Field skips past each match; the count
  // plus one is therefore not the number of fields for such separators.
  const Row rows[] = {
      /* 1 */ {"A/B//C", "/", 3},
      /* 2 */ {"", "/", 0},
      /* 3 */ {"abc", "/", 0},
      /* 4 */ {"aaaa", "aa", 3},  // overlapping finds count
      /* 5 */ {"ABab", "a", 1},   // exact comparison
      /* 6 */ {"ｱ／ｲ／", "／", 2},
      /* 7 */ {"abc", "", 0},
  };
  for (size_t i = 0; i < std::size(rows); ++i)
    EXPECT_EQ(Count_Str(QString::fromUtf8(rows[i].text), QString::fromUtf8(rows[i].sep)),
              rows[i].count)
        << "row " << i + 1;
}

TEST(ByteText, MidBAndLenB) {
  struct Row {
    const char* text;
    int start, count;
    const char* part;
  };
  // Start is a byte position from 1, and a count of -1 runs to the end. In row 4, 日 fills bytes
  // 1-2, so start 3 with 4 bytes gives 本語.
  const Row rows[] = {
      /* 1 */ {"abcdef", 2, 3, "bcd"},
      /* 2 */ {"abcdef", 3, -1, "cdef"},
      /* 3 */ {"abcdef", 3, 0, ""},
      /* 4 */ {"日本語abc", 3, 4, "本語"},    // two bytes per kanji
      /* 5 */ {"ｱｲｳ日本", 2, 4, "ｲｳ日"},      // half-width katakana take one byte
      /* 6 */ {"abc", 5, 2, ""},
      /* 7 */ {"abc", 2, 99, "bc"},
  };
  for (size_t i = 0; i < std::size(rows); ++i)
    EXPECT_EQ(MidB_Text(QString::fromUtf8(rows[i].text), rows[i].start, rows[i].count),
              QString::fromUtf8(rows[i].part))
        << "row " << i + 1;

  // An embedded NUL ends the result even when the rest is asked for.
  EXPECT_EQ(MidB_Text(QStringLiteral("ab") + QChar(0) + QStringLiteral("cd"), 1, -1), "ab");

  EXPECT_EQ(LenB_Text(QStringLiteral("")), 0);
  EXPECT_EQ(LenB_Text(QStringLiteral("abc")), 3);
  EXPECT_EQ(LenB_Text(QStringLiteral("日本語")), 6);
  EXPECT_EQ(LenB_Text(QStringLiteral("ﾃｽﾄ")), 3);
  // Both characters lie outside plain JIS X 0208 mappings in some converters; a one-byte "?"
  // substitute would make the length fall below 4.
  EXPECT_EQ(LenB_Text(QStringLiteral("①～")), 4);
}
