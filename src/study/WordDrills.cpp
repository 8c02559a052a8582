/*
 * Runs two word drills over the practice words, which are the current word-list entries that
 * contain no space. In dictation each word is said and the pupil writes answers that are then
 * checked line by line; in typing each word is shown and said, and the answer box is checked as it
 * changes. Each saying plays an American recording and then a British one. armed_ and a 500 ms
 * arming timer gate every step, while 100 ms polls wait for the player to fall silent. The drill
 * mode lives in app_.practiceMode, which the registered commands test, and finished runs are
 * scored on the view and handed to FinishPracticeRun.
 */
#include "study/WordDrills.h"

#include "app/CZAZedIzApp.h"
#include "app/CommandRouter.h"
#include "app/FrameServices.h"
#include "lexicon/UserStores.h"
#include "platform/MediaPlayer.h"
#include "platform/NumberText.h"
#include "platform/Random.h"
#include "platform/TimerHost.h"
#include "study/WordListRules.h"
#include "study/WordReadingPractice.h"

using namespace Qt::StringLiterals;

namespace qm {

namespace {

constexpr int kPollMs = 100;
constexpr int kArmMs = 500;
constexpr int kNextTypingWordMs = 200;
constexpr int kAmerican = 1;
constexpr int kBritish = 2;

const QString kNoWords = u"没有可供练习的词汇"_s;

}  // namespace

// The unit character is removed first, so an item "3次" reaches LeadingInt as "3".
int DictationRepeatsOfItem(const QString& item) { return LeadingInt(QString(item).remove(u'次').trimmed()); }

int DictationIntervalOfItem(const QString& item) {
  // E.g. "5秒" reaches LeadingInt as "5" and becomes 5000 ms.
  return 1000 * LeadingInt(QString(item).remove(u'秒').trimmed());
}

// Compatibility forms first (full-width letters become plain ones), then
// case folding.
bool SameLetters(const QString& a, const QString& b) {
  return a.normalized(QString::NormalizationForm_KC).toCaseFolded() ==
         b.normalized(QString::NormalizationForm_KC).toCaseFolded();
}

QList<bool> CheckedDictationLines(const QStringList& answerLines, const QStringList& words) {
  QList<bool> right;
  // Lines are paired by position up to the shorter list; extra answer lines, or words with no
  // answer line, get no entry.
  for (qsizetype i = 0; i < answerLines.size() && i < words.size(); ++i)
    right.append(SameLetters(answerLines[i].trimmed(), words[i].trimmed()));
  return right;
}

// Character by character, so that a position is the box's own.
QList<int> TypingMismatches(const QString& typed, const QString& expected) {
  QList<int> positions;
  // Only positions that both strings have are compared, so extra typed characters are not counted.
  // E.g. "hallo" against "hello" gives [1].
  for (qsizetype p = 0; p < typed.size() && p < expected.size(); ++p)
    if (!SameLetters(QString(typed[p]), QString(expected[p]))) positions.append(int(p));
  return positions;
}

QString DictationScoreText(int words, int correct) {
  if (words <= 0) return {};
  // Integer percentage: e.g. 7 right out of 9 gives 77. There is no text when there are no words,
  // which also avoids a division by zero.
  return u"听写得分：%1分（共%2题，对%3题）"_s.arg(correct * 100 / words).arg(words).arg(correct);
}

QString TypingScoreText(int words, int errors) {
  if (words <= 0) return {};
  // E.g. 10 words with 5 errors gives 1000 / 15 = 66.
  return u"打字得分：%1分（共%2个单词，打错%3次）"_s.arg(words * 100 / (words + errors)).arg(words).arg(errors);
}

QString WordPracticeHint(bool haveWords) {
  const QString buttons = u"点击「开始」开始单词听写，点击「打字」开始打字练习，点击「朗读」开始单词朗读。"_s;
  if (haveWords) return buttons;
  return u"请先在「选词语」中写下要练习的单词。\n"_s + buttons;
}

WordDrills::WordDrills(CZAZedIzApp& app, TimerHost& timers, WordDrillView& view, Random& random,
                       UserStores& stores, Sources sources)
    : app_(app), timers_(timers), view_(view), random_(random), stores_(stores), sources_(std::move(sources)) {
  if (!sources_.now) sources_.now = [] { return QDateTime::currentDateTime(); };
}

void WordDrills::Register(CommandRouter& router, FrameServices& frame) {
  // frame_ stays null until this runs, and until then the drills skip stopping other practice.
  frame_ = &frame;
  router.setTextCommand(kCmdDictationRepeats, [this](const QString& item) { SetRepeats(item); });
  router.setTextCommand(kCmdDictationInterval, [this](const QString& item) { SetInterval(item); });
  // The last function given with each command tests app_.practiceMode, and for the pause command
  // also paused_.
  router.setCommand(kCmdDictationStart, [this] { StartOrEndDictation(); }, {},
                    [this] { return app_.practiceMode == kPracticeDictation; });
  router.setCommand(kCmdDictationPause, [this] { TogglePause(); }, {},
                    [this] { return app_.practiceMode == kPracticeDictation && paused_; });
  router.setCommand(kCmdDictationCheck, [this] { CheckDictation(); }, {},
                    [this] { return app_.practiceMode == kPracticeDictationChecked; });
  router.setCommand(kCmdTyping, [this] { ToggleTyping(); }, {},
                    [this] { return app_.practiceMode == kPracticeTyping; });
  // A stopped dictation holds: its timers end and the pause stays on until
  // the next run starts.
  frame.practiceStops[kPracticeDictation] = [this] {
    paused_ = true;
    timers_.stop(kTimerSecondRecording);
    timers_.stop(kTimerDictationSaid);
    timers_.stop(kTimerDictationNext);
    app_.practiceMode = 0;
    UpdateHint();
  };
  frame.practiceStops[kPracticeTyping] = [this] {
    timers_.stop(kTimerSecondRecording);
    timers_.stop(kTimerNextTypingWord);
    app_.practiceMode = 0;
    UpdateHint();
  };
}

void WordDrills::OnTimer(int id) {
  // The arming and next-typing-word timers are one-shots, stopped when they fire; the other three
  // are polls that keep firing until their handlers stop them.
  switch (id) {
    case kTimerPronunciationArmed:
      timers_.stop(id);
      armed_ = true;
      break;
    case kTimerSecondRecording:
      SecondRecording();
      break;
    case kTimerDictationSaid:
      DictationSaid();
      break;
    case kTimerDictationNext:
      DictationNext();
      break;
    case kTimerNextTypingWord:
      timers_.stop(id);
      NextTypingWord();
      break;
    default:
      break;
  }
}

void WordDrills::FollowWordList(const QStringList& currentWordList) {
  // Practice words are rebuilt only when the list changes, so the order a run gave practiceWords_
  // survives repeated calls with the same list.
  if (currentWordList != followedList_) {
    followedList_ = currentWordList;
    practiceWords_.clear();
    for (const QString& entry : currentWordList)
      if (!entry.contains(u' ')) practiceWords_.append(entry);
  }
  UpdateHint();
}

void WordDrills::UpdateHint() {
  const int mode = app_.practiceMode;
  const bool drillRuns = mode == kPracticeDictation || mode == kPracticeTyping || mode == kPracticeWordReading;
  view_.ShowHint(drillRuns ? QString() : WordPracticeHint(!practiceWords_.isEmpty()));
}

// Both are settings of the pupil's (the combos show them at start-up).
void WordDrills::SetRepeats(const QString& item) { app_.settings.dictationPlays = DictationRepeatsOfItem(item); }

void WordDrills::SetInterval(const QString& item) { app_.settings.dictationIntervalMs = DictationIntervalOfItem(item); }

int WordDrills::repeats() const { return app_.settings.dictationPlays; }

int WordDrills::intervalMs() const { return app_.settings.dictationIntervalMs; }

// When it returns true, it has already shown the no-words notice.
bool WordDrills::NoWords() {
  if (!practiceWords_.isEmpty()) return false;
  app_.channel.ShowNotice(1, kNoWords, 3);
  return true;
}

bool WordDrills::PlayerPlaying() const {
  MediaPlayer* player = sources_.pronunciationPlayer ? sources_.pronunciationPlayer() : nullptr;
  return player && player->IsPlaying();
}

void WordDrills::SayWord(const QString& word) {
  currentWord_ = word.trimmed();
  if (sources_.playPronunciation) sources_.playPronunciation(currentWord_, kAmerican);
  // armed_ stays false for kArmMs after each playback starts, so the polls do not take a player
  // that has not begun yet for one that has finished.
  armed_ = false;
  timers_.start(kTimerPronunciationArmed, kArmMs);
  timers_.start(kTimerSecondRecording, kPollMs);
}

void WordDrills::SecondRecording() {
  // Waits until the first recording has stopped and the arming time has passed, then plays the
  // British recording once and re-arms.
  if (PlayerPlaying() || !armed_) return;
  timers_.stop(kTimerSecondRecording);
  armed_ = false;
  timers_.start(kTimerPronunciationArmed, kArmMs);
  if (sources_.playPronunciation) sources_.playPronunciation(currentWord_, kBritish);
}

// --- Dictation ---------------------------------------------------------------------

void WordDrills::StartOrEndDictation() {
  if (NoWords()) return;
  if (app_.practiceMode == kPracticeDictation) {
    app_.practiceMode = 0;
    EndDictationRun();
    CheckDictation();
    return;
  }
  if (frame_) frame_->StopPractice();  // also ends a word recording
  QStringList recorded;
  for (const QString& word : practiceWords_)
    if (!sources_.hasBritishRecording || sources_.hasBritishRecording(word)) recorded.append(word);
  // Without one recorded word there is nothing to dictate; the list stays
  // for typing, which needs no recording.
  if (recorded.isEmpty()) {
    app_.channel.ShowNotice(1, kNoWords, 3);
    return;
  }
  // From here practiceWords_ holds only the recorded words, until FollowWordList receives a
  // different list.
  practiceWords_ = PlaceInSlots(recorded, random_);
  app_.practiceMode = kPracticeDictation;
  run_.Start(sources_.now());
  StartDictationRun();
  UpdateHint();
}

void WordDrills::StartDictationRun() {
  wordIndex_ = 0;
  paused_ = false;
  repeatsDone_ = 0;
  view_.SetWordBoxReadOnly(true);
  view_.SetWordText({});
  view_.SetAnswerText({});
  view_.ShowScore({});
  SayWord(practiceWords_[0]);
  timers_.start(kTimerDictationSaid, kPollMs);
}

void WordDrills::DictationSaid() {
  // Each dictation poll waits for the arming time, an unpaused run and a silent player.
  if (!armed_ || paused_ || PlayerPlaying()) return;
  timers_.stop(kTimerDictationSaid);
  ++repeatsDone_;
  // E.g. with 2 plays and a 3000 ms interval, the first saying is followed by a 3-second wait and
  // a second saying, and the next word comes 100 ms after that; with 1 play or fewer, each word is
  // said once.
  if (repeatsDone_ < repeats()) {
    timers_.start(kTimerDictationNext, intervalMs());
    return;
  }
  ++wordIndex_;
  repeatsDone_ = 0;
  if (wordIndex_ < practiceWords_.size()) {
    app_.channel.SetStatusText(u"第%1句/共%2句"_s.arg(wordIndex_ + 1).arg(practiceWords_.size()));
    timers_.start(kTimerDictationNext, kPollMs);
    return;
  }
  EndDictationRun();
}

void WordDrills::DictationNext() {
  if (!armed_ || paused_ || PlayerPlaying()) return;
  timers_.stop(kTimerDictationNext);
  SayWord(practiceWords_.value(wordIndex_));
  timers_.start(kTimerDictationSaid, kPollMs);
}

void WordDrills::EndDictationRun() {
  timers_.stop(kTimerDictationSaid);
  timers_.stop(kTimerDictationNext);
  app_.practiceMode = 0;
  view_.SetWordBoxReadOnly(true);
  QString list;
  for (qsizetype i = 0; i < practiceWords_.size(); ++i) list += u"%1: "_s.arg(i + 1) + practiceWords_[i] + u'\n';
  view_.SetWordText(list);
  UpdateHint();
}

void WordDrills::TogglePause() {
  // Only the polls read paused_, so the recordings of the current word still finish and the pause
  // holds the following step.
  if (app_.practiceMode == kPracticeDictation) paused_ = !paused_;
}

void WordDrills::CheckDictation() {
  if (NoWords()) return;
  // A second press only leaves the checked mode; this code leaves the marks on the view as they
  // are.
  if (app_.practiceMode == kPracticeDictationChecked) {
    app_.practiceMode = 0;
    return;
  }
  if (app_.practiceMode == kPracticeDictation) {
    // StartOrEndDictation sets the mode to 0 before it calls back here, so that second call goes
    // on to the check.
    StartOrEndDictation();  // ends the run, and checks
    return;
  }
  if (view_.AnswerText().trimmed().isEmpty()) {
    app_.channel.ShowNotice(1, u"您没有写下任何内容"_s, 3);
    return;
  }
  if (frame_) frame_->StopPractice();
  app_.practiceMode = kPracticeDictationChecked;
  view_.ResetFormats();
  dictationCorrect_ = 0;
  const QList<bool> right = CheckedDictationLines(view_.AnswerLines(), practiceWords_);
  for (qsizetype i = 0; i < right.size(); ++i) {
    if (right[i]) ++dictationCorrect_;
    view_.MarkAnswerLine(int(i), right[i]);
  }
  const int words = int(practiceWords_.size());
  const int correct = dictationCorrect_;
  view_.ShowScore(DictationScoreText(words, correct));
  // words is at least 1 here, because NoWords returned false.
  FinishRun([words, correct](const PracticeRun& run) {
    return u"【听写】共%1题，对%2题，得%3分，"_s.arg(words).arg(correct).arg(correct * 100 / words) + u"用时:"_s +
           ElapsedText(run.PracticeStartTime, run.PracticeEndTime) + u"。"_s;
  });
  view_.MoveAnswerCaretToStart();
}

void WordDrills::FinishRun(const std::function<QString(const PracticeRun&)>& summary) {
  FinishPracticeRun(run_, int(practiceWords_.size()), sources_.now(), summary, stores_);
}

void WordDrills::OnAnswerPressed(int line, int column) {
  if (app_.practiceMode != kPracticeDictationChecked) return;
  // A press in column 0 or on a line with no word does nothing; otherwise the word for that line
  // is shown and said again.
  if (line < 0 || line >= practiceWords_.size() || column <= 0) return;
  view_.ShowInWordBox(u"%1: "_s.arg(line + 1) + practiceWords_[line]);
  SayWord(practiceWords_[line]);
}

// --- Typing ----------------------------------------------------------------------

void WordDrills::ToggleTyping() {
  if (NoWords()) return;
  if (app_.practiceMode == kPracticeTyping) {
    timers_.stop(kTimerNextTypingWord);
    app_.practiceMode = 0;
    view_.SetWordBoxReadOnly(false);
    view_.SetWordText({});
    view_.SetAnswerText({});
    UpdateHint();
    return;
  }
  StartTyping();
  UpdateHint();
}

void WordDrills::StartTyping() {
  // A running word reading gives way, and so does a dictation: its words
  // would go on being said over the typing.
  if (app_.practiceMode == 31 && frame_) {
    frame_->StopPractice();
    view_.SetWordText({});
    view_.SetAnswerText({});
  }
  if (app_.practiceMode == kPracticeDictation && frame_) frame_->StopPractice();
  app_.practiceMode = kPracticeTyping;
  run_.Start(sources_.now());
  typingErrors_ = 0;
  roundStartErrors_ = 0;
  view_.ShowScore({});
  // Each typing start reorders the list again through PlaceInSlots with random_, and the error
  // counts start from zero.
  practiceWords_ = PlaceInSlots(practiceWords_, random_);
  wordIndex_ = 0;
  view_.SetWordBoxReadOnly(true);
  view_.SetAnswerText({});
  view_.FocusAnswer();
  SayWord(practiceWords_[0]);
  ShowTypingWord();
}

void WordDrills::ShowTypingWord() {
  const QString word = practiceWords_.value(wordIndex_);
  const QString prefix = sources_.infoPrefix ? sources_.infoPrefix() : QString();
  const QString info = sources_.wordInfoText ? sources_.wordInfoText(word) : QString();
  view_.SetWordText(prefix + word + u'\n' + word + u':' + info);
}

void WordDrills::OnAnswerTextChanged() {
  if (app_.practiceMode != kPracticeTyping || practiceWords_.isEmpty()) return;
  if (wordIndex_ < 0 || wordIndex_ >= practiceWords_.size()) wordIndex_ = 0;
  const QString& expected = practiceWords_[wordIndex_];
  const QString typed = view_.AnswerText().trimmed();
  const QList<int> wrong = TypingMismatches(typed, expected);
  // Mismatches are counted again on every change, so a wrong character left in place adds to
  // typingErrors_ at each later keystroke: typing "x" and then "xa" for "cat" counts 2.
  typingErrors_ += int(wrong.size());
  // The last wrong character stays selected: the next key replaces it.
  for (int position : wrong) view_.SelectAnswerCharacter(position);
  if (typed.size() == expected.size() && wrong.isEmpty()) timers_.start(kTimerNextTypingWord, kNextTypingWordMs);
}

void WordDrills::NextTypingWord() {
  if (app_.practiceMode != kPracticeTyping || practiceWords_.isEmpty()) return;  // stopped meanwhile
  ++wordIndex_;
  // After the last word, the round is scored, the index wraps to 0, and typing goes on in the same
  // order.
  if (wordIndex_ >= practiceWords_.size()) {
    app_.channel.ShowNotice(3, u"已经完成打字练习"_s, 3);
    wordIndex_ = 0;
    const int words = int(practiceWords_.size());
    const int errors = typingErrors_;
    // Every round is scored on the page; only the first reaches the log.
    view_.ShowScore(TypingScoreText(words, typingErrors_ - roundStartErrors_));
    roundStartErrors_ = typingErrors_;
    FinishRun([words, errors](const PracticeRun& run) {
      return u"【打字】共%1题，得:%2分，"_s.arg(words).arg(words * 100 / (words + errors)) + u"用时:"_s +
             ElapsedText(run.PracticeStartTime, run.PracticeEndTime) + u"。"_s;
    });
  }
  SayWord(practiceWords_[wordIndex_]);
  ShowTypingWord();
  view_.SetAnswerText({});
  view_.FocusAnswer();
}

}  // namespace qm
