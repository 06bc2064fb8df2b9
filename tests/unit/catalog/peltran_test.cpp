// The thumbnail converter: BMPs become JPEGs; a BMP whose JPEG cannot be made stays.
#include "catalog/logic/Options.h"
#include "catalog/peltran/Converter.h"
#include "tests/support/catalog_sandbox.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QProcess>

namespace {

using namespace Qt::Literals::StringLiterals;

class Peltran : public catalogtest::CatalogSandbox {
 protected:
  void SetUp() override {
    setDrives({{'C', "FIX", "0000C0DE"}});
    useCatalogFolder();
    box.write(driveRelative('C') + "/Cat/Disk_Ent.ini", "[FIX]\r\n0000C0DE=101C\r\n[REMOVE]\r\n");
  }
  QString bitmap(const QString& relative, QColor colour = Qt::darkGreen) {
    QImage image(80, 60, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = catalogHost(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    EXPECT_TRUE(image.save(path, "BMP"));
    return path;
  }
};

TEST_F(Peltran, FindsTheCatalogAndItsBitmaps) {
  EXPECT_EQ(peltran::catalogFolder(programFolder()), catalogHost());
  bitmap("0000C0DE/a.bmp");
  bitmap("0000C0DE/Clips/B.BMP");
  bitmap("0000C0DE/Clips/deeper/no.bmp");  // below the first level: not the catalog's
  box.write(driveRelative('C') + "/Cat/0000C0DE/c.txt", "[AVI]\r\n");
  EXPECT_EQ(peltran::findBitmaps(catalogHost()),
            QStringList({catalogHost("0000C0DE/a.bmp"), catalogHost("0000C0DE/Clips/B.BMP")}));
  setSetting("ｶﾀﾛｸﾞPath", "C:\\Missing\\");
  EXPECT_EQ(peltran::catalogFolder(programFolder()), "");
}

// Only the catalog's own thumbnails: disk folders Disk_Ent.ini registers, no linked folder or
// file, and nothing at all in a folder that is not a catalog (the user's pictures stay BMPs).
TEST_F(Peltran, ConvertsOnlyTheCatalogsOwnThumbnails) {
  const QString own = bitmap("0000C0DE/own.bmp");
  bitmap("Pictures/holiday.bmp");        // not a disk folder
  bitmap("0000BEEF/unregistered.bmp");   // a serial's shape, but no disk of the catalog
  bitmap("0000C0DE/.hidden.bmp");
  box.mkdir("outside");
  box.write("outside/victim.bmp", "BM");
  ASSERT_TRUE(QFile::link(box.file("outside"), catalogHost("0000C0DE/Linked")));
  ASSERT_TRUE(QFile::link(box.file("outside/victim.bmp"), catalogHost("0000C0DE/link.bmp")));
  EXPECT_EQ(peltran::findBitmaps(catalogHost()), QStringList{own});

  // The folder the user chose is not a catalog: nothing is converted.
  QFile::remove(catalogHost("Disk_Ent.ini"));
  EXPECT_EQ(peltran::findBitmaps(catalogHost()), QStringList());
  box.write(driveRelative('C') + "/Cat/Disk_Ent.ini", "[FIX]\r\n../../..=101Up\r\nPict=101P\r\n");
  EXPECT_EQ(peltran::findBitmaps(catalogHost()), QStringList());
}

// The converter started at exit: the copy beside the catalog program unless the setting names a
// file by drive letter; a drive label never picks the program.
TEST_F(Peltran, TheConverterProgramIsNeverChosenByALabel) {
  setDrives({{'C', "FIX", "0000C0DE"}, {'E', "REMOVE", "0000E0E0", "Common"}});
  box.write(driveRelative('E') + "/PELTRAN/PELTRAN.EXE", "#!/bin/sh\n");
  box.write(driveRelative('C') + "/tools/conv", "#!/bin/sh\n");
  const QString beside = u"C:\\prog\\"_s;
  EXPECT_EQ(catalog::options::converterProgram(u""_s, beside), u""_s);  // none beside yet
  box.write(kProg + "/PELTRAN", "#!/bin/sh\n");
  EXPECT_EQ(catalog::options::converterProgram(u""_s, beside), u"C:\\prog\\PELTRAN"_s);
  EXPECT_EQ(catalog::options::converterProgram(u"[Common]\\PELTRAN\\PELTRAN.EXE"_s, beside), u"C:\\prog\\PELTRAN"_s);
  EXPECT_EQ(catalog::options::converterProgram(u"C:\\tools\\conv"_s, beside), u"C:\\tools\\conv"_s);
  EXPECT_EQ(catalog::options::converterProgram(u"C:\\tools\\none"_s, beside), u"C:\\prog\\PELTRAN"_s);
}

TEST_F(Peltran, TheProgramConvertsAndKeepsWhatItCannotWrite) {
  // The program reads ORBELLE.ini and the drive table beside its own executable.
  const QString program = programFolder() + "/PELTRAN";
  ASSERT_TRUE(QFile::copy(QStringLiteral(PELTRAN_EXE), program));
  const QString good = bitmap("0000C0DE/good.bmp", Qt::red);
  const QString other = bitmap("0000C0DE/Clips/other.bmp", Qt::blue);
  const QString stuck = bitmap("0000C0DE/Clips/stuck.bmp");
  QDir().mkpath(catalogHost("0000C0DE/Clips/stuck.jpg"));  // a folder where the JPEG would go
  QProcess p;
  p.setProgram(program);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  p.setProcessEnvironment(env);
  p.start();
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 2);  // one file kept
  for (const auto& [bmp, colour] : {std::pair{good, QColor(Qt::red)}, std::pair{other, QColor(Qt::blue)}}) {
    SCOPED_TRACE(bmp.toStdString());
    EXPECT_FALSE(QFileInfo::exists(bmp));
    const QString jpg = bmp.left(bmp.size() - 4) + ".jpg";
    QImageReader r(jpg);
    EXPECT_EQ(r.format(), "jpeg");
    const QImage image = r.read();
    EXPECT_EQ(image.size(), QSize(80, 60));
    const QColor c = image.pixelColor(40, 30);
    EXPECT_LT(std::abs(c.red() - colour.red()) + std::abs(c.blue() - colour.blue()), 24);
  }
  EXPECT_TRUE(QFileInfo(stuck).isFile());
  EXPECT_TRUE(QFileInfo(catalogHost("0000C0DE/Clips/stuck.jpg")).isDir());
}

TEST_F(Peltran, AStripBitmapBecomesTheStripsJpeg) {
  const QString thumb = bitmap("0000C0DE/Clips/a.bmp");
  const QString strip = bitmap("0000C0DE/Clips/a.sbmp", Qt::red);
  EXPECT_EQ(peltran::findBitmaps(catalogHost()), QStringList({thumb, strip}));
  ASSERT_TRUE(peltran::convertOne(strip));
  EXPECT_FALSE(QFileInfo::exists(strip));
  QImageReader r(catalogHost("0000C0DE/Clips/a.sjpg"));
  EXPECT_EQ(r.format(), "jpeg");
  const QImage image = r.read();
  EXPECT_EQ(image.size(), QSize(80, 60));
  EXPECT_GT(image.pixelColor(40, 30).red(), 200);
  EXPECT_FALSE(QFileInfo::exists(catalogHost("0000C0DE/Clips/a.jpg")));  // the thumbnail's stays to be made
}

TEST_F(Peltran, AnUnreadableBitmapStays) {
  box.write(driveRelative('C') + "/Cat/0000C0DE/half.bmp", QByteArray("BM\x10\0", 4));
  QString error;
  EXPECT_FALSE(peltran::convertOne(catalogHost("0000C0DE/half.bmp"), &error));
  EXPECT_TRUE(error.startsWith("cannot read"));
  EXPECT_TRUE(QFileInfo::exists(catalogHost("0000C0DE/half.bmp")));
  EXPECT_FALSE(QFileInfo::exists(catalogHost("0000C0DE/half.jpg")));
}

}  // namespace
