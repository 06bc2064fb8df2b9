/*
 * Converts Windows-style paths to host paths and back, and long file names to 8.3 names and back,
 * using real files in a sandbox. Before each test the fixture inserts drives, writes a drive table
 * and creates a few files; the tests then convert a path one way and, where the mapping can be
 * reversed, back again. Lookups depend on what the table and the folders hold at that moment, so
 * the order of writes and calls matters.
 */
#include "platform/paths.h"

#include "drive_sandbox.h"

#include <QRegularExpression>
#include <QSet>

using namespace platform::paths;
using drivetest::u;

namespace {

class Paths : public drivetest::DriveSandbox {
 protected:
  void SetUp() override {
    insert('C');
    insert('E');
    // A: gets a section without a folder, unlike C: and E:, so the tests have a letter that is in
    // the table but leads to no host path.
    setTable(driveSection('C', "FIX") + driveSection('E', "REMOVE") + "[A]\r\nKind=REMOVE\r\n");
    write('C', "Clip/My Long Movie.avi");
    write('C', "Clip/a.avi");
    write('C', u(u"Clip/表示テスト動画.avi"));
  }
};

// Parts that exist take their spelling from the disk, and from the first missing part on the text
// is kept: in row 4 clip becomes Clip, while New Folder\b.avi passes through unchanged. An empty
// result means that there is no host path.
TEST_F(Paths, WindowsPathsMapToHostPaths) {
  struct Row {
    int line;
    const char16_t* windows;
    QString expected;
  };
  const QString c = box.file("drive_C");
  const Row rows[] = {
      {1, u"C:\\Clip\\a.avi", c + "/Clip/a.avi"},
      {2, u"c:\\CLIP\\A.AVI", c + "/Clip/a.avi"},                          // case ignored
      {3, u"C:/clip/my long movie.AVI", c + "/Clip/My Long Movie.avi"},    // either slash
      {4, u"C:\\clip\\New Folder\\b.avi", c + "/Clip/New Folder/b.avi"},   // missing tail kept
      {5, u"C:\\Clip\\..\\clip\\.\\A.avi", c + "/Clip/a.avi"},
      {6, u"C:\\..\\..\\clip", c + "/Clip"},                               // not above the root
      {7, u"C:\\", c},
      {8, u"C:", c},
      {9, u"C:\\CLIP\\", c + "/Clip/"},
      {10, u"C:\\Clip\\*.avi", c + "/Clip/*.avi"},                         // patterns kept
      {11, u"Z:\\x", ""},                                                  // unknown drive
      {12, u"A:\\x", ""},                                                  // slot without folder
      {13, u"\\\\server\\share\\x", ""},                                   // network: unsupported
  };
  for (const Row& r : rows) EXPECT_EQ(toHost(u(r.windows)), r.expected) << "row " << r.line;
}

TEST_F(Paths, HostPathsMapToTheDeepestDrive) {
  // E: lies inside C:'s folder here, so its files belong to E:, not to C:\drive_E.
  setTable(QString("[C]\r\nFolder=%1\r\n[E]\r\nFolder=%2\r\n").arg(box.path(), box.file("drive_E")));
  EXPECT_EQ(toWindows(box.file("drive_E/x/y.avi")), u(u"E:\\x\\y.avi"));
  EXPECT_EQ(toWindows(box.file("drive_C/Clip")), u(u"C:\\drive_C\\Clip"));
  EXPECT_EQ(toWindows(box.path()), u(u"C:\\"));
  EXPECT_EQ(toWindows("/nowhere/else"), QString());
  // The way back works although x/y.avi was never written, because toHost keeps a missing tail.
  EXPECT_EQ(toHost(toWindows(box.file("drive_E/x/y.avi"))), box.file("drive_E/x/y.avi"));
}

TEST_F(Paths, WhichNamesAreAlreadyShort) {
  const struct {
    const char16_t* name;
    bool isShort;
  } rows[] = {
      {u"A.AVI", true},       {u"readme.txt", true},      {u"ABCDEFGH.IJK", true},
      {u"README", true},      {u"表示.AVI", true},        {u"ABCDEFGHI.AVI", false},
      {u"A.MPEG", false},     {u"MY FILE.AVI", false},    {u"A.B.C", false},
      {u".hidden", false},    {u"A+B.AVI", false},        {u"表示表示表.AVI", false},  // 10 bytes
      {u"A.", false},         {u"", false},               {u"①②.AVI", true},  // CP932 has ①
  };
  // The limit of 8 before the dot counts CP932 bytes, not characters: 表示 takes 4 and passes, 表示表示表
  // has only 5 characters but fails.
  for (const auto& r : rows) EXPECT_EQ(isShortName(u(r.name)), r.isShort) << u(r.name).toStdString();
}

TEST_F(Paths, ShortNamesAreHashedUniqueAndResolveBack) {
  const QString folder = box.file("drive_C/Many");
  QSet<QString> seen;
  for (int i = 0; i < 300; ++i) write('C', QString("Many/Long movie number %1.avi").arg(i));
  // The pattern alone would allow a long number after six characters; the size check below holds
  // the whole to 8 + 1 + 3 = 12.
  const QRegularExpression form("^[A-Z0-9_$!#%&'(){}@^`-]{0,6}~[0-9]+\\.AVI$");
  for (int i = 0; i < 300; ++i) {
    const QString name = QString("Long movie number %1.avi").arg(i);
    const QString s = shortNameOf(folder, name);
    EXPECT_TRUE(form.match(s).hasMatch()) << s.toStdString();
    EXPECT_LE(s.size(), 12);
    EXPECT_FALSE(seen.contains(s)) << s.toStdString();
    seen.insert(s);
    EXPECT_EQ(findEntry(folder, s.toLower()), name);  // the short name finds the long one
  }
  // Many holds no a.avi, so a name that is already short comes back untouched, lower case
  // included, without needing the file.
  EXPECT_EQ(shortNameOf(folder, "a.avi"), "a.avi");  // already 8.3: itself
}

TEST_F(Paths, GeneratedNameGivesWayToARealEightDotThreeName) {
  const QString folder = box.file("drive_C/Clip");
  const QString s = shortNameOf(folder, "My Long Movie.avi");
  ASSERT_TRUE(s.contains("~1")) << s.toStdString();
  // From here on a real entry owns the generated name and wins the lookup. The long name must move
  // to another short form, or one short name would stand for two files.
  write('C', "Clip/" + s, "real");  // a file whose real name is that short name
  const QString again = shortNameOf(folder, "My Long Movie.avi");
  EXPECT_NE(again, s);
  EXPECT_EQ(findEntry(folder, s), s);
  EXPECT_EQ(findEntry(folder, again), "My Long Movie.avi");
}

TEST_F(Paths, ShortAndLongPathsRoundTrip) {
  for (const char16_t* p : {u"C:\\Clip\\My Long Movie.avi", u"C:\\Clip\\表示テスト動画.avi"}) {
    const QString shortForm = shortPath(u(p));
    ASSERT_FALSE(shortForm.isEmpty());
    EXPECT_TRUE(QRegularExpression("^C:\\\\Clip\\\\[^ \\\\]{1,8}\\.AVI$").match(shortForm).hasMatch())
        << shortForm.toStdString();
    EXPECT_EQ(toHost(shortForm), toHost(u(p)));
    EXPECT_EQ(longPath(shortForm), u(p));
    // longPath restores the case of folder and file from the disk but leaves the drive letter
    // alone, so the c: made by toLower stays; mid(2) drops the original C: for the comparison.
    EXPECT_EQ(longPath(shortForm.toLower()), "c:" + u(p).mid(2));  // drive as given
  }
  // Unlike toHost, both conversions need an existing entry and return an empty string without one.
  EXPECT_EQ(shortPath(u(u"C:\\Clip\\missing.avi")), QString());
  EXPECT_EQ(longPath(u(u"C:\\Clip\\MISSIN~1.AVI")), QString());
  EXPECT_EQ(shortPath(u(u"C:\\")), u(u"C:\\"));
}

}  // namespace
