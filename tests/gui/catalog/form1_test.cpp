// The main window on drive tables of the test's own: start-up, the list, keys, media monitor.
#include "catalog/windows/Canvas.h"
#include "catalog/windows/Form1.h"
#include "catalog/windows/Form_SET.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "tests/gui/catalog/catalog_app.h"
#include "tests/support/catalog_sandbox.h"

#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QFile>

namespace {

using namespace Qt::Literals::StringLiterals;

using catalogtest::app;

class CatalogWindow : public catalogtest::CatalogSandbox {
 protected:
  platform::dialogs::ScriptedDialogs dialogs;
  void SetUp() override {
    app();
    setDrives({{'C', "FIX", "0000C0DE"}, {'D', "FIX", "0000D15C"}, {'E', "REMOVE", "AB12CD34"}});
    installPlayer();
    useCatalogFolder();
    clip('C', "Clips/a.avi");
    clip('D', "d.avi");
    clip('D', "Movies/m.avi");
    clip('E', "e.avi");
  }
  QStringList entries(const catalog::Form1& w) const {
    QStringList out;
    for (int i = 0; i < w.Combo1->count(); ++i) out << w.Combo1->itemText(i);
    return out;
  }
  // The disk in E: registered as ＭＯ by a first start.
  void registerMO() {
    catalog::Form1 w;
    ASSERT_TRUE(w.Form_Load());
    w.ドライブエントリー("E", "AB12CD34", "REMOVE", u"ＭＯ"_s);  // as registration does
    w.コンボリスト();
  }
  void key(catalog::Form1& w, int k) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(w.Combo1, &press);
  }
};

TEST_F(CatalogWindow, FirstStartScansListsAndRestoresTheLastEntry) {
  {
    catalog::Form1 w;
    ASSERT_TRUE(w.Form_Load());
    EXPECT_EQ(w.model().paths.catalogFolder, "C:\\Cat\\");
    EXPECT_EQ(w.model().drives.fixedMap, catalog::DriveMap({{"C", "0000C0DE"}, {"D", "0000D15C"}}));
    EXPECT_EQ(w.model().drives.removableLetters, "E");
    EXPECT_EQ(entries(w), QStringList({u"■C\\Clips"_s, u"■D"_s, u"■D\\Movies"_s}));
    // Nothing recorded yet: the first entry is shown.
    EXPECT_EQ(w.model().current(), 0);
    EXPECT_EQ(w.model().sel.videoFolder, "C:\\Clips\\");
    EXPECT_EQ(w.model().sel.catalogDir, "C:\\Cat\\0000C0DE\\Clips\\");
    EXPECT_EQ(w.windowTitle(), u"Ｃ：＼Ｃｌｉｐｓ"_s);
    EXPECT_TRUE(w.Cmd_MAK->isEnabled());  // a video without thumbnail
    EXPECT_FALSE(w.Timer1->isActive());   // monitor off while the setting is empty
    // Keys: right, right, backspace goes back to the previous entry.
    key(w, Qt::Key_Right);
    key(w, Qt::Key_Right);
    EXPECT_EQ(w.model().currentName(), u"D\\Movies"_s);
    key(w, Qt::Key_Backspace);
    EXPECT_EQ(w.model().currentName(), u"D"_s);
    key(w, Qt::Key_C);  // drive letter key: the disk in C:
    EXPECT_EQ(w.model().currentName(), u"C\\Clips"_s);
    key(w, Qt::Key_D);
    EXPECT_EQ(w.model().currentName(), u"D"_s);
    // Busy: keys change nothing.
    {
      catalog::CatalogModel::BusyScope busy(w.model());
      key(w, Qt::Key_Right);
      EXPECT_FALSE(w.selectEntry(0));
    }
    EXPECT_EQ(w.model().currentName(), u"D"_s);
    w.close();
  }
  for (const char* k : {"ｶﾀﾛｸﾞPath", "ｶﾀﾛｸﾞDrive", "VSTUDIO2", "Dir", "VScroll", "height"})
    EXPECT_TRUE(hasSetting(QString::fromUtf8(k))) << k;
  EXPECT_EQ(setting("ｶﾀﾛｸﾞDrive"), "0000C0DE");
  EXPECT_EQ(setting("Dir"), "D");
  EXPECT_EQ(diskEntryText(), "[FIX]\r\n0000C0DE=001C\r\n0000D15C=101D\r\n[REMOVE]\r\n");
  EXPECT_TRUE(QFileInfo(catalogHost("0000D15C/Movies")).isDir());

  // The next start shows the entry of the last exit.
  setSetting("ﾘﾑｰﾊﾞﾌﾞﾙﾃﾞｨｽｸの監視(Sec)", "1");
  catalog::Form1 w;
  ASSERT_TRUE(w.Form_Load());
  EXPECT_EQ(w.model().currentName(), u"D"_s);
  EXPECT_EQ(setting("ﾘﾑｰﾊﾞﾌﾞﾙﾃﾞｨｽｸの監視(Sec)"), "6");  // 1 is rewritten as 6
  EXPECT_EQ(w.Timer1->interval(), 6000);
}

