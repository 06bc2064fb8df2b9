// The catalog search: names and comment words, OR and AND, wildcards, with every medium absent.
#include "catalog/logic/Search.h"
#include "catalog/store/OpenFolder.h"
#include "tests/support/catalog_sandbox.h"

#include <QDir>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace catalog;
using catalogtest::CatalogSandbox;
using namespace Qt::Literals::StringLiterals;

// Fixture for a small catalog whose disks are all absent: five disk folders hold info files, but
// only AAAA0001 and BBBB0002 can give hits. The clip files in the other three match the word clip
// too, so a disk wrongly searched shows up as an extra hit.
class Search : public CatalogSandbox {
 protected:
  CatalogPaths paths;
  void SetUp() override {
    setDrives({{'C', "FIX", "0000C0DE"}});  // no disk of the catalog is present
    useCatalogFolder();
    paths.catalogFolder = catalogFolder();
    paths.diskEntryFile = catalogFolder() + "Disk_Ent.ini";
    // In each value three digits come first and the nickname follows: 102HOME is shown as HOME,
    // and 001A / B as A / B, a nickname that itself contains the separator used in hit texts.
    box.write("drive_C/Cat/Disk_Ent.ini",
              platform::codepage::toCp932(u"[FIX]\r\nAAAA0001=102HOME\r\n[REMOVE]\r\nBBBB0002=001A / B\r\n"
                                          u"CCCC0003=000SKIPPED\r\nDDDD0004=\r\n"_s));
    info("AAAA0001/CLIP01.txt", u"保存版 テスト"_s);
    info("AAAA0001/myclip.txt", {});
    info("AAAA0001/TRIP/holiday.txt", u"ﾏｽﾀｰ"_s);
    info("AAAA0001/TRIP/x[1].txt", {});
    info("BBBB0002/SUB/news.txt", u"編集"_s);
    info("CCCC0003/clip9.txt", {});   // the list says: no videos on this disk
    info("DDDD0004/clip8.txt", {});   // no nickname
    info("EEEE0005/clip7.txt", {});   // not in the list
    // Names with a leading dot are left out of listings: the index and OpenFolder tests expect
    // just CLIP01.txt and myclip.txt here.
    box.write("drive_C/Cat/AAAA0001/.hidden.txt", "");
  }
  // The text after edit= is the comment the search looks at. It is stored in code page 932, so
  // expected bytes elsewhere have to be converted the same way.
  void info(const QString& rel, const QString& edit) {
    box.write("drive_C/Cat/" + rel, platform::codepage::toCp932("[AVI]\r\nframes=5\r\nedit=" + edit + "\r\n"));
  }
  // Runs one query to its end and gives the hits as text. With no index folder set, the info files
  // themselves are read.
  QStringList run(const SearchQuery& q, bool byFolder = false, const QString& indexFolder = {}) {
    CatalogSearch s;
    s.setIndexFolder(indexFolder);
    s.start(paths, q);
    QList<SearchHit> hits;
    // Counts the steps that report more work; the last call, which returns false, is not counted.
    int steps = 0;
    while (s.step(1, &hits)) ++steps;
    // An empty first word means there is nothing to search, even with a second word and OR: the
    // very first step returns false.
    if (!q.word1.isEmpty()) EXPECT_GT(steps, 3);  // the work comes in small steps
    else EXPECT_EQ(steps, 0);
    QStringList out;
    for (const SearchHit& h : hits) out << hitText(h, byFolder);
    // Sorting makes the expected lists independent of the order of discovery, with capitals before
    // small letters. ParallelSearch checks the order itself.
    out.sort();
    return out;
  }
};

