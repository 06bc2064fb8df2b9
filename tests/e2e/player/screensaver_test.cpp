// The player as an xscreensaver hack: a window of this test stands in for the saver's host.
// "/P <window>" draws the colour-cycling preview into it; a handle that is not a window ends
// quietly.
#include "tests/support/sandbox.h"

#include <QApplication>
#include <QProcess>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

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

TEST_F(Saver, PreviewIntoSomethingThatIsNoWindowEndsQuietly) {
  start({"/P", "12345"});
  ASSERT_TRUE(p.waitForFinished(20000));
  EXPECT_EQ(p.exitCode(), 0);
}

}  // namespace
