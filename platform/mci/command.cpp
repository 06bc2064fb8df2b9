/*
 * Splits a command into words up front, then consumes them through a cursor.
 */
#include "platform/mci/command.h"

namespace platform::mci {

Words::Words(const QString& command) {
  QString word;
  bool inWord = false, quoted = false;
  for (const QChar c : command) {
    if (c == u'"') {
      quoted = !quoted;
      // A quote alone starts a word, so "" yields an empty one and a"b c"d yields ab cd.
      inWord = true;
    } else if (!quoted && (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n')) {
      if (inWord) words_ << word;
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words_ << word;
  balanced_ = !quoted;
}

bool isKeyword(const QString& word, const char* keyword) {
  return word.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

bool Words::accept(const char* keyword) {
  if (atEnd() || !isKeyword(words_[pos_], keyword)) return false;
  ++pos_;
  return true;
}

bool Words::acceptAll(std::initializer_list<const char*> keywords) {
  qsizetype p = pos_;
  for (const char* k : keywords) {
    if (p >= words_.size() || !isKeyword(words_[p], k)) return false;
    ++p;
  }
  // Moved only after the whole sequence matched, so "frame" without "rate" takes nothing.
  pos_ = p;
  return true;
}

std::optional<long long> toInteger(const QString& word) {
  bool ok = false;
  // Quoted words may carry outer blanks: " 12 " gives 12, while "12x" gives nullopt.
  const long long v = word.trimmed().toLongLong(&ok, 10);
  if (!ok) return std::nullopt;
  return v;
}

}  // namespace platform::mci
