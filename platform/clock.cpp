/*
 * Supplies the time and the waits through one replaceable Clock. The free functions look the clock
 * up at each call, so setClock takes effect at once; with none installed they use a RealClock. A
 * FakeClock installs itself when constructed and moves its date and its ticks together.
 */
#include "platform/clock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <ctime>
#include <thread>

namespace platform::clock {
namespace {

class RealClock : public Clock {
 public:
  QDateTime now() override { return QDateTime::currentDateTime(); }

  quint32 tickCount() override {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const quint64 ms = quint64(ts.tv_sec) * 1000u + quint64(ts.tv_nsec) / 1000000u;
    // The cast keeps the low 32 bits, so 4294967300 ms becomes 4; unsigned differences between two
    // counts still come out right across the wrap.
    return quint32(ms);
  }

  void sleepMs(int ms) override {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }

  void waitMs(int ms) override {
    if (ms <= 0) {
      if (QCoreApplication::instance()) QCoreApplication::processEvents();
      return;
    }
    // QEventLoop needs an application object, so without one the thread simply sleeps.
    if (!QCoreApplication::instance()) return sleepMs(ms);
    // A nested loop sleeps in the event dispatcher until an event or the timer comes.
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
  }
};

Clock*& installed() {
  static Clock* c = nullptr;
  return c;
}

}  // namespace

void setClock(Clock* c) { installed() = c; }

Clock& clock() {
  static RealClock real;
  return installed() ? *installed() : real;
}

QDateTime now() { return clock().now(); }
quint32 tickCount() { return clock().tickCount(); }
void sleepMs(int ms) { clock().sleepMs(ms); }
void waitMs(int ms) { clock().waitMs(ms); }

FakeClock::FakeClock(QDateTime start) : now_(std::move(start)) { setClock(this); }

FakeClock::~FakeClock() {
  // A clock installed after this one stays in place.
  if (&clock() == this) setClock(nullptr);
}

void FakeClock::advance(int ms) {
  if (ms <= 0) return;
  now_ = now_.addMSecs(ms);
  ticks_ += quint32(ms);
}

void FakeClock::sleepMs(int ms) {
  pauses.push_back({false, ms});
  advance(ms);
}

void FakeClock::waitMs(int ms) {
  pauses.push_back({true, ms});
  // Runs before time moves, so the handler sees the moment the wait began; a waitMs inside it
  // calls onWait again.
  if (onWait) onWait();
  advance(ms);
}

}  // namespace platform::clock
