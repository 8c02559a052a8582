#include "ManualTimerHost.h"

#include <algorithm>

namespace qm {

void ManualTimerHost::start(int id, int intervalMs) {
  // A zero interval would fire forever at one instant.
  const qint64 interval = std::max(1, intervalMs);
  timers_[id] = Entry{interval, now_ + interval, nextOrder_++};
}

void ManualTimerHost::stop(int id) { timers_.erase(id); }

bool ManualTimerHost::isRunning(int id) const { return timers_.count(id) != 0; }

qint64 ManualTimerHost::dueIn(int id) const {
  auto it = timers_.find(id);
  return it == timers_.end() ? -1 : it->second.due - now_;
}

void ManualTimerHost::advance(qint64 ms) {
  const qint64 target = now_ + ms;
  for (;;) {
    auto next = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
      if (next == timers_.end() || it->second.due < next->second.due ||
          (it->second.due == next->second.due && it->second.order < next->second.order))
        next = it;
    }
    if (next == timers_.end() || next->second.due > target) break;
    const int id = next->first;
    now_ = next->second.due;
    // Re-arm before the handler runs, so that a stop or restart inside it wins.
    next->second.due += next->second.interval;
    next->second.order = nextOrder_++;
    if (handler_) handler_(id);
  }
  now_ = target;
}

}  // namespace qm
