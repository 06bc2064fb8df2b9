// A window doing what only the owner of playback may do: four faults, one per rule. What
// comments and strings say (session.mci.MCI_Seek(3); play.position = 3) is not code.
#include "player/windows/owner.h"

void Window::clicked() {
  session.mci.MCI_Seek(3);                    // calls the media device
  loop_.setLoopState(kOpening);               // drives the playback loop
  play.position = 3;                          // writes the play state
  show("play.deviceState = kPaused; MCI_Close()");
  const bool same = play.position == 3;       // reading is the window's
  show(same ? "MCI_Play(" : "");
}
