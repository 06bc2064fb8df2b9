// The play clock and the queue of pictures, without a device: times are given, never waited.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/mci/framequeue.h"
#include "platform/mci/playclock.h"

using platform::mci::FrameQueue;
using platform::mci::PlayClock;
using namespace std::chrono_literals;

namespace {

const PlayClock::Time t0{};

PlayClock clockAt(double fps, int speed = 1000, int dir = 1) {
  PlayClock c;
  c.setFrameRate(fps);
  c.setSpeed(speed, t0);
  c.setDirection(dir);
  return c;
}

TEST(PlayClock, StandsRunsBothWaysAndKeepsItsFrameAcrossSpeedChanges) {
  struct Row {
    int line;
    int speed, dir;
    double from;
    std::chrono::milliseconds after;
    double frame;  // where it stands then
  } rows[] = {
      {__LINE__, 1000, 1, 10, 1000ms, 35},   // 25 a second
      {__LINE__, 2000, 1, 10, 1000ms, 60},   // twice as fast
      {__LINE__, 500, -1, 100, 2000ms, 75},  // back at half speed
      {__LINE__, 1000, 1, 0, 0ms, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    PlayClock c = clockAt(25, r.speed, r.dir);
    c.standAt(r.from);
    EXPECT_FALSE(c.running());
    EXPECT_DOUBLE_EQ(c.frameAt(t0 + 5s), r.from);  // standing, time changes nothing
    c.runFrom(r.from, t0);
    EXPECT_NEAR(c.frameAt(t0 + r.after), r.frame, 1e-9);
  }
  PlayClock c = clockAt(25);
  c.runFrom(0, t0);
  c.setSpeed(2000, t0 + 1s);  // at frame 25, then twice as fast
  EXPECT_NEAR(c.frameAt(t0 + 2s), 75, 1e-9);
  c.standAt(c.frameAt(t0 + 2s));  // paused at 75
  c.setSpeed(1000, t0 + 3s);      // standing: stays
  EXPECT_NEAR(c.frameAt(t0 + 9s), 75, 1e-9);
}

TEST(PlayClock, DueAndLateFollowTheDirectionAndNeverWhileStandingOrUnpaced) {
  PlayClock c = clockAt(25);
  c.runFrom(10, t0);
  EXPECT_EQ(c.due(35, t0), t0 + 1s);
  EXPECT_EQ(c.due(5, t0), t0);  // past: due now
  EXPECT_FALSE(c.late(10, t0 + 40ms));  // one frame behind is not late yet
  EXPECT_TRUE(c.late(10, t0 + 100ms));
  c.setDirection(-1);
  c.runFrom(50, t0);
  EXPECT_EQ(c.due(25, t0), t0 + 1s);
  EXPECT_TRUE(c.late(50, t0 + 100ms));
  EXPECT_FALSE(c.late(40, t0 + 100ms));
  c.standAt(50);
  EXPECT_FALSE(c.late(0, t0 + 10s));
  c.setSpeed(0, t0);
  c.runFrom(0, t0);
  EXPECT_EQ(c.due(1000, t0), t0);  // unpaced: everything at once
  EXPECT_FALSE(c.late(0, t0 + 10s));
}

TEST(PlayClock, FollowsTheSoundWhileItIsHeard) {
  PlayClock c = clockAt(25);
  std::optional<double> heard;
  c.followSound([&] { return heard; });
  c.runFrom(10, t0);
  EXPECT_NEAR(c.frameAt(t0 + 1s), 35, 1e-9);  // nothing heard yet: the system clock
  heard = 20.5;
  EXPECT_DOUBLE_EQ(c.frameAt(t0 + 1s), 20.5);
  EXPECT_EQ(c.due(21, t0 + 1s), t0 + 1s + 20ms);
  c.standAt(30);
  EXPECT_DOUBLE_EQ(c.frameAt(t0 + 1s), 30);  // standing: neither
  c.followSound({});
  c.runFrom(30, t0);
  EXPECT_NEAR(c.frameAt(t0 + 1s), 55, 1e-9);
}

FrameQueue::Picture picture(unsigned serial, int number, bool end = false) {
  return {serial, number, QImage(), end};
}

TEST(FrameQueue, KeepsOrderDropsOlderPlaysAndSaysWhenItWasEmpty) {
  FrameQueue q;
  EXPECT_TRUE(q.push(picture(1, 5)));  // the presenter may be waiting
  EXPECT_FALSE(q.push(picture(1, 6)));
  EXPECT_TRUE(q.hasRoom());
  EXPECT_FALSE(q.hasRoom(2));
  ASSERT_NE(q.next(), nullptr);
  EXPECT_EQ(q.next()->number, 6);
  EXPECT_FALSE(q.dropStale(1));
  EXPECT_EQ(q.pop().number, 5);
  EXPECT_EQ(q.next(), nullptr);
  q.push(picture(2, 9));
  q.push(picture(2, -1, true));
  EXPECT_TRUE(q.dropStale(2));  // what play 1 left
  EXPECT_EQ(q.front().number, 9);
  EXPECT_EQ(q.size(), 2u);
  q.pop();
  EXPECT_TRUE(q.front().end);
  q.clear();
  EXPECT_TRUE(q.empty());
}

TEST(FrameQueue, AWaitForRoomEndsWithRoomOrWhenItsWorkIsOver) {
  std::mutex m;
  std::condition_variable pushed;
  FrameQueue q;
  for (int i = 0; i < int(FrameQueue::kAhead); ++i) q.push(picture(1, i));
  bool over = false, refilled = false;
  bool gotRoom = false, roomWhenOver = true;
  std::thread producer([&] {
    std::unique_lock l(m);
    gotRoom = q.waitForRoom(l, FrameQueue::kAhead, [&] { return over; });  // after the pop
    q.push(picture(1, 99));
    refilled = true;
    pushed.notify_all();
    roomWhenOver = q.waitForRoom(l, FrameQueue::kAhead, [&] { return over; });  // full
  });
  {
    std::unique_lock l(m);
    q.pop();
    pushed.wait(l, [&] { return refilled; });
    EXPECT_FALSE(q.hasRoom());
    over = true;  // as a seek ends the play the producer works for
    q.wakeWaiting();
  }
  producer.join();
  EXPECT_TRUE(gotRoom);
  EXPECT_FALSE(roomWhenOver);
}

}  // namespace
