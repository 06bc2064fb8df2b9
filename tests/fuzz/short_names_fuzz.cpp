// Path lookup with short names: a folder holding the names of the input (one a line), every
// name reached by its short name, its own spelling and its Windows path through a drive.
#include "platform/paths.h"
#include "tests/fuzz/fuzz_support.h"

#include <QDir>
#include <QFile>

using namespace platform;
using fuzz::check;

namespace {

// Names a Windows path can spell: no separators, wildcards, drive colon or NUL.
bool spellable(const QString& name) {
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
  for (const QChar c : name)
    if (c == u'/' || c == u'\\' || c == u'*' || c == u'?' || c == u':' || c.unicode() == 0) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::useNamesDrive();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString folder = fuzz::freshFolder(QStringLiteral("names"));
  QStringList names;
  for (const QByteArray& line : QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\n')) {
    const QString name = QString::fromUtf8(line);
    if (names.size() >= 8 || !spellable(name) || names.contains(name)) continue;
    // Names the host cannot store (too long, bytes it refuses) are left out.
    QFile f(folder + QLatin1Char('/') + name);
    if (f.open(QIODevice::WriteOnly) && QDir(folder).entryList(QDir::Files | QDir::Hidden).contains(name))
      names.append(name);
  }
  for (const QString& name : names) {
    const QString shortName = paths::shortNameOf(folder, name);
    check(paths::isShortName(shortName), "a short name is 8.3", name + QStringLiteral(" -> ") + shortName);
    check(paths::findEntry(folder, name) == name, "a name finds itself", name);
    check(paths::findEntry(folder, shortName) == name, "a short name finds its entry",
          name + QStringLiteral(" -> ") + shortName + QStringLiteral(" -> ") + paths::findEntry(folder, shortName));
    const QString longForm = QStringLiteral("E:\\") + name;
    const QString shortForm = QStringLiteral("E:\\") + shortName;
    check(paths::toHost(shortForm) == folder + QLatin1Char('/') + name, "a short path maps to the file", shortForm);
    check(paths::longPath(shortForm) == longForm, "the long form of a short path", shortForm);
    check(paths::shortPath(longForm) == shortForm, "the short form of a long path", longForm);
    check(paths::toWindows(folder + QLatin1Char('/') + name) == longForm, "the Windows path of the file",
          paths::toWindows(folder + QLatin1Char('/') + name));
  }
  return 0;
}
