// Drawing the grid of a folder from thumbnails and info files in the catalog directory.
#include "catalog/windows/Canvas.h"
#include "catalog/windows/Form1.h"
#include "platform/dialogs.h"
#include "tests/support/catalog_sandbox.h"
#include "tests/support/widget_app.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImageWriter>
#include <QMenu>
#include <QScrollBar>

namespace {

using namespace Qt::Literals::StringLiterals;
using catalog::DisplayLarge;
using catalog::DisplaySmall;

const QColor kTimeBar(0, 0x80, 0);  // &H8000
const QColor kSizeBar(0x80, 0, 0);  // &H80

class CatalogGrid : public catalogtest::CatalogSandbox {
 protected:
  platform::dialogs::ScriptedDialogs dialogs;
  void SetUp() override {
    testsupport::widgetApp();
    setDrives({{'C', "FIX", "0000C0DE"}, {'D', "FIX", "0000D15C"}});
    installPlayer();
    useCatalogFolder();
    clip('D', "Movies/m.avi");
  }
  // A thumbnail of the given colour in the folder's catalog directory.
  void thumbnail(const QString& name, QColor colour = Qt::blue, const char* format = "bmp") {
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(colour);
    QImageWriter w(catalogHost("0000D15C/Movies/" + name));
    w.setFormat(format);
    ASSERT_TRUE(w.write(image));
  }
  void infoFile(const QString& base, const QString& keys) {
    box.write(catalogDrivePath(base + ".txt"), platform::codepage::toCp932("[AVI]\r\n" + keys));
  }
  QString catalogDrivePath(const QString& name) const {
    return driveRelative('C') + "/Cat/0000D15C/Movies/" + name;
  }
  static QColor at(const catalog::Form1& w, int x, int y) { return w.Pic_AVI->picture().pixelColor(x, y); }
};

TEST_F(CatalogGrid, BarsTipsAndPicturesOfEachItem) {
  QDir().mkpath(catalogHost("0000D15C/Movies"));
  thumbnail("a.bmp", Qt::blue);
  infoFile("a", "times= 59\r\npicsize=320x240\r\nframerate=15\r\nfilesize=419430400\r\nmark=★\r\n");
  thumbnail("b.jpg", Qt::green, "jpeg");
  infoFile("b", "times= 125\r\nfilesize=\r\nedit=編集/削除予定\r\n");
  box.write(catalogDrivePath("c.bmp"), QByteArray("BM\x36\x10\0\0", 6));  // half written
  infoFile("c", "edit=保存版/削除予定\r\n");  // its delete is refused: not counted
  thumbnail("d.bmp", Qt::red);                                          // no info file
  setSetting("Dir", "D\\Movies");
  catalog::Form1 w;
  ASSERT_TRUE(w.Form_Load());
  ASSERT_EQ(w.model().currentName(), "D\\Movies");
  ASSERT_EQ(w.model().gridItems().size(), 4);
  EXPECT_EQ(w.model().gridItems()[0].titleTip, u"59秒／ 400MB"_s);
  EXPECT_EQ(w.model().gridItems()[0].pictureTip, u"a [320x240]  15f/s"_s);
  EXPECT_EQ(w.model().gridItems()[1].titleTip, u" 2分05秒"_s);
  EXPECT_EQ(w.model().gridItems()[3].pictureTip, u"Not Found C:\\Cat\\0000D15C\\Movies\\d.txt"_s);
  // Time bar: 59 * 160 / 120 = 79 pixels from x0 + 1; the size bar runs past the cell (640).
  EXPECT_EQ(at(w, 2 + 1 + 79, 4), kTimeBar);
  EXPECT_NE(at(w, 2 + 1 + 80, 4), kTimeBar);
  EXPECT_EQ(at(w, 161, 11), kSizeBar);
  EXPECT_EQ(at(w, 162, 11), QColor(Qt::black));  // the band right of the cell is cut off
  EXPECT_NE(at(w, 166 + 10, 11), kSizeBar);      // b has no file size
  // Pictures: the BMP and the JPEG drawn at 0.8 scale in their cells; the broken one empty.
  EXPECT_EQ(at(w, 80, 75), QColor(Qt::blue));
  const QColor jpeg = at(w, 166 + 80, 75);
  EXPECT_LT(jpeg.red(), 30);
  EXPECT_GT(jpeg.green(), 220);
  EXPECT_EQ(at(w, 80, 138 + 75), QColor(Qt::black));
  EXPECT_EQ(at(w, 166 + 80, 138 + 75), QColor(Qt::red));
  // Tool tips: the bar band gives the title tip, the picture the picture tip.
  w.Pic_AVI_MouseMove(170, 5);
  EXPECT_EQ(w.Pic_AVI->toolTip(), u" 2分05秒"_s);
  w.Pic_AVI_MouseMove(170, 60);
  EXPECT_EQ(w.Pic_AVI->toolTip(), u"b"_s);
  w.Pic_AVI_MouseMove(170, 138 * 2 + 5);
  EXPECT_EQ(w.Pic_AVI->toolTip(), u""_s);
  // The folder's "削除予定" is told once; c, which cannot be deleted, is not counted.
  EXPECT_EQ(dialogs.texts().count(u"『削除予定』が1件あります。"_s), 1);
  w.表示(-1, 1);
  EXPECT_EQ(dialogs.texts().count(u"『削除予定』が1件あります。"_s), 1);

  // Redrawing one item redraws its row: item 0 and its right neighbour, not the next row.
  QImage& canvas = w.Pic_AVI->picture();
  for (const QPoint p : {QPoint(80, 75), QPoint(246, 75), QPoint(80, 213)}) canvas.setPixelColor(p, Qt::yellow);
  infoFile("a", "times= 120\r\nfilesize=1048576\r\n");
  w.表示(0, 1);
  EXPECT_EQ(w.model().gridItems()[0].titleTip, u" 2分00秒／ 1MB"_s);
  EXPECT_EQ(at(w, 80, 75), QColor(Qt::blue));
  EXPECT_NE(at(w, 246, 75), QColor(Qt::yellow));
  EXPECT_EQ(at(w, 80, 213), QColor(Qt::yellow));
  EXPECT_EQ(at(w, 161, 4), kTimeBar);  // a full time bar, up to the cut at the cell edge
}

TEST_F(CatalogGrid, TruncatesAtTheModesMaximumAndSwitchesModes) {
  QDir().mkpath(catalogHost("0000D15C/Movies"));
  for (int i = 0; i < 101; ++i) thumbnail(QString("t%1.bmp").arg(i, 3, 10, QChar('0')));
  setSetting("Dir", "D\\Movies");
  catalog::Form1 w;
  ASSERT_TRUE(w.Form_Load());
  EXPECT_EQ(w.model().gridItems().size(), 100);
  EXPECT_TRUE(w.model().gridTruncated());
  EXPECT_EQ(w.model().gridItems().last().thumbnail, "t099.bmp");
  EXPECT_EQ(w.Pic_AVI->height(), 50 * 138 + 20);
  EXPECT_EQ(w.VScroll1->maximum(), 50 * 138 + 20 - w.VScroll1->height());
  w.Menu_Disp_Click(1);
  EXPECT_EQ(w.model().displayMode(), DisplayLarge);
  EXPECT_TRUE(w.Menu_Disp->actions()[1]->isChecked());
  EXPECT_FALSE(w.Menu_Disp->actions()[0]->isChecked());
  EXPECT_EQ(w.model().gridItems().size(), 48);
  EXPECT_EQ(w.Pic_AVI->height(), 48 * 258 + 20);
  EXPECT_EQ(at(w, 160, 130), QColor(Qt::blue));  // a full-size cell
  for (int i = 48; i < 101; ++i) QFile::remove(catalogHost(QString("0000D15C/Movies/t%1.bmp").arg(i, 3, 10, QChar('0'))));
  w.表示(-1, 0);
  EXPECT_FALSE(w.model().gridTruncated());
}

TEST_F(CatalogGrid, ALongFolderShowsItsFirstRowsAtOnceAndTheRestFromTheEventLoop) {
  QDir().mkpath(catalogHost("0000D15C/Movies"));
  for (int i = 0; i < 100; ++i) thumbnail(QString("t%1.bmp").arg(i, 3, 10, QChar('0')));
  infoFile("t099", "edit=削除予定\r\n");
  setSetting("Dir", "D\\Movies");
  catalog::Form1 w;
  int drawn = 0;
  QObject::connect(&w, &catalog::Form1::gridDrawn, [&] { ++drawn; });
  ASSERT_TRUE(w.Form_Load());
  // Every item is known at once; one step is drawn (two rows), the rows below are empty.
  ASSERT_EQ(w.model().gridItems().size(), 100);
  ASSERT_TRUE(w.drawing());
  const QColor blue(Qt::blue);
  EXPECT_EQ(at(w, 80, 75), blue);
  EXPECT_EQ(at(w, 166 + 80, 138 + 75), blue);
  EXPECT_NE(at(w, 80, 2 * 138 + 75), blue);
  const int lastRow = 49 * 138;
  EXPECT_NE(at(w, 166 + 80, lastRow + 75), blue);
  const QString shots = qEnvironmentVariable("QO_SHOTS");
  if (!shots.isEmpty()) {
    EXPECT_TRUE(w.grab().save(shots + "/grid-drawing.png"));
  }
  // Not re-entered: redrawing an item the draw has not reached leaves it to the draw.
  w.表示(99, 1);
  EXPECT_NE(at(w, 166 + 80, lastRow + 75), blue);
  const QString told = u"『削除予定』が1件あります。"_s;
  EXPECT_EQ(dialogs.texts().count(told), 0);  // the count comes at the end of the draw
  // The window answers meanwhile: the scroll bar moves the canvas at once.
  w.VScroll1->setValue(w.VScroll1->maximum());
  EXPECT_EQ(w.Pic_AVI->y(), -w.VScroll1->maximum());
  ASSERT_TRUE(testsupport::waitFor([&] { return !w.drawing(); }));
  EXPECT_EQ(drawn, 1);
  EXPECT_EQ(at(w, 80, lastRow + 75), blue);
  EXPECT_EQ(at(w, 166 + 80, lastRow + 75), blue);
  EXPECT_EQ(dialogs.texts().count(told), 1);

  // A new view during a draw replaces it: one end, in the mode chosen last, no second count.
  w.Menu_Disp_Click(1);
  EXPECT_TRUE(w.drawing());
  w.Menu_Disp_Click(0);
  ASSERT_TRUE(testsupport::waitFor([&] { return !w.drawing(); }));
  EXPECT_EQ(drawn, 2);
  EXPECT_EQ(w.model().displayMode(), DisplaySmall);
  EXPECT_EQ(at(w, 166 + 80, lastRow + 75), blue);
  EXPECT_EQ(dialogs.texts().count(told), 1);
}

TEST_F(CatalogGrid, GatheringARootNamesEveryVideoThatWillMoveNotTheItemsDrawn) {
  // 60 videos at the root of D, each with its thumbnail: the large grid draws 48 of them.
  for (int i = 0; i < 60; ++i) {
    const QString base = QString("v%1").arg(i, 2, 10, QChar('0'));
    clip('D', base + ".avi");
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QDir().mkpath(catalogHost("0000D15C"));
    ASSERT_TRUE(image.save(catalogHost("0000D15C/" + base + ".bmp"), "BMP"));
  }
  setSetting("Dir", "D");
  catalog::Form1 w;
  ASSERT_TRUE(w.Form_Load());
  ASSERT_EQ(w.model().currentName(), "D");
  w.Menu_Disp_Click(1);
  ASSERT_TRUE(testsupport::waitFor([&] { return !w.drawing(); }));
  EXPECT_EQ(w.model().gridItems().size(), 48);
  dialogs.shown.clear();
  dialogs.inputAnswers = {std::nullopt};  // cancelled: nothing moves
  w.Menu_Folder_Click(0);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, u"60個のAVIﾌｧｲﾙを指定ﾌｫﾙﾀﾞに移動します"_s);
  EXPECT_TRUE(QFileInfo::exists(host('D', "v59.avi")));
}

