// The comment line driven by the playback loop with the fake device: comments appear and
// disappear at their frames, after a jump, after the last one and in reverse.
#include "player/engine/PlayLoop.h"
#include "player/parts/CommentLine.h"

#include "fake_mci.h"
#include "quiet_views.h"

#include <gtest/gtest.h>

using namespace player;
using namespace Qt::Literals::StringLiterals;
using playertest::FakeMci;

namespace {

// The window as the loop sees it; only the comment line is real. Records what the label got.
struct CommentHost : playertest::QuietViews, OpenCloseView, platform::Machine {
  QStringList shown;  // "text|colour", each change of the label
  CommentLine line{[this](const QString& t, int c) { shown << t + u'|' + QString::number(c); }};
  qint32 devicePosition = 0;

  // The comment line.
  void loadComments(const QString&) override {}
  void showComment(const QString& t) override { line.showText(t); }
  void showOpenedLine(const QString& info) override { line.opened(info); }
  void stepComments(const PlaybackState& s) override { line.step(s); }
  void resetCommentCursor() override { line.resetCursor(); }
  void showCommentAtPosition() override { line.resync(devicePosition); }
  bool commentsShownAndExist() override { return line.showsComments(); }
  // The rest does nothing here.
  bool avi_open() override { return true; }
  void avi_close() override {}
  bool videoChosen() override { return true; }
  int fileCount() override { return 1; }
  int fileIndex() override { return 0; }
  QPoint cursorPos() override { return {}; }
  void setCursorPos(QPoint) override {}
  bool powerOff() override { return false; }
  QDateTime now() override { return QDateTime(QDate(2026, 1, 2), QTime(10, 0)); }
  double random() override { return 0; }
  PlayerViews views() { return {*this, *this, *this, *this, *this, *this, *this, *this, *this}; }
};

const QString kBlanks(20, u' ');

class Comments : public ::testing::Test {
 protected:
  FakeMci mci;
  CommentHost host;
  Session session{mci.backend(), StartFlags{}};
  PlaybackState& state = session.play;
  PlayerViews views = host.views();
  PlayLoop loop{session, views, host, host};

  // A video of 1000 frames with three memos, opened in comment mode `mode`, playing.
  void start(int mode, PlayMode playMode = kRepeat) {
    host.line.setMode(mode);
    host.line.memos().loadLines({u"100～200(12):first"_s, u"300～(9):open"_s, u"500～600(4):"_s});
    host.line.opened(u"info"_s);
    session.mci.MCI_Open_Child(1, u"C:\\CLIP\\A.AVI"_s);
    state.length = 1000;
    state.a = 0;
    state.b = 999;
    state.playMode = playMode;
    state.deviceState = kOpenStopped;
    loop.setLoopState(kPlaying);
    ASSERT_TRUE(loop.pass());
    host.shown.clear();
  }
  // One playing pass with the device at position; what the label got in it.
  QStringList passAt(qint32 position) {
    host.shown.clear();
    mci.position = position;
    mci.mode = u"playing"_s;
    EXPECT_TRUE(loop.pass());
    return host.shown;
  }
};

TEST_F(Comments, AppearAndDisappearAtTheirFramesWhilePlaying) {
  start(CommentLine::kComments);
  // The first pass found the place: before the first memo.
  EXPECT_EQ(host.line.text(), kBlanks);
  EXPECT_EQ(passAt(0), QStringList());
  EXPECT_EQ(passAt(99), QStringList());
  EXPECT_EQ(passAt(100), QStringList{u"first|12"_s});
  EXPECT_EQ(passAt(150), QStringList());
  EXPECT_EQ(passAt(200), QStringList{kBlanks + u"|12"_s});
  EXPECT_EQ(passAt(300), QStringList{u"open|9"_s});
  EXPECT_EQ(passAt(499), QStringList());  // an open end stays until the next memo
  EXPECT_EQ(passAt(500), QStringList{kBlanks + u"|4"_s});  // empty text: blanks in its colour
  EXPECT_EQ(passAt(600), QStringList());  // the same blanks: nothing to repaint
  // After the last event nothing is applied again, pass after pass.
  EXPECT_EQ(passAt(700), QStringList());
  EXPECT_EQ(passAt(800), QStringList());
  EXPECT_EQ(host.line.text(), kBlanks);
}

TEST_F(Comments, FileInformationFillsTheGapsInMode3) {
  start(CommentLine::kCommentsAndInfo);
  EXPECT_EQ(passAt(10), QStringList());  // already showing the information
  EXPECT_EQ(passAt(100), QStringList{u"first|12"_s});
  EXPECT_EQ(passAt(200), QStringList{u"info|0"_s});
}

TEST_F(Comments, AJumpShowsWhatIsThereAtOnce) {
  start(CommentLine::kComments);
  passAt(0);
  // Jump into the open memo; the loop resumes with its resync request.
  host.devicePosition = 400;
  loop.avi_replay(true);
  EXPECT_EQ(host.shown, QStringList{u"open|9"_s});
  EXPECT_EQ(passAt(401), QStringList());
  EXPECT_EQ(passAt(500), QStringList{kBlanks + u"|4"_s});
  // Back before the first memo: blanks, and the first memo at its start.
  host.devicePosition = 20;
  loop.avi_replay(true);
  EXPECT_EQ(passAt(20), QStringList());
  EXPECT_EQ(host.line.text(), kBlanks);
  EXPECT_EQ(passAt(100), QStringList{u"first|12"_s});
}

TEST_F(Comments, ReversePlaySuspendsTheCommentsUntilForwardAgain) {
  start(CommentLine::kComments, kABBackForth);
  state.a = 120;
  state.b = 350;
  passAt(130);
  EXPECT_EQ(host.line.text(), u"first");
  // B reached: the device turns to reverse play.
  passAt(350);
  EXPECT_FALSE(state.forward);
  EXPECT_EQ(passAt(340), QStringList{u"< < < <|8"_s});
  EXPECT_EQ(passAt(250), QStringList());
  // At A the loop turns forward: the memo at A shows again at once.
  passAt(120);
  EXPECT_TRUE(state.forward);
  EXPECT_EQ(passAt(125), QStringList{u"first|12"_s});
  EXPECT_EQ(passAt(200), QStringList{kBlanks + u"|12"_s});
}

TEST_F(Comments, RepeatStartsTheMemosAgain) {
  start(CommentLine::kComments);
  state.b = 350;
  passAt(0);
  EXPECT_EQ(passAt(320), QStringList{u"open|9"_s});
  passAt(350);  // B: seek to A and play again, the cursor back at the first memo
  EXPECT_EQ(passAt(0), QStringList{kBlanks + u"|9"_s});
  EXPECT_EQ(passAt(100), QStringList{u"first|12"_s});
}

TEST_F(Comments, StatusAndFallbackTexts) {
  start(CommentLine::kStatus);
  EXPECT_EQ(host.line.text(), u"playing");  // the device's mode, in light blue
  EXPECT_EQ(host.line.colour(), 9);
  EXPECT_EQ(passAt(11), QStringList());
  host.line.memos().loadLines({});
  host.line.setMode(CommentLine::kComments);
  host.shown.clear();
  EXPECT_EQ(passAt(12), QStringList{u"comment|8"_s});
  host.line.setMode(CommentLine::kCommentsAndInfo);
  EXPECT_EQ(host.shown.last(), u"info|0");
  host.line.setMode(CommentLine::kFileInfo);
  EXPECT_EQ(passAt(13), QStringList());  // mode 2 leaves the line alone
}

}  // namespace
