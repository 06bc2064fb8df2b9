/*
 * Turns a folder's exclusion file into tick marks and back. readExcluded gives the stored names,
 * ticks matches them against the videos, and withTick picks the unticked videos, whose names
 * writeExcluded can store again. Nothing is cached here, so each read goes to the file.
 */
#include "player/parts/Shuffle.h"

#include "common/File_Manage.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace player::shuffle {

QList<bool> ticks(const QStringList& videos, const QStringList& excluded) {
  QList<bool> t(videos.size(), true);
  for (const QString& line : excluded) {
    for (qsizetype i = 0; i < videos.size(); ++i) {
      if (videos[i].compare(line, Qt::CaseInsensitive) == 0) {
        t[i] = false;
        // Only the first match is unticked; a line repeated in the file finds that same video
        // again.
        break;
      }
    }
  }
  return t;
}

QStringList withTick(const QStringList& videos, const QList<bool>& ticks, bool ticked) {
  QStringList out;
  // Both bounds count: a video beyond the end of ticks appears in neither the ticked nor the
  // unticked list.
  for (qsizetype i = 0; i < videos.size() && i < ticks.size(); ++i)
    if (ticks[i] == ticked) out << videos[i];
  return out;
}

bool fileExists(const QString& folder) {
  return !folder.isEmpty() && common::File_Exists(folder + kFileName);
}

QStringList readExcluded(const QString& folder) {
  if (!fileExists(folder)) return {};
  QFile f(platform::paths::toHost(folder + kFileName));
  if (!f.open(QIODevice::ReadOnly)) return {};
  QStringList lines;
  for (const QByteArray& raw : f.readAll().split('\n')) {
    const QString line = platform::codepage::fromCp932(raw).remove(u'\r');
    // Splitting leaves an empty piece after the last line end, so "A\r\nB\r\n" gives just A and B.
    if (!line.isEmpty()) lines << line;
  }
  return lines;
}

bool writeExcluded(const QString& folder, const QStringList& names) {
  const QString host = platform::paths::toHost(folder + kFileName);
  if (host.isEmpty()) return false;
  QByteArray bytes;
  // Upper case loses nothing for ticks, which ignores case. An empty list writes an empty file
  // instead of removing it.
  for (const QString& n : names) bytes += platform::codepage::toCp932(n.toUpper()) + "\r\n";
  return platform::files::replaceFile(host, bytes);
}

QString cannotSaveText(const QString& folder) {
  return u"『"_s + folder + kFileName + u"』に保存できません。"_s;
}

QString savedText(const QString& folder) {
  return u"設定を保存しました。("_s + folder + kFileName + u")\n"_s + u"このフォルダ『"_s + folder +
         u"』については、\n"_s + u"以後、設定は常に保存されます。"_s;
}

}  // namespace player::shuffle