// The query's fields are: search names, search comments, first word, second word, and how the two
// are joined.
struct Case {
  const char* name;
  SearchQuery q;
  QStringList hits;
};
// A pattern may match anywhere in the text, so c*p finds myclip. In clip#? the # takes the 0 and
// the ? the 1 of CLIP01. A bracket without its end stands for itself. With both flags set, name
// and comment are searched as one text: 01保存 spans the end of CLIP01 and the start of its comment.
// AND needs both words in the same video, so myclip, which has no comment, fails with テスト.
const Case cases[] = {
      {"name, case ignored", {true, false, "clip", "", ""}, {"CLIP01 / HOME", "myclip / HOME"}},
      {"wildcard", {true, false, "c*p", "", ""}, {"CLIP01 / HOME", "myclip / HOME"}},
      {"wildcard ? and #", {true, false, "clip#?", "", ""}, {"CLIP01 / HOME"}},
      {"unclosed bracket", {true, false, "x[1", "", ""}, {"x[1] / HOME\\TRIP"}},
      {"bracket list", {true, false, "[hn]o", "", ""}, {"holiday / HOME\\TRIP"}},
      {"comment, width and kana ignored", {false, true, "マスター", "", ""}, {"holiday / HOME\\TRIP"}},
      {"comment not searched", {true, false, "保存版", "", ""}, {}},
      {"name and comment joined", {true, true, "01保存", "", ""}, {"CLIP01 / HOME"}},
      {"OR", {true, true, "news", "holiday", "OR"}, {"holiday / HOME\\TRIP", "news / A / B\\SUB"}},
      {"AND", {true, true, "clip", "テスト", "AND"}, {"CLIP01 / HOME"}},
      {"AND none", {true, true, "myclip", "テスト", "AND"}, {}},
      {"empty first word", {true, true, "", "x", "OR"}, {}},
};

TEST_F(Search, TableOfQueries) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run(c.q), c.hits);
  }
}

// The search's derived index of the comments gives what reading every info file gives.
class IndexedSearch : public Search {
 protected:
  QString index;
  void SetUp() override {
    Search::SetUp();
    index = box.file("index");
    // With no settling time the index may rely on files written a moment ago; otherwise the fresh
    // files of this sandbox would be read again on each run.
    store::InfoIndex::setSettleTime(std::chrono::milliseconds(0));
  }
  // The settling time is shared by the whole process, so it has to be put back for the tests that
  // follow.
  void TearDown() override { store::InfoIndex::setSettleTime(std::chrono::seconds(3)); }
  // Gives the file and its folder modification time n of their own (seconds after a point in
  // the past): each version a stamp of its own even when the clock has not moved on between
  // two writes.
  void age(const QString& rel, int n) {
    // A larger n is a later time, but each lies about a quarter of an hour back: n = 1 gives now
    // minus 999 seconds. A rewritten file thus looks older than before, and a check for newer
    // stamps alone would miss it.
    const timespec back{::time(nullptr) - 1000 + n, 0};
    const timespec times[2] = {back, back};
    for (const QString& f : {box.file("drive_C/Cat/" + rel), QFileInfo(box.file("drive_C/Cat/" + rel)).path()})
      ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(f).constData(), times, 0), 0) << f.toStdString();
  }
  // Loads what a search left on disk for one catalog folder; the result is empty when there is no
  // usable index for it.
  std::optional<store::InfoIndex> indexOf(const QString& rel) {
    return store::InfoIndex::load(index, box.file("drive_C/Cat/" + rel));
  }
};

TEST_F(IndexedSearch, SameHitsAsTheFilesAndTheCommentsKept) {
  // All cases share one index folder, so later cases also start from what earlier ones stored.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run(c.q, false, index), c.hits) << "building";
    EXPECT_EQ(run(c.q, false, index), c.hits) << "using";
  }
  const auto root = indexOf("AAAA0001");
  ASSERT_TRUE(root);
  EXPECT_TRUE(root->listingHolds);
  ASSERT_EQ(root->entries.size(), 2);
  EXPECT_EQ(root->entries[0].name, "CLIP01.txt");
  EXPECT_TRUE(root->entries[0].known);
  // The comment is kept as the file's own bytes, not in a form already folded for width and kana.
  EXPECT_EQ(root->entries[0].comment, platform::codepage::toCp932(u"保存版 テスト"_s));
  EXPECT_EQ(root->entries[1].name, "myclip.txt");
  EXPECT_FALSE(indexOf("CCCC0003")) << "a disk without videos is not read";
}

