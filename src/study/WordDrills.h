#pragma once
// The two keyboard drills of the 练习 page on the words of the word list.
// Dictation: each word said a set number of times with a pause between, in
// its American then British recording; the pupil writes the words one per
// line, and 核对 marks every line right or wrong and scores the run.
// Typing: a word shown with its information and said; every wrong
// character counted; a correctly typed word moves on to the next.
//
// Everything runs on the page's timers, polling the pronunciation player;
// the page only shows. User-interface thread only.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "recognition/Evaluation.h"

namespace qm {

class CZAZedIzApp;
class CommandRouter;
class FrameServices;
class MediaPlayer;
class Random;
class TimerHost;
class UserStores;

// Ribbon commands of "单词听写练习" and "打字练习".
inline constexpr int kCmdDictationRepeats = 32954;   // "次数" combo: "3次"
inline constexpr int kCmdDictationInterval = 32953;  // "间隔" combo: "2秒"
inline constexpr int kCmdDictationStart = 32774;     // "开始"
inline constexpr int kCmdDictationPause = 32957;     // "暂停"
inline constexpr int kCmdDictationCheck = 32792;     // "核对"
inline constexpr int kCmdTyping = 32955;             // "打字"

// Timers on the page's host.
inline constexpr int kTimerPronunciationArmed = 12;  // once, 500 ms after a saying starts
inline constexpr int kTimerDictationSaid = 1100;     // 100 ms: a saying is over
inline constexpr int kTimerDictationNext = 1200;     // the interval: say again
inline constexpr int kTimerNextTypingWord = 2100;    // once, 200 ms after a correct word
inline constexpr int kTimerSecondRecording = 2200;   // 100 ms: the British recording next

inline constexpr int kPracticeDictation = 32;
inline constexpr int kPracticeDictationChecked = 33;
inline constexpr int kPracticeTyping = 34;

// "3次" → 3 and "2秒" → 2000: the leading number with the unit removed, 0
// when there is none (the combos' empty item).
int DictationRepeatsOfItem(const QString& item);
int DictationIntervalOfItem(const QString& item);

// A pupil's spelling is what is judged, not how it was keyed: letters match
// in either case ("Cat" is cat, Caps Lock is no fault) and in the full-width
// forms a Chinese input method gives ("ｃａｔ").
bool SameLetters(const QString& a, const QString& b);

// The lines of a dictation check: true for each answer line that spells its
// word (SameLetters, spaces around the line not counted); lines beyond the
// words are not judged.
QList<bool> CheckedDictationLines(const QStringList& answerLines, const QStringList& words);

// The typing rule: the positions at which the typed text differs from the
// word (SameLetters, character by character), as far as both go.
QList<int> TypingMismatches(const QString& typed, const QString& expected);

// What the page shows once a run is scored, "听写得分：80分" and
// "打字得分：66分"; the practice summary in the study log says more.
QString DictationScoreText(int words, int correct);
QString TypingScoreText(int words, int errors);

// The 练习 page's line for a pupil who has not started anything: which
// button starts which drill, and first where the words come from when
// there are none.
QString WordPracticeHint(bool haveWords);

// What the drills ask of the 练习 page's two boxes.
class WordDrillView {
 public:
  virtual ~WordDrillView() = default;
  virtual void SetWordText(const QString& text) = 0;
  virtual void SetWordBoxReadOnly(bool readOnly) = 0;
  virtual QString AnswerText() const = 0;
  virtual void SetAnswerText(const QString& text) = 0;
  // The answer box's lines as the box holds them (without line breaks).
  virtual QStringList AnswerLines() const = 0;
  // Both boxes back to the default character format.
  virtual void ResetFormats() = 0;
  // An answer line shown right (green) or wrong (red).
  virtual void MarkAnswerLine(int line, bool right) = 0;
  // The word box back to its default format, then every occurrence of text
  // in green.
  virtual void ShowInWordBox(const QString& text) = 0;
  // Selects the one character at position of the answer box (the next key
  // replaces it).
  virtual void SelectAnswerCharacter(int position) = 0;
  virtual void FocusAnswer() = 0;
  virtual void MoveAnswerCaretToStart() = 0;
  // A run's score on the page; an empty text takes it away.
  virtual void ShowScore(const QString& text) = 0;
  // What to do, shown while the page has nothing of a drill; it is never
  // text of either box. An empty text takes it away.
  virtual void ShowHint(const QString& text) = 0;
};

class WordDrills {
 public:
  // What the drills use of the lexicon and the players; the program gives
  // the lexicon's, tests their own.
  struct Sources {
    // Plays the word's recording, accent 1 American, 2 British (silent
    // when there is none).
    std::function<void(const QString& word, int accent)> playPronunciation;
    std::function<bool(const QString& word)> hasBritishRecording;
    std::function<QString(const QString& word)> wordInfoText;
    std::function<QString()> infoPrefix;  // the French.data prefix
    std::function<MediaPlayer*()> pronunciationPlayer;
    // The clock of the practice summary.
    std::function<QDateTime()> now;
  };

  WordDrills(CZAZedIzApp& app, TimerHost& timers, WordDrillView& view, Random& random, UserStores& stores,
             Sources sources);

  void Register(CommandRouter& router, FrameServices& frame);
  void OnTimer(int id);

  // The page shows: the practice words follow the word list when it changed
  // (its entries without a space, in order).
  // The page's hint follows: it shows while no drill of the page runs.
  void FollowWordList(const QStringList& currentWordList);

  // --- Commands -------------------------------------------------------------------
  void SetRepeats(const QString& item);
  void SetInterval(const QString& item);
  void StartOrEndDictation();  // "开始"
  void TogglePause();          // "暂停"
  void CheckDictation();       // "核对"
  void ToggleTyping();         // "打字"

  // --- Events from the page ------------------------------------------------------------
  void OnAnswerTextChanged();
  // A left-button press in the answer box at character column of line
  // (both from 0) while the box has the focus.
  void OnAnswerPressed(int line, int column);

  // --- State --------------------------------------------------------------------
  const QStringList& practiceWords() const { return practiceWords_; }
  int wordIndex() const { return wordIndex_; }
  // DictationRepeats and DictationInterval, kept in the settings.
  int repeats() const;
  int intervalMs() const;
  bool paused() const { return paused_; }
  int typingErrors() const { return typingErrors_; }
  int dictationCorrect() const { return dictationCorrect_; }
  const QString& currentWord() const { return currentWord_; }

 private:
  void SayWord(const QString& word);
  void SecondRecording();  // 2200
  void DictationSaid();    // 1100
  void DictationNext();    // 1200
  void StartDictationRun();
  void EndDictationRun();
  void StartTyping();
  void NextTypingWord();   // 2100
  void ShowTypingWord();
  bool PlayerPlaying() const;
  bool NoWords();
  void FinishRun(const std::function<QString(const PracticeRun&)>& summary);
  void UpdateHint();

  CZAZedIzApp& app_;
  TimerHost& timers_;
  WordDrillView& view_;
  Random& random_;
  UserStores& stores_;
  Sources sources_;
  FrameServices* frame_ = nullptr;

  QStringList practiceWords_;
  QStringList followedList_;
  int wordIndex_ = 0;
  int repeatsDone_ = 0;
  bool paused_ = false;
  bool armed_ = false;
  QString currentWord_;
  int typingErrors_ = 0;
  int roundStartErrors_ = 0;  // typingErrors_ when the round under way began
  int dictationCorrect_ = 0;
  PracticeRun run_;
};

}  // namespace qm
