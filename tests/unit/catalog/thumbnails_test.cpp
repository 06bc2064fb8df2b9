// What the catalog keeps for a video: the names, the pairing with videos, and the one orphan
// rule as the making run and the start-up scan apply it.
#include "catalog/logic/CatalogList.h"
#include "catalog/logic/DriveEntry.h"
#include "catalog/logic/MakeRun.h"
#include "catalog/store/DiskEntry.h"
#include "catalog/store/Thumbnails.h"
#include "common/InfoFile.h"
#include "common/VideoTypes.h"
#include "platform/dialogs.h"
#include "tests/support/catalog_sandbox.h"

namespace {

using namespace catalog;
namespace thumbnails = catalog::store::thumbnails;
using catalogtest::CatalogSandbox;
using namespace Qt::Literals::StringLiterals;

TEST(Thumbnails, NamesAndKinds) {
  EXPECT_EQ(thumbnails::pictureNames(u"Trip 01"_s), QStringList({u"Trip 01.bmp"_s, u"Trip 01.jpg"_s}));
  EXPECT_EQ(thumbnails::fileNames(u"a.b"_s),
            QStringList({u"a.b.bmp"_s, u"a.b.jpg"_s, u"a.b.sbmp"_s, u"a.b.sjpg"_s, u"a.b.txt"_s}));
  EXPECT_EQ(thumbnails::stripNames(u"Trip 01"_s), QStringList({u"Trip 01.sbmp"_s, u"Trip 01.sjpg"_s}));
  EXPECT_EQ(thumbnails::picturePattern(), u"*.bmp;*.jpg"_s);
  EXPECT_EQ(thumbnails::bitmapPattern(), u"*.bmp;*.sbmp"_s);
  struct Case {
    const char16_t* name;
    bool picture, bitmap, strip;
    const char16_t* base;
  } cases[] = {
      {u"a.bmp", true, true, false, u"a"},       {u"A.BMP", true, true, false, u"A"},
      {u"a.JPG", true, false, false, u"a"},      {u"a.b.jpg", true, false, false, u"a.b"},
      {u"a.txt", false, false, false, u"a"},     {u"bmp", false, false, false, u"bmp"},
      {u".bmp", false, false, false, u""},       {u"a.jpeg", false, false, false, u"a"},
      {u"a.xbmp", false, false, false, u"a"},    {u"a.sbmp", false, false, true, u"a"},
      {u"A.SBMP", false, false, true, u"A"},     {u"a.strip.bmp", true, true, false, u"a.strip"},
      {u"a.sjpg", false, false, false, u"a"},
  };
  for (const Case& c : cases) {
    const QString name = QString::fromUtf16(c.name);
    SCOPED_TRACE(name.toStdString());
    EXPECT_EQ(thumbnails::isPicture(name), c.picture);
    EXPECT_EQ(thumbnails::isBitmap(name), c.bitmap);
    EXPECT_EQ(thumbnails::isStripBitmap(name), c.strip);
    EXPECT_EQ(thumbnails::isConvertible(name), c.bitmap || c.strip);
    EXPECT_EQ(thumbnails::baseOf(name), QString::fromUtf16(c.base));
  }
  // A strip is no item: the grid shows videos by their thumbnails only.
  EXPECT_TRUE(thumbnails::items({u"a.sbmp"_s, u"a.sjpg"_s}).isEmpty());
  EXPECT_EQ(thumbnails::jpegOf(u"C:\\Cat\\a.b.sbmp"_s), u"C:\\Cat\\a.b.sjpg"_s);
  EXPECT_EQ(thumbnails::stripBitmapOf(u"/tmp/x.y/clip.jpg"_s), u"/tmp/x.y/clip.sbmp"_s);
  EXPECT_EQ(thumbnails::stripsOf(u"C:\\Cat\\clip.bmp"_s),
            QStringList({u"C:\\Cat\\clip.sbmp"_s, u"C:\\Cat\\clip.sjpg"_s}));
  // Paths beside a picture, Windows or host; a rename keeps the kind as the file spells it.
  EXPECT_EQ(thumbnails::infoOf(u"C:\\Cat\\D.1\\a.b.JPG"_s), u"C:\\Cat\\D.1\\a.b.txt"_s);
  EXPECT_EQ(thumbnails::jpegOf(u"/tmp/x.y/clip.bmp"_s), u"/tmp/x.y/clip.jpg"_s);
  EXPECT_EQ(thumbnails::bitmapOf(u"C:\\Cat\\clip.jpg"_s), u"C:\\Cat\\clip.bmp"_s);
  EXPECT_EQ(thumbnails::renamed(u"A.JPG"_s, u"B"_s), u"B.JPG"_s);
}

TEST(Thumbnails, VideosWithAPictureButNoStrip) {
  const QStringList videos = {u"a.avi"_s, u"b.avi"_s, u"c.avi"_s, u"D.avi"_s, u"t.avi"_s, u"t.mp4"_s, u"new.avi"_s};
  const QStringList pictures = {u"a.bmp"_s, u"b.jpg"_s, u"c.bmp"_s, u"d.jpg"_s, u"t.bmp"_s, u"gone.bmp"_s};
  const QStringList strips = {u"a.sbmp"_s, u"c.SJPG"_s, u"gone.sbmp"_s};
  // b and D lack theirs; new has no thumbnail yet (the run makes both); the twins share one.
  EXPECT_EQ(thumbnails::withoutStrip(pictures, strips, videos), QStringList({u"b.avi"_s, u"D.avi"_s}));
  EXPECT_EQ(thumbnails::stripPattern(), u"*.sbmp;*.sjpg"_s);
}

TEST(Thumbnails, ItemsAreVideosByBase) {
  // One item per base spelled alike, in listing order, showing the bitmap before the JPEG.
  const QList<thumbnails::Item> items =
      thumbnails::items({u"a.jpg"_s, u"A.bmp"_s, u"a.bmp"_s, u"b.JPG"_s, u"b.txt"_s, u"c.BMP"_s});
  ASSERT_EQ(items.size(), 4);
  const QStringList bases = {items[0].base, items[1].base, items[2].base, items[3].base};
  const QStringList pictures = {items[0].picture, items[1].picture, items[2].picture, items[3].picture};
  EXPECT_EQ(bases, QStringList({u"a"_s, u"A"_s, u"b"_s, u"c"_s}));
  EXPECT_EQ(pictures, QStringList({u"a.bmp"_s, u"A.bmp"_s, u"b.JPG"_s, u"c.BMP"_s}));
  EXPECT_EQ(thumbnails::pictureOf({u"x.jpg"_s, u"x.bmp"_s}, u"x"_s), u"x.bmp"_s);
  EXPECT_EQ(thumbnails::pictureOf({u"x.jpg"_s}, u"X"_s), u""_s);
}

TEST(Thumbnails, PairingAndOrphans) {
  common::setVideoTypes({u"AVI"_s, u"MP4"_s});
  struct Case {
    QStringList pictures, videos, playable;  // playable beyond the videos
    QStringList toMake, orphans;
    bool update;
  } cases[] = {
      {{}, {}, {}, {}, {}, false},
      {{}, {"a.avi"}, {}, {"a.avi"}, {}, true},
      {{"a.bmp"}, {"a.avi"}, {}, {}, {}, false},
      // Two pictures of one video are one item: neither is an orphan, nothing to do.
      {{"a.bmp", "a.jpg"}, {"a.avi"}, {}, {}, {}, false},
      {{"a.bmp", "b.jpg"}, {"a.avi"}, {}, {}, {"b"}, true},
      {{"b.bmp", "a.bmp"}, {}, {}, {}, {"b", "a"}, true},
      // Exact spellings pair first; a picture in other letters still finds its video.
      {{"Clip.bmp", "clip.bmp"}, {"CLIP.avi", "clip.avi"}, {}, {}, {}, false},
      {{"OLD.bmp"}, {"old.avi"}, {}, {}, {}, false},
      // A video of a kind not taken now keeps its pictures, and counts for no update.
      {{"m.bmp", "a.bmp"}, {"a.avi"}, {"m.MKV"}, {}, {}, false},
      {{"m.bmp"}, {}, {"M.mpg"}, {}, {}, false},
      // Videos of one base and two kinds: never made, their picture never an orphan.
      {{"twin.bmp"}, {"twin.avi", "twin.mp4"}, {}, {}, {}, false},
      {{}, {"twin.avi", "twin.mp4", "b.avi"}, {}, {"b.avi"}, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.pictures.join(',') + " / " + c.videos.join(',') + " / " + c.playable.join(',')).toStdString());
    const QStringList playable = c.videos + c.playable;
    const thumbnails::Pairing p = thumbnails::pair(c.pictures, c.videos, playable);
    EXPECT_EQ(p.toMake, c.toMake);
    EXPECT_EQ(p.orphans, c.orphans);
    EXPECT_EQ(thumbnails::needsUpdate(c.pictures, c.videos, playable), c.update);
  }
  common::setVideoTypes(common::kCatalogVideoTypes);
}

