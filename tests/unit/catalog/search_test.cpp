// The catalog search: names and comment words, OR and AND, wildcards, with every medium absent.
#include "catalog/logic/Search.h"
#include "catalog/store/OpenFolder.h"
#include "tests/support/catalog_sandbox.h"

#include <sys/stat.h>

namespace {

using namespace catalog;
using catalogtest::CatalogSandbox;
using namespace Qt::Literals::StringLiterals;

class Search : public CatalogSandbox {
 protected:
  CatalogPaths paths;
  void SetUp() override {
    setDrives({{'C', "FIX", "0000C0DE"}});  // no disk of the catalog is present
    useCatalogFolder();
    paths.catalogFolder = catalogFolder();
    paths.diskEntryFile = catalogFolder() + "Disk_Ent.ini";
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
    box.write("drive_C/Cat/AAAA0001/.hidden.txt", "");
  }
  void info(const QString& rel, const QString& edit) {
    box.write("drive_C/Cat/" + rel, platform::codepage::toCp932("[AVI]\r\nframes=5\r\nedit=" + edit + "\r\n"));
  }
  QStringList run(const SearchQuery& q, bool byFolder = false) {
    CatalogSearch s;
    s.start(paths, q);
    QList<SearchHit> hits;
    int steps = 0;
    while (s.step(1, &hits)) ++steps;
    if (!q.word1.isEmpty()) EXPECT_GT(steps, 3);  // the work comes in small steps
    else EXPECT_EQ(steps, 0);
    QStringList out;
    for (const SearchHit& h : hits) out << hitText(h, byFolder);
    out.sort();
    return out;
  }
};

TEST_F(Search, TableOfQueries) {
  struct Case {
    const char* name;
    SearchQuery q;
    QStringList hits;
  } cases[] = {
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run(c.q), c.hits);
  }
}

TEST_F(Search, NicknameWithSlashKeepsNameAndPlaceApart) {
  CatalogSearch s;
  s.start(paths, {true, false, "news", "", ""});
  QList<SearchHit> hits;
  while (s.step(100, &hits)) {}
  ASSERT_EQ(hits.size(), 1);
  EXPECT_EQ(hits[0], (SearchHit{"news", "A / B\\SUB", "A / B\\SUB"}));
  EXPECT_EQ(hitText(hits[0], true), "A / B\\SUB / news");
}

TEST_F(Search, CancelStops) {
  CatalogSearch s;
  s.start(paths, {true, false, "clip", "", ""});
  QList<SearchHit> hits;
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
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  EXPECT_EQ(run({false, true, u"終わり"_s, "", ""}), QStringList{"long / HOME"});
  EXPECT_EQ(run({true, false, u"pipe"_s, "", ""}), QStringList{"pipe / HOME"});
}

TEST_F(Search, OpenFolderReadsOnlyItsOwnFiles) {
  box.write("drive_C/Cat/outside.txt", "outside");
  box.write("drive_C/Cat/AAAA0001/TRIP/deep.txt", "deep");
  box.write("drive_C/Cat/AAAA0001/big.bin", QByteArray(40000, 'b'));
  catalog::store::OpenFolder folder(box.file("drive_C/Cat/AAAA0001"));
  ASSERT_TRUE(folder.isOpen());
  EXPECT_EQ(folder.filesMatching("*.txt"), (QStringList{"CLIP01.txt", "myclip.txt"}));
  EXPECT_EQ(folder.filesMatching("*.bin;*.TXT"), (QStringList{"CLIP01.txt", "big.bin", "myclip.txt"}));
  EXPECT_EQ(folder.read("big.bin"), QByteArray(40000, 'b'));
  EXPECT_EQ(folder.read("myclip.txt"), platform::codepage::toCp932("[AVI]\r\nframes=5\r\nedit=\r\n"));
  for (const char* name : {"../outside.txt", "TRIP/deep.txt", "..", ".", "", "missing.txt", "TRIP"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(folder.read(name)) << "read";
  }
  catalog::store::OpenFolder missing(box.file("drive_C/Cat/NONE"));
  EXPECT_FALSE(missing.isOpen());
  EXPECT_FALSE(missing.filesMatching("*.txt"));
  EXPECT_FALSE(missing.read("x.txt"));
}

}  // namespace
