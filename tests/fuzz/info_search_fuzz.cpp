// The catalog search reading a video info file of any content, with any words: one disk with a
// video at its root and one in a folder. Input: the info file, the first word, the second word
// and the options (first byte: bit 0 names, bit 1 comments, bits 2-3 the mode), cut at "\n--\n".
#include "catalog/logic/Search.h"
#include "common/InfoFile.h"
#include "platform/codepage.h"
#include "platform/program.h"
#include "platform/volumes.h"
#include "tests/fuzz/fuzz_support.h"

#include <QDir>

using namespace catalog;
using fuzz::check;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::setProgramIdentity(fuzz::scratch(), QStringLiteral("ORBELLE"));
  fuzz::writeScratch(QString::fromLatin1(platform::volumes::kTableFileName),
                     "[Table]\nBuiltin=0\n[E]\nFolder=catalog\nKind=FIX\n");
  fuzz::writeScratch(QStringLiteral("catalog/Disk_Ent.ini"), "[FIX]\r\n1234ABCD=101NICK\r\n[REMOVE]\r\n");
  QDir().mkpath(fuzz::scratch() + QStringLiteral("/catalog/1234ABCD/CLIPS"));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto parts = fuzz::pieces(data, size, 4);
  fuzz::writeScratch(QStringLiteral("catalog/1234ABCD/ROOT.txt"), parts[0]);
  fuzz::writeScratch(QStringLiteral("catalog/1234ABCD/CLIPS/IN FOLDER.txt"), parts[0]);
  SearchQuery q;
  q.word1 = platform::codepage::fromCp932(parts[1]);
  q.word2 = platform::codepage::fromCp932(parts[2]);
  const int options = parts[3].isEmpty() ? 3 : static_cast<unsigned char>(parts[3][0]);
  q.names = options & 1;
  q.comments = options & 2;
  q.mode = QStringList{QString(), QStringLiteral("OR"), QStringLiteral("AND"), QStringLiteral("XOR")}[(options >> 2) & 3];
  CatalogPaths paths;
  paths.catalogFolder = QStringLiteral("E:\\");
  paths.diskEntryFile = QStringLiteral("E:\\Disk_Ent.ini");

  CatalogSearch search;
  search.start(paths, q);
  QList<SearchHit> hits;
  while (search.step(3, &hits)) {
  }
  check(!search.running(), "a search ends");
  // With the derived index (built by the first run, used by the second): the same hits.
  for (int run = 0; run < 2; ++run) {
    CatalogSearch indexed;
    indexed.setIndexFolder(fuzz::scratch() + QStringLiteral("/index"));
    indexed.start(paths, q);
    QList<SearchHit> again;
    while (indexed.step(3, &again)) {
    }
    check(again == hits, "the index gives the hits the files give");
  }
  for (const SearchHit& hit : hits) {
    check(hit.name == QLatin1String("ROOT") || hit.name == QLatin1String("IN FOLDER"), "a hit is a video", hit.name);
    check(hit.place == (hit.name == QLatin1String("ROOT") ? QStringLiteral("NICK") : QStringLiteral("NICK\\CLIPS")),
          "a hit's place", hit.place);
  }
  // A name that holds the word without regard to case is always found.
  if (q.names && q.mode.isEmpty() && !q.word1.isEmpty() &&
      QStringLiteral("ROOT").contains(q.word1, Qt::CaseInsensitive))
    check(std::any_of(hits.begin(), hits.end(), [](const SearchHit& h) { return h.name == QLatin1String("ROOT"); }),
          "a name holding the word is found", q.word1);
  // The search reads the comment from the bytes alone, as the whole section's reader does.
  check(platform::codepage::fromCp932(common::info::commentBytes(parts[0])) == common::info::parse(parts[0]).comment,
        "the comment read alone is the section's");
  const WordMatcher matcher(q.word1);
  const QString text = platform::codepage::fromCp932(parts[0]);
  (void)matcher.matches(text, platform::codepage::foldForCompare(text));
  return 0;
}
