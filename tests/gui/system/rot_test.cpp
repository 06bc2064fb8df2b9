// The turning title against its rule: seen flat, title 1 is drawn as one red square per dot
// whose row holds a dot of title 2 in the same character.
#include "common/Rot_sub.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <cmath>
#include <set>

using namespace common;

namespace {

class RotTitle : public ::testing::Test {
 protected:
  void start(const QString& t1, const QString& t2, int left = 0, int top = 0) {
    Rot_Detach(state);
    state = Rot_State{};
    display.resize(640, 64);
    Rot_State& s = state;
    s.title1 = t1;
    s.title2 = t2;
    s.left = qint16(left);
    s.top = qint16(top);
    s.display = &display;
  }
  void TearDown() override { Rot_Detach(state); }

  // The dots of a title as printed in the work picture: line 0 for title 1, 1 for title 2.
  bool printed(int line, int c, int i, int j) {
    const Rot_State& s = state;
    const QPoint p(c * s.cellWidth + j, line * s.lineHeight + 11 - i);
    return s.work.valid(p) && (s.work.pixel(p) & 0xFFFFFF) == 0;
  }
  bool rowHasTitle2(int c, int i) {
    for (int j = 0; j <= 11; ++j)
      if (printed(1, c, i, j)) return true;
    return false;
  }
  bool red(int x, int y) { return state.surface.pixel(x, y) == qRgb(255, 0, 0); }

  QWidget display;
  Rot_State state;  // the title's own state, as its window keeps it
};

}  // namespace

TEST_F(RotTitle, FlatTurnDrawsTitleOneWhereTitleTwoHasDots) {
  start("Quorvix", QStringLiteral("プレーヤー!!"), 10, 4);
  for (int tick = 0; tick < 63; ++tick) Rot_Tick(state);
  const Rot_State& s = state;
  ASSERT_EQ(s.angle, 0.0f);  // one turn is 63 ticks
  ASSERT_EQ(s.n, 7);
  int squares = 0;
  for (int c = 0; c < s.n; ++c) {
    const double x0 = s.left + 44 * c + 20;
    for (int i = 0; i <= 10; ++i) {
      const int y = s.top + 42 - 4 * i;  // middle of the row's band
      for (int Y = 0; Y <= 11; ++Y) {
        const int x = int(std::lround(x0 + 4 * (Y - 5.4)));
        const bool expected = printed(0, c, i, Y) && rowHasTitle2(c, i);
        squares += expected;
        EXPECT_EQ(red(x, y), expected) << "character " << c << " row " << i << " column " << Y;
        if (expected) {  // outlined in black
          EXPECT_EQ(s.surface.pixel(x, y - 2), qRgb(0, 0, 0));
          EXPECT_EQ(s.surface.pixel(x, y + 2), qRgb(0, 0, 0));
        }
      }
    }
  }
  EXPECT_GT(squares, 60);
}

TEST_F(RotTitle, FirstTickHasRedExactlyInTheRowsOfTheRule) {
  start("AB", "CD");
  Rot_Tick(state);
  const Rot_State& s = state;
  EXPECT_FLOAT_EQ(s.angle, 0.1f);
  for (int i = 0; i <= 10; ++i) {
    bool expected = false;
    for (int c = 0; c < s.n; ++c)
      for (int Y = 0; Y <= 11; ++Y) expected = expected || (printed(0, c, i, Y) && rowHasTitle2(c, i));
    bool found = false;
    for (int x = 0; x < s.surface.width(); ++x) found = found || red(x, s.top + 42 - 4 * i);
    EXPECT_EQ(found, expected) << "row " << i;
  }
}

TEST_F(RotTitle, TitlesAreCutToTheShorterAndTo13Characters) {
  start("AB", "XYZ");
  Rot_Tick(state);
  EXPECT_EQ(state.n, 2);
  // Two cells of 44 pixels: nothing drawn right of them, something in the second.
  const QImage& img = state.surface;
  const QRgb background = img.pixel(img.width() - 1, 0);
  int right = -1;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, y) != background) right = std::max(right, x);
  EXPECT_GT(right, 44);
  EXPECT_LE(right, 88);

  start(QString(20, 'W'), QString(20, 'M'));
  Rot_Tick(state);
  EXPECT_EQ(state.n, kRotMaxChars);
}

TEST_F(RotTitle, StopClearsTheDisplayOnce) {
  start("Quorvix", "Player!");
  Rot_Tick(state);
  state.stop = true;
  Rot_Tick(state);
  auto colours = [this] {
    const QImage& img = state.surface;
    std::set<QRgb> found;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) found.insert(img.pixel(x, y));
    return found.size();
  };
  EXPECT_EQ(colours(), 1u);
  EXPECT_FALSE(state.stop);
  Rot_Tick(state);  // the title turns on
  EXPECT_GT(colours(), 2u);
}

TEST(RotWide, SingleByteFormsBecomeFullWidth) {
  EXPECT_EQ(Rot_Wide(QStringLiteral("Ab1 !~")), QStringLiteral("Ａｂ１　！～"));
  EXPECT_EQ(Rot_Wide(QStringLiteral("ｶﾞｯﾂﾎﾟｰｽﾞ｡")), QStringLiteral("ガッツポーズ。"));
  EXPECT_EQ(Rot_Wide(QStringLiteral("漢字ﾞ")), QStringLiteral("漢字゛"));
}
