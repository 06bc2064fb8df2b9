// The automatic making run's workers, with a stand-in worker (fake_worker.cpp): one worker makes
// video after video; one that dies or hangs is replaced and its video fails once; cancel ends
// the workers and leaves only whole pairs of thumbnail and info file.
#include "catalog/logic/MakeRun.h"
#include "tests/support/catalog_sandbox.h"
#include "tests/support/core_app.h"

#include <QCoreApplication>
#include <QDir>
#include <QSet>

namespace {

using namespace Qt::Literals::StringLiterals;

using testsupport::coreApp;

class MakeWorkers : public catalogtest::CatalogSandbox {
 protected:
  catalog::MakeRun run;
  bool finished = false;

  void SetUp() override {
    coreApp();
    setDrives({{'C', "FIX", "0000C0DE"}, {'D', "FIX", "0000D15C"}});
    useCatalogFolder();
    // A copy, not a link: the worker finds the drive table beside its own executable.
    ASSERT_TRUE(QFile::copy(QStringLiteral(FAKE_WORKER), programFolder() + "/QUORVIX"));
    QObject::connect(&run, &catalog::MakeRun::finished, [this] { finished = true; });
  }
  void videos(const QStringList& names) {
    for (const QString& n : names) box.write(driveRelative('D') + "/Movies/" + n, "video");
  }
  catalog::MakeRun::Request request(int parallel, int limitMs) {
    catalog::MakeRun::Request r;
    r.videoFolder = u"D:\\Movies\\"_s;
    r.catalogDir = u"C:\\Cat\\0000D15C\\Movies\\"_s;
    r.player = programFolder() + "/QUORVIX";
    r.parallel = parallel;
    r.workerLimitMs = limitMs;
    return r;
  }
  QStringList catalogFiles() const {
    QStringList names = QDir(catalogHost("0000D15C/Movies")).entryList(QDir::Files);
    names.sort();
    return names;
  }
  // The worker log: each request as "pid name".
  QStringList requests() const {
    return QString::fromUtf8(box.read(kProg + "/worker.log")).split(u'\n', Qt::SkipEmptyParts);
  }
};

TEST_F(MakeWorkers, WorkersTakeVideoAfterVideoAndOnesThatDieOrHangAreReplacedOnce) {
  videos({"a.avi", "b.avi", "bad.avi", "c.avi", "d.avi", "die.avi", "e.avi", "f.avi", "hang.avi"});
  ASSERT_EQ(run.prepare(request(2, 1000)), catalog::MakeRun::Prepared::Ready);
  int most = 0;
  QObject::connect(&run, &catalog::MakeRun::playerStarted, [&] { most = std::max(most, run.playersRunning()); });
  run.start();
  ASSERT_TRUE(testsupport::waitFor([&] { return finished; }, std::chrono::seconds(30)));
  EXPECT_FALSE(run.running());
  EXPECT_EQ(run.done(), 6);
  QStringList failures = run.failures();
  failures.sort();
  EXPECT_EQ(failures, QStringList({"bad.avi", "die.avi", "hang.avi"}));
  EXPECT_EQ(catalogFiles(), QStringList({"a.bmp", "a.txt", "b.bmp", "b.txt", "c.bmp", "c.txt", "d.bmp", "d.txt",
                                         "e.bmp", "e.txt", "f.bmp", "f.txt"}));
  // Every video asked for once, none again; two workers at the most, each replaced once at
  // most for the one that died and the one that hung.
  const QStringList asked = requests();
  QSet<QString> names, pids;
  for (const QString& line : asked) {
    pids << line.section(u' ', 0, 0);
    names << line.section(u' ', 1);
  }
  EXPECT_EQ(asked.size(), 9);
  EXPECT_EQ(names.size(), 9);
  EXPECT_EQ(pids.size(), run.workersStarted());
  EXPECT_LE(run.workersStarted(), 4);
  EXPECT_EQ(most, 2);
  EXPECT_EQ(run.playersRunning(), 0);
}

TEST_F(MakeWorkers, CancelEndsTheWorkersAndLeavesOnlyWholePairs) {
  videos({"a.avi", "hang1.avi", "hang2.avi", "hang3.avi"});
  ASSERT_EQ(run.prepare(request(2, 60000)), catalog::MakeRun::Prepared::Ready);
  run.start();
  // Both workers busy with videos they never finish (a.avi made, or not yet asked for).
  ASSERT_TRUE(testsupport::waitFor([&] { return requests().filter(u" hang"_s).size() == 2; }));
  run.cancel();
  ASSERT_TRUE(testsupport::waitFor([&] { return finished; }, std::chrono::seconds(10)));
  EXPECT_TRUE(run.cancelled());
  EXPECT_TRUE(run.failures().isEmpty());
  EXPECT_EQ(run.playersRunning(), 0);
  const QStringList files = catalogFiles();
  EXPECT_TRUE(files.isEmpty() || files == QStringList({"a.bmp", "a.txt"})) << files.join(u' ').toStdString();
  EXPECT_EQ(run.done(), files.size() / 2);
  EXPECT_EQ(requests().filter(u" hang3"_s).size(), 0);  // nothing asked after the cancel
}

TEST_F(MakeWorkers, AWorkerThatCannotStartFailsEachVideoOnce) {
  videos({"a.avi", "b.avi"});
  catalog::MakeRun::Request r = request(2, 1000);
  r.player = programFolder() + "/missing";
  ASSERT_EQ(run.prepare(r), catalog::MakeRun::Prepared::Ready);
  run.start();
  ASSERT_TRUE(testsupport::waitFor([&] { return finished; }));
  QStringList failures = run.failures();
  failures.sort();
  EXPECT_EQ(failures, QStringList({"a.avi", "b.avi"}));
  EXPECT_EQ(run.done(), 0);
  EXPECT_TRUE(catalogFiles().isEmpty());
}

}  // namespace

