// Waits: the real one handles events without spinning; the fake one records and takes no time.
#include "platform/clock.h"
#include "tests/support/core_app.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>
#include <ctime>

using namespace platform::clock;

namespace {

double cpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

}  // namespace

TEST(RealClock, WaitHandlesEventsAndSleeps) {
  testsupport::coreApp();
  bool handled = false;
  QTimer::singleShot(20, [&] { handled = true; });
  const quint32 before = tickCount();
  const double cpuBefore = cpuSeconds();
  waitMs(300);
  const quint32 elapsed = tickCount() - before;
  EXPECT_TRUE(handled);  // the event handler ran inside the wait
  EXPECT_GE(elapsed, 295u);
  // A spinning wait would use the processor for the whole 300 ms.
  EXPECT_LT(cpuSeconds() - cpuBefore, 0.15);
}

TEST(FakeClock, RecordsWaitsAndAdvances) {
  FakeClock fake(QDateTime(QDate(2024, 5, 1), QTime(23, 59, 59)));
  int handlerRuns = 0;
  fake.onWait = [&] { ++handlerRuns; };
  const quint32 t0 = tickCount();
  sleepMs(500);
  waitMs(1000);
  EXPECT_EQ(tickCount() - t0, 1500u);
  EXPECT_EQ(now(), QDateTime(QDate(2024, 5, 2), QTime(0, 0, 0, 500)));
  ASSERT_EQ(fake.pauses.size(), 2u);
  EXPECT_FALSE(fake.pauses[0].handlesEvents);
  EXPECT_TRUE(fake.pauses[1].handlesEvents);
  EXPECT_EQ(fake.pauses[1].ms, 1000);
  EXPECT_EQ(handlerRuns, 1);
}

TEST(FakeClock, RemovedFakeRestoresTheRealClock) {
  { FakeClock fake; }
  const QDateTime before = QDateTime::currentDateTime();
  EXPECT_GE(now(), before.addSecs(-1));
}
