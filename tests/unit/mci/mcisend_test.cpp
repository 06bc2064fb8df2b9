// The console: one line per command, ERROR lines for failures, capture writes a BMP.
#include <gtest/gtest.h>

#include <QProcess>
#include <algorithm>

#include "platform/gdi.h"
#include "tests/support/sandbox.h"
#include "tests/unit/mci/clips.h"

namespace {

// Runs the mcisend program as a child process and checks what a caller of the console sees: one
// output line per command, the exit code, captured BMP files and the log on standard error. Each
// test makes its clips in a sandbox folder of its own, hands the commands over as arguments or
// through standard input, and compares the lines by position, so an empty reply counts as a line.
struct ToolRun {
  int exitCode;
  QStringList lines;
  QStringList errorLines = {};
};

// A run that hangs gives -1 and one that crashes gives -2, so neither can be taken for the 0 or 1
// the tests expect.
ToolRun mcisend(const QStringList& args, const QByteArray& input = {},
                const QString& logRules = {}) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Rules inherited from the caller's environment could turn the log on in a run that must be
  // quiet.
  env.remove("QT_LOGGING_RULES");
  if (!logRules.isEmpty()) env.insert("QT_LOGGING_RULES", logRules);
  p.setProcessEnvironment(env);
  p.start(QStringLiteral(MCISEND_PATH), args);
  if (!input.isEmpty()) p.write(input);
  // Ends the child's input: a program reading commands to the end of standard input would
  // otherwise wait until the timeout.
  p.closeWriteChannel();
  if (!p.waitForFinished(30000)) {  // "within seconds": a hang fails the test
    p.kill();
    p.waitForFinished();
    return {-1, {}};
  }
  QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n');
  // The newline after the last reply leaves one empty piece: "\n60\n" splits into "", "60" and "".
  // Just that piece goes, since the other empty ones are replies.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  const QStringList errors =
      QString::fromUtf8(p.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2, lines, errors};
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
    // The rate is reported in thousandths: 30000/1001 is 29.97003 a second, hence 29970.
    const QString rate = QString::fromLatin1(params.rate) == u"25" ? "25000" : "29970";
    EXPECT_EQ(r.lines, QStringList({"", "60", rate, "", "45", "", ""}));
    const QImage img = platform::gdi::readPicture(bmp);
    EXPECT_EQ(img.size(), QSize(160, 120));
    EXPECT_EQ(mcitest::readPattern(img), 45);
    // Both clips capture to the same name; a file left by the first could hide a failed capture of
    // the second.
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
    // The open may fail with any code that begins with 2. The failure does not end the run: the
    // next command still gets its line, 263, as no alias x was opened.
    EXPECT_TRUE(r.lines[0].startsWith("ERROR 2")) << r.lines[0].toStdString();
    EXPECT_TRUE(r.lines[1].startsWith("ERROR 263 ")) << r.lines[1].toStdString();
  }
}

// The log says nothing until asked; asked, a run on a damaged clip and a missing one tells
// what happened, FFmpeg's own words among it, in lines that begin with the category.
TEST(McisendTest, TheLogIsQuietUntilTurnedOnAndNamesItsCategory) {
  testsupport::SandBoxDir dir;
  const QString clip =
      mcitest::makeClip(dir.path(), {"c.avi", {"-c:v", "mpeg4", "-g", "100"}, 80, "25", {}});
  ASSERT_FALSE(clip.isEmpty());
  QByteArray bytes = dir.read("c.avi");
  // Overwrites 16 bytes at every 997th in the middle third, leaving both ends of the file as
  // written. With 30000 bytes the runs start at 10000, 10997 and so on up to 19970.
  for (qsizetype at = bytes.size() / 3; at < bytes.size() * 2 / 3; at += 997)
    for (int i = 0; i < 16; ++i) bytes[at + i] = char(at + i);
  const QString damaged = dir.write("damaged.avi", bytes);
  const QStringList commands = {"open " + damaged + " alias d", "seek d to 70", "status d position",
                                "open " + dir.file("missing.avi") + " alias m"};
  const auto logLines = [](const QStringList& lines) {
    QStringList log;
    for (const QString& l : lines)
      if (l.startsWith(u"qo.")) log << l;
    return log;
  };
  const ToolRun quiet = mcisend(commands);
  // value() gives an empty string when there are too few lines, so a short output fails here
  // without an out-of-range access.
  EXPECT_EQ(quiet.lines.value(2), "70");
  EXPECT_EQ(logLines(quiet.errorLines), QStringList());
  const ToolRun told = mcisend(commands, {}, QStringLiteral("qo.*=true"));
  EXPECT_EQ(told.lines, quiet.lines);  // the log changes nothing else
  const QStringList log = logLines(told.errorLines);
  // Needed before the all_of below, which is true for an empty list.
  EXPECT_FALSE(log.isEmpty());
  const auto any = [&](const char* text) {
    return std::any_of(log.begin(), log.end(), [&](const QString& l) { return l.contains(text); });
  };
  EXPECT_TRUE(std::all_of(log.begin(), log.end(), [](const QString& l) { return l.startsWith(u"qo.mci: "); }))
      << log.join(u'\n').toStdString();
  // The text stops before the address FFmpeg prints after the @, which differs from run to run.
  EXPECT_TRUE(any("[mpeg4 @ ")) << log.join(u'\n').toStdString();  // FFmpeg's decoder
  EXPECT_TRUE(any("missing.avi")) << log.join(u'\n').toStdString();
}

}  // namespace
