// The disk windows and the search window over the main window, on the test's own drives.
// QO_SHOTS names a folder for screenshots of the registration and search windows.
#include "catalog/windows/Form1.h"
#include "catalog/windows/Form_FDSK.h"
#include "catalog/windows/Form_RDSK.h"
#include "catalog/windows/Form_SRCH.h"
#include "catalog/windows/form_SDSK.h"
#include "catalog/store/DiskEntry.h"
#include "catalog/store/DiskInfo.h"
#include "platform/dialogs.h"
#include "tests/gui/catalog/catalog_app.h"
#include "tests/support/catalog_sandbox.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>

namespace {

using namespace Qt::Literals::StringLiterals;

using catalogtest::app;

class DiskWindows : public catalogtest::CatalogSandbox {
 protected:
  platform::dialogs::ScriptedDialogs dialogs;
  std::unique_ptr<catalog::Form1> w;
  void SetUp() override {
    app();
    setDrives({{'C', "FIX", "0000C0DE"}, {'E', "REMOVE", "AB12CD34", "VACATION"}});
    installPlayer();
    useCatalogFolder();
    clip('C', "Clips/a.avi");
    clip('E', "Trip/beach.avi");
    w = std::make_unique<catalog::Form1>();
    ASSERT_TRUE(w->Form_Load());
    w->Timer1_Timer();  // the removable drive map
  }
  void TearDown() override { w.reset(); }
  QStringList entries() const {
    QStringList out;
    for (int i = 0; i < w->Combo1->count(); ++i) out << w->Combo1->itemText(i);
    return out;
  }
  static QStringList items(QListWidget* l) {
    QStringList out;
    for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
    return out;
  }
  // Types text into a box as key presses.
  static void type(QWidget* box, const QString& text) {
    for (QChar c : text) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(box, &press);
    }
  }
  // Runs the event loop until the search has ended (with a generous guard).
  static bool waitForEnd(catalog::Form_SRCH& s) {
    if (!s.searching()) return true;
    QEventLoop loop;
    bool ended = false;
    QObject::connect(&s, &catalog::Form_SRCH::searchEnded, &loop, [&] { ended = true; loop.quit(); });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    return ended;
  }
  static void shoot(QWidget* window, const QString& name) {
    const QString folder = qEnvironmentVariable("QO_SHOTS");
    if (folder.isEmpty()) return;
    QApplication::processEvents();
    EXPECT_TRUE(window->grab().save(folder + '/' + name + ".png"));
  }
  static void clickRow(QListWidget* l, int row) {
    l->setCurrentRow(row);
    Q_EMIT l->itemClicked(l->item(row));
  }
  // Registers drive E with the nickname typed as given; returns the window when it stayed open.
  QPointer<catalog::Form_RDSK> registerE(const QString& typed) {
    QPointer<catalog::Form_RDSK> r = new catalog::Form_RDSK(*w);
    r->show();
    const int row = int(items(r->List1).indexOf(u"●Ｅ：(REMOVE)"_s));
    EXPECT_GE(row, 0) << items(r->List1).join('|').toStdString();
    clickRow(r->List1, row);
    r->Tex_REG->clear();
    type(r->Tex_REG, typed);
    r->Cmd_REG[2]->click();
    return r;
  }
};

TEST_F(DiskWindows, RegistrationTypesUpperCaseAndRefusesBackslash) {
  {
    catalog::Form_RDSK r(*w);
    EXPECT_EQ(items(r.List1), QStringList({u"■Ｃ：(FIX)"_s, u"●Ｅ：(REMOVE)"_s}));
    EXPECT_EQ(items(r.List2), QStringList({u"C : FIX/0000C0DE"_s}));
    clickRow(r.List1, 1);
    EXPECT_EQ(r.Frame2->title(), u"ドライブＥ：ディスクの登録"_s);
    EXPECT_EQ(r.Tex_TYP->text(), "REMOVE");
    EXPECT_EQ(r.Lab_HSNO->text(), "AB12CD34");
    EXPECT_EQ(r.Tex_CAT->text(), "C:\\Cat\\AB12CD34");
    EXPECT_TRUE(r.Cmd_REG[2]->isEnabled());
    EXPECT_FALSE(r.Cmd_REG[1]->isEnabled());
    EXPECT_EQ(r.Cmd_LAB->toolTip(), "VACATION");
    type(r.Tex_REG, u"music\\02"_s);
    EXPECT_EQ(r.Tex_REG->text(), "MUSIC02");  // upper-cased, "\" not typed
    r.show();
    shoot(&r, "Form_RDSK");
    // The label (or a paste) gets round the typing: "登録" refuses it.
    r.Tex_REG->setText(u"A\\B"_s);
    r.Cmd_REG[2]->click();
    EXPECT_EQ(dialogs.texts().last(), u"名前に『\\』や制御文字は使えません。"_s);
    r.Tex_REG->setText(u"C"_s);
    r.Cmd_REG[2]->click();
    EXPECT_EQ(dialogs.texts().last(), u"『C』は既に登録済みです。"_s);
    EXPECT_EQ(catalog::store::readDiskValue(w->paths.diskEntryFile, "REMOVE", "AB12CD34"), QString());
  }
  QPointer<catalog::Form_RDSK> r = registerE(u"movie05"_s);
  QApplication::processEvents();
  EXPECT_TRUE(r.isNull());  // closed after registering
  EXPECT_EQ(catalog::store::readDiskValue(w->paths.diskEntryFile, "REMOVE", "AB12CD34"), u"001MOVIE05"_s);
  EXPECT_TRUE(QFileInfo(catalogHost("AB12CD34/Trip")).isDir());
  EXPECT_EQ(w->selectedEntryText(), u"MOVIE05\\Trip"_s);
}

