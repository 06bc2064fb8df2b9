// Saving a range of frames with the fake device: the fake draws the frame number of its
// position into the picture it is asked to update, so every file tells which frame it holds.
#include "fake_mci.h"
#include "quiet_views.h"
#include "platform/gdi.h"
#include "platform/paths.h"
#include "platform/program.h"
#include "player/engine/AviOpen.h"
#include "player/parts/CaptureSeries.h"
#include "tests/fixtures/frame_pattern.h"
#include "tests/support/sandbox.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace player;
using playertest::FakeMci;

namespace {

// Stands in for the window: it hands out two surfaces, which start at 1x1 and are resized on
// request, and collects error texts for the tests to inspect. The surfaces are registered with the
// object and given back in its destructor.
struct CaptureHost : playertest::QuietViews {
  QStringList errors;
  int source = platform::gdi::registerSurface(QSize(1, 1));
  int target = platform::gdi::registerSurface(QSize(1, 1));
  ~CaptureHost() override {
    platform::gdi::unregisterSurface(source);
    platform::gdi::unregisterSurface(target);
  }
  // The handle stays the same for every size; only the surface behind it is resized.
  int captureSourceHdc(QSize size) override {
    platform::gdi::resizeSurface(source, size);
    return source;
  }
  int captureTargetHdc(QSize size) override {
    platform::gdi::resizeSurface(target, size);
    return target;
  }
  void showError(const QString& t) override { errors << t; }
};

class Series : public ::testing::Test {
 protected:
  // The backend has to be wrapped before the session is built from it, and the session must exist
  // before the playback that refers to it. Paused with 1000 frames is the state the tests start
  // from.
  void SetUp() override {
    platform::setProgramIdentity(box.path(), QStringLiteral("QUORVIX"));
    MciBackend b = mci.backend();
    // "update <alias> hdc <n>": the fake draws its frame into that surface.
    b.send = [this, send = b.send](const QString& command, QString* reply) {
      // The last word is the surface number, so "update x hdc 7" draws into surface 7. The picture
      // takes the position at this moment, so an update sent before the seek would show the wrong
      // frame.
      if (command.startsWith(u"update"))
        platform::gdi::setSurfaceImage(command.section(u' ', -1).toInt(),
                                       fixtures::frameImage(320, 240, mci.position, 1000));
      return send(command, reply);
    };
    session = std::make_unique<Session>(b, StartFlags{});
    session->video.size = QSize(320, 240);
    session->play.length = 1000;
    session->play.frameRate = 15;
    session->play.deviceState = kPaused;
    playback = std::make_unique<Playback>(*session, views, platform::realMachine());
  }
  // Drops the identity tied to this test's directory, so that it doesn't carry over into the next
  // test.
  void TearDown() override { platform::setProgramIdentity({}, {}); }

  // The callback writes into the fixture's lists, so the job must not outlive the fixture.
  CaptureSeries series() {
    return CaptureSeries(*playback, [this](qint32 frame, const QString& name) {
      shown << frame;
      shownNames << name;
    });
  }
  // The code under test is given Windows paths, while the checks read the same files back through
  // box.file.
  QString win(const QString& relative) { return platform::paths::toWindows(box.file(relative)); }

