// The command interface: replies, errors for bad commands and files, and playback.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/gdi.h"
#include "platform/mci/mci.h"
#include "platform/paths.h"
#include "tests/support/sandbox.h"
#include "tests/unit/mci/clips.h"

using namespace platform;
using testsupport::waitFor;

namespace {

// Folds the error code and the reply into one text, so that a test compares a single value: an
// empty text is success without a reply, "ERROR 263" a failure with that code.
QString send(const QString& command) {
  QString reply;
  const unsigned c = mci::mciSendString(command, &reply);
  return c ? QStringLiteral("ERROR %1").arg(c) : reply;
}

// The two clips are made once for the whole suite, since each needs a run of the ffmpeg tool.
// Every test gets its own device "v" on the AVI clip and its own 160x120 surface, so position,
// speed and volume set by one test do not reach the next.
class Commands : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new testsupport::SandBoxDir;
    clip_ = mcitest::makeClip(dir_->path(), {"clip.avi", {"-c:v", "mjpeg", "-q:v", "3"}, 60,
                                             "25", {}});
    mpeg_ = mcitest::makeClip(dir_->path(), {"clip.mpg", {"-c:v", "mpeg1video", "-bf", "2",
                                                          "-g", "12", "-f", "mpeg"}, 60, "25", {}});
  }
  static void TearDownTestSuite() { delete dir_; }
  // A failed ASSERT here keeps the test body from running, but TearDown still runs.
  void SetUp() override {
    ASSERT_FALSE(clip_.isEmpty());
    ASSERT_EQ(send("open " + clip_ + " alias v"), "");
    hdc_ = gdi::registerSurface(QSize(160, 120));
  }
  // The reply to close is not checked, because after a failed SetUp there may be no device "v".
  void TearDown() override {
    send("close v");
    gdi::unregisterSurface(hdc_);
  }
  // Has the device draw its current picture on the surface and reads the number back from the
  // pixels, so it checks what is seen and not what the device reports; -1 when the blocks are
  // unclear.
  int shown() {
    EXPECT_EQ(send(QStringLiteral("update v hdc %1").arg(hdc_)), "");
    return mcitest::readPattern(gdi::surfaceImage(hdc_));
  }
  // Made for polling with waitFor: a play without "wait" returns while the frames are still
  // running.
  bool stopped() { return send("status v mode") == "stopped"; }

  // Static because SetUpTestSuite fills them before any fixture object exists; the folder holds
  // the clips and must last until the suite ends.
  static testsupport::SandBoxDir* dir_;
  static QString clip_, mpeg_;
  int hdc_ = 0;
};
testsupport::SandBoxDir* Commands::dir_ = nullptr;
QString Commands::clip_, Commands::mpeg_;

// These are the values of a freshly opened device. The frame rate is given in thousandths, so 25
// frames a second reads 25000; the upper-case row shows that case does not matter.
TEST_F(Commands, StatusReplies) {
  struct Row { const char* command; const char* reply; } rows[] = {
      {"status v length", "60"},        {"STATUS V FRAME RATE", "25000"},
      {"status v position", "0"},       {"status v mode", "stopped"},
      {"status v time format", "frames"}, {"status v speed", "1000"},
      {"status v volume", "1000"},      {"status v ready", "true"},
      {"where v source", "0 0 160 120"}, {"status v bitsperpel", "24"},
  };
  for (const Row& r : rows) EXPECT_EQ(send(r.command), r.reply) << r.command;
}

// The clip has 60 frames, so seeking to 61 or playing from 70 is out of range (282), as are speed
// 10001 and volume 1001, each one past the highest accepted value. A missing word gives 273, a
// word that is not a number 270 and an unexpected word 259.
TEST_F(Commands, ErrorsForBadCommands) {
  struct Row { const char* command; unsigned code; } rows[] = {
      {"", 267},                           // empty
      {"jump v to 3", 261},                // unknown command
      {"status w position", 263},          // unknown alias
      {"status v colour", 259},            // unknown item
      {"status v", 273},                   // item missing
      {"seek v to 61", 282},
      {"seek v to -1", 282},
      {"seek v to x", 270},
      {"seek v 5", 259},
      {"set v speed 10001", 282},
      {"set v speed", 273},
      {"setaudio v volume to 1001", 282},
      {"play v from 70", 282},
      {"play v sideways", 259},
      {"update v hdc 1", 290},             // no such surface
      {"open " "/nonexistent/a.avi alias x", 275},
      {"open a.avi type wavaudio alias x", 266},
      {"open \"unbalanced alias x", 259},
  };
  for (const Row& r : rows) {
    QString reply;
    const unsigned code = mci::mciSendString(QString::fromUtf8(r.command), &reply);
    EXPECT_EQ(code, r.code) << r.command;
    // Each code must also have a text to show the user.
    EXPECT_FALSE(mci::mciGetErrorString(code).isEmpty());
  }
  EXPECT_EQ(send("seek v to 60"), "");  // the length itself names the end: the last frame
  EXPECT_EQ(send("status v position"), "59");
  EXPECT_EQ(send("open " + clip_ + " alias V"), "ERROR 289");  // alias in use, case ignored
  EXPECT_NE(mci::mciGetErrorString(275), mci::mciGetErrorString(263));
}

