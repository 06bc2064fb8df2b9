// The help menu: the manual's headings become items; installing the saver writes its entry into
// ~/.xscreensaver of a sandbox home, keeps the user's lines, copies the manual beside the
// saver's settings and then opens the settings; without xscreensaver the line to add is shown.
#include "player/windows/Fm_MCI.h"
#include "player/app/QUORVIX.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/program.h"
#include "tests/support/sandbox.h"
#include "window_test.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace player;
using Qt::Literals::StringLiterals::operator""_s;

namespace {

// Drives the help menu of a real main window whose home, data folder and search path all lie in
// the sandbox. A test first lays out the files the window will find and queues the answers to its
// dialogs, then opens the menu or triggers an item by its caption. Afterwards it compares the
// menu's entries, the dialogs' texts, the files in the sandbox and the commands caught in place of
// real program starts.
class Help : public playertest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    qputenv("HOME", box.mkdir("home").toLocal8Bit());
    qputenv("XDG_DATA_HOME", box.mkdir("data").toLocal8Bit());
    // The search path is this one folder, so an xscreensaver installed on the test machine cannot
    // be found through it.
    qputenv("PATH", box.mkdir("bin").toLocal8Bit());
    platform::setProgramIdentity(box.mkdir("prog"), u"QUORVIX"_s);
    window = std::make_unique<Fm_MCI>(session);
    // Nothing is launched: the command is noted as one line, such as "<prog>/QUORVIX /C", and true
    // reports a successful start.
    window->startProgram = [this](const QString& program, const QStringList& args) {
      started << (QStringList{program} + args).join(u' ');
      return true;
    };
  }
  void TearDown() override {
    window.reset();
    WindowTest::TearDown();
    qputenv("PATH", path);
    qputenv("HOME", home);
  }
  void writeManual() {
    // Text before the first ■ and the lines a and b must not become menu items; only the two ■
    // lines are headings.
    box.write("prog/QUORVIX.txt",
              platform::codepage::toCp932(u"前書き\r\n■再生\r\na\r\n■スクリーンセーバー\r\nb\r\n"_s));
  }
  void installXscreensaver() {
    box.write("bin/xscreensaver", "#!/bin/sh\n");
    // A search along PATH passes over files without the execute permission.
    QFile(box.file("bin/xscreensaver")).setPermissions(QFile::ExeOwner | QFile::ReadOwner);
  }
  void choose(const QString& caption) {
    for (QAction* a : window->Menu_Help->actions())
      if (a->text() == caption) return a->trigger();
    // A wrong caption fails the test here; otherwise the checks that nothing happened could pass
    // without any click.
    ADD_FAILURE() << "no item " << caption.toStdString();
  }
  QStringList menuTexts() {
    QStringList out;
    for (QAction* a : window->Menu_Help->actions()) out << (a->isSeparator() ? u"-"_s : a->text());
    return out;
  }

  // Read while the fixture is constructed, before SetUp replaces both variables, so TearDown can
  // put them back.
  QByteArray path = qgetenv("PATH"), home = qgetenv("HOME");
  Session session{realMciBackend(), StartFlags{}};
  std::unique_ptr<Fm_MCI> window;
  QStringList started;
};

