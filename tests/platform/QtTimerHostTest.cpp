// Real timers on a real event loop, and the executable's folder.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>

#include <functional>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/TimerHost.h"

namespace qm {
namespace {

// Runs the event loop until done() holds or a generous guard expires; the
// guard only keeps a broken timer from hanging the test.
bool ProcessEventsUntil(const std::function<bool()>& done, int guardMs = 10000) {
  // The guard only bounds a timer that never fires; a working timer ends the loop long before it
  // expires.
  QDeadlineTimer guard(guardMs);
  while (!done()) {
    if (guard.hasExpired()) return false;
    // Each pass runs queued events for at most 20 ms, then checks done() again.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// This runs events for a fixed time whatever happens, giving a timer that should be stopped the
// chance to fire anyway.
void ProcessEventsFor(int ms) {
  QDeadlineTimer until(ms);
  while (!until.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(QtTimerHost, PeriodicTimerFiresWithItsId) {
  std::vector<int> fired;
  QtTimerHost host([&](int id) { fired.push_back(id); });
  EXPECT_FALSE(host.isRunning(661));
  host.start(661, 5);
  EXPECT_TRUE(host.isRunning(661));
  // Waiting for three firings shows the timer repeats rather than firing once.
  ASSERT_TRUE(ProcessEventsUntil([&] { return fired.size() >= 3; }));
  for (int id : fired) EXPECT_EQ(id, 661);
  EXPECT_TRUE(host.isRunning(661)) << "periodic until stopped";
}

TEST(QtTimerHost, StopEndsFiring) {
  int count = 0;
  QtTimerHost host([&](int) { ++count; });
  host.start(1006, 5);
  ASSERT_TRUE(ProcessEventsUntil([&] { return count >= 1; }));
  host.stop(1006);
  EXPECT_FALSE(host.isRunning(1006));
  const int atStop = count;
  // If the stopped timer fired during these 100 ms, the count would move past atStop.
  ProcessEventsFor(100);
  EXPECT_EQ(count, atStop);
}

TEST(QtTimerHost, StopInsideTheHandlerMakesAOneShot) {
  int count = 0;
  // The handler is built before the host exists, so it reaches the host through this pointer. The
  // pointer is set before start(), so it is never null when the handler runs.
  QtTimerHost* self = nullptr;
  QtTimerHost host([&](int id) {
    ++count;
    self->stop(id);
  });
  self = &host;
  host.start(1001, 5);
  ASSERT_TRUE(ProcessEventsUntil([&] { return count >= 1; }));
  ProcessEventsFor(100);
  EXPECT_EQ(count, 1);
  EXPECT_FALSE(host.isRunning(1001));
}

TEST(QtTimerHost, StartAgainReplacesTheInterval) {
  int count = 0;
  QtTimerHost host([&](int) { ++count; });
  // With an hour-long first interval, any firing within the guard has to come from the 5 ms
  // restart.
  host.start(1002, 3'600'000);  // an hour: only the restart below can fire
  host.start(1002, 5);
  ASSERT_TRUE(ProcessEventsUntil([&] { return count >= 1; }));
  host.stop(1002);
  host.stop(4242);  // never started
  EXPECT_FALSE(host.isRunning(4242));
}

TEST(ExecutableFolder, IsTheRunningProgramsFolderWithASlash) {
  // /proc/self/exe is the Linux link to the running binary. canonicalFilePath resolves the link to
  // a real path, and returns empty if that fails.
  const QString expected = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
  ASSERT_FALSE(expected.isEmpty());
  // Both sides are canonicalised and given one trailing slash, so a symlinked folder or a missing
  // slash cannot make equal folders compare unequal.
  EXPECT_EQ(QFileInfo(ExecutableFolder()).canonicalFilePath() + u'/', QFileInfo(expected).absolutePath() + u'/');
  EXPECT_TRUE(ExecutableFolder().endsWith(u'/'));
}

}  // namespace
}  // namespace qm
