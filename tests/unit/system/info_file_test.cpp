// The info file's section: typed reads and writes that keep every other byte of the file.
#include "common/InfoFile.h"
#include "common/PlayerInfo.h"

#include "platform/codepage.h"
#include "platform/paths.h"
#include "tests/support/capabilities.h"
#include "tests/support/sandbox.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using namespace common::info;
using namespace Qt::Literals::StringLiterals;

QString win(const QString& host) { return platform::paths::toWindows(host); }
QByteArray cp932(const QString& text) { return platform::codepage::toCp932(text); }

Technical sample() {
  Technical t;
  t.times = u" 80"_s;
  t.picSize = u"320x240"_s;
  t.frames = u"1200"_s;
  t.frameRate = u"29.97"_s;
  t.fileSize = u"12345678901"_s;
  t.date = u"01/05/20"_s;
  t.codec = u"iv32"_s;
  t.audioRate = u"22050"_s;
  t.audioChannels = u"ｽﾃﾚｵ"_s;
  t.audioBits = u"16"_s;
  return t;
}

// What a read gives back: values lose the blanks around them, as every profile read does.
Technical sampleRead() {
  Technical t = sample();
  t.times = u"80"_s;
  return t;
}

TEST(InfoFile, RoundTripInTheStoredLayout) {
  testsupport::SandBoxDir box;
  const QString file = box.file(u"A.txt"_s);
  ASSERT_TRUE(writeTechnical(win(file), sample()));
  ASSERT_TRUE(writeMark(win(file), u"★"_s));
  ASSERT_TRUE(writeComment(win(file), u"テスト/削除予定"_s));
  // The bytes the player and the catalog have always written: CP932, CRLF, keys in this order.
  EXPECT_EQ(box.read(u"A.txt"_s),
            cp932(u"[AVI]\r\ntimes= 80\r\npicsize=320x240\r\nframes=1200\r\nframerate=29.97\r\n"
                  u"filesize=12345678901\r\ndate=01/05/20\r\ncodec=iv32\r\nAsample=22050\r\n"
                  u"Amono/ste=ｽﾃﾚｵ\r\nAbit=16\r\nmark=★\r\nedit=テスト/削除予定\r\n"_s));
  EXPECT_TRUE(box.read(u"A.txt"_s).contains("\x83\x65\x83\x58\x83\x67"));  // テスト in CP932

  const ReadResult r = read(win(file));
  ASSERT_EQ(r.status, ReadStatus::Read);
  EXPECT_EQ(r.info.technical, sampleRead());
  EXPECT_EQ(r.info.mark, u"★"_s);
  EXPECT_EQ(r.info.comment, u"テスト/削除予定"_s);
  EXPECT_EQ(readHost(file).info, r.info);
  EXPECT_EQ(parse(box.read(u"A.txt"_s)), r.info);

  // Written again with other values: the same keys change in place, nothing is added.
  Technical t = sample();
  t.codec = u"XVID"_s;
  ASSERT_TRUE(writeTechnical(win(file), t));
  t.times = u"80"_s;
  EXPECT_EQ(read(win(file)).info.technical, t);
  EXPECT_EQ(box.read(u"A.txt"_s).count("codec="), 1);
  // A character CP932 has no place for is stored as "?", as the system's conversion does.
  ASSERT_TRUE(writeComment(win(file), u"花火é"_s));
  EXPECT_EQ(read(win(file)).info.comment, u"花火?"_s);
}

