// The catalog at the size of a real collection: a generated catalog of 100 disks and 100,000
// videos (info files, thumbnails sharing one small JPEG, Disk_Ent.ini, Disk_Inf.ini, the
// settings and a drive table of test drives), then the measures: start-up of the real program
// to a shown and idle window (warm, best and median of runs, with its peak memory), the lists of
// disks, showing a folder of 2,000 videos and scrolling it, a search over the whole catalog,
// the registration of one more disk, and memory.
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/scale_bench FOLDER [disks] [videos] [--generate-only]
// The catalog is written into FOLDER/<videos>x<disks> and reused by the next run with the same
// counts. Layout: FOLDER/.../prog (the program folder: ORBELLE, its settings, drives.ini),
// drive_C/Cat (the catalog folder on the fixed drive C:), drive_D (disk 0, its folder BIG of
// 2,000 videos), drive_E (a removable disk with ten
// folders of videos, registered and removed again by every run).
#include "catalog/logic/CatalogList.h"
#include "catalog/logic/DiskRegistry.h"
#include "catalog/logic/DriveEntry.h"
#include "catalog/logic/Search.h"
#include "catalog/store/InfoIndex.h"
#include "catalog/store/DiskEntry.h"
#include "catalog/store/Listing.h"
#include "catalog/store/Thumbnails.h"
#include "catalog/windows/Form1.h"
#include "common/File_Manage.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/profile.h"
#include "platform/program.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QScrollBar>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>
#include <tuple>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

double childCpuMs() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}
long childMaxRssKb() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return u.ru_maxrss;
}
long ownMaxRssKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

QString serialOf(int disk) { return QString::number(0x5CA10000 + disk, 16).toUpper(); }
QString nicknameOf(int disk) { return u"DISK%1"_s.arg(disk, 3, 10, QChar(u'0')); }
QString videoName(int disk, int video) {
  static const QStringList names = {u"holiday"_s, u"birthday"_s, u"clip"_s, u"movie"_s, u"trip"_s, u"concert"_s};
  return names[(video + disk) % names.size()] + QString::number(video);
}

// Disk 0 holds one folder "BIG" of bigFolder videos; the others share the rest in folders of
// 100 videos. Disk 0 is the fixed drive D: (present, its videos empty files); after it a fifth
// of the disks are removable, the rest fixed disks that are away.
struct Layout {
  int disks = 100;
  int videos = 100000;
  int bigFolder = 2000;
  int perFolder = 100;
  bool removable(int disk) const { return disk > 0 && disk <= disks / 5; }
  int videosOn(int disk) const {
    if (disk == 0) return std::min(videos, bigFolder);
    const int rest = std::max(0, videos - bigFolder);
    return rest / (disks - 1) + (disk - 1 < rest % (disks - 1) ? 1 : 0);
  }
};

