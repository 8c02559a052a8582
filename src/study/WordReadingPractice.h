#pragma once
// The word reading practice (朗读): the pupil reads the words of the word
// list one by one to the recogniser; each attempt gets a pronunciation score
// and the run ends with an average in the study log, then starts over. 跳过
// moves on at once; 示范 plays each word's recordings first.
//
// Timers (on its own host): 485 prepares a word (its grammar and, on the
// worker, its vocabulary), 486 waits for the worker and starts the
// recognisers, 487 polls them; 12 and 511 play the model's second
// recording. The 练习 page shows the list on the left and the results on the
// right. User-interface thread only.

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

  // The word list the command reads (the window's).
  std::function<QStringList()> currentWordList;

  const QStringList& readingWords() const { return readingWords_; }
  int readingIndex() const { return readingIndex_; }
  bool demonstration() const { return demonstration_; }
  const PracticeRun& run() const { return run_; }

 private:
  void Stop();
  void PrepareWord();  // 485
  void StartListening();
  void OnAttempt();
  void OnUnusable();
  void ModelSecond();  // 511
  void SetListening(bool on);
  bool PlayerPlaying() const;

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
  PracticeRun run_;
};

}  // namespace qm
