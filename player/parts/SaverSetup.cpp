/*
 * Works out the saver settings window's texts from the arguments alone, keeping no state.
 */
#include "player/parts/SaverSetup.h"

#include "player/engine/Numbers.h"

using namespace Qt::Literals::StringLiterals;

namespace player::saver {

QString folderReport(bool exists, int videos) {
  if (!exists) return u"指定のフォルダは存在しません"_s;
  if (videos == 0) return u"指定のフォルダにはビデオファイルがありません"_s;
  return u"指定のフォルダには"_s + numberText(videos) + u" 個のビデオファイルがあります"_s;
}

QString saverHelp(const QStringList& lines) {
  QString body;
  bool inside = false;
  for (const QString& line : lines) {
    if (line.startsWith(u"■")) {
      // The heading after the wanted one ends the scan, so a later section that also mentions the
      // screen saver is not added to the body.
      if (inside) break;
      inside = line.contains(u"スクリーンセーバー"_s);
      continue;
    }
    if (inside) body += line + u"\r\n"_s;
  }
  return body;
}

QStringList headings(const QStringList& lines) {
  QStringList out;
  for (const QString& line : lines)
    if (line.startsWith(u"■")) out << line.mid(1);
  return out;
}

QString correctedPowerOffMinutes(bool powerOff, const QString& minutes) {
  // Without power-off any delay passes, even one under 5.
  if (powerOff && textValue(minutes) < 5) return u" 5"_s;
  return {};
}

}  // namespace player::saver
