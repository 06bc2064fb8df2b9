// Settings files and path utilities.
#include "common/File_Manage.h"
#include "platform/dialogs.h"

#include "drive_sandbox.h"

#include <QFileInfo>

using namespace common;
using drivetest::u;
using platform::ProgramEnded;
using platform::dialogs::ScriptedDialogs;

namespace {

// Checks the settings-file and path functions against real files in a sandbox folder. SetUp makes
// that folder the root of C:, so a file written through `box` is reached by the functions as
// C:\..., the form `win` builds. E: and F: are listed as further fixed drives with serials of
// their own. Messages and input questions go to `dialogs`, so a test can script the answers and
// then check what was shown, in order.
class Settings : public drivetest::DriveSandbox {
 protected:
  ScriptedDialogs dialogs;
  void SetUp() override {
    insert('C');
    // The serials matter to the path setting tests: 0C0C0C0C is stored with a path on C:, and
    // FFFF0002 leads back to F:.
    setTable(QString("[C]\r\nFolder=%1\r\nSerial=0C0C0C0C\r\n").arg(box.path()) +
             driveSection('E', "FIX", "EEEE0001") + driveSection('F', "FIX", "FFFF0002"));
  }
  // Windows path of a sandbox file (the sandbox is C:'s root).
  QString win(const QString& relative) { return "C:\\" + QString(relative).replace('/', '\\'); }
};

TEST_F(Settings, IniReadCutsAndWarnsAsAsked) {
  box.write("s.ini", "[s]\r\nempty=\r\nlong=" + QByteArray(300, 'x') + "\r\nk=v\r\n");
  EXPECT_EQ(INI_Read(win("s.ini"), "s", "k", 1), "v");
  // File, section and key are all found regardless of case, and the 300-character value comes back
  // cut to 248.
  EXPECT_EQ(INI_Read(win("S.INI"), "S", "LONG"), QString(248, 'x'));
  // The last argument chooses the reaction to a missing value: 0 stays silent, 1 shows a message
  // and returns an empty text, 2 shows a message and ends the program.
  EXPECT_EQ(INI_Read(win("s.ini"), "s", "empty", 0), "");
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(INI_Read(win("s.ini"), "s", "empty", 1), "");
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, u(u"｢C:\\s.ini｣ｾｸｼｮﾝ｢s｣ｱｲﾃﾑ｢empty｣が未設定です。"));
  EXPECT_EQ(dialogs.shown[0].title, "INI_Read");
  EXPECT_THROW(INI_Read(win("none.ini"), "s", "k", 2), ProgramEnded);
  EXPECT_EQ(dialogs.shown.size(), 2u);
}

TEST_F(Settings, ProgramSettingsFileLivesBesideTheProgram) {
  // The leading blank reaches the file as written; it is lost only on reading.
  App_INI_Write("Volume", " 50");
  EXPECT_EQ(App_INI_File(), win("prog/QUORVIX.ini"));
  EXPECT_EQ(box.read("prog/QUORVIX.ini"), QByteArray("[QUORVIX]\r\nVolume= 50\r\n"));
  EXPECT_EQ(App_INI_Read("volume"), "50");  // the profile reader trims
  INI_Write(win("prog/QUORVIX.ini"), "QUORVIX", "Volume", "");
  EXPECT_EQ(App_INI_Read("Volume"), "");
}

TEST_F(Settings, TextIniReadStopsAtTheNextSection) {
  // The text reader works on code page 932 bytes, so the full-width section name must be encoded
  // that way to be matched with "B".
  box.write("d.ini", platform::codepage::toCp932(
                         u(u"[a]\r\nk=1\r\n\r\n[ｂ]\r\nx= spaced \r\n[c]\r\nk=3\r\ny=4\r\n")));
  EXPECT_EQ(INI_Read_Text(win("d.ini"), "a", "K", 0), "1");
  EXPECT_EQ(INI_Read_Text(win("d.ini"), "B", "x", 0), " spaced ");  // no trimming; width folded
  EXPECT_EQ(INI_Read_Text(win("d.ini"), "a", "y", 0), "");       // y lives in a later section
  EXPECT_TRUE(dialogs.shown.empty());
  // With 1, a missing item and a missing file each give their own message, yet both calls return
  // an empty text.
  EXPECT_EQ(INI_Read_Text(win("d.ini"), "a", "y", 1), "");
  EXPECT_EQ(INI_Read_Text(win("none.ini"), "a", "y", 1), "");
  EXPECT_EQ(dialogs.texts(), (QStringList{u(u"｢C:\\d.ini｣ｾｸｼｮﾝ[a]ｱｲﾃﾑ｢y｣が未設定です。"),
                                          u(u"INIﾌｧｲﾙC:\\none.iniがありません。")}));
}

