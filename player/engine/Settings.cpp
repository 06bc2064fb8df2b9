/*
 * Passes settings as text to and from the program's INI section, and builds the screen saver's
 * settings solely from the reader and the time its caller hands in.
 */
#include "player/engine/Settings.h"

#include "common/File_Manage.h"
#include "player/engine/Numbers.h"

using namespace Qt::Literals::StringLiterals;

namespace player::settings {

QString bmpSizeKey(int choice) { return u"bmp size"_s + numberText(choice); }

QString read(const QString& key) { return common::App_INI_Read(key, 0); }

void write(const QString& key, const QString& value) { common::App_INI_Write(key, value); }

double readNumber(const QString& key) { return textValue(read(key)); }

SaverSettings readSaverSettings(const std::function<QString(const QString&)>& reader,
                                const QDateTime& now) {
  SaverSettings s;
  if (textValue(reader(QStringLiteral("poff"))) != 0) {
    // A "timer" of 3 is raised to 5, so the power-off lies 300 seconds after now; the product is
    // made in 64 bits because a large minute count times 60 would overflow an int.
    const int minutes = int(wholeValue(reader(QStringLiteral("timer")), 5, std::numeric_limits<int>::max()));
    s.powerOffTime = now.addSecs(qint64(minutes) * 60);
  }
  // Anything but 0 shuffles the folder, as the saver has always read it.
  s.mode = textValue(reader(QStringLiteral("mode"))) != 0 ? 1 : 0;
  s.file = reader(QStringLiteral("file"));
  s.folder = reader(QStringLiteral("folder"));
  // An empty folder stays empty, since a lone backslash would name the drive's root.
  if (!s.folder.isEmpty() && !s.folder.endsWith(u'\\')) s.folder += u'\\';
  return s;
}

}  // namespace player::settings