// Writes the whole catalog below root. False (with a message) when a file could not be written.
bool generate(const QString& root, const Layout& l) {
  const QString cat = root + u"/drive_C/Cat"_s;
  QDir().mkpath(cat);
  QDir().mkpath(root + u"/drive_D/BIG"_s);
  // One small valid JPEG, hard-linked as every thumbnail (copied where links fail).
  QImage picture(160, 120, QImage::Format_RGB32);
  picture.fill(QColor(40, 90, 160));
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  if (!picture.save(&buffer, "JPG")) {
    std::fprintf(stderr, "no JPEG writer\n");
    return false;
  }
  const QString seed = root + u"/seed.jpg"_s;
  if (!writeFile(seed, jpeg)) return false;
  const QStringList words = {u"保存版"_s, u"マスター"_s, u"編集"_s, u"コピー"_s, u"旅行"_s, u"運動会"_s};
  QString fix = u"[FIX]\r\n"_s, remove = u"[REMOVE]\r\n"_s;
  int written = 0;
  for (int d = 0; d < l.disks; ++d) {
    const QString serial = serialOf(d);
    const QString diskDir = cat + u'/' + serial;
    const int n = l.videosOn(d);
    const int folders = d == 0 ? 1 : (n + l.perFolder - 1) / l.perFolder;
    (l.removable(d) ? remove : fix) +=
        serial + u'=' + u"0"_s + QString::number(std::min(folders, 99) + 100).right(2) +
        nicknameOf(d) + u"\r\n"_s;
    QDir().mkpath(diskDir);
    if (!writeFile(diskDir + u"/Disk_Inf.ini"_s,
                   platform::codepage::toCp932(u"[ORBELLE]\r\nFREE=%1\r\nALL=%2\r\nDisk Memo=棚%3\r\n"_s
                                                   .arg(double(d + 1) * 1e9, 0, 'f', 0)
                                                   .arg(500e9, 0, 'f', 0)
                                                   .arg(d % 7))))
      return false;
    for (int v = 0; v < n; ++v) {
      const QString folder = d == 0 ? u"BIG"_s : u"FOLDER%1"_s.arg(v / l.perFolder, 2, 10, QChar(u'0'));
      if (v % l.perFolder == 0 || (d == 0 && v == 0)) QDir().mkpath(diskDir + u'/' + folder);
      const QString base = diskDir + u'/' + folder + u'/' + videoName(d, v);
      const QString edit = words[(v * 7 + d) % words.size()] + u' ' + words[(v * 3 + d) % words.size()];
      if (!writeFile(base + u".txt"_s,
                     platform::codepage::toCp932(
                         u"[AVI]\r\nframes=%1\r\nrate=29.97\r\nwidth=320\r\nheight=240\r\ncodec=MJPG\r\n"
                         u"size=%2\r\nmark=★\r\nedit=%3\r\n"_s.arg(900 + v % 9000).arg(5000000 + v * 1000).arg(edit))))
        return false;
      const QByteArray link = QFile::encodeName(base + u".jpg"_s);
      if (::link(QFile::encodeName(seed).constData(), link.constData()) != 0 && !writeFile(base + u".jpg"_s, jpeg))
        return false;
      if (d == 0 && !writeFile(root + u"/drive_D/BIG/"_s + videoName(d, v) + u".avi"_s, {})) return false;
      if (++written % 10000 == 0) std::printf("  %d videos written\n", written), std::fflush(stdout);
    }
  }
  return writeFile(cat + u"/Disk_Ent.ini"_s, platform::codepage::toCp932(fix + remove));
}

bool writeSettings(const QString& prog, const QString& dir) {
  platform::profile::Document settings;
  settings.load(prog + u"/ORBELLE.ini"_s);
  settings.setString(u"ORBELLE"_s, u"ｶﾀﾛｸﾞPath"_s, u"C:\\Cat\\"_s);
  settings.setString(u"ORBELLE"_s, u"Dir"_s, dir);
  // The removable-disk monitor stays off: its ticks are no part of what is measured.
  settings.setString(u"ORBELLE"_s, u"ﾘﾑｰﾊﾞﾌﾞﾙﾃﾞｨｽｸの監視(Sec)"_s, u"-1"_s);
  return settings.save(prog + u"/ORBELLE.ini"_s);
}

// The program folder: the catalog program linked (it finds its folder through its own path),
// its help text, the player, the settings and the drive table.
bool installProgram(const QString& root) {
  const QString prog = root + u"/prog"_s;
  QDir().mkpath(prog);
  const QString exe = prog + u"/ORBELLE"_s;
  QFile::remove(exe);
  if (::link(ORBELLE_EXE, QFile::encodeName(exe).constData()) != 0 && !QFile::copy(ORBELLE_EXE, exe)) return false;
  QFile::remove(prog + u"/ORBELLE.txt"_s);
  QFile::remove(prog + u"/QUORVIX"_s);
  if (!QFile::copy(ORBELLE_HELP, prog + u"/ORBELLE.txt"_s) || !QFile::link(QUORVIX_EXE, prog + u"/QUORVIX"_s))
    return false;
  QDir().mkpath(root + u"/drive_E"_s);
  const QString table = u"[Table]\r\nBuiltin=0\r\n[A]\r\nKind=REMOVE\r\n"
                        u"[C]\r\nFolder=%1/drive_C\r\nKind=FIX\r\nSerial=0000C0DE\r\n"
                        u"[D]\r\nFolder=%1/drive_D\r\nKind=FIX\r\nSerial=5CA10000\r\n"
                        u"[E]\r\nFolder=%1/drive_E\r\nKind=REMOVE\r\nSerial=0E0E0E0E\r\n"_s.arg(root);
  return writeFile(prog + u"/drives.ini"_s, platform::codepage::toCp932(table)) && writeSettings(prog, u"DISK000\\BIG"_s);
}

