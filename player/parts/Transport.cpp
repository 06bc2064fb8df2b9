#include "player/parts/Transport.h"

namespace player {

PlayButtonAction playButtonAction(DeviceState device, bool ticked) {
  switch (device) {
    case kNothingOpen:
    case kDeviceClosed:
      return ticked ? PlayButtonAction::Open : PlayButtonAction::None;
    case kOpenStopped:
      return ticked ? PlayButtonAction::Start : PlayButtonAction::None;
    case kPaused:
      return ticked ? PlayButtonAction::Resume : PlayButtonAction::None;
    case kDevicePlaying:
      return ticked ? PlayButtonAction::None : PlayButtonAction::Pause;
  }
  return PlayButtonAction::None;
}

}  // namespace player
