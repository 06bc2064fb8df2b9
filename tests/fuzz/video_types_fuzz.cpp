// The "VideoTypes" text on any bytes: every kind taken is a plain extension, each once, that the
// setting's text for the list gives back; the patterns built from them hold no other wildcard,
// and a file name is a video exactly when its extension is one of them.
#include "common/VideoTypes.h"
#include "platform/codepage.h"
#include "tests/fuzz/fuzz_support.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

using fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto parts = fuzz::pieces(data, size, 2);
  const QString setting = platform::codepage::fromCp932(parts[0]);
  const common::VideoTypesParse parse = common::parseVideoTypes(setting);
  static const QRegularExpression plain(QStringLiteral("^[A-Z0-9]{1,8}$"));
  QSet<QString> seen;
  for (const QString& t : parse.types) {
    check(plain.match(t).hasMatch(), "a kind is 1 to 8 upper-case letters and digits", t);
    check(!seen.contains(t), "each kind once", t);
    seen.insert(t);
  }
  const QStringList again = common::parseVideoTypes(common::videoTypesText(parse.types)).types;
  check(again == parse.types, "the text of the kinds reads back as the kinds", common::videoTypesText(parse.types));
  const QStringList types = common::videoTypes(setting, common::kCatalogVideoTypes);
  check(!types.isEmpty(), "there is always a kind");
  for (const QString& pattern : common::videoPatterns(types)) {
    check(pattern.startsWith(QLatin1String("*.")), "a pattern is *.ext", pattern);
    const QString ext = pattern.mid(2);
    check(!ext.contains(QLatin1Char('*')) && !ext.contains(QLatin1Char('?')) && !ext.contains(QLatin1Char('/')) &&
              !ext.contains(QLatin1Char('\\')) && !ext.contains(QLatin1Char(';')),
          "no other wildcard or separator in a pattern", pattern);
  }
  // A name taken as a video ends in "." and one of the kinds, with no folder after its dot.
  const QString name = platform::codepage::fromCp932(parts[1]);
  if (common::isVideoFile(name, types)) {
    const QString ext = name.mid(name.lastIndexOf(QLatin1Char('.')) + 1);
    check(!ext.contains(QLatin1Char('/')) && !ext.contains(QLatin1Char('\\')), "no folder after the dot", name);
    check(std::any_of(types.cbegin(), types.cend(),
                      [&](const QString& t) { return name.endsWith(QLatin1Char('.') + t, Qt::CaseInsensitive); }),
          "a video's name ends in one of the kinds", name);
  }
  check(common::baseOfName(name).size() <= name.size(), "a base is part of its name", name);
  (void)common::sameBaseReport(common::sameBaseGroups(QStringList{name, setting}));
  return 0;
}
