// The profile engine on any file: reading every key, then one change saved and read back.
// Input: the file, then the section, the key and the value to write (cut at "\n--\n").
#include "platform/codepage.h"
#include "platform/profile.h"
#include "tests/fuzz/fuzz_support.h"

#include <QFile>

using platform::profile::Document;
using fuzz::check;

namespace {

// A name the file can hold: CP932 text on one line; a key holds no "=", a section no "]".
std::optional<QString> usableName(const QByteArray& bytes, char forbidden) {
  const QString name = platform::codepage::fromCp932(bytes).trimmed();
  if (name.isEmpty() || name.contains(QChar(0xFFFD)) || name.contains(QLatin1Char('\n')) ||
      name.contains(QLatin1Char('\r')) || name.contains(QLatin1Char(forbidden)) ||
      name.contains(QChar(0)) || name.startsWith(QLatin1Char('[')))
    return std::nullopt;
  if (platform::codepage::fromCp932(platform::codepage::toCp932(name)) != name) return std::nullopt;
  return name;
}

// Every section's keys and their values, as a reader sees them.
QList<std::pair<QString, QString>> contents(const Document& doc) {
  QList<std::pair<QString, QString>> all;
  for (const QString& section : doc.sections())
    for (const QString& key : doc.keys(section))
      all.append({section + QLatin1Char('\n') + key, doc.value(section, key).value_or(QStringLiteral("<none>"))});
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto parts = fuzz::pieces(data, size, 4);
  const QString file = fuzz::writeScratch(QStringLiteral("profile.ini"), parts[0]);
  Document doc;
  check(doc.load(file), "an existing file loads");
  const auto before = contents(doc);
  // One key found in the bytes without the document reads as the document reads it: every
  // listed key, and the info file's comment.
  auto scanned = [&](const QString& section, const QString& key) -> std::optional<QString> {
    const auto v = Document::valueIn(parts[0], section, key);
    if (!v) return std::nullopt;
    return platform::codepage::fromCp932(*v);
  };
  check(scanned(QStringLiteral("AVI"), QStringLiteral("edit")) == doc.value(QStringLiteral("AVI"), QStringLiteral("edit")),
        "a key found in the bytes is the document's");
  for (const auto& [where, value] : before) {
    const QString section = where.section(QLatin1Char('\n'), 0, 0);
    const QString key = where.section(QLatin1Char('\n'), 1);
    check(scanned(section, key) == doc.value(section, key), "a listed key found in the bytes is the document's",
          section + QLatin1Char('/') + key);
  }
  for (const auto& [where, value] : before) {
    const QString section = where.section(QLatin1Char('\n'), 0, 0);
    const QString key = where.section(QLatin1Char('\n'), 1);
    for (const int room : {1, 2, 7, 250}) {
      QString out;
      const int n = doc.getString(section, key, QStringLiteral("default"), out, room);
      check(n >= 0 && n <= room - 1, "a value fits its buffer");
      check(platform::codepage::byteLength(out) <= n, "the text is what the count says");
    }
  }

  // Saved unchanged, the file reads the same.
  const QString copy = fuzz::scratch() + QStringLiteral("/copy.ini");
  check(doc.save(copy), "a document saves");
  Document reread;
  check(reread.load(copy) && contents(reread) == before, "a saved file reads as it was read");

  const auto section = usableName(parts[1], ']');
  const auto key = usableName(parts[2], '=');
  if (!section || !key) return 0;
  QString value = platform::codepage::fromCp932(parts[3]);
  value.remove(QLatin1Char('\n')).remove(QLatin1Char('\r')).remove(QChar(0));
  doc.setString(*section, *key, value);
  check(doc.save(), "a changed document saves");
  Document changed;
  check(changed.load(file), "the changed file loads");
  // What a reader gets back: the value trimmed of blanks, one pair of matching quotes removed.
  QByteArray stored = platform::codepage::toCp932(value);
  while (!stored.isEmpty() && (stored.front() == ' ' || stored.front() == '\t')) stored.remove(0, 1);
  while (!stored.isEmpty() && (stored.back() == ' ' || stored.back() == '\t')) stored.chop(1);
  if (stored.size() >= 2 && (stored[0] == '"' || stored[0] == '\'') && stored.back() == stored[0])
    stored = stored.mid(1, stored.size() - 2);
  const auto got = changed.value(*section, *key);
  check(got && *got == platform::codepage::fromCp932(stored), "a written value reads back",
        *section + QLatin1Char('/') + *key + QLatin1Char('=') + got.value_or(QStringLiteral("<none>")));
  // Nothing else changed.
  for (const auto& [where, old] : before) {
    const QString s = where.section(QLatin1Char('\n'), 0, 0);
    const QString k = where.section(QLatin1Char('\n'), 1);
    if (s.compare(*section, Qt::CaseInsensitive) == 0 && k.compare(*key, Qt::CaseInsensitive) == 0)
      continue;
    check(changed.value(s, k).value_or(QStringLiteral("<none>")) == old, "other keys keep their values",
          s + QLatin1Char('/') + k);
  }
  return 0;
}
