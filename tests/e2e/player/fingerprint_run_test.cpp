// The fingerprint made in the catalog's thumbnail run of the real program, on clips the ffmpeg
// tool writes: a copy that went through re-encoding, scaling and a cut is found, a clip of other
// pictures and the same length is not.
#include "common/Fingerprint.h"
#include "common/PlayerInfo.h"
#include "platform/paths.h"
#include "tests/support/sandbox.h"

#include <QImageReader>
#include <QProcess>
#include <gtest/gtest.h>

namespace fp = common::fingerprint;

namespace {

QString win(const QString& host) { return platform::paths::toWindows(host); }

bool ffmpeg(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral("ffmpeg"), QStringList{"-loglevel", "error", "-y"} + args);
  return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

int runQuorvix(const QString& arguments) {
  QProcess p;
  p.setProgram(QStringLiteral(QUORVIX_EXE));
  p.setArguments({arguments});
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  p.start();
  if (!p.waitForFinished(120000)) {
    p.kill();
    p.waitForFinished();
    return -1;
  }
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QString arguments(const QString& video, const QString& bmp) {
  return " AVI=" + win(video) + "/TIMR=3/BMP=" + win(bmp) + "/BS50%/TXT";
}

// The fingerprint the run keeps in the catalog info file beside the picture.
std::optional<fp::Fingerprint> printOf(const QString& bmp) {
  const QString txt = bmp.left(bmp.size() - 3) + "txt";
  return fp::fromLine(common::playerinfo::readFingerprint(win(txt), "QUORVIX"));
}

}  // namespace

TEST(FingerprintRun, ACopyThroughReencodingScalingAndACutIsFoundAnOtherClipNot) {
  testsupport::SandBoxDir box;
  const QString source = box.file("source.avi"), copy = box.file("copy.mkv"),
                other = box.file("other.avi");
  // Twenty seconds of a zoom into the Mandelbrot set; the copy: half size, another codec and
  // container at a low rate, its first 1.4 s (7 %) cut; the other clip: the Game of Life for as
  // long.
  ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "mandelbrot=size=320x240:rate=10", "-t", "20",
                      "-c:v", "mpeg4", "-q:v", "3", source}));
  ASSERT_TRUE(ffmpeg({"-ss", "1.4", "-i", source, "-vf", "scale=160:120", "-c:v", "libx264",
                      "-crf", "35", "-preset", "veryfast", copy}));
  ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i",
                      "life=size=320x240:rate=10:seed=7:mold=10:ratio=0.2:death_color=#102040",
                      "-t", "20", "-c:v", "mpeg4", "-q:v", "3", "-pix_fmt", "yuv420p", other}));

  QHash<QString, fp::Fingerprint> prints;
  for (const QString& video : {source, copy, other}) {
    const QString bmp = video.left(video.lastIndexOf('.')) + ".bmp";
    ASSERT_EQ(runQuorvix(arguments(video, bmp) + "/PRINT"), 0) << video.toStdString();
    EXPECT_FALSE(QImageReader(bmp).read().isNull());
    const auto print = printOf(bmp);
    ASSERT_TRUE(print) << video.toStdString();
    EXPECT_EQ(print->size, QFileInfo(video).size());
    EXPECT_EQ(print->hashes.size(), fp::sampleSeconds(print->millis / 1000.0).size());
    prints.insert(video, *print);
  }
  const fp::Comparison found = fp::compare(prints[source], prints[copy]);
  EXPECT_EQ(found.match, fp::Match::Similar) << found.agreeing << " of " << found.shared;
  // The frames counted from the end are the same frames (a slow zoom may match from the start too).
  EXPECT_TRUE(found.anchor == fp::Anchor::End || found.anchor == fp::Anchor::Both);
  EXPECT_EQ(fp::match(prints[source], prints[other]), fp::Match::Different);
  EXPECT_EQ(fp::match(prints[copy], prints[other]), fp::Match::Different);
  EXPECT_EQ(fp::match(prints[source], prints[source]), fp::Match::Exact);

  // Without the switch the run keeps no fingerprint.
  const QString bmp = box.file("plain.bmp");
  ASSERT_EQ(runQuorvix(arguments(source, bmp)), 0);
  EXPECT_FALSE(printOf(bmp));
}