TEST_F(DiskWindows, RenameAndRemoveFromTheRegisteredList) {
  registerE(u"MOVIE05"_s);
  {
    catalog::Form_RDSK r(*w);
    clickRow(r.List2, 1);
    EXPECT_EQ(r.Frame2->title(), u"ﾃﾞｨｽｸ(AB12CD34)の登録変更"_s);
    EXPECT_EQ(r.Lab_HSNO->toolTip(), QString::number(int32_t(0xAB12CD34u)));
    EXPECT_FALSE(r.Cmd_REG[1]->isEnabled());  // the name is unchanged
    r.Tex_REG->setText("C");
    ASSERT_TRUE(r.Cmd_REG[1]->isEnabled());
    r.Cmd_REG[1]->click();  // the duplicate check holds for "変更" too
    EXPECT_EQ(dialogs.texts().last(), u"『C』は既に登録済みです。"_s);
    r.Tex_REG->setText("MOVIE06");
    r.Cmd_REG[1]->click();
  }
  EXPECT_EQ(catalog::store::readDiskValue(w->paths.diskEntryFile, "REMOVE", "AB12CD34"), u"001MOVIE06"_s);
  EXPECT_TRUE(entries().join('|').contains(u"MOVIE06\\Trip"_s)) << entries().join('|').toStdString();
  box.write("drive_C/Cat/AB12CD34/Disk_Inf.ini", "[ORBELLE]\r\nDisk Memo=x\r\n");
  {
    catalog::Form_RDSK r(*w);
    clickRow(r.List2, 1);
    dialogs.messageAnswers.push_back(platform::dialogs::IdNo);
    r.Cmd_REG[0]->click();
    EXPECT_EQ(dialogs.texts().last(), u"ディスク『MOVIE06』のカタログを全て消去します。"_s);
    EXPECT_EQ(catalog::store::readDiskValue(w->paths.diskEntryFile, "REMOVE", "AB12CD34"), u"001MOVIE06"_s);
    dialogs.messageAnswers.push_back(platform::dialogs::IdYes);
    r.Cmd_REG[0]->click();
  }
  EXPECT_EQ(catalog::store::readDiskValue(w->paths.diskEntryFile, "REMOVE", "AB12CD34"), QString());
  EXPECT_FALSE(QFileInfo::exists(catalogHost("AB12CD34")));
  EXPECT_FALSE(entries().join('|').contains("MOVIE06"));
}

TEST_F(DiskWindows, OrderApplyKeepsARegistrationMadeMeanwhile) {
  clip('C', "b.avi");
  w->ドライブエントリー("C", "0000C0DE", "FIX", "C");
  ASSERT_TRUE(catalog::store::writeDiskValue(w->paths.diskEntryFile, "FIX", "0000D15C", "100DATA"));
  auto* s = new catalog::form_SDSK(*w);
  EXPECT_EQ(items(s->List1), QStringList({"\\[FIX]", "C", "DATA", "\\[REMOVE]"}));
  clickRow(s->List1, 0);
  EXPECT_FALSE(s->Cmd_MOV[0]->isEnabled());  // a header cannot move
  clickRow(s->List1, 1);
  s->Cmd_MOV[0]->click();  // C is the first disk of its section: refused
  EXPECT_FALSE(s->Cmd_OK->isEnabled());
  s->Cmd_MOV[1]->click();
  EXPECT_EQ(items(s->List1), QStringList({"\\[FIX]", "DATA", "C", "\\[REMOVE]"}));
  s->Cmd_MOV[1]->click();  // C does not leave its section
  EXPECT_EQ(items(s->List1).at(2), "C");
  registerE(u"MOVIE05"_s);  // while the order window is open
  const QString before = diskEntryText();
  ASSERT_TRUE(s->Cmd_OK_Click());
  EXPECT_EQ(diskEntryText(), u"[FIX]\r\n0000D15C=100DATA\r\n0000C0DE=101C\r\n[REMOVE]\r\nAB12CD34=001MOVIE05\r\n"_s);
  QFile bak(catalogHost("Disk_Ent.Bak"));
  ASSERT_TRUE(bak.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromLatin1(bak.readAll()), before);
  EXPECT_TRUE(entries().join('|').contains(u"MOVIE05\\Trip"_s)) << entries().join('|').toStdString();
}

