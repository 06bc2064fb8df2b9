// The arguments of the media controls' methods and properties, on any values the desktop can
// send: every command reaches the player within its bounds (rate 0.01 to 10, volume 0 to 1,
// positions within the video) or not at all, and only a local file is ever opened.
#include "player/mpris/Mpris.h"
#include "tests/fuzz/fuzz_support.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QMetaObject>
#include <QVariant>
#include <cmath>
#include <cstring>

using namespace player::mpris;
using fuzz::check;

namespace {

// A player that holds plain state and puts the checks in its setters: a value the service lets
// through out of bounds aborts the run there. The state is public so that the input can also
// change the video directly.
class Player : public Target {
 public:
  State s;
  Player() {
    s.status = Status::Paused;
    s.lengthUs = 60'000'000;
    s.canPlay = s.canSeek = s.canGoNext = s.canGoPrevious = true;
    s.title = QStringLiteral("clip.avi");
    s.url = QStringLiteral("file:///clip.avi");
  }
  State state() override { return s; }
  void play() override { s.status = Status::Playing; }
  void pause() override { s.status = Status::Paused; }
  void playPause() override { s.status = s.status == Status::Playing ? Status::Paused : Status::Playing; }
  // Stopping is held as paused at the start; this player has no separate stopped status.
  void stop() override { s.status = Status::Paused, s.positionUs = 0; }
  void next() override {}
  void previous() override {}
  void setPositionUs(qint64 us) override {
    // The bound is the length at the time of the call, which earlier steps may have changed from
    // the initial 60'000'000.
    check(us >= 0 && us <= s.lengthUs, "a position within the video", QString::number(us));
    s.positionUs = us;
  }
  void setRate(double rate) override {
    check(std::isfinite(rate) && rate >= kMinimumRate && rate <= kMaximumRate, "a rate within bounds",
          QString::number(rate));
    s.rate = rate;
  }
  void setVolume(double volume) override {
    check(std::isfinite(volume) && volume >= 0 && volume <= 1, "a volume within 0 and 1", QString::number(volume));
    s.volume = volume;
  }
  void setRepeat(bool on) override { s.repeat = on; }
  void setShuffle(bool on) override { s.shuffle = on; }
  void open(const QString& hostPath) override {
    check(hostPath.startsWith(QLatin1Char('/')), "only an absolute local path is opened", hostPath);
  }
  void raise() override {}
  void quit() override {}
};

// Reads values off the input.
struct Input {
  // p and left move together, so p + left stays the end of the input.
  const uint8_t* p;
  size_t left;
  template <typename T>
  T take() {
    // Starts as zero, so a value cut short by the end of the input keeps zero in its remaining
    // bytes, and an exhausted input gives zero.
    T v{};
    const size_t n = std::min(left, sizeof v);
    std::memcpy(&v, p, n);
    p += n;
    left -= n;
    return v;
  }
  QString text() {
    // min takes left by reference and so sees it after take() has used the length byte. With 4
    // bytes left and a length byte of 10, n is 3; a copy of left made beforehand would give 4 and
    // read past the end.
    const size_t n = std::min(left, size_t(take<uint8_t>()));
    const QString s = QString::fromUtf8(reinterpret_cast<const char*>(p), qsizetype(n));
    p += n;
    left -= n;
    return s;
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Static, so that one application serves all runs.
  static QCoreApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Player player;
  // Declared after player, so it is destroyed first, while its target still exists.
  Service service(player);
  QDBusAbstractAdaptor* control = nullptr;
  // Picks the adaptor by its Rate property, so the class behind it need not be known here.
  for (QDBusAbstractAdaptor* a : service.findChildren<QDBusAbstractAdaptor*>())
    if (a->metaObject()->indexOfProperty("Rate") >= 0) control = a;
  check(control != nullptr, "the player's adaptor is there");
  Input in{data, size};
  // Each step takes at least its command byte, so the loop ends with the input or after 32 steps.
  // A command byte of 13 gives 13 % 9 = 4, a Seek.
  for (int step = 0; step < 32 && in.left > 0; ++step) {
    switch (in.take<uint8_t>() % 9) {
      case 0: control->setProperty("Rate", in.take<double>()); break;
      case 1: control->setProperty("Volume", in.take<double>()); break;
      case 2: control->setProperty("LoopStatus", in.text()); break;
      case 3: control->setProperty("Shuffle", bool(in.take<uint8_t>() & 1)); break;
      case 4: QMetaObject::invokeMethod(control, "Seek", Q_ARG(qlonglong, in.take<qlonglong>())); break;
      case 5: {
        const bool same = in.take<uint8_t>() & 1;
        // Read in its own statement, so the track's bytes come before the position's. The
        // service's own track id lets the input get past a track comparison that random text would
        // rarely match.
        const QString track = same ? service.trackId() : in.text();
        QMetaObject::invokeMethod(control, "SetPosition", Q_ARG(QDBusObjectPath, QDBusObjectPath(track)),
                                  Q_ARG(qlonglong, in.take<qlonglong>()));
        break;
      }
      case 6: QMetaObject::invokeMethod(control, "OpenUri", Q_ARG(QString, in.text())); break;
      case 7: player.s.lengthUs = in.take<qint64>(); break;  // the video changes under the desktop
      case 8: player.s.positionUs = in.take<qint64>(); break;
    }
    // Cases 7 and 8 store raw numbers. The length is raised to 0 first, because std::clamp needs
    // its lower bound not above its upper one; then a position of 9 in a video cut to 5 becomes 5.
    if (player.s.lengthUs < 0) player.s.lengthUs = 0;
    player.s.positionUs = std::clamp(player.s.positionUs, qint64(0), player.s.lengthUs);
    // Comes after the clamping, so the service is refreshed on a consistent state.
    service.refresh();
  }
  return 0;
}
