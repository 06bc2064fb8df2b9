#pragma once
// The play button: what pressing it does in each device state.
#include "player/engine/PlaybackState.h"

namespace player {

enum class PlayButtonAction { None, Open, Start, Resume, Pause };

// ticked: the button's state after the press.
PlayButtonAction playButtonAction(DeviceState device, bool ticked);

}  // namespace player
