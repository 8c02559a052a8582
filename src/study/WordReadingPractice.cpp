/*
 * Runs the word reading practice. Toggle filters the window's word list, shows it and starts timer
 * 485. PrepareWord hands the current word to the vocabulary writer and the listening cycle, whose
 * handlers call back into StartListening, OnAttempt and OnUnusable, or stop the practice. Each
 * attempt advances readingIndex_ and restarts 485, so the words follow one another until the end.
 * There the run is finished and the list begins again at its first word. The demonstration model
 * shares the recogniser's poll timer 487: modelEchoPolls_ makes those polls drop the recogniser's
 * output while a recording plays and for a while after it.
 */
#include "study/WordReadingPractice.h"

#include "app/CZAZedIzApp.h"
#include "app/CommandRouter.h"
#include "app/FrameServices.h"
#include "platform/MediaPlayer.h"
#include "platform/TimerHost.h"
#include "recognition/ListeningCycle.h"
#include "recognition/RecognizerOutput.h"
#include "recognition/Recognizers.h"
#include "recognition/SpokenJudgement.h"
#include "recognition/VocabularyWriter.h"
#include "study/WordListRules.h"

using namespace Qt::StringLiterals;

namespace qm {

namespace {

// Period of the preparing and model-second timers. With kModelEchoPolls at 100 ms per poll, the
// quiet after a model lasts about 15 × 100 ms = 1.5 s.
constexpr int kPollMs = 100;
// The delay before ModelSecond may start the British recording, so that PlayerPlaying is not asked
// before the American one has begun to play.
constexpr int kModelArmMs = 500;
// Accent codes passed to playPronunciation, as Sources lists them.
constexpr int kAmerican = 1;
constexpr int kBritish = 2;

}  // namespace

WordReadingPractice::WordReadingPractice(CZAZedIzApp& app, TimerHost& timers, WordReadingView& view, Random& random,
                                         UserStores& stores, Recognizers& recognizers, VocabularyWriter& writer,
                                         Sources sources)
    : app_(app),
      timers_(timers),
      view_(view),
      random_(random),
      stores_(stores),
      recognizers_(recognizers),
      writer_(writer),
      sources_(std::move(sources)) {
  // Callers may leave now empty; the run's start and finish times then come from the system clock.
  if (!sources_.now) sources_.now = [] { return QDateTime::currentDateTime(); };
  // The cycle reports back only through these handlers, and each captures this; the cycle is owned
  // through cycle_ and dies with the practice, so the captured pointer stays valid.
  ListeningCycle::Handlers handlers;
  handlers.started = [this] { StartListening(); };
  handlers.attempt = [this](const QString& output) { OnAttempt(output); };
  handlers.unusable = [this] { OnUnusable(); };
  handlers.recognizerStopped = [this] {
    app_.channel.ShowNotice(1, u"语音识别程序无法运行，朗读练习已停止。"_s, 5);
    // frame_ is null until Register, so a recogniser failure before then only shows the notice.
    if (frame_) frame_->StopPractice();
  };
  // Timers 486 and 487 belong to the cycle; OnTimer forwards them to it.
  cycle_ = std::make_unique<ListeningCycle>(
      timers_, recognizers_, app_.TaskIdle, ListeningCycle::TimerIds{kTimerWordGrammarReady, kTimerWordPoll},
      ListeningCycle::Options{.scorePronunciation = true, .wordReading = true, .listenOnReady = false},
      std::move(handlers));
}

WordReadingPractice::~WordReadingPractice() = default;

void WordReadingPractice::Register(CommandRouter& router, FrameServices& frame) {
  frame_ = &frame;
  // The command reads as checked only while practiceMode is this practice's. When the practice is
  // not running, an unset currentWordList gives an empty list, which Toggle refuses with a notice.
  router.setCommand(kCmdWordReading, [this] { Toggle(currentWordList ? currentWordList() : QStringList()); }, {},
                    [this] { return app_.practiceMode == kPracticeWordReading; });
  router.setCommand(kCmdSkipWord, [this] { Skip(); });
  router.setCommand(kCmdDemonstration, [this] { ToggleDemonstration(); }, {}, [this] { return demonstration_; });
  // Stop is private; the frame reaches it only through this entry.
  frame.practiceStops[kPracticeWordReading] = [this] { Stop(); };
}

void WordReadingPractice::OnTimer(int id) {
  switch (id) {
    case kTimerPrepareWord:
      // The timer is left running when TaskIdle is not 1, so PrepareWord is retried every 100 ms
      // until the worker is idle; PrepareWord itself stops it.
      if (app_.TaskIdle.load() == 1) PrepareWord();
      break;
    case kTimerWordPoll:
      // The first poll after a word is prepared turns the listening display on.
      if (!listening_) SetListening(true);
      // While the model is heard, the cycle never sees this poll, and the output is cleared so
      // that no later poll reads it either.
      if (HearingModel()) {
        recognizers_.VocabularyOutput.clear();
        break;
      }
      cycle_->OnTimer(id);
      break;
    case kTimerModelReady:
      // Single shot: stopping it on its first tick sets modelReady_ once, which lets ModelSecond
      // go ahead.
      timers_.stop(id);
      modelReady_ = true;
      break;
    case kTimerModelSecond:
      ModelSecond();
      break;
    default:
      // Timer 486 and any other id go to the cycle unchanged.
      cycle_->OnTimer(id);
      break;
  }
}

void WordReadingPractice::SetListening(bool on) {
  listening_ = on;
  // listening_ is kept even without a frame; only the display depends on the frame.
  if (frame_ && frame_->setListeningState) frame_->setListeningState(on);
}

bool WordReadingPractice::PlayerPlaying() const {
  // An unset pronunciationPlayer, or one that returns null, counts as not playing, so ModelSecond
  // and HearingModel then go on without waiting.
  MediaPlayer* player = sources_.pronunciationPlayer ? sources_.pronunciationPlayer() : nullptr;
  return player && player->IsPlaying();
}

void WordReadingPractice::Toggle(const QStringList& currentWordList) {
  // Stopping is never refused, not even while a word's vocabulary is written.
  if (app_.practiceMode == kPracticeWordReading) {
    if (frame_) frame_->StopPractice();
    view_.ClearReadingBoxes();
    return;
  }
  // Starting is refused while TaskIdle is 0; stopping, above, is not.
  if (app_.TaskIdle.load() == 0) {
    app_.channel.ShowNotice(1, u"有任务在进行中"_s, 5);
    return;
  }
  if (currentWordList.isEmpty()) {
    app_.channel.ShowNotice(1, u"没有可供练习的词汇"_s, 3);
    return;
  }
  // A failing microphone check ends the start here without a notice of its own.
  if (frame_ && frame_->checkMicrophone && !frame_->checkMicrophone()) return;

  QStringList recorded;
  // Each word is trimmed and blanks are dropped; when hasBritishRecording is set, words without a
  // British recording are dropped too. Duplicates go after trimming, so {" cat", "cat", ""} gives
  // {"cat"}.
  for (const QString& word : currentWordList)
    if (!word.trimmed().isEmpty() && (!sources_.hasBritishRecording || sources_.hasBritishRecording(word)))
      recorded.append(word.trimmed());
  recorded.removeDuplicates();
  // Without one word to read the run would have nothing to show.
  if (recorded.isEmpty()) {
    app_.channel.ShowNotice(1, u"没有可供练习的词汇"_s, 3);
    return;
  }
  if (frame_) frame_->StopPractice();  // another practice gives way
  cycle_->Stop();
  timers_.stop(kTimerPrepareWord);
  // Attempts, index, judged word and echo count are reset, so PlayModel has nothing to replay
  // until the first judged attempt.
  app_.recognitionAttempts = 0;
  readingIndex_ = 0;
  recognizers_.StopRecognizers();
  app_.practiceMode = kPracticeWordReading;
  run_.Start(sources_.now());
  judgedWord_.clear();
  modelEchoPolls_ = 0;
  // The monitor starts once; the level shows "准备中..." until the first poll.
  SetListening(true);
  view_.ClearReadingBoxes();
  readingWords_ = PlaceInSlots(recorded, random_);
  QString list;
  // For {"cat", "dog"} this shows "1: cat\n2: dog\n"; each number is one more than the word's
  // readingIndex_.
  for (qsizetype i = 0; i < readingWords_.size(); ++i) list += u"%1: "_s.arg(i + 1) + readingWords_[i] + u'\n';
  view_.ShowReadingList(list);
  // The display is turned off again before the first word; the first 487 poll turns it back on.
  SetListening(false);
  // The first word goes through the same TaskIdle check on timer 485 as every later word.
  timers_.start(kTimerPrepareWord, kPollMs);
}

void WordReadingPractice::PrepareWord() {
  // Stopping 485 makes each start of it a single preparation; OnAttempt restarts it for the next
  // word.
  if (listening_) SetListening(false);
  timers_.stop(kTimerPrepareWord);
  cycle_->Stop();
  // Past the last word, the run is recorded with the list's word count and the practice falls
  // through to prepare the first word again.
  if (readingIndex_ >= readingWords_.size()) {
    readingIndex_ = 0;
    view_.ResetReadingHighlight();
    app_.channel.ShowNotice(3, kNoticeReadingFinished, 3);
    const int words = int(readingWords_.size());
    FinishPracticeRun(run_, words, sources_.now(), [words](const PracticeRun& run) { return WordReadingSummary(words, run); },
                      stores_);
  }
  // value() gives an empty string out of range; Toggle never starts with an empty list, and the
  // index was just wrapped, so it is in range here.
  const QString target = readingWords_.value(readingIndex_);
  writer_.SetSingleTarget(target);
  writer_.SentenceIndex = 0;
  app_.recognitionAttempts = 0;
  // The lambda the cycle runs to write the vocabulary holds only the writer, not this.
  VocabularyWriter* writer = &writer_;
  cycle_->Prepare([writer] { writer->WriteSentenceVocabulary(); });
}

void WordReadingPractice::StartListening() {
  // Called by the cycle once listening starts; readingIndex_ still names the word being waited
  // for.
  const QString word = readingWords_.value(readingIndex_);
  view_.HighlightReadingWord(word, readingIndex_);
  // Without demonstration the pupil is heard at once. With it, both recordings play first and
  // HearingModel drops what the recogniser hears meanwhile.
  if (!demonstration_ || !sources_.playPronunciation) return;
  modelWord_ = word;
  sources_.playPronunciation(word, kAmerican);
  // The model comes from the loudspeaker: the recogniser hears it too, and
  // takes it for the pupil reading the word right.
  modelEchoPolls_ = kModelEchoPolls;
  modelReady_ = false;
  timers_.start(kTimerModelReady, kModelArmMs);
  timers_.start(kTimerModelSecond, kPollMs);
}

void WordReadingPractice::ModelSecond() {
  // Runs every 100 ms and waits until the 500 ms arm delay has passed and the American recording
  // has stopped; then it plays the British one once.
  if (PlayerPlaying() || !modelReady_) return;
  timers_.stop(kTimerModelSecond);
  if (!sources_.playPronunciation) return;
  sources_.playPronunciation(modelWord_, kBritish);
  // Restarting the count covers the British recording; HearingModel keeps the count at full while
  // the player plays.
  modelEchoPolls_ = kModelEchoPolls;
}

// The vocabulary holds the word alone, so a hit is the word: the recogniser
// refuses every other sound. Only the skip command's stand-in has no
// judgement.
void WordReadingPractice::OnAttempt(const QString& output) {
  // The word is taken before readingIndex_ moves on; the next 485 tick prepares the following
  // word, or ends the run after the last.
  const QString word = readingWords_.value(readingIndex_);
  ++readingIndex_;
  timers_.start(kTimerPrepareWord, kPollMs);
  const SpokenJudgement judgement = ParseSpokenJudgement(ParseRecognizerOutput(output, app_.paths.asrResultFile));
  const WordReadingResult result = JudgeWordReading(judgement);
  view_.AppendResult(result.line + u'\n');
  // Points add to the run total even for an attempt that yields no judged words.
  run_.ReadingScoreTotal += result.points;
  if (!judgement.words.isEmpty()) {
    view_.AppendJudgement(JudgedWordsHtml(judgement));
    // Every judged word of the attempt is kept with its score for the run's log entry.
    for (const JudgedWord& judged : judgement.words) run_.WordScores.append({judged.text, judged.score});
    judgedWord_ = word;
    view_.ShowModelButton(true);
  }
  SetListening(false);
}

void WordReadingPractice::OnUnusable() {
  view_.AppendResult(kWordReadingFailedLine);
  // The third in a row moves on: the next poll takes the word as said.
  if (CountUnusableWordReading(app_.recognitionAttempts))
    recognizers_.VocabularyOutput.set(QLatin1StringView(kSkipAttemptText));
}

void WordReadingPractice::Skip() {
  modelEchoPolls_ = 0;  // the skip is no echo of the model
  // With modelEchoPolls_ at zero, the next 487 poll passes this text to the cycle instead of
  // clearing it.
  recognizers_.VocabularyOutput.set(QLatin1StringView(kSkipAttemptText));
  app_.recognitionAttempts = 10;
}

void WordReadingPractice::ToggleDemonstration() { demonstration_ = !demonstration_; }

void WordReadingPractice::PlayModel() {
  // Nothing plays before a judged attempt, or after a new Toggle has cleared judgedWord_.
  if (judgedWord_.isEmpty() || !sources_.playPronunciation) return;
  sources_.playPronunciation(judgedWord_, kAmerican);
  modelEchoPolls_ = kModelEchoPolls;
}

bool WordReadingPractice::HearingModel() {
  // Example: a model stops playing with 15 polls left; the next 15 polls each drop the output and
  // count from 15 down to 0, and the 16th is heard. Any poll that finds the player playing again
  // restores 15.
  if (modelEchoPolls_ <= 0) return false;
  if (PlayerPlaying())
    modelEchoPolls_ = kModelEchoPolls;
  else
    --modelEchoPolls_;
  return true;
}

void WordReadingPractice::Stop() {
  cycle_->Stop();
  // Only this class's own timers are stopped here; 486 and 487 are left to cycle_->Stop().
  for (int id : {kTimerPrepareWord, kTimerModelReady, kTimerModelSecond}) timers_.stop(id);
  // listening_ is set directly, so the frame's listening display is not told.
  listening_ = false;
  modelEchoPolls_ = 0;
  view_.ShowModelButton(false);
  // With practiceMode at 0 the reading command reads as off again, and the next Toggle starts a
  // new run.
  app_.practiceMode = 0;
}

}  // namespace qm
