#pragma once
// Sentence-by-sentence playback of the lesson medium: the lesson page's
// player is polled on timer 300, which follows the playback position through
// the play script line by line and applies the pupil's listening settings
// (plays per sentence, pauses, the Chinese read aloud, jumping, paragraph
// repetition, click-to-read, speed). It keeps the current line highlighted in
// the lesson text and feeds the desktop subtitle text.
//
// No widgets here: the lesson page forwards its keys, clicks and the ribbon
// commands, and renders what it is told through LessonTextView. Timers are the
// page's, numbered as below; the page routes them to OnTimer. UI thread only.

#include <QString>

#include <functional>
#include <vector>

#include "app/FrameServices.h"
#include "player/LessonTextView.h"

namespace qm {

class CZAZedIzApp;
class CommandRouter;
class MediaPlayer;
class SpeechEngine;
class TimerHost;

// Timers of the lesson page used by the loop.
inline constexpr int kTimerSentencePause = 91;      // once, the pause between sentences
inline constexpr int kTimerSpeechWait = 92;         // 100 ms, until the voice has finished
inline constexpr int kTimerLessonTick = 300;        // 200 ms (300 ms during paragraph repetition)
inline constexpr int kTimerSentenceRepeat = 310;    // 100 ms, plays per sentence
inline constexpr int kTimerPlayerSettings = 320;    // once, volume and subtitle file after opening
inline constexpr int kTimerClickReadEnd = 400;      // 100 ms, pause at the end of the clicked line
inline constexpr int kTimerVideoClick = 2100;       // once, 500 ms after a click on the video
inline constexpr int kTimerSubtitleRefresh = 6000;  // once, 2 s after the last offset change

// Ribbon commands of the loop.
inline constexpr int kCmdPlaysPerSentence = 32930;  // combo "1次" … "100次"
inline constexpr int kCmdSpeed = 32899;             // combo "快速3" … "慢速5"
inline constexpr int kCmdPauseMode = 32911;         // combo "句间不停顿" …
inline constexpr int kCmdJumpPlay = 32900;
inline constexpr int kCmdSkipSilence = 32931;
inline constexpr int kCmdSkipKnownLines = 32937;
inline constexpr int kCmdClickRead = 32815;
inline constexpr int kCmdClickReadPause = 32830;
inline constexpr int kCmdClickReadContinue = 32831;
inline constexpr int kCmdBeginRepeat = 32816;
inline constexpr int kCmdRepeatFirst = 32824;  // "复读3次" … 32829 "复读100次"
inline constexpr int kCmdRepeatLast = 32829;
inline constexpr int kCmdSpeakChinese = 32949;
inline constexpr int kCmdOffsetEarlier = 32933;  // "快进100毫秒"
inline constexpr int kCmdOffsetLater = 32956;    // "延迟100毫秒"
inline constexpr int kCmdOffsetBox = kSubtitleOffsetBoxId;  // edit "偏移量"
inline constexpr int kCmdSaveUserSubtitles = 32871;
inline constexpr int kCmdTextBilingual = 32804;
inline constexpr int kCmdTextEnglish = 32805;
inline constexpr int kCmdTextChinese = 32806;
inline constexpr int kCmdPlayerStop = 33024;
inline constexpr int kCmdPlayerPause = 33048;
inline constexpr int kCmdPlayerReplay = 33049;

// Repetitions of "复读3次" to "复读100次", in command order.
inline constexpr int kParagraphRepeatCounts[] = {3, 6, 10, 20, 50, 100};

// What the loop needs from other parts of the program, set by its owner.
// An unset hook means the part is missing: the step is skipped.
struct SentenceLoopHooks {
  // Loads the play script of the medium just opened (finding its subtitle,
  // setting currentScriptPath). False when the medium has none; the owner
  // reports that. The loop writes the program subtitle files itself.
  std::function<bool()> loadPlayScript;
  // Writes the three program subtitle files with the offset added.
  std::function<void(int offsetMs)> writeProgramSubtitles;
  // The program subtitle file the player shows for a subtitle choice (25
  // bilingual, 26 English, 27 Chinese); empty when there is none.
  std::function<QString(int subtitleChoice)> programSubtitleFile;
  // "保存": writes the user subtitle file beside the medium with the offset
  // applied, after checking that the subtitle file exists, and tells the
  // pupil how it went; false when nothing was written.
  std::function<bool(int offsetMs)> saveUserSubtitles;
  // Shows a text in a ribbon edit box (the offset box).
  std::function<void(int commandId, const QString& text)> showRibbonText;
  // Esc: cancels a running PDF or MP3 export.
  std::function<void()> cancelExport;
};

class SentenceLoop {
 public:
  // speech may be null (no voices): reading the Chinese aloud stays disabled.
  SentenceLoop(CZAZedIzApp& app, MediaPlayer& player, TimerHost& timers, LessonTextView& view,
               SpeechEngine* speech = nullptr);
  SentenceLoop(const SentenceLoop&) = delete;
  SentenceLoop& operator=(const SentenceLoop&) = delete;

