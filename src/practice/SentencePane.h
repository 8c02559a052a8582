#pragma once
// The 口语 page's pane: the sentence box (the sentences of the running
// activity, the current one highlighted), the line box (countdowns and the
// line being spoken, turning green as it plays) and the result box (word
// notes and scores, appended at the end), with the player that gives the
// lesson's timing. Dubbing drives it now; random sentence reading and
// interpretation drive the same pane, so everything here is theirs too.
// Logic only: the boxes come in as a SentencePaneView. User-interface thread.

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <vector>

namespace qm {

class CZAZedIzApp;
class FrameServices;
class MediaPlayer;
class TimerHost;

// The pane's colours: the boxes' background and text, the highlight.
inline constexpr quint32 kPaneBackground = 0xff535353;  // 83, 83, 83
inline constexpr quint32 kPaneText = 0xffdcdcdc;        // 220, 220, 220
inline constexpr quint32 kPaneHighlight = 0xff00cd00;   // 0, 205, 0

// The pane's timers (on the pane's own host). Full dubbing: 110 next line,
// 111 countdown (333 ms), 112 progress, 113 end mark (1000 ms, once);
// partial dubbing: 311 countdown, 312 progress, 313 end mark; playback of
// the dubbing: 210 next recorded line, 211 progress.
inline constexpr int kTimerDubNextLine = 110;
inline constexpr int kTimerDubCountdown = 111;
inline constexpr int kTimerDubProgress = 112;
inline constexpr int kTimerDubEndMark = 113;
inline constexpr int kTimerDubRecordingWatch = 114;  // 500 ms while recording: a microphone unplugged
inline constexpr int kTimerDubPlaybackNext = 210;
inline constexpr int kTimerDubPlaybackProgress = 211;
inline constexpr int kTimerPartCountdown = 311;
inline constexpr int kTimerPartProgress = 312;
inline constexpr int kTimerPartEndMark = 313;

// Where the three boxes go in a client area of cx × cy pixels: the result box
// takes the left third, the sentence box the rest but the bottom 150 pixels,
// which are the line box's.
struct SentencePaneLayout {
  QRect result;
  QRect sentence;
  QRect line;
};
SentencePaneLayout LayOutSentencePane(int cx, int cy);

// How far the line box turns green: the share of the line's length (lengthBytes,
// code-page bytes) that the medium has played of the line from start to end at
// time t. 0 before the line and when the result would pass twice the length.
int LineProgressValue(qint64 t, int lengthBytes, qint64 start, qint64 end);

// How many lines the sentence box scrolls down for a text found at top
// (pixels from the box's top): none while it lies three lines or more above
// the bottom edge, else the visible line count less four. lineHeight 0 (the
// first two lines at the same height) counts as 10 pixels.
int SentenceScrollLines(int top, int clientHeight, int lineHeight);

// The entries of the lesson's found words that a sentence holds, in the
// order they stand in it. Phrases (entries with a space) are looked for
// first, each as whole words without regard to case, and a phrase found is
// masked so that its words are not noted again; then the single words.
// Only the first 500 characters count.
QStringList WordsInSentence(const QString& sentence, const QStringList& foundWords);

// The 口语 page's line for a pupil who has started nothing: which buttons
// start what, or first to open a lesson when none gives sentences.
QString SentencePracticeHint(int sentenceCount);

// One run of the result box's text.
struct ResultRun {
  QString text;
  bool emphasised = false;  // bold and in the highlight colour
};

// What the pane asks of its three boxes. Positions are character positions
// in the box's plain text.
class SentencePaneView {
 public:
  virtual ~SentencePaneView() = default;

  virtual QString SentenceBoxText() const = 0;
  virtual void SetSentenceBoxText(const QString& text) = 0;
  // The range gets the box's default character format again.
  virtual void RestoreSentenceRange(int start, int end) = 0;
  // Selects the range and gives it the text colour (the rest of its format stays).
  virtual void ColourSentenceRange(int start, int end, quint32 colour) = 0;
  // The vertical distance between the box's first two lines (0 when they lie
  // at the same height), the height of its client area, the top of a
  // character relative to that area, and scrolling by whole lines.
  virtual int SentenceLineHeight() const = 0;
  virtual int SentenceClientHeight() const = 0;
  virtual int SentenceCharacterTop(int position) const = 0;
  virtual void ScrollSentenceBox(int lines) = 0;
  virtual void ScrollSentenceBoxToTop() = 0;

  virtual void SetLineBoxText(const QString& text) = 0;
  // Characters 0 to n of the line box in the text and background colours;
  // the cursor is left at n.
  virtual void ColourLineBoxStart(int n, quint32 text, quint32 background) = 0;

  // Appended at the end of the result box, which then scrolls to its end.
  virtual void AppendResult(const QList<ResultRun>& runs) = 0;
  // Rich text (JudgedWordsHtml) appended the same way, then a new line.
  virtual void AppendResultHtml(const QString& html) = 0;
  // The 示范 button under the result box, which plays the model again.
  virtual void ShowModelButton(bool shown) = 0;

  // The three boxes empty.
  virtual void ClearBoxes() = 0;
};

class SentencePane {
 public:
  SentencePane(CZAZedIzApp& app, SentencePaneView& view, TimerHost& timers);

  // The sentence practice player: the lesson medium, loaded and paused by the
  // frame when 口语 is chosen. Null until it exists.
  void SetPlayer(MediaPlayer* player) { player_ = player; }
  MediaPlayer* player() const { return player_; }
  SentencePaneView& view() { return view_; }
  TimerHost& timers() { return timers_; }

  // What the word notes read: the lesson's found words, a word's meaning and
  // a sentence's translation. Unset ones give nothing.
  std::function<QStringList()> foundWords;
  std::function<QString(const QString& word)> lookupMeaning;
  std::function<QString(const QString& sentence)> translateSentence;

  // The checks every sentence activity starts with (dubbing, interpretation,
  // dialogue): no task running, sentences to practise, a microphone, and the
  // activity not already running (then the command switches it off). When
  // they pass, the practice before is stopped and this one's mode set; true
  // means the activity goes on to start.
  bool StartChecks(int mode, FrameServices& frame);

  // The sentence box lists the lesson's sentences, "1. " and so on.
  void ListSentences();
  // "3. " and the sentence of index i (0-based); empty outside the list.
  QString NumberedSentence(int index) const;

  void HighlightSentenceLine(const QString& text, quint32 colour);
  void ShowLineProgress(int n);
  // LineText becomes the text and the line box shows it.
  void ShowLine(const QString& text);
  // The progress of LineText for the medium at time t between LineStart and
  // LineEnd.
  void ShowLineProgressAt(qint64 t);
  void AppendWordNotes(const QString& sentence);
  // The reset of StopPractice for the sentence activities; the activities'
  // own parts of it (their lists) are in resetSteps.
  void ResetSentencePane();
  std::vector<std::function<void()>> resetSteps;

  // The sentence of the running activity and where it lies in the medium.
  int PracticeIndex = 0;
  int PaneCounter = 0;
  qint64 LineStart = 0;
  qint64 LineEnd = 0;
  int highlightStart = 0;  // HighlightRange; both 0 when none
  int highlightEnd = 0;
  QString LineText;
  int SentenceRepeatCount = 1;
  int DialogueRole = 1;

 private:
  CZAZedIzApp& app_;
  SentencePaneView& view_;
  TimerHost& timers_;
  MediaPlayer* player_ = nullptr;
};

}  // namespace qm