TEST(InfoFile, OtherSectionsKeysAndBytesAreKept) {
  testsupport::SandBoxDir box;
  // The player's own section before, an unknown key inside, odd spacing, a byte no code page
  // maps, and a last line without its end.
  const QByteArray before = "[QUORVIX]\r\nvolume=80\r\nmemo0=1\xef\xbd\x9e" "2(3):x\r\n\r\n"
                            "[avi]\r\n Mark = \"" + cp932(u"◎"_s) + "\" \r\nVcodec=H264\r\nedit=\xff\xfe\r\n\r\n"
                            "[Other]\r\nedit=not ours";
  const QString file = box.write(u"B.txt"_s, before);
  const ReadResult r = read(win(file));
  ASSERT_TRUE(r.read());
  EXPECT_EQ(r.info.mark, u"◎"_s);  // names match without case; quotes and blanks go
  EXPECT_TRUE(r.info.technical.times.isEmpty());

  ASSERT_TRUE(writeMark(win(file), u"★"_s));
  ASSERT_TRUE(writeTechnical(win(file), sample()));
  const QByteArray after = box.read(u"B.txt"_s);
  // Only the mark line changed (keeping its spelling); the technical keys follow the section's
  // last line, before its blank line; everything else keeps its bytes.
  EXPECT_TRUE(after.startsWith("[QUORVIX]\r\nvolume=80\r\nmemo0=1\xef\xbd\x9e" "2(3):x\r\n\r\n"
                               "[avi]\r\nMark=" + cp932(u"★"_s) + "\r\nVcodec=H264\r\nedit=\xff\xfe\r\n"
                               "times= 80\r\n"));
  EXPECT_TRUE(after.endsWith("Abit=16\r\n\r\n[Other]\r\nedit=not ours"));
  EXPECT_EQ(read(win(file)).info.technical, sampleRead());

  // A file without the section: the section is added at its end.
  const QString plain = box.write(u"C.txt"_s, "[QUORVIX]\r\nvolume=5\r\n");
  ASSERT_TRUE(appendComment(win(plain), u"コピー"_s, true));
  EXPECT_EQ(box.read(u"C.txt"_s), "[QUORVIX]\r\nvolume=5\r\n" + cp932(u"[AVI]\r\nedit=/コピー\r\n"_s));
}

TEST(InfoFile, AppendCommentJoinsWithSlashes) {
  struct Case {
    const char16_t* old;
    bool alwaysSlash;
    const char16_t* after;
  } cases[] = {
      {u"", false, u"保存版"},
      {u"", true, u"/保存版"},
      {u"a/b", false, u"a/b/保存版"},
      {u"a", true, u"a/保存版"},
  };
  testsupport::SandBoxDir box;
  for (const Case& c : cases) {
    const QString file = box.file(u"D.txt"_s);
    QFile::remove(file);
    if (*c.old) {
      ASSERT_TRUE(writeComment(win(file), QString::fromUtf16(c.old)));
    }
    ASSERT_TRUE(appendComment(win(file), u"保存版"_s, c.alwaysSlash));
    EXPECT_EQ(read(win(file)).info.comment, QString::fromUtf16(c.after)) << c.alwaysSlash;
  }
}

TEST(InfoFile, MissingUnreadableAndUnwritableFilesAreReported) {
  testsupport::SandBoxDir box;
  EXPECT_EQ(read(win(box.file(u"none.txt"_s))).status, ReadStatus::Missing);
  EXPECT_EQ(read(win(box.mkdir(u"folder.txt"_s))).status, ReadStatus::Unreadable);

  const QByteArray content = cp932(u"[AVI]\r\nmark=○\r\nedit=保存版\r\n"_s);
  const QString file = box.write(u"E.txt"_s, content);
  {
    testsupport::NoReadOverride noOverride;
    ASSERT_TRUE(noOverride.ok());
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::Permissions()));
    const ReadResult r = read(win(file));
    EXPECT_EQ(r.status, ReadStatus::Unreadable);
    EXPECT_EQ(r.info, Info{});
    // Not read, not written: the file cannot be read to keep its other lines.
    const Written w = writeMark(win(file), u"×"_s);
    EXPECT_FALSE(w);
    EXPECT_TRUE(w.why.contains(win(file))) << w.why.toStdString();
  }
  // Read-only: read, but every write refused with the file's name, the file untouched.
  ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner));
  EXPECT_EQ(read(win(file)).info.comment, u"保存版"_s);
  for (const Written& w : {writeMark(win(file), u"×"_s), writeComment(win(file), u"x"_s),
                           appendComment(win(file), u"x"_s, false), writeTechnical(win(file), sample())}) {
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(w.why, u"『"_s + win(file) + u"』が書き込めません。"_s);
  }
  EXPECT_EQ(box.read(u"E.txt"_s), content);
  // A folder that is not there: nothing is made.
  const QString gone = box.file(u"gone/F.txt"_s);
  EXPECT_FALSE(writeComment(win(gone), u"x"_s));
  EXPECT_FALSE(QFile::exists(gone));
}

