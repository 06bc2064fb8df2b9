// A stand-in for the player's worker, for the making run's tests: it reads the requests line by
// line and acts by the video's name. "die…" leaves half its files and ends without an answer,
// "hang…" leaves half its files and answers nothing (it waits for the next line, which never
// comes), "bad…" answers 1 with no file, any other writes the info file and the thumbnail and
// answers 0. Each request is noted as "pid name" in worker.log beside the program.
#include "platform/paths.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <cstdio>
#include <unistd.h>

namespace {

QString switchValue(const QString& text, const QString& literal) {
  const qsizetype at = text.indexOf(literal);
  if (at < 0) return {};
  const qsizetype from = at + literal.size();
  const qsizetype slash = text.indexOf(u'/', from);
  return text.mid(from, slash < 0 ? -1 : slash - from).trimmed();
}

void write(const QString& host, const QByteArray& bytes) {
  QFile f(host);
  if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

}  // namespace

int main(int, char** argv) {
  const QString folder = QFileInfo(QFile::decodeName(argv[0])).absolutePath();
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, stdin)) {
    const QString line = QString::fromUtf8(buffer).trimmed();
    const QString video = switchValue(line, QStringLiteral("AVI="));
    const QString name = video.mid(video.lastIndexOf(u'\\') + 1);
    const QString bmp = platform::paths::toHost(switchValue(line, QStringLiteral("/BMP=")));
    const QString txt = bmp.left(bmp.size() - 4) + QStringLiteral(".txt");
    QFile log(folder + QStringLiteral("/worker.log"));
    if (log.open(QIODevice::Append)) log.write(QByteArray::number(::getpid()) + ' ' + name.toUtf8() + '\n');
    log.close();
    if (name.startsWith(QStringLiteral("bad"))) {
      std::printf("1\n");
    } else {
      write(txt, "[AVI]\r\nframes=5\r\n");
      if (name.startsWith(QStringLiteral("die"))) {
        write(bmp, "BM");
        return 3;
      }
      if (name.startsWith(QStringLiteral("hang"))) {
        write(bmp, "BM");
        continue;
      }
      write(bmp, "BM whole picture");
      std::printf("0\n");
    }
    std::fflush(stdout);
  }
  return 0;
}
