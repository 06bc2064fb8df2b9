/*
 * Translates between the desktop's media controls and the player's window. Commands go either
 * through the window's buttons, by click() as if the user had pressed them, or straight to the
 * window and its Playback object; state() builds a fresh snapshot from both on each call. follow()
 * makes the service refresh on playback signals. The one thing remembered here is stopped_, which
 * lets a paused device be reported as stopped.
 */
#include "player/windows/FmMciMpris.h"

#include "player/windows/Fm_MCI.h"
#include "platform/paths.h"

#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace player {
namespace {

qint64 framesToUs(qint64 frames, float rate) {
  // 50 frames at 25 per second give 2,000,000 microseconds; a rate of 0 gives 0 instead of a
  // division by zero.
  return rate > 0 ? qint64(std::llround(double(frames) * 1e6 / rate)) : 0;
}

}  // namespace

mpris::State FmMciMpris::state() {
  const PlaybackState& p = w_.play;
  mpris::State s;
  const bool open = p.deviceState >= kOpenStopped;
  // Playback may also start from the window, without play() here; seeing it run clears the mark,
  // so that a later pause is shown as paused.
  if (p.deviceState == kDevicePlaying) stopped_ = false;
  s.status = p.deviceState == kDevicePlaying                ? mpris::Status::Playing
             : p.deviceState == kPaused && !stopped_        ? mpris::Status::Paused
                                                            : mpris::Status::Stopped;
  Playback& pb = w_.playback();
  const QString video = pb.request().path;
  if (!video.isEmpty()) {
    const QString host = platform::paths::toHost(video);
    s.title = QFileInfo(host).fileName();
    s.url = QUrl::fromLocalFile(host).toString(QUrl::FullyEncoded);
  }
  if (open) {
    s.positionUs = framesToUs(p.position, p.frameRate);
    s.lengthUs = framesToUs(p.length, p.frameRate);
  }
  s.rate = mpris::rateOfSpeed(pb.speed());
  s.volume = pb.volume() / 100.0;
  s.repeat = p.playMode == kRepeat;
  s.shuffle = p.playMode == kShuffle;
  s.canPlay = w_.Chk_PLAY->isEnabled();
  s.canSeek = open;
  s.canGoNext = s.canGoPrevious = w_.videoList().count() >= 2;
  return s;
}

void FmMciMpris::play() {
  stopped_ = false;
  // An already ticked button is left alone, since a click would untick it.
  if (w_.Chk_PLAY->isEnabled() && !w_.Chk_PLAY->isChecked()) w_.Chk_PLAY->click();
}

void FmMciMpris::pause() {
  if (w_.Chk_PLAY->isEnabled() && w_.Chk_PLAY->isChecked()) w_.Chk_PLAY->click();
  // The button is ticked by the loop's next pass after a start; a pause asked before that
  // goes to the owner itself, or the video would play on.
  if (w_.play.deviceState == kDevicePlaying) w_.playback().pause();
  w_.playback().callOffStart();
}

void FmMciMpris::playPause() {
  if (w_.Chk_PLAY->isChecked()) pause();
  else play();
}

void FmMciMpris::stop() {
  pause();
  if (w_.play.deviceState < kOpenStopped) return;
  w_.playback().seekTo(0);
  stopped_ = true;
}

// As the Up and Down keys: the list wraps from its end to its start.
void FmMciMpris::step(int by) {
  const int n = w_.videoList().count();
  if (n < 2) return;
  stopped_ = false;
  // Adding n keeps the sum from going negative: at 0 of 5 files, -1 gives (0 - 1 + 5) % 5 = 4. A
  // negative current() counts as 0.
  w_.selectFile((std::max(w_.videoList().current(), 0) + by + n) % n);
}

void FmMciMpris::next() { step(1); }
void FmMciMpris::previous() { step(-1); }

void FmMciMpris::setPositionUs(qint64 us) {
  const float rate = w_.play.frameRate;
  // The inverse of framesToUs(), clamped in 64 bits before the narrowing to qint32, so a far seek
  // ends at the length.
  w_.playback().seekTo(
      qint32(std::clamp<qint64>(std::llround(double(us) * rate / 1e6), 0, w_.play.length)));
}

void FmMciMpris::setRate(double rate) { w_.playback().setSpeed(mpris::speedOfRate(rate)); }

void FmMciMpris::setVolume(double volume) {
  w_.playback().setVolume(int(std::lround(std::clamp(volume, 0.0, 1.0) * 100)));
}

void FmMciMpris::follow(mpris::Service& service) {
  Playback& pb = w_.playback();
  const auto refresh = [&service] { service.refresh(); };
  // The service is the context object, so these connections end with it and the captured reference
  // is not used afterwards.
  QObject::connect(&pb, &Playback::opened, &service, refresh);
  QObject::connect(&pb, &Playback::stateChanged, &service, refresh);
  QObject::connect(&pb, &Playback::positionChanged, &service, refresh);
  QObject::connect(&pb, &Playback::speedChanged, &service, refresh);
  QObject::connect(&pb, &Playback::volumeChanged, &service, refresh);
  QObject::connect(&pb, &Playback::playModeChanged, &service, refresh);
}

void FmMciMpris::setRepeat(bool on) {
  if (on && !w_.Opt_NEXT[0]->isChecked()) w_.Opt_NEXT[0]->click();
}

void FmMciMpris::setShuffle(bool on) {
  // Shuffle off falls back to the option setRepeat() picks; repeat off changes nothing.
  if (on && !w_.Opt_NEXT[1]->isChecked()) w_.Opt_NEXT[1]->click();
  else if (!on && w_.Opt_NEXT[1]->isChecked()) w_.Opt_NEXT[0]->click();
}

void FmMciMpris::open(const QString& hostPath) {
  const QString path = platform::paths::toWindows(hostPath);
  if (!path.isEmpty() && QFileInfo(hostPath).isFile()) w_.select_new_file(path);
}

void FmMciMpris::raise() {
  w_.showNormal();
  w_.raise();
  w_.activateWindow();
}

void FmMciMpris::quit() { w_.close(); }

}  // namespace player
