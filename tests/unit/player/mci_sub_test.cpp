#include "player/MCI_Sub.h"

#include "fake_mci.h"

#include <gtest/gtest.h>

using namespace player;
using playertest::FakeMci;

namespace {

TEST(MciSub, CommandStrings) {
  FakeMci mci;
  EXPECT_EQ(MCI_Open_Child(4711, QStringLiteral("C:\\CLIP\\A.AVI")), u"");
  EXPECT_EQ(mciAlias(), u"213504avfile");
  MCI_Open_Overlapped(12, QStringLiteral("C:\\B.AVI"));
  MCI_Play(0, 0, false, 0);
  MCI_Play(10, 0, false, 0);
  MCI_Play(10, 20, false, 1);
  MCI_Play(0, 0, false, -1);  // remembered full screen
  MCI_Play_Reverse(0, 5, false);
  MCI_Play_Reverse(5, 7, false);
  MCI_Set_Speed(1000);
  MCI_Set_Volume(100);
  MCI_Pause(false);
  MCI_Seek(0);
  MCI_Seek(-1);
  MCI_Update(99);
  MCI_Status(QStringLiteral("frame rate"));
  MCI_Close();
  const QStringList expected = {
      "open C:\\CLIP\\A.AVI alias 213504avfile style child parent 4711",
      "open C:\\B.AVI alias 213504avfile style overlapped parent 12",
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

TEST(MciSub, ErrorsComeBackAsText) {
  FakeMci mci;
  mci.failing << QStringLiteral("open");
  EXPECT_EQ(MCI_Open_Child(1, QStringLiteral("C:\\X.AVI")), u"error 263");
  QString reply;
  EXPECT_EQ(MCI_Send(QStringLiteral("open x"), reply), 263u);
  EXPECT_EQ(reply, u"error 263");
}

TEST(MciSub, WaitModeReachesModeOrTimesOutAfterFiveSeconds) {
  FakeMci mci;
  MCI_Open_Child(1, QStringLiteral("C:\\X.AVI"));
  mci.commands.clear();
  EXPECT_EQ(MCI_Play(0, 0, true, 0), u"");
  EXPECT_EQ(mci.commands.size(), 2);  // play, one mode query that finds it playing
  EXPECT_EQ(mci.tick, 0);

  mci.mode = QStringLiteral("seeking");  // never reaches "play"
  mci.tick = 0;
  EXPECT_EQ(MCI_Wait_Mode(QStringLiteral("play")), u"Time Over(play)");
  EXPECT_GT(mci.tick, 5000);
  EXPECT_LE(mci.tick, 5100);

  mci.failing << QStringLiteral("status");
  EXPECT_EQ(MCI_Wait_Mode(QStringLiteral("play")), u"error 263");
}

TEST(MciSub, MaximisedWindowSearch) {
  FakeMci mci;
  MCI_Open_Overlapped(1, QStringLiteral("C:\\CLIP\\A.AVI"));
  mci.maximisable << QStringLiteral("A.AVI");
  MCI_Play(0, 0, false, 2);
  EXPECT_EQ(mci.maximiseTries, 1);
  mci.maximisable.clear();
  mci.maximiseTries = 0;
  mci.tick = 0;
  MCI_Play(0, 0, false, 2);
  EXPECT_EQ(mci.maximiseTries, 150);
  EXPECT_EQ(mci.tick, 150 * 30);
}

TEST(MciSub, WhereSourceAddsOriginAndSize) {
  FakeMci mci;
  int w = 1, h = 2;
  mci.whereSource = QStringLiteral("2 4 320 240");
  MCI_Where_Source(w, h);
  EXPECT_EQ(w, 322);
  EXPECT_EQ(h, 244);
  mci.whereSource = QStringLiteral("0 0 320");
  MCI_Where_Source(w, h);
  EXPECT_EQ(w, 322);
  EXPECT_EQ(h, 244);
}

}  // namespace
