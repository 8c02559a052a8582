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
  Stop();
  joinWorker();
}

void ListeningCycle::joinWorker() {
  if (worker_.joinable()) worker_.join();
}

void ListeningCycle::Prepare(std::function<void()> writeVocabulary) {
  timers_.stop(ids_.poll);
  joinWorker();
  if (writeVocabulary) worker_ = StartVocabularyWorker(taskIdle_, std::move(writeVocabulary));
  timers_.start(ids_.ready, kIntervalMs);
}

void ListeningCycle::ListenAgain() {
  phonemeWaits_ = 0;
  timers_.start(ids_.poll, kIntervalMs);
}

void ListeningCycle::Stop() {
  timers_.stop(ids_.ready);
  timers_.stop(ids_.poll);
  phonemeWaits_ = 0;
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
  if (taskIdle_.load() != 1) return;
  timers_.stop(ids_.ready);
  joinWorker();  // it has set TaskIdle as its last step
  if (options_.listenOnReady && handlers_.setListeningState) handlers_.setListeningState(true);
  phonemeWaits_ = 0;
  timers_.start(ids_.poll, kIntervalMs);
  recognizers_.StartRecognizer();
  if (options_.scorePronunciation) recognizers_.StartPhonemeRecognizer();
  if (handlers_.started) handlers_.started();
}

// The two listeners hear the same sound but finish it apart: the phoneme
// line may come a little after the vocabulary hit.
bool ListeningCycle::phonemeOutputSettled() const {
  const QString text = recognizers_.PhonemeOutput.text();
  if (text.contains(QLatin1StringView(kErrorMarker)) || text.contains(QLatin1StringView(kNothingRecognizedMarker)))
    return true;
  for (QStringView line : QStringView(text).split(u'\n'))
    if (line.trimmed().startsWith(u"sil"_s)) return true;
  return !recognizers_.PhonemeListening();
}

void ListeningCycle::onPoll() {
  RecognizerOutput& vocabulary = recognizers_.VocabularyOutput;
  const QString vocabularyMarker = QLatin1StringView(kVocabularyMarker);
  const QString errorMarker = QLatin1StringView(kErrorMarker);
  const bool hit = vocabulary.contains(vocabularyMarker) && !(options_.wordReading && vocabulary.contains(errorMarker));
  if (hit) {
    if (options_.scorePronunciation && !phonemeOutputSettled() && phonemeWaits_ < kPhonemeWaitPolls) {
      ++phonemeWaits_;
      return;
    }
    timers_.stop(ids_.poll);
    phonemeWaits_ = 0;
    const QString taken = vocabulary.take();
    if (handlers_.attempt) handlers_.attempt(taken);
    return;
  }
  if (vocabulary.contains(QLatin1StringView(kNothingRecognizedMarker)) ||
      recognizers_.PhonemeOutput.contains(errorMarker)) {
    vocabulary.clear();
    if (options_.wordReading) recognizers_.PhonemeOutput.clear();
    if (handlers_.unusable) handlers_.unusable();
    return;
  }
  if (!recognizers_.VocabularyListening()) {
    timers_.stop(ids_.poll);
    if (handlers_.recognizerStopped) handlers_.recognizerStopped();
  }
}

}  // namespace qm
