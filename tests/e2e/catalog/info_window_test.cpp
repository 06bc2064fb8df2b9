// The file information window on a real catalog: renaming a video with every side file (and
// refusing a name whose side file exists), the date and the read-only state, comment and mark
// written to the catalog's info file and drawn in the grid, and the window following the item
// pressed. QO_SCREENSHOTS=<folder> keeps a picture of the window.
#include "catalog/logic/InfoView.h"
#include "catalog/windows/Canvas.h"
#include "catalog/windows/Form1.h"
#include "catalog/windows/Form_INF.h"
#include "common/InfoFile.h"
#include "platform/dialogs.h"
#include "tests/fixtures/clip_reader.h"
#include "tests/support/catalog_sandbox.h"
#include <QFileInfo>
#include "tests/fixtures/clip_writer.h"
#include "tests/fixtures/frame_pattern.h"
#include <QProcess>
#include "tests/support/widget_app.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>

namespace {

using namespace Qt::Literals::StringLiterals;

const bool kQuiet = (fixtures::quietFfmpegLog(), true);

class InfoWindow : public catalogtest::CatalogSandbox {
 protected:
  platform::dialogs::ScriptedDialogs dialogs;
  std::unique_ptr<catalog::Form1> w;

  void SetUp() override {
    testsupport::widgetApp();
    setDrives({{'C', "FIX", "0000C0DE"}, {'D', "FIX", "0000D15C"}});
    installPlayer();
    useCatalogFolder();
  }
  void TearDown() override { w.reset(); }

