// System routines on a drive table of the test's own: folders, starting programs and
// documents, the editor at a heading, the dialogs' paths, and the callers' errors.
#include "common/Dialog.h"
#include "common/File_Manage_Browse.h"
#include "common/Module1.h"
#include "common/System.h"
#include "common/Text_List_Box_Manage.h"
#include "platform/dialogs.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "tests/unit/drives/drive_sandbox.h"
#include "tests/unit/system/recorder.h"

#include <QDir>
#include <QTemporaryDir>
#include <QRegularExpression>

using namespace common;
using drivetest::u;
using platform::ProgramEnded;
using platform::dialogs::FileAnswer;
using platform::dialogs::ScriptedDialogs;
using testsupport::Recorder;

namespace {

class SystemTest : public drivetest::DriveSandbox {
 protected:
  void SetUp() override {
    // P: holds the whole sandbox, so the program folder is P:\prog.
    setTable(driveSection('C', "FIX") + driveSection('D', "FIX") +
             QString("[P]\r\nFolder=%1\r\nKind=FIX\r\n").arg(box.path()));
    insert('C');
    insert('D');
    QFile::copy(Recorder::program(), box.file("prog/QUORVIX"));
    qputenv("QO_OPEN", (Recorder::program() + " open {file}").toUtf8());
    qputenv("QO_EDITOR", (Recorder::program() + " edit {line} {file}").toUtf8());
    // The help texts' copies for the editor.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(box.file("cache")));
  }
  void TearDown() override {
    qunsetenv("QO_OPEN");
    qunsetenv("QO_EDITOR");
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CACHE_HOME");
  }
  Recorder recorder{box};
  ScriptedDialogs dialogs;
};

}  // namespace

TEST_F(SystemTest, OsNameIsLinuxWithKernelVersion) {
  // The version follows the name without a blank and has just two numbers, as in Linux6.1.
  EXPECT_TRUE(QRegularExpression("^Linux\\d+\\.\\d+$").match(Get_OS_Name()).hasMatch())
      << Get_OS_Name().toStdString();
}

TEST_F(SystemTest, WindowsAndSystemFolders) {
  // Must be set before the call: the Windows folder is made below it, and only a place on a drive
  // of the table has a Windows path to return.
  qputenv("XDG_DATA_HOME", host('C', "data").toUtf8());
  EXPECT_EQ(Get_Dir_Name("System"), "P:\\prog\\");
  EXPECT_EQ(Get_Dir_Name("Windows"), "C:\\data\\QuorvixOrbelle\\Windows\\");
  EXPECT_TRUE(QFileInfo(host('C', "data/QuorvixOrbelle/Windows")).isDir());

  // An unknown name shows the message with that name in it, then leaves by exception.
  EXPECT_THROW(Get_Dir_Name("Temp"), ProgramEnded);
  EXPECT_EQ(dialogs.texts(), QStringList{u(u"ﾌﾟﾛｸﾞﾗﾑｴﾗｰ Get_Dir_Name$(Temp)")});
}

TEST_F(SystemTest, NoPatternAtAllEndsTheProgram) {
  EXPECT_THROW(Find_Wild_Window({}, {}), ProgramEnded);
  EXPECT_EQ(dialogs.texts(), QStringList{u(u"ﾌﾟﾛｸﾞﾗﾑｴﾗｰ Find_Wild_Window&()")});
}

TEST_F(SystemTest, ShellOpenHandsTheHostPathToTheDesktop) {
  const QString video = write('C', "CLIP/A.AVI");
  // The path is given in lower case, yet the recorder must receive the spelling on disk, which
  // write returned.
  EXPECT_EQ(Shell_Open(nullptr, "c:\\clip\\a.avi", {}), 42);
  EXPECT_EQ(recorder.runs(1).value(0), (QStringList{"open", video}));
  EXPECT_EQ(Shell_Open(nullptr, "C:\\CLIP\\NONE.AVI", {}), 2);
}

