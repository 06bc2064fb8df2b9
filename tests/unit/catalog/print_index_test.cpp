// The index of fingerprints, made from the catalog's info files alone (no disk in a drive):
// copies across disks, groups, videos that exist once, and the cache that spares reading.
#include "catalog/store/PrintIndex.h"
#include "tests/support/sandbox.h"
#include "tests/unit/catalog/print_fixture.h"

#include <gtest/gtest.h>

#include <QDir>

namespace fp = common::fingerprint;
using catalog::store::PrintIndex;
using printfixture::Made;
using printfixture::made;

namespace {

void writeInfo(const testsupport::SandBoxDir& box, const QString& rel, const fp::Fingerprint& print) {
  box.write("cat/" + rel, "[AVI]\r\nframes=5\r\n[QUORVIX]\r\nprint=" + fp::toLine(print).toLatin1() + "\r\n");
}

QStringList placesOf(const PrintIndex& index, const QList<PrintIndex::Copy>& copies) {
  QStringList out;
  for (const auto& c : copies)
    out << index.video(c.id).serial + index.video(c.id).folder + index.video(c.id).base + " " +
               fp::matchName(c.match);
  return out;
}

}  // namespace

TEST(PrintIndex, CopiesAreFoundFromTheCatalogAloneWithTheirDisksAway) {
  testsupport::SandBoxDir box;
  // Disk AAAA holds the originals; disk BBBB (in no drive: the test has none) a re-encoded copy
  // with 5 % cut from the start, an exact copy of another, and a video of the same length that
  // is none of them; disk CCCC a copy with an intro.
  writeInfo(box, "0000AAAA/Movies/Trip.txt", made({1, 60}));
  writeInfo(box, "0000AAAA/Movies/Party.txt", made({2, 90, 0, 0, 3, 0, 5555, 42}));
  writeInfo(box, "0000AAAA/Movies/Alone.txt", made({3, 60}));
  writeInfo(box, "0000BBBB/Backup/Trip copy.txt", made({1, 57, 3, 0, 5, 1, 2000}));
  writeInfo(box, "0000BBBB/Backup/Party.txt", made({2, 90, 0, 0, 3, 0, 5555, 42}));
  writeInfo(box, "0000BBBB/Backup/Other.txt", made({4, 60}));
  writeInfo(box, "0000CCCC/Trip.txt", made({1, 63, 0, 3, 4, 2, 3000}));
  box.write("cat/0000CCCC/No print.txt", "[AVI]\r\nframes=5\r\n");
  box.write("cat/Disk_Ent.txt", "not a disk");

  PrintIndex::Scan scan;
  const auto index = PrintIndex::fromCatalog(box.file("cat"), "QUORVIX", box.file("prints.cache"), &scan);
  ASSERT_TRUE(index);
  EXPECT_EQ(index->size(), 7);
  EXPECT_EQ(scan.filesRead, 8);
  EXPECT_TRUE(scan.cacheWritten);

  const int trip = index->find("0000AAAA", "\\Movies\\", "Trip");
  ASSERT_GE(trip, 0);
  EXPECT_EQ(placesOf(*index, index->copiesOf(trip)),
            QStringList({"0000BBBB\\Backup\\Trip copy similar", "0000CCCC\\Trip similar"}));
  const int party = index->find("0000AAAA", "\\Movies\\", "Party");
  EXPECT_EQ(placesOf(*index, index->copiesOf(party)), QStringList({"0000BBBB\\Backup\\Party exact"}));
  for (const char* single : {"Alone"}) {
    const int id = index->find("0000AAAA", "\\Movies\\", single);
    EXPECT_TRUE(index->copiesOf(id).isEmpty()) << single;
    EXPECT_FALSE(index->hasCopyElsewhere(id)) << single;
  }
  EXPECT_FALSE(index->hasCopyElsewhere(index->find("0000BBBB", "\\Backup\\", "Other")));
  EXPECT_TRUE(index->hasCopyElsewhere(trip));

  // Groups: Trip on three disks, Party on two.
  QList<QStringList> groups;
  for (const QList<int>& g : index->groups()) {
    QStringList names;
    for (int id : g) names << index->video(id).serial + index->video(id).folder + index->video(id).base;
    names.sort();
    groups << names;
  }
  std::sort(groups.begin(), groups.end());
  EXPECT_EQ(groups, QList<QStringList>({{"0000AAAA\\Movies\\Party", "0000BBBB\\Backup\\Party"},
                                        {"0000AAAA\\Movies\\Trip", "0000BBBB\\Backup\\Trip copy", "0000CCCC\\Trip"}}));
}

TEST(PrintIndex, TheCacheIsUsedWhileTheFilesKeepTheirStamps) {
  PrintIndex::setSettleTime(0);
  testsupport::SandBoxDir box;
  writeInfo(box, "0000AAAA/A.txt", made({1, 60}));
  writeInfo(box, "0000BBBB/B.txt", made({1, 60, 0, 0, 3, 9, 2000}));
  const QString cache = box.file("prints.cache");
  PrintIndex::Scan scan;
  ASSERT_TRUE(PrintIndex::fromCatalog(box.file("cat"), "QUORVIX", cache, &scan));
  EXPECT_EQ(scan.filesRead, 2);
  ASSERT_TRUE(PrintIndex::fromCatalog(box.file("cat"), "QUORVIX", cache, &scan));
  EXPECT_EQ(scan.filesRead, 0);
  EXPECT_EQ(scan.filesCached, 2);

  // A changed file is read again; what it says now counts.
  writeInfo(box, "0000BBBB/B.txt", made({7, 60, 0, 0, 3, 9, 2000, 1}));
  auto index = PrintIndex::fromCatalog(box.file("cat"), "QUORVIX", cache, &scan);
  ASSERT_TRUE(index);
  EXPECT_EQ(scan.filesRead, 1);
  EXPECT_TRUE(index->copiesOf(index->find("0000AAAA", "\\", "A")).isEmpty());

  // A damaged cache counts as none; so does a missing one.
  box.write("prints.cache", "PRINTINDEX 1\nbroken line\n");
  ASSERT_TRUE(PrintIndex::fromCatalog(box.file("cat"), "QUORVIX", cache, &scan));
  EXPECT_EQ(scan.filesRead, 2);
  QFile::remove(cache);
  index = PrintIndex::fromCatalog(box.file("cat"), "QUORVIX", cache, &scan);
  ASSERT_TRUE(index);
  EXPECT_EQ(scan.filesRead, 2);
  EXPECT_EQ(index->size(), 2);
  // A catalog folder that is not there cannot be read.
  EXPECT_FALSE(PrintIndex::fromCatalog(box.file("nothing"), "QUORVIX", {}));
  PrintIndex::setSettleTime(3000);
}