// The table that dispatches is the one that tells the verbs: each one it lists is carried out
// (in any case, without its words it asks for them), a verb it does not list is unknown.
TEST_F(Commands, TheVerbTableDispatchesWhatItLists) {
  const QList<mci::CommandVerb> verbs = mci::mciCommandVerbs();
  QStringList names;
  for (const mci::CommandVerb& v : verbs) {
    names << v.name;
    EXPECT_FALSE(v.takes.isEmpty()) << v.name.toStdString();
    // Without the alias (open: the file) the words are missing; never an unknown command.
    EXPECT_EQ(mci::mciSendString(v.name.toUpper()), 273u) << v.name.toStdString();
  }
  // The comparison fixes the order as well as the names, so a new verb has to be added here at its
  // place in the table.
  EXPECT_EQ(names, QStringList({"open", "close", "play", "pause", "resume", "stop", "seek", "set",
                                "setaudio", "status", "where", "update", "window"}));
  for (const char* unknown : {"jump v", "capture v", "opened v", "pla v"})
    EXPECT_EQ(mci::mciSendString(QString::fromLatin1(unknown)), 261u) << unknown;
  // The words "notify" and "wait" are accepted after a verb that has no other use for them, while
  // any other extra word is refused.
  EXPECT_EQ(send("pause v notify"), "");
  EXPECT_EQ(send("resume v wait"), "");
  EXPECT_EQ(send("stop v extra"), "ERROR 259");
}

// A broken file may be refused or opened in part, and both are fine; what must not happen is a
// device that claims frames it cannot seek to or draw.
TEST_F(Commands, BadFilesGiveAnErrorOrTheirReadableFrames) {
  const QByteArray whole = [] { QFile f(clip_); f.open(QIODevice::ReadOnly); return f.readAll(); }();
  const QByteArray mpeg = [] { QFile f(mpeg_); f.open(QIODevice::ReadOnly); return f.readAll(); }();
  QByteArray noise(20000, '\0');
  // Computed bytes rather than random ones, so every run tests the same file.
  for (int i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919) >> 3);
  QByteArray damaged = whole;
  // Overwrites one byte in 97 between a third and half of the file; the start and the whole second
  // half stay intact.
  for (int i = whole.size() / 3; i < whole.size() / 2; i += 97) damaged[i] = '\x55';
  struct Row { const char* name; QByteArray bytes; } rows[] = {
      {"empty.avi", {}},
      {"text.avi", "not a video\n"},
      {"noise.mpg", noise},
      {"half.avi", whole.left(whole.size() / 2)},
      {"header.avi", whole.left(300)},
      {"half.mpg", mpeg.left(mpeg.size() / 2)},
      {"damaged.avi", damaged},
  };
  for (const Row& r : rows) {
    const QString path = dir_->write(r.name, r.bytes);
    QString reply;
    const unsigned code = mci::mciSendString("open " + path + " alias bad", &reply);
    if (code) {
      // Only these two codes count as a proper refusal; any other one fails the test.
      EXPECT_TRUE(code == 296 || code == 275) << r.name << " " << code;
      continue;
    }
    // Opened: every frame it claims can be sought and drawn.
    const int length = send("status bad length").toInt();
    EXPECT_GT(length, 0) << r.name;
    // First, middle and last frame: a length of 30 gives 0, 15 and 29, a length of 1 gives 0 three
    // times.
    for (int n : {0, length / 2, length - 1}) {
      EXPECT_EQ(send(QStringLiteral("seek bad to %1").arg(n)), "") << r.name;
      EXPECT_EQ(send(QStringLiteral("update bad hdc %1").arg(hdc_)), "") << r.name;
    }
    // Every row uses the alias "bad", so a device left open would make the next open fail with
    // 289.
    EXPECT_EQ(send("close bad"), "");
  }
}

