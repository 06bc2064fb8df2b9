// Catalog search over a generated catalog (20,000 videos on 40 disks, info files with comment
// words), one word, AND and OR, cold (file pages dropped) and warm, against grep -rli WORD over
// the same folder. Run by hand: build/bin/search_bench [videos] [disks].
#include "catalog/logic/Search.h"
#include "common/File_Manage.h"
#include "platform/codepage.h"
#include "platform/program.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace Qt::Literals::StringLiterals;

void write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(path.section('/', 0, -2));
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) std::fprintf(stderr, "write %s\n", qPrintable(path));
}

// Drops the page cache of every file below root (cold runs without root rights).
void dropPages(const QString& root) {
  QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const int fd = ::open(QFile::encodeName(it.next()).constData(), O_RDONLY);
    if (fd < 0) continue;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
  }
}

double searchMs(const catalog::CatalogPaths& paths, const catalog::SearchQuery& q, int* hits) {
  QElapsedTimer t;
  t.start();
  catalog::CatalogSearch s;
  s.start(paths, q);
  QList<catalog::SearchHit> found;
  while (s.step(200, &found)) {}
  *hits = int(found.size());
  return t.nsecsElapsed() / 1e6;
}

double grepMs(const QString& folder, const QString& word, int* hits) {
  QElapsedTimer t;
  t.start();
  QProcess p;
  p.start(u"grep"_s, {u"-rli"_s, word, folder});
  p.waitForFinished(-1);
  *hits = int(p.readAllStandardOutput().count('\n'));
  return t.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  const int videos = argc > 1 ? std::atoi(argv[1]) : 20000;
  const int disks = argc > 2 ? std::atoi(argv[2]) : 40;
  QTemporaryDir box;
  const QString prog = box.filePath(u"prog"_s), cat = box.filePath(u"drive_C/Cat"_s);
  QDir().mkpath(prog);
  QDir().mkpath(cat);
  write(prog + u"/drives.ini"_s, ("[Table]\r\nBuiltin=0\r\n[A]\r\nKind=REMOVE\r\n[C]\r\nFolder=" +
                                  box.filePath(u"drive_C"_s) + "\r\nKind=FIX\r\nSerial=0000C0DE\r\n").toUtf8());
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
  for (int d = 0; d < disks; ++d) {
    const QString serial = QString::number(0x10000000 + d, 16).toUpper();
    entry += serial + u"=110DISK"_s + QString::number(d) + u"\r\n"_s;
    for (int v = 0; v < perDisk; ++v) {
      const QString folder = (v % 10 == 0) ? QString() : u"FOLDER"_s + QString::number(v % 10) + u'/';
      const QString name = names[rnd.bounded(names.size())] + QString::number(v);
      QString edit;
      for (int k = rnd.bounded(3); k >= 0; --k) edit += words[rnd.bounded(words.size())] + u' ';
      write(cat + u'/' + serial + u'/' + folder + name + u".txt"_s,
            platform::codepage::toCp932(u"[AVI]\r\nframes=1500\r\nrate=29.97\r\nwidth=320\r\nheight=240\r\n"
                                        u"codec=MJPG\r\nsize=12345678\r\nmark=★\r\nedit="_s + edit + u"\r\n"_s));
    }
  }
  write(cat + u"/Disk_Ent.ini"_s, platform::codepage::toCp932(entry));

  struct Run {
    const char* label;
    catalog::SearchQuery q;
    const char* grepWord;
  } runs[] = {
      {"one word (name)", {true, false, u"concert"_s, {}, {}}, "concert"},
      {"one word (comment)", {false, true, u"運動会"_s, {}, {}}, "運動会"},
      {"AND", {true, true, u"trip"_s, u"旅行"_s, u"AND"_s}, "trip"},
      {"OR", {true, true, u"concert"_s, u"旅行"_s, u"OR"_s}, "concert"},
  };
  std::printf("%d videos on %d disks\n", perDisk * disks, disks);
  std::printf("%-20s %10s %10s %10s %8s %6s\n", "query", "cold ms", "warm ms", "grep ms", "ratio", "hits");
  std::printf("(ratio = warm / grep; last two columns: our hits, grep's files)\n");
  for (const Run& r : runs) {
    int hits = 0, grepHits = 0;
    dropPages(cat);
    const double cold = searchMs(paths, r.q, &hits);
    double warm = 1e18, grep = 1e18;
    for (int i = 0; i < 3; ++i) warm = std::min(warm, searchMs(paths, r.q, &hits));
    // grep reads the same files (it sees the CP932 bytes, so its hit count for a Japanese word
    // is not ours; its time is the yardstick).
    for (int i = 0; i < 3; ++i) grep = std::min(grep, grepMs(cat, QString::fromUtf8(r.grepWord), &grepHits));
    std::printf("%-20s %10.1f %10.1f %10.1f %8.2f %6d %6d\n", r.label, cold, warm, grep, warm / grep, hits, grepHits);
  }
  return 0;
}
