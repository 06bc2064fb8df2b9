// Starting programs: command texts taken apart, the player found beside us, the editor and
// the power-off command taken from the environment.
#include "platform/program.h"
#include "platform/shell.h"
#include "tests/unit/system/recorder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace platform::shell;
using testsupport::Recorder;
using testsupport::SandBoxDir;

TEST(SplitCommand, Table) {
  struct Row {
    const char* text;
    const char* program;
    const char* argument;
  };
  const Row rows[] = {
      /* 1 */ {"QUORVIX.exe AVI=D:\\CLIP\\A.AVI/TIMR=3/BMP=C:\\CAT\\A.bmp/BS50%/TXT", "QUORVIX.exe",
               "AVI=D:\\CLIP\\A.AVI/TIMR=3/BMP=C:\\CAT\\A.bmp/BS50%/TXT"},
      /* 2 */ {"QUORVIX.exe D:\\My Clips\\a b.avi", "QUORVIX.exe", "D:\\My Clips\\a b.avi"},
      /* 3 */ {"PELTRAN", "PELTRAN", ""},
      /* 4 */ {"\"C:\\Program Files\\VS\\VEDITOR.EXE\" x", "C:\\Program Files\\VS\\VEDITOR.EXE", "x"},
      /* 5 */ {"  notepad   C:\\a.txt ", "notepad", "C:\\a.txt"},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Command c = splitCommand(QString::fromUtf8(rows[i].text));
    EXPECT_EQ(c.program, QString::fromUtf8(rows[i].program)) << "row " << i + 1;
    EXPECT_EQ(c.argument, QString::fromUtf8(rows[i].argument)) << "row " << i + 1;
  }
}

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A program folder holding a "player": the recorder under the player's name.
    QFile::copy(Recorder::program(), box.file("QUORVIX"));
    platform::setProgramIdentity(box.path(), QStringLiteral("ORBELLE"));
  }
  void TearDown() override {
    platform::setProgramIdentity({}, {});
    qunsetenv("QO_EDITOR");
    qunsetenv("QO_POWEROFF");
  }
  SandBoxDir box;
  Recorder recorder{box};
};

TEST_F(ShellTest, PlayerWordMeansTheSiblingExecutable) {
  EXPECT_EQ(resolveProgram("QUORVIX.exe"), box.file("QUORVIX"));
  EXPECT_EQ(resolveProgram("quorvix"), box.file("QUORVIX"));
  EXPECT_EQ(resolveProgram("NO_SUCH_PROGRAM.exe"), QString());
}

TEST_F(ShellTest, ArgumentsReachTheProgramUnchanged) {
  // Blanks, quotes and shell syntax stay inside the one argument: no shell reads it.
  const QString arg = QStringLiteral("AVI=C:\\a b;$(touch x)'\"|.avi/TIMR=3");
  EXPECT_NE(start(resolveProgram("QUORVIX.exe"), {arg}), 0);
  EXPECT_EQ(recorder.runs(1), (QList<QStringList>{{arg}}));
  EXPECT_FALSE(QFile::exists(box.file("x")));
}

TEST_F(ShellTest, EditorFromTheEnvironmentAtALine) {
  qputenv("QO_EDITOR", (Recorder::program() + " --goto {line} {file}").toUtf8());
  const QString file = box.write("my notes.txt", "x");
  // One run at a time: detached runs may finish in any order.
  EXPECT_NE(openEditor(file, 7), 0);
  EXPECT_EQ(recorder.runs(1).value(0), (QStringList{"--goto", "7", file}));
  EXPECT_NE(openEditor(file), 0);
  EXPECT_EQ(recorder.runs(2).value(1), (QStringList{"--goto", "1", file}));
  EXPECT_NE(openEditor({}), 0);
  EXPECT_EQ(recorder.runs(3).value(2), (QStringList{"--goto", "1"}));
  const QString braces = box.write("notes{line}.txt", "x");
  EXPECT_NE(openEditor(braces, 7), 0);
  EXPECT_EQ(recorder.runs(4).value(3), (QStringList{"--goto", "7", braces}));
}

