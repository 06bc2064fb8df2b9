// The file managers' thumbnailer entry, run as a file manager runs it: its Exec line with %s,
// %i and %o put in as single arguments, without a display. Each picture must be a PNG no
// larger than asked, of the frame the catalog shows (second 3).
#include "tests/fixtures/clip_reader.h"
#include "tests/fixtures/clip_writer.h"
#include "tests/fixtures/frame_pattern.h"
#include "tests/support/sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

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

  // The thumbnailer with arguments of any bytes (as a file manager passes a name of another
  // code page), its temporary folder temporary; the exit status, or -3 when it did not end by
  // itself.
  int runBytes(const QByteArray& input, const QByteArray& output, int size, const QString& temporary = {}) {
    const QByteArray exe = QUORVIX_EXE, sizeText = QByteArray::number(size);
    QList<QByteArray> env;
    for (char** e = environ; *e; ++e) {
      const QByteArray var(*e);
      if (!var.startsWith("DISPLAY=") && !var.startsWith("WAYLAND_DISPLAY=") && !var.startsWith("TMPDIR="))
        env << var;
    }
    env << "TMPDIR=" + QFile::encodeName(temporary.isEmpty() ? box.mkdir("tmp") : temporary);
    std::vector<char*> envp;
    for (QByteArray& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    QByteArray a0 = exe, a1 = "--thumbnail", a2 = sizeText, a3 = input, a4 = output;
    char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), a4.data(), nullptr};
    pid_t pid = 0;
    if (::posix_spawn(&pid, exe.constData(), nullptr, nullptr, argv, envp.data()) != 0) return -4;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -2;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
  }
  // A clip made by the ffmpeg program: a test source of the size in one codec.
  QString ffmpegClip(const QString& name, const QStringList& args) {
    const QString path = box.file(name);
    QProcess p;
    p.start("ffmpeg", QStringList{"-hide_banner", "-loglevel", "error", "-y"} + args + QStringList{path});
    EXPECT_TRUE(p.waitForFinished(120000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
    return path;
  }
  QString clip(const QString& name) {
    box.mkdir("clips");
    const QString path = box.file("clips/" + name);
    EXPECT_TRUE(writeClip(path, {VideoCodec::Mjpeg, 320, 240, {15, 1}, 60}));
    return path;
  }
  static bool isPng(const QString& path) {
    QImageReader reader(path);
    return reader.format() == "png" && !reader.read().isNull();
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

TEST_F(DesktopThumbnail, PicturesLargerThanTheLimitAreRefusedBeforeTheyAreDecoded) {
  const struct {
    int line;
    const char* size;
    const char* codec;
    bool refused;
  } rows[] = {
      {__LINE__, "8200x16", "libx264", true},    // a side over 8192
      {__LINE__, "64x8200", "libx265", true},
      {__LINE__, "7696x4320", "libx264", true},  // sides within, pixels over 8K's
      {__LINE__, "8192x16", "libx264", false},   // at the limit
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.line);
    const QString name = QString("%1-%2.mp4").arg(r.size, r.codec);
    QStringList args{"-f", "lavfi", "-i", QString("color=c=gray:s=%1:r=1:d=1").arg(r.size), "-frames:v", "1",
                     "-c:v", r.codec, "-threads", "1", "-preset", "ultrafast", "-pix_fmt", "yuv420p"};
    if (QString(r.codec) == "libx265") args << "-x265-params" << "pools=1:frame-threads=1:log-level=error";
    const QString video = ffmpegClip(name, args);
    const QString png = box.file(name + ".png");
    const int status = runBytes(QFile::encodeName(video), QFile::encodeName(png), 64);
    EXPECT_EQ(status, r.refused ? 1 : 0);
    EXPECT_EQ(QFileInfo::exists(png), !r.refused);
  }
}

TEST_F(DesktopThumbnail, AClipEndingInAHoleIsReadAsFarAsItsData) {
  // A download not finished: the clip, then 64 GiB of nothing (a hole costs no space). Read to
  // its end, the scan for the next packet would take minutes.
  const QString video = box.file("clips/partial.mpg");
  box.mkdir("clips");
  ASSERT_TRUE(writeClip(video, {VideoCodec::Mpeg1, 320, 240, {25, 1}, 100}));
  ASSERT_TRUE(QFile::resize(video, qint64(64) << 30));
  const QString png = box.file("partial.png");
  EXPECT_EQ(runBytes(QFile::encodeName(video), QFile::encodeName(png), 128), 0);
  EXPECT_TRUE(isPng(png));
  // Nothing but a hole is no video.
  const QString empty = box.file("clips/hole.mpg");
  QFile(empty).open(QIODevice::WriteOnly);
  ASSERT_TRUE(QFile::resize(empty, qint64(64) << 30));
  EXPECT_EQ(runBytes(QFile::encodeName(empty), QFile::encodeName(box.file("hole.png")), 128), 1);
}

TEST_F(DesktopThumbnail, WorkFoldersOfEndedRunsGoAndTheRunLeavesNone) {
  const QString temporary = box.mkdir("tmp-work");
  // A process that has ended: its pid is free.
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ASSERT_GT(ended, 0);
  ::waitpid(ended, nullptr, 0);
  const QString dead = box.mkdir(QString("tmp-work/quorvix-thumb-%1-AbCdEf").arg(ended));
  box.write(QString("tmp-work/quorvix-thumb-%1-AbCdEf/thumb.bmp").arg(ended), "left by a killed run");
  ASSERT_EQ(::symlink("/nonexistent", QFile::encodeName(dead + "/video.avi").constData()), 0);
  const QString alive = box.mkdir(QString("tmp-work/quorvix-thumb-%1-XyZxyZ").arg(::getpid()));
  const QString other = box.mkdir("tmp-work/quorvix-thumbnails");
  const QString png = box.file("w.png");
  EXPECT_EQ(runBytes(QFile::encodeName(clip("w.avi")), QFile::encodeName(png), 64, temporary), 0);
  EXPECT_TRUE(isPng(png));
  EXPECT_FALSE(QFileInfo::exists(dead));
  EXPECT_TRUE(QFileInfo::exists(alive));  // a running process's
  EXPECT_TRUE(QFileInfo::exists(other));  // not a work folder's name
  EXPECT_EQ(QDir(temporary).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 2);
}

TEST_F(DesktopThumbnail, TheOutputIsANewFileRenamedOverARegularFileOrNothing) {
  const QByteArray video = QFile::encodeName(clip("o.avi"));
  const QString target = box.write("target.txt", "must stay");
  box.mkdir("out");
  // A link: neither it nor what it points to is touched.
  const QString link = box.file("out/link.png");
  ASSERT_TRUE(QFile::link(target, link));
  EXPECT_EQ(runBytes(video, QFile::encodeName(link), 64), 3);
  EXPECT_EQ(box.read("target.txt"), "must stay");
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  // A named pipe stands for a device node: it stays what it is.
  const QString fifo = box.file("out/fifo.png");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
  EXPECT_EQ(runBytes(video, QFile::encodeName(fifo), 64), 3);
  struct stat st {};
  ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  // A folder.
  EXPECT_EQ(runBytes(video, QFile::encodeName(box.mkdir("out/dir.png")), 64), 3);
  // A regular file is replaced by a new one; nothing else is left in the folder.
  const QString old = box.write("out/old.png", "old");
  ASSERT_EQ(::lstat(QFile::encodeName(old).constData(), &st), 0);
  const ino_t before = st.st_ino;
  EXPECT_EQ(runBytes(video, QFile::encodeName(old), 64), 0);
  EXPECT_TRUE(isPng(old));
  ASSERT_EQ(::lstat(QFile::encodeName(old).constData(), &st), 0);
  EXPECT_NE(st.st_ino, before);
  EXPECT_EQ(QDir(box.file("out")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
            (QStringList{"dir.png", "fifo.png", "link.png", "old.png"}));
}

TEST_F(DesktopThumbnail, NamesOfAnyBytesAndLengthAreUsedAsTheyAre) {
  const QByteArray folder = QFile::encodeName(box.mkdir("names"));
  const QByteArray source = QFile::encodeName(clip("n.avi"));
  const struct {
    int line;
    QByteArray name;
  } rows[] = {
      {__LINE__, QByteArray("\x83N\x83\x8a\x83") + "b\x83v.avi"},  // CP932, no UTF-8
      {__LINE__, "line\nbreak\tand\x01control.avi"},
      {__LINE__, QByteArray(251, 'x') + ".avi"},                 // 255 bytes
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.line);
    const QByteArray video = folder + '/' + r.name;
    ASSERT_EQ(::link(source.constData(), video.constData()), 0);
    QByteArray output = folder + '/' + r.name;
    output.chop(4);
    output += ".png";
    EXPECT_EQ(runBytes(video, output, 64), 0);
    struct stat st {};
    EXPECT_EQ(::stat(output.constData(), &st), 0);
    EXPECT_GT(st.st_size, 0);
  }
}

}  // namespace
