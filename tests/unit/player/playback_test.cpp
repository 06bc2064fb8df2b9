// The owner of playback on the fake device: seeks merged within one turn of the event loop,
// the order of commands kept, and what it reports. Nothing here has a window.
#include "player/engine/Playback.h"

#include "fake_mci.h"
#include "quiet_views.h"
#include "platform/paths.h"
#include "platform/program.h"
#include "tests/support/sandbox.h"
#include "tests/support/core_app.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace player;
using playertest::FakeMci;

namespace {

const QString A = QStringLiteral("213504avfile");

// What the owner told an observer outside the window, signal by signal.
struct Reports {
  explicit Reports(Playback& p) {
    QObject::connect(&p, &Playback::positionChanged, [this](qint32 f, qint32) { positions << f; });
    QObject::connect(&p, &Playback::playModeChanged, [this](PlayMode m) { modes << m; });
    QObject::connect(&p, &Playback::speedChanged, [this](int v) { speeds << v; });
    QObject::connect(&p, &Playback::volumeChanged, [this](int v) { volumes << v; });
    QObject::connect(&p, &Playback::opened, [this] { ++opened; });
  }
  QList<qint32> positions;
  QList<PlayMode> modes;
  QList<int> speeds, volumes;
  int opened = 0;
};

// What the owner showed in the window, through the views alone.
struct WindowViews : playertest::QuietViews {
  QStringList errors;
  QList<int> speeds, volumes, exitCodes;
  int editorHidden = 0;
  void showError(const QString& text) override { errors << text; }
  void showSpeed(int setting) override { speeds << setting; }
  void showVolume(int volume) override { volumes << volume; }
  void hideMacroEditor() override { ++editorHidden; }
  void loopLeft(int exitCode) override { exitCodes << exitCode; }
};

class Owner : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testsupport::coreApp(); }
  // A video of 300 frames open and paused at frame 10.
  void openPaused() {
    session.mci.MCI_Open_Child(1, QStringLiteral("C:\\CLIP\\A.AVI"));
    session.play.length = 300;
    session.play.frameRate = 15;
    session.play.deviceState = kPaused;
    mci.position = 10;
    mci.commands.clear();
  }
  // The event loop turns until nothing more is pending.
  void settle() { ASSERT_TRUE(testsupport::waitFor([&] { return !owner.seekPending(); })); }
  QStringList seeks() const { return mci.actions().filter(QStringLiteral("seek")); }

  FakeMci mci;
  Session session{mci.backend(), StartFlags{}};
  WindowViews views;
  Playback owner{session, views.views(), platform::realMachine()};
};

TEST_F(Owner, SeeksAskedWithinOnePassReachTheDeviceOnce) {
  openPaused();
  Reports reports(owner);
  for (int notch = 0; notch < 12; ++notch) owner.step(5);  // a storm of wheel notches
  EXPECT_TRUE(seeks().isEmpty());                         // nothing sent within the pass
  EXPECT_EQ(owner.position(), 70);                         // but each step counted
  settle();
  EXPECT_EQ(seeks(), QStringList{QStringLiteral("seek ") + A + QStringLiteral(" to 70")});
  EXPECT_EQ(owner.deviceSeeks(), 1);
  EXPECT_EQ(session.play.position, 70);
  EXPECT_EQ(reports.positions.size(), 12);  // the picture's place is shown at once each time
  EXPECT_EQ(reports.positions.last(), 70);
}

TEST_F(Owner, ASeekIsKeptWithinTheVideo) {
  openPaused();
  owner.seekTo(-4);
  EXPECT_EQ(owner.position(), 0);
  owner.seekTo(5000);
  EXPECT_EQ(owner.position(), 299);
  settle();
  EXPECT_EQ(seeks().size(), 1);
  session.play.deviceState = kDeviceClosed;  // nothing open: nothing to seek
  owner.seekTo(3);
  EXPECT_FALSE(owner.seekPending());
}

