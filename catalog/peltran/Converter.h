#pragma once
// PELTRAN: turns the catalog's BMP thumbnails into JPEG files of the same base name. A BMP is
// deleted only after its JPEG has been written, renamed into place and read back whole. The
// work runs one file per event-loop turn and can be cancelled between files.
#include <QObject>
#include <QString>
#include <QStringList>

namespace peltran {

inline constexpr int kJpegQuality = 85;

// Host path of the catalog folder named by "ｶﾀﾛｸﾞPath" in ORBELLE.ini of the settings folder;
// empty when the key is missing or the folder does not exist.
QString catalogFolder(const QString& settingsHostDir);

// BMP thumbnails (catalog::store::thumbnails::isBitmap) in the catalog folder's disk
// directories and their first-level folders, in name order. Only the catalog's own: a disk
// directory counts when Disk_Ent.ini registers its name as a serial (no Disk_Ent.ini: not a
// catalog, nothing is found); a linked folder or file is never taken, nor a name a Windows path
// cannot carry.
QStringList findBitmaps(const QString& catalogHost);

// Converts one BMP; false (and the BMP kept) when it cannot be read or its JPEG not written.
bool convertOne(const QString& bmpHost, QString* error = nullptr);

class Converter : public QObject {
  Q_OBJECT
 public:
  explicit Converter(QStringList bitmaps, QObject* parent = nullptr);
  void start();
  void cancel() { cancelled_ = true; }
  int total() const { return int(bitmaps_.size()); }
  int converted() const { return converted_; }
  QStringList failures() const { return failures_; }

 Q_SIGNALS:
  void progress(int done, int total, const QString& current);
  void finished();

 private:
  void step();
  QStringList bitmaps_;
  int next_ = 0;
  int converted_ = 0;
  QStringList failures_;
  bool cancelled_ = false;
};

}  // namespace peltran