TEST_F(DiskWindows, FreeSpaceListShowsLargestFirstAndSelects) {
  registerE(u"MOVIE05"_s);
  ASSERT_TRUE(catalog::store::writeDiskSpace(catalog::store::diskInfFile(w->paths.catalogFolder, "AB12CD34"),
                                             {1536.0 * 1024 * 1024, 0}));
  ASSERT_TRUE(catalog::store::writeDiskMemo(catalog::store::diskInfFile(w->paths.catalogFolder, "AB12CD34"), "backup"));
  catalog::Form_FDSK f(*w);
  ASSERT_TRUE(f.fill());
  const QStringList shown = items(f.List1);
  ASSERT_EQ(shown.size(), 2);
  EXPECT_TRUE(shown.contains(u"      1536.0MByte - ○MOVIE05 (backup)"_s)) << shown.join('|').toStdString();
  w->selectEntry(0);
  clickRow(f.List1, int(shown.indexOf(u"      1536.0MByte - ○MOVIE05 (backup)"_s)));
  EXPECT_EQ(w->selectedEntryText(), u"MOVIE05\\Trip"_s);
}

TEST_F(DiskWindows, SearchFindsWithTheMediumOutAndShowsTheHit) {
  registerE(u"MOVIE05"_s);
  box.write("drive_C/Cat/AB12CD34/Trip/beach.txt", platform::codepage::toCp932(u"[AVI]\r\nedit=保存版\r\n"_s));
  eject('E');
  w->Timer1_Timer();
  catalog::Form_SRCH s(*w);
  s.show();
  EXPECT_TRUE(s.Chk_FIL->isChecked());
  s.Cmd_SRCH_Click();  // empty word: nothing
  EXPECT_FALSE(s.searching());
  // AND ticked as a screen reader does it, through the box's accessible toggle action.
  QAccessibleInterface* and_ = QAccessible::queryAccessibleInterface(s.Check1[1]);
  ASSERT_TRUE(and_ && and_->actionInterface());
  and_->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  ASSERT_TRUE(s.Check1[1]->isChecked());
  EXPECT_EQ(s.joinMode, "AND");
  EXPECT_TRUE(s.Tex_SRCH[1]->isEnabled());
  s.Check1[0]->setChecked(true);  // OR, ticked by the program: AND goes
  EXPECT_FALSE(s.Check1[1]->isChecked());
  EXPECT_EQ(s.joinMode, "OR");
  s.Check1[0]->setChecked(false);
  EXPECT_FALSE(s.Tex_SRCH[1]->isEnabled());
  s.Check1[1]->setChecked(true);
  EXPECT_EQ(s.joinMode, "AND");
  s.Tex_SRCH[0]->setText("bea");
  s.Cmd_SRCH_Click();  // second word missing
  EXPECT_FALSE(s.searching());
  s.Chk_CMT->setChecked(true);
  s.Tex_SRCH[1]->setText(u"ﾎｿﾞﾝ"_s);  // no match
  s.Tex_SRCH[1]->setText(u"保存"_s);
  s.Cmd_SRCH_Click();
  // While it runs the list says so, above the hits.
  ASSERT_TRUE(s.searching());
  EXPECT_EQ(items(s.List2).value(0), u"  　                 検索中"_s);
  ASSERT_TRUE(waitForEnd(s));
  EXPECT_EQ(items(s.List2), QStringList({u"beach / MOVIE05\\TRIP"_s}));
  shoot(&s, "Form_SRCH");
  s.Opt_SRT[1]->setChecked(true);
  EXPECT_EQ(items(s.List2), QStringList({u"MOVIE05\\TRIP / beach"_s}));
  s.Opt_SRT[0]->setChecked(true);
  EXPECT_EQ(items(s.List2), QStringList({u"beach / MOVIE05\\TRIP"_s}));
  w->selectEntry(0);
  clickRow(s.List2, 0);
  EXPECT_EQ(w->selectedEntryText(), u"MOVIE05\\Trip"_s);
  EXPECT_TRUE(s.Cmd_DEL->isEnabled());
  s.List2->item(0)->setSelected(true);
  s.Cmd_DEL->click();
  EXPECT_EQ(s.List2->count(), 0);
  s.Tex_SRCH[0]->setText("nothing");
  s.Cmd_SRCH_Click();
  ASSERT_TRUE(waitForEnd(s));
  EXPECT_EQ(items(s.List2), QStringList({u"指定の文字を含むファイルは見つかりませんでした"_s}));
  EXPECT_FALSE(s.List2->isEnabled());
}

}  // namespace