TEST_F(CatalogWindow, RemovableDiskFlipsAndIsShownWhenInserted) {
  registerMO();
  setSetting("挿入ﾘﾑｰﾊﾞﾌﾞﾙﾃﾞｨｽｸを自動表示", "1");
  setSetting("Dir", "C\\Clips");
  catalog::Form1 w;
  ASSERT_TRUE(w.Form_Load());
  EXPECT_EQ(entries(w).last(), u"○ＭＯ"_s);
  EXPECT_EQ(w.model().firstRemovable(), 3);
  w.Timer1_Timer();  // the medium is in: ● and shown
  EXPECT_EQ(entries(w).last(), u"●ＭＯ"_s);
  EXPECT_EQ(w.model().currentName(), u"ＭＯ"_s);
  EXPECT_EQ(w.model().sel.videoFolder, "E:\\");
  eject('E');
  w.Timer1_Timer();
  EXPECT_EQ(entries(w).last(), u"○ＭＯ"_s);
  EXPECT_EQ(w.model().sel.videoFolder, "");
  EXPECT_EQ(w.windowTitle(), "Orbelle");
  // Unknown nickname: a message, nothing shown.
  w.model().setEntries({{u"■"_s, u"Nobody"_s, {}, u"FIX"_s, u"0000C0DE"_s}}, 1);
  EXPECT_EQ(entries(w), QStringList({u"■Nobody"_s}));
  EXPECT_TRUE(w.selectEntry(0));
  EXPECT_EQ(dialogs.texts().last(), u"NobodyのｼﾘｱﾙNoが不明です"_s);
}

// A disk already in its drive at start: the list shows it present from the start and after
// every rebuild, and the first tick shows nothing in place of the entry restored; a disk put in
// later is still shown when it comes.
TEST_F(CatalogWindow, ADiskInItsDriveAtStartIsPresentAndLeavesTheRestoredEntryShown) {
  registerMO();
  setSetting("挿入ﾘﾑｰﾊﾞﾌﾞﾙﾃﾞｨｽｸを自動表示", "1");
  setSetting("ﾘﾑｰﾊﾞﾌﾞﾙﾃﾞｨｽｸの監視(Sec)", "60");  // on, but no tick comes during the test
  setSetting("Dir", "C\\Clips");
  catalog::Form1 w;
  ASSERT_TRUE(w.Form_Load());
  ASSERT_TRUE(w.Timer1->isActive());
  EXPECT_EQ(entries(w).last(), u"●ＭＯ"_s);
  EXPECT_EQ(w.model().currentName(), u"C\\Clips"_s);
  w.Timer1_Timer();
  EXPECT_EQ(w.model().currentName(), u"C\\Clips"_s);
  // A rebuild of the list (as a registration, a copy or a rename makes) keeps the mark; so
  // does the next tick.
  w.コンボリスト();
  EXPECT_EQ(entries(w).last(), u"●ＭＯ"_s);
  w.Timer1_Timer();
  EXPECT_EQ(entries(w).last(), u"●ＭＯ"_s);
  // Out and in again: shown when it comes.
  eject('E');
  w.Timer1_Timer();
  EXPECT_EQ(entries(w).last(), u"○ＭＯ"_s);
  w.コンボリスト();
  EXPECT_EQ(entries(w).last(), u"○ＭＯ"_s);
  insert('E');
  w.Timer1_Timer();
  EXPECT_EQ(entries(w).last(), u"●ＭＯ"_s);
  EXPECT_EQ(w.model().currentName(), u"ＭＯ"_s);
  EXPECT_EQ(w.model().sel.videoFolder, "E:\\");
  w.close();

  // Restored itself, the disk in its drive is shown with its folder at once.
  catalog::Form1 again;
  ASSERT_TRUE(again.Form_Load());
  EXPECT_EQ(again.model().currentName(), u"ＭＯ"_s);
  EXPECT_EQ(again.model().sel.videoFolder, "E:\\");
  EXPECT_EQ(again.windowTitle(), u"Ｅ："_s);
}

