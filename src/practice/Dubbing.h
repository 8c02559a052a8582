#pragma once
// Dubbing (配音练习): the lesson runs silently in the pane's player, line by
// line, and the pupil speaks each line over it while one WAV file records
// the whole run (16 kHz mono). Full dubbing takes every line in turn;
// partial dubbing takes the lines the pupil clicks in the sentence box. The
// recording plays back on the pronunciation player, re-aligned with the
// (silent) lesson at the start of every line, and is exported as MP3 with an
// LRC file and an HTML player page.
//
// A recording is always closed with a whole header: by 停止, 播放, 导出, a
// new run, the practice stop (another activity, a category switch), a
// microphone unplugged and program exit.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <memory>

#include "audio/WaveRecorder.h"
#include "audio/WaveWriter.h"

namespace qm {

class AudioSystem;
class CZAZedIzApp;
class CommandRouter;
class FrameServices;
class SentencePane;

inline constexpr int kPracticePartialDubbing = 42;
inline constexpr int kPracticeFullDubbing = 43;
inline constexpr int kPracticeDubPlayback = 45;

inline constexpr int kCmdPartialDubbing = 33028;  // ID_PLAYER_PLAYLIST_NEXT "部分配音"
inline constexpr int kCmdFullDubbing = 33029;     // ID_PLAYER_PLAYLIST_RANDOM "全文配音"
inline constexpr int kCmdDubPause = 32812;        // ID_UI_DEFAULT "暂停"
inline constexpr int kCmdDubStop = 33069;         // ID_STOP_SENRECORD "停止"
inline constexpr int kCmdDubPlayback = 33030;     // ID_PLAYER_SINGLE_NEXT "播放"
inline constexpr int kCmdDubExport = 33068;       // ID_EXPORT_RECORDSEN "导出"

inline constexpr int kDubSampleRate = 16000;

// The local time of day in ms since midnight.
int TimeOfDayMs();

// The sentence a line of the sentence box stands for: the number before its
// first "." (1 to 1000) less one; -1 when the line has none.
int PickedSentenceIndex(const QString& boxLine);

class Dubbing {
 public:
  Dubbing(CZAZedIzApp& app, SentencePane& pane, FrameServices& frame, AudioSystem& audio);
  // Program exit: a recording under way is closed with its header whole.
  ~Dubbing();

  // The ribbon commands of 配音练习, the stops of modes 42, 43 and 45 and
  // the frame's "PlayRecordSentence:".
  void Register(CommandRouter& router);
  // The pane's timers; false when the id is not one of dubbing's.
  bool OnTimer(int id);

  // What 导出 asks of the window and the converters. chooseMp3Path gets the
  // proposed name (the run number) and folder and returns the chosen path
  // (empty: cancelled); startMp3Conversion starts the converter in the
  // background (false: it could not start; it has said why).
  std::function<QString(const QString& name, const QString& folder)> chooseMp3Path;
  std::function<void(const QString& folder)> openFolder;
  std::function<bool(const QString& wav, const QString& mp3)> startMp3Conversion;
  // The clock of the marks; TimeOfDayMs unless a test sets its own.
  std::function<int()> timeOfDayMs = &TimeOfDayMs;

  // The commands.
  void TogglePartialDubbing();
  void ToggleFullDubbing();
  void TogglePause();
  void Stop();  // 停止
  void TogglePlayback();  // 播放
  void Export();  // 导出
  // A left-button press in the sentence box on the line holding this text.
  void OnSentenceBoxPressed(const QString& lineText);

  void StartDubbingRun(int mode);
  void StartDubRecording(const QString& path);
  void StopDubRecording();
  void StartDubPlayback();
  void StopDubbing();
  // Writes the LRC file beside the MP3; false when there is nothing to write
  // or the file cannot be written.
  bool WriteDubLrc(const QString& mp3Path) const;
  // Writes the player page of the MP3 (".mp3" → ".html"); false when there
  // is nothing to write or it cannot be written.
  bool WriteDubPlayerPage(const QString& mp3Path) const;

  bool DubRecording() const { return recording_; }
  bool DubPaused() const { return paused_; }
  const QString& DubRunNumber() const { return runNumber_; }
  const QString& DubRecordingPath() const { return recordingPath_; }
  const QStringList& RecordedLines() const { return recordedLines_; }
  const QStringList& StartMarks() const { return startMarks_; }
  const QStringList& EndMarks() const { return endMarks_; }
  const QString& practiceStartTime() const { return practiceStartTime_; }

 private:
  void NextFullLine();           // 110
  void CountDown(int next);      // 111, 311
  void FullProgress();           // 112
  void PartialProgress();        // 312
  void NoteEndMark();            // 113, 313
  void NextPlaybackLine();       // 210
  void PlaybackProgress();       // 211
  // Highlights sentence i with its notes and takes its times; false (with the
  // notice) when its start is not before its end.
  bool TakeLine(int index);
  // The pane's player seeks a second before the line and the countdown starts.
  void StartCountdown(int timer);
  void NoteStartMark();
  bool inDubbingMode() const;
  // Ms from the run's start to a mark.
  qint64 MarkOffset(int k) const;

  CZAZedIzApp& app_;
  SentencePane& pane_;
  FrameServices& frame_;
  CWaveRecorder recorder_;
  std::unique_ptr<CWaveWriter> writer_;
  bool recording_ = false;
  bool paused_ = false;
  QString runNumber_;
  QString recordingPath_;
  QStringList recordedLines_;
  QStringList startMarks_;
  QStringList endMarks_;
  QString practiceStartTime_;
};

}  // namespace qm
