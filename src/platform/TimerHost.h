#pragma once
// Numbered window timers. Activities are state machines driven by timers with
// fixed ids; they talk to a TimerHost so that tests can drive them with a
// virtual clock (ManualTimerHost in tests/fakes) instead of real time.

#include <QObject>

#include <functional>
#include <map>

class QTimer;

namespace qm {

class TimerHost {
 public:
  using Handler = std::function<void(int id)>;

  virtual ~TimerHost() = default;

  // Starts the periodic timer id, replacing one of the same id that runs.
  virtual void start(int id, int intervalMs) = 0;
  virtual void stop(int id) = 0;
  virtual bool isRunning(int id) const = 0;
};

// Real timers on the thread that owns the host (the user-interface thread).
class QtTimerHost final : public QObject, public TimerHost {
 public:
  explicit QtTimerHost(Handler handler, QObject* parent = nullptr);
  ~QtTimerHost() override;

  void start(int id, int intervalMs) override;
  void stop(int id) override;
  bool isRunning(int id) const override;

 private:
  Handler handler_;
  std::map<int, QTimer*> timers_;
};

}  // namespace qm
