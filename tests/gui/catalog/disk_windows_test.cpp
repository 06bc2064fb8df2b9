// The disk windows, the search window and the information window over the main window and
// the model they share, on the test's own drives. QO_SHOTS names a folder for screenshots of the registration and search windows.
#include "catalog/logic/CatalogModel.h"
#include "catalog/logic/Grid.h"
#include "catalog/windows/Canvas.h"
#include "catalog/windows/Form1.h"
#include "catalog/windows/Form_FDSK.h"
#include "catalog/windows/Form_INF.h"
#include "catalog/windows/Form_RDSK.h"
#include "catalog/windows/Form_SRCH.h"
#include "catalog/windows/form_SDSK.h"
#include "catalog/store/DiskEntry.h"
#include "catalog/store/DiskInfo.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "tests/gui/catalog/catalog_app.h"
#include "tests/support/catalog_sandbox.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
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
    QPointer<catalog::Form_RDSK> r = new catalog::Form_RDSK(w.get(), w->model(), *w);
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
    catalog::Form_RDSK r(w.get(), w->model(), *w);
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
    EXPECT_EQ(catalog::store::readDiskValue(w->model().paths.diskEntryFile, "REMOVE", "AB12CD34"), QString());
  }
  QPointer<catalog::Form_RDSK> r = registerE(u"movie05"_s);
  QApplication::processEvents();
  EXPECT_TRUE(r.isNull());  // closed after registering
  EXPECT_EQ(catalog::store::readDiskValue(w->model().paths.diskEntryFile, "REMOVE", "AB12CD34"), u"001MOVIE05"_s);
  EXPECT_TRUE(QFileInfo(catalogHost("AB12CD34/Trip")).isDir());
  EXPECT_EQ(w->model().currentName(), u"MOVIE05\\Trip"_s);
}