TEST_F(Owner, APlayingVideoPausesOnceAndPlaysOnFromTheLastSeek) {
  openPaused();
  session.play.deviceState = kDevicePlaying;
  owner.seekTo(100);
  owner.seekTo(120);
  EXPECT_EQ(session.play.deviceState, kPaused);
  settle();
  const QStringList actions = mci.actions();
  ASSERT_EQ(actions.size(), 3) << actions.join(u" | ").toStdString();
  EXPECT_TRUE(actions[0].startsWith(u"pause"));
  EXPECT_EQ(actions[1], QStringLiteral("seek ") + A + QStringLiteral(" to 120"));
  EXPECT_TRUE(actions[2].startsWith(u"play"));
  EXPECT_EQ(session.play.deviceState, kDevicePlaying);
}

TEST_F(Owner, ACommandAfterASeekFindsTheSeekDoneFirst) {
  openPaused();
  owner.seekTo(50);
  owner.play();  // resumes: the device must be at 50 before it plays
  const QStringList actions = mci.actions();
  ASSERT_EQ(actions.size(), 2) << actions.join(u" | ").toStdString();
  EXPECT_EQ(actions[0], QStringLiteral("seek ") + A + QStringLiteral(" to 50"));
  EXPECT_TRUE(actions[1].startsWith(u"play"));
  EXPECT_FALSE(owner.seekPending());
  // A new video drops a seek meant for the old one.
  session.play.deviceState = kPaused;
  owner.seekTo(80);
  owner.open(OpenRequest{QStringLiteral("C:\\CLIP\\B.AVI"), {}, 100, kRepeat});
  mci.commands.clear();
  settle();
  EXPECT_TRUE(seeks().isEmpty());
}

TEST_F(Owner, SpeedAndVolumeReachTheDeviceWhenAVideoIsOpenAndAreReported) {
  Reports reports(owner);
  owner.setSpeed(110);  // nothing open: kept for the next video
  owner.setVolume(40);
  EXPECT_TRUE(mci.actions().isEmpty());
  EXPECT_EQ(owner.speed(), 110);
  EXPECT_EQ(owner.request().speed, 110);
  openPaused();
  owner.setSpeed(50);
  owner.setVolume(70);
  EXPECT_EQ(mci.actions(), (QStringList{QStringLiteral("set ") + A + QStringLiteral(" speed 500"),
                                        QStringLiteral("setaudio ") + A + QStringLiteral(" volume to 700")}));
  EXPECT_EQ(reports.speeds, (QList<int>{110, 50}));
  EXPECT_EQ(reports.volumes, (QList<int>{40, 70}));
  // The window is told once, through its view.
  EXPECT_EQ(views.speeds, (QList<int>{110, 50}));
  EXPECT_EQ(views.volumes, (QList<int>{40, 70}));
}

TEST_F(Owner, ModesAndRangeAreTheOwnersAndReported) {
  openPaused();
  session.play.deviceState = kDevicePlaying;
  mci.position = 10;
  Reports reports(owner);
  owner.setPlayMode(kABForward, {40, 90});  // outside the range: it plays from A
  EXPECT_EQ(session.play.a, 40);
  EXPECT_EQ(session.play.b, 90);
  EXPECT_EQ(seeks(), QStringList{QStringLiteral("seek ") + A + QStringLiteral(" to 40")});
  owner.setPlayMode(kRepeat, {40, 90});  // the whole video again
  EXPECT_EQ(session.play.a, 0);
  EXPECT_EQ(session.play.b, 299);
  EXPECT_EQ(reports.modes, (QList<PlayMode>{kABForward, kRepeat}));
  EXPECT_EQ(session.play.playMode, kRepeat);
  owner.setRange(5, 6);
  EXPECT_EQ(session.play.a, 5);
  EXPECT_EQ(session.play.b, 6);
  EXPECT_EQ(reports.modes.size(), 2);
}

TEST_F(Owner, AFailedOpenIsReportedWithItsText) {
  testsupport::SandBoxDir box;
  box.write(QStringLiteral("a.avi"), QByteArray("RIFF"));
  mci.failing << QStringLiteral("open");
  Reports reports(owner);
  OpenRequest r;
  r.path = platform::paths::toWindows(box.file(QStringLiteral("a.avi")));
  owner.open(r);
  owner.pass();
  ASSERT_EQ(views.errors.size(), 1);
  EXPECT_TRUE(views.errors[0].contains(u"ｵｰﾌﾟﾝ失敗"));
  EXPECT_EQ(reports.opened, 0);
  EXPECT_EQ(views.editorHidden, 0);
  mci.failing.clear();
  owner.open(r);
  owner.pass();
  EXPECT_EQ(reports.opened, 1);
  EXPECT_EQ(views.editorHidden, 1);
  EXPECT_EQ(views.errors.size(), 1);
  EXPECT_EQ(session.play.deviceState, kOpenStopped);
  EXPECT_EQ(mci.actions().filter(QStringLiteral(" speed")),
            QStringList{QStringLiteral("set ") + A + QStringLiteral(" speed 1000")});
}

