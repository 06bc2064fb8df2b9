// Catalog making with the real player: one process per video, two at once on a fixed disk.
#include "catalog/logic/CatalogList.h"
#include "catalog/logic/MakeRun.h"
#include "catalog/windows/Canvas.h"
#include "catalog/windows/Form1.h"
#include "catalog/windows/Form_RDSK.h"
#include "catalog/logic/Options.h"
#include "catalog/windows/Form_INF.h"
#include "catalog/windows/Form_SET.h"
#include "common/VideoTypes.h"
#include "platform/profile.h"
#include "tests/unit/mci/clips.h"
#include <QPlainTextEdit>
#include <QProcess>
#include <QWindow>
#include "catalog/windows/Form_SRCH.h"
#include "common/File_Manage.h"
#include "common/InfoFile.h"
#include "platform/dialogs.h"
#include "tests/fixtures/clip_reader.h"
#include "tests/fixtures/frame_pattern.h"
#include "tests/support/catalog_sandbox.h"
#include "tests/support/widget_app.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

using namespace Qt::Literals::StringLiterals;

const bool kQuiet = (fixtures::quietFfmpegLog(), true);

class CatalogMaking : public catalogtest::CatalogSandbox {
 protected:
  platform::dialogs::ScriptedDialogs dialogs;
  void SetUp() override {
    testsupport::widgetApp();
    setDrives({{'C', "FIX", "0000C0DE"}, {'D', "FIX", "0000D15C"}});
    // Copies, not links: the player finds its drive table beside its own executable (its
    // halves lie beside it).
    for (const char* suffix : {"", ".thumbnail", ".window"}) {
      const QString to = programFolder() + "/QUORVIX" + suffix;
      QFile::remove(to);
      ASSERT_TRUE(QFile::copy(QStringLiteral(QUORVIX_EXE) + suffix, to));
    }
    useCatalogFolder();
  }
  // A 160x120 clip of 60 frames at 15 frames per second: second 3 is frame 45.
  void video(const QString& relative, fixtures::VideoCodec codec = fixtures::VideoCodec::Mjpeg) {
    const QString path = host('D', relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString error;
    ASSERT_TRUE(fixtures::writeClip(path, fixtures::ClipSpec(codec, 160, 120, {15, 1}, 60), &error))
        << error.toStdString();
  }
  QString thumb(const QString& name) const { return catalogHost("0000D15C/Movies/" + name); }
  // Runs the update button's left click to its end; the most players seen at once.
  int makeAndWait(catalog::Form1& w) {
    w.Cmd_MAK->click();
    int most = 0;
    EXPECT_TRUE(testsupport::waitFor([&] {
      most = std::max(most, w.maker().playersRunning());
      if (w.making()) {
        EXPECT_EQ(w.Cmd_MAK->text(), u"ｷｬﾝｾﾙ"_s);
        EXPECT_FALSE(w.Combo1->isVisible());
        EXPECT_TRUE(w.model().isBusy());
      }
      return !w.making();
    }, std::chrono::seconds(60)));
    return most;
  }
  QStringList catalogFiles() const {
    QStringList out;
    QDirIterator it(catalogHost("0000D15C/Movies"), QDir::Files);
    while (it.hasNext()) out << it.next().section('/', -1);
    out.sort();
    return out;
  }
};

TEST_F(CatalogMaking, MakesThumbnailsTwoAtOnceCountsFailuresAndRemovesOrphans) {
  video("Movies/m1.avi");
  video("Movies/m2.avi", fixtures::VideoCodec::Mpeg4);
  video("Movies/m3.avi", fixtures::VideoCodec::MsMpeg4v2);
  video("Movies/M4.AVI");
  box.write(driveRelative('D') + "/Movies/bad.avi", "this is no video\r\n");
  video("root.avi");
  setSetting("Dir", "D\\Movies");
  catalog::Form1 w;
  ASSERT_TRUE(w.Form_Load());
  w.show();
  ASSERT_EQ(w.model().currentName(), "D\\Movies");
  ASSERT_TRUE(w.Cmd_MAK->isEnabled());

  EXPECT_EQ(makeAndWait(w), 2);
  for (const char* base : {"m1", "m2", "m3", "M4"}) {
    SCOPED_TRACE(base);
    EXPECT_EQ(fixtures::readFrameNumberFromBmp(thumb(QString(base) + ".bmp")), 45);
    EXPECT_EQ(common::info::read("C:\\Cat\\0000D15C\\Movies\\" + QString(base) + ".txt").info.technical.times, "4");
  }
  EXPECT_EQ(catalogFiles(), QStringList({"M4.bmp", "M4.txt", "m1.bmp", "m1.txt", "m2.bmp", "m2.txt", "m3.bmp", "m3.txt"}));
  EXPECT_EQ(dialogs.texts().last(), u"1本のビデオのｻﾑﾈｲﾙが作れませんでした。"_s);
  EXPECT_TRUE(w.Cmd_MAK->isEnabled());  // the folder is not complete
  EXPECT_EQ(w.Cmd_MAK->text(), u"更新"_s);
  EXPECT_TRUE(w.Combo1->isVisible());
  EXPECT_FALSE(w.model().isBusy());
  EXPECT_TRUE(w.model().converterPending);
  EXPECT_EQ(w.model().gridItems.size(), 4);
  EXPECT_EQ(w.model().gridItems[0].titleTip.left(3), u"04秒"_s);
  // Marks and comments as the information window writes them; QO_SCREENSHOTS=<folder> keeps
  // pictures of both grid sizes to look at.
  ASSERT_TRUE(common::info::writeMark("C:\\Cat\\0000D15C\\Movies\\m1.txt", u"★"_s));
  ASSERT_TRUE(common::info::writeComment("C:\\Cat\\0000D15C\\Movies\\m1.txt", u"保存版"_s));
  ASSERT_TRUE(common::info::writeMark("C:\\Cat\\0000D15C\\Movies\\m3.txt", u"◎"_s));
  ASSERT_TRUE(common::info::writeComment("C:\\Cat\\0000D15C\\Movies\\m3.txt", u"テスト/削除予定"_s));
  w.表示(-1, 0);
  EXPECT_EQ(dialogs.texts().last(), u"『削除予定』が1件あります。"_s);  // the folder's first one
  const QString shots = qEnvironmentVariable("QO_SCREENSHOTS");
  if (!shots.isEmpty()) w.grab().save(shots + "/grid-small.png");
  w.Menu_Disp_Click(1);
  EXPECT_EQ(w.model().gridItems.size(), 4);
  if (!shots.isEmpty()) w.grab().save(shots + "/grid-large.png");
  w.Menu_Disp_Click(0);

  // Without the broken file a second run has nothing to make, and the button ends disabled.
  QFile::remove(host('D', "Movies/bad.avi"));
  const QDateTime made = QFileInfo(thumb("m1.bmp")).lastModified();
  const qsizetype messages = dialogs.texts().size();
  EXPECT_EQ(makeAndWait(w), 0);
  EXPECT_EQ(QFileInfo(thumb("m1.bmp")).lastModified(), made);
  EXPECT_EQ(dialogs.texts().size(), messages);
  EXPECT_FALSE(w.Cmd_MAK->isEnabled());

  // A video that has gone takes its thumbnail and info file with it.
  QFile::remove(host('D', "Movies/m2.avi"));
  w.Cmd_MAK->setEnabled(true);
  makeAndWait(w);
  EXPECT_EQ(catalogFiles(), QStringList({"M4.bmp", "M4.txt", "m1.bmp", "m1.txt", "m3.bmp", "m3.txt"}));
  EXPECT_EQ(w.model().gridItems.size(), 3);

  // Closing starts the converter beside the program (the stored path leads nowhere here); the
  // grid then draws its JPEGs.
  ASSERT_TRUE(QFile::copy(QStringLiteral(PELTRAN_EXE), programFolder() + "/PELTRAN"));
  w.close();
  EXPECT_TRUE(testsupport::waitFor([&] { return catalogFiles().filter(".bmp").isEmpty(); }, std::chrono::seconds(30)));
  EXPECT_EQ(catalogFiles(), QStringList({"M4.jpg", "M4.txt", "m1.jpg", "m1.txt", "m3.jpg", "m3.txt"}));
  catalog::Form1 again;
  ASSERT_TRUE(again.Form_Load());
  ASSERT_EQ(again.model().gridItems.size(), 3);
  EXPECT_EQ(again.model().gridItems[0].thumbnail, "m1.jpg");
  // The frame's picture (80x60, drawn at 96x72) is there, not an empty black box.
  const QImage cell = again.Pic_AVI->picture().copy(2 + 32, 15 + 24, 96, 72);
  int light = 0;
  for (int y = 0; y < cell.height(); ++y)
    for (int x = 0; x < cell.width(); ++x) light += qGray(cell.pixel(x, y)) > 128;
  EXPECT_GT(light, 96 * 72 / 10);
}

// The strip setting: chosen in the settings window, it makes the strips an update finds missing
// beside thumbnails already made, and the update button counts them as work.
TEST_F(CatalogMaking, UpdateMakesTheMissingStripsTheSettingAsksFor) {
  video("Movies/s1.avi");
  video("Movies/s2.avi", fixtures::VideoCodec::Mpeg4);
  setSetting("Dir", "D\\Movies");
  setSetting("ｽﾄﾘｯﾌﾟｺﾏ数", "0");
  catalog::Form1 w;
  ASSERT_TRUE(w.Form_Load());
  w.show();
  makeAndWait(w);
  EXPECT_EQ(catalogFiles(), QStringList({"s1.bmp", "s1.txt", "s2.bmp", "s2.txt"}));
  EXPECT_FALSE(w.Cmd_MAK->isEnabled());
  box.write("drive_C/Cat/0000D15C/Movies/s1.bmp.keep", box.read("drive_C/Cat/0000D15C/Movies/s1.bmp"));

  w.showSettingsWindow();
  ASSERT_TRUE(w.settingsWindow);
  QComboBox* frames = w.settingsWindow->Combo_STP;
  EXPECT_EQ(frames->currentText(), u"作らない"_s);
  QStringList offered;
  for (int i = 0; i < frames->count(); ++i) offered << frames->itemText(i);
  EXPECT_EQ(offered, QStringList({u"作らない"_s, u"4"_s, u"8"_s, u"16"_s}));
  frames->setCurrentIndex(frames->findText(u"4"_s));
  w.settingsWindow->Cmd_OK[1]->click();
  ASSERT_TRUE(testsupport::waitFor([&] { return !w.settingsWindow; }));
  EXPECT_EQ(setting("ｽﾄﾘｯﾌﾟｺﾏ数"), "4");
  EXPECT_TRUE(w.Cmd_MAK->isEnabled());  // two strips to make

  makeAndWait(w);
  EXPECT_EQ(catalogFiles(), QStringList({"s1.bmp", "s1.bmp.keep", "s1.sbmp", "s1.txt", "s2.bmp", "s2.sbmp", "s2.txt"}));
  for (const char* base : {"s1", "s2"}) {
    SCOPED_TRACE(base);
    // 60 frames: 8, 23, 38 and 53, each a quarter of the 80 x 60 thumbnail.
    EXPECT_EQ(QImage(thumb(QString(base) + ".sbmp")).size(), QSize(80, 15));
    EXPECT_EQ(common::INI_Read("C:\\Cat\\0000D15C\\Movies\\" + QString(base) + ".txt", "QUORVIX", "strip"),
              "8,23,38,53");
    EXPECT_EQ(fixtures::readFrameNumberFromBmp(thumb(QString(base) + ".bmp")), 45);
  }
  // The thumbnail made again is the one there was.
  EXPECT_EQ(QImage(thumb("s1.bmp")), QImage(thumb("s1.bmp.keep")));
  EXPECT_FALSE(w.Cmd_MAK->isEnabled());
}

TEST_F(CatalogMaking, CancelStopsStartingPlayersAndLeavesNoHalfFiles) {
  for (int i = 0; i < 8; ++i) video(QString("Movies/c%1.avi").arg(i));
  setSetting("Dir", "D\\Movies");
  setSetting("同時作成数", "1");
  catalog::Form1 w;
  ASSERT_TRUE(w.Form_Load());
  w.Cmd_MAK->click();
  ASSERT_TRUE(w.making());
  ASSERT_TRUE(testsupport::waitFor([&] { return w.maker().done() >= 1; }, std::chrono::seconds(30)));
  EXPECT_FALSE(w.selectEntry(0));  // the selection is held while the run goes on
  w.Cmd_MAK->click();              // "ｷｬﾝｾﾙ"
  ASSERT_TRUE(testsupport::waitFor([&] { return !w.making(); }, std::chrono::seconds(30)));
  const QStringList files = catalogFiles();
  const int made = int(files.filter(".bmp").size());
  EXPECT_GE(made, 1);
  EXPECT_LT(made, 8);
  for (const QString& f : files) {  // every picture with its info file, nothing else
    const QString base = f.left(f.size() - 4);
    EXPECT_TRUE(files.contains(base + ".bmp") && files.contains(base + ".txt")) << f.toStdString();
  }
  EXPECT_TRUE(w.Cmd_MAK->isEnabled());
  EXPECT_EQ(w.Cmd_MAK->text(), u"更新"_s);
  EXPECT_TRUE(dialogs.texts().filter(u"作れませんでした"_s).isEmpty());
  // The next run makes the rest.
  w.Cmd_MAK->click();
  ASSERT_TRUE(testsupport::waitFor([&] { return !w.making(); }, std::chrono::seconds(60)));
  EXPECT_EQ(catalogFiles().filter(".bmp").size(), 8);
  EXPECT_FALSE(w.Cmd_MAK->isEnabled());
}

TEST_F(CatalogMaking, MessagesWhenThereIsNothingToRead) {
  video("Movies/m1.avi");
  setSetting("Dir", "D\\Movies");
  catalog::Form1 w;
  ASSERT_TRUE(w.Form_Load());
  QFile::remove(host('D', "Movies/m1.avi"));
  w.Cmd_MAK->click();
  EXPECT_EQ(dialogs.texts().last(), u"NO AVI File"_s);
  w.model().sel.videoFolder.clear();
  w.Cmd_MAK->click();
  EXPECT_EQ(dialogs.texts().last(), u"このﾒﾃﾞｨｱは外されています"_s);
  w.Menu_Cmd_Mak_Click(u"削除"_s);
  EXPECT_EQ(dialogs.texts().last(), u"ﾌﾟﾛｸﾞﾗﾑｴﾗｰ/Menu_Cmd_Mak_Click：削除"_s);
  EXPECT_FALSE(w.making());
}

// A user's way through the catalog with a removable disk: register it, make its thumbnails with
// the real player, give a video a comment, take the disk out, find the video by its comment and
// click the hit: the folder is shown with the video's thumbnail, the medium still absent.
TEST_F(CatalogMaking, RegisterMakeCommentEjectSearchAndShowTheThumbnail) {
  setDrives({{'C', "FIX", "0000C0DE"}, {'D', "FIX", "0000D15C"}, {'E', "REMOVE", "AB12CD34", "TRIP"}});
  const QString target = host('E', "Beach/sea.avi");
  QDir().mkpath(QFileInfo(target).absolutePath());
  QString error;
  ASSERT_TRUE(fixtures::writeClip(target, fixtures::ClipSpec(fixtures::VideoCodec::Mpeg4, 160, 120, {15, 1}, 60), &error))
      << error.toStdString();
  ASSERT_TRUE(fixtures::writeClip(host('E', "Beach/sand.avi"),
                                  fixtures::ClipSpec(fixtures::VideoCodec::Mjpeg, 160, 120, {15, 1}, 60), &error));
  clip('D', "Other/o.avi");
  catalog::Form1 w;
  ASSERT_TRUE(w.Form_Load());
  w.show();
  w.Timer1_Timer();  // the removable drive map

  {  // register E as "SUMMER"
    catalog::Form_RDSK r(&w, w.model(), w);
    QStringList rows;
    for (int i = 0; i < r.List1->count(); ++i) rows << r.List1->item(i)->text();
    const int row = int(rows.indexOf(u"●Ｅ：(REMOVE)"_s));
    ASSERT_GE(row, 0) << rows.join('|').toStdString();
    r.List1->setCurrentRow(row);
    Q_EMIT r.List1->itemClicked(r.List1->item(row));
    r.Tex_REG->setText(u"SUMMER"_s);
    r.Cmd_REG_Click(2);
  }
  ASSERT_EQ(w.model().currentName(), u"SUMMER\\Beach"_s);

  makeAndWait(w);
  const QString catalogDir = catalogHost("AB12CD34/Beach");
  EXPECT_EQ(fixtures::readFrameNumberFromBmp(catalogDir + "/sea.bmp"), 45);
  EXPECT_EQ(fixtures::readFrameNumberFromBmp(catalogDir + "/sand.bmp"), 45);
  const QString seaInfo = u"C:\\Cat\\AB12CD34\\Beach\\sea.txt"_s;
  ASSERT_TRUE(common::info::writeComment(seaInfo, u"花火 保存版"_s));
  ASSERT_EQ(common::info::read(seaInfo).info.comment, u"花火 保存版"_s);

  eject('E');
  w.Timer1_Timer();
  ASSERT_TRUE(w.selectEntryText(u"D\\Other"_s));

  catalog::Form_SRCH s(&w, w.model(), w);
  s.show();
  s.Chk_FIL->setChecked(false);
  s.Chk_CMT->setChecked(true);
  s.Tex_SRCH[0]->setText(u"花火"_s);
  QEventLoop loop;
  QObject::connect(&s, &catalog::Form_SRCH::searchEnded, &loop, &QEventLoop::quit);
  s.Cmd_SRCH_Click();
  if (s.searching()) loop.exec();
  ASSERT_EQ(s.List2->count(), 1);
  EXPECT_EQ(s.List2->item(0)->text(), u"sea / SUMMER\\BEACH"_s);
  s.List2->setCurrentRow(0);
  Q_EMIT s.List2->itemClicked(s.List2->item(0));

  EXPECT_EQ(w.model().currentName(), u"SUMMER\\Beach"_s);
  EXPECT_FALSE(QFileInfo::exists(target));  // still out
  QStringList shown;
  for (const auto& item : w.model().gridItems) shown << item.thumbnail;
  EXPECT_EQ(shown, QStringList({"sand.bmp", "sea.bmp"}));
  EXPECT_EQ(w.model().lastPlayed, 1) << "the hit is the item marked";
  // The found item's picture is drawn: the cell is not an empty box.
  const int x0 = catalog::grid::cellX0(w.model().displayMode, 1), y0 = catalog::grid::cellY0(w.model().displayMode, 1);
  const QImage cell = w.Pic_AVI->picture().copy(x0 + 32, y0 + 15 + 24, 96, 72);
  int light = 0;
  for (int y = 0; y < cell.height(); ++y)
    for (int x = 0; x < cell.width(); ++x) light += qGray(cell.pixel(x, y)) > 128;
  EXPECT_GT(light, 96 * 72 / 10);
}

const QStringList kX264{"-c:v", "libx264", "-g", "25", "-bf", "2", "-pix_fmt", "yuv420p"};

// One clip of each kind, 100 frames at 25 per second: second 3 is frame 75.
const mcitest::ClipSpec kClips[] = {
    {"a_avi.avi", {"-c:v", "mpeg4", "-g", "25", "-q:v", "3"}, 100, "25", {}},
    {"b_mpg.mpg", {"-c:v", "mpeg2video", "-g", "15", "-q:v", "3"}, 100, "25", {}},
    {"c_mp4.mp4", kX264, 100, "25", {}},
    {"d_mkv.mkv", kX264, 100, "25", {}},
    {"e_mov.mov", kX264, 100, "25", {}},
    {"f_webm.webm", {"-c:v", "libvpx-vp9", "-g", "25", "-deadline", "realtime", "-cpu-used", "8"}, 100, "25", {}},
    {"g_ts.ts", kX264 + QStringList{"-f", "mpegts"}, 100, "25", {}},
};

// Today's kinds of video end to end: a clip of each kind made by the ffmpeg tool, the kinds set
// in the settings window (written to the catalog's and the player's settings files), the
// catalog made with the real player, one thumbnail and info file each, the grid showing them
// and the information window describing one. Two videos of one base are reported, not made.
// With QO_SCREENSHOTS=<folder> the display (the grid) is kept with "import -window root".
TEST_F(CatalogMaking, EveryKindOfVideoIsCataloguedWithTheRealPlayer) {
  const QString folder = mkdir('D', "Movies");
  for (const mcitest::ClipSpec& c : kClips)
    ASSERT_FALSE(mcitest::makeClip(folder, c).isEmpty()) << c.name << ": the ffmpeg tool failed";
  // Two videos of one base: their info file and thumbnail would be one.
  ASSERT_FALSE(mcitest::makeClip(folder, {"twin.avi", {"-c:v", "mpeg4"}, 100, "25", {}}).isEmpty());
  ASSERT_FALSE(mcitest::makeClip(folder, {"twin.mp4", kX264, 100, "25", {}}).isEmpty());
  setSetting("Dir", "D\\Movies");

  catalog::Form1 w;
  ASSERT_TRUE(w.Form_Load());
  // The catalog takes AVI files alone until told otherwise.
  EXPECT_EQ(common::currentVideoTypes(), QStringList{u"AVI"_s});

  w.showSettingsWindow();
  ASSERT_TRUE(w.settingsWindow);
  catalog::Form_SET& s = *w.settingsWindow;
  EXPECT_EQ(s.Tex_TYP->text(), u"AVI"_s);
  s.Tex_TYP->setText(u"avi MPG .mp4 mkv MOV webm ts"_s);
  s.Cmd_OK[1]->click();
  ASSERT_TRUE(testsupport::waitFor([&] { return !w.settingsWindow; }));
  const QString types = u"AVI MPG MP4 MKV MOV WEBM TS"_s;
  EXPECT_EQ(setting(common::kVideoTypesKey), types);
  platform::profile::Document player;
  ASSERT_TRUE(player.load(catalog::options::playerSettingsHost()));
  EXPECT_EQ(player.getString(u"QUORVIX"_s, common::kVideoTypesKey), types);

  w.Cmd_MAK->setEnabled(true);
  w.Cmd_MAK->click();
  ASSERT_TRUE(testsupport::waitFor([&] { return !w.making(); }, std::chrono::seconds(180)));

  QStringList expected;
  for (const mcitest::ClipSpec& c : kClips) {
    const QString base = common::baseOfName(QString::fromLatin1(c.name));
    SCOPED_TRACE(c.name);
    expected << base + ".bmp" << base + ".txt";
    const QImage picture(catalogHost("0000D15C/Movies/" + base + ".bmp"));
    ASSERT_FALSE(picture.isNull());
    // Second 3 is frame 75 as FFmpeg's fps filter counts it from the first picture shown.
    const std::vector<int> truth = mcitest::fpsFilterFrames(folder + u'/' + QString::fromLatin1(c.name), u"25"_s);
    ASSERT_GT(truth.size(), 75u);
    EXPECT_EQ(truth[75], 75);
    EXPECT_EQ(mcitest::readPattern(picture), truth[75]);
    const QString info = "C:\\Cat\\0000D15C\\Movies\\" + base + ".txt";
    EXPECT_EQ(common::INI_Read(info, "AVI", "frames"), "100");
    EXPECT_EQ(common::INI_Read(info, "AVI", "picsize"), "160x120");
  }
  expected.sort();
  EXPECT_EQ(catalogFiles(), expected);  // nothing of the twins
  ASSERT_FALSE(dialogs.texts().isEmpty());
  EXPECT_TRUE(dialogs.texts().last().contains(u"拡張子だけが違う同じ名前のビデオ"_s)) << dialogs.texts().last().toStdString();
  EXPECT_TRUE(dialogs.texts().last().contains(u"twin.avi、twin.mp4"_s));
  // Only the twins are left without a thumbnail: an update can do nothing for them.
  EXPECT_FALSE(w.Cmd_MAK->isEnabled());
  EXPECT_FALSE(catalog::updateButtonEnabled(w.model().sel.catalogDir, w.model().sel.videoFolder));

  // The grid shows one item per kind, in the order of their names.
  ASSERT_EQ(w.model().gridItems.size(), qsizetype(std::size(kClips)));
  for (qsizetype i = 0; i < w.model().gridItems.size(); ++i)
    EXPECT_EQ(common::baseOfName(w.model().gridItems[i].thumbnail),
              common::baseOfName(QString::fromLatin1(kClips[i].name)));

  // The information window names the MP4 by its own name and describes it.
  w.showInfoWindow(2);
  ASSERT_TRUE(w.infoWindow);
  EXPECT_EQ(w.infoWindow->Tex[0]->text(), u"c_mp4.mp4"_s);
  EXPECT_TRUE(w.infoWindow->Tex_INF->toPlainText().contains(u"100ﾌﾚｰﾑ"_s)) << w.infoWindow->Tex_INF->toPlainText().toStdString();
  w.infoWindow->close();

  const QString shots = qEnvironmentVariable("QO_SCREENSHOTS");
  if (!shots.isEmpty()) {
    w.show();
    w.raise();
    w.activateWindow();
    ASSERT_TRUE(testsupport::waitFor([&] { return w.windowHandle() && w.windowHandle()->isExposed() && !w.drawing(); }));
    w.repaint();
    QApplication::sync();
    QProcess::execute(u"import"_s, {u"-window"_s, u"root"_s, shots + u"/types-grid.png"_s});
    w.grab().save(shots + u"/types-grid-window.png"_s);
  }
  w.close();
  common::setVideoTypes(common::kCatalogVideoTypes);  // as a next window of this process starts
}

}  // namespace
