#pragma once
// Machine reading: any text read aloud line by line, each line with the
// English or the Chinese voice, one line after the voice has finished the one
// before, round and round until paused or stopped. The reading box is the
// page's; the voices are the speech engine's.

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

// What the reading asks of the reading box.
class ReadingBoxView {
 public:
  virtual ~ReadingBoxView() = default;
  virtual QString Text() const = 0;
  virtual void SetText(const QString& text) = 0;
  // Lines are the box's text lines (paragraphs), not its wrapped rows.
  virtual int LineCount() const = 0;
  // Focus, select the line and scroll it into view; its text.
  virtual QString SelectLine(int line) = 0;
};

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
  // The stop of practice code 71.
  void Stop();

  bool paused() const { return paused_; }
  int readingLine() const { return readingLine_; }
  const QString& currentText() const { return currentText_; }

 private:
  void ReadNextLine();

  CZAZedIzApp& app_;
  TimerHost& timers_;
  ReadingBoxView& box_;
  SpeechEngine* speech_;
  bool paused_ = false;
  int readingLine_ = 0;
  QString currentText_;
};

}  // namespace qm
