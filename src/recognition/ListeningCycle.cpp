/*
 * Drives one mode's listening through two timer ids on a shared TimerHost. Prepare runs the
 * vocabulary writer on a worker thread and starts the ready timer. The ready timer waits for the
 * shared taskIdle flag to reach 1, then starts the recogniser and the poll timer. Each poll reads
 * Recognizers::VocabularyOutput and reports a hit, an unusable attempt or a stopped recogniser
 * through the mode's handlers.
 */
#include "recognition/ListeningCycle.h"

#include "platform/TimerHost.h"
#include "recognition/Recognizers.h"
#include "recognition/VocabularyWriter.h"

using namespace Qt::StringLiterals;

namespace qm {

namespace {

constexpr int kIntervalMs = 100;

}  // namespace

ListeningCycle::ListeningCycle(TimerHost& timers, Recognizers& recognizers, std::atomic<int>& taskIdle,
                               TimerIds ids, Options options, Handlers handlers)
    : timers_(timers),
      recognizers_(recognizers),
      taskIdle_(taskIdle),
      ids_(ids),
      options_(options),
      handlers_(std::move(handlers)) {}

ListeningCycle::~ListeningCycle() {
  // The timers are stopped before the join so that no tick reaches a half-destroyed cycle.
  // Destroying a still-joinable std::thread would terminate the program.
  Stop();
  joinWorker();
}

void ListeningCycle::joinWorker() {
  if (worker_.joinable()) worker_.join();
}

void ListeningCycle::Prepare(std::function<void()> writeVocabulary) {
  // Stopping the poll keeps a tick from the previous target from reading output during
  // preparation.
  timers_.stop(ids_.poll);
  // Assigning to a still-joinable std::thread terminates the program, so the previous worker must
  // be finished first.
  joinWorker();
  if (writeVocabulary) worker_ = StartVocabularyWorker(taskIdle_, std::move(writeVocabulary));
  timers_.start(ids_.ready, kIntervalMs);
}

void ListeningCycle::ListenAgain() { timers_.start(ids_.poll, kIntervalMs); }

void ListeningCycle::Stop() {
  timers_.stop(ids_.ready);
  timers_.stop(ids_.poll);
}

bool ListeningCycle::OnTimer(int id) {
  if (id == ids_.ready) {
    onReady();
    return true;
  }
  if (id == ids_.poll) {
    onPoll();
    return true;
  }
  return false;
}

void ListeningCycle::onReady() {
  // The check repeats every 100 ms until the worker sets taskIdle to 1.
  if (taskIdle_.load() != 1) return;
  timers_.stop(ids_.ready);
  joinWorker();  // it has set TaskIdle as its last step
  if (options_.listenOnReady && handlers_.setListeningState) handlers_.setListeningState(true);
  timers_.start(ids_.poll, kIntervalMs);
  recognizers_.StartRecognizer(options_.scorePronunciation);
  if (handlers_.started) handlers_.started();
}

void ListeningCycle::onPoll() {
  RecognizerOutput& vocabulary = recognizers_.VocabularyOutput;
  const QString vocabularyMarker = QLatin1StringView(kVocabularyMarker);
  const QString errorMarker = QLatin1StringView(kErrorMarker);
  // In word reading, an error line anywhere in the buffered output holds back the hit.
  const bool hit = vocabulary.contains(vocabularyMarker) && !(options_.wordReading && vocabulary.contains(errorMarker));
  if (hit) {
    // The poll stops before the handler runs, so the handler can call ListenAgain or Prepare
    // without a tick in between.
    timers_.stop(ids_.poll);
    const QString taken = vocabulary.take();
    if (handlers_.attempt) handlers_.attempt(taken);
    return;
  }
  if (vocabulary.contains(QLatin1StringView(kNothingRecognizedMarker))) {
    // Clearing the buffer keeps the same marker from firing on every later tick.
    vocabulary.clear();
    if (handlers_.unusable) handlers_.unusable();
    return;
  }
  if (!recognizers_.VocabularyListening()) {
    timers_.stop(ids_.poll);
    if (handlers_.recognizerStopped) handlers_.recognizerStopped();
  }
}

}  // namespace qm
