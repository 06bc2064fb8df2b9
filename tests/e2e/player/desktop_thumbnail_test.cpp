// The file managers' thumbnailer entry, run as a file manager runs it: its Exec line with %s,
// %i and %o put in as single arguments, without a display. Each picture must be a PNG no
// larger than asked, of the frame the catalog shows (second 3).
#include "tests/fixtures/clip_reader.h"
#include "tests/fixtures/clip_writer.h"
#include "tests/fixtures/frame_pattern.h"
#include "tests/support/sandbox.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace fixtures;

namespace {

const bool kQuiet = (quietFfmpegLog(), true);

// The value of a key of the entry.
QString entryValue(const QByteArray& key) {
  QFile f(QStringLiteral(THUMBNAILER_ENTRY));
  if (!f.open(QIODevice::ReadOnly)) return {};
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith(key + '=')) return QString::fromUtf8(line.mid(key.size() + 1)).trimmed();
  return {};
}
// The Exec line, split at blanks as its fields are.
QStringList execLine() { return entryValue("Exec").split(' ', Qt::SkipEmptyParts); }

class DesktopThumbnail : public ::testing::Test {
 protected:
  testsupport::SandBoxDir box;

  // The command of the entry found on a PATH that holds the player under its command name.
  void SetUp() override {
    ASSERT_TRUE(QFile::link(QStringLiteral(QUORVIX_EXE), box.mkdir("bin") + "/quorvix"));
  }

  int run(const QString& input, const QString& output, int size) {
    QStringList argv;
    for (const QString& field : execLine())
      argv << (field == "%i" ? input : field == "%o" ? output : field == "%s" ? QString::number(size) : field);
    if (argv.isEmpty()) return -1;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PATH", box.file("bin") + ":" + env.value("PATH"));
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(var);
    env.insert("HOME", box.mkdir("home"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    // Found on the PATH the file manager gives it.
    const QString program = QStandardPaths::findExecutable(argv.takeFirst(), env.value("PATH").split(':'));
    if (program.isEmpty()) return -4;
    p.start(program, argv);
    if (!p.waitForFinished(60000)) {
      p.kill();
      p.waitForFinished();
      return -2;
    }
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -3;
  }
};

TEST_F(DesktopThumbnail, EntryNamesThePlayerAndTheVideoTypes) {
  EXPECT_EQ(execLine(), (QStringList{"quorvix", "--thumbnail", "%s", "%i", "%o"}));
  const QString types = entryValue("MimeType");
  for (const char* t : {"video/x-msvideo", "video/mpeg"}) EXPECT_TRUE(types.contains(t)) << types.toStdString();
}

TEST_F(DesktopThumbnail, EachClipGivesThePngOfTheCatalogsFrameWithinTheSize) {
  struct Row {
    int line;
    const char* name;
    ClipSpec clip;
    int size;
    QSize expected;
    int frame;  // second 3, wrapped over the clip's length as the catalog's capture does
  };
  const Row rows[] = {
      {__LINE__, "a.avi", {VideoCodec::Mjpeg, 320, 240, {15, 1}, 60}, 128, {128, 96}, 45},
      {__LINE__, "wide.avi", {VideoCodec::Mpeg4, 640, 360, {25, 1}, 100}, 256, {256, 144}, 75},
      {__LINE__, "tall.avi", {VideoCodec::Mjpeg, 240, 320, {15, 1}, 60}, 256, {192, 256}, 45},
      {__LINE__, "small.avi", {VideoCodec::Mjpeg, 160, 120, {15, 1}, 60}, 256, {160, 120}, 45},  // never enlarged
      {__LINE__, "short.avi", {VideoCodec::Mjpeg, 320, 240, {15, 1}, 30}, 256, {256, 192}, 15},
      {__LINE__, "m.mpg", {VideoCodec::Mpeg1, 320, 240, {30000, 1001}, 120}, 256, {256, 192}, 90},
      // Names are data: back-slashes, the catalog's switches, blanks, Japanese, a leading dash.
      {__LINE__, "a\\b AVI=x TIMR=9.avi", {VideoCodec::Mjpeg, 320, 240, {15, 1}, 60}, 128, {128, 96}, 45},
      {__LINE__, "-新しい 動画.AVI", {VideoCodec::Mjpeg, 320, 240, {15, 1}, 60}, 128, {128, 96}, 45},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    const QString clip = box.file(QString("clips/") + QString::fromUtf8(r.name));
    box.mkdir("clips");
    QString error;
    ASSERT_TRUE(writeClip(clip, r.clip, &error)) << error.toStdString();
    const QString png = box.file(QString("thumbs/%1.png").arg(r.line));
    box.mkdir("thumbs");
    ASSERT_EQ(run(clip, png, r.size), 0);
    QImageReader reader(png);
    EXPECT_EQ(reader.format(), "png");
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), r.expected);
    EXPECT_LE(std::max(image.width(), image.height()), r.size);
    EXPECT_EQ(readFrameNumber(image.convertToFormat(QImage::Format_RGB888)), r.frame);
  }
}

TEST_F(DesktopThumbnail, WhatCannotBeThumbnailedFailsAndWritesNothing) {
  const QString text = box.write("clips/not a video.avi", "RIFF but nothing else");
  const QString png = box.file("out.png");
  // Each ran and said it failed (a negative value: it did not run or did not end).
  EXPECT_GT(run(box.file("clips/missing.avi"), png, 128), 0);
  EXPECT_GT(run(text, png, 128), 0);
  box.mkdir("clips");
  const QString clip = box.file("clips/ok.avi");
  ASSERT_TRUE(writeClip(clip, ClipSpec{}));
  EXPECT_GT(run(clip, png, 0), 0);  // no size
  EXPECT_FALSE(QFileInfo::exists(png));
  EXPECT_GT(run(clip, box.file("no/such/folder/out.png"), 128), 0);
}

// A playlist or a list of files under a video's name draws nothing, not even the real clip
// beside it that it names.
TEST_F(DesktopThumbnail, PlaylistsUnderVideoNamesWriteNothing) {
  box.mkdir("clips");
  const QString clip = box.file("clips/real.avi");
  ASSERT_TRUE(writeClip(clip, ClipSpec{}));
  const QString png = box.file("out.png");
  ASSERT_EQ(run(clip, png, 128), 0);  // the clip itself gives its picture
  ASSERT_TRUE(QFile::remove(png));
  const struct {
    const char* name;
    QByteArray bytes;
  } rows[] = {
      {"clips/hls.avi", "#EXTM3U\n#EXT-X-TARGETDURATION:4\n#EXTINF:4.0,\n" + clip.toUtf8() +
                            "\n#EXT-X-ENDLIST\n"},
      {"clips/hls.mp4", "#EXTM3U\n#EXTINF:4.0,\nreal.avi\n"},
      {"clips/list.mkv", "ffconcat version 1.0\nfile real.avi\n"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_GT(run(box.write(r.name, r.bytes), png, 128), 0);
    EXPECT_FALSE(QFileInfo::exists(png));
  }
}

}  // namespace