TEST_F(IndexedSearch, EveryChangeToTheInfoFilesIsSeen) {
  const SearchQuery saved{false, true, u"保存版"_s, "", ""};
  const SearchQuery edited{false, true, u"編集済"_s, "", ""};
  // Fills the index with the old comment, so that the runs below have something outdated to
  // detect.
  ASSERT_EQ(run(saved, false, index), QStringList{"CLIP01 / HOME"});
  // Rewritten in place, same size: the folder does not change, the file's stamp does.
  {
    QFile f(box.file("drive_C/Cat/AAAA0001/CLIP01.txt"));
    const QByteArray before = box.read("drive_C/Cat/AAAA0001/CLIP01.txt");
    QByteArray after = before;
    after.replace(platform::codepage::toCp932(u"保存版"_s), platform::codepage::toCp932(u"編集済"_s));
    // Both words are three characters of two bytes each, so the size gives no hint of the change.
    ASSERT_EQ(after.size(), before.size());
    // Opening for reading and writing does not truncate; the equal length ensures that nothing of
    // the old text is left behind.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_EQ(f.write(after), after.size());
  }
  age("AAAA0001/CLIP01.txt", 1);
  EXPECT_EQ(run(saved, false, index), QStringList{});
  EXPECT_EQ(run(edited, false, index), QStringList{"CLIP01 / HOME"});
  // A file added, one removed, one replaced by a rename over it.
  info("AAAA0001/added.txt", u"保存版"_s);
  age("AAAA0001/added.txt", 2);
  EXPECT_EQ(run(saved, false, index), QStringList{"added / HOME"});
  ASSERT_TRUE(QFile::remove(box.file("drive_C/Cat/AAAA0001/CLIP01.txt")));
  age("AAAA0001/added.txt", 3);
  EXPECT_EQ(run(edited, false, index), QStringList{});
  // The .tmp name keeps the file from being an info file until the rename puts it in the place of
  // myclip.txt.
  info("AAAA0001/new.tmp", u"編集済"_s);
  ASSERT_EQ(::rename(QFile::encodeName(box.file("drive_C/Cat/AAAA0001/new.tmp")).constData(),
                     QFile::encodeName(box.file("drive_C/Cat/AAAA0001/myclip.txt")).constData()), 0);
  age("AAAA0001/myclip.txt", 4);
  EXPECT_EQ(run(edited, false, index), QStringList{"myclip / HOME"});
  // A damaged index, or one written for another folder, counts as none and is written again.
  const QStringList files = QDir(index).entryList(QDir::Files);
  ASSERT_FALSE(files.isEmpty());
  for (const QString& f : files) {
    QFile file(index + '/' + f);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Losing the last three bytes must make an index file unusable as a whole; the search then
    // falls back to the info files.
    file.resize(file.size() - 3);
  }
  EXPECT_EQ(run(edited, false, index), QStringList{"myclip / HOME"});
  const auto trip = indexOf("AAAA0001/TRIP");
  ASSERT_TRUE(trip) << "written again";
  QString tripFile;
  // An index file contains the path of the folder it describes, which is how the one for TRIP is
  // found.
  for (const QString& f : QDir(index).entryList(QDir::Files))
    if (box.read("index/" + f).contains(box.file("drive_C/Cat/AAAA0001/TRIP").toUtf8())) tripFile = index + '/' + f;
  ASSERT_FALSE(tripFile.isEmpty());
  for (const QString& f : QDir(index).entryList(QDir::Files)) {
    if (index + '/' + f == tripFile) continue;
    // QFile::copy does not overwrite, so the old file goes first. Afterwards each index file is
    // well formed but describes TRIP; only the stored path tells that it is the wrong one.
    QFile::remove(index + '/' + f);
    ASSERT_TRUE(QFile::copy(tripFile, index + '/' + f));
  }
  EXPECT_EQ(run(edited, false, index), QStringList{"myclip / HOME"});
  EXPECT_EQ(run({false, true, u"マスター"_s, "", ""}, false, index), QStringList{"holiday / HOME\\TRIP"});
}

TEST_F(IndexedSearch, WhatChangedJustNowIsReadAgainNextTime) {
  // Everything written in SetUp is younger than an hour, so none of it counts as settled.
  store::InfoIndex::setSettleTime(std::chrono::hours(1));
  const SearchQuery saved{false, true, u"保存版"_s, "", ""};
  EXPECT_EQ(run(saved, false, index), QStringList{"CLIP01 / HOME"});
  EXPECT_EQ(run(saved, false, index), QStringList{"CLIP01 / HOME"});
  const auto root = indexOf("AAAA0001");
  ASSERT_TRUE(root);
  // The index is written all the same, but neither the listing nor a comment is marked as
  // reliable, so the next run reads the files again.
  EXPECT_FALSE(root->listingHolds);
  ASSERT_EQ(root->entries.size(), 2);
  EXPECT_FALSE(root->entries[0].known);
  EXPECT_FALSE(root->entries[1].known);
}

