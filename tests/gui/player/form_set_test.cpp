// The screen saver's settings window: what it reads, what it reports about the folder, the
// five-minute floor of power-off, and what OK saves for the saver to read.
#include "player/windows/Form_SET.h"
#include "common/File_Manage.h"
#include "player/engine/Settings.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "tests/support/sandbox.h"
#include "window_test.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace player;
using Qt::Literals::StringLiterals::operator""_s;

namespace {

// Each test loads the window from its own ini lines through open(), drives the controls directly,
// then checks the widgets or reads the file back through saved().
class SaverSettings : public playertest::WindowTest {
 protected:
  QString win(const QString& relative) { return platform::paths::toWindows(box.file(relative)); }
  // Rewrites the whole ini file, so an earlier open() in the same test leaves no keys behind.
  std::unique_ptr<Form_SET> open(const QByteArray& ini) {
    box.write("Quorvix.ini", "[Quorvix]\r\n" + ini);
    auto f = std::make_unique<Form_SET>(win("Quorvix.ini"), u"Quorvix"_s, win("Quorvix.txt"), true);
    f->Form_Load();
    return f;
  }
  // Reads the file afresh on each call; a key that was not written comes back empty.
  QString saved(const QString& key) {
    return common::INI_Read(win("Quorvix.ini"), u"Quorvix"_s, key, 0);
  }
  // Hides the base class's box: these files lie here, while the program's identity points at the
  // other folder.
  testsupport::SandBoxDir box;
};

// Four of the six files count: a.avi, b.AVI, c.mpg and d.MPEG, so case does not matter and mp4 is
// left out. The help shown runs from below the saver's heading to the next ■ line.
TEST_F(SaverSettings, ReportsTheFolderAndShowsTheSaverSectionOfTheHelp) {
  box.write("three/a.avi", "x");
  box.write("three/b.AVI", "x");
  box.write("three/c.mpg", "x");  // the player's one rule: MPEG files count too
  box.write("three/d.MPEG", "x");
  box.write("three/e.mp4", "x");
  box.write("three/notes.txt", "x");
  box.mkdir("empty");
  box.write("Quorvix.txt", platform::codepage::toCp932(
                               u"■再生\r\n再生の説明\r\n■スクリーンセーバーの使い方\r\n一行目\r\n二行目\r\n■タイマー\r\n別の話\r\n"_s));
  struct Case {
    QString folder;
    QString report;
  } cases[] = {
      {win("three"), u"指定のフォルダには 4 個のビデオファイルがあります"_s},
      {win("empty"), u"指定のフォルダにはビデオファイルがありません"_s},
      {win("none"), u"指定のフォルダは存在しません"_s},
  };
  for (const Case& c : cases) {
    auto f = open("mode=1\r\nfolder=" + c.folder.toLocal8Bit() + "\r\n");
    EXPECT_EQ(f->Lab_MES->text(), c.report) << c.folder.toStdString();
    EXPECT_TRUE(f->Opt_MODE[1]->isChecked());
    EXPECT_FALSE(f->Tex_FILE[0]->isEnabled());
    EXPECT_FALSE(f->Cmd_DLG[0]->isEnabled());
    EXPECT_TRUE(f->Cmd_DLG[1]->isEnabled());
    EXPECT_EQ(f->Tex_SETUMEI->toPlainText(), u"一行目\n二行目\n"_s);
  }
}

TEST_F(SaverSettings, PowerOffBelowFiveMinutesIsCorrectedAndNothingIsSaved) {
  auto f = open("mode=0\r\n");
  f->Check_TMR->click();
  // The test does not show the window, so this asks whether the label would appear along with it.
  EXPECT_TRUE(f->Label_TMR2->isVisibleTo(f.get()));
  f->Tex_TMR->setText(u"3"_s);
  f->Cmd_OK->click();
  EXPECT_EQ(f->Tex_TMR->text(), u" 5"_s);
  // Rejected is also a dialog's starting result, so the empty poff key below is the stronger proof
  // that OK stopped early.
  EXPECT_EQ(f->result(), QDialog::Rejected);
  EXPECT_EQ(saved(u"poff"_s), QString());
}

TEST_F(SaverSettings, OkSavesWhatTheSaverReads) {
  const QString clip = win("clip.avi");
  box.write("clip.avi", "x");
  auto f = open("mode=1\r\npoff=1\r\ntimer=10\r\n");
  EXPECT_TRUE(f->Check_TMR->isChecked());
  f->Opt_MODE[0]->click();
  EXPECT_TRUE(f->Tex_FILE[0]->isEnabled());
  {
    // The file dialog offers every name the player opens.
    dialogs.fileAnswers.push_back(std::nullopt);
    f->Cmd_DLG_Click(0);
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_TRUE(dialogs.fileRequests[0].filter.contains(u"*.avi;*.mpg;*.mpeg"_s));
  }
  f->Tex_FILE[0]->setText(clip);
  f->Tex_FILE[1]->setText(win("folder"));
  f->Cmd_OK->click();
  EXPECT_EQ(f->result(), QDialog::Accepted);
  const QDateTime now(QDate(2026, 3, 4), QTime(12, 0));
  // Reading back through the saver's own reader ties both sides to the same keys. The fixed clock
  // makes the time exact: timer=10 gives 12:00 plus 600 seconds. The folder also gains its closing
  // backslash.
  const auto s = settings::readSaverSettings([&](const QString& k) { return saved(k); }, now);
  EXPECT_EQ(s.mode, 0);
  EXPECT_EQ(s.file, clip);
  EXPECT_EQ(s.folder, win("folder") + u'\\');
  ASSERT_TRUE(s.powerOffTime);
  EXPECT_EQ(*s.powerOffTime, now.addSecs(600));
}

TEST_F(SaverSettings, AMissingFileTurnsItsBoxYellow) {
  auto f = open("mode=0\r\nfile=" + win("gone.avi").toLocal8Bit() + "\r\n");
  EXPECT_NE(f->Tex_FILE[0]->palette().color(QPalette::Base), QColor(Qt::white));
  box.write("gone.avi", "x");
  // The path in the box has not changed, so no change signal would come; the handler is called by
  // hand to look at the disk again.
  f->Tex_FILE_Change(0);
  EXPECT_EQ(f->Tex_FILE[0]->palette().color(QPalette::Base), QColor(Qt::white));
}

}  // namespace