// The medium goes after the disk was chosen but before its folder is drawn (a user pulling the
// card at once): the draw finds it gone. The caption says so then, and the monitor looks at once
// (its mark follows; a disk put back before the next tick is seen coming back), since at its
// next tick it would find the folder already cleared and change nothing more.
TEST_F(CatalogWindow, AMediumFoundGoneByTheDrawIsShownGoneAndStaysGone) {
  registerMO();
  setSetting("Dir", "C\\Clips");
  setSetting("ﾘﾑｰﾊﾞﾌﾞﾙﾃﾞｨｽｸの監視(Sec)", "60");  // on, but no tick comes during the test
  catalog::Form1 w;
  ASSERT_TRUE(w.Form_Load());
  ASSERT_TRUE(w.Timer1->isActive());
  w.Timer1_Timer();  // the monitor sees the medium
  ASSERT_TRUE(w.selectEntry(int(entries(w).size()) - 1));
  ASSERT_EQ(w.windowTitle(), u"Ｅ："_s);
  eject('E');
  w.Menu_Disp_Click(1);  // a redraw of the shown disk
  EXPECT_EQ(w.model().sel.videoFolder, "");
  EXPECT_EQ(w.windowTitle(), "Orbelle");
  EXPECT_TRUE(testsupport::waitFor([&] { return entries(w).last() == u"○ＭＯ"_s; }));
  EXPECT_EQ(w.windowTitle(), "Orbelle");
  // Back in: the monitor finds the folder again and shows it.
  insert('E');
  w.Timer1_Timer();
  EXPECT_EQ(entries(w).last(), u"●ＭＯ"_s);
  EXPECT_EQ(w.windowTitle(), u"Ｅ："_s);
}

TEST_F(CatalogWindow, EveryButtonButTheLeftOneOpensTheUpdateMenuOfAnEnabledButton) {
  catalog::Form1 w;
  ASSERT_TRUE(w.Form_Load());
  ASSERT_EQ(w.Cmd_MAK->text(), u"更新"_s);
  auto release = [&](Qt::MouseButton b) {
    QMouseEvent e(QEvent::MouseButtonRelease, QPointF(5, 5), w.Cmd_MAK->mapToGlobal(QPointF(5, 5)), b,
                  Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w.Cmd_MAK, &e);
    const bool shown = w.Menu_Cmd_Mak->isVisible();
    w.Menu_Cmd_Mak->hide();
    return shown;
  };
  for (Qt::MouseButton b : {Qt::RightButton, Qt::MiddleButton, Qt::BackButton, Qt::ForwardButton})
    EXPECT_TRUE(release(b)) << int(b);
  EXPECT_FALSE(release(Qt::LeftButton));
  EXPECT_FALSE(w.making());

  // A disk away leaves nothing to make: the button is disabled, and so is its menu.
  w.ドライブエントリー("E", "AB12CD34", "REMOVE", u"ＭＯ"_s);  // as registration does
  w.コンボリスト();
  eject('E');
  ASSERT_TRUE(w.selectEntryText(u"ＭＯ"_s));
  ASSERT_FALSE(w.Cmd_MAK->isEnabled());
  EXPECT_FALSE(release(Qt::RightButton));
  const qsizetype told = dialogs.texts().size();
  for (const QString& caption : {u"更新"_s, u"更新(ﾏﾆｭｱﾙ)"_s}) w.Menu_Cmd_Mak_Click(caption);
  EXPECT_EQ(dialogs.texts().size(), told) << dialogs.texts().last().toStdString();
  EXPECT_FALSE(w.making());
}

