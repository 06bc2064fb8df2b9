// The saver's entry in ~/.xscreensaver and the pieces of its settings window.
#include "player/parts/SaverInstall.h"
#include "player/parts/SaverSetup.h"

#include <gtest/gtest.h>

using namespace player::saver;
using Qt::Literals::StringLiterals::operator""_s;

namespace {

TEST(SaverEntry, AddedAtTheHeadOfTheListKeepingTheUsersLines) {
  const QString line = entryLine(u"/opt/q/QUORVIX"_s);
  EXPECT_EQ(line, u"\"Quorvix\"  '/opt/q/QUORVIX' /S"_s);
  struct Case {
    QString before;
    QString after;
  } cases[] = {
      // no file yet
      {u""_s, u"programs:\t\\\n\t\t"_s + line + u"\t\\n\n"_s},
      // settings without a list
      {u"timeout: 0:10:00\nlock: False"_s,
       u"timeout: 0:10:00\nlock: False\nprograms:\t\\\n\t\t"_s + line + u"\t\\n\n"_s},
      // a list over several lines
      {u"mode: one\nprograms:\t\\\n\t\tmaze -root\t\\n\\\n\t\tqix -root\t\\n\nlock: True\n"_s,
       u"mode: one\nprograms:\t\\\n\t\t"_s + line +
           u"\t\\n\\\n\t\tmaze -root\t\\n\\\n\t\tqix -root\t\\n\nlock: True\n"_s},
      // a list of one item on the line itself
      {u"programs: maze -root\n"_s,
       u"programs:\t\\\n\t\t"_s + line + u"\t\\n\\\n\t\tmaze -root\n"_s},
      // the user's own Quorvix line stays as it is
      {u"programs:\t\\\n\t\t\"Quorvix\" /home/u/QUORVIX /S -x\t\\n\n"_s,
       u"programs:\t\\\n\t\t\"Quorvix\" /home/u/QUORVIX /S -x\t\\n\n"_s},
  };
  for (const Case& c : cases)
    EXPECT_EQ(withEntry(c.before.toUtf8(), line), c.after.toUtf8()) << c.before.toStdString();
}

// Lines the entry does not change keep their bytes: Latin-1 and broken UTF-8, CR LF ends,
// a NUL, no line end at the end of the file.
TEST(SaverEntry, KeepsTheBytesOfEveryLineItDoesNotChange) {
  const QString line = entryLine(u"/opt/q/QUORVIX"_s);
  const QByteArray entry = "\t\t" + line.toUtf8() + "\t\\n\\";
  const QByteArray head = QByteArray("textLiteral: caf\xe9 \xff\xfe\r\nlock: \0x\r\n", 32);
  struct Case {
    QByteArray before, after;
  } cases[] = {
      {head + "programs:\t\\\r\n\t\tmaze\t\\n\r\nmode: \xc3(",
       head + "programs:\t\\\r\n" + entry + "\r\n\t\tmaze\t\\n\r\nmode: \xc3("},
      {head + "programs: qix\r\nend \x80",
       head + "programs:\t\\\r\n" + entry + "\r\n\t\tqix\r\nend \x80"},
      {head + "end \x80", head + "end \x80\nprograms:\t\\\n\t\t" + line.toUtf8() + "\t\\n\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(withEntry(c.before, line), c.after) << c.before.toStdString();
}

TEST(SaverEntry, QuotesThePathForTheShell) {
  EXPECT_EQ(entryLine(u"/a b/it's; rm x"_s), u"\"Quorvix\"  '/a b/it'\\''s; rm x' /S"_s);
}

TEST(SaverSettingsText, FolderReportHeadingsAndPowerOffFloor) {
  EXPECT_EQ(folderReport(true, 3), u"指定のフォルダには 3 個のビデオファイルがあります"_s);
  EXPECT_EQ(folderReport(true, 0), u"指定のフォルダにはビデオファイルがありません"_s);
  EXPECT_EQ(folderReport(false, 0), u"指定のフォルダは存在しません"_s);
  const QStringList manual = {u"前書き"_s, u"■再生"_s, u"a"_s, u"■スクリーンセーバー"_s, u"b"_s,
                              u"c"_s, u"■タイマー"_s, u"d"_s};
  EXPECT_EQ(headings(manual), (QStringList{u"再生"_s, u"スクリーンセーバー"_s, u"タイマー"_s}));
  EXPECT_EQ(saverHelp(manual), u"b\r\nc\r\n"_s);
  EXPECT_EQ(saverHelp({u"■再生"_s, u"a"_s}), QString());
  EXPECT_EQ(correctedPowerOffMinutes(true, u"3"_s), u" 5"_s);
  EXPECT_EQ(correctedPowerOffMinutes(true, u""_s), u" 5"_s);
  EXPECT_EQ(correctedPowerOffMinutes(true, u"5"_s), QString());
  EXPECT_EQ(correctedPowerOffMinutes(false, u"0"_s), QString());
}

}  // namespace
