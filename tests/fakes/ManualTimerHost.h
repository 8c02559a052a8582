#pragma once
// Timers on a virtual clock: a test advances time and the due timers fire in
// the order they fall due (ties in the order they were started).

#include <QtGlobal>

#include <map>

#include "platform/TimerHost.h"

namespace qm {

class ManualTimerHost final : public TimerHost {
 public:
  explicit ManualTimerHost(Handler handler = {}) : handler_(std::move(handler)) {}

  void setHandler(Handler handler) { handler_ = std::move(handler); }

  void start(int id, int intervalMs) override;
  void stop(int id) override;
  bool isRunning(int id) const override;

  // Moves the clock forward by ms, firing every timer that falls due.
  void advance(qint64 ms);
  qint64 now() const { return now_; }
  // Milliseconds until timer id fires, or -1 when it is not running.
  qint64 dueIn(int id) const;

 private:
  struct Entry {
    qint64 interval;
    qint64 due;
    quint64 order;
  };
  Handler handler_;
  std::map<int, Entry> timers_;
  qint64 now_ = 0;
  quint64 nextOrder_ = 0;
};

}  // namespace qm
