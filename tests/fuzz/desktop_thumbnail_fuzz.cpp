// The file managers' thumbnailer on any file: the first byte chooses the name's extension (the
// kinds a desktop hands it), the rest is the file. Whatever it holds, the run ends with one of
// its statuses, a picture it reports written is a PNG within the size asked, and its work
// folder is gone afterwards.
#include "platform/mci/avinput.h"
#include "player/app/Start.h"
#include "player/app/ThumbnailBounds.h"
#include "player/app/ThumbnailRun.h"
#include "tests/fuzz/fuzz_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <unistd.h>

using fuzz::check;

namespace {

bool workFolderLeft() {
  const QString prefix = QString::fromLatin1(player::thumbnailer::kWorkPrefix) + QString::number(::getpid()) + u'-';
  return !QDir(QDir::tempPath()).entryList({prefix + u'*'}, QDir::AllEntries | QDir::Hidden | QDir::System).isEmpty();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QCoreApplication app(*argc, *argv);
  platform::mci::setEndAtTrailingHole(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const char* const kinds[] = {"avi", "mpg", "mp4", "mkv", "ts", "mov", "webm", "AVI"};
  const QString name = QStringLiteral("in/clip.") + QString::fromLatin1(kinds[data[0] % 8]);
  const QString video = fuzz::writeScratch(name, QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)));
  const QString png = fuzz::scratch() + QStringLiteral("/out.png");
  QFile::remove(png);
  const int status = player::makeDesktopThumbnail(
      player::DesktopThumbnail{QFile::encodeName(video), QFile::encodeName(png), 24}, player::realMciBackend());
  check(status >= 0 && status <= 3, "a status of the thumbnailer", QString::number(status));
  if (status == 0) {
    QImageReader reader(png);
    check(reader.format() == "png", "a picture written is a PNG");
    const QImage image = reader.read();
    check(!image.isNull() && image.width() <= 24 && image.height() <= 24, "within the size asked");
  } else {
    check(!QFile::exists(png), "a failed run writes no picture");
  }
  check(!workFolderLeft(), "the work folder is gone");
  QFile::remove(video);
  return 0;
}
