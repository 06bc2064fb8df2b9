/*
 * Reads and writes the program's settings in an ini file named after the program, with that name
 * as the section too. The screen saver's settings come through a reader passed by the caller
 * instead, so they can live in another file.
 */
#include "player/Settings.h"

#include "player/Numbers.h"
#include "platform/profile.h"
#include "platform/program.h"

using namespace Qt::Literals::StringLiterals;

namespace player::settings {
namespace {

QString settingsFile() {
  return platform::programHostDir() + u'/' + platform::programBaseName() + u".ini"_s;
}

}  // namespace

QString bmpSizeKey(int choice) { return u"bmp size"_s + numberText(choice); }

QString read(const QString& key) {
  const QString name = platform::programBaseName();
  return platform::profile::getString(settingsFile(), name, key);
}

void write(const QString& key, const QString& value) {
  platform::profile::writeString(settingsFile(), platform::programBaseName(), key, value);
}

double readNumber(const QString& key) { return textValue(read(key)); }

SaverSettings readSaverSettings(const std::function<QString(const QString&)>& reader,
                                const QDateTime& now) {
  SaverSettings s;
  if (textValue(reader(QStringLiteral("poff"))) != 0) {
    // The timer has a floor of five minutes: a setting of 2 gives 5. Without "poff" the power-off
    // time stays empty.
    const int minutes = std::max(5, static_cast<int>(textValue(reader(QStringLiteral("timer")))));
    s.powerOffTime = now.addSecs(qint64(minutes) * 60);
  }
  s.mode = static_cast<int>(textValue(reader(QStringLiteral("mode"))));
  s.file = reader(QStringLiteral("file"));
  s.folder = reader(QStringLiteral("folder"));
  // Callers can append a file name directly; an empty folder stays empty rather than becoming a
  // bare backslash.
  if (!s.folder.isEmpty() && !s.folder.endsWith(u'\\')) s.folder += u'\\';
  return s;
}

}  // namespace player::settings
