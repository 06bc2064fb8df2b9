// The catalog's settings window: what it shows, what "ＯＫ" writes and hands to the main window
// (with a box for each of six removable drives), cancel, the lists' fixed comments, the colour
// sliders and the monitor options. QO_SCREENSHOTS=<folder> keeps a picture of it.
#include "catalog/windows/Canvas.h"
#include "catalog/windows/Form1.h"
#include "catalog/windows/Form_INF.h"
#include "catalog/windows/Form_SET.h"
#include "catalog/logic/Options.h"
#include "common/VideoTypes.h"
#include "platform/profile.h"
#include "platform/dialogs.h"
#include "tests/gui/catalog/catalog_app.h"
#include "tests/support/catalog_sandbox.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

namespace {

using namespace Qt::Literals::StringLiterals;

class SettingsWindow : public catalogtest::CatalogSandbox {
 protected:
  platform::dialogs::ScriptedDialogs dialogs;
  std::unique_ptr<catalog::Form1> w;

  void SetUp() override { catalogtest::app(); }
  void TearDown() override { w.reset(); }
  void start(QList<catalogtest::TestDrive> drives) {
    drives.prepend({'D', "FIX", "0000D15C"});
    drives.prepend({'C', "FIX", "0000C0DE"});
    setDrives(drives);
    installPlayer();
    useCatalogFolder();
    clip('D', "Movies/m.avi");
    QDir().mkpath(catalogHost("0000D15C/Movies"));
    QImage thumbnail(160, 120, QImage::Format_RGB32);
    thumbnail.fill(Qt::blue);
    ASSERT_TRUE(thumbnail.save(catalogHost("0000D15C/Movies/m.bmp"), "BMP"));
    setSetting(u"Dir"_s, u"D\\Movies"_s);
    w = std::make_unique<catalog::Form1>();
    ASSERT_TRUE(w->Form_Load());
  }
  catalog::Form_SET& open() {
    w->showSettingsWindow();
    EXPECT_TRUE(w->settingsWindow);
    return *w->settingsWindow;
  }
  // Waits for the window's end (it deletes itself once closed).
  bool closed() {
    return testsupport::waitFor([&] { return !w->settingsWindow; });
  }
};

TEST_F(SettingsWindow, OkWritesEveryValueAndTheMainWindowTakesItOver) {
  QList<catalogtest::TestDrive> removable;
  for (char c = 'E'; c <= 'J'; ++c) removable.append({c, "REMOVE", QString("0000%1%1%1%1").arg(QChar(c))});
  setSetting(u"ﾘﾑｰﾊﾞﾌﾞﾙﾃﾞｨｽｸの監視(Sec)"_s, u"10"_s);
  setSetting(u"ﾘﾑｰﾊﾞﾌﾞﾙﾄﾞﾗｲﾌﾞ有効"_s, u"111110"_s);
  start(removable);
  ASSERT_EQ(w->model().drives().removableLetters, u"EFGHIJ"_s);
  w->showInfoWindow(0);
  ASSERT_TRUE(w->infoWindow);
  catalog::Form_SET& s = open();

  // Six drives, six boxes; the sixth unticked as stored.
  ASSERT_EQ(s.Chk_DRV.size(), 6);
  EXPECT_EQ(s.Chk_DRV[0]->text(), u"Ｅ:(REMOVE)"_s);
  EXPECT_EQ(s.Chk_DRV[5]->text(), u"Ｊ:(REMOVE)"_s);
  EXPECT_TRUE(s.Chk_DRV[4]->isChecked());
  EXPECT_FALSE(s.Chk_DRV[5]->isChecked());
  EXPECT_TRUE(s.Option2[1]->isChecked());
  EXPECT_EQ(s.Tex_TMR->text(), u"10"_s);
  EXPECT_EQ(s.Tex_BAR[0]->text(), u"200"_s);
  EXPECT_EQ(s.Tex_BAR[1]->text(), u"120"_s);
  EXPECT_EQ(s.Tex_DRG->text(), u"CD-Rﾊﾞｯｸｱｯﾌﾟ済"_s);
  EXPECT_TRUE(s.Check1[0]->isChecked());
  EXPECT_FALSE(s.Check1[1]->isChecked());
  const QString shots = qEnvironmentVariable("QO_SCREENSHOTS");
  if (!shots.isEmpty()) s.grab().save(shots + "/settings-window.png");

  // Change something of every kind.
  s.Option1[1]->setChecked(true);  // the time bar's colour, &H8000: green 0x80
  EXPECT_EQ(s.HScroll1[1]->value(), 0x80);
  s.HScroll1[0]->setValue(0x12);
  EXPECT_EQ(s.Label1[0]->text(), u"R:18"_s);
  EXPECT_EQ(s.Picture1->picture().pixelColor(2, 2), QColor(0x12, 0x80, 0));  // the preview's time bar
  s.Tex_BAR[0]->setText(u"70000"_s);
  s.Tex_BAR[1]->setText(u"36000"_s);
  s.Tex[0]->setText(u"♪"_s);
  s.Cmd_ADD[0]->click();
  s.List[1]->setCurrentRow(2);  // 編集
  s.Cmd_DEL[1]->click();
  s.Chk_DRV[0]->click();  // E: no longer watched
  s.Chk_DRV[5]->click();  // J: watched
  s.Tex_TMR->setText(u"3"_s);
  s.Check2->setChecked(true);
  s.Check1[1]->click();
  s.Chk_DRG->setChecked(true);
  s.Tex_DRG->setText(u"DVD済"_s);
  s.Cmd_OK[1]->click();
  ASSERT_TRUE(closed());

  const struct {
    const char16_t* key;
    const char16_t* value;
  } keys[] = {
      {u"TimeSizeBarColor", u"&h8012"},
      {u"FileNameBarColor", u"&hFFFFFF"},
      {u"FileSizeBarColor", u"&h80"},
      {u"FileSizeBar(MB)", u"200"},
      {u"TimeSizeBar(Sec)", u"36000"},
      {u"Mark", u"★/●/◎/○/△/×/♪"},
      {u"Comment", u"保存版/マスター/コピー/ﾊﾞｯｸｱｯﾌﾟ済/一時ファイル/テスト/削除予定"},
      {u"ﾘﾑｰﾊﾞﾌﾞﾙﾃﾞｨｽｸの監視(Sec)", u"3"},
      {u"ﾘﾑｰﾊﾞﾌﾞﾙﾄﾞﾗｲﾌﾞ有効", u"011111"},
      {u"挿入ﾘﾑｰﾊﾞﾌﾞﾙﾃﾞｨｽｸを自動表示", u"1"},
      {u"起動時に前回位置復元", u"1"},
      {u"ﾄﾞﾗｯｸﾞでｺﾒﾝﾄ", u"1"},
      {u"ﾄﾞﾗｯｸﾞｺﾒﾝﾄ", u"DVD済"},
  };
  for (const auto& k : keys) EXPECT_EQ(setting(QString::fromUtf16(k.key)), QString::fromUtf16(k.value)) << QString::fromUtf16(k.key).toStdString();
  EXPECT_EQ(w->model().bars().timeSizeBarColor, 0x8012);
  EXPECT_EQ(w->model().bars().timeSizeBarSec, 36000);
  EXPECT_EQ(w->model().bars().fileSizeBarMB, 200);
  EXPECT_EQ(w->model().marks().last(), u"♪"_s);
  EXPECT_FALSE(w->model().comments().contains(u"編集"_s));
  EXPECT_EQ(w->model().drives().enabledRemovable, u"FGHIJ"_s);
  EXPECT_EQ(w->model().removableIntervalSec(), 3);
  EXPECT_TRUE(w->Timer1->isActive());
  EXPECT_EQ(w->Timer1->interval(), 3000);
  EXPECT_TRUE(w->model().autoShow());
  // The information window is made anew at its next opening, offering the new marks.
  EXPECT_TRUE(testsupport::waitFor([&] { return !w->infoWindow; }));
  w->showInfoWindow(0);
  ASSERT_TRUE(w->infoWindow);
  EXPECT_NE(w->infoWindow->Combo1[1]->findText(u"♪"_s), -1);
}

TEST_F(SettingsWindow, CancelSavesNothing) {
  start({{'E', "REMOVE", "AB12CD34"}});
  const QByteArray before = box.read(kProg + "/ORBELLE.ini");
  catalog::Form_SET& s = open();
  s.Tex_BAR[0]->setText(u"500"_s);
  s.Option2[0]->click();
  s.Cmd_OK[0]->click();
  ASSERT_TRUE(closed());
  EXPECT_EQ(box.read(kProg + "/ORBELLE.ini"), before);
  EXPECT_EQ(w->model().bars().fileSizeBarMB, 200);
}

// The kinds of video: words that are no extension are refused with the window still open;
// the kinds go to both programs' settings files, or to neither when one cannot be written.
TEST_F(SettingsWindow, VideoTypesGoToBothSettingsFiles) {
  start({});
  const QString player = catalog::options::playerSettingsHost();
  catalog::Form_SET& s = open();
  EXPECT_EQ(s.Tex_TYP->text(), u"AVI"_s);
  EXPECT_EQ(s.Tex_TYP->accessibleName(), u"ビデオの種類"_s);
  const QByteArray before = box.read(kProg + "/ORBELLE.ini");
  s.Tex_TYP->setText(u"mp4 * ../x a/b"_s);
  s.Cmd_OK[1]->click();
  EXPECT_EQ(dialogs.texts().last(), u"『*』『../x』『a/b』は拡張子ではありません。\n拡張子（英数字8文字まで）を空白で区切って指定して下さい。"_s);
  EXPECT_TRUE(w->settingsWindow);
  EXPECT_TRUE(s.Cmd_OK[1]->isEnabled());
  EXPECT_EQ(box.read(kProg + "/ORBELLE.ini"), before);
  EXPECT_FALSE(QFileInfo::exists(player));

  // A player's settings file that cannot be written (a folder in its place) fails the save.
  ASSERT_TRUE(QDir().mkpath(player));
  s.Tex_TYP->setText(u"avi  Mp4\tmkv .ts AVI"_s);
  s.Cmd_OK[1]->click();
  EXPECT_TRUE(dialogs.texts().last().endsWith(u"『QUORVIX.ini』が書き込めません。"_s)) << dialogs.texts().last().toStdString();
  EXPECT_TRUE(w->settingsWindow);
  EXPECT_EQ(box.read(kProg + "/ORBELLE.ini"), before);
  EXPECT_EQ(common::currentVideoTypes(), QStringList{u"AVI"_s});

  ASSERT_TRUE(QDir(player).removeRecursively());
  s.Cmd_OK[1]->click();
  ASSERT_TRUE(closed());
  EXPECT_EQ(setting(common::kVideoTypesKey), u"AVI MP4 MKV TS"_s);
  platform::profile::Document written;
  ASSERT_TRUE(written.load(player));
  EXPECT_EQ(written.getString(u"QUORVIX"_s, common::kVideoTypesKey), u"AVI MP4 MKV TS"_s);
  EXPECT_EQ(common::currentVideoTypes(), (QStringList{u"AVI"_s, u"MP4"_s, u"MKV"_s, u"TS"_s}));

  // Emptied, the kinds are the catalog's own again.
  open().Tex_TYP->clear();
  w->settingsWindow->Cmd_OK[1]->click();
  ASSERT_TRUE(closed());
  EXPECT_EQ(setting(common::kVideoTypesKey), u"AVI"_s);
  EXPECT_EQ(common::currentVideoTypes(), QStringList{u"AVI"_s});
}

TEST_F(SettingsWindow, WithoutRemovableDrivesTheMonitorIsOff) {
  start({});
  catalog::Form_SET& s = open();
  EXPECT_TRUE(s.Chk_DRV.isEmpty());
  EXPECT_EQ(s.Frame4->toolTip(), u"このﾊﾟｿｺﾝにﾘﾑｰﾊﾞﾌﾞﾙﾄﾞﾗｲﾌﾞはありません"_s);
  EXPECT_TRUE(s.Option2[0]->isChecked());
  EXPECT_FALSE(s.Option2[0]->isEnabled());
  EXPECT_FALSE(s.Option2[1]->isEnabled());
  EXPECT_EQ(s.Tex_TMR->text(), u"-1"_s);
  s.Cmd_OK[1]->click();
  ASSERT_TRUE(closed());
  EXPECT_EQ(setting(u"ﾘﾑｰﾊﾞﾌﾞﾙﾃﾞｨｽｸの監視(Sec)"_s), u"-1"_s);
  EXPECT_FALSE(w->Timer1->isActive());
}

TEST_F(SettingsWindow, MonitorOptionsFollowTheDriveBoxes) {
  start({{'E', "REMOVE", "AB12CD34"}, {'F', "CDROM", "0000F00F"}});
  catalog::Form_SET& s = open();
  ASSERT_EQ(s.Chk_DRV.size(), 2);
  EXPECT_EQ(s.Chk_DRV[1]->text(), u"Ｆ:(CDROM)"_s);
  EXPECT_TRUE(s.Option2[0]->isChecked());  // the stored interval is empty
  EXPECT_FALSE(s.Chk_DRV[0]->isEnabled());
  EXPECT_FALSE(s.Check2->isEnabled());
  // The boxes and options are set as a screen reader or the keyboard sets them, without a
  // click: each acts as a click does.
  s.Option2[1]->setChecked(true);
  EXPECT_EQ(s.Tex_TMR->text(), u"6"_s);
  EXPECT_TRUE(s.Chk_DRV[0]->isEnabled());
  EXPECT_TRUE(s.Check2->isEnabled());
  // Unticking every drive turns the monitor off.
  s.Chk_DRV[0]->setChecked(false);
  s.Chk_DRV[1]->setChecked(false);
  EXPECT_TRUE(s.Option2[0]->isChecked());
  EXPECT_EQ(s.Tex_TMR->text(), u"-1"_s);
  // The start-up position: scrolling is only offered with the folder.
  s.Check1[0]->setChecked(false);
  EXPECT_FALSE(s.Check1[1]->isEnabled());
  s.Check1[0]->setChecked(true);
  EXPECT_TRUE(s.Check1[1]->isEnabled());
  s.Cmd_OK[0]->click();
}

TEST_F(SettingsWindow, ListsKeepTheirRules) {
  start({});
  catalog::Form_SET& s = open();
  // Taking the focus chooses nothing (the first comment is a fixed one).
  const qsizetype told = dialogs.texts().size();
  QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(s.List[1], &focus);
  EXPECT_EQ(dialogs.texts().size(), told);
  EXPECT_EQ(s.List[1]->currentRow(), -1);
  EXPECT_FALSE(s.Cmd_DEL[1]->isEnabled());
  // Choosing マスター moves on to the next comment and says why.
  s.List[1]->setCurrentRow(1);
  EXPECT_EQ(dialogs.texts().last(), u"『保存版』、『マスター』は変更できません。"_s);
  EXPECT_EQ(s.List[1]->currentRow(), 2);
  EXPECT_EQ(s.Tex[1]->text(), u"編集"_s);
  EXPECT_FALSE(s.Cmd_ADD[2]->isEnabled());
  s.Tex[1]->setText(u"旅/行"_s);  // "/" would split it
  EXPECT_FALSE(s.Cmd_ADD[1]->isEnabled());
  EXPECT_FALSE(s.Cmd_ADD[2]->isEnabled());
  s.Tex[1]->setText(u"旅行"_s);
  ASSERT_TRUE(s.Cmd_ADD[2]->isEnabled());
  s.Cmd_ADD[2]->click();
  EXPECT_EQ(s.List[1]->item(2)->text(), u"旅行"_s);
  EXPECT_TRUE(s.Cmd_UP[1]->isEnabled());
  s.Cmd_UP[1]->click();
  EXPECT_EQ(s.List[1]->item(1)->text(), u"旅行"_s);
  EXPECT_EQ(s.List[1]->currentRow(), 1);
  // A mark is one character; the 20th can be added, then no more.
  s.Tex[0]->setText(u"★★"_s);
  EXPECT_FALSE(s.Cmd_ADD[0]->isEnabled());
  for (int i = s.List[0]->count(); i < 20; ++i) {
    s.Tex[0]->setText(QString(QChar(u'a' + i)));
    ASSERT_TRUE(s.Cmd_ADD[0]->isEnabled()) << i;
    s.Cmd_ADD[0]->click();
  }
  EXPECT_EQ(s.List[0]->count(), 20);
  EXPECT_FALSE(s.Cmd_ADD[0]->isEnabled());
  s.Cmd_OK[0]->click();
}

}  // namespace