  // A video in D:\<folder> with its thumbnail (a plain colour) and catalog info file.
  void video(const QString& folder, const QString& base, QColor colour, const char* format = "bmp",
             const QString& sound = {}) {
    clip('D', folder + "/" + base + ".avi");
    const QString dir = catalogHost("0000D15C/" + folder);
    QDir().mkpath(dir);
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(colour);
    QImageWriter writer(dir + "/" + base + "." + format);
    writer.setFormat(format);
    ASSERT_TRUE(writer.write(image));
    box.write(driveRelative('C') + "/Cat/0000D15C/" + folder + "/" + base + ".txt",
              platform::codepage::toCp932(u"[AVI]\r\ntimes= 4\r\npicsize=64x48\r\nframes=5\r\nframerate=15\r\n"
                                          u"filesize=4096\r\ncodec=MJPG\r\ndate=26/01/02\r\n"_s + sound));
  }
  void start(const QString& entry) {
    setSetting("Dir", entry);
    w = std::make_unique<catalog::Form1>();
    ASSERT_TRUE(w->Form_Load());
    ASSERT_EQ(w->model().currentName(), entry);
  }
  // A press on item n of the small grid.
  void press(int n, Qt::MouseButton button) {
    const QPointF at((n % 2) * 164 + 2 + 80, (n / 2) * 138 + 60);
    QMouseEvent e(QEvent::MouseButtonPress, at, w->Pic_AVI->mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(w->Pic_AVI, &e);
  }
  catalog::Form_INF& window() {
    EXPECT_TRUE(w->infoWindow);
    return *w->infoWindow;
  }
  common::info::Info info(const QString& folder, const QString& base) const {
    return common::info::read("C:\\Cat\\0000D15C\\" + folder + "\\" + base + ".txt").info;
  }
  QStringList names(char letter, const QString& folder) const {
    return QDir(letter == 'C' ? catalogHost("0000D15C/" + folder) : host('D', folder)).entryList(QDir::Files, QDir::Name);
  }
};

TEST_F(InfoWindow, RenameCarriesEverySideFileAndRefusesAnExistingOne) {
  for (const char* format : {"bmp", "jpg"}) {
    SCOPED_TRACE(format);
    QDir(host('D', "Movies")).removeRecursively();
    QDir(catalogHost("0000D15C")).removeRecursively();
    video("Movies", "A", Qt::blue, format);
    video("Movies", "C", Qt::green);
    box.write(driveRelative('D') + "/Movies/A.txt", "[QUORVIX]\r\nvolume=500\r\n");
    box.write(driveRelative('D') + "/Movies/A.mcr", "PLAY\r\n");
    box.write(driveRelative('D') + "/Movies/B.txt", "somebody else's\r\n");
    start("D\\Movies");
    w->showInfoWindow(0);
    catalog::Form_INF& inf = window();
    ASSERT_TRUE(inf.isVisible());
    EXPECT_EQ(inf.Tex[0]->text(), u"A.avi"_s);

    // A typed name turns the box yellow until it is a video name.
    inf.Tex[0]->setText(u"B.mpg"_s);
    EXPECT_FALSE(inf.Cmd[0]->isEnabled());
    EXPECT_EQ(inf.Tex[0]->palette().color(QPalette::Base), QColor(255, 255, 0));
    inf.Tex[0]->setText(u"B.AVI"_s);
    ASSERT_TRUE(inf.Cmd[0]->isEnabled());

    // B.txt beside the video belongs to no one of ours: nothing moves.
    const QStringList videoBefore = names('D', "Movies"), catalogBefore = names('C', "Movies");
    inf.Cmd[0]->click();
    EXPECT_EQ(dialogs.texts().last(), u"『D:\\Movies\\B.txt』が既に存在しています。"_s);
    EXPECT_EQ(names('D', "Movies"), videoBefore);
    EXPECT_EQ(names('C', "Movies"), catalogBefore);

    QFile::remove(host('D', "Movies/B.txt"));
    inf.Cmd[0]->click();
    EXPECT_EQ(names('D', "Movies"), QStringList({"B.AVI", "B.mcr", "B.txt", "C.avi"}));
    EXPECT_EQ(names('C', "Movies"), QStringList({"B." + QString(format), "B.txt", "C.bmp", "C.txt"}));
    EXPECT_EQ(box.read(driveRelative('D') + "/Movies/B.mcr"), "PLAY\r\n");
    EXPECT_EQ(info("Movies", "B").technical.picSize, u"64x48"_s);
    // The grid, the item last pressed and the window follow the new name.
    ASSERT_EQ(w->model().gridItems.size(), 2);
    EXPECT_EQ(w->model().gridItems[0].thumbnail, "B." + QString(format));
    EXPECT_EQ(w->model().pressed().item, 0);
    EXPECT_EQ(inf.Tex[0]->text(), u"B.AVI"_s);
    EXPECT_EQ(inf.files().video, u"D:\\Movies\\B.AVI"_s);
    EXPECT_EQ(inf.files().catalogInfo, u"C:\\Cat\\0000D15C\\Movies\\B.txt"_s);
    w.reset();
  }
}

TEST_F(InfoWindow, DateAndReadOnlyAreApplied) {
  video("Movies", "A", Qt::blue);
  start("D\\Movies");
  w->showInfoWindow(0);
  catalog::Form_INF& inf = window();
  const QString file = host('D', "Movies/A.avi");
  ASSERT_TRUE(inf.Check_RO->isVisibleTo(&inf));
  EXPECT_FALSE(inf.Check_RO->isChecked());

  inf.Check_RO->click();
  EXPECT_TRUE(catalog::info::isReadOnly(u"D:\\Movies\\A.avi"_s));
  // Cleared without a click (the keyboard, a screen reader): applied all the same.
  inf.Check_RO->setChecked(false);
  EXPECT_FALSE(catalog::info::isReadOnly(u"D:\\Movies\\A.avi"_s));
  inf.Check_RO->click();

  // A read-only video takes its date: the attribute is lifted for it and set again.
  inf.Tex[1]->setText(u"2001/05/23"_s);
  ASSERT_TRUE(inf.Cmd[1]->isEnabled());
  inf.Cmd[1]->click();
  EXPECT_EQ(QFileInfo(file).lastModified(), QDateTime(QDate(2001, 5, 23), QTime(0, 0)));
  EXPECT_EQ(inf.Tex[1]->text(), u"2001/05/23 00:00:00"_s);
  EXPECT_TRUE(catalog::info::isReadOnly(u"D:\\Movies\\A.avi"_s));
  EXPECT_TRUE(inf.Check_RO->isChecked());
  inf.Tex[1]->setText(u"2001/05/23 13:29:33"_s);
  inf.Cmd[1]->click();
  EXPECT_EQ(QFileInfo(file).lastModified(), QDateTime(QDate(2001, 5, 23), QTime(13, 29, 33)));
  inf.Tex[1]->setText(u"2001/02/30"_s);
  EXPECT_FALSE(inf.Cmd[1]->isEnabled());

  // A medium that cannot be written: the boxes say so and nothing changes.
  QFile(driveHost('D')).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
  w->model().writeState = catalog::WriteUntested;
  w->showInfoWindow(0);
  inf.Tex[1]->setText(u"2002/01/01"_s);
  EXPECT_EQ(dialogs.texts().last(), u"このﾒﾃﾞｨｱは書き込みできません。"_s);
  EXPECT_FALSE(inf.Cmd[1]->isEnabled());
  inf.Check_RO->click();
  EXPECT_EQ(dialogs.texts().last(), u"このﾒﾃﾞｨｱは書き込みできません。属性の変更はできません。"_s);
  EXPECT_EQ(inf.Check_RO->checkState(), Qt::PartiallyChecked);
  EXPECT_TRUE(catalog::info::isReadOnly(u"D:\\Movies\\A.avi"_s));
  w->showInfoWindow(0);  // the probe's result is shown from the next filling on
  EXPECT_TRUE(inf.Tex_INF->toPlainText().contains(u"        D:\\Movies\\(ﾗｲﾄﾌﾟﾛﾃｸﾄ)"_s));
  QFile(driveHost('D')).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(InfoWindow, CommentAndMarkAreWrittenAndDrawn) {
  video("Movies", "A", Qt::blue);
  start("D\\Movies");
  const QImage before = w->Pic_AVI->picture().copy(0, 0, 164, 138);
  w->showInfoWindow(0);
  catalog::Form_INF& inf = window();
  EXPECT_EQ(inf.Combo1[0]->count(), w->model().comments.size() + 1);  // an empty choice first
  EXPECT_EQ(inf.Combo1[1]->currentText(), u""_s);

  inf.Combo1[1]->setCurrentIndex(inf.Combo1[1]->findText(u"★"_s));
  ASSERT_TRUE(inf.Cmd[3]->isEnabled());
  inf.Cmd[3]->click();
  EXPECT_EQ(info("Movies", "A").mark, u"★"_s);
  EXPECT_FALSE(inf.Cmd[3]->isEnabled());
  // The name line now starts with the mark: its band is drawn anew.
  const QImage marked = w->Pic_AVI->picture().copy(0, 0, 164, 138);
  EXPECT_NE(marked.copy(0, 0, 164, 14), before.copy(0, 0, 164, 14));

  inf.Combo1[0]->setEditText(u"保存版"_s);
  ASSERT_TRUE(inf.Cmd[2]->isEnabled());
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(inf.Combo1[0]->lineEdit(), &enter);  // Enter applies the comment
  EXPECT_EQ(info("Movies", "A").comment, u"保存版"_s);
  EXPECT_TRUE(inf.Check_RO->isChecked());  // a kept copy is made read-only
  EXPECT_TRUE(catalog::info::isReadOnly(u"D:\\Movies\\A.avi"_s));
  // The comment band (rows 15 to 29 of the cell) darkens the top of the picture (drawn from
  // (18, 27), inside its grey outline): blue masked by grey, with the text on it.
  const QImage commented = w->Pic_AVI->picture();
  int darkened = 0;
  for (int x = 19; x < 40; ++x)
    for (int y = 28; y <= 29; ++y) {
      ASSERT_EQ(before.pixelColor(x, y), QColor(Qt::blue));
      darkened += commented.pixelColor(x, y) == QColor(0, 0, 0x80);
    }
  EXPECT_GT(darkened, 0);
  EXPECT_EQ(commented.pixelColor(60, 40), QColor(Qt::blue));  // below the band

  // Two words are a comment of their own, not a kept copy.
  inf.Check_RO->click();
  inf.Combo1[0]->setEditText(u"保存版/編集"_s);
  inf.Cmd[2]->click();
  EXPECT_EQ(info("Movies", "A").comment, u"保存版/編集"_s);
  EXPECT_FALSE(inf.Check_RO->isChecked());

  // A mark not in the list is shown as it is, with no choice selected.
  ASSERT_TRUE(common::info::writeMark("C:\\Cat\\0000D15C\\Movies\\A.txt", u"Z"_s));
  w->showInfoWindow(0);
  EXPECT_EQ(inf.Combo1[1]->currentIndex(), -1);
  EXPECT_EQ(inf.Combo1[1]->currentText(), u"Z"_s);
  EXPECT_FALSE(inf.Cmd[3]->isEnabled());
}

TEST_F(InfoWindow, EachItemPressedWhileOpenIsActedOnByItself) {
  video("Movies", "A", Qt::blue);
  video("Movies", "C", Qt::green);
  video("Other", "A", Qt::red);
  start("D\\Movies");
  press(0, Qt::MiddleButton);  // a button other than left and right opens the window
  catalog::Form_INF& inf = window();
  ASSERT_TRUE(inf.isVisible());
  EXPECT_EQ(inf.files().video, u"D:\\Movies\\A.avi"_s);

  press(1, Qt::LeftButton);  // another item while it is open: it follows
  EXPECT_EQ(w->model().pressed().item, 1);
  EXPECT_EQ(inf.Tex[0]->text(), u"C.avi"_s);
  EXPECT_EQ(inf.Pic->picture().pixelColor(160, 120), QColor(Qt::green));
  inf.Combo1[1]->setEditText(u"●"_s);
  inf.Cmd[3]->click();
  EXPECT_EQ(info("Movies", "C").mark, u"●"_s);
  EXPECT_EQ(info("Movies", "A").mark, u""_s);

  press(0, Qt::RightButton);
  EXPECT_EQ(inf.Tex[0]->text(), u"A.avi"_s);
  inf.Combo1[0]->setEditText(u"旅行"_s);
  inf.Cmd[2]->click();
  EXPECT_EQ(info("Movies", "A").comment, u"旅行"_s);
  EXPECT_EQ(info("Movies", "C").comment, u""_s);

  // A video of the same name in another folder fills the window anew.
  ASSERT_TRUE(w->selectEntryText(u"D\\Other"_s));
  press(0, Qt::LeftButton);
  EXPECT_EQ(inf.files().video, u"D:\\Other\\A.avi"_s);
  EXPECT_EQ(inf.Combo1[0]->currentText(), u""_s);
  EXPECT_EQ(inf.Pic->picture().pixelColor(160, 120), QColor(Qt::red));
  EXPECT_TRUE(inf.Tex_INF->toPlainText().contains(u"D:\\Other\\"_s));

  // Once hidden (a click on the picture), presses leave it alone.
  QMouseEvent click(QEvent::MouseButtonPress, QPointF(10, 10), inf.Pic->mapToGlobal(QPointF(10, 10)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(inf.Pic, &click);
  EXPECT_FALSE(inf.isVisible());
  EXPECT_FALSE(inf.Timer1->isActive());
  press(0, Qt::LeftButton);
  EXPECT_FALSE(inf.isVisible());
}

TEST_F(InfoWindow, AbsentMediumShowsTheCatalogsDataOnly) {
  video("Movies", "A", Qt::blue);
  start("D\\Movies");
  w->model().sel.videoFolder.clear();  // the disk is away
  w->showInfoWindow(0);
  catalog::Form_INF& inf = window();
  EXPECT_TRUE(inf.Tex[0]->isReadOnly());
  EXPECT_EQ(inf.Tex[0]->palette().color(QPalette::Base), QColor(192, 192, 192));
  EXPECT_EQ(inf.Tex[1]->text(), u"26/01/02"_s);  // the date the player wrote
  EXPECT_TRUE(inf.Check_RO->isHidden());
  EXPECT_FALSE(inf.Timer1->isActive());
  // The drum stands still and shows the video's name (white on the title's colours, which
  // hold no white of their own).
  QApplication::processEvents();
  EXPECT_EQ(inf.Pic_TTL->toolTip(), u"A.avi"_s);
  const QImage title = inf.Pic_TTL->picture();
  int written = 0;
  for (int y = 0; y < title.height(); ++y)
    for (int x = 0; x < title.width(); ++x) {
      const QColor c = title.pixelColor(x, y);
      written += std::min({c.red(), c.green(), c.blue()}) > 200;
    }
  EXPECT_GT(written, 20);
  const QString shots = qEnvironmentVariable("QO_SCREENSHOTS");
  if (!shots.isEmpty()) inf.grab().save(shots + "/info-window-away.png");
  EXPECT_EQ(inf.Tex_INF->toPlainText(),
            u"メディア： 固定ﾃﾞｨｽｸ、ｼﾘｱﾙNo.0000D15C\n        (ﾒﾃﾞｨｱ未装着)\nファイル： 4096ﾊﾞｲﾄ(4.0KByte)\n"
            u"ビデオ： 4.0秒、64x48\n        5ﾌﾚｰﾑ、15ﾌﾚｰﾑ/秒、MJPG"_s);
  inf.Cmd[0]->setEnabled(true);
  inf.Cmd[0]->click();
  EXPECT_EQ(dialogs.texts().last(), u"このﾒﾃﾞｨｱは外されています"_s);
  // The comment lives in the catalog and can still be stored.
  inf.Combo1[0]->setEditText(u"マスター"_s);
  inf.Cmd[2]->click();
  EXPECT_EQ(info("Movies", "A").comment, u"マスター"_s);
  EXPECT_FALSE(catalog::info::isReadOnly(u"D:\\Movies\\A.avi"_s));
}

// The strip the real player made, under the picture with each frame's time; a click on a frame
// starts the player with that frame before the video, and says the disk is away when it is.
TEST_F(InfoWindow, TheStripShowsItsFramesAndAClickOpensThePlayerThere) {
  const QString clip = host('D', "Movies/A.avi");
  QDir().mkpath(QFileInfo(clip).absolutePath());
  ASSERT_TRUE(fixtures::writeClip(clip, fixtures::ClipSpec(fixtures::VideoCodec::Mjpeg, 640, 480, {25, 1}, 200)));
  QDir().mkpath(catalogHost("0000D15C/Movies"));
  for (const char* suffix : {"", ".thumbnail", ".window"}) {
    const QString to = programFolder() + "/QUORVIX" + suffix;
    QFile::remove(to);
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUORVIX_EXE) + suffix, to));
  }
  QProcess maker;
  maker.start(programFolder() + "/QUORVIX",
              {u" AVI=D:\\Movies\\A.avi/TIMR=3/BMP=C:\\Cat\\0000D15C\\Movies\\A.bmp/BS50%/TXT/STRIP=8"_s});
  ASSERT_TRUE(maker.waitForFinished(60000));
  ASSERT_EQ(maker.exitCode(), 0);
  // From here the player is a stand-in that writes down what it was started with.
  const QString said = box.file("player-arguments");
  box.write(kProg + "/QUORVIX", ("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + said + ".part' && mv '" + said + ".part' '" + said + "'\n").toUtf8());
  QFile::setPermissions(programFolder() + "/QUORVIX", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  start("D\\Movies");
  w->showInfoWindow(0);
  catalog::Form_INF& inf = window();
  ASSERT_EQ(inf.stripFrames, QList<qint32>({13, 38, 63, 88, 113, 138, 163, 188}));
  // Frame i of eight is the 40-pixel column i; each shows the clip's frame of its number.
  const QImage shown = inf.Pic_STP->picture();
  for (int i = 0; i < 8; ++i) {
    const QImage tile = shown.copy(QRect(i * 40, 0, 40, 30)).scaled(80, 60);
    EXPECT_EQ(fixtures::readFrameNumber(tile), inf.stripFrames[i]) << i;
  }
  if (const QString shots = qEnvironmentVariable("QO_SHOTS"); !shots.isEmpty()) {
    QApplication::processEvents();
    EXPECT_TRUE(inf.grab().save(shots + "/strip-info-window.png"));
  }
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(2 * 40 + 20, 10), inf.Pic_STP->mapToGlobal(QPointF(100, 10)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(inf.Pic_STP, &press);
  ASSERT_TRUE(testsupport::waitFor([&] { return QFileInfo::exists(said); }, std::chrono::seconds(20)));
  EXPECT_EQ(QString::fromUtf8(box.read("player-arguments")), u"/FRAME=63\nD:\\Movies\\A.avi\n"_s);

  // The disk away: nothing is started.
  QFile::remove(said);
  w->model().sel.videoFolder.clear();
  w->showInfoWindow(0);
  ASSERT_EQ(window().stripFrames.size(), 8);
  QApplication::sendEvent(window().Pic_STP, &press);
  EXPECT_EQ(dialogs.texts().last(), u"このﾒﾃﾞｨｱは外されています"_s);
  EXPECT_FALSE(QFileInfo::exists(said));
}

// A clip with sound fills six lines: every one is shown whole, in the font that draws it (the
// Japanese fallback font's lines are taller than the box's own font's).
TEST_F(InfoWindow, EveryLineOfTheInformationTextIsShownWhole) {
  video("Movies", "A", Qt::blue, "bmp", u"Asample=44100\r\nAbit=16\r\nAmono/ste=ｽﾃﾚｵ\r\n"_s);
  start("D\\Movies");
  w->showInfoWindow(0);
  catalog::Form_INF& inf = window();
  QApplication::processEvents();
  const QStringList lines = inf.Tex_INF->toPlainText().split('\n');
  ASSERT_EQ(lines.size(), 6) << inf.Tex_INF->toPlainText().toStdString();
  EXPECT_EQ(lines[5], u"オーディオ： 44.1kHz、16ﾋﾞｯﾄ、ｽﾃﾚｵ"_s);
  EXPECT_EQ(inf.Tex_INF->verticalScrollBar()->maximum(), 0);
  QTextCursor last(inf.Tex_INF->document()->lastBlock());
  last.movePosition(QTextCursor::EndOfBlock);
  const QRect end = inf.Tex_INF->cursorRect(last);
  EXPECT_GE(end.top(), 0);
  EXPECT_LE(end.bottom(), inf.Tex_INF->viewport()->height()) << "viewport " << inf.Tex_INF->viewport()->height();
  const QString shots = qEnvironmentVariable("QO_SCREENSHOTS");
  if (!shots.isEmpty()) inf.grab().save(shots + "/info-window-sound.png");
}

TEST_F(InfoWindow, MagnifierAndTitleDrum) {
  video("Movies", "A", Qt::blue);
  start("D\\Movies");
  w->showInfoWindow(0);
  catalog::Form_INF& inf = window();
  // The mouse over the picture: the magnifier at its corner shows the corner enlarged.
  QImage& picture = inf.Pic->picture();
  picture.setPixelColor(300, 220, Qt::red);  // in the area the magnifier shows (288..317, 208..237)
  QMouseEvent over(QEvent::MouseMove, QPointF(319, 239), inf.Pic->mapToGlobal(QPointF(319, 239)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(inf.Pic, &over);
  ASSERT_TRUE(inf.Pic_MUL->isVisible());
  EXPECT_EQ(inf.Pic_MUL->pos() - inf.Pic->pos(), QPoint(240, 160));
  // Pixel (300, 220) lies 12 and 12 pixels into the area: 32 and 32 in the 80 x 80 box.
  EXPECT_EQ(inf.Pic_MUL->picture().pixelColor(33, 33), QColor(Qt::red));
  EXPECT_NE(inf.Pic_MUL->picture().pixelColor(5, 5), QColor(Qt::red));
  // Moving over the window outside the picture hides it.
  QMouseEvent move(QEvent::MouseMove, QPointF(2, inf.height() - 2), inf.mapToGlobal(QPointF(2, inf.height() - 2)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&inf, &move);
  EXPECT_FALSE(inf.Pic_MUL->isVisible());

  // The drum turns while the window is shown.
  ASSERT_TRUE(inf.Timer1->isActive());
  ASSERT_TRUE(testsupport::waitFor([&] { return inf.drum.offset >= 4; }));
  for (int i = 0; i < 8; ++i) inf.Pic_TTL_MouseDown(true);
  EXPECT_EQ(inf.drum.speed, 16);
  const QString shots = qEnvironmentVariable("QO_SCREENSHOTS");
  if (!shots.isEmpty()) inf.grab().save(shots + "/info-window.png");
  inf.hide();
  EXPECT_FALSE(inf.Timer1->isActive());
}

}  // namespace
