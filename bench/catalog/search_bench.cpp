// Catalog search over a generated catalog (20,000 videos on 40 disks unless told, info files
// with comment words), one word, AND and OR, without and with the search's derived index (kept
// in the folder's "index"), warm and cold, against ripgrep (rg -li WORD, reading the files in
// parallel as it does) and grep -rli WORD over the same folder. Cold: the page cache dropped
// (/proc/sys/vm/drop_caches as root, else each file's pages advised away). Warm figures are the
// median of 5 runs taken in turns with the peers'.
//   build/bin/search_bench [videos] [disks] [folder] [repeat [index|names]]
// With a folder the generated catalog is kept there and reused by the next run with the same
// counts. With repeat, only the comment search (with "index", with the index; "names", the name
// search instead) runs, warm, that many times, its wall, user and system time printed (as a
// whole process against rg, or for a profiler: perf record --no-inherit).
// QO_BENCH_THREADS sets the threads that read the files (default: the search's own choice).
#include "catalog/logic/Search.h"
#include "catalog/store/InfoIndex.h"
#include "common/File_Manage.h"
#include "platform/codepage.h"
#include "platform/program.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace Qt::Literals::StringLiterals;

void write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(path.section('/', 0, -2));
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) std::fprintf(stderr, "write %s\n", qPrintable(path));
}

// Drops the page cache: the whole machine's as root, else of every file below root.
bool dropAll = true;
void dropPages(const QString& root) {
  if (dropAll) {
    ::sync();
    QFile f(u"/proc/sys/vm/drop_caches"_s);
    if (f.open(QIODevice::WriteOnly) && f.write("3\n") == 2 && f.flush()) return;
    dropAll = false;
  }
  QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const int fd = ::open(QFile::encodeName(it.next()).constData(), O_RDONLY);
    if (fd < 0) continue;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
  }
}

