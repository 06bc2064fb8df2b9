/*
 * Converts between QString and CP932 bytes through iconv, and folds text so that spellings
 * differing in case, width or kana compare equal. Each thread keeps one converter per direction,
 * opened on first use; both directions share Converter::run and differ in the replacement they
 * append and in how much input they skip. Lengths are measured on the converted bytes. textEquals
 * and textCompare both rest on foldForCompare, so they agree on what counts as equal.
 */
#include "platform/codepage.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace platform::codepage {
namespace {

// One descriptor per direction and thread; iconv descriptors keep shift state.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1))
      throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts in; on a sequence it cannot convert, appends `bad` and skips `skip` input bytes.
  QByteArray run(const char* in, size_t inLeft, const QByteArray& bad, size_t skip) {
    // Returns the descriptor to its initial state, since it is reused by later calls on the
    // thread.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    QByteArray out;
    // Two output bytes for each input byte cover the decoder, where one single-byte character
    // becomes a 2-byte UTF-16 unit.
    out.resize(static_cast<qsizetype>(inLeft * 2 + 16));
    char* inPtr = const_cast<char*>(in);
    size_t done = 0;
    while (inLeft > 0) {
      // Taken afresh on each turn, because resizing out can move its buffer.
      char* outPtr = out.data() + done;
      size_t outLeft = static_cast<size_t>(out.size()) - done;
      size_t r = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
      done = static_cast<size_t>(outPtr - out.data());
      if (r != static_cast<size_t>(-1)) break;
      // iconv has already moved inPtr and inLeft past what it converted, so the next turn
      // continues from there.
      if (errno == E2BIG) {
        out.resize(out.size() * 2);
      } else {  // EILSEQ or EINVAL (truncated input)
        // Decoding 41 82 converts 41, then stops at the lead byte with no second byte: one
        // replacement is added, one byte is skipped and the loop ends with "A" and U+FFFD.
        size_t n = std::min(skip, inLeft);
        inPtr += n;
        inLeft -= n;
        out.resize(std::max<qsizetype>(out.size(), static_cast<qsizetype>(done + bad.size() + inLeft * 2 + 16)));
        memcpy(out.data() + done, bad.constData(), static_cast<size_t>(bad.size()));
        done += static_cast<size_t>(bad.size());
      }
    }
    out.resize(static_cast<qsizetype>(done));
    return out;
  }

 private:
  iconv_t cd_;
};

Converter& encoder() {
  thread_local Converter c("CP932", "UTF-16LE");
  return c;
}
Converter& decoder() {
  // Naming the byte order keeps a byte order mark out of the result, which fromCp932 takes as
  // plain QChars.
  thread_local Converter c("UTF-16LE", "CP932");
  return c;
}

// The range includes the separate voiced marks U+FF9E and U+FF9F, so a mark stays in the same run
// as its letter.
bool isHalfWidthKana(char16_t c) { return c >= 0xFF61 && c <= 0xFF9F; }

}  // namespace

QByteArray toCp932(const QString& text) {
  if (text.isEmpty()) return {};
  // Surrogate pairs are skipped as one 4-byte unit would be two; a lone '?' per UTF-16 unit.
  return encoder().run(reinterpret_cast<const char*>(text.utf16()),
                       static_cast<size_t>(text.size()) * 2, QByteArray("?"), 2);
}

QString fromCp932(const QByteArray& bytes) {
  if (bytes.isEmpty()) return {};
  // U+FFFD as UTF-16LE bytes, low byte first.
  static const char replacement[] = {static_cast<char>(0xFD), static_cast<char>(0xFF)};
  QByteArray u16 = decoder().run(bytes.constData(), static_cast<size_t>(bytes.size()),
                                 QByteArray(replacement, 2), 1);
  return QString(reinterpret_cast<const QChar*>(u16.constData()), u16.size() / 2);
}

int byteLength(const QString& text) { return static_cast<int>(toCp932(text).size()); }

// The gap between the two ranges holds the single-byte half-width katakana, 0xA1 to 0xDF.
bool isLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

QByteArray cutBytes(const QByteArray& cp932, int maxBytes) {
  if (maxBytes <= 0) return {};
  if (cp932.size() <= maxBytes) return cp932;
  int i = 0;
  while (i < maxBytes) {
    // Characters are stepped over from the start because a second byte can have a lead byte's
    // value, so the byte at the cut does not tell enough. Cutting 61 82 A0 to 2 bytes stops after
    // 61, since the next step would reach 3.
    int step = isLeadByte(static_cast<unsigned char>(cp932[i])) ? 2 : 1;
    if (i + step > maxBytes) break;
    i += step;
  }
  return cp932.left(i);
}

QString foldForCompare(const QString& text) {
  // Most names and words hold none of the characters mapped below: only the case is folded.
  const bool mapped = std::any_of(text.begin(), text.end(), [](QChar ch) {
    const char16_t c = ch.unicode();
    return (c >= 0x3000 && c <= 0x3096) || (c >= 0xFF01 && c <= 0xFF9F);
  });
  if (!mapped) return text.toCaseFolded();
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    char16_t c = text[i].unicode();
    if (isHalfWidthKana(c)) {
      // A run of half-width katakana: compatibility composition joins voiced marks.
      qsizetype j = i;
      while (j < text.size() && isHalfWidthKana(text[j].unicode())) ++j;
      // The run is normalized whole: "ｶ" followed by "ﾞ" becomes the single "ガ", which converting
      // them one at a time would not give.
      out += text.mid(i, j - i).normalized(QString::NormalizationForm_KC);
      i = j - 1;
      continue;
    }
    if (c >= 0xFF01 && c <= 0xFF5E) c = static_cast<char16_t>(c - 0xFEE0);  // full-width ASCII
    else if (c == 0x3000) c = u' ';
    out += QChar(c);
  }
  for (QChar& ch : out) {
    char16_t c = ch.unicode();
    // Katakana lie 0x60 above hiragana, so "が" (U+304C) becomes "ガ" (U+30AC). "ＡＢｶﾞ" and "abが"
    // thus both end as "abガ" once the case is folded.
    if (c >= 0x3041 && c <= 0x3096) ch = QChar(static_cast<char16_t>(c + 0x60));  // hiragana
  }
  return out.toCaseFolded();
}

bool textEquals(const QString& a, const QString& b) {
  // Identical texts are answered without building two folded copies.
  if (a.size() == b.size() && a == b) return true;
  return foldForCompare(a) == foldForCompare(b);
}

int textCompare(const QString& a, const QString& b) {
  return foldForCompare(a).compare(foldForCompare(b));
}

}  // namespace platform::codepage