// The catalog on disk: a folder of videos, its catalog directory, and the question asked
// before a comment goes.
class Orphans : public CatalogSandbox {
 protected:
  CatalogPaths paths;
  platform::dialogs::ScriptedDialogs dialogs;
  void SetUp() override {
    setDrives({{'C', "FIX", "0000C0DE"}, {'D', "FIX", "0000D15C"}});
    useCatalogFolder();
    paths.catalogFolder = catalogFolder();
    paths.diskEntryFile = catalogFolder() + "Disk_Ent.ini";
    ASSERT_TRUE(store::ensureDiskEntryFile(paths.diskEntryFile));
  }
  void TearDown() override { common::setVideoTypes(common::kCatalogVideoTypes); }
  // A thumbnail and an info file in a catalog directory (relative to the catalog folder).
  void catalogued(const QString& dir, const QString& base, const QString& comment = {}) {
    box.write("drive_C/Cat/" + dir + "/" + base + ".bmp", "BM");
    const QString info = catalogFolder() + QString(dir).replace('/', '\\') + "\\" + base + ".txt";
    ASSERT_TRUE(common::info::writeTechnical(info, {}));
    if (!comment.isEmpty()) {
      ASSERT_TRUE(common::info::writeComment(info, comment));
    }
  }
  bool exists(const QString& relative) const { return QFileInfo::exists(catalogHost(relative)); }
  QString commentOf(const QString& dir, const QString& base) const {
    return common::info::read(catalogFolder() + dir + "\\" + base + ".txt").info.comment;
  }
  MakeRun::Prepared update(MakeRun& run, const QString& folder) {
    return run.prepare({"D:\\" + folder + "\\", catalogFolder() + "0000D15C\\" + folder + "\\", "/nonexistent/QUORVIX"});
  }
};

