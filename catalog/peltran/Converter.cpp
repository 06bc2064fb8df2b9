#include "catalog/peltran/Converter.h"

#include "platform/paths.h"
#include "platform/profile.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace peltran {

QString catalogFolder(const QString& settingsHostDir) {
  platform::profile::Document doc;
  if (!doc.load(settingsHostDir + u"/ORBELLE.ini"_s)) return {};
  const QString folder = doc.value(u"ORBELLE"_s, u"ｶﾀﾛｸﾞPath"_s).value_or(QString()).trimmed();
  if (folder.isEmpty()) return {};
  const QString host = platform::paths::toHost(folder);
  return !host.isEmpty() && QDir(host).exists() ? QDir(host).absolutePath() : QString();
}

QStringList findBitmaps(const QString& catalogHost) {
  QStringList out;
  const QStringList bmp = {u"*.bmp"_s};
  const auto add = [&](const QDir& dir) {
    for (const QString& f : dir.entryList(bmp, QDir::Files)) out << dir.filePath(f);
  };
  const QDir root(catalogHost);
  for (const QString& disk : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QDir d(root.filePath(disk));
    add(d);
    for (const QString& folder : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) add(QDir(d.filePath(folder)));
  }
  QCollator order;
  order.setCaseSensitivity(Qt::CaseInsensitive);
  std::sort(out.begin(), out.end(), order);
  return out;
}

bool convertOne(const QString& bmpHost, QString* error) {
  auto fail = [&](const QString& why) {
    if (error) *error = why;
    return false;
  };
  QImageReader reader(bmpHost);
  reader.setDecideFormatFromContent(true);
  const QImage image = reader.read();
  if (image.isNull()) return fail(u"cannot read "_s + bmpHost + u": "_s + reader.errorString());
  const QString jpeg = bmpHost.left(bmpHost.size() - 4) + u".jpg"_s;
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
  if (back.read().size() != image.size()) return fail(u"cannot read back "_s + jpeg);
  if (!QFile::remove(bmpHost)) return fail(u"cannot delete "_s + bmpHost);
  return true;
}

Converter::Converter(QStringList bitmaps, QObject* parent) : QObject(parent), bitmaps_(std::move(bitmaps)) {}

void Converter::start() { QTimer::singleShot(0, this, &Converter::step); }

void Converter::step() {
  if (cancelled_ || next_ >= bitmaps_.size()) {
    Q_EMIT finished();
    return;
  }
  const QString bmp = bitmaps_[next_++];
  if (convertOne(bmp)) ++converted_;
  else failures_ << bmp;
  Q_EMIT progress(next_, total(), bmp);
  QTimer::singleShot(0, this, &Converter::step);
}

}  // namespace peltran
