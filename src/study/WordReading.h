#pragma once
// The reading of the word list: for the loaded entry its recorded American
// and/or British pronunciation a set number of times, then, when asked, its
// Chinese meaning by the Chinese voice; its example sentences one after
// another; and, with auto-reading on, the next entry, round the list.
//
// Everything is driven by timers that poll the players; nothing waits. The
// pane's timers (210, 110 to 116, 810, 16) run on the pane's host, the
// example reading's (131, 12) on the main frame's host; each host routes its
// ids to OnTimer. The settings are the 学习 category's, kept in
// app.settings. User-interface thread only.

#include <QString>
#include <QStringList>

#include <cstdint>

namespace qm {

class CZAZedIzApp;
class CommandRouter;
class FrameServices;
class Lexicon;
class MediaPlayer;
class SpeechEngine;
class TimerHost;
class WordListPane;
struct FramePlayers;

// Ribbon commands of "单词朗读控制" and "例句播放控制".
inline constexpr int kCmdWordAutoReading = 32857;    // "自动"
inline constexpr int kCmdReadChinese = 32905;        // "朗读中文"
inline constexpr int kCmdWordReadTimes = 32898;      // "朗读" combo: "3次"
inline constexpr int kCmdWordSpeed = 32901;          // "语速" combo
inline constexpr int kCmdWordVolume = 32943;         // "音量" combo
inline constexpr int kCmdExampleAutoReading = 32979; // "自动"
inline constexpr int kCmdExampleShowChinese = 32951; // "显示中文"
inline constexpr int kCmdExampleSpeed = 32944;       // "语速" combo
inline constexpr int kCmdExampleVolume = 32945;      // "音量" combo

// Timers on the pane's host.
inline constexpr int kTimerNextEntry = 210;       // 100 ms, once: select the next row
inline constexpr int kTimerLoadEntry = 110;       // 100 ms, once: load it
inline constexpr int kTimerPronounce = 111;       // 100 ms, once: play a pronunciation
inline constexpr int kTimerAccentPoll = 112;      // 100 ms: American done, British next
inline constexpr int kTimerEndPoll = 113;         // 100 ms: a pronunciation done
inline constexpr int kTimerSpeechPoll = 114;      // 1000 ms: the Chinese voice done
inline constexpr int kTimerArmPoll = 115;         // once: the end polls may act
inline constexpr int kTimerLessonLineEnd = 810;   // 100 ms: pause at the lesson line's end
inline constexpr int kTimerExampleHighlight = 16; // 100 ms: the highlight off after a click
// Timers on the main frame's host.
inline constexpr int kTimerExampleReading = 131;  // 100 ms: the next example sentence
inline constexpr int kTimerExampleReady = 12;     // once, 2000 ms after an example starts

inline constexpr int kPollArmMs = 500;
inline constexpr int kExampleGapMs = 2000;

// Rate of a "语速" item: "正常" 1.0, "慢速1" to "慢速5" 0.9 to 0.5, "快速1"
// 1.1, "快速2" 1.3, "快速3" 1.5; any other text 1.0.
double ReadingRateOfSpeedItem(const QString& item);
// A "音量" item "0", "10", … "100" as its value; any other text 100.
int ReadingVolumeOfItem(const QString& item);
// A "朗读" item without its "次" as a number; 1 when that is not a number of
// at least 1.
int ReadTimesOfItem(const QString& item);
// What the desktop subtitle window shows for a word: "EngChn" the word and
// the meaning each on a line, "Eng" the word, "Chn" the meaning; empty for
// any other choice.
QString WordDesktopText(const QString& word, const QString& meaning, const QString& languages);

// The candidate words a sentence holds, in the order they stand in it, each
// once: entries with a space (phrases) first, a found phrase blotted out so
// that its words are not found again, then single words; all as whole words,
// any case, punctuation counting as a space. Only matches that begin within
// the first 500 characters count.
QStringList SentenceVocabulary(const QString& sentence, const QStringList& candidates);

// What the reading asks of the 学习 page's example pane.
class ExampleReadingView {
 public:
  virtual ~ExampleReadingView() = default;
  // Highlights sentence n of the pane (the previous highlight goes); -1
  // removes the highlight.
  virtual void HighlightExample(int sentence) = 0;
  // Scrolls the example pane down by lines.
  virtual void ScrollExamples(int lines) = 0;
  virtual void ScrollExamplesToTop() = 0;
  // The vocabulary pane: the words of the sentence being read.
  virtual void SetVocabularyText(const QString& text) = 0;
};

class WordReading {
 public:
  // paneTimers: the pane's host; frameTimers: the main frame's. speech may be
  // null (no voices). players: the frame's, read when needed (they are made
  // after the frame shows): the pronunciation player and the word list's
  // example player.
  WordReading(CZAZedIzApp& app, Lexicon& lexicon, WordListPane& pane, TimerHost& paneTimers,
              TimerHost& frameTimers, const FramePlayers& players, ExampleReadingView& view,
              SpeechEngine* speech);
  WordReading(const WordReading&) = delete;
  WordReading& operator=(const WordReading&) = delete;

