// The console: one line per command, ERROR lines for failures, capture writes a BMP.
#include <gtest/gtest.h>

#include <QProcess>

#include "platform/gdi.h"
#include "tests/support/sandbox.h"
#include "tests/unit/mci/clips.h"

namespace {

// exitCode is -1 when the tool had to be killed after the time limit and -2 when it ended
// abnormally; otherwise it is the tool's own code.
struct ToolRun {
  int exitCode;
  QStringList lines;
};

ToolRun mcisend(const QStringList& args, const QByteArray& input = {}) {
  QProcess p;
  p.start(QStringLiteral(MCISEND_PATH), args);
  if (!input.isEmpty()) p.write(input);
  // Closing the channel is the end of input. It is done without input too, so a run that reads
  // standard input is not left waiting for more.
  p.closeWriteChannel();
  if (!p.waitForFinished(30000)) {  // "within seconds": a hang fails the test
    p.kill();
    p.waitForFinished();
    return {-1, {}};
  }
  QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n');
  // The newline after the last reply leaves one empty piece behind the split. Only that one goes,
  // because an empty reply is a line too: "\n\n7\n" splits into "", "", "7", "" and keeps three
  // lines.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2, lines};
}

TEST(McisendTest, StatusSeekAndCapture) {
  testsupport::SandBoxDir dir;
  for (const mcitest::ClipSpec& params :
       {mcitest::ClipSpec{"a.avi", {"-c:v", "mpeg4", "-bf", "2", "-g", "12"}, 60, "25", {}},
        mcitest::ClipSpec{"b.mpg", {"-c:v", "mpeg2video", "-bf", "2", "-f", "vob"}, 60,
                          "30000/1001", {}}}) {
    const QString clip = mcitest::makeClip(dir.path(), params);
    ASSERT_FALSE(clip.isEmpty());
    const QString bmp = dir.file("f45.bmp");
    const ToolRun r = mcisend({"open " + clip + " alias a", "status a length", "status a frame rate",
                           "seek a to 45", "status a position", "capture a " + bmp, "close a"});
    EXPECT_EQ(r.exitCode, 0);
    // The tool reports the rate in thousandths of a frame per second: 30000/1001 is about 29.97,
    // so 29970.
    const QString rate = QString::fromLatin1(params.rate) == u"25" ? "25000" : "29970";
    EXPECT_EQ(r.lines, QStringList({"", "60", rate, "", "45", "", ""}));
    const QImage img = platform::gdi::readPicture(bmp);
    EXPECT_EQ(img.size(), QSize(160, 120));
    EXPECT_EQ(mcitest::readPattern(img), 45);
    // Both clips capture to the same name, so the picture goes before the second pass could read
    // it as its own.
    QFile::remove(bmp);
  }
}

TEST(McisendTest, CommandsFromStandardInput) {
  testsupport::SandBoxDir dir;
  const QString clip = mcitest::makeClip(dir.path(), {"c.avi", {"-c:v", "mjpeg"}, 20, "25", {}});
  const ToolRun r = mcisend({}, ("open " + clip + " alias c\nseek c to 7\nstatus c position\n").toUtf8());
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.lines, QStringList({"", "", "7"}));
}

TEST(McisendTest, BadFilesGiveAnErrorLine) {
  testsupport::SandBoxDir dir;
  const QString clip = mcitest::makeClip(dir.path(), {"c.avi", {"-c:v", "mjpeg"}, 20, "25", {}});
  QFile f(clip);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray whole = f.readAll();
  const QStringList paths = {dir.file("missing.avi"), dir.write("empty.avi", {}),
                             dir.write("short.avi", whole.left(200)),
                             dir.write("text.mpg", "hello\n")};
  for (const QString& path : paths) {
    const ToolRun r = mcisend({"open " + path + " alias x", "status x length"});
    EXPECT_EQ(r.exitCode, 1) << path.toStdString();
    ASSERT_EQ(r.lines.size(), 2) << path.toStdString();
    // The prefix takes any code beginning with 2. The second command still runs after the failed
    // open and fails by itself, because x names no open clip.
    EXPECT_TRUE(r.lines[0].startsWith("ERROR 2")) << r.lines[0].toStdString();
    EXPECT_TRUE(r.lines[1].startsWith("ERROR 263 ")) << r.lines[1].toStdString();
  }
}

}  // namespace
