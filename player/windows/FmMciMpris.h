#pragma once
// The desktop's media controls reach the player through the owner of playback (position,
// speed, volume) and the window's own controls (the play button, the file list, the play-mode
// options); what they show follows the owner's events.
#include "player/mpris/Mpris.h"

namespace player {

class Fm_MCI;

class FmMciMpris : public mpris::Target {
 public:
  explicit FmMciMpris(Fm_MCI& window) : w_(window) {}

  mpris::State state() override;
  void play() override;
  void pause() override;
  void playPause() override;
  void stop() override;
  void next() override;
  void previous() override;
  void setPositionUs(qint64 us) override;
  void setRate(double rate) override;
  void setVolume(double volume) override;
  void setRepeat(bool on) override;
  void setShuffle(bool on) override;
  void open(const QString& hostPath) override;
  void raise() override;
  void quit() override;

  // The service announces what changed whenever the owner of playback reports a change.
  void follow(mpris::Service& service);

 private:
  void step(int by);
  Fm_MCI& w_;
  bool stopped_ = false;  // paused by Stop: shown as stopped until played again
};

}  // namespace player