TEST_F(Owner, LeavingTheLoopClosesTheDeviceAndTellsTheWindowOnce) {
  openPaused();
  owner.quit(3);
  owner.pass();
  EXPECT_TRUE(owner.left());
  EXPECT_EQ(views.exitCodes, QList<int>{3});
  EXPECT_EQ(session.play.deviceState, kDeviceClosed);
  owner.pass();  // a late tick: the loop stays left
  EXPECT_EQ(views.exitCodes, QList<int>{3});
}

TEST_F(Owner, APauseWhileAVideoIsBeingOpenedLeavesItOpenAndStopped) {
  // Stop from the desktop's media controls right after choosing the next video: the video
  // opens and stays stopped until play is asked.
  testsupport::SandBoxDir box;
  box.write(QStringLiteral("a.avi"), QByteArray("RIFF"));
  OpenRequest r;
  r.path = platform::paths::toWindows(box.file(QStringLiteral("a.avi")));
  owner.open(r);
  owner.pause();
  owner.pass();
  EXPECT_EQ(session.play.deviceState, kOpenStopped);
  EXPECT_EQ(session.play.loopState, kWaiting);
  owner.pass();
  EXPECT_TRUE(mci.actions().filter(QStringLiteral("play")).isEmpty()) << mci.actions().join(u" | ").toStdString();
  owner.play();
  owner.pass();
  EXPECT_EQ(session.play.deviceState, kDevicePlaying);
}

TEST_F(Owner, AStartCalledOffWhileTheNextVideoIsBeingOpenedLeavesItOpenAndStopped) {
  // The next video chosen while one plays: the loop closes the old one in one pass and opens
  // the new one in the next. A pause or an unticked play button at either moment holds the
  // start the open would make.
  struct Case {
    const char* name;
    int passesFirst;  // 0: before the old video is closed; 1: between the close and the open
    bool byPause;     // Playback::pause, else callOffStart (the play button unticked)
  };
  for (const Case c : {Case{"pause before the close", 0, true}, Case{"untick before the close", 0, false},
                       Case{"pause after the close", 1, true}, Case{"untick after the close", 1, false}}) {
    SCOPED_TRACE(c.name);
    testsupport::SandBoxDir box;
    box.write(QStringLiteral("b.avi"), QByteArray("RIFF"));
    openPaused();
    session.play.deviceState = kDevicePlaying;
    OpenRequest r;
    r.path = platform::paths::toWindows(box.file(QStringLiteral("b.avi")));
    owner.open(r);
    for (int i = 0; i < c.passesFirst; ++i) owner.pass();
    if (c.byPause) owner.pause();
    else owner.callOffStart();
    mci.commands.clear();
    owner.pass();
    owner.pass();
    owner.pass();
    EXPECT_EQ(session.play.deviceState, kOpenStopped);
    EXPECT_EQ(session.play.loopState, kWaiting);
    EXPECT_TRUE(mci.actions().filter(QStringLiteral("play")).isEmpty()) << mci.actions().join(u" | ").toStdString();
    owner.play();
    owner.pass();
    EXPECT_EQ(session.play.deviceState, kDevicePlaying);
    owner.close();
  }
}

TEST_F(Owner, AStartCalledOffBeforeTheNextPassLeavesTheVideoStopped) {
  openPaused();
  session.play.deviceState = kOpenStopped;
  owner.play();  // the device starts with the next pass
  owner.callOffStart();
  owner.pass();
  EXPECT_TRUE(mci.actions().filter(QStringLiteral("play")).isEmpty()) << mci.actions().join(u" | ").toStdString();
  EXPECT_EQ(session.play.deviceState, kOpenStopped);
  owner.play();
  owner.pass();
  EXPECT_EQ(session.play.deviceState, kDevicePlaying);
}

}  // namespace
