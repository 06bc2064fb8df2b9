// CP932 decoding and encoding, byte cutting and the folded comparison on any bytes.
#include "platform/codepage.h"
#include "tests/fuzz/fuzz_support.h"

using namespace platform::codepage;
using fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto parts = fuzz::pieces(data, size, 2);
  const QByteArray& bytes = parts[0];
  const QString text = fromCp932(bytes);
  // Every character comes from one or two bytes; a bad byte gives one replacement.
  check(text.size() <= bytes.size(), "decoded text no longer than its bytes");
  const QByteArray again = toCp932(text);
  check(byteLength(text) == again.size(), "byte length is the encoded length");
  if (!text.contains(QChar(0xFFFD))) check(fromCp932(again) == text, "valid text survives a round trip");

  for (const int max : {-1, 0, 1, 2, int(bytes.size()) / 2, int(bytes.size()) - 1,
                        int(bytes.size()), int(bytes.size()) + 1}) {
    const QByteArray cut = cutBytes(bytes, max);
    check(cut.size() <= std::max(max, 0), "cut within the limit");
    check(bytes.startsWith(cut), "cut is a prefix");
    check(max < bytes.size() || cut == bytes, "short bytes stay whole");
    // Valid text is never cut inside a double-byte character: what is kept decodes as the
    // start of the whole. (Bytes that are no CP932 have no characters to keep whole.)
    if (!text.contains(QChar(0xFFFD)))
      check(text.startsWith(fromCp932(cut)), "cut ends on a character boundary",
            QString::fromLatin1(bytes.toHex()) + QStringLiteral(" at %1").arg(max));
  }

  const QString other = fromCp932(parts[1]);
  const int ab = textCompare(text, other), ba = textCompare(other, text);
  check((ab < 0) == (ba > 0) && (ab == 0) == (ba == 0), "comparison is antisymmetric");
  check(textEquals(text, other) == (ab == 0), "equality agrees with the order");
  check(textEquals(text, text) && textCompare(text, text) == 0, "a text equals itself");
  return 0;
}
