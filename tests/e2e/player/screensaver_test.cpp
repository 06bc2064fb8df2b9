// The player as an xscreensaver hack: a window of this test stands in for the saver's host.
// "/S" plays the clip of the saver settings into it and ends when the pointer moves;
// "/P <window>" draws the colour-cycling preview into it; a handle that is not a window ends
// quietly.
#include "platform/paths.h"
#include "tests/fixtures/clip_writer.h"
#include "tests/fixtures/frame_pattern.h"
#include "tests/support/sandbox.h"

#include <QCursor>

#include <QApplication>
#include <QProcess>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

class Saver : public ::testing::Test {
 protected:
  void SetUp() override {
    host.setWindowTitle("saver host");
    host.setGeometry(40, 40, 320, 240);
    host.show();
    ASSERT_TRUE(testsupport::waitFor([&] { return host.isVisible(); }));
    env.insert("HOME", box.path());
    env.insert("XDG_DATA_HOME", box.file("data"));
    env.insert("SDL_AUDIODRIVER", "dummy");
    env.insert("XSCREENSAVER_WINDOW", QString("0x%1").arg(host.winId(), 0, 16));
  }
  void TearDown() override {
    if (p.state() != QProcess::NotRunning) p.kill(), p.waitForFinished();
  }
  void start(const QStringList& args) {
    p.setProgram(QStringLiteral(QUORVIX_EXE));
    p.setArguments(args);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start();
    ASSERT_TRUE(p.waitForStarted());
  }
  QImage hostPicture() { return host.screen()->grabWindow(host.winId()).toImage().convertToFormat(QImage::Format_RGB888); }

  testsupport::SandBoxDir box;
  QWidget host;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  QProcess p;
};

TEST_F(Saver, PreviewCyclesColoursInsideTheHostWindow) {
  start({"/P", QString::number(host.winId())});
  QColor first;
  EXPECT_TRUE(testsupport::waitFor([&] {
    const QColor c = hostPicture().pixelColor(5, 5);
    if (!first.isValid() && c != Qt::black && c != host.palette().color(QPalette::Window)) first = c;
    return first.isValid() && c != first;  // drawn, and then a different colour
  }));
  EXPECT_EQ(p.state(), QProcess::Running);
}

// A preview ends with the desktop's end request, and with the window it is drawn into (the
// settings dialog that showed it closes, or shows another saver).
TEST_F(Saver, PreviewEndsOnTheEndRequestAndWithItsHostWindow) {
  const auto drawn = [](QWidget& into) {
    return testsupport::waitFor([&] {
      const QColor c = into.screen()->grabWindow(into.winId()).toImage().pixelColor(5, 5);
      return c != Qt::black && c != into.palette().color(QPalette::Window);
    });
  };
  start({"/p", QString::number(host.winId())});
  ASSERT_TRUE(drawn(host));
  p.terminate();
  ASSERT_TRUE(p.waitForFinished(20000));
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 0);

  auto other = std::make_unique<QWidget>();
  other->setGeometry(400, 40, 200, 150);
  other->show();
  ASSERT_TRUE(testsupport::waitFor([&] { return other->isVisible(); }));
  start({"/P", QString::number(other->winId())});
  ASSERT_TRUE(drawn(*other));
  other.reset();
  EXPECT_TRUE(p.waitForFinished(20000));
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
}

// The saver's settings file lives in the Windows folder of the sandbox's data home.
void writeSaverSettings(const testsupport::SandBoxDir& box, const QByteArray& lines) {
  box.write("data/QuorvixOrbelle/Windows/QUORVIX.ini", "[QUORVIX]\r\n" + lines);
}

TEST_F(Saver, PlaysTheClipIntoTheHostAndEndsWhenThePointerMoves) {
  const QString clip = box.file("clip.avi");
  QString error;
  ASSERT_TRUE(fixtures::writeClip(clip, fixtures::ClipSpec{fixtures::VideoCodec::Mjpeg, 160, 120,
                                                           {15, 1}, 150}, &error))
      << error.toStdString();
  writeSaverSettings(box, "mode=0\r\nfile=" + platform::paths::toWindows(clip).toLocal8Bit() +
                              "\r\npoff=0\r\n");
  QCursor::setPos(host.geometry().center());
  start({"/S"});
  // The clip's own frames fill the host: the number grid reads back from a capture of it.
  int seen = -1;
  EXPECT_TRUE(testsupport::waitFor(
      [&] { return (seen = fixtures::readFrameNumber(hostPicture())) >= 0; },
      std::chrono::seconds(20)));
  EXPECT_EQ(p.state(), QProcess::Running);
  // A move of 10 pixels ends it.
  QCursor::setPos(QCursor::pos() + QPoint(10, 0));
  ASSERT_TRUE(p.waitForFinished(20000));
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 0);
}

TEST_F(Saver, PreviewIntoSomethingThatIsNoWindowEndsQuietly) {
  start({"/P", "12345"});
  ASSERT_TRUE(p.waitForFinished(20000));
  EXPECT_EQ(p.exitCode(), 0);
}

}  // namespace
