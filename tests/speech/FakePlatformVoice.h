#pragma once
// A speech engine for tests of the voices' logic: it lists the voices a test
// gives it and "speaks" each request until the test lets it finish or the
// request is cut off. Every wait has a deadline, so a fault fails a test
// instead of hanging it.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "Waits.h"
#include "speech/PlatformVoice.h"

namespace qm::test {

class FakePlatformVoice final : public PlatformVoice {
 public:
  struct Spoken {
    VoiceRequest request;
    bool cutOff = false;  // ended by a cut-off rather than said to the end
  };

  bool Create() override {
    ++creates;
    return createWorks;
  }
  std::optional<std::vector<VoiceToken>> EnumerateVoices() override { return voices; }
  bool SoundDeviceMissing() const override { return deviceMissing; }

  void Speak(const VoiceRequest& request, const std::atomic<bool>& cutOff) override {
    std::unique_lock lock(mutex_);
    started_.push_back(request);
    changed_.notify_all();
    // Speaks until the test lets one utterance finish or the cut-off comes;
    // the cut-off is an atomic, so it is looked at every millisecond.
    while (finishPermits_ == 0 && !cutOff) changed_.wait_for(lock, std::chrono::milliseconds(1));
    const bool wasCut = finishPermits_ == 0;
    if (!wasCut) --finishPermits_;
    ended_.push_back({request, wasCut});
    changed_.notify_all();
  }

  // Lets the utterance in progress (or the next one) be said to the end.
  void FinishOne() {
    std::lock_guard lock(mutex_);
    ++finishPermits_;
    changed_.notify_all();
  }

  // Waits until count utterances have started / ended; false on time-out.
  bool WaitStarted(size_t count) { return WaitFor([&] { return started_.size() >= count; }); }
  bool WaitEnded(size_t count) { return WaitFor([&] { return ended_.size() >= count; }); }

  std::vector<VoiceRequest> started() const {
    std::lock_guard lock(mutex_);
    return started_;
  }
  std::vector<Spoken> ended() const {
    std::lock_guard lock(mutex_);
    return ended_;
  }

  bool createWorks = true;
  bool deviceMissing = false;
  int creates = 0;
  std::optional<std::vector<VoiceToken>> voices = std::vector<VoiceToken>{};

 private:
  template <typename Done>
  bool WaitFor(Done done) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(test::kRealComponentWaitMs), done);
  }

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<VoiceRequest> started_;
  std::vector<Spoken> ended_;
  int finishPermits_ = 0;
};

}  // namespace qm::test