namespace {
// Players at once by the machine: cores and whether the videos' disk turns.
TEST(DefaultPlayers, FollowTheCoresAndTheDisk) {
  const struct {
    int cores;
    std::optional<bool> rotational;
    int players;
  } cases[] = {
      {1, false, 1},  {2, false, 2},  {4, false, 4},  {8, false, 8}, {15, false, 8}, {64, false, 8},
      {1, true, 1},   {2, true, 2},   {15, true, 2},  {1, std::nullopt, 1}, {15, std::nullopt, 2},
      {0, false, 1},  {-1, true, 1},  // a machine that does not say counts as one core
  };
  for (const auto& c : cases)
    EXPECT_EQ(catalog::MakeRun::defaultPlayers(c.cores, c.rotational), c.players)
        << c.cores << " cores, rotational " << (c.rotational ? int(*c.rotational) : -1);
}

}  // namespace

namespace {
class MakeFingerprints : public MakeWorkers {};
}  // namespace

// The automatic run asks for fingerprints and makes again the videos whose info file has none;
// without the request nothing changes.
TEST_F(MakeFingerprints, VideosWithoutAFingerprintAreMadeAgain) {
  videos({"a.avi", "b.avi", "c.avi"});
  const QString cat = catalogHost("0000D15C/Movies");
  QDir().mkpath(cat);
  for (const char* name : {"/a.bmp", "/b.bmp"}) box.write(cat.mid(box.path().size() + 1) + name, "BM");
  box.write(cat.mid(box.path().size() + 1) + "/a.txt",
            "[AVI]\r\nframes=5\r\n[QUORVIX]\r\nprint=F1 5 5 0 1000 AAAAAAAAAAA\r\n");
  box.write(cat.mid(box.path().size() + 1) + "/b.txt", "[AVI]\r\nframes=5\r\n[QUORVIX]\r\nprint=broken\r\n");
  catalog::MakeRun::Request r = request(1, 10000);
  ASSERT_EQ(run.prepare(r), catalog::MakeRun::Prepared::Ready);
  EXPECT_EQ(run.total(), 1);  // c only
  r.fingerprint = true;
  ASSERT_EQ(run.prepare(r), catalog::MakeRun::Prepared::Ready);
  EXPECT_EQ(run.total(), 2);  // c and b
  run.start();
  ASSERT_TRUE(testsupport::waitFor([&] { return finished; }, std::chrono::seconds(30)));
  QStringList names;
  for (const QString& line : requests()) names << line.section(u' ', 1);
  names.sort();
  EXPECT_EQ(names, QStringList({"b.avi", "c.avi"}));
  // The manual run takes the picture the user picks: it is not asked for fingerprints.
  r.manual = true;
  ASSERT_EQ(run.prepare(r), catalog::MakeRun::Prepared::NothingToDo);

  EXPECT_TRUE(catalog::MakeRun::arguments(u"D:\\A.AVI"_s, u"C:\\A.BMP"_s, false, 0, true).endsWith(u"/TXT/PRINT"_s));
  EXPECT_EQ(catalog::MakeRun::arguments(u"D:\\A.AVI"_s, u"C:\\A.BMP"_s, false),
            u" AVI=D:\\A.AVI/TIMR=3/BMP=C:\\A.BMP/BS50%/TXT"_s);
}