TEST_F(Settings, TextIniWriteTable) {
  struct Row {
    int line;
    const char* before;  // nullptr: no file
    const char* section;
    const char* key;
    const char* after;
  };
  // Row 4 puts the new key directly before the next header, so after the blank line. Row 5 also
  // takes over the caller's spelling, K becoming k, and leaves the duplicate alone. Row 6 must
  // pass over the same key in [s]. Row 7 shows that bare LF line ends become CRLF.
  const Row rows[] = {
      {1, nullptr, "s", "k", "[s]\r\nk=v\r\n"},
      {2, "[t]\r\na=1\r\n", "s", "k", "[t]\r\na=1\r\n[s]\r\nk=v\r\n"},           // new section
      {3, "[t]\r\na=1\r\n[s]\r\nb=2\r\n", "s", "k", "[t]\r\na=1\r\n[s]\r\nb=2\r\nk=v\r\n"},
      {4, "[s]\r\nb=2\r\n\r\n[t]\r\n", "s", "k", "[s]\r\nb=2\r\n\r\nk=v\r\n[t]\r\n"},  // before next
      {5, "[S]\r\nK=old\r\nk=dup\r\n", "s", "k", "[S]\r\nk=v\r\nk=dup\r\n"},      // first one only
      {6, "[s]\r\nk=1\r\n[t]\r\nk=2\r\n", "t", "K", "[s]\r\nk=1\r\n[t]\r\nK=v\r\n"},
      {7, "[s]\nk=lf\n", "s", "k", "[s]\r\nk=v\r\n"},
  };
  for (const Row& r : rows) {
    // Both files go before each row; otherwise row 1 would find a settings file, and a backup from
    // the row before could be taken for this one's.
    QFile::remove(box.file("t.ini"));
    QFile::remove(box.file("t.Bak"));
    if (r.before) box.write("t.ini", r.before);
    INI_Write_Text(win("t.ini"), r.section, r.key, "v");
    EXPECT_EQ(box.read("t.ini"), QByteArray(r.after)) << "row " << r.line;
    // The previous content stays in the backup copy.
    EXPECT_EQ(box.read("t.Bak"), r.before ? QByteArray(r.before) : QByteArray()) << "row " << r.line;
  }
}

TEST_F(Settings, TextIniWriteWithoutBackupLeavesTheFile) {
  box.write("t.ini", "[s]\r\nk=1\r\n");
  box.mkdir("t.Bak");  // a folder in the way: no backup can be made
  INI_Write_Text(win("t.ini"), "s", "k", "2");
  // The file is changed only once its backup exists, so the old value 1 must still be there.
  EXPECT_EQ(box.read("t.ini"), QByteArray("[s]\r\nk=1\r\n"));
}