struct Stats {
  std::vector<double> ms;
  void add(double v) { ms.push_back(v); }
  double best() const { return ms.empty() ? -1 : *std::min_element(ms.begin(), ms.end()); }
  double median() const {
    if (ms.empty()) return -1;
    std::vector<double> s = ms;
    std::sort(s.begin(), s.end());
    return s[s.size() / 2];
  }
};

void row(const char* what, const Stats& s, const QString& extra = {}) {
  std::printf("%-44s %9.1f %9.1f  %s\n", what, s.best(), s.median(), qPrintable(extra));
}

template <typename F>
Stats timeRuns(int runs, F&& f) {
  Stats s;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer t;
    t.start();
    f();
    s.add(t.nsecsElapsed() / 1e6);
  }
  return s;
}

// The real program from its start to "ready" on its output (the window shown, its folder drawn
// and the event loop waiting), then ended as the desktop ends it.
bool startUp(const QString& prog, double* ms, double* cpuMs) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(u"QO_REPORT_READY"_s, u"1"_s);
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  const double cpu0 = childCpuMs();
  QElapsedTimer t;
  t.start();
  p.start(prog + u"/ORBELLE"_s, {});
  bool ready = false;
  while (!ready && p.waitForReadyRead(60000))
    while (p.canReadLine())
      if (p.readLine().trimmed() == "ready") ready = true;
  *ms = t.nsecsElapsed() / 1e6;
  p.terminate();
  if (!p.waitForFinished(30000)) {
    p.kill();
    p.waitForFinished();
  }
  *cpuMs = childCpuMs() - cpu0;
  return ready;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  const bool generateOnly = args.removeAll(u"--generate-only"_s) > 0;
  if (args.isEmpty()) {
    std::fprintf(stderr, "usage: scale_bench FOLDER [disks] [videos] [--generate-only]\n");
    return 2;
  }
  Layout l;
  if (args.size() > 1) l.disks = std::max(2, args[1].toInt());
  if (args.size() > 2) l.videos = std::max(l.disks, args[2].toInt());
  l.bigFolder = std::min(l.bigFolder, l.videos / 2);
  const QString root = QDir(args[0]).absolutePath() + u'/' + QString::number(l.videos) + u'x' + QString::number(l.disks);
  const QString prog = root + u"/prog"_s, cat = root + u"/drive_C/Cat"_s;

  if (!QFile::exists(cat + u"/Disk_Ent.ini"_s)) {
    QElapsedTimer t;
    t.start();
    std::printf("writing %d videos on %d disks into %s\n", l.videos, l.disks, qPrintable(root));
    if (!generate(root, l)) {
      std::fprintf(stderr, "the catalog could not be written in %s\n", qPrintable(root));
      return 1;
    }
    std::printf("written in %.1f s\n", t.elapsed() / 1e3);
  }
  if (!installProgram(root)) {
    std::fprintf(stderr, "the program folder %s could not be set up\n", qPrintable(prog));
    return 1;
  }
  if (generateOnly) {
    std::printf("catalog ready: %s (start %s/ORBELLE)\n", qPrintable(root), qPrintable(prog));
    return 0;
  }
  // The removable disk E: ten folders of ten (empty) videos, not registered before a run.
  for (int f = 0; f < 10; ++f) {
    const QString folder = root + u"/drive_E/CLIPS%1"_s.arg(f);
    QDir().mkpath(folder);
    for (int v = 0; v < 10; ++v) writeFile(folder + u"/clip%1.avi"_s.arg(v), {});
  }

  platform::setProgramIdentity(prog, "ORBELLE");
  common::ResetDriveState();
  catalog::CatalogPaths paths;
  paths.catalogFolder = u"C:\\Cat\\"_s;
  paths.diskEntryFile = u"C:\\Cat\\Disk_Ent.ini"_s;
  double loadAvg[3] = {0, 0, 0};
  getloadavg(loadAvg, 3);
  std::printf("%d videos on %d disks, folder of %d; load %.2f\n", l.videos, l.disks, l.bigFolder, loadAvg[0]);
  std::printf("%-44s %9s %9s\n", "measure", "best ms", "median ms");

  // Start-up of the real program, warm: one run first to fill the page cache.
  {
    Stats wall, cpu;
    double ms = 0, c = 0;
    if (!startUp(prog, &ms, &c)) {
      std::fprintf(stderr, "ORBELLE did not report ready (is there a display?)\n");
      return 1;
    }
    const long rssBefore = childMaxRssKb();
    for (int i = 0; i < 5; ++i) {
      writeSettings(prog, u"DISK000\\BIG"_s);
      if (!startUp(prog, &ms, &c)) {
        std::fprintf(stderr, "ORBELLE did not report ready\n");
        return 1;
      }
      wall.add(ms);
      cpu.add(c);
    }
    row("start-up to an idle window (wall)", wall, u"folder DISK000\\BIG shown"_s);
    row("start-up to an idle window (processor)", cpu);
    std::printf("%-44s %9ld kB (before: %ld kB)\n", "start-up peak memory (max RSS)", childMaxRssKb(), rssBefore);
  }

  // The lists of disks.
  // (Each count is taken before its row is printed: the row's arguments are evaluated in any order.)
  int entries = 0;
  const Stats listed = timeRuns(5, [&] {
    entries = int(catalog::buildCatalogEntries(paths.catalogFolder, paths.diskEntryFile, {}, {}).entries.size());
  });
  row("catalog list (Disk_Ent.ini + folders)", listed, u"%1 entries"_s.arg(entries));
  int spaces = 0;
  const Stats spaceList = timeRuns(5, [&] { spaces = int(catalog::freeSpaceList(paths, {}, {}).size()); });
  row("free-space list of the disks", spaceList, u"%1 disks"_s.arg(spaces));
  int registered = 0;
  const Stats registeredList =
      timeRuns(5, [&] { registered = int(catalog::registeredDisks(paths.diskEntryFile).size()); });
  row("registered disks (registration window)", registeredList, u"%1 disks"_s.arg(registered));
  int order = 0;
  const Stats orderList = timeRuns(5, [&] { order = int(catalog::store::readDiskOrder(paths.diskEntryFile).size()); });
  row("disk order (order window)", orderList, u"%1 lines"_s.arg(order));

  // Search over the whole catalog: a word in the names, a word in the comments, and that with
  // the search's index as the search window keeps it (built by a first run, not timed; the
  // generated files are taken at once, as nothing changes them here).
  catalog::store::InfoIndex::setSettleTime(std::chrono::milliseconds(0));
  const QString indexFolder = root + u"/SearchIndex"_s;
  for (const auto& [label, query, index] :
       {std::tuple{"search, one word in the names", catalog::SearchQuery{true, false, u"concert"_s, {}, {}}, QString()},
        std::tuple{"search, one word in the comments", catalog::SearchQuery{false, true, u"運動会"_s, {}, {}}, QString()},
        std::tuple{"  the same with the index", catalog::SearchQuery{false, true, u"運動会"_s, {}, {}}, indexFolder}}) {
    int hits = 0;
    auto once = [&] {
      catalog::CatalogSearch search;
      search.setIndexFolder(index);
      search.start(paths, query);
      QList<catalog::SearchHit> found;
      while (search.step(200, &found)) {}
      hits = int(found.size());
    };
    if (!index.isEmpty()) once();
    const Stats s = timeRuns(3, once);
    row(label, s, u"%1 hits"_s.arg(hits));
  }
  QDir(indexFolder).removeRecursively();

  // The parts of showing the folder of 2,000 on its present disk D:.
  {
    const QString catalogDir = u"C:\\Cat\\5CA10000\\BIG\\"_s, videoFolder = u"D:\\BIG\\"_s;
    int n = 0;
    const Stats thumbs = timeRuns(5, [&] {
      n = int(catalog::store::filesMatching(catalogDir, catalog::store::thumbnails::picturePattern())
                  .value_or(QStringList())
                  .size());
    });
    row("  listing its thumbnails", thumbs, u"%1 files"_s.arg(n));
    const Stats videos = timeRuns(5, [&] {
      n = int(catalog::store::filesMatching(videoFolder, u"*.avi"_s).value_or(QStringList()).size());
    });
    row("  listing its videos", videos, u"%1 files"_s.arg(n));
    const Stats playable = timeRuns(5, [&] {
      n = int(catalog::store::filesMatching(videoFolder, catalog::store::thumbnails::playablePattern())
                  .value_or(QStringList())
                  .size());
    });
    row("  listing every file of a kind the player plays", playable, u"%1 files"_s.arg(n));
    bool enabled = true;
    const Stats rule = timeRuns(5, [&] { enabled = catalog::updateButtonEnabled(catalogDir, videoFolder); });
    row("  the update button's rule (both listings)", rule, enabled ? u"enabled"_s : u"disabled"_s);
  }

  // The window in this process: start-up without the process start, the big folder, scrolling.
  writeSettings(prog, u"DISK001\\FOLDER00"_s);
  platform::dialogs::ScriptedDialogs dialogs;
  catalog::Form1 w;
  {
    QElapsedTimer t;
    t.start();
    if (!w.Form_Load()) {
      std::fprintf(stderr, "the catalog window did not open\n");
      return 1;
    }
    QEventLoop loop;
    QObject::connect(&w, &catalog::Form1::gridDrawn, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    if (w.drawing()) loop.exec();
    Stats s;
    s.add(t.nsecsElapsed() / 1e6);
    row("window start-up in this process", s, u"%1 list entries"_s.arg(w.Combo1->count()));
  }
  const int big = w.model().indexOfName(u"DISK000\\BIG"_s);
  const int small = w.model().indexOfName(u"DISK001\\FOLDER00"_s);
  if (big < 0 || small < 0) {
    std::fprintf(stderr, "the generated folders are not in the list\n");
    return 1;
  }
  auto showEntry = [&](int index) {
    QEventLoop loop;
    QObject::connect(&w, &catalog::Form1::gridDrawn, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    w.selectEntry(index);
    if (w.drawing()) loop.exec();
  };
  Stats bigShown, firstShown;
  for (int i = 0; i < 5; ++i) {
    showEntry(small);
    QElapsedTimer t;
    t.start();
    // The first items at once (what the user sees first), the rest from the event loop.
    QEventLoop loop;
    QObject::connect(&w, &catalog::Form1::gridDrawn, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    w.selectEntry(big);
    firstShown.add(t.nsecsElapsed() / 1e6);
    if (w.drawing()) loop.exec();
    bigShown.add(t.nsecsElapsed() / 1e6);
  }
  row("folder of 2,000: first items on screen", firstShown);
  row("folder of 2,000: whole grid drawn", bigShown,
      u"%1 items shown%2"_s.arg(w.model().gridItems.size()).arg(w.model().gridTruncated ? u" (rest left out)"_s : QString()));
  {
    const int steps = std::max(1, w.VScroll1->maximum() / w.VScroll1->singleStep());
    Stats s = timeRuns(3, [&] {
      for (int v = 0; v <= w.VScroll1->maximum(); v += w.VScroll1->singleStep()) {
        w.VScroll1->setValue(v);
        w.repaint();
      }
      w.VScroll1->setValue(0);
    });
    row("scrolling it top to bottom, one row a step", s, u"%1 steps, painted each"_s.arg(steps));
  }

  // One more disk: the drive entry of disk E and the list built again, as the registration
  // window does; then the disk is removed again for the next run.
  {
    Stats reg, list;
    for (int i = 0; i < 3; ++i) {
      QElapsedTimer t;
      t.start();
      w.ドライブエントリー(u"E"_s, u"0E0E0E0E"_s, u"REMOVE"_s, u"NEWDISK"_s);
      reg.add(t.nsecsElapsed() / 1e6);
      t.restart();
      w.コンボリスト();
      list.add(t.nsecsElapsed() / 1e6);
      common::TextWorkList work;
      catalog::removeDisk(paths, u"REMOVE"_s, u"0E0E0E0E"_s, work);
    }
    row("registering one more disk (drive entry)", reg, u"10 folders of 10 videos"_s);
    row("the list built again after it", list);
  }
  std::printf("%-44s %9ld kB\n", "this process's peak memory (max RSS)", ownMaxRssKb());
  return 0;
}