TEST_F(SystemTest, CommandTextsStartTheirPrograms) {
  insert('C');
  box.mkdir("drive_C/CLIP");
  write('C', "read me.txt");
  struct Row {
    QString command;
    QStringList args;
  };
  // Explorer's switches are dropped and its folder goes to the opener. Notepad's path stays one
  // argument despite the blank, and the player's text arrives unsplit with its Windows paths
  // untouched.
  const Row rows[] = {
      {"Explorer.exe /n,/e,/root,C:\\CLIP", {"open", host('C', "CLIP")}},
      {"Explorer.exe /n,/e,C:\\CLIP\\", {"open", host('C', "CLIP/")}},
      {"notepad C:\\read me.txt", {"edit", "1", host('C', "read me.txt")}},
      {"QUORVIX.exe AVI=C:\\CLIP\\A.AVI/TIMR=3/BMP=C:\\A.bmp/BS50%/TXT",
       {"AVI=C:\\CLIP\\A.AVI/TIMR=3/BMP=C:\\A.bmp/BS50%/TXT"}},
      {"QUORVIX.exe", {}},
  };
  for (int i = 0; i < int(std::size(rows)); ++i) {
    EXPECT_NE(Shell(rows[i].command), 0) << rows[i].command.toStdString();
    // The record grows over the loop, so row i waits for i + 1 runs and reads the last one.
    // Waiting each time also keeps the runs in row order.
    EXPECT_EQ(recorder.runs(i + 1).value(i), rows[i].args) << rows[i].command.toStdString();
  }
  EXPECT_EQ(Shell("NOSUCHPROGRAM.exe x"), 0);
}

