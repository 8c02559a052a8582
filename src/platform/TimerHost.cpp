/*
 * Keeps one QTimer per id, made at that id's first start and never removed, so stop only halts it.
 * Every timeout passes its id to the single handler.
 */
#include "platform/TimerHost.h"

#include <QTimer>

namespace qm {

QtTimerHost::QtTimerHost(Handler handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler)) {}

QtTimerHost::~QtTimerHost() = default;  // the timers are children of this object

void QtTimerHost::start(int id, int intervalMs) {
  QTimer*& timer = timers_[id];
  if (!timer) {
    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this, id] {
      if (handler_) handler_(id);
    });
  }
  // A negative interval runs as 0, a timer that fires whenever the event loop is idle.
  timer->start(intervalMs < 0 ? 0 : intervalMs);
}

void QtTimerHost::stop(int id) {
  auto it = timers_.find(id);
  if (it != timers_.end()) it->second->stop();
}

bool QtTimerHost::isRunning(int id) const {
  auto it = timers_.find(id);
  return it != timers_.end() && it->second->isActive();
}

}  // namespace qm