TEST_F(Search, NicknameWithSlashKeepsNameAndPlaceApart) {
  CatalogSearch s;
  s.start(paths, {true, false, "news", "", ""});
  QList<SearchHit> hits;
  while (s.step(100, &hits)) {}
  ASSERT_EQ(hits.size(), 1);
  // Splitting the shown text at the slash would cut the nickname A / B in two, so a hit carries
  // name and place as separate fields.
  EXPECT_EQ(hits[0], (SearchHit{"news", "A / B\\SUB", "A / B\\SUB"}));
  EXPECT_EQ(hitText(hits[0], true), "A / B\\SUB / news");
}

TEST_F(Search, CancelStops) {
  CatalogSearch s;
  s.start(paths, {true, false, "clip", "", ""});
  QList<SearchHit> hits;
  // One unit of work leaves the search unfinished and without hits, so the empty list at the end
  // shows that cancelling dropped the rest.
  EXPECT_TRUE(s.step(1, &hits));
  s.cancel();
  EXPECT_FALSE(s.step(100, &hits));
  EXPECT_TRUE(hits.isEmpty());
}

TEST_F(Search, LargeCommentAndPipeUnderAnInfoName) {
  // A comment far past the first read is found; a pipe named like an info file counts as an
  // empty one and never holds the search up.
  info("AAAA0001/long.txt", QString(20000, u'x') + u"終わり"_s);
  const QString pipe = box.file("drive_C/Cat/AAAA0001/pipe.txt");
  // Opening a pipe for reading normally waits for a writer, and there is none here: a plain
  // blocking open would hang the test.
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  EXPECT_EQ(run({false, true, u"終わり"_s, "", ""}), QStringList{"long / HOME"});
  EXPECT_EQ(run({true, false, u"pipe"_s, "", ""}), QStringList{"pipe / HOME"});
}

TEST_F(Search, OpenFolderReadsOnlyItsOwnFiles) {
  // This file and deep.txt exist, so the refusals further down come from the form of the name, not
  // from a missing file.
  box.write("drive_C/Cat/outside.txt", "outside");
  box.write("drive_C/Cat/AAAA0001/TRIP/deep.txt", "deep");
  box.write("drive_C/Cat/AAAA0001/big.bin", QByteArray(40000, 'b'));
  catalog::store::OpenFolder folder(box.file("drive_C/Cat/AAAA0001"));
  ASSERT_TRUE(folder.isOpen());
  EXPECT_EQ(folder.filesMatching("*.txt"), (QStringList{"CLIP01.txt", "myclip.txt"}));
  // Patterns are separated by semicolons and ignore case; the result is one list in name order,
  // not one list per pattern.
  EXPECT_EQ(folder.filesMatching("*.bin;*.TXT"), (QStringList{"CLIP01.txt", "big.bin", "myclip.txt"}));
  EXPECT_EQ(folder.read("big.bin"), QByteArray(40000, 'b'));
  // Folders by their entries: a link to a folder is one, a link to a file or to nothing is not.
  const QByteArray at = QFile::encodeName(box.file("drive_C/Cat/AAAA0001/"));
  ASSERT_EQ(::symlink("TRIP", at + "LINK"), 0);
  ASSERT_EQ(::symlink("myclip.txt", at + "linked.txt"), 0);
  ASSERT_EQ(::symlink("none", at + "NOWHERE"), 0);
  EXPECT_EQ(folder.folders(), (QStringList{"LINK", "TRIP"}));
  // Starts as true so that the false expected below must have been set by the call.
  bool onlyFiles = true;
  EXPECT_EQ(folder.filesMatching("*.txt", &onlyFiles), (QStringList{"CLIP01.txt", "linked.txt", "myclip.txt"}));
  EXPECT_FALSE(onlyFiles) << "a link is listed";
  EXPECT_TRUE(folder.stamp("linked.txt"));
  // A stamp is given for files, also through a link, but not for a folder or a link that leads
  // nowhere.
  EXPECT_FALSE(folder.stamp("TRIP"));
  EXPECT_FALSE(folder.stamp("NOWHERE"));
  EXPECT_EQ(folder.read("myclip.txt"), platform::codepage::toCp932("[AVI]\r\nframes=5\r\nedit=\r\n"));
  for (const char* name : {"../outside.txt", "TRIP/deep.txt", "..", ".", "", "missing.txt", "TRIP"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(folder.read(name)) << "read";
  }
  catalog::store::OpenFolder missing(box.file("drive_C/Cat/NONE"));
  EXPECT_FALSE(missing.isOpen());
  // A folder that could not be opened gives no value, which differs from an empty list of matches.
  EXPECT_FALSE(missing.filesMatching("*.txt"));
  EXPECT_FALSE(missing.read("x.txt"));
  EXPECT_FALSE(missing.folders());
}

}  // namespace