TEST_F(Help, TheManualsHeadingsAreAddedOnceOnTheFirstOpening) {
  writeManual();
  window->showHelpMenu(QPoint(10, 10));
  window->Menu_Help->hide();
  window->showHelpMenu(QPoint(10, 10));
  window->Menu_Help->hide();
  // Three fixed items, a separator and two headings; a second opening that added them again would
  // make the list longer.
  EXPECT_EQ(menuTexts(), (QStringList{u"キャンセル"_s, u"ｽｸﾘﾝｾｰﾊﾞｲﾝｽﾄｰﾙ"_s, u"ReadMe.jpg"_s, u"-"_s,
                                       u"再生"_s, u"スクリーンセーバー"_s}));
  EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(Help, AMissingManualIsSaidOnce) {
  window->showHelpMenu(QPoint(10, 10));
  window->Menu_Help->hide();
  window->showHelpMenu(QPoint(10, 10));
  window->Menu_Help->hide();
  EXPECT_EQ(dialogs.texts(), QStringList{u"『QUORVIX.txt』がありません。"_s});
  EXPECT_EQ(window->Menu_Help->actions().size(), 3);
}

TEST_F(Help, InstallAddsTheEntryKeepsTheUsersLinesAndCopiesTheManual) {
  writeManual();
  installXscreensaver();
  // In the file the maze line ends with a backslash and the letter n, then a real line break; the
  // "programs:" line ends with a backslash that continues it.
  const QByteArray users = "timeout: 0:10:00\nprograms:\t\\\n\t\tmaze -root\t\\n\nlock: True\n";
  box.write("home/.xscreensaver", users);
  dialogs.messageAnswers = {platform::dialogs::IdYes, platform::dialogs::IdOk};
  choose(u"ｽｸﾘﾝｾｰﾊﾞｲﾝｽﾄｰﾙ"_s);
  const QString written = QString::fromUtf8(box.read("home/.xscreensaver"));
  // The installed name, not the half of the player that runs (here the test).
  EXPECT_TRUE(written.contains(u"\"Quorvix\"  '"_s + box.file("prog/QUORVIX") + u"' /S"_s)) << written.toStdString();
  EXPECT_TRUE(written.contains(u"\t\tmaze -root\t\\n\n"_s));
  EXPECT_TRUE(written.startsWith(u"timeout: 0:10:00\n"_s));
  EXPECT_TRUE(written.endsWith(u"lock: True\n"_s));
  // Compared as bytes, so the copy must keep the manual's code page.
  EXPECT_EQ(box.read("data/QuorvixOrbelle/Windows/QUORVIX.txt"), box.read("prog/QUORVIX.txt"));
  EXPECT_EQ(dialogs.texts().last(), u"ｽｸﾘｰﾝｾｰﾊﾞｰ『Quorvix』の設定をして下さい。"_s);
  EXPECT_EQ(started, QStringList{box.file("prog/QUORVIX") + u" /C"_s});
}

TEST_F(Help, InstallReportsACopyThatFailsAndNeverClaimsSuccess) {
  installXscreensaver();  // no manual to copy
  dialogs.messageAnswers = {platform::dialogs::IdYes, platform::dialogs::IdOk};
  choose(u"ｽｸﾘﾝｾｰﾊﾞｲﾝｽﾄｰﾙ"_s);
  EXPECT_TRUE(dialogs.texts().last().startsWith(u"次のファイルを書き込めませんでした。"_s));
  EXPECT_TRUE(started.isEmpty());
}

TEST_F(Help, WithoutXscreensaverTheLineToAddIsShown) {
  writeManual();
  dialogs.messageAnswers = {platform::dialogs::IdYes, platform::dialogs::IdOk};
  choose(u"ｽｸﾘﾝｾｰﾊﾞｲﾝｽﾄｰﾙ"_s);
  EXPECT_TRUE(dialogs.texts().last().contains(u"xscreensaver がインストールされていません。"_s));
  EXPECT_TRUE(dialogs.texts().last().contains(u"\"Quorvix\"  '"_s));
  EXPECT_FALSE(QFile::exists(box.file("home/.xscreensaver")));
  EXPECT_TRUE(started.isEmpty());
}

TEST_F(Help, NoMeansNothingIsWritten) {
  installXscreensaver();
  dialogs.messageAnswers = {platform::dialogs::IdNo};
  choose(u"ｽｸﾘﾝｾｰﾊﾞｲﾝｽﾄｰﾙ"_s);
  EXPECT_FALSE(QFile::exists(box.file("home/.xscreensaver")));
  // The question is the only dialog; after No no further message follows.
  EXPECT_EQ(dialogs.texts().size(), 1);
}

}  // namespace