TEST_F(SystemTest, EditorOpensAtTheHeading) {
  // A help text in the code page with CR LF lines; the heading is line 4.
  const QString help = write('C', "HELP.TXT",
                             platform::codepage::toCp932(u(u"説明\r\n\r\n■１．再生\r\n"
                                                           u"■１０．ＣＤについて\r\n本文\r\n"
                                                           u"■１０．ＣＤについて（続き）\r\n")));
  // The editor gets a UTF-8 copy with the same lines in the cache folder; the original stays.
  const QString copy = box.file("cache/quorvix/help/HELP.TXT");
  const QByteArray original = box.read("drive_C/HELP.TXT");
  Notepad_Goto("C:\\HELP.TXT", u(u"■"), u(u"１０．ＣＤについて"), 1);
  EXPECT_EQ(recorder.runs(1).value(0), (QStringList{"edit", "4", copy}));
  EXPECT_EQ(box.read("cache/quorvix/help/HELP.TXT"),
            u(u"説明\n\n■１．再生\n■１０．ＣＤについて\n本文\n■１０．ＣＤについて（続き）\n").toUtf8());
  EXPECT_EQ(box.read("drive_C/HELP.TXT"), original);
  Notepad_Goto("C:\\HELP.TXT", u(u"■"), u(u"１０．ＣＤについて"), 3);
  EXPECT_EQ(recorder.runs(2).value(1), (QStringList{"edit", "6", copy}));
  // No such heading: the start of the file.
  Notepad_Goto("C:\\HELP.TXT", u(u"■"), u(u"１１．ない"), 1);
  EXPECT_EQ(recorder.runs(3).value(2), (QStringList{"edit", "1", copy}));
  // No copy can be written (a file where its folder would be): the original opens.
  ASSERT_TRUE(QDir(box.file("cache/quorvix/help")).removeRecursively());
  box.write("cache/quorvix/help", "x");
  Notepad_Goto("C:\\HELP.TXT", u(u"■"), u(u"１０．ＣＤについて"), 1);
  EXPECT_EQ(recorder.runs(4).value(3), (QStringList{"edit", "4", help}));
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(SystemTest, EditorOnAMissingFileShowsTheMessageAndStartsNothing) {
  EXPECT_EQ(Open_Notepad("C:\\NOTES.TXT", 0), 0);
  Notepad_Goto("C:\\NOTES.TXT", "x", "", 1);
  EXPECT_EQ(dialogs.texts(), QStringList(2, u(u"『C:\\NOTES.TXT』がありません。")));
  // Nothing of the two calls above reaches the recorder: only the run below does.
  const QString notes = write('C', "NOTES.TXT");
  EXPECT_NE(Open_Notepad("C:\\NOTES.TXT", 1), 0);
  const auto runs = recorder.runs(1);
  // Compares the complete list, so a run started by either of the failed calls would show up as an
  // extra entry.
  EXPECT_EQ(runs, (QList<QStringList>{{"edit", "1", notes}}));
}

// The files beside a program folder that lies on no drive: opened by their host paths, and
// named by them when missing.
TEST_F(SystemTest, FilesOnNoDriveOpenByTheirHostPaths) {
  QTemporaryDir outside;
  ASSERT_TRUE(outside.isValid());
  const QString help = outside.filePath("HELP.TXT"), picture = outside.filePath("ReadMe.jpg");
  QFile f(help);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(platform::codepage::toCp932(u(u"説明\r\n■１．再生\r\n")));
  f.close();
  QFile(picture).open(QIODevice::WriteOnly);
  ASSERT_EQ(platform::paths::toWindows(help), "");
  Notepad_Goto_Host(help, u(u"■"), u(u"１．再生"), 1);
  EXPECT_EQ(recorder.runs(1).value(0), (QStringList{"edit", "2", box.file("cache/quorvix/help/HELP.TXT")}));
  EXPECT_EQ(Shell_Open_Host(picture), 42);
  EXPECT_EQ(recorder.runs(2).value(1), (QStringList{"open", picture}));
  EXPECT_NE(Open_Notepad_Host(help), 0);
  EXPECT_EQ(recorder.runs(3).value(2), (QStringList{"edit", "1", help}));
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(Open_Notepad_Host(outside.filePath("NONE.TXT")), 0);
  EXPECT_EQ(Shell_Open_Host(outside.filePath("NONE.jpg")), 2);
  EXPECT_EQ(dialogs.texts(), QStringList(u(u"『") + outside.filePath("NONE.TXT") + u(u"』がありません。")));
  // A file on a drive is named by its Windows path.
  EXPECT_EQ(platform::paths::shownPath(write('C', "NOTES.TXT")), "C:\\NOTES.TXT");
}

TEST_F(SystemTest, UnknownControlPanelNameIsReported) {
  const QByteArray path = qgetenv("PATH");
  // PATH holds for the whole process; it is put back before the check.
  qputenv("PATH", box.path().toUtf8());  // no settings program to start
  Shell_ControlPanel(u(u"壁紙"));
  qputenv("PATH", path);
  EXPECT_EQ(dialogs.texts(), QStringList{u(u"壁紙ﾌﾟﾛｸﾞﾗﾑｴﾗｰ/Shell_ControlPanel：")});
}

TEST_F(SystemTest, FileDialogsStartFolderFilterAndMemory) {
  box.mkdir("drive_C/work");
  const QString cwd = QDir::currentPath();
  QDir::setCurrent(host('C', "work"));
  // Description and pattern are separated by a NUL character, so the filter has to be put together
  // as a QString with an explicit length.
  const QString filter = u(u"ビットマップ(BMP)") + QChar(0) + "*.BMP";
  int index = 0;

  // Nothing kept yet: the current folder; Cancel changes nothing.
  EXPECT_EQ(Open_File_Dialog(nullptr, filter, {}, "T", index), QString());
  // With no answer queued the dialog counts as cancelled, and the caller's index stays 0 although
  // the request went out with 1.
  EXPECT_EQ(index, 0);
  // A file as start: its folder, its name proposed; the choice is kept.
  dialogs.fileAnswers = {FileAnswer{"D:\\OUT\\b.bmp", 2}};
  EXPECT_EQ(Save_File_Dialog(nullptr, filter, "C:\\BMP\\a.bmp", "S", index), "D:\\OUT\\b.bmp");
  EXPECT_EQ(index, 2);
  // Empty start: the folder of the previous choice.
  dialogs.fileAnswers = {std::nullopt};
  EXPECT_EQ(Open_File_Dialog(nullptr, filter, {}, {}, index), QString());
  EXPECT_EQ(index, 2);

  const auto& r = dialogs.fileRequests;
  // Cancelled dialogs leave a request too, hence three; the assertion guards the indexing below.
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].folder, "C:\\work");
  EXPECT_EQ(r[0].filterIndex, 1);  // 0 counts as 1
  EXPECT_FALSE(r[0].save);
  EXPECT_EQ(r[1].folder, "C:\\BMP");
  EXPECT_EQ(r[1].fileName, "a.bmp");
  EXPECT_EQ(r[1].filter, filter);  // passed on unchanged
  EXPECT_TRUE(r[1].save);
  EXPECT_EQ(r[2].folder, "D:\\OUT");
  EXPECT_EQ(r[2].filterIndex, 2);
  // The choice of D:\OUT is remembered by the routines themselves and must not move the process's
  // current folder.
  EXPECT_EQ(QDir::currentPath(), host('C', "work"));
  QDir::setCurrent(cwd);

  const auto pairs = platform::dialogs::parseFilter("AVI" + QString(QChar(0)) + "*.avi;*.mpg" +
                                                    QChar(0) + "All" + QChar(0) + "*.*" + QChar(0));
  // The closing NUL starts no third pair, and a semicolon separates the patterns within one.
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[0].patterns, (QStringList{"*.avi", "*.mpg"}));
  EXPECT_EQ(pairs[1].description, "All");
}