// VideoTypes AVI MP4 → AVI, then start the catalog: the Mp4 directory and its comment stay, and
// with MP4 taken again the same thumbnail and comment are listed.
TEST_F(Orphans, NarrowingTheKindsAtStartLosesNothing) {
  common::setVideoTypes({u"AVI"_s, u"MP4"_s});
  clip('D', "Mp4/a.mp4");
  clip('D', "Avi/b.avi");
  ASSERT_EQ(driveEntry(paths, "D", "0000D15C", "FIX", {}), 0);
  catalogued("0000D15C/Mp4", "a", u"保存版/海"_s);
  catalogued("0000D15C/Avi", "b");

  common::setVideoTypes({u"AVI"_s});
  scanDrives(paths);
  EXPECT_TRUE(exists("0000D15C/Mp4/a.bmp"));
  EXPECT_EQ(commentOf("0000D15C\\Mp4", "a"), u"保存版/海"_s);
  EXPECT_TRUE(dialogs.shown.empty());  // nothing was about to go
  // The update of the folder takes nothing away either, and has nothing to do.
  EXPECT_FALSE(updateButtonEnabled(catalogFolder() + "0000D15C\\Mp4\\", "D:\\Mp4\\"));
  MakeRun run;
  EXPECT_EQ(update(run, "Mp4"), MakeRun::Prepared::NoAvi);
  EXPECT_TRUE(run.removedThumbnails().isEmpty());
  EXPECT_TRUE(exists("0000D15C/Mp4/a.txt"));

  common::setVideoTypes({u"AVI"_s, u"MP4"_s});
  scanDrives(paths);
  const CatalogEntries e = buildCatalogEntries(paths.catalogFolder, paths.diskEntryFile, {{"D", "0000D15C"}}, {});
  QStringList folders;
  for (const ListEntry& l : e.entries) folders << l.folder;
  EXPECT_TRUE(folders.contains(u"Mp4"_s)) << folders.join(',').toStdString();
  EXPECT_EQ(commentOf("0000D15C\\Mp4", "a"), u"保存版/海"_s);
  EXPECT_FALSE(updateButtonEnabled(catalogFolder() + "0000D15C\\Mp4\\", "D:\\Mp4\\"));
}

// An update of a folder with AVI and MP4 videos while only AVI is taken keeps the MP4's files,
// and takes away those of a video that is really gone.
TEST_F(Orphans, AnUpdateKeepsTheFilesOfKindsNotTaken) {
  clip('D', "Mix/a.avi");
  clip('D', "Mix/m.mp4");
  catalogued("0000D15C/Mix", "a");
  catalogued("0000D15C/Mix", "m", u"保存版"_s);
  catalogued("0000D15C/Mix", "gone");
  // Strips go and stay with their thumbnails.
  box.write("drive_C/Cat/0000D15C/Mix/gone.sjpg", "strip");
  box.write("drive_C/Cat/0000D15C/Mix/m.sbmp", "strip");
  MakeRun run;
  EXPECT_EQ(update(run, "Mix"), MakeRun::Prepared::NothingToDo);
  EXPECT_EQ(run.removedThumbnails(), QStringList{u"gone.bmp"_s});
  EXPECT_FALSE(exists("0000D15C/Mix/gone.sjpg"));
  EXPECT_TRUE(exists("0000D15C/Mix/m.sbmp"));
  EXPECT_TRUE(exists("0000D15C/Mix/m.bmp"));
  EXPECT_EQ(commentOf("0000D15C\\Mix", "m"), u"保存版"_s);
  EXPECT_FALSE(exists("0000D15C/Mix/gone.bmp"));
  EXPECT_FALSE(exists("0000D15C/Mix/gone.txt"));
  EXPECT_TRUE(dialogs.shown.empty());
}