TEST(InfoFile, ValuesThatWouldAddLinesAreRefused) {
  testsupport::SandBoxDir box;
  const QByteArray content = cp932(u"[AVI]\r\ntimes= 3\r\nmark=○\r\nedit=保存版\r\n"_s);
  const QString file = box.write(u"G.txt"_s, content);
  Technical badCodec = sample();
  badCodec.codec = u"a\r\n[x]\r\ny=1"_s;
  const Written results[] = {
      writeComment(win(file), u"一行目\n[AVI]\nmark=★"_s),
      writeMark(win(file), u"★\r"_s),
      appendComment(win(file), u"a"_s + QChar(0) + u"b"_s, false),
      writeTechnical(win(file), badCodec),
  };
  for (const Written& w : results) {
    EXPECT_FALSE(w.ok);
    EXPECT_TRUE(w.why.startsWith(u"改行やNUL文字を含む設定は書き込めません"_s)) << w.why.toStdString();
  }
  // Refused whole: not even the technical keys before the bad one were written.
  EXPECT_EQ(box.read(u"G.txt"_s), content);
}

TEST(InfoFile, NumbersOfTheTechnicalData) {
  Technical t;
  struct Case {
    QString text;
    double value;
  } cases[] = {{u" 80"_s, 80}, {u"63.4"_s, 63.4}, {u""_s, 0}, {u"abc"_s, 0}, {u"inf"_s, 0}, {u"1e999"_s, 0}};
  for (const Case& c : cases) {
    t.times = t.fileSize = t.frameRate = c.text;
    EXPECT_DOUBLE_EQ(t.seconds(), c.value) << c.text.toStdString();
    EXPECT_DOUBLE_EQ(t.bytes(), c.value);
    EXPECT_DOUBLE_EQ(t.framesPerSecond(), c.value);
  }
}

TEST(InfoFile, EveryTechnicalFieldHasItsOwnKeyAndMember) {
  // The table drives both the reader and the writer: a key added to it is read and written.
  const auto fields = technicalFields();
  ASSERT_EQ(fields.size(), 10u);
  Technical t;
  for (std::size_t i = 0; i < fields.size(); ++i) t.*fields[i].member = QString::number(i);
  testsupport::SandBoxDir box;
  const QString file = box.file(u"H.txt"_s);
  ASSERT_TRUE(writeTechnical(win(file), t));
  const Info back = read(win(file)).info;
  for (std::size_t i = 0; i < fields.size(); ++i)
    EXPECT_EQ(back.technical.*fields[i].member, QString::number(i)) << fields[i].key.toStdString();
}

// The player's section beside the [AVI] one: each write changes only its own keys, every other
// byte (the other section, keys of its own it does not know, memo lines past the count, CR LF)
// stays, and a read gives the texts back.
TEST(PlayerInfo, WritesKeepEveryOtherByte) {
  testsupport::SandBoxDir box;
  namespace pi = common::playerinfo;
  const QByteArray before = cp932(u"[AVI]\r\ntimes= 80\r\nedit=保存版\r\n[QUORVIX]\r\nvolume= 50\r\nmemoN=3\r\n"
                                  u"memo0=1～2(3):一\r\nmemo1=x\r\nmemo2=y\r\nlater=kept\r\n"_s);
  const QString file = box.write(u"v.txt"_s, before);
  const QString info = win(file);
  const QString section = u"QUORVIX"_s;
  EXPECT_EQ(pi::read(info, section, pi::kVolume), u"50"_s);
  EXPECT_EQ(pi::readMemoTexts(info, section, 3), QStringList({u"1～2(3):一"_s, u"x"_s, u"y"_s}));

  ASSERT_TRUE(pi::writeRange(info, section, u"120"_s, u""_s));
  ASSERT_TRUE(pi::writeMemos(info, section, {u"5～(1):二"_s}));
  ASSERT_TRUE(pi::writeVolume(info, section, 80));
  EXPECT_EQ(box.read(u"v.txt"_s),
            cp932(u"[AVI]\r\ntimes= 80\r\nedit=保存版\r\n[QUORVIX]\r\nvolume=80\r\nmemoN=1\r\n"
                  u"memo0=5～(1):二\r\nmemo1=x\r\nmemo2=y\r\nlater=kept\r\nstart=120\r\nstop=\r\n"_s));
  EXPECT_EQ(read(info).info.comment, u"保存版"_s);

  // The volume makes a missing file; the range and the memos need one that can be read.
  ASSERT_TRUE(pi::writeVolume(win(box.file(u"new.txt"_s)), section, 0));
  EXPECT_EQ(box.read(u"new.txt"_s), QByteArray("[QUORVIX]\r\nvolume=0\r\n"));
  EXPECT_FALSE(pi::writeRange(u"Q:\\nowhere\\v.txt"_s, section, u"1"_s, u"2"_s));
  EXPECT_FALSE(pi::writeMemos(u"Q:\\nowhere\\v.txt"_s, section, {u"a"_s}));
}

}  // namespace
