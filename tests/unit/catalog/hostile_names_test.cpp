// Names from disks are hostile: a name is taken literally, never as a pattern, and a name no
// Windows path can carry is left out and reported. Every case checks the whole sandbox byte for
// byte afterwards: nothing outside the folder and nothing of another video is touched.
#include "catalog/logic/CatalogList.h"
#include "catalog/logic/ItemFiles.h"
#include "catalog/logic/MakeRun.h"
#include "catalog/logic/SideFiles.h"
#include "catalog/store/DiskEntry.h"
#include "catalog/store/Listing.h"
#include "common/File_Manage.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "tests/support/catalog_sandbox.h"

#include <QMap>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace catalog;
using namespace Qt::Literals::StringLiterals;
using Tree = QMap<QByteArray, QByteArray>;  // raw relative path -> bytes

// Every file below a host folder by its raw name bytes (a listing through QString would lose
// names that do not decode).
void walk(const QByteArray& top, const QByteArray& relative, Tree& out) {
  DIR* d = ::opendir((top + relative).constData());
  if (!d) return;
  while (const dirent* e = ::readdir(d)) {
    const QByteArray name(e->d_name);
    if (name == "." || name == "..") continue;
    const QByteArray rel = relative + '/' + name;
    struct stat st {};
    if (::lstat((top + rel).constData(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      walk(top, rel, out);
      continue;
    }
    QByteArray bytes;
    const int fd = ::open((top + rel).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      char buf[4096];
      for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) bytes.append(buf, n);
      ::close(fd);
    }
    out.insert(rel, bytes);
  }
  ::closedir(d);
}

class HostileNames : public catalogtest::CatalogSandbox {
 protected:
  platform::dialogs::ScriptedDialogs dialogs;
  const QString catalogDir = u"C:\\Cat\\0000D15C\\Movies\\"_s;

  void SetUp() override {
    setDrives({{'C', "FIX", "0000C0DE"}, {'D', "FIX", "0000D15C"}});
    useCatalogFolder();
  }
  QByteArray top() const { return QFile::encodeName(box.path()); }
  Tree tree() const {
    Tree t;
    walk(top(), {}, t);
    t.remove("/drive_C/prog/ORBELLE.ini");
    return t;
  }
  // Writes a file by raw bytes of its path below the sandbox; its contents are its own path.
  void raw(const QByteArray& relative) {
    const QByteArray path = top() + '/' + relative;
    const qsizetype slash = path.lastIndexOf('/');
    QDir().mkpath(QFile::decodeName(path.left(slash)));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << relative.toStdString();
    ASSERT_EQ(::write(fd, relative.constData(), size_t(relative.size())), ssize_t(relative.size()));
    ::close(fd);
  }
  // A video with its files beside it and in the catalog: base.avi, .txt, .mcr; .bmp, .txt.
  void video(const QByteArray& base) {
    for (const char* ext : {".avi", ".txt", ".mcr"}) raw("drive_D/Movies/" + base + ext);
    for (const char* ext : {".bmp", ".txt"}) raw("drive_C/Cat/0000D15C/Movies/" + base + ext);
  }
  // The neighbours a pattern made of a hostile name would reach, and the files a climbing
  // name would reach at the drive roots and the catalog folder.
  void neighbours() {
    for (const QByteArray& b : {QByteArray("a"), QByteArray("ab"), QByteArray("abc"), QByteArray("b"),
                                QByteArray("x"), QByteArray("victim")})
      video(b);
    for (const char* f : {"drive_D/victim.avi", "drive_D/victim.txt", "drive_D/victim.mcr",
                          "drive_C/Cat/victim.bmp", "drive_C/Cat/victim.txt", "drive_C/Cat/0000D15C/victim.bmp"})
      raw(f);
  }
  static QList<QByteArray> filesOf(const QByteArray& base) {
    QList<QByteArray> out;
    for (const char* ext : {".avi", ".txt", ".mcr"}) out << "/drive_D/Movies/" + base + ext;
    for (const char* ext : {".bmp", ".txt"}) out << "/drive_C/Cat/0000D15C/Movies/" + base + ext;
    return out;
  }
};

const QByteArray kCp932 = "\x83\x4e\x83\x8a\x83\x62\x83\x76";  // "クリップ" in CP932: no UTF-8

// Deleting an item from the catalog: a carried name deletes its own five files and nothing
// else; a name no Windows path carries is not in the catalog's listing at all, its files stay,
// and the making report names it.
TEST_F(HostileNames, DeletingAnItemTakesItsOwnFilesOnly) {
  const struct {
    QByteArray base;
    bool carried;
    const char16_t* shown;  // how the report shows a name left out
  } rows[] = {
      {"a*", true, nullptr},
      {"?", true, nullptr},
      {"[a]", true, nullptr},
      {"a:b", true, nullptr},
      {"x\\..\\..\\victim", false, u"x\\..\\..\\victim.avi"},
      {"..\\victim", false, u"..\\victim.avi"},
      {"line\nbreak", false, u"line^Jbreak.avi"},
      {kCp932, false, u"\\x83N\\x83\\x8A\\x83b\\x83v.avi"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.base.toStdString());
    QDir(box.file("drive_D/Movies")).removeRecursively();
    QDir(box.file("drive_C/Cat/0000D15C")).removeRecursively();
    neighbours();
    video(r.base);
    const Tree before = tree();
    const QString name = QFile::decodeName(r.base);

    QStringList leftOut;
    const QStringList listed = store::filesMatching(u"D:\\Movies\\"_s, u"*.avi"_s, &leftOut).value();
    EXPECT_EQ(listed.contains(name + u".avi"_s), r.carried);
    if (r.carried) {
      EXPECT_TRUE(leftOut.isEmpty());
      const items::Outcome o = items::deleteFiles(sideFilesOf(u"D:\\Movies\\"_s, catalogDir, name));
      EXPECT_TRUE(o.ok());
      Tree expected = before;
      for (const QByteArray& f : filesOf(r.base)) EXPECT_EQ(expected.remove(f), 1) << f.toStdString();
      EXPECT_EQ(tree(), expected);
      continue;
    }
    EXPECT_EQ(leftOut, QStringList{QString::fromUtf16(r.shown)});
    EXPECT_EQ(platform::paths::toWindows(QFile::decodeName(top() + "/drive_D/Movies/" + r.base + ".avi")), u""_s);
    // The making run leaves it out and says so; its update deletes nothing.
    MakeRun run;
    MakeRun::Request q{u"D:\\Movies\\"_s, catalogDir, u"/nonexistent/QUORVIX"_s};
    run.prepare(q);
    EXPECT_EQ(run.leftOut(), leftOut);
    EXPECT_EQ(run.namesReport(), u"名前に「\\」・改行・読めない文字があるため扱わなかったファイル：\n"_s +
                                     QString::fromUtf16(r.shown) + u'\n');
    EXPECT_EQ(tree(), before);
  }
}

// A catalog update whose thumbnail "*.jpg" (or "?.bmp") has lost its video deletes that
// thumbnail and its info file alone, never every thumbnail the name would match as a pattern.
TEST_F(HostileNames, AnUpdateDeletesOnlyTheOrphanedThumbnail) {
  neighbours();
  raw("drive_C/Cat/0000D15C/Movies/*.jpg");
  raw("drive_C/Cat/0000D15C/Movies/*.txt");
  raw("drive_C/Cat/0000D15C/Movies/?.bmp");
  raw("drive_C/Cat/0000D15C/Movies/[ab].bmp");
  const Tree before = tree();
  EXPECT_TRUE(updateButtonEnabled(catalogDir, u"D:\\Movies\\"_s));  // the orphans count
  EXPECT_EQ(tree(), before);
  MakeRun run;
  MakeRun::Request q{u"D:\\Movies\\"_s, catalogDir, u"/nonexistent/QUORVIX"_s};
  EXPECT_EQ(run.prepare(q), MakeRun::Prepared::NothingToDo);
  EXPECT_EQ(run.removedThumbnails(), QStringList({u"?.bmp"_s, u"[ab].bmp"_s, u"*.jpg"_s}));
  Tree expected = before;
  for (const char* f : {"*.jpg", "*.txt", "?.bmp", "[ab].bmp"})
    EXPECT_EQ(expected.remove(QByteArray("/drive_C/Cat/0000D15C/Movies/") + f), 1) << f;
  EXPECT_EQ(tree(), expected);
}

// "Clip.avi" and "clip.avi" in one folder each keep their files: the one spelled exactly wins,
// a match without regard to case counts only where no video owns that spelling.
TEST_F(HostileNames, NamesThatDifferOnlyInCaseKeepTheirOwnFiles) {
  video("Clip");
  raw("drive_D/Movies/clip.avi");
  raw("drive_D/Movies/OLD.avi");
  raw("drive_C/Cat/0000D15C/Movies/old.bmp");  // an old thumbnail in other letters: OLD's
  const Tree before = tree();
  const QList<SideFile> small = sideFilesOf(u"D:\\Movies\\"_s, catalogDir, u"clip"_s);
  ASSERT_EQ(small.size(), 1);
  EXPECT_EQ(small[0].path, u"D:\\Movies\\clip.avi"_s);
  EXPECT_EQ(sideFilesOf(u"D:\\Movies\\"_s, catalogDir, u"Clip"_s).size(), 5);
  EXPECT_EQ(sideFilesOf(u"D:\\Movies\\"_s, catalogDir, u"OLD"_s).size(), 2);

  // The making run pairs Clip.bmp with Clip.avi and old.bmp with OLD.avi; clip.avi's thumbnail
  // would land on Clip's files, so it is not made, and the report says why.
  MakeRun run;
  MakeRun::Request q{u"D:\\Movies\\"_s, catalogDir, u"/nonexistent/QUORVIX"_s};
  ASSERT_EQ(run.prepare(q), MakeRun::Prepared::Ready);
  EXPECT_EQ(run.total(), 1);
  run.start();
  EXPECT_FALSE(run.running());
  EXPECT_EQ(run.sharedNames(), QStringList{u"clip.avi"_s});
  EXPECT_EQ(run.namesReport(),
            u"大文字・小文字だけ違う別のビデオのファイルと名前が重なるため作らなかったサムネイル：\nclip.avi\n"_s);
  EXPECT_EQ(tree(), before);

  EXPECT_TRUE(items::deleteFiles(small).ok());
  Tree expected = before;
  expected.remove("/drive_D/Movies/clip.avi");
  EXPECT_EQ(tree(), expected);
}

// Serials read from Disk_Ent.ini become folder names: a key that is not a safe serial is passed
// over by every reader.
TEST_F(HostileNames, DiskEntrySerialsAreCheckedBeforeTheyNameAFolder) {
  box.write("drive_C/Cat/Disk_Ent.ini",
            "[FIX]\r\n0000D15C=101Movies\r\n..\\..\\x=101Climb\r\n../../..=101Up\r\n0000D15C0=101Long\r\n"
            "[REMOVE]\r\nAB*?CDEF=101Star\r\n");
  const QString file = u"C:\\Cat\\Disk_Ent.ini"_s;
  const QList<store::DiskLine> lines = store::readDiskLines(file);
  ASSERT_EQ(lines.size(), 1);
  EXPECT_EQ(lines[0].serial, u"0000D15C"_s);
  EXPECT_EQ(store::nicname_to_serial(file, u"FIX"_s, u"Climb"_s), u""_s);
  EXPECT_EQ(store::nicname_to_serial(file, u"FIX"_s, u"Up"_s), u""_s);
  EXPECT_EQ(store::nicname_to_serial(file, u"REMOVE"_s, u"Star"_s), u""_s);
  EXPECT_EQ(store::nicname_to_serial(file, u"FIX"_s, u"Movies"_s), u"0000D15C"_s);
}

// A settings value that would add lines (a folder name or a destination with a line break) is
// refused with a message, and ORBELLE.ini keeps every byte.
TEST_F(HostileNames, SettingsThatWouldAddKeysAreRefusedAndSaid) {
  setSetting(u"Move"_s, u"D:\\Movies\\"_s);
  const QByteArray before = box.read(kProg + u"/ORBELLE.ini"_s);
  for (const QString& value : {u"D:\\a\nb\\"_s, u"x\r\n[ORBELLE]\r\nｶﾀﾛｸﾞPath=D:\\"_s, QString(u"a"_s + QChar(0))}) {
    dialogs.shown.clear();
    common::App_INI_Write(u"Move"_s, value);
    EXPECT_EQ(box.read(kProg + u"/ORBELLE.ini"_s), before);
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_EQ(dialogs.texts()[0], u"改行やNUL文字を含む設定は書き込めません（セクション［ORBELLE］キー「Move」）。"_s);
  }
  EXPECT_FALSE(common::INI_Write_Text(u"C:\\Cat\\Disk_Ent.ini"_s, u"FIX"_s, u"0000D15C"_s, u"101a\nb"_s));
  EXPECT_FALSE(QFile::exists(catalogHost(u"Disk_Ent.ini"_s)));
}

}  // namespace