// Processor time (user + system) of this process, or of its ended children, in ms: on a shared
// machine the wall time of a run depends on the others' load, the processor time hardly.
double ownCpuMs() {
  timespec ts{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}
double childrenCpuMs() {
  rusage u{};
  ::getrusage(RUSAGE_CHILDREN, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

struct Timing {
  double wall = 1e18;
  double cpu = 1e18;
  void keepBest(double w, double c) {
    wall = std::min(wall, w);
    cpu = std::min(cpu, c);
  }
};
// Median of runs.
struct Runs {
  std::vector<double> wall, cpu;
  void add(const Timing& t) {
    wall.push_back(t.wall);
    cpu.push_back(t.cpu);
  }
  static double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
  }
  Timing median() const { return {median(wall), median(cpu)}; }
};

QString indexFolder;  // the search's derived index; empty: none

Timing searchMs(const catalog::CatalogPaths& paths, const catalog::SearchQuery& q, int* hits) {
  const double cpu0 = ownCpuMs();
  QElapsedTimer t;
  t.start();
  catalog::CatalogSearch s;
  s.setIndexFolder(indexFolder);
  // QO_BENCH_THREADS sets the threads that read the files (default: the search's own choice).
  if (const int n = qEnvironmentVariableIntValue("QO_BENCH_THREADS"); n > 0) s.setThreads(n);
  s.start(paths, q);
  QList<catalog::SearchHit> found;
  while (s.step(200, &found)) {}  // the search window's step
  *hits = int(found.size());
  Timing r;
  r.keepBest(t.nsecsElapsed() / 1e6, ownCpuMs() - cpu0);
  return r;
}

Timing peerMs(const QString& program, const QStringList& args, int* hits) {
  const double cpu0 = childrenCpuMs();
  QElapsedTimer t;
  t.start();
  QProcess p;
  p.start(program, args);
  p.waitForFinished(-1);
  *hits = int(p.readAllStandardOutput().count('\n'));
  Timing r;
  r.keepBest(t.nsecsElapsed() / 1e6, childrenCpuMs() - cpu0);
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  const int videos = argc > 1 ? std::atoi(argv[1]) : 20000;
  const int disks = argc > 2 ? std::atoi(argv[2]) : 40;
  QTemporaryDir temporary;
  const QString root = argc > 3 ? QDir(QString::fromLocal8Bit(argv[3])).absolutePath() + u'/' +
                                      QString::number(videos) + u'x' + QString::number(disks)
                                : temporary.path();
  const QString prog = root + u"/prog"_s, cat = root + u"/drive_C/Cat"_s;
  const bool reuse = argc > 3 && QFile::exists(cat + u"/Disk_Ent.ini"_s);
  QDir().mkpath(prog);
  QDir().mkpath(cat);
  write(prog + u"/drives.ini"_s, ("[Table]\r\nBuiltin=0\r\n[A]\r\nKind=REMOVE\r\n[C]\r\nFolder=" +
                                  root + "/drive_C\r\nKind=FIX\r\nSerial=0000C0DE\r\n").toUtf8());
  platform::setProgramIdentity(prog, "ORBELLE");
  common::ResetDriveState();
  catalog::CatalogPaths paths{u"C:\\Cat\\"_s, u"C:\\Cat\\Disk_Ent.ini"_s, {}, {}};

  // Realistic comment words: the offered comments, some marks, a few free words.
  const QStringList words = {u"保存版"_s, u"マスター"_s, u"編集"_s, u"コピー"_s, u"ﾊﾞｯｸｱｯﾌﾟ済"_s,
                             u"一時ファイル"_s, u"テスト"_s, u"削除予定"_s, u"旅行"_s, u"運動会"_s};
  const QStringList names = {u"holiday"_s, u"birthday"_s, u"clip"_s, u"movie"_s, u"trip"_s, u"concert"_s};
  QRandomGenerator rnd(42);
  QString entry = u"[FIX]\r\n[REMOVE]\r\n"_s;
  const int perDisk = videos / disks;
  for (int d = 0; d < disks && !reuse; ++d) {
    const QString serial = QString::number(0x10000000 + d, 16).toUpper();
    entry += serial + u"=110DISK"_s + QString::number(d) + u"\r\n"_s;
    for (int v = 0; v < perDisk; ++v) {
      const QString folder = (v % 10 == 0) ? QString() : u"FOLDER"_s + QString::number(v % 10) + u'/';
      const QString name = names[rnd.bounded(names.size())] + QString::number(v);
      QString edit;
      for (int k = rnd.bounded(3); k >= 0; --k) edit += words[rnd.bounded(words.size())] + u' ';
      if (!reuse)
        write(cat + u'/' + serial + u'/' + folder + name + u".txt"_s,
            platform::codepage::toCp932(u"[AVI]\r\nframes=1500\r\nrate=29.97\r\nwidth=320\r\nheight=240\r\n"
                                        u"codec=MJPG\r\nsize=12345678\r\nmark=★\r\nedit="_s + edit + u"\r\n"_s));
    }
  }
  if (!reuse) write(cat + u"/Disk_Ent.ini"_s, platform::codepage::toCp932(entry));

  if (argc > 4) {
    const bool names = argc > 5 && std::strcmp(argv[5], "names") == 0;
    if (argc > 5 && std::strcmp(argv[5], "index") == 0) {
      catalog::store::InfoIndex::setSettleTime(std::chrono::milliseconds(0));
      indexFolder = root + u"/index"_s;
    }
    const catalog::SearchQuery q{names, !names, names ? u"concert"_s : u"運動会"_s, {}, {}};
    for (int i = std::atoi(argv[4]); i > 0; --i) {
      rusage a{}, b{};
      ::getrusage(RUSAGE_SELF, &a);
      int hits = 0;
      const Timing t = searchMs(paths, q, &hits);
      ::getrusage(RUSAGE_SELF, &b);
      auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
      std::printf("search: wall %.1f ms, user %.1f ms, system %.1f ms, %d hits\n", t.wall, ms(b.ru_utime) - ms(a.ru_utime),
                  ms(b.ru_stime) - ms(a.ru_stime), hits);
    }
    return 0;
  }
  struct Run {
    const char* label;
    catalog::SearchQuery q;
    const char* peerWord;
  } runs[] = {
      {"one word (name)", {true, false, u"concert"_s, {}, {}}, "concert"},
      {"one word (comment)", {false, true, u"運動会"_s, {}, {}}, "運動会"},
      {"AND", {true, true, u"trip"_s, u"旅行"_s, u"AND"_s}, "trip"},
      {"OR", {true, true, u"concert"_s, u"旅行"_s, u"OR"_s}, "concert"},
  };
  const QString rg = QStandardPaths::findExecutable(u"rg"_s);
  double load[3] = {0, 0, 0};
  getloadavg(load, 3);
  std::printf("%d videos on %d disks; load %.2f; %s\n", perDisk * disks, disks, load[0],
              dropAll ? "cold: the page cache dropped" : "cold: the files' pages advised away (not root)");
  if (rg.isEmpty()) std::printf("rg is not installed (scripts/bench-setup installs it)\n");
  std::printf("wall ms (cold once; warm the median of 5 in turns); ratios ours / rg's, below 1: ours is faster\n");
  std::printf("%-18s %7s %7s %7s %7s %7s %7s %7s | %6s %6s %6s %6s | %6s %6s\n", "query", "cold", "warm", "idxcold",
              "idxwarm", "rgcold", "rgwarm", "grep", "cold", "warm", "idxcld", "idxwrm", "hits", "rg");
  const QString indexHome = root + u"/index"_s;
  // The generated files are seconds old: the index takes them at once (nothing changes here).
  catalog::store::InfoIndex::setSettleTime(std::chrono::milliseconds(0));
  auto rgRun = [&](const Run& r, int* hits) {
    return rg.isEmpty() ? Timing{} : peerMs(rg, {u"-li"_s, QString::fromUtf8(r.peerWord), cat}, hits);
  };
  for (const Run& r : runs) {
    int hits = 0, indexedHits = 0, rgHits = 0, grepHits = 0;
    QDir(indexHome).removeRecursively();
    dropPages(cat);
    const Timing cold = searchMs(paths, r.q, &hits);
    indexFolder = indexHome;
    searchMs(paths, r.q, &indexedHits);  // builds the index
    dropPages(cat);
    dropPages(indexHome);
    const Timing indexedCold = searchMs(paths, r.q, &indexedHits);
    indexFolder.clear();
    dropPages(cat);
    const Timing rgCold = rgRun(r, &rgHits);
    Runs warm, indexed, rgWarm, grep;
    // Taken in turns, so that a burst of the machine's other work falls on all.
    for (int i = 0; i < 5; ++i) {
      warm.add(searchMs(paths, r.q, &hits));
      indexFolder = indexHome;
      indexed.add(searchMs(paths, r.q, &indexedHits));
      indexFolder.clear();
      // The peers read the same files (they see the CP932 bytes, so their hit count for a
      // Japanese word is not ours; their time is the yardstick).
      rgWarm.add(rgRun(r, &rgHits));
      grep.add(peerMs(u"grep"_s, {u"-rli"_s, QString::fromUtf8(r.peerWord), cat}, &grepHits));
    }
    const Timing w = warm.median(), iw = indexed.median(), rw = rgWarm.median(), g = grep.median();
    std::printf("%-18s %7.1f %7.1f %7.1f %7.1f %7.1f %7.1f %7.1f | %6.2f %6.2f %6.2f %6.2f | %6d %6d\n", r.label,
                cold.wall, w.wall, indexedCold.wall, iw.wall, rgCold.wall, rw.wall, g.wall, cold.wall / rgCold.wall,
                w.wall / rw.wall, indexedCold.wall / rgCold.wall, iw.wall / rw.wall, hits, rgHits);
    std::printf("%-18s processor ms (median): ours %.1f, with the index %.1f, rg %.1f, grep %.1f\n", "", w.cpu,
                iw.cpu, rw.cpu, g.cpu);
    if (indexedHits != hits) std::printf("  the indexed search found %d, not %d\n", indexedHits, hits);
  }
  QDir(indexHome).removeRecursively();
  return 0;
}
