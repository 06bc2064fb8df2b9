// The desktop's media controls, driven by playerctl on a private session bus (the test runs
// under dbus-run-session): first the service over a recording stand-in for the player, then
// the real player playing clips of a folder.
#include "platform/windows.h"
#include "player/mpris/Mpris.h"
#include "player/parts/FileList.h"
#include "tests/fixtures/clip_writer.h"
#include "tests/support/sandbox.h"

#include <QDBusConnection>
#include <QFile>
#include <QProcess>
#include <QUrl>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace fixtures;
using player::mpris::State;
using player::mpris::Status;

namespace {

// Runs a command to its end while the event loop serves the bus; its output, trimmed.
QString run(const QString& program, const QStringList& args, int* exitCode = nullptr) {
  QProcess p;
  p.start(program, args);
  // The MprisService tests run the service in this same process, so a blocking wait here would
  // leave playerctl's call unanswered until the time ran out.
  const bool done = testsupport::waitFor([&] { return p.state() == QProcess::NotRunning; },
                                         std::chrono::seconds(20));
  if (!done) p.kill(), p.waitForFinished();
  // A command that hung or crashed gives -1, which no normal exit produces, so a caller comparing
  // with 0 fails on both.
  if (exitCode) *exitCode = done && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Only standard output comes back: when playerctl finds no such player its message goes to the
// error channel and the result is an empty string.
QString ctl(const QStringList& args) { return run("playerctl", QStringList{"-p", "quorvix"} + args); }

// Sets a property of the player interface as a desktop widget does.
int setProperty(const QString& name, const QString& typedValue) {
  int code = -1;
  // The value carries its own D-Bus type as dbus-send writes it: "double:2.5" becomes
  // "variant:double:2.5". With --print-reply the tool waits for the answer, so an error reply
  // shows in the exit status.
  run("dbus-send", {"--session", "--print-reply", "--dest=org.mpris.MediaPlayer2.quorvix",
                    "/org/mpris/MediaPlayer2", "org.freedesktop.DBus.Properties.Set",
                    "string:org.mpris.MediaPlayer2.Player", "string:" + name, "variant:" + typedValue},
      &code);
  return code;
}

// A property of the player interface as the bus gives it: "double 2", "string \"Playing\"".
QString property(const QString& name, const QString& interface = "org.mpris.MediaPlayer2.Player") {
  const QString reply = run("dbus-send", {"--session", "--print-reply", "--dest=org.mpris.MediaPlayer2.quorvix",
                                          "/org/mpris/MediaPlayer2", "org.freedesktop.DBus.Properties.Get",
                                          "string:" + interface, "string:" + name});
  const qsizetype at = reply.indexOf("variant");
  // The 7 skips the word "variant" itself. An array is printed over several indented lines;
  // simplified() folds them into one line with single blanks, the form the tests compare with. An
  // error reply has no "variant" on standard output and gives an empty string.
  return at < 0 ? QString() : reply.mid(at + 7).simplified();
}

// Stands in for the player behind the service: each command adds one line of text to `calls`, and
// the state handed out is whatever the test last put into `s`.
class Recorder : public player::mpris::Target {
 public:
  State s;
  QStringList calls;
  State state() override { return s; }
  void play() override { calls << "play"; }
  void pause() override { calls << "pause"; }
  void playPause() override { calls << "playPause"; }
  void stop() override { calls << "stop"; }
  void next() override { calls << "next"; }
  void previous() override { calls << "previous"; }
  void setPositionUs(qint64 us) override {
    calls << QString("position %1").arg(us);
    // The position has to move as a real player's would, because a relative seek counts from it:
    // after "position 5" the command "position 2-" must give 5 s - 2 s = 3000000. Left at the 3 s
    // of SetUp it would give 1000000.
    s.positionUs = us;
  }
  void setRate(double rate) override { calls << QString("rate %1").arg(rate); }
  void setVolume(double volume) override { calls << QString("volume %1").arg(volume); }
  void setRepeat(bool on) override { calls << QString("repeat %1").arg(on); }
  void setShuffle(bool on) override { calls << QString("shuffle %1").arg(on); }
  void open(const QString& path) override { calls << "open " + path; }
  void raise() override { calls << "raise"; }
  void quit() override { calls << "quit"; }
};

TEST(MprisMapping, SpeedSettingsAndRates) {
  using namespace player::mpris;
  // Up to 100 a step of the setting is a hundredth of normal speed, above it a tenth: 50 is 0.5,
  // while 110 is 1 + 10 * 0.1 = 2.0 and 190 is 1 + 90 * 0.1 = 10.0. The rows on both sides of 100
  // hold the bend, and each is checked in both directions.
  const std::pair<int, double> rows[] = {{1, 0.01}, {50, 0.5}, {100, 1.0}, {101, 1.1}, {110, 2.0}, {140, 5.0}, {190, 10.0}};
  for (auto [setting, rate] : rows) {
    EXPECT_DOUBLE_EQ(rateOfSpeed(setting), rate) << setting;
    EXPECT_EQ(speedOfRate(rate), setting) << rate;
  }
  // Rates outside 0.01 to 10 go to the nearest end of the range.
  EXPECT_EQ(speedOfRate(0.001), 1);
  EXPECT_EQ(speedOfRate(50), 190);
}

class MprisService : public ::testing::Test {
 protected:
  // Declared before the service, which is built on it and calls it; members are destroyed in
  // reverse order, so the target outlives the service.
  Recorder target;
  std::unique_ptr<player::mpris::Service> service;
  void SetUp() override {
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run under dbus-run-session";
    // The state is complete before start(), so that the first client to ask already sees a clip.
    // Times are in microseconds: 10 s long, standing at 3 s.
    target.s.status = Status::Paused;
    target.s.url = QUrl::fromLocalFile("/clips/a b.avi").toString(QUrl::FullyEncoded);
    target.s.title = "a b.avi";
    target.s.lengthUs = 10'000'000;
    target.s.positionUs = 3'000'000;
    target.s.canPlay = target.s.canSeek = target.s.canGoNext = target.s.canGoPrevious = true;
    service = std::make_unique<player::mpris::Service>(target);
    ASSERT_TRUE(service->start());
    // The helpers address the player by exactly this bus name; under any other, their calls would
    // go nowhere.
    ASSERT_EQ(service->busName(), "org.mpris.MediaPlayer2.quorvix");
  }
};

TEST_F(MprisService, PlayerctlCommandsReachThePlayer) {
  // The order of the two position rows matters: the second starts from where the first left the
  // target.
  const std::pair<QStringList, QString> rows[] = {
      {{"play-pause"}, "playPause"},
      {{"play"}, "play"},
      {{"pause"}, "pause"},
      {{"stop"}, "stop"},
      {{"next"}, "next"},
      {{"previous"}, "previous"},
      {{"position", "5"}, "position 5000000"},
      {{"position", "2-"}, "position 3000000"},  // relative: back from 5 s
      {{"volume", "0.25"}, "volume 0.25"},
      {{"loop", "Track"}, "repeat 1"},
      {{"shuffle", "On"}, "shuffle 1"},
      {{"shuffle", "Off"}, "shuffle 0"},
      {{"open", "file:///clips/b.avi"}, "open /clips/b.avi"},
  };
  for (const auto& [args, call] : rows) {
    // Cleared for each row, so the comparison also catches a command that reaches the player twice
    // or brings another call with it.
    target.calls.clear();
    ctl(args);
    EXPECT_EQ(target.calls, QStringList{call}) << args.join(' ').toStdString();
  }
  target.calls.clear();
  ctl({"loop", "None"});  // no play mode stops at the end: nothing changes
  EXPECT_EQ(target.calls, QStringList());
  EXPECT_EQ(setProperty("Rate", "double:2.5"), 0);
  EXPECT_EQ(setProperty("Rate", "double:40"), 0);  // kept within the player's range
  EXPECT_EQ(target.calls, (QStringList{"rate 2.5", "rate 10"}));
}

TEST_F(MprisService, PropertiesAndTheirChangesReadAsTheDesktopReadsThem) {
  EXPECT_EQ(ctl({"status"}), "Paused");
  EXPECT_EQ(ctl({"metadata", "--format", "{{xesam:title}}|{{mpris:length}}|{{xesam:url}}"}),
            "a b.avi|10000000|file:///clips/a%20b.avi");
  EXPECT_EQ(ctl({"position"}), "3.000000");

  // playerctl follows the PropertiesChanged signals, as a media widget does.
  QStringList seen;
  QProcess follow;
  follow.start("playerctl", {"-p", "quorvix", "--follow", "metadata", "--format", "{{status}} {{xesam:title}}"});
  // The first line proves that playerctl is already following. If the state changed before that,
  // the new title could come from its first reading and not from a signal.
  ASSERT_TRUE(testsupport::waitFor([&] {
    // Each read empties the pipe, so the lines are gathered over the polls.
    seen += QString::fromUtf8(follow.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    return seen.contains("Paused a b.avi");
  }));
  target.s.status = Status::Playing;
  target.s.title = "b.avi";
  target.s.url = QUrl::fromLocalFile("/clips/b.avi").toString(QUrl::FullyEncoded);
  // Writing to the target's fields tells nobody; the change is announced through this call.
  service->refresh();
  EXPECT_TRUE(testsupport::waitFor([&] {
    seen += QString::fromUtf8(follow.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    return seen.contains("Playing b.avi");
  })) << seen.join('|').toStdString();
  follow.kill();
  follow.waitForFinished();
}

// The MIME types the player opens are those of the kinds of its settings.
TEST_F(MprisService, SupportedMimeTypesFollowTheKindsOfVideo) {
  const QString root = "org.mpris.MediaPlayer2";
  EXPECT_EQ(property("SupportedMimeTypes", root),
            R"(array [ string "video/x-msvideo" string "video/avi" string "video/msvideo" string "video/mpeg" ])");
  // Neither a restart nor a refresh() comes between: the next reading must already give the new
  // list. The kinds are taken in upper or lower case, and their order is kept.
  player::useVideoTypes("MKV mp4 TS");
  EXPECT_EQ(property("SupportedMimeTypes", root),
            R"(array [ string "video/x-matroska" string "video/mp4" string "video/mp2t" ])");
  // The kinds are a setting of the whole process, not of the fixture, and would otherwise carry
  // over into tests run after this one.
  player::useVideoTypes({});
}

// ---- the real player ----

class PlayerProcess : public ::testing::Test {
 protected:
  testsupport::SandBoxDir box;
  QProcess p;
  QString folder;

  void SetUp() override {
    folder = box.mkdir("clips");
    // 150 frames at 15 a second make 10 s, the length the tests expect. Three files let a step
    // forward and a wrap backwards end on different names.
    for (const char* name : {"a.avi", "b.avi", "c.avi"})
      ASSERT_TRUE(writeClip(folder + "/" + name, ClipSpec{VideoCodec::Mjpeg, 160, 120, {15, 1}, 150}));
    // The player (with its halves) in a program folder of the test's own, so that its
    // settings stay there.
    const QString prog = box.mkdir("prog");
    for (const char* suffix : {"", ".thumbnail", ".window"}) {
      const QString from = QStringLiteral(QUORVIX_EXE) + suffix;
      const QString exe = prog + "/QUORVIX" + suffix;
      // A hard link has a path of its own, whereas a symbolic link would lead the running program
      // back to the build folder. Linking fails across file systems, hence the copy.
      if (::link(from.toLocal8Bit().constData(), exe.toLocal8Bit().constData()) != 0) {
        ASSERT_TRUE(QFile::copy(from, exe));
      }
    }
  }
  void TearDown() override {
    // A test that stopped at a failed assertion leaves the player running; it must end before its
    // folder is deleted.
    if (p.state() != QProcess::NotRunning) p.kill(), p.waitForFinished();
  }
  void start(const QString& clip, bool withBus = true) { start(QStringList{clip}, withBus); }
  void start(const QStringList& args, bool withBus = true) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", box.path());
    env.insert("XDG_CONFIG_HOME", box.file("config"));
    env.insert("XDG_DATA_HOME", box.file("data"));
    env.insert("SDL_AUDIODRIVER", "dummy");
    env.insert("QT_QPA_PLATFORM", "xcb");
    // Without the address the player has no session bus to find, while this test process keeps its
    // own.
    if (!withBus) env.remove("DBUS_SESSION_BUS_ADDRESS");
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(box.file("prog/QUORVIX"), args);
    // This says only that the process exists; the tests must still wait until the clip is open.
    ASSERT_TRUE(p.waitForStarted());
  }
  bool waitForCtl(const QStringList& args, const QString& expected) {
    // Commands take effect in another process some time after playerctl returns, so the value is
    // asked for again until it fits or 20 s have passed.
    return testsupport::waitFor([&] { return ctl(args) == expected; }, std::chrono::seconds(20));
  }
};

TEST_F(PlayerProcess, PlayerctlDrivesAPlayingClip) {
  start(folder + "/a.avi");
  ASSERT_TRUE(waitForCtl({"status"}, "Playing"));
  EXPECT_EQ(ctl({"metadata", "--format", "{{xesam:title}}|{{mpris:length}}|{{xesam:url}}"}),
            "a.avi|10000000|" + QUrl::fromLocalFile(folder + "/a.avi").toString(QUrl::FullyEncoded));

  // The position moves while it plays.
  const double first = ctl({"position"}).toDouble();
  EXPECT_TRUE(testsupport::waitFor([&] { return ctl({"position"}).toDouble() > first; }));

  // Paused before the seek: while playing, the position would have moved past 4.000000 before it
  // could be read.
  ctl({"play-pause"});
  EXPECT_TRUE(waitForCtl({"status"}, "Paused"));
  ctl({"position", "4"});
  EXPECT_TRUE(waitForCtl({"position"}, "4.000000"));
  ctl({"play-pause"});
  EXPECT_TRUE(waitForCtl({"status"}, "Playing"));

  ctl({"volume", "0.4"});
  EXPECT_TRUE(waitForCtl({"volume"}, "0.400000"));
  EXPECT_EQ(setProperty("Rate", "double:2"), 0);
  EXPECT_TRUE(testsupport::waitFor([] { return property("Rate") == "double 2"; }));  // the speed bar's 110
  EXPECT_EQ(property("MaximumRate"), "double 10");

  ctl({"next"});
  EXPECT_TRUE(waitForCtl({"metadata", "--format", "{{xesam:title}}"}, "b.avi"));
  EXPECT_TRUE(waitForCtl({"status"}, "Playing"));
  ctl({"previous"});
  // From b.avi the first step goes to a.avi, the second past the start of the folder to c.avi.
  ctl({"previous"});  // wraps to the last file
  EXPECT_TRUE(waitForCtl({"metadata", "--format", "{{xesam:title}}"}, "c.avi"));

  ctl({"shuffle", "On"});
  EXPECT_TRUE(waitForCtl({"shuffle"}, "On"));
  EXPECT_TRUE(waitForCtl({"loop"}, "None"));
  // Repeat and shuffle exclude each other: choosing the one must switch the other off, with no
  // command for it.
  ctl({"loop", "Track"});
  EXPECT_TRUE(waitForCtl({"loop"}, "Track"));
  EXPECT_TRUE(waitForCtl({"shuffle"}, "Off"));

  ctl({"stop"});
  EXPECT_TRUE(waitForCtl({"status"}, "Stopped"));
  EXPECT_EQ(ctl({"position"}), "0.000000");
  ctl({"play"});
  EXPECT_TRUE(waitForCtl({"status"}, "Playing"));
}

// The catalog's strip opens the player at one of its frames: "/FRAME=n" before the video.
TEST_F(PlayerProcess, StartsPausedAtTheFrameAskedFor) {
  start(QStringList{"/FRAME=75", folder + "/b.avi"});
  // The title shows that the player is on the bus with its clip; the position is then awaited
  // separately.
  ASSERT_TRUE(waitForCtl({"metadata", "--format", "{{xesam:title}}"}, "b.avi"));
  EXPECT_TRUE(waitForCtl({"position"}, "5.000000"));  // frame 75 at 15 frames a second
  EXPECT_EQ(ctl({"status"}), "Paused");
  ctl({"play"});
  EXPECT_TRUE(waitForCtl({"status"}, "Playing"));
  EXPECT_TRUE(testsupport::waitFor([&] { return ctl({"position"}).toDouble() > 5.0; }));
}

TEST_F(PlayerProcess, StartsAndPlaysWithoutASessionBus) {
  start(folder + "/a.avi", false);
  // The player opens the clip: its window carries the clip's name.
  ASSERT_TRUE(testsupport::waitFor([&] {
    // With no bus to ask, the window title is the sign that the clip was opened.
    for (platform::windows::Handle h : platform::windows::topLevelWindows())
      if (platform::windows::windowTitle(h) == "Quorvix - a.avi") return true;
    return false;
  }, std::chrono::seconds(20)));
  EXPECT_EQ(p.state(), QProcess::Running);
  EXPECT_EQ(ctl({"status"}), QString());  // nothing on this test's bus
  p.terminate();
  ASSERT_TRUE(p.waitForFinished(20000));
  // QProcess reports a process killed by a signal as crashed, so a normal exit means the player
  // handled the terminate request and closed by itself.
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
}

}  // namespace