TEST_F(DiskWindows, RenameAndRemoveFromTheRegisteredList) {
  registerE(u"MOVIE05"_s);
  {
    catalog::Form_RDSK r(w.get(), w->model(), *w);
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
  EXPECT_EQ(catalog::store::readDiskValue(w->model().paths.diskEntryFile, "REMOVE", "AB12CD34"), u"001MOVIE06"_s);
  EXPECT_TRUE(entries().join('|').contains(u"MOVIE06\\Trip"_s)) << entries().join('|').toStdString();
  box.write("drive_C/Cat/AB12CD34/Disk_Inf.ini", "[ORBELLE]\r\nDisk Memo=x\r\n");
  {
    catalog::Form_RDSK r(w.get(), w->model(), *w);
    clickRow(r.List2, 1);
    dialogs.messageAnswers.push_back(platform::dialogs::IdNo);
    r.Cmd_REG[0]->click();
    EXPECT_EQ(dialogs.texts().last(), u"ディスク『MOVIE06』のカタログを全て消去します。"_s);
    EXPECT_EQ(catalog::store::readDiskValue(w->model().paths.diskEntryFile, "REMOVE", "AB12CD34"), u"001MOVIE06"_s);
    dialogs.messageAnswers.push_back(platform::dialogs::IdYes);
    r.Cmd_REG[0]->click();
  }
  EXPECT_EQ(catalog::store::readDiskValue(w->model().paths.diskEntryFile, "REMOVE", "AB12CD34"), QString());
  EXPECT_FALSE(QFileInfo::exists(catalogHost("AB12CD34")));
  EXPECT_FALSE(entries().join('|').contains("MOVIE06"));
}

TEST_F(DiskWindows, OrderApplyKeepsARegistrationMadeMeanwhile) {
  clip('C', "b.avi");
  w->ドライブエントリー("C", "0000C0DE", "FIX", "C");
  ASSERT_TRUE(catalog::store::writeDiskValue(w->model().paths.diskEntryFile, "FIX", "0000D15C", "100DATA"));
  auto* s = new catalog::form_SDSK(w.get(), w->model(), *w);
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
  ASSERT_TRUE(catalog::store::writeDiskSpace(catalog::store::diskInfFile(w->model().paths.catalogFolder, "AB12CD34"),
                                             {1536.0 * 1024 * 1024, 0}));
  ASSERT_TRUE(catalog::store::writeDiskMemo(catalog::store::diskInfFile(w->model().paths.catalogFolder, "AB12CD34"), "backup"));
  catalog::Form_FDSK f(w.get(), w->model(), *w);
  ASSERT_TRUE(f.fill());
  const QStringList shown = items(f.List1);
  ASSERT_EQ(shown.size(), 2);
  EXPECT_TRUE(shown.contains(u"      1536.0MByte - ○MOVIE05 (backup)"_s)) << shown.join('|').toStdString();
  w->selectEntry(0);
  clickRow(f.List1, int(shown.indexOf(u"      1536.0MByte - ○MOVIE05 (backup)"_s)));
  EXPECT_EQ(w->model().currentName(), u"MOVIE05\\Trip"_s);
}

TEST_F(DiskWindows, SearchFindsWithTheMediumOutAndShowsTheHit) {
  registerE(u"MOVIE05"_s);
  box.write("drive_C/Cat/AB12CD34/Trip/beach.txt", platform::codepage::toCp932(u"[AVI]\r\nedit=保存版\r\n"_s));
  eject('E');
  w->Timer1_Timer();
  catalog::Form_SRCH s(w.get(), w->model(), *w);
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
  EXPECT_EQ(w->model().currentName(), u"MOVIE05\\Trip"_s);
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

// Many hits in two places: each switch of the order gives every hit in the chosen form, sorted,
// there and back, from either order.
TEST_F(DiskWindows, SwitchingTheOrderRewritesEveryHit) {
  registerE(u"MOVIE05"_s);
  QStringList byName, byPlace;
  for (int i = 0; i < 150; ++i) {
    const QString name = u"n%1"_s.arg(i, 3, 10, QChar('0'));
    for (const auto& [dir, place] : {std::pair{u"0000C0DE/Clips"_s, u"C\\CLIPS"_s},
                                     std::pair{u"AB12CD34/Trip"_s, u"MOVIE05\\TRIP"_s}}) {
      box.write("drive_C/Cat/" + dir + '/' + name + ".txt", "[AVI]\r\nedit=\r\n");
      byName << name + " / " + place;
      byPlace << place + " / " + name;
    }
  }
  byName.sort();
  byPlace.sort();
  catalog::Form_SRCH s(w.get(), w->model(), *w);
  s.show();
  s.Tex_SRCH[0]->setText(u"n"_s);
  s.Cmd_SRCH_Click();
  ASSERT_TRUE(waitForEnd(s));
  ASSERT_EQ(items(s.List2), byName);
  for (int round = 0; round < 2; ++round) {
    s.Opt_SRT[1]->setChecked(true);
    EXPECT_EQ(items(s.List2), byPlace) << round;
    s.Opt_SRT[0]->setChecked(true);
    EXPECT_EQ(items(s.List2), byName) << round;
  }
  // A search made in the place order, switched to names and back.
  s.Cmd_SRCH_Click();
  ASSERT_TRUE(waitForEnd(s));
  s.Opt_SRT[1]->setChecked(true);
  s.Cmd_SRCH_Click();
  ASSERT_TRUE(waitForEnd(s));
  ASSERT_EQ(items(s.List2), byPlace);
  s.Opt_SRT[0]->setChecked(true);
  EXPECT_EQ(items(s.List2), byName);
  s.Opt_SRT[1]->setChecked(true);
  EXPECT_EQ(items(s.List2), byPlace);
}

// The windows over one model: what one window changes, the others show; the information
// window follows the item pressed; a search hit reveals its video in the main window with the
// disk away. Each window is opened the way the user opens it where it can be.
class ModelWindows : public DiskWindows {
 protected:
  // A thumbnail (one colour) and its info file in a catalog directory.
  void thumbnail(const QString& dir, const QString& base, const QColor& colour) {
    QImage picture(80, 60, QImage::Format_RGB32);
    picture.fill(colour);
    box.mkdir("drive_C/Cat/" + dir);
    ASSERT_TRUE(picture.save(catalogHost(dir + '/' + base + ".bmp"), "BMP"));
    box.write("drive_C/Cat/" + dir + '/' + base + ".txt", platform::codepage::toCp932(u"[AVI]\r\nedit=\r\n"_s));
  }
  void enterE(const QString& nickname) {
    ASSERT_EQ(w->ドライブエントリー("E", "AB12CD34", "REMOVE", nickname), 0);
    w->コンボリスト();
  }
  template <class W>
  W* opened() const {
    const QList<W*> found = w->findChildren<W*>();
    return found.size() == 1 ? found[0] : nullptr;
  }
  static QString joined(QListWidget* l) { return items(l).join('|'); }
  QStringList listTexts() const { return entries(); }
  void press(int n, Qt::MouseButton button) {
    const catalog::grid::Edges r = catalog::grid::Cell_Rect(w->model().displayMode, n);
    const QPointF at(r.left + 80, r.top + 60);
    QMouseEvent e(QEvent::MouseButtonPress, at, w->Pic_AVI->mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(w->Pic_AVI, &e);
  }
};

// A disk renamed in one registration window: the list of the main window, the other
// registration window, the order window and the free-space window all show the new name.
TEST_F(ModelWindows, AListChangeIsSeenByEveryOpenWindow) {
  enterE(u"MOVIE05"_s);
  ASSERT_TRUE(listTexts().contains(u"●MOVIE05\\Trip"_s)) << listTexts().join('|').toStdString();
  // The disk windows as the menu opens them.
  const QList<QAction*> disk = w->Menu_Disk->actions();
  for (int i : {0, 1, 2}) disk[i]->trigger();
  auto* registration = opened<catalog::Form_RDSK>();
  auto* order = opened<catalog::form_SDSK>();
  auto* space = opened<catalog::Form_FDSK>();
  ASSERT_TRUE(registration && order && space);
  for (QListWidget* l : {registration->List2, order->List1, space->List1})
    ASSERT_TRUE(joined(l).contains(u"MOVIE05"_s)) << joined(l).toStdString();

  int listChanged = 0;
  QObject::connect(&w->model(), &catalog::CatalogModel::entriesChanged, [&] { ++listChanged; });
  {
    catalog::Form_RDSK other(w.get(), w->model(), *w);
    const QStringList rows = joined(other.List2).split('|');
    other.List2->setCurrentRow(int(rows.indexOf(rows.filter(u"MOVIE05"_s).value(0))));
    other.List2_Click();
    other.Tex_REG->setText(u"MOVIE06"_s);
    ASSERT_TRUE(other.Cmd_REG[1]->isEnabled());
    other.Cmd_REG[1]->click();
  }
  EXPECT_EQ(listChanged, 1);
  EXPECT_TRUE(listTexts().contains(u"●MOVIE06\\Trip"_s)) << listTexts().join('|').toStdString();
  EXPECT_FALSE(listTexts().join('|').contains(u"MOVIE05"_s));
  for (QListWidget* l : {registration->List2, order->List1, space->List1}) {
    EXPECT_TRUE(joined(l).contains(u"MOVIE06"_s)) << l->parentWidget()->objectName().toStdString();
    EXPECT_FALSE(joined(l).contains(u"MOVIE05"_s)) << joined(l).toStdString();
  }

  // An order being arranged is the user's: a list change leaves it as it is.
  order->List1->setCurrentRow(order->List1->count() - 1);
  order->List1_Click();
  order->Cmd_MOV_Click(0);
  const QString arranged = joined(order->List1);
  w->コンボリスト();
  EXPECT_EQ(joined(order->List1), arranged);
}

// The information window, while shown, shows the item pressed last, whoever presses it; a
// press while it is hidden leaves it hidden.
TEST_F(ModelWindows, TheInformationWindowFollowsThePressedItem) {
  clip('C', "Clips/b.avi");
  thumbnail("0000C0DE/Clips", "a", Qt::blue);
  thumbnail("0000C0DE/Clips", "b", Qt::green);
  ASSERT_TRUE(w->selectEntry(0));
  ASSERT_EQ(w->model().currentName(), u"C\\Clips"_s);
  ASSERT_EQ(w->model().gridItems.size(), 2);
  EXPECT_EQ(w->model().pressed().item, -1);

  press(0, Qt::MiddleButton);  // opens the window on item 0
  ASSERT_TRUE(w->infoWindow && w->infoWindow->isVisible());
  catalog::Form_INF& inf = *w->infoWindow;
  EXPECT_EQ(w->model().pressed().item, 0);
  EXPECT_EQ(inf.files().video, u"C:\\Clips\\a.avi"_s);

  press(1, Qt::RightButton);  // the item menu opens, and the window follows
  w->click_pic->hide();
  EXPECT_EQ(w->model().pressed().item, 1);
  EXPECT_EQ(inf.files().video, u"C:\\Clips\\b.avi"_s);
  EXPECT_EQ(inf.Tex[0]->text(), u"b.avi"_s);
  EXPECT_EQ(inf.Pic->picture().pixelColor(160, 120), QColor(Qt::green));

  // The window observes the model, not the main window's canvas.
  w->model().setPressed(catalog::info::itemFiles(w->model().sel, u"a.bmp"_s, 0));
  EXPECT_EQ(inf.Tex[0]->text(), u"a.avi"_s);
  EXPECT_EQ(inf.Pic->picture().pixelColor(160, 120), QColor(Qt::blue));

  // Busy (a question open in the main window): the press is not followed.
  {
    catalog::CatalogModel::BusyScope busy(w->model());
    w->model().setPressed(catalog::info::itemFiles(w->model().sel, u"b.bmp"_s, 1));
  }
  EXPECT_EQ(inf.Tex[0]->text(), u"a.avi"_s);

  inf.hide();
  press(1, Qt::RightButton);
  w->click_pic->hide();
  EXPECT_FALSE(inf.isVisible());
  EXPECT_EQ(w->model().pressed().item, 1);
  EXPECT_EQ(inf.Tex[0]->text(), u"a.avi"_s);
}

// A disk put back after its folder was drawn away and known to the drive map before the next
// redraw: a press finds it and takes the item's files from it, with nothing reported missing.
TEST_F(ModelWindows, APressFindsADiskPutBackSinceTheDraw) {
  enterE(u"MOVIE05"_s);
  thumbnail(u"AB12CD34/Trip"_s, u"beach"_s, Qt::yellow);
  eject('E');
  w->Timer1_Timer();
  ASSERT_TRUE(w->selectEntryText(u"MOVIE05\\Trip"_s));
  ASSERT_EQ(w->model().sel.videoFolder, u""_s);
  ASSERT_EQ(w->model().gridItems.size(), 1);
  insert('E');
  clip('E', "Trip/beach.avi");
  // The drive map knows the disk (as the monitor's look finds it) before the folder is redrawn.
  w->model().drives.removableMap = {{"E", "AB12CD34"}};
  const qsizetype told = dialogs.texts().size();
  press(0, Qt::RightButton);
  w->click_pic->hide();
  EXPECT_EQ(dialogs.texts().size(), told) << dialogs.texts().join('|').toStdString();
  EXPECT_EQ(w->model().sel.videoFolder, u"E:\\Trip\\"_s);
  EXPECT_EQ(w->model().pressed().item, 0);
  EXPECT_EQ(w->model().pressed().video, u"E:\\Trip\\beach.avi"_s);
}

// Scrubbing a thumbnail of a disk that is away: the pointer across the picture shows the
// strip's frame under it in the picture's place, leaving shows the thumbnail; Shift+←/→ does
// the same on the framed item, and the canvas tells which frame is shown.
TEST_F(ModelWindows, AThumbnailIsScrubbedThroughItsStripWithTheDiskAway) {
  enterE(u"MOVIE05"_s);
  thumbnail(u"AB12CD34/Trip"_s, u"beach"_s, Qt::gray);
  // Eight frames of a quarter of the thumbnail's width, each of its own colour.
  QImage strip(8 * 20, 15, QImage::Format_RGB32);
  QList<QColor> colours;
  for (int i = 0; i < 8; ++i) {
    colours << QColor::fromHsv(i * 45, 255, 255).toRgb();
    for (int y = 0; y < 15; ++y)
      for (int x = 0; x < 20; ++x) strip.setPixelColor(i * 20 + x, y, colours.last());
  }
  ASSERT_TRUE(strip.save(catalogHost("AB12CD34/Trip/beach.sbmp"), "BMP"));
  box.write("drive_C/Cat/AB12CD34/Trip/beach.txt",
            platform::codepage::toCp932(u"[AVI]\r\nframerate=25\r\n[QUORVIX]\r\nstrip=112,337,562,787,1012,1237,1462,1687\r\n"_s));
  eject('E');
  w->Timer1_Timer();
  ASSERT_TRUE(w->selectEntryText(u"MOVIE05\\Trip"_s));
  ASSERT_EQ(w->model().sel.videoFolder, u""_s);
  ASSERT_EQ(w->model().gridItems.size(), 1);
  w->show();
  const catalog::grid::Placement at = catalog::grid::picturePlacement(w->model().displayMode, 0, 80);
  const QPoint middle(at.x + at.width / 2, at.y + at.height / 2);
  const auto shown = [&] { return w->Pic_AVI->picture().pixel(middle); };
  const auto move = [&](double x) {
    QMouseEvent e(QEvent::MouseMove, QPointF(x, middle.y()), w->Pic_AVI->mapToGlobal(QPointF(x, middle.y())),
                  Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w->Pic_AVI, &e);
  };
  ASSERT_EQ(shown(), QColor(Qt::gray).rgb());
  const struct {
    double x;
    int frame;
  } steps[] = {{double(at.x), 0}, {at.x + at.width * 2.5 / 8, 2}, {at.x + at.width - 1.0, 7}, {at.x + at.width * 4.5 / 8, 4}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.frame);
    move(s.x);
    EXPECT_EQ(w->scrubbedFrame(), s.frame);
    EXPECT_EQ(shown(), colours[s.frame].rgb());
  }
  EXPECT_EQ(w->Pic_AVI->accessibleDescription(), u"5/8 00:00:40"_s);  // frame 1012 at 25 frames a second
  shoot(w.get(), "scrub");
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(w->Pic_AVI, &leave);
  EXPECT_EQ(shown(), QColor(Qt::gray).rgb());
  EXPECT_EQ(w->scrubbedItem(), -1);
  EXPECT_EQ(w->Pic_AVI->accessibleDescription(), u""_s);

  // The keyboard on the framed item.
  w->FocusBox_of_Play(0, 1);
  const auto key = [&](int k) {
    QKeyEvent e(QEvent::KeyPress, k, Qt::ShiftModifier);
    QApplication::sendEvent(w.get(), &e);
  };
  key(Qt::Key_Right);
  EXPECT_EQ(shown(), colours[0].rgb());
  EXPECT_EQ(w->Pic_AVI->accessibleDescription(), u"1/8 00:00:04"_s);
  key(Qt::Key_Right);
  key(Qt::Key_Right);
  EXPECT_EQ(shown(), colours[2].rgb());
  key(Qt::Key_Left);
  EXPECT_EQ(w->scrubbedFrame(), 1);
  for (int i = 0; i < 10; ++i) key(Qt::Key_Right);
  EXPECT_EQ(w->scrubbedFrame(), 7);  // the last stays
  EXPECT_EQ(w->model().currentName(), u"MOVIE05\\Trip"_s);  // no other folder was chosen
  // The disk was never needed.
  EXPECT_FALSE(QFileInfo::exists(host('E', "Trip")));
}

// A hit on a disk that is out of its drive: the main window shows that disk's folder, scrolls
// the video's item into view and frames it as the video played last.
TEST_F(ModelWindows, SearchRevealsAVideoOnADiskThatIsAway) {
  enterE(u"MOVIE05"_s);
  for (int i = 0; i < 20; ++i)
    thumbnail(u"AB12CD34/Trip"_s, u"t%1"_s.arg(i, 2, 10, QChar('0')), QColor::fromHsv(i * 15, 200, 200));
  eject('E');
  w->Timer1_Timer();
  ASSERT_TRUE(listTexts().contains(u"○MOVIE05\\Trip"_s)) << listTexts().join('|').toStdString();
  ASSERT_TRUE(w->selectEntry(0));

  w->Menu_Serch_Main->popup(QPoint(0, 0));  // the menu title opens the window
  auto* s = opened<catalog::Form_SRCH>();
  for (int i = 0; !s && i < 100; ++i) {
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    s = opened<catalog::Form_SRCH>();
  }
  ASSERT_TRUE(s);
  s->Tex_SRCH[0]->setText(u"t18"_s);
  QEventLoop loop;
  QObject::connect(s, &catalog::Form_SRCH::searchEnded, &loop, &QEventLoop::quit);
  QTimer::singleShot(10000, &loop, &QEventLoop::quit);
  s->Cmd_SRCH_Click();
  if (s->searching()) loop.exec();
  ASSERT_FALSE(s->searching());
  ASSERT_EQ(s->List2->count(), 1);
  EXPECT_EQ(s->List2->item(0)->text(), u"t18 / MOVIE05\\TRIP"_s);

  QList<int> shown;
  QObject::connect(&w->model(), &catalog::CatalogModel::currentChanged, [&](int i) { shown << i; });
  s->List2->setCurrentRow(0);
  Q_EMIT s->List2->itemClicked(s->List2->item(0));
  EXPECT_EQ(shown.size(), 1);
  const catalog::CatalogModel& m = w->model();
  EXPECT_EQ(m.currentName(), u"MOVIE05\\Trip"_s);
  EXPECT_EQ(m.entry(m.current()).mark, u"○"_s);
  EXPECT_EQ(m.sel.videoFolder, u""_s);  // away: nothing of the disk is read
  EXPECT_EQ(w->windowTitle(), u"Orbelle"_s);
  ASSERT_EQ(m.gridItems.size(), 20);
  ASSERT_EQ(m.lastPlayed, 18);
  EXPECT_EQ(m.gridItems[18].thumbnail, u"t18.bmp"_s);
  EXPECT_EQ(m.gridItems[18].playState, 1);
  // In view, framed in the colour of the latest played.
  const catalog::grid::Edges r = catalog::grid::Cell_Rect(m.displayMode, 18);
  const int top = w->VScroll1->value();
  EXPECT_GT(top, 0);
  EXPECT_GE(r.top, top);
  EXPECT_LE(r.bottom, top + w->Pic_BAS->height());
  EXPECT_EQ(w->Pic_AVI->picture().pixelColor(r.left + 2, r.top + 40), QColor(255, 0, 0));

  // A hit whose entry is gone from the list reveals nothing and changes nothing.
  EXPECT_FALSE(w->revealVideo(u"NOSUCH\\Trip"_s, u"t18"_s));
  EXPECT_EQ(m.currentName(), u"MOVIE05\\Trip"_s);
}

}  // namespace
