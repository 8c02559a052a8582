#pragma once
// How long a test waits for a real component (libvlc, espeak-ng, WebEngine,
// an X server, a child process) before it gives up. Such waits poll, so a
// quick machine never waits this long; a loaded two-core machine running the
// tests in parallel may need much of it.

#include <QCoreApplication>
#include <QThread>

#include <functional>

namespace qm::test {

inline constexpr int kRealComponentWaitMs = 30000;

// Runs the event loop until done() or the generous deadline; done()'s last
// answer. For tests without QtTest's qWaitFor.
inline bool RunEventsUntil(const std::function<bool()>& done) {
  for (int waited = 0; waited < kRealComponentWaitMs; waited += 20) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (done()) return true;
    QThread::msleep(20);
  }
  return done();
}

}  // namespace qm::test
