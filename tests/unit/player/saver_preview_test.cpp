// The preview's colours bounce between 1 and 255 with steps 2, 3 and 4; window ids as
// xscreensaver writes them.
#include "player/parts/SaverPreview.h"

#include <gtest/gtest.h>

using namespace player;

TEST(SaverPreview, ColoursBounceBetweenOneAnd255) {
  PreviewColour c;
  const double start[] = {254.0 / 256, 0.0, 0.5};
  int n = 0;
  QColor q = c.step([&] { return start[n++ % 3]; });
  EXPECT_EQ(q, QColor(255, 3, 132));  // 254+2 reaches 256: 255 and turns
  q = c.step([] { return 0.0; });
  EXPECT_EQ(q, QColor(253, 6, 136));
  for (int i = 0; i < 200; ++i) {
    q = c.step([] { return 0.0; });
    for (int v : {q.red(), q.green(), q.blue()}) {
      EXPECT_GE(v, 1);
      EXPECT_LE(v, 255);
    }
  }
}

TEST(SaverPreview, WindowIdText) {
  EXPECT_EQ(windowIdText("0x1a00003"), 0x1a00003u);
  EXPECT_EQ(windowIdText(" 1234 "), 1234u);
  EXPECT_EQ(windowIdText("window"), 0u);
  EXPECT_EQ(windowIdText(""), 0u);
}
