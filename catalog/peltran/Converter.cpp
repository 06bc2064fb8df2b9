/*
 * Finds the BMP thumbnails of a catalog folder and replaces them with JPEG files. The folder that
 * catalogFolder reads from the settings is what findBitmaps searches, and the host paths it
 * returns are what a Converter is built from. step() passes one path to convertOne, records the
 * result and queues itself again, so the event loop runs between two files and cancel() takes
 * effect there.
 */
#include "catalog/peltran/Converter.h"

#include "catalog/store/Settings.h"
#include "catalog/store/Thumbnails.h"
#include "platform/paths.h"
#include "platform/profile.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QSet>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace peltran {

namespace thumbnails = catalog::store::thumbnails;

QString catalogFolder(const QString& settingsHostDir) {
  platform::profile::Document doc;
  if (!doc.load(settingsHostDir + u"/ORBELLE.ini"_s)) return {};
  const QString folder = doc.value(u"ORBELLE"_s, catalog::settings::key::kCatalogPath).value_or(QString()).trimmed();
  if (folder.isEmpty()) return {};
  const QString host = platform::paths::toHost(folder);
  // The test for an empty host path must come first: QDir takes an empty path for the working
  // directory, which would then pass as the catalog.
  return !host.isEmpty() && QDir(host).exists() ? QDir(host).absolutePath() : QString();
}

namespace {

bool isRealFolder(const QFileInfo& fi) { return fi.isDir() && !fi.isSymLink(); }

// A name in a folder, joined by hand: QDir::filePath takes a name beginning with ":" for a
// resource path.
QString inFolder(const QString& folder, const QString& name) { return folder + u'/' + name; }

// The disk serials Disk_Ent.ini of the catalog folder registers: keys of eight characters that
// can name a folder, under [FIX] or [REMOVE] with a value. None when the file is missing: the
// folder is then not a catalog.
QSet<QString> registeredSerials(const QString& catalogHost) {
  QSet<QString> out;
  const QFileInfo file(catalogHost + u"/Disk_Ent.ini"_s);
  platform::profile::Document doc;
  if (!file.isFile() || file.isSymLink() || !doc.load(file.filePath())) return out;
  for (const QString& section : {u"FIX"_s, u"REMOVE"_s})
    for (const QString& key : doc.keys(section))
      if (key.size() == 8 && key != u"00000000"_s && !key.startsWith(u'.') && platform::paths::isCarriedName(key) &&
          !doc.value(section, key).value_or(QString()).isEmpty())
        out.insert(key);
  return out;
}

}  // namespace

QStringList findBitmaps(const QString& catalogHost) {
  QStringList out;
  const auto add = [&](const QDir& dir) {
    for (const QString& f : dir.entryList(thumbnails::bitmapPattern().split(u';'), QDir::Files | QDir::Hidden)) {
      const QFileInfo fi(inFolder(dir.path(), f));
      // A thumbnail the catalog wrote: a plain file under a name a Windows path carries.
      if (f.startsWith(u'.') || fi.isSymLink() || !fi.isFile() || !platform::paths::isCarriedName(f) ||
          !thumbnails::isConvertible(f))
        continue;
      out << fi.filePath();
    }
  };
  const QSet<QString> serials = registeredSerials(catalogHost);
  const QDir root(catalogHost);
  // Only two levels are searched: the disk folder itself and the folders directly in it. The disk
  // folder's name must equal a registered serial exactly, case included.
  for (const QString& disk : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    // QDir::Dirs lists links to folders too. They are dropped here, since converting deletes the
    // BMP and could otherwise reach files outside the catalog.
    if (!serials.contains(disk) || !isRealFolder(QFileInfo(inFolder(root.path(), disk)))) continue;
    const QDir d(inFolder(root.path(), disk));
    add(d);
    for (const QString& folder : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
      const QFileInfo fi(inFolder(d.path(), folder));
      if (isRealFolder(fi) && platform::paths::isCarriedName(folder)) add(QDir(fi.filePath()));
    }
  }
  QCollator order;
  order.setCaseSensitivity(Qt::CaseInsensitive);
  std::sort(out.begin(), out.end(), order);
  return out;
}

// The BMP is deleted last, so a failure at any step leaves it in place. False does not mean that
// no JPEG exists: when the reading back or the deletion fails, both files remain.
bool convertOne(const QString& bmpHost, QString* error) {
  auto fail = [&](const QString& why) {
    if (error) *error = why;
    return false;
  };
  QImageReader reader(bmpHost);
  reader.setDecideFormatFromContent(true);
  const QImage image = reader.read();
  if (image.isNull()) return fail(u"cannot read "_s + bmpHost + u": "_s + reader.errorString());
  const QString jpeg = thumbnails::jpegOf(bmpHost);
  // QSaveFile writes to a temporary file and renames it in commit(), so until then a JPEG already
  // under this name stays as it was.
  QSaveFile file(jpeg);
  if (!file.open(QIODevice::WriteOnly)) return fail(u"cannot write "_s + jpeg);
  QImageWriter writer(&file, "jpeg");
  writer.setQuality(kJpegQuality);
  if (!writer.write(image)) {
    file.cancelWriting();
    return fail(u"cannot encode "_s + jpeg + u": "_s + writer.errorString());
  }
  if (!file.commit()) return fail(u"cannot write "_s + jpeg);
  QImageReader back(jpeg, "jpeg");
  // JPEG is lossy, so the pixels cannot be compared, only the dimensions. A failed read gives a
  // null image of size 0x0, which never equals the size of the image read above.
  if (back.read().size() != image.size()) return fail(u"cannot read back "_s + jpeg);
  if (!QFile::remove(bmpHost)) return fail(u"cannot delete "_s + bmpHost);
  return true;
}

Converter::Converter(QStringList bitmaps, QObject* parent) : QObject(parent), bitmaps_(std::move(bitmaps)) {}

// Returns before any file is touched. The work needs a running event loop.
void Converter::start() { QTimer::singleShot(0, this, &Converter::step); }

void Converter::step() {
  // With three files, turns one to three convert and the fourth emits finished(). An empty list or
  // a cancelled run ends here too, so finished() also follows a cancel.
  if (cancelled_ || next_ >= bitmaps_.size()) {
    Q_EMIT finished();
    return;
  }
  const QString bmp = bitmaps_[next_++];
  if (convertOne(bmp)) ++converted_;
  else failures_ << bmp;
  // next_ has already moved on, so the count includes this file, converted or failed. A slot that
  // calls cancel() here stops the run before the next file.
  Q_EMIT progress(next_, total(), bmp);
  QTimer::singleShot(0, this, &Converter::step);
}

}  // namespace peltran
