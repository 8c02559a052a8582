/*
 * Runs random sentence reading: up to ten lesson sentences are offered in the sentence box and
 * written to the recogniser's vocabulary, and a ListeningCycle listens for the pupil. A sentence
 * it hears is judged, highlighted and played from the lesson SentenceRepeatCount times. The next
 * offer then starts at the sentence after it, wrapping to the first, so the practice walks through
 * the lesson. Toggle starts it, Offer and OnAttempt alternate through the cycle's handlers,
 * PlayPoll drives the plays on kTimerRandomPlay, and Stop ends it.
 */
#include "practice/RandomSentenceReading.h"

#include "app/CZAZedIzApp.h"
#include "app/CommandRouter.h"
#include "app/FrameServices.h"
#include "platform/MediaPlayer.h"
#include "platform/NumberText.h"
#include "platform/TimerHost.h"
#include "practice/SentencePane.h"
#include "recognition/Evaluation.h"
#include "recognition/ListeningCycle.h"
#include "recognition/RecognizerOutput.h"
#include "recognition/Recognizers.h"
#include "recognition/SpokenJudgement.h"
#include "recognition/TargetText.h"
#include "recognition/VocabularyWriter.h"

using namespace Qt::StringLiterals;

namespace qm {

namespace {

constexpr int kPollMs = 100;
constexpr quint32 kRecognizedColour = 0xff00cd00;  // the information notices' green

}  // namespace

// Takes the start and nine more, each n / 9 further on and wrapping past the end, and skips texts
// already offered regardless of case. With n = 20 and start 5 it gives 5, 7, … 19, 1, 3. With
// fewer than nine sentences the step is 0, so only the start is offered.
QStringList OfferedSentences(const QStringList& sentences, int start) {
  const int n = int(sentences.size());
  QStringList offered;
  if (n == 0) return offered;
  const int step = n / 9;
  // A start outside the list begins at sentence 0.
  int index = start >= n || start < 0 ? 0 : start;
  offered.append(sentences[index]);
  for (int k = 0; k < 9; ++k) {
    index += step;
    if (index >= n) index -= n;
    if (!offered.contains(sentences[index], Qt::CaseInsensitive)) offered.append(sentences[index]);
  }
  return offered;
}

RandomSentenceReading::RandomSentenceReading(CZAZedIzApp& app, SentencePane& pane, FrameServices& frame,
                                             Recognizers& recognizers, VocabularyWriter& writer)
    : app_(app), pane_(pane), frame_(frame), recognizers_(recognizers), writer_(writer) {
  ListeningCycle::Handlers handlers;
  handlers.setListeningState = [this](bool on) {
    if (frame_.setListeningState) frame_.setListeningState(on);
  };
  handlers.attempt = [this](const QString& output) { OnAttempt(output); };
  handlers.unusable = [this] { app_.channel.ShowNotice(1, kNoticeUnrecognized, 3); };
  // A recogniser that cannot run ends the practice instead of listening on.
  handlers.recognizerStopped = [this] {
    app_.channel.ShowNotice(1, u"语音识别程序无法运行，随机朗读已停止。"_s, 5);
    frame_.StopPractice();
  };
  // The cycle runs the ready and poll timers, and OnTimer passes their ids on to it.
  cycle_ = std::make_unique<ListeningCycle>(pane_.timers(), recognizers_, app_.TaskIdle,
                                            ListeningCycle::TimerIds{kTimerRandomReady, kTimerRandomPoll},
                                            ListeningCycle::Options{.scorePronunciation = true},
                                            std::move(handlers));
}

RandomSentenceReading::~RandomSentenceReading() = default;

void RandomSentenceReading::Register(CommandRouter& router) {
  router.setCommand(kCmdRandomReading, [this] { Toggle(); }, {},
                    [this] { return app_.practiceMode == kPracticeRandomReading; });
  router.setTextCommand(kCmdSentenceRepeats, [this](const QString& item) { SetRepeats(item); });
  frame_.practiceStops[kPracticeRandomReading] = [this] { Stop(); };
}

bool RandomSentenceReading::OnTimer(int id) {
  if (id == kTimerRandomPlay) {
    PlayPoll();
    return true;
  }
  // Every id except the play timer goes to the cycle, which reports whether the id was one of its
  // own.
  return cycle_->OnTimer(id);
}

void RandomSentenceReading::SetRepeats(const QString& item) {
  // "3次" loses its 次, is trimmed, and gives 3.
  pane_.SentenceRepeatCount = LeadingInt(QString(item).remove(u'次').trimmed());
}

void RandomSentenceReading::Toggle() {
  // Stopping is never refused, not even while the next offer is written.
  if (app_.practiceMode == kPracticeRandomReading) {
    frame_.StopPractice();
    return;
  }
  // TaskIdle at 0 means another task is running, so a start is refused; a stop above never is.
  if (app_.TaskIdle.load() == 0) {
    app_.channel.ShowNotice(1, u"有任务在进行中"_s, 5);
    return;
  }
  if (app_.playScript.sentences.fgnSentences.isEmpty()) {
    app_.channel.ShowNotice(1, u"没有可供练习的句子"_s, 3);
    return;
  }
  if (frame_.checkMicrophone && !frame_.checkMicrophone()) return;
  // Any other practice is stopped before this mode is set.
  frame_.StopPractice();
  app_.practiceMode = kPracticeRandomReading;
  readingStart_ = 0;
  if (frame_.setListeningState) frame_.setListeningState(false);
  Offer();
}

// The next ten in the sentence box and, on the worker, in the vocabulary.
void RandomSentenceReading::Offer() {
  const QStringList offered = OfferedSentences(app_.playScript.sentences.fgnSentences, readingStart_);
  // RawTargets keeps each text as shown, while VocabularyList keeps the form the recogniser gets,
  // with numbers spelled out when the text holds a digit.
  writer_.VocabularyList.clear();
  writer_.RawTargets.clear();
  writer_.NormalizedTargets.clear();
  QString list;
  for (qsizetype k = 0; k < offered.size(); ++k) {
    writer_.RawTargets.append(offered[k]);
    writer_.VocabularyList.append(ContainsDigit(offered[k]) ? SpellOutNumbers(offered[k]) : offered[k]);
    // Box lines read "1. text", numbered from 1 in offer order.
    list += u"%1. "_s.arg(k + 1) + offered[k] + u'\n';
  }
  pane_.view().SetSentenceBoxText(list);
  pane_.highlightStart = pane_.highlightEnd = 0;
  // The prepare step captures the writer, not this, and writes the vocabulary of this offer.
  VocabularyWriter* writer = &writer_;
  cycle_->Prepare([writer] { writer->WritePreparedVocabulary(); });
}

// After a sentence that is not offered or not in the lesson the pupil tries
// again on the same ten, instead of a run that waits for ever.
void RandomSentenceReading::ListenAgain() {
  if (frame_.setListeningState) frame_.setListeningState(true);
  cycle_->ListenAgain();
}

// Only a sentence of the present offer is taken: the recogniser hears
// nothing else, and an entry that is not the offer's (an older offer's, say)
// is no sentence read.
void RandomSentenceReading::OnAttempt(const QString& output) {
  const QString line = ParseRecognizerOutput(output, app_.paths.asrResultFile);
  const int index = MatchTarget(line, writer_.NormalizedTargets);
  // No match, or an index outside RawTargets, counts as inaccurate, and the same ten are heard
  // again.
  if (index < 0 || index >= writer_.RawTargets.size()) {
    app_.channel.ShowNotice(1, kNoticeInaccurate, 3);
    ListenAgain();
    return;
  }
  const QString said = writer_.RawTargets[index];
  pane_.HighlightSentenceLine(RecognizedSentenceLine(index, writer_.RawTargets), kRecognizedColour);
  const SpokenJudgement judgement = ParseSpokenJudgement(line);
  pane_.view().AppendResult({{JudgeWordReading(judgement).line + u'\n', true}});
  if (!judgement.words.isEmpty()) pane_.view().AppendResultHtml(JudgedWordsHtml(judgement));
  if (frame_.setListeningState) frame_.setListeningState(false);
  const ScriptSentences& sentences = app_.playScript.sentences;
  // The sentence is looked up by its exact text, and the model button shows only when it is in the
  // lesson and there is a player.
  found_ = int(sentences.fgnSentences.indexOf(said));
  pane_.view().ShowModelButton(found_ >= 0 && pane_.player());
  if (found_ < 0) {
    app_.channel.ShowNotice(1, kNoticeRecognitionFailed, 3);
    ListenAgain();
    return;
  }
  readingStart_ = found_;
  playCount_ = 0;
  sentenceStart_ = sentences.sentenceStarts.value(found_);
  sentenceEnd_ = sentences.sentenceEnds.value(found_);
  MediaPlayer* player = pane_.player();
  if (!player) {
    // Nothing to play it on: the next ten follow at once.
    playCount_ = pane_.SentenceRepeatCount;
    sentenceEnd_ = 0;
  } else {
    PlayFrom(*player, qint32(sentenceStart_));
  }
  pane_.timers().start(kTimerRandomPlay, kPollMs);
}

void RandomSentenceReading::PlayModel() {
  MediaPlayer* player = pane_.player();
  if (app_.practiceMode != kPracticeRandomReading || found_ < 0 || !player) return;
  // The recogniser is stopped while the model plays.
  cycle_->Stop();
  if (frame_.setListeningState) frame_.setListeningState(false);
  // One play (in place of any repeats still to come); then the offer is
  // written again and the recogniser restarts.
  playCount_ = pane_.SentenceRepeatCount - 1;
  // With 3 repeats the count starts at 2, so PlayPoll's increment to 3 ends after one play and
  // offers from the sentence after this one.
  PlayFrom(*player, qint32(sentenceStart_));
  pane_.timers().start(kTimerRandomPlay, kPollMs);
}

void RandomSentenceReading::PlayPoll() {
  MediaPlayer* player = pane_.player();
  // The lesson's last sentence may end with the medium, before its end.
  if (player && !PlayedTo(*player, sentenceEnd_)) return;
  ++playCount_;
  // Counts below the repeat count replay the sentence; a repeat count of 1 or less gives one play.
  if (player && playCount_ < pane_.SentenceRepeatCount) {
    PlayFrom(*player, qint32(sentenceStart_));
    return;
  }
  pane_.timers().stop(kTimerRandomPlay);
  if (player && player->IsPlaying()) player->Pause();
  const int n = int(app_.playScript.sentences.fgnSentences.size());
  // Wraps to the first sentence after the last: with 30 sentences, found_ 29 gives 0.
  readingStart_ = found_ + 1 >= n ? 0 : found_ + 1;
  Offer();
}

void RandomSentenceReading::Stop() {
  cycle_->Stop();
  pane_.timers().stop(kTimerRandomPlay);
  pane_.ResetSentencePane();
  pane_.view().ShowModelButton(false);
  // found_ at -1 makes PlayModel refuse until a sentence is heard again.
  found_ = -1;
  app_.practiceMode = 0;
}

}  // namespace qm