TEST_F(CatalogGrid, DiskBarAndMemo) {
  setSetting("Dir", "D\\Movies");
  catalog::Form1 w;
  ASSERT_TRUE(w.Form_Load());
  EXPECT_TRUE(w.Pic_BER->isVisibleTo(&w));
  EXPECT_TRUE(w.Pic_BER->toolTip().startsWith(u"空き容量 "_s));
  // The sizes seen are kept for the time the medium is away.
  platform::profile::Document inf;
  ASSERT_TRUE(inf.load(catalogHost("0000D15C/Disk_Inf.ini")));
  EXPECT_GT(inf.value("ORBELLE", "ALL").value_or("0").toDouble(), 0);
  dialogs.inputAnswers = {u"外付けＨＤＤ"_s, u""_s};
  w.Pic_BER_Click();
  EXPECT_EQ(common::INI_Read("C:\\Cat\\0000D15C\\Disk_Inf.ini", "ORBELLE", "Disk Memo"), u"外付けＨＤＤ"_s);
  w.Pic_BER_Click();  // an empty answer keeps the memo
  EXPECT_EQ(common::INI_Read("C:\\Cat\\0000D15C\\Disk_Inf.ini", "ORBELLE", "Disk Memo"), u"外付けＨＤＤ"_s);
}

}  // namespace
