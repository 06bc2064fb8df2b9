// File operations on sandbox drives.
#include "common/File_Manage.h"
#include "platform/dialogs.h"
#include "platform/fileop.h"
#include "platform/files.h"
#include "platform/paths.h"

#include "drive_sandbox.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <csignal>
#include <functional>
#include <fcntl.h>
#include <unistd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace common;
using drivetest::u;
using platform::ProgramEnded;
using platform::dialogs::IdNo;
using platform::dialogs::IdYes;
using platform::dialogs::ScriptedDialogs;
namespace files = platform::files;

namespace {

class Files : public drivetest::DriveSandbox {
 protected:
  ScriptedDialogs dialogs;
  TextWorkList list;
  void SetUp() override {
    insert('C');
    setTable(driveSection('C', "FIX") + driveSection('E', "REMOVE"));
  }
  bool exists(const QString& relative) { return QFileInfo::exists(host('C', relative)); }
  // The tree F with sub-folders A (holding A1) and B, and a few files.
  void makeTree() {
    write('C', "F/A/A1/deep.avi");
    write('C', "F/A/a.AVI");
    write('C', "F/B/README");
    write('C', "F/top.avi");
    write('C', "F/.hidden.avi");
  }
};

TEST_F(Files, ExistenceTests) {
  write('C', "AVI/Clip.avi");
  box.mkdir("drive_C/Empty");
  insert('E');
  const struct {
    const char16_t* path;
    bool path_, file, dir;
  } rows[] = {
      {u"C:\\AVI\\clip.AVI", true, true, false},
      {u"C:\\AVI", true, false, true},
      {u"C:\\AVI\\", true, false, true},
      {u"C:\\avi\\*.avi", false, false, false},  // a name, never a pattern
      {u"C:\\AVI\\*.mpg", false, false, false},
      {u"C:\\Empty", true, false, true},      // a folder lists "." even when empty
      {u"C:\\", true, false, true},
      {u"E:\\", true, false, false},          // an empty removable root lists nothing
      {u"AVI\\Clip.avi", false, false, false},  // relative: no drive
      {u"Z:\\AVI", false, false, false},
      {u"", false, false, false},
  };
  for (const auto& r : rows) {
    const QString p = u(r.path);
    EXPECT_EQ(Path_Exists(p), r.path_) << p.toStdString();
    EXPECT_EQ(File_Exists(p), r.file) << p.toStdString();
    EXPECT_EQ(Dir_Exists(p), r.dir) << p.toStdString();
  }
  write('E', "x");
  EXPECT_TRUE(Dir_Exists("E:\\"));
  EXPECT_FALSE(Dir_Exists("AVI"));
}

TEST_F(Files, DeletingFiles) {
  write('C', "D/a.avi");
  write('C', "D/b.AVI");
  write('C', "D/c.txt");
  box.mkdir("drive_C/D/sub.avi");
  EXPECT_FALSE(Delete_File("C:\\D\\*.avi"));  // no file is named "*.avi"
  EXPECT_TRUE(exists("D/a.avi") && exists("D/b.AVI"));
  EXPECT_TRUE(Delete_File("C:\\D\\a.avi"));
  EXPECT_TRUE(Delete_File("C:\\D\\B.avi"));  // found without regard to case
  EXPECT_FALSE(exists("D/a.avi") || exists("D/b.AVI"));
  EXPECT_TRUE(exists("D/c.txt") && exists("D/sub.avi"));
  EXPECT_FALSE(Delete_File("C:\\D\\a.avi"));
  EXPECT_FALSE(Delete_File("C:\\D\\sub.avi"));  // folders are not deleted
  EXPECT_TRUE(Kill_File("c:\\d\\C.TXT"));
  EXPECT_FALSE(exists("D/c.txt"));
  EXPECT_FALSE(Kill_File("C:\\D\\c.txt"));
  EXPECT_FALSE(Kill_File("C:\\D\\sub.avi"));
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Files, ReadOnlyFiles) {
  auto readOnly = [&](const QString& relative) {
    const QString h = write('C', relative, "data");
    QFile::setPermissions(h, QFile::ReadOwner | QFile::ReadGroup);
    return h;
  };
  readOnly("R/a.avi");
  write('C', "R/b.avi");
  EXPECT_TRUE(files::isReadOnly(host('C', "R/a.avi")));
  EXPECT_TRUE(Delete_File("C:\\R\\a.avi"));   // a single file has its attributes cleared first
  EXPECT_FALSE(exists("R/a.avi"));
  readOnly("R/c.avi");
  EXPECT_TRUE(Kill_File("C:\\R\\c.avi"));
  EXPECT_FALSE(exists("R/c.avi"));
  const QString d = readOnly("R/d.avi");
  const QDateTime before = QFileInfo(d).lastModified();
  Set_File_Time("C:\\R\\d.avi", "2001/02/03 04:05:06");  // cannot be opened for writing
  EXPECT_EQ(QFileInfo(d).lastModified(), before);
  // Del_Dir takes read-only files and write-protected folders.
  readOnly("R/sub/e.avi");
  QFile::setPermissions(host('C', "R/sub"), QFile::ReadOwner | QFile::ExeOwner);
  EXPECT_TRUE(Del_Dir(list, "C:\\R", 1));
  EXPECT_FALSE(exists("R"));
}

TEST(SandBox, GoesWithEverythingItHolds) {
  const QString outside = QDir::tempPath() + "/qo-outside-" + QString::number(::getpid());
  ASSERT_TRUE(QFile(outside).open(QIODevice::WriteOnly));
  QString path;
  {
    testsupport::SandBoxDir sandbox;
    path = sandbox.path();
    const QByteArray root = QFile::encodeName(path);
    // CP932 names (no UTF-8), a link out of the sandbox, a folder without permissions.
    const QByteArray cp932 = root + "/\x83N\x83\x8a\x83" "b\x83v";
    ASSERT_EQ(::mkdir(cp932.constData(), 0755), 0);
    const int fd = ::open((cp932 + "/\x93\xfa\x96{.avi").constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(), (cp932 + "/link").constData()), 0);
    ASSERT_EQ(::mkdir((root + "/locked").constData(), 0755), 0);
    ASSERT_EQ(::mkdir((root + "/locked/inner").constData(), 0755), 0);
    ASSERT_EQ(::chmod((root + "/locked").constData(), 0), 0);
    sandbox.write("plain/a.txt", "x");
  }
  struct stat st {};
  EXPECT_NE(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString() << " is left behind";
  EXPECT_TRUE(QFileInfo::exists(outside)) << "the link was followed";
  QFile::remove(outside);
}

TEST_F(Files, DeletingOneNameOfSharedDataKeepsTheOtherNamesPermissions) {
  // Each way of deleting a file, on one name of a read-only file with a second name.
  const struct {
    const char* name;
    std::function<bool(const QString&)> remove;
  } ways[] = {
      {"Delete_File", [](const QString& p) { return Delete_File(p); }},
      {"Kill_File", [](const QString& p) { return Kill_File(p); }},
      {"Move_Files", [](const QString& p) { Move_Files(p, "C:\\Moved\\"); return true; }},
  };
  box.mkdir("drive_C/Moved");
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    const QString a = write('C', "H/a.avi", "shared"), b = host('C', "H/b.avi");
    ASSERT_EQ(::link(QFile::encodeName(a).constData(), QFile::encodeName(b).constData()), 0);
    QFile::setPermissions(a, QFile::ReadOwner | QFile::ReadGroup);
    EXPECT_TRUE(way.remove("C:\\H\\a.avi"));
    EXPECT_FALSE(exists("H/a.avi"));
    EXPECT_TRUE(files::isReadOnly(b)) << "the other name's data lost its read-only bit";
    QFile::setPermissions(b, QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(b);
  }
}

QByteArray contents(const QString& host) {
  QFile f(host);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList allEntries(const QString& hostDir) {
  return QDir(hostDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                 QDir::Name);
}

// A save through a symbolic link replaces the file it leads to (the settings and info files
// of a user who keeps them elsewhere); a link that leads nowhere is refused, nothing made.
TEST_F(Files, SavesGoThroughSymbolicLinks) {
  const QString real = write('C', "keep/real.ini", "[S]\r\nold=1\r\n");
  const QString link = host('C', "cat/ORBELLE.ini");
  QDir().mkpath(host('C', "cat"));
  ASSERT_TRUE(QFile::link("../keep/real.ini", link));
  ASSERT_TRUE(files::replaceFile(link, "[S]\r\nnew=2\r\n"));
  EXPECT_EQ(QFileInfo(link).symLinkTarget(), QFileInfo(real).absoluteFilePath());
  EXPECT_EQ(contents(real), "[S]\r\nnew=2\r\n");
  // Through the profile writer, as the programs save settings.
  ASSERT_TRUE(INI_Write_Text(QStringLiteral("C:\\cat\\ORBELLE.ini"), "S", "key", "v"));
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(contents(real), "[S]\r\nnew=2\r\nkey=v\r\n");
  // Beside the link, the profile writer's backup of what it held before.
  EXPECT_EQ(allEntries(host('C', "cat")), (QStringList{"ORBELLE.Bak", "ORBELLE.ini"}));
  EXPECT_EQ(contents(host('C', "cat/ORBELLE.Bak")), "[S]\r\nnew=2\r\n");
  EXPECT_EQ(allEntries(host('C', "keep")), QStringList{"real.ini"});

  const QString dangling = host('C', "cat/gone.ini");
  ASSERT_TRUE(QFile::link(host('C', "nowhere/gone.ini"), dangling));
  EXPECT_FALSE(files::replaceFile(dangling, "x"));
  EXPECT_TRUE(QFileInfo(dangling).isSymLink());
  EXPECT_FALSE(QFileInfo::exists(host('C', "nowhere")));
  EXPECT_EQ(allEntries(host('C', "cat")), (QStringList{"ORBELLE.Bak", "ORBELLE.ini", "gone.ini"}));
}

// What a killed write leaves is removed by the next write into that folder once its process
// has gone; names that only look alike, a live process's file and links stay.
TEST_F(Files, LeftoversOfKilledWritesGoOnTheNextWrite) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ::waitpid(child, nullptr, 0);  // its id now names no process
  const QString dead = QString::number(child), live = QString::number(::getppid());
  struct Row {
    QString name;
    bool removed;
    qint64 ageSeconds = 0;
  } rows[] = {
      {".clip.txt.partial-" + dead, true},
      {".ORBELLE.ini.partial-" + dead + ".aB3xY9", true},
      {".Disk_Ent.ini.Qw12Er", true, 2 * 3600},  // an earlier version's temp name, long untouched
      {".clip.txt.partial-" + live, false},      // its process still runs
      {".clip.txt.partial-" + live + ".aB3xY9", false},
      {".Disk_Ent.ini.Qw12Er2", false, 2 * 3600},  // not six characters
      {".notes.doc.Qw12Er", false, 2 * 3600},      // not a kind of file we replace
      {".Disk_Ent.ini.Zx98Cv", false},             // could be a write going on now
      {".clip.txt.partial-0" + dead, false},       // no leading zeros in a process id
      {".clip.txt.partial-" + dead + "x", false},
      {"clip.txt.partial-" + dead, false},         // not hidden
      {".bashrc.backup", false, 2 * 3600},
  };
  for (const Row& r : rows) {
    const QString path = write('C', "F/" + r.name, r.name.toUtf8());
    if (r.ageSeconds) {
      ASSERT_TRUE(files::setModified(path, QDateTime::currentDateTime().addSecs(-r.ageSeconds)));
    }
  }
  ASSERT_TRUE(QFile::link("clip.txt", host('C', "F/.link.partial-" + dead)));
  QDir().mkpath(host('C', "F/.dir.partial-" + dead));
  ASSERT_TRUE(files::replaceFile(host('C', "F/clip.txt"), "new\r\n"));
  QStringList expected{"clip.txt", ".link.partial-" + dead, ".dir.partial-" + dead};
  for (const Row& r : rows) {
    if (!r.removed) {
      expected << r.name;
      EXPECT_EQ(contents(host('C', "F/" + r.name)), r.name.toUtf8()) << r.name.toStdString();
    }
  }
  expected.sort();
  QStringList left = allEntries(host('C', "F"));
  left.sort();
  EXPECT_EQ(left, expected);
  EXPECT_EQ(contents(host('C', "F/clip.txt")), "new\r\n");
}

TEST_F(Files, MakeDirCreatesEveryLevel) {
  box.mkdir("drive_C/Have");
  Make_Dir("C:\\have\\B\\C");
  EXPECT_TRUE(QFileInfo(host('C', "Have/B/C")).isDir());
  EXPECT_FALSE(exists("have"));  // the existing level is found without regard to case
  Make_Dir("C:\\Have\\B\\C\\");   // all levels there: nothing happens, nothing is shown
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Files, MoveFilesCarriesUpperCaseNames) {
  write('C', "S/one.avi", "1");
  write('C', "S/Two.Avi", "2");
  write('C', "S/keep.txt");
  write('C', "S/.dot.avi");
  box.mkdir("drive_C/T");
  Move_Files("C:\\S\\*.avi", "C:\\T");
  EXPECT_EQ(box.read("drive_C/T/ONE.AVI"), "1");
  EXPECT_EQ(box.read("drive_C/T/TWO.AVI"), "2");
  EXPECT_FALSE(exists("S/one.avi") || exists("S/Two.Avi"));
  EXPECT_TRUE(exists("S/keep.txt") && exists("S/.dot.avi"));
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Files, MoveFilesIntoTheSameFolderKeepsTheFiles) {
  write('C', "S/one.avi", "1");
  Move_Files("C:\\S\\*.avi", "c:\\s");
  EXPECT_EQ(box.read("drive_C/S/one.avi"), "1");
  EXPECT_EQ(dialogs.texts(), QStringList{u(u"『C:\\S\\ONE.AVI』の移動はできませんでした")});
}

// Each match of the pattern is moved by its own name: "a*.avi" is a name here, and of "Clip"
// and "clip" (one upper-case target) the first is moved and the second stays, said in words.
TEST_F(Files, MoveFilesTakesEachMatchByItsOwnName) {
  write('C', "S/a*.avi", "star");
  write('C', "S/ab.avi", "ab");
  write('C', "S/Clip.avi", "big");
  write('C', "S/clip.avi", "small");
  box.mkdir("drive_C/T");
  Move_Files("C:\\S\\*.avi", "C:\\T");
  EXPECT_EQ(box.read("drive_C/T/A*.AVI"), "star");
  EXPECT_EQ(box.read("drive_C/T/AB.AVI"), "ab");
  EXPECT_EQ(box.read("drive_C/T/CLIP.AVI"), "big");
  EXPECT_EQ(box.read("drive_C/S/clip.avi"), "small");
  EXPECT_FALSE(exists("S/a*.avi") || exists("S/ab.avi") || exists("S/Clip.avi"));
  EXPECT_EQ(dialogs.texts(), QStringList{u(u"『C:\\S\\CLIP.AVI』の移動はできませんでした")});
}

// Names a Windows path cannot carry are left out of listings, reported readably, and have no
// Windows path; what a path names is reached literally.
TEST_F(Files, NamesAWindowsPathCannotCarryAreLeftOut) {
  const QByteArray folder = QFile::encodeName(host('C', "N"));
  box.mkdir("drive_C/N");
  const struct {
    QByteArray raw;
    const char16_t* shown;  // nullptr: listed
  } rows[] = {
      {"x\\..\\..\\victim.avi", u"x\\..\\..\\victim.avi"},
      {"..\\up.avi", u"..\\up.avi"},
      {"line\nbreak.avi", u"line^Jbreak.avi"},
      {"cr\r.avi", u"cr^M.avi"},
      {"\x83\x4e.avi", u"\\x83N.avi"},
      {"*.avi", nullptr},
      {"?.avi", nullptr},
      {"[a].avi", nullptr},
      {"a:b.avi", nullptr},
      {"\xe8\xa1\xa8.avi", nullptr},  // UTF-8 that decodes
  };
  for (const auto& r : rows) {
    const int fd = ::open((folder + '/' + r.raw).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
  }
  QStringList leftOut;
  QStringList listed;
  for (const files::Entry& e : files::search(host('C', "N"), "*.avi", &leftOut)) listed << e.name;
  for (const auto& r : rows) {
    const QString name = QFile::decodeName(r.raw);
    SCOPED_TRACE(name.toStdString());
    const QString windows = platform::paths::toWindows(QFile::decodeName(folder + '/' + r.raw));
    if (r.shown) {
      EXPECT_TRUE(leftOut.contains(QString::fromUtf16(r.shown))) << leftOut.join('|').toStdString();
      EXPECT_FALSE(listed.contains(name));
      EXPECT_EQ(windows, u(u""));
      continue;
    }
    EXPECT_TRUE(listed.contains(name));
    EXPECT_EQ(windows, u(u"C:\\N\\") + name);
    EXPECT_EQ(platform::paths::toHost(windows), QFile::decodeName(folder + '/' + r.raw));
    EXPECT_TRUE(Path_Exists(windows));
  }
  EXPECT_EQ(leftOut.size(), 5);
  // A control character in a Windows path names nothing.
  EXPECT_EQ(platform::paths::toHost(u(u"C:\\N\\line\nbreak.avi")), u(u""));
  // "*" in a path is a character: nothing is found for a name no file has.
  EXPECT_FALSE(Path_Exists(u(u"C:\\N\\*b.avi")));
  EXPECT_FALSE(Delete_File(u(u"C:\\N\\*b.avi")));
  EXPECT_TRUE(Delete_File(u(u"C:\\N\\*.avi")));
  int left = 0;
  for (const auto& r : rows) left += ::access((folder + '/' + r.raw).constData(), F_OK) == 0 ? 1 : 0;
  EXPECT_EQ(left, int(std::size(rows)) - 1);
  EXPECT_NE(::access((folder + "/*.avi").constData(), F_OK), 0);
}

TEST_F(Files, MoveFilesStopsAtTheSixthFailure) {
  for (int i = 1; i <= 7; ++i) write('C', QString("S/f%1.avi").arg(i));
  Move_Files("C:\\S\\*.avi", "C:\\NoSuchFolder\\");
  QStringList expected;
  for (int i = 1; i <= 5; ++i) expected << u(u"『C:\\S\\F") + QString::number(i) + u(u".AVI』の移動はできませんでした");
  expected << u(u"移動処理はここで中止します。");
  EXPECT_EQ(dialogs.texts(), expected);
  for (int i = 1; i <= 7; ++i) EXPECT_TRUE(exists(QString("S/f%1.avi").arg(i)));
}

TEST_F(Files, ListFilesOptions) {
  write('C', "L/clip.avi", QByteArray(1234, 'x'));
  write('C', "L/z.avi", "");
  write('C', "L/.hidden.avi");
  write('C', "L/pagefile.sys");
  box.mkdir("drive_C/L/dir.avi");
  Set_File_Time("C:\\L\\clip.avi", "2026/12/14 09:08:07");
  const struct {
    int options;
    QString first;
  } rows[] = {
      {0, "clip.avi"},
      {1, "26/12/14 09:08:07clip.avi"},
      {2, "      1234 clip.avi"},
      {3, "26/12/14 09:08:07      1234 clip.avi"},
  };
  for (const auto& r : rows) {
    list.items = {"old"};
    List_Files(list, "C:\\L", "*.*", int16_t(r.options));
    ASSERT_EQ(list.ListCount(), 2) << r.options;
    EXPECT_EQ(list.List(0), r.first) << r.options;
  }
  List_Files(list, "C:\\L\\", "*.AVI", 2);
  EXPECT_EQ(list.items, (QStringList{"      1234 clip.avi", "         0 z.avi"}));
}

TEST_F(Files, SubFolderQueries) {
  makeTree();
  box.mkdir("drive_C/F/.git");
  list.items = {"kept"};
  EXPECT_EQ(List_Sub_Dirs(list, "C:\\F\\*.*"), 2);
  EXPECT_EQ(list.items, (QStringList{"kept", "A", "B"}));
  EXPECT_TRUE(Has_Sub_Dir("C:\\F"));
  EXPECT_FALSE(Has_Sub_Dir("C:\\F\\B"));
  EXPECT_FALSE(Has_Sub_Dir("C:\\missing"));
  EXPECT_EQ(Count_Dir_Entries("C:\\F"), 3);  // A, B, top.avi; names with "." first are hidden
  EXPECT_EQ(Count_Dir_Entries("C:\\missing"), 0);
}

TEST_F(Files, TreeListsKeepParentsBeforeChildren) {
  makeTree();
  Make_Dir_List(list, "C:\\F");
  EXPECT_EQ(list.items, (QStringList{u(u"C:\\F\\"), u(u"C:\\F\\B\\"), u(u"C:\\F\\A\\"),
                                     u(u"C:\\F\\A\\A1\\")}));
  EXPECT_EQ(Make_File_List(list, "C:\\F", "avi", 0), 3);
  EXPECT_EQ(list.items, (QStringList{u(u"C:\\F\\top.avi"), u(u"C:\\F\\A\\a.AVI"),
                                     u(u"C:\\F\\A\\A1\\deep.avi")}));
  EXPECT_EQ(Make_File_List(list, "C:\\F\\", "*", 1), 4);
  EXPECT_TRUE(list.items.contains(u(u"C:\\F\\B\\README")));
}

TEST_F(Files, LinksToFoldersAreListedAsFolders) {
  makeTree();
  write('C', "Outside/o.avi");
  write('C', "Other/p.avi");
  ASSERT_TRUE(QFile::link(host('C', "Outside"), host('C', "F/A/out")));       // out of the tree
  ASSERT_TRUE(QFile::link(host('C', "Outside"), host('C', "F/B/same")));      // the same folder again
  ASSERT_TRUE(QFile::link(host('C', "F/A"), host('C', "F/B/back")));          // inside the tree
  ASSERT_TRUE(QFile::link(host('C', "F"), host('C', "F/A/A1/up")));           // the top: a loop
  ASSERT_TRUE(QFile::link(host('C', "Other/p.avi"), host('C', "F/file.avi")));  // a file stays a file
  ASSERT_TRUE(QFile::link(host('C', "Gone"), host('C', "F/dangling.avi")));   // as does a dangling one

  Make_Dir_List(list, "C:\\F");
  const QStringList links{u(u"C:\\F\\A\\out\\"), u(u"C:\\F\\B\\same\\"), u(u"C:\\F\\B\\back\\"),
                          u(u"C:\\F\\A\\A1\\up\\")};
  for (const QString& l : links) EXPECT_TRUE(list.items.contains(l)) << l.toStdString();
  EXPECT_EQ(list.ListCount(), 4 + links.size());  // nothing below the links: no folder there

  EXPECT_EQ(Make_File_List(list, "C:\\F", "avi", 0), 6);
  QStringList files = list.items;
  files.sort();
  // The outside folder once, through the first link to it; the tree's own files once.
  EXPECT_EQ(files, (QStringList{u(u"C:\\F\\A\\A1\\deep.avi"), u(u"C:\\F\\A\\a.AVI"),
                                u(u"C:\\F\\A\\out\\o.avi"), u(u"C:\\F\\dangling.avi"),
                                u(u"C:\\F\\file.avi"), u(u"C:\\F\\top.avi")}));

  // Deleting the tree removes the links, not what they name.
  EXPECT_TRUE(Del_Dir(list, "C:\\F", 1));
  EXPECT_FALSE(exists("F"));
  EXPECT_TRUE(exists("Outside/o.avi"));
  EXPECT_TRUE(exists("Other/p.avi"));
}

TEST_F(Files, DelDirRemovesTheWholeTreeButNotWhatLinksPointTo) {
  makeTree();
  write('C', "F/A/.cache/thumb");  // hidden names go with the tree
  write('C', "Outside/precious.avi");
  ASSERT_TRUE(QFile::link(host('C', "Outside"), host('C', "F/A/link")));
  ASSERT_TRUE(QFile::link(host('C', "Outside/precious.avi"), host('C', "F/B/file-link.avi")));
  EXPECT_TRUE(Del_Dir(list, "C:\\F", 1));
  EXPECT_FALSE(exists("F"));
  EXPECT_TRUE(exists("Outside/precious.avi"));
  EXPECT_EQ(list.ListCount(), 0);
  EXPECT_TRUE(dialogs.shown.empty());
  // A folder that is itself a link: the link goes, the folder it names stays.
  ASSERT_TRUE(QFile::link(host('C', "Outside"), host('C', "Alias")));
  EXPECT_TRUE(Del_Dir(list, "C:\\Alias\\", 1));
  EXPECT_FALSE(QFileInfo(host('C', "Alias")).isSymLink());
  EXPECT_TRUE(exists("Outside/precious.avi"));
}

TEST_F(Files, DelDirReportsWhatItCouldNotRemove) {
  EXPECT_FALSE(Del_Dir(list, "C:\\Missing", 0));
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_FALSE(Del_Dir(list, "C:\\Missing", 1));
  EXPECT_EQ(dialogs.texts(), QStringList{u(u"『C:\\Missing』が消せませんでした。")});
}

TEST_F(Files, SortingWorkListsAreRefused) {
  struct SortedList : TextWorkList {
    bool Sorted() const override { return true; }
  } sorted;
  EXPECT_THROW(Make_Dir_List(sorted, "C:\\"), ProgramEnded);
  EXPECT_THROW(Del_Dir(sorted, "C:\\x", 1), ProgramEnded);
  EXPECT_EQ(dialogs.texts(), (QStringList{u(u"Make_Dir_ListのListBoxはｿｰﾄﾌﾟﾛﾊﾟﾃｨ=Falseのこと"),
                                          u(u"Del_DirのListBoxはｿｰﾄﾌﾟﾛﾊﾟﾃｨ=Falseのこと")}));
}

TEST_F(Files, SetFileTime) {
  write('C', "t.avi", "keep");
  Set_File_Time("C:\\T.AVI", "2001/02/03 04:05:06");
  EXPECT_EQ(QFileInfo(host('C', "t.avi")).lastModified(), QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));
  EXPECT_EQ(box.read("drive_C/t.avi"), "keep");
  Set_File_Time("C:\\t.avi", "99/12/31 23:59:59");
  EXPECT_EQ(QFileInfo(host('C', "t.avi")).lastModified().date(), QDate(1999, 12, 31));
  Set_File_Time("C:\\t.avi", "not a date");
  Set_File_Time("C:\\t.avi", "2001/02/30");
  EXPECT_EQ(QFileInfo(host('C', "t.avi")).lastModified().date(), QDate(1999, 12, 31));
  Set_File_Time("C:\\new.avi", "2020/01/01");  // created empty
  EXPECT_EQ(QFileInfo(host('C', "new.avi")).size(), 0);
  EXPECT_EQ(QFileInfo(host('C', "new.avi")).lastModified().date(), QDate(2020, 1, 1));
}

// ---- File_Copy_Anim and the job beneath it ----

TEST_F(Files, CopyAnimCopiesMovesRenamesAndDeletes) {
  write('C', "V/a.avi", "video");
  box.mkdir("drive_C/W");
  EXPECT_EQ(File_Copy_Anim(nullptr, "copy", "C:\\V\\a.avi", "C:\\W"), 0);
  EXPECT_EQ(box.read("drive_C/W/a.avi"), "video");
  EXPECT_EQ(File_Copy_Anim(nullptr, "RENAME", "C:\\W\\a.avi", "b.avi"), 0);
  EXPECT_TRUE(exists("W/b.avi") && !exists("W/a.avi"));
  EXPECT_EQ(File_Copy_Anim(nullptr, "Move", "C:\\W\\b.avi", "C:\\V\\c.avi"), 0);
  EXPECT_EQ(box.read("drive_C/V/c.avi"), "video");
  EXPECT_FALSE(exists("W/b.avi"));
  EXPECT_EQ(File_Copy_Anim(nullptr, "COPY", "C:\\V", "C:\\W\\V2"), 0);  // a whole folder
  EXPECT_EQ(box.read("drive_C/W/V2/c.avi"), "video");
  EXPECT_TRUE(dialogs.shown.empty());
  dialogs.messageAnswers = {IdYes};
  EXPECT_EQ(File_Copy_Anim(nullptr, "DELETE", "C:\\W\\V2", ""), 0);
  EXPECT_FALSE(exists("W/V2"));
  EXPECT_EQ(dialogs.texts(), QStringList{u(u"フォルダ「V2」とその内容をすべて削除しますか？")});
}

TEST_F(Files, CopyAnimAsksBeforeOverwritingOrDeleting) {
  write('C', "V/a.avi", "new");
  write('C', "W/a.avi", "old");
  dialogs.messageAnswers = {IdNo, IdYes, IdNo};
  EXPECT_EQ(File_Copy_Anim(nullptr, "COPY", "C:\\V\\a.avi", "C:\\W\\"), 7);
  EXPECT_EQ(box.read("drive_C/W/a.avi"), "old");
  EXPECT_EQ(File_Copy_Anim(nullptr, "COPY", "C:\\V\\a.avi", "C:\\W\\a.avi"), 0);
  EXPECT_EQ(box.read("drive_C/W/a.avi"), "new");
  EXPECT_EQ(File_Copy_Anim(nullptr, "DELETE", "C:\\W\\a.avi", ""), 7);
  EXPECT_TRUE(exists("W/a.avi"));
  ASSERT_EQ(dialogs.shown.size(), 3u);
  EXPECT_EQ(dialogs.shown[0].text, u(u"「a.avi」は既にあります。\n置き換えますか？"));
  EXPECT_EQ(dialogs.shown[2].text, u(u"「a.avi」を削除しますか？"));
}

TEST_F(Files, CopyAnimFailures) {
  write('C', "V/a.avi");
  const struct {
    const char* op;
    const char16_t* from;
    const char16_t* to;
    int result;
  } rows[] = {
      {"COPY", u"C:\\V\\none.avi", u"C:\\W", files::SourceMissing},
      {"COPY", u"C:\\V\\a.avi", u"C:\\V", files::SameFile},
      {"MOVE", u"C:\\V", u"C:\\V\\inner", files::TargetInsideSource},
      {"DELETE", u"Z:\\x", u"", files::SourceMissing},
  };
  for (const auto& r : rows)
    EXPECT_EQ(File_Copy_Anim(nullptr, r.op, u(r.from), u(r.to)), r.result) << r.op;
  EXPECT_THROW(File_Copy_Anim(nullptr, "ZAP", "C:\\V\\a.avi", ""), ProgramEnded);
  EXPECT_EQ(dialogs.texts(), QStringList{u(u"ZAPﾌﾟﾛｸﾞﾗﾑｴﾗｰ/File_Copy_Anim&()←")});
}

class FileJobs : public ::testing::Test {
 protected:
  testsupport::SandBoxDir box;
  ScriptedDialogs dialogs;
  QString big() { return box.write("src/big.avi", QByteArray(256 * 1024, 'v')); }
  bool noPartials(const QString& folder) {
    return QDir(folder).entryList({"*.partial-*"}, QDir::Hidden | QDir::Files).isEmpty();
  }
};

TEST_F(FileJobs, CancelledCopyLeavesNoPartialFile) {
  files::FileJob job(files::Operation::Copy, big(), box.mkdir("dst"));
  job.setChunkBytes(4096);
  ASSERT_TRUE(job.start());
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(job.step());
  EXPECT_GT(job.progress(), 0.0);
  EXPECT_LT(job.progress(), 1.0);
  EXPECT_FALSE(noPartials(box.file("dst")));  // the work in progress has a name of its own
  job.cancel();
  EXPECT_EQ(files::runToEnd(job), files::Cancelled);
  EXPECT_FALSE(QFileInfo::exists(box.file("dst/big.avi")));
  EXPECT_TRUE(noPartials(box.file("dst")));
}

TEST_F(FileJobs, NamesOfAnyLengthAreCopiedAndMovedAcrossFileSystems) {
  QTemporaryDir other(QDir("/dev/shm").exists() ? "/dev/shm/qo-XXXXXX" : QDir::tempPath() + "/qo-XXXXXX");
  // 255 bytes, the most a name may have: in ASCII and in three-byte characters.
  const QString ascii = QString(251, 'a') + ".avi";
  const QString japanese = QString(84, QChar(0x52d5)) + "avi";
  for (const QString& name : {ascii, japanese}) {
    ASSERT_EQ(QFile::encodeName(name).size(), 255);
    const QString source = box.write("long/" + name, "data");
    files::FileJob copy(files::Operation::Copy, source, box.mkdir("copied"));
    ASSERT_TRUE(copy.start());
    EXPECT_EQ(files::runToEnd(copy), files::Success);
    EXPECT_EQ(box.read("copied/" + name), "data");
    EXPECT_TRUE(files::copyFile(source, box.file("copied/" + name)));
    files::FileJob move(files::Operation::Move, source, other.path());
    ASSERT_TRUE(move.start());
    EXPECT_EQ(files::runToEnd(move), files::Success);
    EXPECT_TRUE(QFileInfo::exists(other.filePath(name)));
    EXPECT_TRUE(noPartials(other.path()));
    // The hidden name of the write keeps within a name's bytes.
    EXPECT_LE(QFile::encodeName(QFileInfo(files::partialName(other.filePath(name))).fileName()).size(), 255);
    EXPECT_LE(QFile::encodeName(QFileInfo(files::partialName(other.filePath(name), 7)).fileName()).size(), 248);
    EXPECT_TRUE(files::replaceFile(other.filePath(name), "new"));
  }
}

TEST_F(FileJobs, CancelledMoveAcrossFileSystemsPutsEverythingBack) {
  // /dev/shm is another file system than the sandbox: the move copies and deletes.
  QTemporaryDir other(QDir("/dev/shm").exists() ? "/dev/shm/qo-XXXXXX" : QDir::tempPath() + "/qo-XXXXXX");
  box.write("src/tree/one.avi", "1");
  big();
  box.write("src/tree/sub/two.avi", "2");
  files::FileJob job(files::Operation::Move, box.file("src"), other.path());
  job.setChunkBytes(4096);
  ASSERT_TRUE(job.start());
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(job.step());
  job.cancel();
  EXPECT_EQ(files::runToEnd(job), files::Cancelled);
  EXPECT_FALSE(QFileInfo::exists(other.filePath("src")));
  EXPECT_EQ(box.read("src/tree/sub/two.avi"), "2");
  // Run to its end, the move leaves only the target.
  files::FileJob again(files::Operation::Move, box.file("src"), other.path());
  ASSERT_TRUE(again.start());
  EXPECT_EQ(files::runToEnd(again), files::Success);
  EXPECT_FALSE(QFileInfo::exists(box.file("src")));
  EXPECT_EQ(QFileInfo(other.filePath("src/big.avi")).size(), 256 * 1024);
}

TEST_F(FileJobs, ACopyThatFailsPartWayKeepsTheOldTarget) {
  const QString source = box.write("src/big.avi", QByteArray(512 * 1024, 'n'));
  const QString target = box.write("dst/big.avi", "old content");
  // A file-size limit makes the write fail after 64 KiB (the signal it raises is ignored).
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 64 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool copied = files::copyFile(source, target);
  dialogs.messageAnswers = {IdYes};
  files::FileJob job(files::Operation::Copy, source, target);
  const int result = job.start() ? files::runToEnd(job) : job.result();
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(copied);
  EXPECT_EQ(result, files::AccessDenied);
  EXPECT_EQ(box.read("dst/big.avi"), "old content");
  EXPECT_TRUE(noPartials(box.file("dst")));
}

TEST_F(FileJobs, CopiedTreesKeepLinksAsLinks) {
  box.write("outside/x.avi", "x");
  box.write("src/a.avi", "a");
  ASSERT_TRUE(QFile::link(box.file("outside"), box.file("src/link")));
  files::FileJob job(files::Operation::Copy, box.file("src"), box.file("copy"));
  ASSERT_TRUE(job.start());
  EXPECT_EQ(files::runToEnd(job), files::Success);
  EXPECT_TRUE(QFileInfo(box.file("copy/link")).isSymLink());
  EXPECT_EQ(box.read("copy/a.avi"), "a");
}

}  // namespace