TEST_F(Commands, ANameThatLooksLikeAProtocolIsAFile) {
  // The name has to be relative to begin with "http:", so the test moves into the clip's folder.
  // The current directory belongs to the whole process and is put back at the end.
  const QString saved = QDir::currentPath();
  ASSERT_TRUE(QFile::copy(clip_, dir_->file("http:clip.avi")));
  ASSERT_TRUE(QDir::setCurrent(dir_->path()));
  EXPECT_EQ(send("open http:clip.avi alias p"), "");
  EXPECT_EQ(send("status p length"), "60");
  EXPECT_EQ(send("close p"), "");
  // FFmpeg knows "pipe:0" as its standard input; here it is just a file name, and no such file
  // exists.
  EXPECT_EQ(send("open pipe:0 alias p"), "ERROR 275");
  QDir::setCurrent(saved);
}

TEST_F(Commands, WindowsAndShortPathsOpenTheFile) {
  const QString host = dir_->file("Long Clip Name.avi");
  ASSERT_TRUE(QFile::copy(clip_, host));
  const QString windows = paths::toWindows(host);
  // The short form is sent without quotes below, so it must hold no blanks even though the long
  // name does.
  const QString shortForm = paths::shortPath(windows);
  ASSERT_FALSE(windows.isEmpty());
  ASSERT_FALSE(shortForm.isEmpty());
  EXPECT_EQ(send("open \"" + windows + "\" alias w1"), "");
  EXPECT_EQ(send("open " + shortForm + " alias w2"), "");
  EXPECT_EQ(send("status w1 length"), "60");
  EXPECT_EQ(send("status w2 length"), "60");
  EXPECT_EQ(send("close w1"), "");
  EXPECT_EQ(send("close w2"), "");
  // A path too long for a short form (over 49 bytes), blanks in folder and name: one quoted word.
  QDir(dir_->path()).mkpath("My Summer Clips From The Beach");
  const QString deep = dir_->file("My Summer Clips From The Beach/beach day one.avi");
  ASSERT_TRUE(QFile::copy(clip_, deep));
  const QString deepWindows = paths::toWindows(deep);
  // Makes sure the path really is beyond the limit, counted in UTF-8 bytes and not in characters;
  // otherwise the case below would prove nothing.
  ASSERT_GT(deepWindows.toUtf8().size(), 49);
  EXPECT_EQ(send("open \"" + deepWindows + "\" alias w3"), "");
  EXPECT_EQ(send("status w3 length"), "60");
  EXPECT_EQ(send("close w3"), "");
  EXPECT_EQ(send("open " + deepWindows + " alias w4"), "ERROR 259") << "unquoted, the blanks split it";
}

TEST_F(Commands, PlayForwardStopsAtToWithThatFrame) {
  // Ten times the normal speed of 1000, to keep the test short: the 32 frames from 5 to 37 take
  // 1.28 seconds at 25 a second, and about 0.13 here.
  ASSERT_EQ(send("set v speed 10000"), "");
  ASSERT_EQ(send("play v from 5 to 37"), "");
  EXPECT_TRUE(waitFor([&] { return stopped(); }));
  // The reported position and the drawn picture are checked apart, since either could be one frame
  // off while the other is right.
  EXPECT_EQ(send("status v position"), "37");
  EXPECT_EQ(shown(), 37);
}

TEST_F(Commands, PlayReverseStopsAtToWithThatFrame) {
  ASSERT_EQ(send("set v speed 10000"), "");
  // In reverse, "from" is the higher frame and "to" the lower one.
  ASSERT_EQ(send("play v from 50 to 12 reverse"), "");
  EXPECT_TRUE(waitFor([&] { return stopped(); }));
  EXPECT_EQ(send("status v position"), "12");
  EXPECT_EQ(shown(), 12);
  // Without bounds: from the position back to the first frame.
  ASSERT_EQ(send("play v window reverse"), "");
  EXPECT_TRUE(waitFor([&] { return stopped(); }));
  EXPECT_EQ(send("status v position"), "0");
  EXPECT_EQ(shown(), 0);
}

TEST_F(Commands, PlayToTheEndShowsTheLastFrame) {
  // A play without "from" starts at the current position, so only the frames from 40 on are run.
  ASSERT_EQ(send("seek v to 40"), "");
  ASSERT_EQ(send("set v speed 0"), "");  // unpaced
  ASSERT_EQ(send("play v"), "");
  EXPECT_TRUE(waitFor([&] { return stopped(); }));
  // Frames count from 0, so the last of 60 is 59.
  EXPECT_EQ(send("status v position"), "59");
  EXPECT_EQ(shown(), 59);
}