TEST_F(SystemTest, BrowseFolderStartsOnExistingFoldersOnly) {
  box.mkdir("drive_C/CLIP");
  // Taken in order, one for each call; the last is a Cancel.
  dialogs.folderAnswers = {QString("C:\\CLIP"), QString("C:\\"), std::nullopt};
  EXPECT_EQ(Browse_Folder(nullptr, u(u"コピー先のフォルダ＜C:\\A.AVI"), "C:\\"), "C:\\CLIP\\");
  EXPECT_EQ(Browse_Folder(nullptr, "t", "C:\\CLIP\\"), "C:\\");
  EXPECT_EQ(Browse_Folder(nullptr, "t", "C:\\NONE\\"), QString());
  ASSERT_EQ(dialogs.shown.size(), 3u);
  EXPECT_EQ(dialogs.shown[0].text, u(u"コピー先のフォルダ＜C:\\A.AVI"));
  EXPECT_EQ(dialogs.shown[0].defaultText, "C:\\");  // a root keeps its backslash
  EXPECT_EQ(dialogs.shown[1].defaultText, "C:\\CLIP");
  // C:\NONE does not exist, so the dialog gets no start folder.
  EXPECT_EQ(dialogs.shown[2].defaultText, QString());
}

TEST_F(SystemTest, MemoFrameIsCreatedOnceAndOpenedEveryTime) {
  const QString cwd = QDir::currentPath();
  // The memo is created in the current folder, which therefore has to lie on a drive of the table.
  QDir::setCurrent(box.mkdir("drive_C/cat"));
  const QString memo = host('C', "cat/QUORVIX_Memo.txt");
  Open_Memo();
  EXPECT_EQ(recorder.runs(1).value(0), (QStringList{"edit", "1", memo}));
  const QByteArray created = box.read("drive_C/cat/QUORVIX_Memo.txt");
  // Stands for the user's own notes; the second call must open the file without writing the frame
  // again.
  box.write("drive_C/cat/QUORVIX_Memo.txt", created + "user text");
  Open_Memo();
  EXPECT_EQ(recorder.runs(2).value(1), (QStringList{"edit", "1", memo}));
  QDir::setCurrent(cwd);

  EXPECT_EQ(box.read("drive_C/cat/QUORVIX_Memo.txt"), created + "user text");
  QStringList lines = platform::codepage::fromCp932(created).split("\r\n");
  // The file ends in CR LF, so the split leaves an empty last piece; it is removed before the 13
  // lines of the frame are counted.
  ASSERT_EQ(lines.takeLast(), QString());
  ASSERT_EQ(lines.size(), 13);
  EXPECT_EQ(lines[0], u(u"┌────────────────────┐"));
  EXPECT_EQ(lines[1], u(u"│○　　　　　　　メモ　　　　　　　　　○│"));
  EXPECT_EQ(lines[12], u(u"└────────────────────┘"));
  for (const QString& line : lines) {
    // Width is counted in code page bytes: 22 full-width characters of two bytes each make 44.
    EXPECT_EQ(platform::codepage::byteLength(line), 44) << line.toStdString();  // a rectangle
    EXPECT_FALSE(line.contains('?'));  // every character exists in the code page
  }
}