// The README's set-up: the programs in a folder of their own, a drive table of test drives
// that does not hold that folder.
TEST_F(CatalogWindow, AProgramFolderOnNoDriveStillFindsItsSettingsPlayerConverterAndHelp) {
  const QString outside = box.mkdir("bin");
  ASSERT_TRUE(QFile::copy(box.file(kProg + "/drives.ini"), outside + "/drives.ini"));
  platform::setProgramIdentity(outside, "ORBELLE");
  common::ResetDriveState();
  box.write("bin/QUORVIX", "#!/bin/sh\nexit 0\n");
  box.write("bin/PELTRAN", ("#!/bin/sh\ntouch '" + box.file("converted") + "'\n").toUtf8());
  QFile::setPermissions(outside + "/PELTRAN", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  {
    // The first start offers a folder on the first fixed drive and keeps the answer beside
    // the program.
    catalog::Form1 w;
    ASSERT_TRUE(w.Form_Load()) << dialogs.texts().join('|').toStdString();
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown[0].title, u"カタログファイルの置き場所"_s);
    EXPECT_EQ(dialogs.shown[0].defaultText, u"C:\\Cat"_s);
    EXPECT_EQ(dialogs.texts().count(u"パス名として不適切です。"_s), 0);
    EXPECT_EQ(w.model().paths.catalogFolder, u"C:\\Cat\\"_s);
    EXPECT_EQ(w.model().paths.playerProgram, outside + "/QUORVIX");
    EXPECT_EQ(w.model().currentName(), u"C\\Clips"_s);
    w.model().converterPending = true;
    w.close();
  }
  EXPECT_TRUE(box.read("bin/ORBELLE.ini").contains("Cat"));
  EXPECT_TRUE(testsupport::waitFor([&] { return QFileInfo::exists(box.file("converted")); }));
  // The next start reads the settings: no question, the last entry shown again.
  dialogs.shown.clear();
  box.write("bin/ORBELLE.txt", platform::codepage::toCp932(u"説明\r\n■はじめに\r\n本文\r\n■１０．ＣＤについて\r\n"_s));
  box.write("bin/ReadMe.jpg", "JPEG");
  catalog::Form1 w;
  ASSERT_TRUE(w.Form_Load());
  for (const auto& shown : dialogs.shown) EXPECT_NE(shown.kind, u"input"_s) << shown.text.toStdString();
  EXPECT_EQ(w.model().currentName(), u"C\\Clips"_s);

  // The files beside the program open from there: the picture manual and a help topic of the
  // help menu, the help topic of the settings window's "?" and the settings file of its seal.
  box.write("bin/record", ("#!/bin/sh\necho \"$*\" >> '" + box.file("opened.txt") + "'\n").toUtf8());
  QFile::setPermissions(box.file("bin/record"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("QO_OPEN", QFile::encodeName(box.file("bin/record") + " open {file}"));
  qputenv("QO_EDITOR", QFile::encodeName(box.file("bin/record") + " edit {file} {line}"));
  qputenv("XDG_CACHE_HOME", QFile::encodeName(box.file("cache")));
  const qsizetype told = dialogs.texts().size();
  w.Menu_Help_Click(1);  // "Readme.JPG"
  w.Menu_Help_Click(4);  // "はじめに", line 2
  w.showSettingsWindow();
  ASSERT_TRUE(w.settingsWindow);
  w.settingsWindow->Cmd_DRG_Click();  // "１０．ＣＤについて", line 4
  w.settingsWindow->Img_HAN_Click();
  // The help text goes to the editor as its UTF-8 copy; the settings file as it is.
  const QString helpCopy = box.file("cache") + "/quorvix/help/ORBELLE.txt";
  const QStringList expected = {"open " + outside + "/ReadMe.jpg", "edit " + helpCopy + " 2",
                                "edit " + helpCopy + " 4", "edit " + outside + "/ORBELLE.ini 1"};
  auto opened = [&] { return QString::fromUtf8(box.read("opened.txt")).split('\n', Qt::SkipEmptyParts); };
  EXPECT_TRUE(testsupport::waitFor([&] { return opened().size() >= expected.size(); }));
  QStringList got = opened();
  got.sort();
  QStringList want = expected;
  want.sort();
  EXPECT_EQ(got.join('|').toStdString(), want.join('|').toStdString());
  EXPECT_EQ(dialogs.texts().mid(told).join('|').toStdString(), "");
  qunsetenv("QO_OPEN");
  qunsetenv("QO_EDITOR");
  qunsetenv("XDG_CACHE_HOME");
}

TEST_F(CatalogWindow, TheFolderQuestionIsWideEnoughForItsTitle) {
  platform::dialogs::useQtDialogs();
  platform::dialogs::setBackend(nullptr);  // the real dialog
  int width = 0;
  int titleWidth = 0;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dlg = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    if (!dlg) return;
    width = dlg->width();
    titleWidth = dlg->fontMetrics().horizontalAdvance(dlg->windowTitle());
    dlg->reject();
  });
  poll.start(10);
  platform::dialogs::inputBox(u"Catalog Folder (FullPath)"_s, u"カタログファイルの置き場所"_s, u"C:\\Cat"_s);
  platform::dialogs::setBackend(&dialogs);
  platform::dialogs::setDefaultBackend(nullptr);
  ASSERT_GT(titleWidth, 0);
  // Beside the title a title bar holds the icon and three buttons.
  EXPECT_GE(width, titleWidth + 150);
}

}  // namespace