// A video really gone whose info file holds a comment or a mark: the update asks, naming it,
// and keeps it unless told Yes; the button's rule only looks.
TEST_F(Orphans, ACommentGoesOnlyWhenTheUserSaysSo) {
  mkdir('D', "V");
  catalogued("0000D15C/V", "kept", u"保存版"_s);
  catalogued("0000D15C/V", "plain");
  ASSERT_TRUE(common::info::writeMark(catalogFolder() + "0000D15C\\V\\marked.txt", u"★"_s));
  box.write("drive_C/Cat/0000D15C/V/marked.jpg", "JPEG");
  EXPECT_TRUE(updateButtonEnabled(catalogFolder() + "0000D15C\\V\\", "D:\\V\\"));
  EXPECT_TRUE(exists("0000D15C/V/plain.bmp"));

  dialogs.messageAnswers = {platform::dialogs::IdNo};
  MakeRun run;
  EXPECT_EQ(update(run, "V"), MakeRun::Prepared::NothingToDo);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, thumbnails::removeQuestion(u"D:\\V\\"_s, {u"kept"_s, u"marked"_s}));
  EXPECT_TRUE(dialogs.shown[0].text.contains(u"kept\nmarked\n"_s));
  EXPECT_EQ(dialogs.shown[0].style & platform::dialogs::YesNo, platform::dialogs::YesNo);
  EXPECT_EQ(run.removedThumbnails(), QStringList{u"plain.bmp"_s});
  EXPECT_TRUE(exists("0000D15C/V/kept.bmp"));
  EXPECT_TRUE(exists("0000D15C/V/marked.jpg"));
  EXPECT_FALSE(exists("0000D15C/V/plain.txt"));

  // An unanswered question (OK) keeps them too; Yes deletes them.
  MakeRun again;
  update(again, "V");
  EXPECT_TRUE(exists("0000D15C/V/kept.txt"));
  dialogs.messageAnswers = {platform::dialogs::IdYes};
  MakeRun yes;
  EXPECT_EQ(update(yes, "V"), MakeRun::Prepared::NothingToDo);
  EXPECT_EQ(yes.removedThumbnails(), QStringList({u"kept.bmp"_s, u"marked.jpg"_s}));
  EXPECT_TRUE(QDir(catalogHost("0000D15C/V")).entryList(QDir::Files).isEmpty());
  EXPECT_EQ(dialogs.shown.size(), 3u);
}

// The start-up scan removes a catalog directory whose folder is gone at once when it holds no
// comment, and asks, naming the folder and the videos, when it does.
TEST_F(Orphans, AGoneFolderWithCommentsIsRemovedOnlyWhenConfirmed) {
  clip('D', "Here/h.avi");
  for (const char* f : {"Here", "Plain", "Noted"}) box.mkdir(QString("drive_C/Cat/0000D15C/") + f);
  catalogued("0000D15C/Plain", "p");
  catalogued("0000D15C/Noted", "n", u"削除予定"_s);
  dialogs.messageAnswers = {platform::dialogs::IdNo};
  EXPECT_EQ(driveEntry(paths, "D", "0000D15C", "FIX", {}), 0);
  EXPECT_FALSE(exists("0000D15C/Plain"));
  EXPECT_TRUE(exists("0000D15C/Noted/n.txt"));
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, thumbnails::removeQuestion(u"D:\\Noted\\"_s, {u"n"_s}));
  // The directory kept is still listed.
  EXPECT_EQ(store::readDiskValue(paths.diskEntryFile, "FIX", "0000D15C"), "002D");

  dialogs.messageAnswers = {platform::dialogs::IdYes};
  EXPECT_EQ(driveEntry(paths, "D", "0000D15C", "FIX", {}), 0);
  EXPECT_FALSE(exists("0000D15C/Noted"));
  EXPECT_EQ(store::readDiskValue(paths.diskEntryFile, "FIX", "0000D15C"), "001D");

  // The last video gone from a disk whose root thumbnail holds a comment: kept when told No,
  // the disk's line as it was.
  catalogued("0000D15C", "r", u"保存版"_s);
  QFile::remove(host('D', "Here/h.avi"));
  dialogs.messageAnswers = {platform::dialogs::IdNo, platform::dialogs::IdNo};
  EXPECT_EQ(driveEntry(paths, "D", "0000D15C", "FIX", {}), 0);
  EXPECT_TRUE(exists("0000D15C/r.txt"));
  EXPECT_EQ(store::readDiskValue(paths.diskEntryFile, "FIX", "0000D15C"), "001D");
}

}  // namespace