// Placeholders are replaced in one pass: a file name holding "{line}" or "{file}" goes in as
// it is.
TEST(ExpandTemplate, Table) {
  struct Row {
    const char* text;
    const char* file;
    int line;
    QStringList argv;
  } rows[] = {
      {"ed --line={line} {file}", "/h/notes{line}.txt", 7, {"ed", "--line=7", "/h/notes{line}.txt"}},
      {"ed {file}:{line}", "/h/{file}{line}", 3, {"ed", "/h/{file}{line}:3"}},
      {"ed {line}{file}{line}", "{line}", 0, {"ed", "1{line}1"}},
      {"ed {file} -x", "", 5, {"ed", "-x"}},
      {"  ed   {fi{file}le}  ", "/a b", 2, {"ed", "{fi/a ble}"}},
  };
  for (const Row& r : rows)
    EXPECT_EQ(expandTemplate(r.text, QString::fromUtf8(r.file), r.line), r.argv) << r.text;
}

TEST_F(ShellTest, PowerOffRunsTheReplacement) {
  qputenv("QO_POWEROFF", (Recorder::program() + " off").toUtf8());
  EXPECT_TRUE(powerOff());
  EXPECT_EQ(recorder.runs(1), (QList<QStringList>{{"off"}}));
}

// logind switches off unasked only on "yes"; every other answer is a reason the user reads.
TEST(LogindRefusal, Table) {
  struct Row {
    const char* answer;
    QString text;
  } rows[] = {
      {"yes", ""},
      {"challenge", "電源を切るには管理者の認証が必要です (logind: challenge)"},
      {"no", "このユーザーには電源を切ることが許可されていません (logind: no)"},
      {"na", "このユーザーには電源を切ることが許可されていません (logind: na)"},
      {"", "logind が応答しません"},
      {"maybe", "logind の答えが不明です (maybe)"},
  };
  for (const Row& r : rows) EXPECT_EQ(logindRefusal(QString::fromUtf8(r.answer)), r.text) << r.answer;
}

TEST_F(ShellTest, PowerOffThatCannotStartSaysWhy) {
  qputenv("QO_POWEROFF", "/no/such/poweroff-program");
  QString why;
  EXPECT_FALSE(powerOff(&why));
  EXPECT_EQ(why, QStringLiteral("QO_POWEROFF のコマンドを起動できません"));
}

TEST(SettingsCommand, UnknownAppletStartsNothing) {
  EXPECT_TRUE(settingsCommand("nosuch.cpl").isEmpty());
  EXPECT_FALSE(openSettings("nosuch.cpl"));
}

// The desktop's own switch-off comes before logind's; only the command is looked at here.
TEST_F(ShellTest, DesktopPowerOffCommandByDesktop) {
  const QByteArray path = qgetenv("PATH");
  const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP");
  const QString bin = box.mkdir("bin");
  for (const char* name : {"xfce4-session-logout", "gnome-session-quit"})
    QFile::copy(Recorder::program(), bin + "/" + name);
  qputenv("PATH", bin.toUtf8());
  struct Row { const char* desktop; QStringList argv; } rows[] = {
      {"XFCE", {"xfce4-session-logout", "--halt"}},
      {"ubuntu:GNOME", {"gnome-session-quit", "--power-off", "--no-prompt"}},
      {"KDE", {}},  // no qdbus here
      {"", {}},
  };
  for (const Row& r : rows) {
    qputenv("XDG_CURRENT_DESKTOP", r.desktop);
    EXPECT_EQ(desktopPowerOffCommand(), r.argv) << r.desktop;
  }
  qputenv("QO_POWEROFF", "true");
  EXPECT_TRUE(canPowerOff());
  qputenv("PATH", path);
  qputenv("XDG_CURRENT_DESKTOP", desktop);
}
