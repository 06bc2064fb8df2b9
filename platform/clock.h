#pragma once
// Time as the programs see it: wall clock, a millisecond tick count and waits. Tests install a
// FakeClock so that waits take no real time and are recorded.
#include <QDateTime>
#include <functional>
#include <vector>

namespace platform::clock {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual QDateTime now() = 0;
  // Milliseconds since an arbitrary start; wraps at 2^32 as the system's tick count does.
  virtual quint32 tickCount() = 0;
  // Blocks the thread; windows of this thread do not repaint meanwhile.
  virtual void sleepMs(int ms) = 0;
  // Handles window events until ms have passed, without spinning; callers must expect
  // re-entry from event handlers.
  virtual void waitMs(int ms) = 0;
};

// Installs a clock (not owned); nullptr restores the real one.
void setClock(Clock* clock);
Clock& clock();

QDateTime now();
quint32 tickCount();
void sleepMs(int ms);
void waitMs(int ms);

// Time stands still until a test sleeps, waits or advances it.
class FakeClock : public Clock {
 public:
  explicit FakeClock(QDateTime start = QDateTime(QDate(2000, 1, 1), QTime(12, 0)));
  ~FakeClock() override;

  QDateTime now() override { return now_; }
  quint32 tickCount() override { return ticks_; }
  void sleepMs(int ms) override;
  void waitMs(int ms) override;
  void advance(int ms);

  struct Pause {
    bool handlesEvents;  // a waitMs, not a sleepMs
    int ms;
  };
  std::vector<Pause> pauses;
  // Runs inside every waitMs, as an event handler would.
  std::function<void()> onWait;

 private:
  QDateTime now_;
  quint32 ticks_ = 0;
};

}  // namespace platform::clock
