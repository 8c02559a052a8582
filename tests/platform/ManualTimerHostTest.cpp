// The virtual-clock timer host that activity tests drive.

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "ManualTimerHost.h"

namespace qm {
namespace {

using Firing = std::pair<qint64, int>;  // (virtual time, timer id)

// The fixture logs every firing as a (virtual time, id) pair. A test can add behaviour through
// onFire_, which runs after the pair is logged, so a handler that stops or restarts timers still
// has its own firing recorded.
class ManualTimerHostTest : public ::testing::Test {
 protected:
  ManualTimerHostTest() {
    // host_.now() is read inside the handler, so the logged time is the moment the timer fell due
    // during advance(), not the time advance() was asked to reach.
    host_.setHandler([this](int id) {
      fired_.emplace_back(host_.now(), id);
      if (onFire_) onFire_(id);
    });
  }

  ManualTimerHost host_;
  std::vector<Firing> fired_;
  std::function<void(int)> onFire_;
};

// Timers 661 and 1006 repeat every 100 and fire at 100, 200 and 300; timer 1001 fires at 300. At a
// shared time the order is the order of the start() calls, so at 300 timer 1001 comes before 661
// and 1006.
TEST_F(ManualTimerHostTest, DueTimersFireInTimeOrderThenStartOrder) {
  host_.start(1001, 300);
  host_.start(661, 100);
  host_.start(1006, 100);
  host_.advance(300);
  const std::vector<Firing> expected = {{100, 661}, {100, 1006}, {200, 661}, {200, 1006},
                                        {300, 1001}, {300, 661}, {300, 1006}};
  EXPECT_EQ(fired_, expected);
  EXPECT_EQ(host_.now(), 300);
}

TEST_F(ManualTimerHostTest, PeriodicTimerReArmsAndClockStopsAtTheTarget) {
  host_.start(301, 300);
  // Stopping at 299 leaves the timer 1 ms short of its first firing, which dueIn reports as 1.
  host_.advance(299);
  EXPECT_TRUE(fired_.empty());
  EXPECT_EQ(host_.dueIn(301), 1);
  // The clock goes from 299 to 1299, with firings at 300, 600, 900 and 1200. It stops at the
  // target rather than at the last firing, so the next due time of 1500 is 201 away.
  host_.advance(1000);
  EXPECT_EQ(fired_, (std::vector<Firing>{{300, 301}, {600, 301}, {900, 301}, {1200, 301}}));
  EXPECT_EQ(host_.now(), 1299);
  EXPECT_EQ(host_.dueIn(301), 201);
  EXPECT_TRUE(host_.isRunning(301));
}

TEST_F(ManualTimerHostTest, StartingAgainReplacesTheRunningTimer) {
  host_.start(5, 100);
  host_.advance(50);
  // Starting again counts from the current time, 50, so the earlier due time of 100 is dropped.
  host_.start(5, 100);  // now due at 150, not 100
  host_.advance(60);
  EXPECT_TRUE(fired_.empty());
  host_.advance(40);
  EXPECT_EQ(fired_, (std::vector<Firing>{{150, 5}}));
}

TEST_F(ManualTimerHostTest, StopInsideTheHandlerMakesAOneShot) {
  // Stopping a timer from its own handler turns it into a one-shot. A stopped timer reports dueIn
  // as -1.
  onFire_ = [this](int id) { host_.stop(id); };
  host_.start(1001, 300);
  host_.advance(5000);
  EXPECT_EQ(fired_, (std::vector<Firing>{{300, 1001}}));
  EXPECT_FALSE(host_.isRunning(1001));
  EXPECT_EQ(host_.dueIn(1001), -1);
}

TEST_F(ManualTimerHostTest, HandlerMayStopAnotherDueTimer) {
  // Both fall due at 100; the first one stops the second before it fires.
  onFire_ = [this](int id) {
    // Timer 2 is due at the same moment, yet it never fires, so the host must check that a timer
    // is still running just before it calls its handler.
    if (id == 1) host_.stop(2);
  };
  host_.start(1, 100);
  host_.start(2, 100);
  host_.advance(100);
  EXPECT_EQ(fired_, (std::vector<Firing>{{100, 1}}));
}

TEST_F(ManualTimerHostTest, RestartInsideTheHandlerChainsTimers) {
  // The start-up chain: 1001 once after 300 ms arms 1002 once after 1000 ms.
  onFire_ = [this](int id) {
    host_.stop(id);
    // Timer 1002 is armed at virtual time 300, so it falls due at 300 + 1000 = 1300.
    if (id == 1001) host_.start(1002, 1000);
  };
  host_.start(1001, 300);
  host_.advance(5000);
  EXPECT_EQ(fired_, (std::vector<Firing>{{300, 1001}, {1300, 1002}}));
}

TEST_F(ManualTimerHostTest, RestartWithANewIntervalInsideTheHandler) {
  onFire_ = [this](int id) {
    // Only the firing at 100 re-arms the timer, with 250. It then fires at 350 and 600, and its
    // next due time, 850, lies past the target of 700.
    if (host_.now() == 100) host_.start(id, 250);
  };
  host_.start(7, 100);
  host_.advance(700);
  EXPECT_EQ(fired_, (std::vector<Firing>{{100, 7}, {350, 7}, {600, 7}}));
}

TEST_F(ManualTimerHostTest, ZeroIntervalStillAdvances) {
  // Per the expected firings, an interval of 0 fires once per millisecond instead of repeating
  // forever at the same time.
  host_.start(9, 0);
  host_.advance(3);
  EXPECT_EQ(fired_, (std::vector<Firing>{{1, 9}, {2, 9}, {3, 9}}));
}

TEST_F(ManualTimerHostTest, StopOfAnUnknownTimerIsHarmless) {
  host_.stop(42);
  EXPECT_FALSE(host_.isRunning(42));
  host_.advance(100);
  EXPECT_TRUE(fired_.empty());
}

}  // namespace
}  // namespace qm
