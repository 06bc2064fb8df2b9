#pragma once
// The player's settings file (program folder, "<program>.ini", section "<program>") and the
// screen-saver settings file (same name in the Windows folder).
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

namespace player::settings {

// Keys of the player settings file.
inline const QString kTop = QStringLiteral("top");               // twips
inline const QString kLeft = QStringLiteral("left");             // twips
inline const QString kFlistLeft = QStringLiteral("flistleft");   // twips
inline const QString kTimeUnit = QStringLiteral("timeunit");     // 0 frames, else min:sec:frames
inline const QString kStatus = QStringLiteral("status");         // comment-line mode 0..3
inline const QString kPanel = QStringLiteral("Panel");           // "1" control panel open at close
inline const QString kDrive = QStringLiteral("Drive");           // "C:"
inline const QString kTitle1 = QStringLiteral("title1");
inline const QString kTitle2 = QStringLiteral("title2");
inline const QString kBmpSizeMode = QStringLiteral("bmp size mode");  // " 1"
inline const QString kBmp = QStringLiteral("BMP");
inline const QString kSleepNotSvr = QStringLiteral("sleep-notsvr");
inline const QString kSleepPoff = QStringLiteral("sleep-poff");
inline const QString kSleepTimer = QStringLiteral("sleep-timer");
inline const QString kEditTop = QStringLiteral("edit_top");      // twips
inline const QString kEditLeft = QStringLiteral("edit_left");    // twips

inline const QString kDefaultTitle1 = QStringLiteral("ＱＵＯＲ☆");
inline const QString kDefaultTitle2 = QStringLiteral("ＶＩＸ");

// "bmp size" + the choice's number-to-text, its blank included: "bmp size 1".
QString bmpSizeKey(int choice);

// One key of the program's own section; a missing key reads as the empty text.
QString read(const QString& key);
void write(const QString& key, const QString& value);
// Numeric value of a key (empty reads as 0).
double readNumber(const QString& key);

// Screen-saver settings, as Main reads them.
struct SaverSettings {
  std::optional<QDateTime> powerOffTime;  // now + "timer" minutes (at least 5) when "poff"
  int mode = 0;                           // 0 repeat "file", 1 (any other value) shuffle "folder"
  QString file;
  QString folder;                         // ends in "\" when not empty
};
// reader: the screen-saver file's key -> value.
SaverSettings readSaverSettings(const std::function<QString(const QString&)>& reader,
                                const QDateTime& now);

}  // namespace player::settings