  // The commands and combos of the two panels.
  void Register(CommandRouter& router, FrameServices& frame);
  // Sets the pane's hooks: a loaded entry is read, a clicked label is played.
  void Connect(WordListPane& pane);
  // Every timer id above, from either host.
  void OnTimer(int id);

  // --- Commands -------------------------------------------------------------------
  void ToggleAutoReading();      // "自动": on starts 210, off stops 110 and 210
  void ToggleReadChinese();      // "朗读中文"
  void SwitchOffReadChinese();   // no voices: the setting goes off
  bool ReadChineseAvailable() const;
  void SetReadTimes(const QString& item);
  void SetWordSpeed(const QString& item);
  void SetWordVolume(const QString& item);
  void ToggleExampleAutoReading();  // "自动" of the examples: timer 131
  void ToggleShowChinese();         // and the example pane is built again
  void SetExampleSpeed(const QString& item);
  void SetExampleVolume(const QString& item);  // the players get twice the value

  // Plays one example sentence: a line of the open lesson from its start to
  // its end on the example player, otherwise its recording from the
  // sentence stores; it is highlighted while it plays.
  void ReadExample(const QString& sentence);

  // --- State --------------------------------------------------------------------
  int playCount() const { return playCount_; }
  bool pollArmed() const { return pollArmed_; }
  bool wordIdle() const { return wordIdle_; }
  int exampleIndex() const { return exampleIndex_; }
  bool exampleReady() const { return exampleReady_; }

 private:
  void SelectNextEntry();   // 210
  void LoadSelectedEntry(); // 110
  void EntryLoading();
  void StartReading();
  void Pronounce();         // 111
  void AccentPoll();        // 112
  void EndPoll();           // 113
  void SpeechPoll();        // 114
  void FinishEntry();
  void ReadNextExample();   // 131
  void LessonLinePoll();    // 810
  void HighlightPoll();     // 16
  void Play(int accent);
  void ArmPoll(int ms);
  void WaitForNextExample();
  void ShowWordOnDesktop(const QString& word);
  MediaPlayer* PronunciationPlayer() const;
  MediaPlayer* ExamplePlayer() const;
  bool Playing(MediaPlayer* player) const;

  CZAZedIzApp& app_;
  Lexicon& lexicon_;
  WordListPane& pane_;
  TimerHost& paneTimers_;
  TimerHost& frameTimers_;
  const FramePlayers& players_;
  ExampleReadingView& view_;
  SpeechEngine* speech_;

  int pendingRow_ = 0;
  int playCount_ = 0;
  bool pollArmed_ = false;
  bool wordIdle_ = true;
  int exampleIndex_ = 0;
  bool exampleReady_ = true;
  std::int32_t lessonLineEnd_ = 0;
};

}  // namespace qm
