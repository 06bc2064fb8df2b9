// Holding off the desktop's screen saver while playing: one hold per run of playing, let go
// on stop and at the end, an answer that comes after the stop let go at once, no bus tolerated.
#include "player/parts/ScreenSaverHold.h"

#include <gtest/gtest.h>
#include <vector>

using namespace player;

namespace {

struct FakeBus : InhibitBus {
  struct Log {
    int asked = 0;
    std::vector<quint32> released;
    std::function<void(std::optional<quint32>)> pending;
  };
  explicit FakeBus(Log& events) : log(events) {}
  void inhibit(const QString&, const QString&,
               std::function<void(std::optional<quint32>)> done) override {
    ++log.asked;
    log.pending = std::move(done);
  }
  void uninhibit(quint32 cookie) override { log.released.push_back(cookie); }
  Log& log;
};

TEST(ScreenSaverHold, HeldWhilePlayingAndLetGoOnStopAndAtTheEnd) {
  FakeBus::Log log;
  {
    ScreenSaverHold hold(std::make_unique<FakeBus>(log));
    hold.setPlaying(true);
    hold.setPlaying(true);  // still waiting for the answer: not asked twice
    EXPECT_EQ(log.asked, 1);
    log.pending(7);
    EXPECT_TRUE(hold.held());
    hold.setPlaying(true);
    EXPECT_EQ(log.asked, 1);
    hold.setPlaying(false);
    EXPECT_EQ(log.released, std::vector<quint32>{7});
    EXPECT_FALSE(hold.held());
    hold.setPlaying(true);
    log.pending(8);
  }
  EXPECT_EQ(log.released, (std::vector<quint32>{7, 8}));
}

TEST(ScreenSaverHold, AnAnswerAfterTheStopIsLetGoAtOnce) {
  FakeBus::Log log;
  ScreenSaverHold hold(std::make_unique<FakeBus>(log));
  hold.setPlaying(true);
  hold.setPlaying(false);
  log.pending(3);
  EXPECT_EQ(log.released, std::vector<quint32>{3});
  EXPECT_FALSE(hold.held());
}

TEST(ScreenSaverHold, NoServiceMeansNoHoldAndAskingAgainLater) {
  FakeBus::Log log;
  ScreenSaverHold hold(std::make_unique<FakeBus>(log));
  hold.setPlaying(true);
  log.pending(std::nullopt);
  EXPECT_FALSE(hold.held());
  hold.setPlaying(false);
  EXPECT_TRUE(log.released.empty());
  hold.setPlaying(true);
  EXPECT_EQ(log.asked, 2);
}

TEST(ScreenSaverHold, TheSessionBusWithoutADaemonIsTolerated) {
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
  ScreenSaverHold hold(sessionInhibitBus());
  hold.setPlaying(true);
  EXPECT_FALSE(hold.held());
  hold.setPlaying(false);
}

}  // namespace
