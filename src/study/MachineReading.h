#pragma once
// Machine reading: any text read aloud line by line and, within a line,
// sentence by sentence, each with the English or the Chinese voice, one after
// the voice has finished the one before, round and round until paused or
// stopped. The sentence being read is the one selected in the reading box.
// The reading box is the page's; the voices are the speech engine's.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace qm {

class CZAZedIzApp;
class CommandRouter;
class FrameServices;
class SpeechEngine;
class TimerHost;

inline constexpr int kTimerMachineReading = 1100;  // 1000 ms, polls the voice
inline constexpr int kPracticeMachineReading = 71;

inline constexpr int kCmdReadClipboard = 32935;
inline constexpr int kCmdReadTextFile = 32941;
inline constexpr int kCmdReadPlay = 32939;
inline constexpr int kCmdReadPause = 32940;
inline constexpr int kCmdReadStop = 33090;  // ID_READING_STOP "停止": ends the reading

// What the reading asks of the reading box.
class ReadingBoxView {
 public:
  virtual ~ReadingBoxView() = default;
  virtual QString Text() const = 0;
  virtual void SetText(const QString& text) = 0;
  // Lines are the box's text lines (paragraphs), not its wrapped rows.
  virtual int LineCount() const = 0;
  virtual QString LineText(int line) const = 0;
  // Focus, select length characters of the line from start and scroll them
  // into view.
  virtual void Select(int line, int start, int length) = 0;
  // No sentence is shown as read any more (the cursor stays where it was).
  virtual void ClearSelection() = 0;
};

// A sentence of a line: where it starts and how long it is.
struct ReadingSentence {
  int start = 0;
  int length = 0;
};

// The sentences of a line in reading order, without the spaces between
// them. A sentence ends after ".", "!", "?" or "..." followed by a space (not
// after a title such as "Mr."), after "。", "！", "？" or "……", each with the
// closing quotes or brackets that follow, and at a line separator. An empty
// or blank line is one empty sentence, read as an empty text.
QList<ReadingSentence> SentencesOfLine(const QString& line);

// The reading box's text from a text file: every line trimmed, the non-empty
// ones each followed by a line feed. Code page 936 unless the file is UTF-8
// or UTF-16 with its mark.
QString ReadingTextOfFile(const QString& path);

class MachineReading {
 public:
  MachineReading(CZAZedIzApp& app, TimerHost& timers, ReadingBoxView& box, SpeechEngine* speech);

  // The ribbon commands and the reading's stop in StopPractice.
  void Register(CommandRouter& router, FrameServices& frame);
  void OnTimer(int id);

  // Where the commands get their text from; the page sets them (the
  // clipboard, a file dialog). An empty file path is a cancelled dialog.
  std::function<QString()> clipboardText;
  std::function<QString()> chooseTextFile;

  void PasteClipboard();
  void LoadTextFile(const QString& path);
  void Play();
  void TogglePause();
  // "停止" and the stop of practice code 71 (StopPractice): the reading ends,
  // the voice stops, the box shows no sentence as read.
  void Stop();

  // A reading runs (it may be paused).
  bool reading() const;
  bool paused() const { return paused_; }
  int readingLine() const { return readingLine_; }
  int readingSentence() const { return readingSentence_; }
  const QString& currentText() const { return currentText_; }

 private:
  void ReadNextSentence();
  // Selects the sentence of the line at readingLine_ and readingSentence_,
  // moving on to the next line when the line has no more sentences; false
  // at the end of the text.
  bool SelectCurrentSentence();

  CZAZedIzApp& app_;
  TimerHost& timers_;
  ReadingBoxView& box_;
  SpeechEngine* speech_;
  bool paused_ = false;
  int readingLine_ = 0;
  int readingSentence_ = 0;
  QString currentText_;
};

}  // namespace qm
