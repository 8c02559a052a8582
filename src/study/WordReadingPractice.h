#pragma once
// The word reading practice (朗读): the pupil reads the words of the word
// list one by one to the recogniser, which judges how each was said; each
// attempt shows its score and the word's sounds, the wrong ones marked, and
// the run ends with an average in the study log (with each word's score),
// then starts over. 跳过 moves on at once; the ribbon's 示范 plays each
// word's recordings first, the page's 示范 plays the word just judged again.
//
// Timers (on its own host): 485 prepares a word (on the worker, its
// vocabulary), 486 waits for the worker and starts the recogniser, 487
// polls it; 12 and 511 play the model's second recording. The 练习 page
// shows the list on the left and the results on the right. User-interface
// thread only.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "recognition/Evaluation.h"

namespace qm {

class CZAZedIzApp;
class CommandRouter;
class FrameServices;
class ListeningCycle;
class MediaPlayer;
class Random;
class Recognizers;
class TimerHost;
class UserStores;
class VocabularyWriter;

inline constexpr int kCmdWordReading = 32965;      // "朗读"
inline constexpr int kCmdSkipWord = 32919;         // "跳过"
inline constexpr int kCmdDemonstration = 32920;    // "示范"

inline constexpr int kTimerPrepareWord = 485;      // 100 ms: the next word's grammar
inline constexpr int kTimerWordGrammarReady = 486; // 100 ms: the worker is done, listen
inline constexpr int kTimerWordPoll = 487;         // 100 ms: the recognisers' output
inline constexpr int kTimerModelReady = 12;        // once, 500 ms: the model may go on
inline constexpr int kTimerModelSecond = 511;      // 100 ms: the British model next

inline constexpr int kPracticeWordReading = 31;

// What the word reading asks of the 练习 page.
class WordReadingView {
 public:
  virtual ~WordReadingView() = default;
  // The word list on the left, from its top.
  virtual void ShowReadingList(const QString& text) = 0;
  // The next occurrence of word after the last one highlighted, in the
  // warning colour (the last one back to normal); from the seventh word on
  // the list scrolls by a line for each word.
  virtual void HighlightReadingWord(const QString& word, int index) = 0;
  virtual void ResetReadingHighlight() = 0;
  // A line at the end of the results on the right, scrolled into view.
  virtual void AppendResult(const QString& text) = 0;
  // Rich text (JudgedWordsHtml) at the end of the results, then a new line.
  virtual void AppendJudgement(const QString& html) = 0;
  // The page's 示范 button, which plays the judged word again.
  virtual void ShowModelButton(bool shown) = 0;
  // Empties both boxes; the 示范 button goes too.
  virtual void ClearReadingBoxes() = 0;
};

class WordReadingPractice {
 public:
  struct Sources {
    std::function<void(const QString& word, int accent)> playPronunciation;  // 1 American, 2 British
    std::function<bool(const QString& word)> hasBritishRecording;
    std::function<MediaPlayer*()> pronunciationPlayer;
    std::function<QDateTime()> now;
  };

  WordReadingPractice(CZAZedIzApp& app, TimerHost& timers, WordReadingView& view, Random& random,
                      UserStores& stores, Recognizers& recognizers, VocabularyWriter& writer, Sources sources);
  ~WordReadingPractice();

  void Register(CommandRouter& router, FrameServices& frame);
  void OnTimer(int id);

  // 朗读 with the word list as it stands.
  void Toggle(const QStringList& currentWordList);
  void Skip();
  void ToggleDemonstration();
  // The page's 示范: the American recording of the word last judged. What
  // the recogniser hears while it plays, and a moment after, is the model's
  // and not the pupil's: it is let go, neither an attempt nor a failure.
  void PlayModel();

  // The word list the command reads (the window's).
  std::function<QStringList()> currentWordList;

  const QStringList& readingWords() const { return readingWords_; }
  int readingIndex() const { return readingIndex_; }
  bool demonstration() const { return demonstration_; }
  const PracticeRun& run() const { return run_; }
  const QString& judgedWord() const { return judgedWord_; }

  // Polls of quiet after the model has stopped playing before the pupil is
  // heard again: the recogniser ends an utterance only after some silence.
  static constexpr int kModelEchoPolls = 15;

 private:
  void Stop();
  void PrepareWord();  // 485
  void StartListening();
  void OnAttempt(const QString& output);
  void OnUnusable();
  void ModelSecond();  // 511
  void SetListening(bool on);
  bool PlayerPlaying() const;
  // True while what is heard is the model the pupil asked for.
  bool HearingModel();

  CZAZedIzApp& app_;
  TimerHost& timers_;
  WordReadingView& view_;
  Random& random_;
  UserStores& stores_;
  Recognizers& recognizers_;
  VocabularyWriter& writer_;
  Sources sources_;
  FrameServices* frame_ = nullptr;
  std::unique_ptr<ListeningCycle> cycle_;

  QStringList readingWords_;
  int readingIndex_ = 0;
  bool demonstration_ = false;
  bool listening_ = false;
  bool modelReady_ = true;
  QString modelWord_;
  QString judgedWord_;
  int modelEchoPolls_ = 0;
  PracticeRun run_;
};

}  // namespace qm
