// The display-free half of platform/windows: the key-command syntax and the wildcard matcher.
#include "platform/windows.h"

#include <QStringList>
#include <string>

namespace platform::windows {
namespace {

// Built once, on the first call. Entries must be upper case, because braceBody upper-cases a name
// before looking it up.
const QStringList& keyNames() {
  static const QStringList names = [] {
    QStringList n{"BACKSPACE", "BS",     "BKSP",     "BREAK",      "CAPSLOCK", "CLEAR",
                  "DELETE",    "DEL",    "DOWN",     "END",        "ENTER",    "ESC",
                  "ESCAPE",    "HELP",   "HOME",     "INSERT",     "INS",      "LEFT",
                  "NUMLOCK",   "PGDN",   "PGUP",     "PRTSC",      "RIGHT",    "SCROLLLOCK",
                  "TAB",       "UP",     "ADD",      "SUBTRACT",   "MULTIPLY", "DIVIDE"};
    for (int f = 1; f <= 16; ++f) n << QStringLiteral("F%1").arg(f);
    return n;
  }();
  return names;
}

// One "{...}" body: a single character, or a key name, each optionally followed by a blank
// and a repeat count.
bool braceBody(const std::u32string& body, int mods, std::vector<KeyStroke>& out) {
  std::u32string head = body;
  int repeat = 1;
  const auto blank = body.rfind(U' ');
  // A count needs something before the blank, so "{ }" types a space, while "{TAB 3}" splits into
  // "TAB" and 3. The last blank is the separator: "{  2}" gives two spaces.
  if (body.size() > 1 && blank != std::u32string::npos && blank > 0) {
    const QString count = QString::fromStdU32String(body.substr(blank + 1));
    bool ok = false;
    repeat = count.toInt(&ok);
    // Zero is valid and adds no stroke; a negative count would turn into a huge size_t in the
    // insert below.
    if (!ok || repeat < 0) return false;
    head = body.substr(0, blank);
  }
  KeyStroke k;
  k.mods = mods;
  if (head.size() == 1) {
    k.ch = head[0];
  } else {
    k.name = QString::fromStdU32String(head).toUpper();
    if (!keyNames().contains(k.name)) return false;
  }
  out.insert(out.end(), size_t(repeat), k);
  return true;
}

}  // namespace

std::optional<std::vector<KeyStroke>> parseKeys(const QString& keys) {
  const std::u32string s = keys.toStdU32String();
  std::vector<KeyStroke> out;
  std::vector<int> groups;  // modifiers of each open "(" group
  int pending = 0;
  // Each group stores its modifiers already joined with those of the groups around it, so the
  // innermost entry is enough. In "^(a+b)" the group holds Ctrl (2); a gets 2 and b gets 2|1 = 3.
  auto active = [&] { return pending | (groups.empty() ? 0 : groups.back()); };
  for (size_t i = 0; i < s.size(); ++i) {
    const char32_t c = s[i];
    switch (c) {
      // The continue skips the reset after the switch, so modifiers add up until a key uses them:
      // "^+a" gives 3.
      case U'+': pending |= KeyStroke::Shift; continue;
      case U'^': pending |= KeyStroke::Ctrl; continue;
      case U'%': pending |= KeyStroke::Alt; continue;
      case U'(':
        groups.push_back(active());
        pending = 0;
        continue;
      case U')':
        if (groups.empty()) return std::nullopt;
        groups.pop_back();
        pending = 0;
        continue;
      case U'}': return std::nullopt;
      case U'~': out.push_back({0, QStringLiteral("ENTER"), active()}); break;
      case U'{': {
        // The body is at least one character long, so "{}}" is a literal "}".
        const auto close = s.find(U'}', i + 2);
        if (i + 1 >= s.size() || close == std::u32string::npos) return std::nullopt;
        if (!braceBody(s.substr(i + 1, close - i - 1), active(), out)) return std::nullopt;
        // The loop's ++i then steps past the closing brace.
        i = close;
        break;
      }
      default: out.push_back({c, {}, active()}); break;
    }
    pending = 0;
  }
  if (!groups.empty()) return std::nullopt;
  return out;
}

namespace {

// Folds one code point to one code point, so text and pattern positions stay aligned.
char32_t fold(char32_t c) { return QChar::toCaseFolded(c); }

// Length of the "[...]" list starting at p (0 when it is not closed); sets matched.
size_t matchList(const std::u32string& pat, size_t p, char32_t c, bool& matched) {
  size_t q = p + 1;
  bool negate = false;
  if (q < pat.size() && pat[q] == U'!') {
    negate = true;
    ++q;
  }
  bool hit = false;
  for (; q < pat.size() && pat[q] != U']'; ++q) {
    // A "-" forms a range only between two characters; in "[a-]" it stands for itself. The caller
    // passes c already folded, so both ends are folded too.
    if (q + 2 < pat.size() && pat[q + 1] == U'-' && pat[q + 2] != U']') {
      hit = hit || (fold(pat[q]) <= c && c <= fold(pat[q + 2]));
      q += 2;
    } else {
      hit = hit || fold(pat[q]) == c;
    }
  }
  // The caller then takes the "[" as an ordinary character.
  if (q >= pat.size()) return 0;
  matched = hit != negate;
  return q - p + 1;
}

bool matchFrom(const std::u32string& t, size_t ti, const std::u32string& pat, size_t pi) {
  while (pi < pat.size()) {
    const char32_t p = pat[pi];
    if (p == U'*') {
      while (pi < pat.size() && pat[pi] == U'*') ++pi;
      if (pi == pat.size()) return true;
      // Tries each possible length for the star's run, shortest first, and recurses for the rest
      // of the pattern.
      for (size_t k = ti; k <= t.size(); ++k)
        if (matchFrom(t, k, pat, pi)) return true;
      return false;
    }
    if (ti >= t.size()) return false;
    const char32_t c = fold(t[ti]);
    size_t step = 1;
    bool ok = false;
    if (p == U'?') {
      ok = true;
    } else if (p == U'#') {
      ok = c >= U'0' && c <= U'9';
    } else if (p == U'[' && (step = matchList(pat, pi, c, ok)) != 0) {
      // ok set by the list
    } else {
      // matchList may have left step at 0, which would keep the pattern position from advancing.
      step = 1;
      ok = fold(p) == c;
    }
    if (!ok) return false;
    pi += step;
    ++ti;
  }
  // The pattern must cover the whole text: "ab" does not match "abc", "ab*" does.
  return ti == t.size();
}

}  // namespace

bool likeMatch(const QString& text, const QString& pattern) {
  return matchFrom(text.toStdU32String(), 0, pattern.toStdU32String(), 0);
}

}  // namespace platform::windows
