// The index of fingerprints on a generated catalog: 100,000 videos on 100 disks, a part of them
// copies of others (re-encoded, cut, with an intro). Measures the build, the copies of one
// video, all groups, and the reading of the catalog with and without the cache.
//   build/bin/print_index_bench /tmp/prints [videos]
#include "catalog/store/PrintIndex.h"
#include "tests/unit/catalog/print_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <random>

namespace fp = common::fingerprint;
using catalog::store::PrintIndex;

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/prints");
  const int total = argc > 2 ? std::atoi(argv[2]) : 100000;
  // Numbers below this are originals, the rest copies: 100000 videos give 70000 originals and
  // 30000 copies. The originals come first, so every copy can look up the length of a finished
  // one.
  const int originals = total * 7 / 10;
  // The fixed seed repeats the same catalog and the same queries from run to run, which keeps the
  // timings comparable.
  std::mt19937_64 rng(12345);
  std::uniform_real_distribution<double> unit(0, 1);
  // The whole folder given as the first argument is deleted here and again at the end, so it must
  // hold nothing worth keeping.
  QDir(root).removeRecursively();
  QDir().mkpath(root + "/cat");
  struct Truth { int source; };
  // Entry i is the number of the original behind video i; an original is its own source.
  std::vector<int> sourceOf;
  std::vector<double> lengths;
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < total; ++i) {
    printfixture::Made m;
    int source = i;
    if (i < originals) {
      m.seed = quint64(i + 1);
      m.seconds = 10 + unit(rng) * 1800;
      lengths.push_back(m.seconds);
    } else {
      source = int(rng() % quint64(originals));
      // The same seed as the original's is what ties the copy to it.
      m.seed = quint64(source + 1);
      const double L = lengths[size_t(source)];
      switch (rng() % 3) {
        case 0: m.seconds = L; break;                                    // re-encoded
        // An original of 1000 s gives a copy that starts at 50 s and lasts 950 s, to the
        // original's end.
        case 1: m.from = L * 0.05; m.seconds = L * 0.95; break;          // cut
        default: m.intro = 3; m.seconds = L + 3; break;                  // intro
      }
      m.noiseBits = 5;
      // Seeded by the copy's own number, so two copies of one original get different noise.
      m.noiseSeed = quint64(i);
      m.size = 2000;
    }
    sourceOf.push_back(source);
    // Video 12345 goes to cat/0000102d/V12/v12345.txt: 12345 % 100 = 45 picks the disk, 12345 /
    // 1000 = 12 the folder.
    const QString dir = QStringLiteral("%1/cat/%2/V%3").arg(root).arg(0x1000 + i % 100, 8, 16, QChar('0')).arg(i / 1000);
    QDir().mkpath(dir);
    QFile f(dir + QStringLiteral("/v%1.txt").arg(i));
    if (!f.open(QIODevice::WriteOnly)) return 1;
    f.write("[AVI]\r\nframes=5\r\n[QUORVIX]\r\nprint=" + fp::toLine(printfixture::made(m)).toLatin1() + "\r\n");
  }
  std::printf("generated %d info files in %.1f s\n", total, t.elapsed() / 1000.0);

  PrintIndex::setSettleTime(0);
  PrintIndex::Scan scan;
  t.restart();
  // The folder was emptied above, so this read finds no cache file; the second call passes the
  // same path to measure the cached case.
  auto index = PrintIndex::fromCatalog(root + "/cat", "QUORVIX", root + "/prints.cache", &scan);
  std::printf("catalog read, no cache: %.0f ms (%d files read)\n", double(t.elapsed()), scan.filesRead);
  t.restart();
  index = PrintIndex::fromCatalog(root + "/cat", "QUORVIX", root + "/prints.cache", &scan);
  std::printf("catalog read with the cache: %.0f ms (%d read, %d cached)\n", double(t.elapsed()),
              scan.filesRead, scan.filesCached);
  if (!index) return 1;

  // Ids to source: the file name carries the generated number.
  std::vector<int> truth(size_t(index->size()));
  for (int id = 0; id < index->size(); ++id) truth[size_t(id)] = sourceOf[size_t(index->video(id).base.mid(1).toInt())];

  t.restart();
  std::vector<qint64> times;
  for (int k = 0; k < 1000; ++k) {
    const int id = int(rng() % quint64(index->size()));
    QElapsedTimer one;
    one.start();
    const auto copies = index->copiesOf(id);
    times.push_back(one.nsecsElapsed());
  }
  std::sort(times.begin(), times.end());
  // The fixed positions 500 and 990 rely on the 1000 samples taken above.
  std::printf("copies of one video: median %.2f ms, 99th %.2f ms, worst %.2f ms\n", times[500] / 1e6,
              times[990] / 1e6, times.back() / 1e6);
  t.restart();
  const auto groups = index->groups();
  std::printf("all groups: %.0f ms, %lld groups\n", double(t.elapsed()), qlonglong(groups.size()));
  // Pairs within groups against the generated truth.
  qint64 right = 0, wrong = 0;
  // Each unordered pair counts once: a group with sources 7, 7, 7, 9 adds 3 right and 3 wrong
  // pairs.
  for (const auto& g : groups)
    for (qsizetype a = 0; a < g.size(); ++a)
      for (qsizetype b = a + 1; b < g.size(); ++b)
        (truth[size_t(g[a])] == truth[size_t(g[b])] ? right : wrong)++;
  std::vector<qint64> perSource(size_t(originals), 0);
  for (int s : truth) ++perSource[size_t(s)];
  // A source with n videos, itself included, makes n * (n - 1) / 2 pairs: 3 videos give 3, a lone
  // original none.
  qint64 truePairs = 0;
  for (qint64 n : perSource) truePairs += n * (n - 1) / 2;
  // The lower bound of 1 avoids a division by zero when no pairs were found or generated.
  std::printf("pairs: precision %.4f, recall %.4f (%lld true pairs)\n", right / double(std::max<qint64>(1, right + wrong)),
              right / double(std::max<qint64>(1, truePairs)), qlonglong(truePairs));
  QDir(root).removeRecursively();
  return 0;
}