TEST_F(Settings, PathPartsTable) {
  struct Row {
    const char16_t* path;
    const char16_t* dir;
    const char16_t* name;
    const char16_t* ext;
    const char16_t* base;
  };
  // The folder part has no backslash at its end, even for the root, and a drive's colon separates
  // like a backslash: "C:name" splits into "C:" and "name". The extension starts after the last
  // full stop of the name alone, so name.tar.gz gives "gz" and "name.tar".
  const Row rows[] = {
      {u"C:\\AVI\\a.avi", u"C:\\AVI", u"a.avi", u"avi", u"a"},
      {u"C:\\a.avi", u"C:", u"a.avi", u"avi", u"a"},
      {u"C:", u"C:", u"", u"", u""},
      {u"C:name", u"C:", u"name", u"", u"name"},
      {u"name.tar.gz", u"", u"name.tar.gz", u"gz", u"name.tar"},
      {u"C:\\A.B\\file", u"C:\\A.B", u"file", u"", u"file"},  // the folder's full stop is not the file's
      {u"C:a.b", u"C:", u"a.b", u"b", u"a"},
      {u"C:\\表示\\動画.AVI", u"C:\\表示", u"動画.AVI", u"AVI", u"動画"},
  };
  for (const Row& r : rows) {
    const QString p = u(r.path);
    // The selector is passed once in upper and once in lower case; both must be accepted.
    EXPECT_EQ(Get_Dir_or_Name(p, "D"), u(r.dir)) << p.toStdString();
    EXPECT_EQ(Get_Dir_or_Name(p, "f"), u(r.name)) << p.toStdString();
    EXPECT_EQ(Get_Ext(p), u(r.ext)) << p.toStdString();
    EXPECT_EQ(Get_Base_Name(p), u(r.base)) << p.toStdString();
  }
  // A video without an extension gets its info file beside it, never in the parent folder.
  EXPECT_EQ(Get_Chg_Filename_Ext(u(u"C:\\A.B\\file"), "txt"), u(u"C:\\A.B\\file.txt"));
  // Cutting at the last full stop of the whole path would give C:\a.txt here.
  EXPECT_EQ(Get_Chg_Filename_Ext(u(u"C:\\a.b\\movie"), "txt"), u(u"C:\\a.b\\movie.txt"));
  EXPECT_EQ(Get_Chg_Filename_Ext(u(u"C:a"), "txt"), u(u"C:a.txt"));
  EXPECT_EQ(Get_Chg_Filename_Ext(u(u"C:\\AVI\\a.avi"), "txt"), u(u"C:\\AVI\\a.txt"));
  EXPECT_EQ(Get_Chg_Filename_Ext(u(u"C:\\AVI\\a"), "bmp"), u(u"C:\\AVI\\a.bmp"));
  // "-" strips even the root's backslash, "+" adds one only where it is lacking, and another
  // option returns the path unchanged without a message.
  EXPECT_EQ(Tail_Backslash(u(u"C:\\"), "-"), "C:");
  EXPECT_EQ(Tail_Backslash(u(u"C:\\AVI"), "+"), u(u"C:\\AVI\\"));
  EXPECT_EQ(Tail_Backslash(u(u"C:\\AVI\\"), "+"), u(u"C:\\AVI\\"));
  EXPECT_EQ(Tail_Backslash("", "+"), u(u"\\"));
  EXPECT_EQ(Tail_Backslash(u(u"C:\\AVI\\"), "x"), u(u"C:\\AVI\\"));
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Settings, CallerErrorsAreReported) {
  // A wrong selector is reported but the run goes on with an empty result, whereas a wrong
  // extension below ends the program.
  EXPECT_EQ(Get_Dir_or_Name(u(u"C:\\a"), "X"), "");
  EXPECT_EQ(dialogs.texts(), QStringList{"Error Get_Dir_or_Name$/X"});
  // The extension is given without its full stop and may not contain a path separator.
  for (const char* bad : {".txt", "a\\b", "a/b"}) {
    EXPECT_THROW(Get_Chg_Filename_Ext("C:\\a.avi", bad), ProgramEnded) << bad;
    EXPECT_EQ(dialogs.shown.back().text, u(u"拡張子指定ｴﾗｰ『") + bad + u(u"』"));
    EXPECT_EQ(dialogs.shown.back().title, "Get_Chg_Filename_Ext$");
  }
}

TEST_F(Settings, PathNameCheckTable) {
  // Kind "P" wants a listed drive letter, a colon and a backslash; E: passes although only C: was
  // inserted. Kind "F" is a bare name, so half-width separators and colons fail while their
  // full-width forms are ordinary characters.
  const struct {
    const char16_t* text;
    const char* kind;
    bool valid;
  } rows[] = {
      {u"C:\\AVI", "P", true},       {u"e:\\", "P", true},          {u"C:\\ＡＢ：Ｃ", "P", true},
      {u"Z:\\AVI", "P", false},      {u"C:", "P", false},           {u"C:/AVI", "P", false},
      {u"CC\\AVI", "P", false},      {u"C:\\A*", "P", false},       {u"C:\\A?", "P", false},
      {u"", "P", false},             {u"a.avi", "F", true},         {u"a:b.avi", "F", false},
      {u"a\\b", "F", false},         {u"a／ｂ：ｃ", "F", true},     {u"a/b", "F", false},
      {u"<a|b>", "F", true},
  };
  for (const auto& r : rows)
    EXPECT_EQ(Check_Path_Name(u(r.text), r.kind), r.valid) << u(r.text).toStdString();
}

