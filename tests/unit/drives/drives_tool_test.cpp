// The drives tool on this machine's real drive table.
#include "tests/support/sandbox.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Runs the tool and returns its trimmed output; without the trimming, the last line break would
// give the callers an empty extra line.
QString run(const QStringList& args, int* exitCode = nullptr) {
  QProcess p;
  p.start(QStringLiteral(DRIVES_TOOL), args);
  EXPECT_TRUE(p.waitForFinished(30000));
  if (exitCode) *exitCode = p.exitCode();
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

TEST(DrivesTool, ListsOneLinePerDrive) {
  const QStringList lines = run({}).split('\n');
  ASSERT_GE(lines.size(), 3);
  // The fields are separated by tabs: drive, kind, eight hex digits of serial, label in brackets,
  // a text without blanks and a whole number that may be negative.
  const QRegularExpression line("^[A-Z]:\t(FIX|REMOVE|CDROM|RAM|REMOTE|UNKNOWN)\t[0-9A-F]{8}\t\\[.*\\]\t\\S+\t-?\\d+$");
  for (const QString& l : lines) EXPECT_TRUE(line.match(l).hasMatch()) << l.toStdString();
  EXPECT_TRUE(lines[0].startsWith("A:\tREMOVE\t00000000"));
  EXPECT_TRUE(lines[1].startsWith("C:\tFIX\t"));
}

TEST(DrivesTool, HostPathGoesToShortAndBackToLong) {
  testsupport::SandBoxDir box;
  const QString file = box.write("Long Folder Name/My Holiday Video 2026.avi", "x");
  const QString shortPath = run({"--short", file});
  // The folder and file names must each fit in eight characters without blanks, and the extension
  // comes out in capitals.
  EXPECT_TRUE(QRegularExpression("^C:\\\\[^ ]*\\\\[^ \\\\]{1,8}\\\\[^ \\\\]{1,8}\\.AVI$")
                  .match(shortPath).hasMatch()) << shortPath.toStdString();
  const QString longPath = run({"--long", shortPath});
  EXPECT_TRUE(longPath.endsWith("\\Long Folder Name\\My Holiday Video 2026.avi")) << longPath.toStdString();
  // A host path is accepted here as well as a Windows one.
  EXPECT_EQ(run({"--long", file}), longPath);
  int code = 0;
  EXPECT_EQ(run({"--short", box.file("missing.avi")}, &code), "");
  EXPECT_EQ(code, 1);
}

}  // namespace