  void Register(CommandRouter& router);
  void OnTimer(int id);

  // --- Opening a medium (the caller has checked that the file exists) -----
  // Stop, reset, open and play, load the script through the hook; with a
  // script: program subtitles, timer 320, the lesson text and the tick.
  void OpenMedium(const QString& mediaPath);
  // The reset of a new lesson: line, highlight, offset, text, line words and
  // every per-line state; posts "ResetAdjustInterval:" to the frame.
  void ResetLesson();
  // After the owner (re)loaded the script for the open medium, e.g. another
  // subtitle stream: program subtitles, timer 320 after subtitleDelayMs, the
  // lesson text and the tick at 200 ms.
  void UseLoadedScript(int subtitleDelayMs = 300);

  // Lines that hold words new to the pupil, by line index; lines beyond the
  // list have none. Set when the vocabulary analysis of the script is done
  // (an empty list: not analysed yet).
  void SetNewWordFlags(std::vector<bool> flags);

  // --- Ribbon commands ----------------------------------------------------
  void SetPlaysPerSentenceText(const QString& item);
  void SetSpeedText(const QString& item);
  void SetPauseModeText(const QString& item);
  void ToggleJumpPlay();
  void SetJumpMode(int mode);
  void ToggleClickRead();
  void SetAfterClick(int afterClick);
  void BeginRepeat();                            // "开始复读", with the chosen count
  void ChooseParagraphCount(int count);          // "复读3次" …: chooses the count and starts
  void StartParagraphRepetition(int count);
  void ToggleSpeakChinese();
  void ShiftSubtitleOffset(int deltaMs);         // "快进100毫秒" / "延迟100毫秒"
  void SetSubtitleOffsetText(const QString& text);  // the offset box
  void SaveUserSubtitles();                      // "保存"
  void SetTextMode(int mode);                    // 1, 2, 3
  // "停止": the player stops, and the loop forgets its state of the line it
  // was on (a repetition, a pause, a passage), keeping only where that line
  // starts: playing again goes on from there.
  void StopPlayback();
  // Playing: pause; paused: play; stopped with "停止": play on from the start
  // of the line it stopped on; played to the end: from the beginning.
  void TogglePause();
  void Replay();

  // --- Keys and mouse of the lesson page ----------------------------------
  // A key pressed anywhere on the page (Qt::Key codes), before the controls
  // see it. True when the key is consumed.
  bool OnKeyPressed(int key);
  // A single click on the video area.
  void OnVideoClicked();
  // A double click on it: the click it began with is taken back, so a
  // double click leaves the player as it was.
  void OnVideoDoubleClicked();
  // Left button pressed on text line `textLine` (0-based, as laid out by the
  // loop) of the lesson text. With click-to-read on, the clicked line plays
  // (and the player pauses at its end); with it off, a click on a lesson
  // standing still plays on from the clicked line, and a click on a running
  // lesson does nothing (the pupil is selecting words).
  void OnLessonTextClicked(int textLine);
  // The same for a click at a character position of the lesson text.
  void OnLessonTextClickedAt(int position);

