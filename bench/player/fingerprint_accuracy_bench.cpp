// The fingerprint's accuracy and cost on generated clips: source clips of varied content (the
// ffmpeg tool's mandelbrot, life, cellauto and gradients sources with their own seeds and
// parameters), each with its variants, and unrelated clips; the player's thumbnail run with
// and without "/PRINT" on each. Prints precision and recall per kind of variant, and the
// processor time of the runs with the fingerprint against the runs without.
//   build/bin/fingerprint_accuracy_bench /tmp/fpbench [sources] [unrelated] [jobs]
// The folder is made and deleted after.
#include "common/Fingerprint.h"
#include "common/PlayerInfo.h"
#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace fp = common::fingerprint;

namespace {

constexpr int kSeconds = 20;

// The content of clip n: a source of the tool with parameters of its own.
QString content(int n, int seconds) {
  // Forty Mandelbrot clips at the most: deeper zooms run out of precision and show one colour.
  const int kind = n % 4 == 0 && n / 4 >= 40 ? 1 + (n / 4) % 3 : n % 4;
  const int k = n % 4 == 0 && n / 4 >= 40 ? 1000 + n : n / 4;
  QString src;
  switch (kind) {
    case 0: {
      // Eight places of the set, each at zoom ranges ten times apart: pictures that never meet.
      static const double places[8][2] = {{-0.743643887, 0.131825904}, {-0.7453, 0.1127}, {-1.25066, 0.02012},
                                          {-0.1011, 0.9563},          {0.2549, 0.0005},  {-1.7497, 0.0},
                                          {-0.16, 1.0405},            {0.3245, 0.04855}};
      const double scale = 0.01 * std::pow(0.1, k / 8);
      src = QStringLiteral("mandelbrot=size=320x180:rate=10:start_x=%1:start_y=%2:start_scale=%3:end_scale=%4:end_pts=200")
                .arg(places[k % 8][0], 0, 'g', 12).arg(places[k % 8][1], 0, 'g', 12).arg(scale, 0, 'g', 6)
                .arg(scale / 2, 0, 'g', 6);
      break;
    }
    case 1:
      src = QStringLiteral("life=size=320x180:rate=10:seed=%1:ratio=%2:mold=%3:life_color=#%4:death_color=#%5")
                .arg(k + 1).arg(0.1 + 0.05 * (k % 8)).arg(k % 30)
                .arg(QString::number(0x40ff40 ^ (k * 7919 & 0xffffff), 16).rightJustified(6, '0'))
                .arg(QString::number(k * 104729 & 0x7f7f7f, 16).rightJustified(6, '0'));
      break;
    case 2:
      src = QStringLiteral("cellauto=size=320x180:rate=10:rule=%1:seed=%2:random_fill_ratio=%3")
                .arg(18 + (k * 13) % 200).arg(k + 1).arg(0.2 + 0.05 * (k % 10));
      break;
    default:
      src = QStringLiteral("gradients=size=320x180:rate=10:seed=%1:nb_colors=%2:speed=%3:type=%4")
                .arg(k + 1).arg(2 + k % 7).arg(0.01 + 0.004 * (k % 10))
                .arg(QStringList{"linear", "radial", "circular", "spiral"}[k % 4]);
  }
  return src + QStringLiteral(",format=yuv420p,trim=duration=%1").arg(seconds);
}

// Runs a program to its end; its processor time counts in this process's children's usage.
bool run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForStarted(30000)) return false;
  return p.waitForFinished(300000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool ffmpeg(const QStringList& args) {
  return run(QStringLiteral("ffmpeg"), QStringList{"-loglevel", "error", "-y", "-threads", "1"} + args);
}

struct Clip {
  QString path;
  int source = -1;  // the source clip's number; -1 for an unrelated clip
  QString kind;     // "source", a variant's kind, or "unrelated"
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/fpbench");
  const int sources = argc > 2 ? std::atoi(argv[2]) : 100;
  const int unrelated = argc > 3 ? std::atoi(argv[3]) : 300;
  const int jobs = argc > 4 ? std::atoi(argv[4]) : 4;
  QDir(root).removeRecursively();
  QDir().mkpath(root);
  const QString player = QStringLiteral(QUORVIX_EXE);

  std::vector<Clip> clips;
  const QStringList kinds = {"lower rate", "other codec and container", "half size", "letterboxed",
                             "brightness +10 %", "5 % cut from the start", "3 s intro added"};
  for (int s = 0; s < sources; ++s) {
    clips.push_back({QStringLiteral("%1/s%2.avi").arg(root).arg(s), s, "source"});
    for (int v = 0; v < kinds.size(); ++v)
      clips.push_back({QStringLiteral("%1/s%2v%3.%4").arg(root).arg(s).arg(v).arg(v == 1 ? "mkv" : "avi"), s, kinds[v]});
  }
  for (int u = 0; u < unrelated; ++u)
    clips.push_back({QStringLiteral("%1/u%2.avi").arg(root).arg(u), -1, "unrelated"});

  // Making the clips: sources first (the variants are made from them).
  auto make = [&](const Clip& c, int index) {
    if (c.kind == "source" || c.kind == "unrelated") {
      const int n = c.kind == "source" ? c.source : sources + index;  // unrelated: their own content
      return ffmpeg({"-f", "lavfi", "-i", content(n, kSeconds), "-c:v", "mpeg4", "-q:v", "3", c.path});
    }
    const QString src = QStringLiteral("%1/s%2.avi").arg(root).arg(c.source);
    const int v = int(kinds.indexOf(c.kind));
    switch (v) {
      case 0: return ffmpeg({"-i", src, "-c:v", "mpeg4", "-q:v", "20", c.path});
      case 1: return ffmpeg({"-i", src, "-c:v", "libx264", "-crf", "30", "-preset", "veryfast", c.path});
      case 2: return ffmpeg({"-i", src, "-vf", "scale=160:90", "-c:v", "mpeg4", "-q:v", "5", c.path});
      case 3: return ffmpeg({"-i", src, "-vf", "scale=320:180,pad=320:240:0:30:black", "-c:v", "mpeg4", "-q:v", "5", c.path});
      case 4: return ffmpeg({"-i", src, "-vf", "lutyuv=y=clipval*1.1", "-c:v", "mpeg4", "-q:v", "5", c.path});
      case 5: return ffmpeg({"-ss", QString::number(kSeconds * 0.05), "-i", src, "-c:v", "mpeg4", "-q:v", "5", c.path});
      default:
        return ffmpeg({"-f", "lavfi", "-i", content(100000 + c.source, 3), "-i", src, "-filter_complex",
                       "[0:v][1:v]concat=n=2:v=1[v]", "-map", "[v]", "-c:v", "mpeg4", "-q:v", "5", c.path});
    }
  };
  std::atomic<size_t> next{0};
  std::atomic<int> failed{0};
  auto pool = [&](const std::function<void(size_t)>& work, size_t from, size_t to) {
    next = from;
    std::vector<std::thread> threads;
    for (int j = 0; j < jobs; ++j)
      threads.emplace_back([&] {
        for (size_t i; (i = next++) < to;) work(i);
      });
    for (auto& t : threads) t.join();
  };
  // Sources and unrelated clips, then the variants.
  std::vector<size_t> firstPass, secondPass;
  for (size_t i = 0; i < clips.size(); ++i)
    (clips[i].kind == "source" || clips[i].kind == "unrelated" ? firstPass : secondPass).push_back(i);
  int unrelatedIndex = 0;
  std::vector<int> unrelatedNumber(clips.size(), 0);
  for (size_t i : firstPass)
    if (clips[i].kind == "unrelated") unrelatedNumber[i] = unrelatedIndex++;
  pool([&](size_t k) { if (!make(clips[firstPass[k]], unrelatedNumber[firstPass[k]])) ++failed; }, 0, firstPass.size());
  pool([&](size_t k) { if (!make(clips[secondPass[k]], 0)) ++failed; }, 0, secondPass.size());
  std::printf("clips: %zu made, %d failed\n", clips.size(), int(failed));

  // The thumbnail runs: without the fingerprint, then with it; processor time of the children.
  auto runs = [&](bool print) {
    struct rusage a {}, b {};
    getrusage(RUSAGE_CHILDREN, &a);
    pool([&](size_t i) {
      const Clip& c = clips[i];
      const QString bmp = c.path.left(c.path.lastIndexOf('.')) + (print ? "p.bmp" : "t.bmp");
      run(player, {" AVI=" + platform::paths::toWindows(c.path) + "/TIMR=3/BMP=" + platform::paths::toWindows(bmp) +
                   "/BS50%/TXT" + (print ? "/PRINT" : "")});
    }, 0, clips.size());
    getrusage(RUSAGE_CHILDREN, &b);
    auto secs = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return secs(b.ru_utime) - secs(a.ru_utime) + secs(b.ru_stime) - secs(a.ru_stime);
  };
  const double plain = runs(false);
  const double printed = runs(true);
  std::printf("processor time: thumbnail runs %.1f s, with the fingerprint %.1f s: x%.2f (%.1f ms a clip more)\n",
              plain, printed, printed / plain, (printed - plain) * 1000 / clips.size());

  std::vector<std::optional<fp::Fingerprint>> prints(clips.size());
  int missing = 0;
  for (size_t i = 0; i < clips.size(); ++i) {
    const QString txt = clips[i].path.left(clips[i].path.lastIndexOf('.')) + "p.txt";
    prints[i] = fp::fromLine(common::playerinfo::readFingerprintHost(txt, "QUORVIX"));
    if (!prints[i]) ++missing;
  }
  std::printf("fingerprints: %d missing\n", missing);

  // Per kind: recall = variants matched with their source; precision = of the matches a
  // variant makes with any source or unrelated clip, those with its own source.
  std::printf("%-28s %9s %9s %8s %8s\n", "kind", "precision", "recall", "found", "wrong");
  for (const QString& kind : kinds) {
    int found = 0, wrong = 0, total = 0;
    for (size_t i = 0; i < clips.size(); ++i) {
      if (clips[i].kind != kind || !prints[i]) continue;
      ++total;
      for (size_t j = 0; j < clips.size(); ++j) {
        if (!(clips[j].kind == "source" || clips[j].kind == "unrelated") || !prints[j]) continue;
        if (fp::match(*prints[i], *prints[j]) == fp::Match::Different) continue;
        (clips[j].source == clips[i].source ? found : wrong)++;
      }
    }
    std::printf("%-28s %9.4f %9.4f %8d %8d\n", kind.toUtf8().constData(),
                found + wrong ? double(found) / (found + wrong) : 1.0, total ? double(found) / total : 0.0, found, wrong);
  }
  // Sources and unrelated clips among themselves: every match is wrong.
  int falseAmongOthers = 0, pairs = 0;
  for (size_t i = 0; i < clips.size(); ++i)
    for (size_t j = i + 1; j < clips.size(); ++j) {
      const bool a = clips[i].kind == "source" || clips[i].kind == "unrelated";
      const bool b = clips[j].kind == "source" || clips[j].kind == "unrelated";
      if (!a || !b || !prints[i] || !prints[j]) continue;
      ++pairs;
      const fp::Comparison r = fp::compare(*prints[i], *prints[j]);
      if (r.match == fp::Match::Different) continue;
      ++falseAmongOthers;
      std::printf("  matched: %s %s (%d of %d)\n", qPrintable(QFileInfo(clips[i].path).fileName()),
                  qPrintable(QFileInfo(clips[j].path).fileName()), r.agreeing, r.shared);
    }
  std::printf("unrelated pairs (sources and unrelated clips): %d of %d matched\n", falseAmongOthers, pairs);
  QDir(root).removeRecursively();
  return 0;
}
