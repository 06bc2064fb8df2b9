#pragma once
// Every view of the player window doing nothing and answering "nothing here": a test
// overrides the few it watches or answers.
#include "player/engine/Views.h"

namespace playertest {

struct QuietViews : player::QuietViews {
  qint64 videoWindowHandle() override { return 1; }  // a window to open the device in
  player::PlayerViews views() { return player::PlayerViews::of(*this); }
};

}  // namespace playertest