  testsupport::SandBoxDir box;
  FakeMci mci;
  std::unique_ptr<Session> session;
  // Declared before views, which is initialised from it, and before playback, so that playback is
  // destroyed first.
  CaptureHost host;
  PlayerViews views = host.views();
  std::unique_ptr<Playback> playback;
  QList<qint32> shown;
  QStringList shownNames;
};

// Both ends of the range count: 5 to 7 makes three files, numbered with three digits. The
// directory listing shows that no further BMP file was left behind, and the number read from each
// picture shows that name and content belong together.
TEST_F(Series, WritesOneFilePerFrameOfTheRange) {
  CaptureSeries job = series();
  ASSERT_TRUE(job.start(win(QStringLiteral("c.bmp")), 5, 7));
  while (job.step()) {}
  EXPECT_FALSE(job.failed());
  EXPECT_EQ(job.written(), 3);
  EXPECT_EQ(shown, (QList<qint32>{5, 6, 7}));
  EXPECT_EQ(shownNames, (QStringList{win(QStringLiteral("c005.BMP")), win(QStringLiteral("c006.BMP")),
                                     win(QStringLiteral("c007.BMP"))}));
  EXPECT_EQ(QDir(box.path()).entryList({QStringLiteral("*.BMP")}, QDir::Files),
            (QStringList{QStringLiteral("c005.BMP"), QStringLiteral("c006.BMP"),
                         QStringLiteral("c007.BMP")}));
  for (int f : {5, 6, 7})
    EXPECT_EQ(fixtures::readFrameNumberFromBmp(box.file(QStringLiteral("c%1.BMP").arg(f, 3, 10,
                                                                                    QLatin1Char('0')))),
              f);
  EXPECT_TRUE(host.errors.isEmpty());
}

// A reversed range and a closed device are both refused at the start, before any action reaches
// the device. A step after a refused start does nothing and returns false.
TEST_F(Series, NothingToDoForAnEmptyRangeOrWithoutAVideo) {
  CaptureSeries job = series();
  EXPECT_FALSE(job.start(win(QStringLiteral("c.bmp")), 7, 5));
  EXPECT_FALSE(job.step());
  session->play.deviceState = kDeviceClosed;
  EXPECT_FALSE(job.start(win(QStringLiteral("c.bmp")), 5, 7));
  EXPECT_TRUE(mci.actions().isEmpty());
}

// Cancelling takes effect between steps: the two frames already written stay counted, and the next
// step returns false.
TEST_F(Series, CancelStopsBeforeTheNextFrame) {
  CaptureSeries job = series();
  ASSERT_TRUE(job.start(win(QStringLiteral("c.bmp")), 0, 99));
  EXPECT_TRUE(job.step());
  EXPECT_TRUE(job.step());
  job.cancel();
  EXPECT_FALSE(job.step());
  EXPECT_EQ(job.written(), 2);
  EXPECT_FALSE(job.running());
}

// The missing folder isn't noticed by start but by the first step, which reports the file it was
// about to create and ends the series with nothing written.
TEST_F(Series, AFailedWriteStopsTheSeriesAndSaysSo) {
  CaptureSeries job = series();
  ASSERT_TRUE(job.start(win(QStringLiteral("missing/c.bmp")), 0, 9));
  EXPECT_FALSE(job.step());
  EXPECT_TRUE(job.failed());
  EXPECT_EQ(job.written(), 0);
  // Must be an ASSERT, since the next line reads the first element.
  ASSERT_EQ(host.errors.size(), 1);
  EXPECT_TRUE(host.errors[0].endsWith(u"c000.BMP』は作成できません")) << host.errors[0].toStdString();
}

// Choice 2 limits each side separately, so 640x120 on a 320x240 video gives 320x120. The frame
// number must stay readable after scaling.
TEST_F(Series, ASingleSaveAtEachSizeReadsTheFrame) {
  struct Row {
    int choice;
    const char* size;
    QSize expected;
  } rows[] = {{0, "", QSize(320, 240)},
              {1, "200x100", QSize(200, 100)},
              {2, "640x120", QSize(320, 120)},
              {3, "50", QSize(160, 120)}};
  mci.position = 321;
  for (const Row& r : rows) {
    CaptureRequest request;
    request.sizeChoice = r.choice;
    request.sizeText = QString::fromLatin1(r.size);
    request.file = win(QStringLiteral("one%1.bmp").arg(r.choice));
    ASSERT_TRUE(bmp_save(*session, views, request)) << r.choice;
    const QImage saved(box.file(QStringLiteral("one%1.bmp").arg(r.choice)));
    EXPECT_EQ(saved.size(), r.expected) << r.choice;
    EXPECT_EQ(fixtures::readFrameNumber(saved), 321) << r.choice;
  }
}

}  // namespace
