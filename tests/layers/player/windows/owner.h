#pragma once
// Holding the play state by a reference that is not const: one fault.
struct Window {
  PlaybackState& play;
  const PlaybackState& shown;
  void clicked();
};
