#pragma once
// Splitting of command strings: words separated by blanks; a word in double quotes may hold
// blanks. Keywords compare without regard to case.
#include <QString>
#include <QStringList>
#include <optional>

namespace platform::mci {

class Words {
 public:
  explicit Words(const QString& command);

  bool atEnd() const { return pos_ >= words_.size(); }
  // The next word, or empty at the end.
  QString peek() const { return atEnd() ? QString() : words_[pos_]; }
  QString take() { return atEnd() ? QString() : words_[pos_++]; }
  // Takes the next word when it is the keyword (case ignored).
  bool accept(const char* keyword);
  // Takes the keywords when they come next in that order (e.g. "frame", "rate").
  bool acceptAll(std::initializer_list<const char*> keywords);
  bool quotesBalanced() const { return balanced_; }

 private:
  QStringList words_;
  qsizetype pos_ = 0;
  bool balanced_ = true;
};

bool isKeyword(const QString& word, const char* keyword);
// A decimal integer word; nullopt when it is not one.
std::optional<long long> toInteger(const QString& word);

}  // namespace platform::mci
