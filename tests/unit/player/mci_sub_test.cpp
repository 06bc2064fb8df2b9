/*
 * Checks the exact command strings that MciDevice sends and how it handles replies, errors and
 * waiting. Calls go through the backend of FakeMci, which records each command and answers status
 * queries from fields that a test sets beforehand. The backend's functions point into the fake, so
 * the fake is declared before the device and outlives it. Time passes only in the fake's waits, so
 * a timeout of five seconds takes no real time.
 */
#include "player/engine/MCI_Sub.h"

#include "fake_mci.h"

#include <gtest/gtest.h>

using namespace player;
using namespace Qt::Literals::StringLiterals;
using playertest::FakeMci;

namespace {

// None of these calls waits, so each sends exactly one command and the recorded list must match
// call for call; an extra status query would break the comparison.
TEST(MciSub, CommandStrings) {
  FakeMci mci;
  MciDevice d(mci.backend());
  EXPECT_EQ(d.MCI_Open_Child(4711, QStringLiteral("C:\\CLIP\\A.AVI")), u"");
  EXPECT_EQ(d.alias(), u"213504avfile");
  d.MCI_Open_Overlapped(12, QStringLiteral("C:\\B.AVI"));
  d.MCI_Play(0, 0, false, PlayWindow::InWindow);
  // An end of 0 drops the whole range, the start of 10 included; only the call with 10 and 20
  // sends a from and a to.
  d.MCI_Play(10, 0, false, PlayWindow::InWindow);
  d.MCI_Play(10, 20, false, PlayWindow::FullScreen);
  d.MCI_Play(0, 0, false, PlayWindow::Remembered);  // remembered full screen
  // The same holds for a start of 0 in reverse: the end of 5 is not sent either.
  d.MCI_Play_Reverse(0, 5, false);
  d.MCI_Play_Reverse(5, 7, false);
  // The number is already on the device's scale, where 1000 matches a speed setting of 100, and is
  // sent unchanged.
  d.MCI_Set_Speed(1000);
  d.MCI_Set_Volume(100);
  d.MCI_Pause(false);
  d.MCI_Seek(0);
  d.MCI_Seek(-1);
  d.MCI_Update(99);
  d.MCI_Status(QStringLiteral("frame rate"));
  d.MCI_Close();
  const QStringList expected = {
      "open \"C:\\CLIP\\A.AVI\" alias 213504avfile style child parent 4711",
      "open \"C:\\B.AVI\" alias 213504avfile style overlapped parent 12",
      "play 213504avfile window",
      "play 213504avfile window",
      "play 213504avfile from 10 to 20 window fullscreen",
      "play 213504avfile window fullscreen",
      "play 213504avfile window reverse",
      "play 213504avfile from 5 to 7 window reverse",
      "set 213504avfile speed 1000",
      "setaudio 213504avfile volume to 100",
      "pause 213504avfile",
      "seek 213504avfile to 0",
      "seek 213504avfile to-1",
      "update 213504avfile hdc 99",
      "status 213504avfile frame rate",
      "close 213504avfile",
  };
  EXPECT_EQ(mci.commands, expected);
}

// The path is quoted in every open, so blanks stay inside it; a path holding a quote is
// refused with a message and reaches no device.
TEST(MciSub, OpenQuotesThePathAndRefusesAQuoteInIt) {
  FakeMci mci;
  MciDevice d(mci.backend());
  const QString longPath = QStringLiteral("C:\\My Video Clips From The Summer\\beach day one.avi");
  EXPECT_EQ(d.MCI_Open_Windowless(longPath), u"");
  EXPECT_EQ(d.MCI_Open_Child(3, longPath), u"");
  const QString quoted = QStringLiteral("C:\\clips\\say \"hi\".avi");
  // The text is written out here once, so together with the comparisons against kQuoteInPathText
  // below it fixes the wording of the constant.
  EXPECT_EQ(d.MCI_Open_Windowless(quoted), u"ファイル名に \" (二重引用符) が含まれているため開けません");
  EXPECT_EQ(d.MCI_Open_Child(3, quoted), kQuoteInPathText);
  EXPECT_EQ(d.MCI_Open_Overlapped(3, quoted), kQuoteInPathText);
  // Five opens were tried but only two commands are recorded, so the refusal comes before anything
  // is sent.
  EXPECT_EQ(mci.commands,
            (QStringList{u"open \""_s + longPath + u"\" alias 213504avfile"_s,
                         u"open \""_s + longPath + u"\" alias 213504avfile style child parent 3"_s}));
}

TEST(MciSub, ErrorsComeBackAsText) {
  FakeMci mci;
  MciDevice d(mci.backend());
  // The fake fails every command that begins with this prefix with code 263, which its errorString
  // turns into "error 263". An open returns that text, while MCI_Send returns the code and puts
  // the text in the reply.
  mci.failing << QStringLiteral("open");
  EXPECT_EQ(d.MCI_Open_Child(1, QStringLiteral("C:\\X.AVI")), u"error 263");
  QString reply;
  EXPECT_EQ(d.MCI_Send(QStringLiteral("open x"), reply), 263u);
  EXPECT_EQ(reply, u"error 263");
}

TEST(MciSub, WaitModeReachesModeOrTimesOutAfterFiveSeconds) {
  FakeMci mci;
  MciDevice d(mci.backend());
  d.MCI_Open_Child(1, QStringLiteral("C:\\X.AVI"));
  mci.commands.clear();
  // The fake switches to playing as soon as it gets the play command, so the first query already
  // succeeds and no pause is needed.
  EXPECT_EQ(d.MCI_Play(0, 0, true, PlayWindow::InWindow), u"");
  EXPECT_EQ(mci.commands.size(), 2);  // play, one mode query that finds it playing
  EXPECT_EQ(mci.waits, 0);

  mci.mode = QStringLiteral("seeking");  // never reaches "play"
  mci.tick = 0;
  EXPECT_EQ(d.MCI_Wait_Mode(QStringLiteral("play")), u"Time Over(play)");
  // The clock can pass the limit by no more than the last pause, hence 5050. Pauses of 50 ms need
  // about 100 rounds for five seconds, and the short ones at the start add the few that the bound
  // of 120 leaves room for.
  EXPECT_GT(mci.tick, 5000);
  EXPECT_LE(mci.tick, 5050);  // the pauses grow from 2 ms to at most 50 ms
  EXPECT_LT(mci.waits, 120);

  // A failing status query ends the wait with the device's error text instead of the timeout text.
  mci.failing << QStringLiteral("status");
  EXPECT_EQ(d.MCI_Wait_Mode(QStringLiteral("play")), u"error 263");
}

// "Max" asks the device to maximise its own window and waits for nothing.
TEST(MciSub, MaximisedPlayAsksTheDeviceAndReturnsAtOnce) {
  FakeMci mci;
  MciDevice d(mci.backend());
  d.MCI_Open_Overlapped(1, QStringLiteral("C:\\CLIP\\A.AVI"));
  mci.commands.clear();
  d.MCI_Play(0, 0, false, PlayWindow::Maximised);
  // The remembered window is the maximised one of the play before, so both commands are sent
  // again, with play ahead of the window state.
  d.MCI_Play(0, 0, false, PlayWindow::Remembered);
  EXPECT_EQ(mci.commands, QStringList({"play 213504avfile window",
                                       "window 213504avfile state maximized",
                                       "play 213504avfile window",
                                       "window 213504avfile state maximized"}));
  EXPECT_EQ(mci.waits, 0);
  EXPECT_EQ(mci.tick, 0);
}

TEST(MciSub, EveryBackendMemberIsRequired) {
  FakeMci mci;
  MciBackend b = mci.backend();
  // With this member empty the constructor must throw, so the gap shows when the device is made
  // and not at its first wait.
  b.waitForChange = nullptr;
  EXPECT_THROW(MciDevice{b}, std::invalid_argument);
}

TEST(MciSub, SpeedSettingToDeviceSpeed) {
  // Up to 100 the setting is multiplied by 10. The rows above it fit 1000 plus 100 for each step
  // over 100: 110 gives 2000 and 190 gives 10000.
  const std::pair<int, int> rows[] = {{1, 10}, {50, 500}, {100, 1000}, {110, 2000}, {190, 10000}};
  for (auto [setting, device] : rows) EXPECT_EQ(speedToMci(setting), device) << setting;
}

TEST(MciSub, WhereSourceAddsOriginAndSize) {
  FakeMci mci;
  MciDevice d(mci.backend());
  int w = 1, h = 2;
  // The reply holds left, top, width and height; the results are 2 + 320 and 4 + 240.
  mci.whereSource = QStringLiteral("2 4 320 240");
  d.MCI_Where_Source(w, h);
  EXPECT_EQ(w, 322);
  EXPECT_EQ(h, 244);
  // With only three numbers in the reply, both variables must keep the values of the call before.
  mci.whereSource = QStringLiteral("0 0 320");
  d.MCI_Where_Source(w, h);
  EXPECT_EQ(w, 322);
  EXPECT_EQ(h, 244);
}

}  // namespace
