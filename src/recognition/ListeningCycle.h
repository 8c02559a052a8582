#pragma once
// The listening cycle every speaking practice runs on two of its own timers:
// prepare the target's vocabulary, wait for the vocabulary worker (ready
// timer), start the recogniser, then poll its output every 100 ms until the
// pupil has said something (a hit), said nothing usable, or the recogniser
// has given up. The recogniser keeps running between attempts; the mode
// decides after each hit whether to listen again or to move on. A mode that
// scores pronunciation has the recogniser judge each hit on the hit's own
// line, so there is one listener and nothing to wait for after a hit.

#include <QString>

#include <atomic>
#include <functional>
#include <thread>

namespace qm {

class Recognizers;
class TimerHost;

class ListeningCycle {
 public:
  struct TimerIds {
    int ready = 0;
    int poll = 0;
  };
  struct Options {
    // Pronunciation modes have the recogniser judge how each hit was said
    // (it is given the words of the entries).
    bool scorePronunciation = false;
    // Word reading: a hit must not come with an error line.
    bool wordReading = false;
    // Most modes turn listening on when the recognisers start; some do it
    // themselves on their next tick.
    bool listenOnReady = true;
  };
  struct Handlers {
    std::function<void(bool on)> setListeningState;
    // The recognisers have just been started for the prepared target.
    std::function<void()> started;
    // A hit: the vocabulary output as it was taken (it is cleared).
    std::function<void(const QString& vocabularyOutput)> attempt;
    // Nothing usable; the poll goes on.
    std::function<void()> unusable;
    // The vocabulary listener could not start or has ended; polling stops.
    std::function<void()> recognizerStopped;
  };

  ListeningCycle(TimerHost& timers, Recognizers& recognizers, std::atomic<int>& taskIdle, TimerIds ids,
                 Options options, Handlers handlers);
  ~ListeningCycle();
  ListeningCycle(const ListeningCycle&) = delete;
  ListeningCycle& operator=(const ListeningCycle&) = delete;

  // Step 1: writeVocabulary runs on the worker (TaskIdle 0 until it is
  // done) and the ready timer waits.
  // Without a writer the ready timer waits only for TaskIdle.
  void Prepare(std::function<void()> writeVocabulary = {});
  // Polls again on the same target after an evaluation.
  void ListenAgain();
  // Stops the two timers (the mode's stop ends the recognisers).
  void Stop();

  // The mode hands its timer ticks over; true when the id was the cycle's.
  bool OnTimer(int id);

 private:
  void onReady();
  void onPoll();
  void joinWorker();

  TimerHost& timers_;
  Recognizers& recognizers_;
  std::atomic<int>& taskIdle_;
  TimerIds ids_;
  Options options_;
  Handlers handlers_;
  std::thread worker_;
};

}  // namespace qm