TEST_F(Commands, PauseHoldsThePositionAndResumeGoesOn) {
  ASSERT_EQ(send("play v"), "");
  EXPECT_EQ(send("status v mode"), "playing");
  // Waits until the pictures really move, so that the pause meets a running device. At normal
  // speed more than two seconds of the clip are then left, enough to pause before its end.
  EXPECT_TRUE(waitFor([&] { return send("status v position").toInt() >= 2; }));
  ASSERT_EQ(send("pause v"), "");
  EXPECT_EQ(send("status v mode"), "paused");
  // Read after the pause, as the position may still have moved before it.
  const QString held = send("status v position");
  EXPECT_EQ(shown(), held.toInt());
  // A paused device does not move on (a short wait that must run out).
  EXPECT_FALSE(waitFor([&] { return send("status v position") != held; },
                       std::chrono::milliseconds(300)));
  // Set while paused, so that the rest of the clip runs in about a quarter of a second after the
  // resume.
  ASSERT_EQ(send("set v speed 10000"), "");
  ASSERT_EQ(send("resume v"), "");
  EXPECT_TRUE(waitFor([&] { return stopped(); }));
  EXPECT_EQ(send("status v position"), "59");
}

TEST_F(Commands, StopAndSeekEndPlaying) {
  ASSERT_EQ(send("play v"), "");
  ASSERT_EQ(send("stop v"), "");
  EXPECT_EQ(send("status v mode"), "stopped");
  ASSERT_EQ(send("play v"), "");
  // Sent while playing, without a stop first: the seek itself must end the run and leave the
  // device stopped on the sought frame.
  ASSERT_EQ(send("seek v to 20"), "");
  EXPECT_EQ(send("status v position"), "20");
  EXPECT_EQ(shown(), 20);
  EXPECT_EQ(send("status v mode"), "stopped");
  // A stop right after a seek leaves the sought picture coming.
  ASSERT_EQ(send("seek v to 44"), "");
  ASSERT_EQ(send("stop v"), "");
  EXPECT_EQ(shown(), 44);
  EXPECT_EQ(send("status v mode"), "stopped");
}

TEST_F(Commands, SpeedAndVolumeAreKept) {
  // Runs from the slowest paced speed to the highest one accepted; 0 means unpaced and is used in
  // another test.
  for (const char* s : {"1", "500", "2000", "10000"}) {
    EXPECT_EQ(send(QStringLiteral("set v speed ") + s), "");
    EXPECT_EQ(send("status v speed"), s);
  }
  for (const char* s : {"0", "333", "1000"}) {
    EXPECT_EQ(send(QStringLiteral("setaudio v volume to ") + s), "");
    EXPECT_EQ(send("status v volume"), s);
  }
}

TEST_F(Commands, PlayWithSoundFollowsItsClockAndWaits) {
  // The extra arguments add a sine tone as second input. It lasts 4 seconds and the 50 frames only
  // 2, so the sound covers the whole picture range.
  const QString path = mcitest::makeClip(
      dir_->path(), {"sound.avi", {"-f", "lavfi", "-i", "sine=f=440:d=4", "-c:v", "mjpeg",
                                   "-c:a", "pcm_s16le", "-shortest"}, 50, "25", {}});
  ASSERT_FALSE(path.isEmpty());
  ASSERT_EQ(send("open " + path + " alias s"), "");
  EXPECT_EQ(send("setaudio s volume to 250"), "");
  // Normal speed: the sound is the clock; "wait" returns when the range is played.
  EXPECT_EQ(send("play s from 10 to 22 wait"), "");
  EXPECT_EQ(send("status s mode"), "stopped");
  EXPECT_EQ(send("status s position"), "22");
  // Another speed mutes the sound; the system clock drives the pictures.
  EXPECT_EQ(send("set s speed 4000"), "");
  EXPECT_EQ(send("play s from 22 to 49 wait"), "");
  EXPECT_EQ(send("status s position"), "49");
  EXPECT_EQ(send("close s"), "");
}

TEST_F(Commands, SeveralDevicesByAlias) {
  // A second device on another container, open beside "v"; the checks below show that a seek on
  // one leaves the position of the other alone.
  ASSERT_EQ(send("open \"" + mpeg_ + "\" type mpegvideo alias second"), "");
  EXPECT_EQ(send("seek v to 10"), "");
  EXPECT_EQ(send("seek second to 30"), "");
  EXPECT_EQ(send("status v position"), "10");
  EXPECT_EQ(send("status second position"), "30");
  // TearDown closes only "v", so this device is closed here; its alias is unknown afterwards.
  EXPECT_EQ(send("close second"), "");
  EXPECT_EQ(send("status second mode"), "ERROR 263");
}

}  // namespace
