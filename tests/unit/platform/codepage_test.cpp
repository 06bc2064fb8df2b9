/*
 * Checks the CP932 conversions, the byte-limited cut and the tolerant text comparison against
 * literal bytes and strings. The conversion tables run each row in both directions, so a mapping
 * that is right only one way fails. The cut tests build their input with toCp932() and therefore
 * rest on the conversion tests.
 */
#include "platform/codepage.h"

#include <gtest/gtest.h>

using namespace platform::codepage;

namespace {

struct RoundTrip {
  const char16_t* text;
  const char* cp932;
};

TEST(Codepage, ConvertsBothWaysByteExact) {
  const RoundTrip rows[] = {
      {u"abc", "abc"},
      {u"\\", "\x5C"},
      {u"~", "\x7E"},
      {u"ｱｲｳｶﾞ", "\xB1\xB2\xB3\xB6\xDE"},
      {u"あ", "\x82\xA0"},
      {u"～", "\x81\x60"},  // full-width tilde, which plain Shift-JIS maps differently
      {u"①", "\x87\x40"},   // NEC special character
      {u"表示", "\x95\x5C\x8E\xA6"},  // second byte 0x5C, the classic trap
      {u"ﾌﾟﾛｸﾞﾗﾑｴﾗｰ", "\xCC\xDF\xDB\xB8\xDE\xD7\xD1\xB4\xD7\xB0"},
  };
  for (const auto& r : rows) {
    const QString text = QString::fromUtf16(r.text);
    EXPECT_EQ(toCp932(text), QByteArray(r.cp932)) << text.toStdString();
    EXPECT_EQ(fromCp932(QByteArray(r.cp932)), text) << text.toStdString();
    // The length counts CP932 bytes, not characters: 表示 is two characters but four bytes.
    EXPECT_EQ(byteLength(text), static_cast<int>(strlen(r.cp932))) << text.toStdString();
  }
}

TEST(Codepage, UnmappableAndInvalidInputIsReplacedNotDropped) {
  EXPECT_EQ(toCp932(QString::fromUtf16(u"aéb")), QByteArray("a?b"));
  EXPECT_EQ(fromCp932(QByteArray("a\x81")), QString::fromUtf16(u"a\uFFFD"));  // cut lead byte
  EXPECT_EQ(fromCp932(QByteArray()), QString());
  EXPECT_EQ(toCp932(QString()), QByteArray());
}

TEST(Codepage, CutBytesNeverSplitsADoubleByteCharacter) {
  // Each of the three characters takes two bytes, so a limit of 3 would end inside the second one
  // and leaves only the first, 2 bytes long.
  const QByteArray aiu = toCp932(QString::fromUtf16(u"あいう"));
  EXPECT_EQ(cutBytes(aiu, 3), toCp932(QString::fromUtf16(u"あ")));
  EXPECT_EQ(cutBytes(aiu, 4), toCp932(QString::fromUtf16(u"あい")));
  EXPECT_EQ(cutBytes(aiu, 10), aiu);
  EXPECT_EQ(cutBytes(QByteArray("\xB1\xB2\xB3"), 2), QByteArray("\xB1\xB2"));  // half-width kana: 1 byte
  EXPECT_EQ(cutBytes(aiu, 0), QByteArray());
}

struct Compare {
  const char16_t* a;
  const char16_t* b;
  bool equal;
};

// Half-width ｶﾞ is two code units and full-width ガ one, yet they are equal. The voicing marks
// themselves still count, so ｶﾞ differs from カ and ﾊﾟ from バ.
TEST(Codepage, ComparisonIgnoresCaseWidthAndKana) {
  const Compare rows[] = {
      {u"abc.AVI", u"ABC.avi", true},
      {u"ＡＢＣ", u"abc", true},
      {u"ａｂｃ１", u"ABC1", true},
      {u"ｶﾞｲﾄﾞ", u"ガイド", true},
      {u"ﾊﾟﾊﾟ", u"ぱぱ", true},
      {u"がいど", u"ガイド", true},
      {u"ｶﾞ", u"カ", false},
      {u"ﾊﾟ", u"バ", false},
      {u"abc", u"abd", false},
      {u"　", u" ", true},
      {u"", u"", true},
  };
  for (const auto& r : rows) {
    const QString a = QString::fromUtf16(r.a), b = QString::fromUtf16(r.b);
    EXPECT_EQ(textEquals(a, b), r.equal) << a.toStdString() << " vs " << b.toStdString();
    // Both functions must agree on what is equal, so every row is put to each of them.
    EXPECT_EQ(textCompare(a, b) == 0, r.equal);
  }
  EXPECT_LT(textCompare(QStringLiteral("A"), QStringLiteral("b")), 0);
}

}  // namespace