TEST_F(Settings, ShortAndLongNamesOfFiles) {
  box.write("Video Clips/My holiday movie.avi", "x");
  const QString longPath = win("Video Clips/My holiday movie.avi");
  const QString shortPath = Get_Short_Name(longPath);
  // An empty result would pass the check for blanks below, so the test stops here instead.
  ASSERT_FALSE(shortPath.isEmpty());
  EXPECT_FALSE(shortPath.contains(' '));
  EXPECT_TRUE(File_Exists(shortPath));
  EXPECT_EQ(Get_Long_Name(shortPath), longPath);
  // Both conversions look at the disk: a path that does not exist gives an empty text.
  EXPECT_EQ(Get_Short_Name(win("Video Clips/none.avi")), "");
  EXPECT_EQ(Get_Long_Name(win("VIDEOC~9/none.avi")), "");
  // A short form over 49 bytes does not fit the system's buffer.
  const QString deep = "aaaaaaaa/bbbbbbbb/cccccccc/dddddddd/eeeeeeee/f.avi";
  box.write(deep, "x");
  EXPECT_EQ(Get_Short_Name(win(deep)), "");
  // A path whose parts are already short, 20 bytes here, comes back as it is.
  EXPECT_EQ(Get_Short_Name(win("aaaaaaaa/bbbbbbbb")), win("aaaaaaaa/bbbbbbbb"));
}

TEST_F(Settings, CopyAsExtMakesABackupCopy) {
  box.write("list.ini", "content");
  // An older backup must be replaced, not block the copy.
  box.write("list.Bak", "old backup");
  EXPECT_EQ(Copy_As_Ext(win("list.ini"), "Bak"), win("list.Bak"));
  EXPECT_EQ(box.read("list.Bak"), QByteArray("content"));
  EXPECT_EQ(Copy_As_Ext(win("none.ini"), "Bak"), "");
  EXPECT_FALSE(QFileInfo::exists(box.file("none.Bak")));
  // A file that already has the extension is not deleted as its own old copy.
  EXPECT_EQ(Copy_As_Ext(win("LIST.BAK"), "Bak"), "");
  EXPECT_EQ(box.read("list.Bak"), QByteArray("content"));
}

TEST_F(Settings, PathSettingAsksUntilValidAndRemembersTheDisk) {
  // The first answer fails the path check and brings the question up again; the second lacks the
  // final backslash, which the result and the stored setting both have.
  dialogs.inputAnswers = {QString("no path"), u(u"C:\\Catalog\\Sub")};
  EXPECT_EQ(Get_Path_Setting(u(u"ｶﾀﾛｸﾞ"), "C:\\x", "prompt", "title", 1), u(u"C:\\Catalog\\Sub\\"));
  // The accepted folder did not exist before; asking for the path creates it.
  EXPECT_TRUE(QFileInfo(box.file("Catalog/Sub")).isDir());
  EXPECT_EQ(dialogs.texts(), (QStringList{"prompt", u(u"パス名として不適切です。"), "prompt"}));
  EXPECT_EQ(App_INI_Read(u(u"ｶﾀﾛｸﾞPath")), u(u"C:\\Catalog\\Sub\\"));
  EXPECT_EQ(App_INI_Read(u(u"ｶﾀﾛｸﾞDrive")), "0C0C0C0C");
  // Asked again, the kept path is used without a question.
  EXPECT_EQ(Get_Path_Setting(u(u"ｶﾀﾛｸﾞ"), "", "prompt", "title", 0), u(u"C:\\Catalog\\Sub\\"));
  EXPECT_EQ(dialogs.shown.size(), 3u);
}

TEST_F(Settings, PathSettingFollowsItsDiskToAnotherLetter) {
  // E: is present too, so the stored letter still names a drive and only the serial shows that the
  // path belongs elsewhere.
  insert('E');
  box.mkdir("drive_F/CAT");
  App_INI_Write("XPath", u(u"E:\\CAT\\"));
  App_INI_Write("XDrive", "FFFF0002");  // the disk that held the folder is now F:
  EXPECT_EQ(Get_Path_Setting("X", "", "p", "t", 0), u(u"F:\\CAT\\"));
  // The corrected letter is written back to the settings.
  EXPECT_EQ(App_INI_Read("XPath"), u(u"F:\\CAT\\"));
}

TEST_F(Settings, PathSettingWithoutAnswer) {
  // A missing answer and a null text both count as no path: with 0 the caller gets an empty text,
  // with 2 a message naming the setting is shown and the program ends.
  dialogs.inputAnswers = {std::nullopt};
  EXPECT_EQ(Get_Path_Setting("X", "", "p", "t", 0), "");
  dialogs.inputAnswers = {QString()};
  EXPECT_THROW(Get_Path_Setting("X", "", "p", "t", 2), ProgramEnded);
  EXPECT_EQ(dialogs.shown.back().text, u(u"Xﾊﾟｽが指定されませんでした。"));
}

}  // namespace