  // --- State, for the page and for tests -------------------------------------
  int currentLine() const;
  bool scriptLoaded() const { return scriptLoaded_; }
  bool trackingOn() const { return trackingOn_; }
  int playsPerSentence() const { return playsPerSentence_; }
  int pauseMode() const { return pauseMode_; }
  int pauseLength() const { return pauseLength_; }
  bool jumpOn() const;
  int jumpMode() const { return jumpMode_; }
  bool clickReadOn() const { return clickReadOn_; }
  int afterClick() const { return afterClick_; }
  bool paragraphActive() const { return paragraphRemaining_ > 0; }
  int paragraphRemaining() const { return paragraphRemaining_; }
  int paragraphCount() const { return paragraphCount_; }
  // The player stands still with a medium open: 播放 starts it again.
  bool canResume() const;
  bool speakChinese() const { return speakChinese_; }
  bool speechReady() const;
  int subtitleOffset() const { return subtitleOffset_; }
  float rate() const { return rate_; }
  int textMode() const;
  const QString& lessonText() const { return lessonText_; }
  TextRange highlightRange() const { return highlightRange_; }

  SentenceLoopHooks hooks;

 private:
  void Tick();
  void LineStep();
  void JumpStep(qint32 t);
  void EnterLine(int line);
  void OnRepeatTimer();
  void ResumeAfterPause(int timerId);
  void OnClickReadTimer();
  void ApplySubtitleChoice();
  void RefreshSubtitles();
  void RestartSubtitleRefresh();
  void BuildLessonText();
  void HighlightLine(int line);
  void HighlightText(const QString& text);
  void CancelParagraphRepetition(bool clearLineWords);
  void EndParagraphRepetition();
  void ClearLineState();
  void ForgetPlayback();
  void PlayFromStart();
  // Where playing on after "停止" starts: the current line's start, or the
  // position when no line is current; -1 for none.
  qint32 ResumePosition() const;
  void TellNoNewWords();
  bool AnyNewWords() const;
  void StartPlayback(const QString& mediaPath);
  bool PlayerActive() const;
  bool HasLine(int line) const;
  bool HasNewWords(int line) const;
  void Notice(int kind, const QString& text, int seconds);

  CZAZedIzApp& app_;
  MediaPlayer& player_;
  TimerHost& timers_;
  LessonTextView& view_;
  SpeechEngine* speech_;

  bool scriptLoaded_ = false;
  qint32 resumeAt_ = -1;  // set by "停止", taken by the next play
  bool trackingOn_ = true;
  int playsPerSentence_ = 1;
  int playsDone_ = 0;
  int repeatLine_ = -1;
  int pauseMode_ = 1;
  int pauseLength_ = 0;
  int pausedLine_ = -1;  // none
  bool speakChinese_ = false;
  int spokenLine_ = -1;  // none
  int jumpMode_ = 1;
  int gapThreshold_ = 3000;
  qint32 lastJumpTarget_ = 0;
  bool clickReadOn_ = false;
  int afterClick_ = 1;
  qint32 clickStart_ = 0;
  qint32 clickEnd_ = 0;
  TextRange clickRange_;
  int paragraphRemaining_ = 0;
  int paragraphCount_ = 6;  // the count of "开始复读", as last chosen
  qint32 paragraphStart_ = 0;
  qint32 paragraphEnd_ = 0;
  int paragraphFirstLine_ = -1;
  int paragraphLastLine_ = -1;
  TextRange paragraphRange_;
  bool paragraphMarked_ = false;
  TextRange highlightRange_;
  float rate_ = 1.0f;
  int subtitleOffset_ = 0;
  QString lessonText_;
  int highlightedLine_ = -1;  // line whose text the highlight shows
  int wordsShownLine_ = -1;   // line last given to the line-word panel
  std::vector<bool> newWordFlags_;
  bool noNewWordsTold_ = false;  // the pupil heard why mode 2 skips nothing
};

}  // namespace qm