namespace {

// Files read side by side give the hits and the index one thread gives, in the same order: a
// generated catalog of folders larger than one run of reads, searched in steps of every size.
class ParallelSearch : public Search {
 protected:
  void SetUp() override {
    Search::SetUp();
    store::InfoIndex::setSettleTime(std::chrono::milliseconds(0));
    const QString words[] = {u"保存版"_s, u"ﾏｽﾀｰ"_s, u"編集"_s, {}, u"旅行 保存版"_s, u"運動会"_s};
    for (int i = 0; i < 2600; ++i) {
      // The first 1500 files go to one folder, the next 1000 to a folder inside it and the last
      // 100 to another disk.
      const QString folder = i < 1500 ? u"AAAA0001/"_s : i < 2500 ? u"AAAA0001/BIG/"_s : u"BBBB0002/SUB/"_s;
      // 10007 is prime, so the 2600 numbers all differ, yet are created out of name order: i = 1
      // gives v07919, i = 2 gives v05831. Adding i / 7 shifts the cycle of six comments, so i = 6
      // and i = 7 both get the first one.
      info(folder + u"v%1.txt"_s.arg(i * 7919 % 10007, 5, 10, QChar(u'0')), words[(i * 5 + i / 7) % 6]);
    }
  }
  void TearDown() override { store::InfoIndex::setSettleTime(std::chrono::seconds(3)); }
  // Unlike run, this keeps the hits in the order they were delivered, since that order is what the
  // tests compare.
  QList<SearchHit> hits(const SearchQuery& q, int threads, int budget, const QString& index) {
    CatalogSearch s;
    s.setThreads(threads);
    s.setIndexFolder(index);
    s.start(paths, q);
    QList<SearchHit> out;
    while (s.step(budget, &out)) {}
    return out;
  }
  QByteArray indexBytes(const QString& index) {
    QByteArray all;
    // File names go in along with the contents, in name order, so a differently named index file
    // also counts as a difference. The sandbox's own path is cut off because box.read takes paths
    // relative to it.
    for (const QString& f : QDir(index).entryList(QDir::Files, QDir::Name)) all += f.toUtf8() + box.read(index.mid(box.path().size() + 1) + '/' + f);
    return all;
  }
};

TEST_F(ParallelSearch, SameHitsInTheSameOrderAsOneThread) {
  const SearchQuery queries[] = {{false, true, u"保存版"_s, {}, {}},
                                 {true, true, u"v0*1"_s, u"マスター"_s, u"OR"_s},
                                 {true, true, u"3"_s, u"編集"_s, u"AND"_s}};
  for (const SearchQuery& q : queries) {
    SCOPED_TRACE(q.word1.toStdString());
    const QList<SearchHit> one = hits(q, 1, 200, {});
    // Guards against a comparison that would pass because hardly anything was found.
    ASSERT_GT(one.size(), 100);
    for (const int threads : {2, 4, 8})
      for (const int budget : {1, 37, 200, 5000}) {
        // Puts both numbers into one: 4 threads with a budget of 37 show as 40037.
        SCOPED_TRACE(threads * 10000 + budget);
        EXPECT_EQ(hits(q, threads, budget, {}), one);
        // Building the index and then using it, against the index one thread builds.
        const QString index = box.file(u"index-%1-%2"_s.arg(threads).arg(budget));
        EXPECT_EQ(hits(q, threads, budget, index), one) << "building";
        EXPECT_EQ(hits(q, threads, budget, index), one) << "using";
      }
  }
  const QString single = box.file("index-one");
  hits(queries[0], 1, 200, single);
  const QString many = box.file("index-many");
  hits(queries[0], 4, 37, many);
  // Two empty folders would compare equal as well, so the index must exist before the bytes are
  // compared.
  ASSERT_FALSE(QDir(single).isEmpty());
  EXPECT_EQ(indexBytes(many), indexBytes(single));
}

}  // namespace
