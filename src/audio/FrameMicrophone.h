#pragma once
// The main frame's microphone: the listening state with its status text and
// level meter, the microphone check of the practice commands, the pupil's
// word recording ("录音", AppData/Temp/record.wav, 44.1 kHz stereo) and its
// replay ("播放", from a copy, so that a new recording can start while it
// plays). Logic only: the status bar comes in as a MicrophoneView, the
// timers as a TimerHost, the notices go to the TextChannel. Called from the
// user-interface thread.

#include <QString>

#include <memory>

#include "audio/AudioInput.h"
#include "audio/SoundMonitor.h"
#include "audio/WaveRecorder.h"
#include "audio/WaveWriter.h"

namespace qm {

class MediaPlayer;
class TextChannel;
class TimerHost;

class MicrophoneView {
 public:
  virtual ~MicrophoneView() = default;
  virtual void SetListeningText(const QString& text) = 0;  // status pane 32923
  virtual void SetMicrophoneLevel(int level) = 0;          // progress bar 32840, 0 to 1000
};

class FrameMicrophone {
 public:
  static constexpr int kTimerMeter = 120;           // 100 ms while listening
  static constexpr int kTimerReplay = 170;          // 100 ms while the recording plays
  static constexpr int kTimerRecordingWatch = 171;  // 500 ms while recording: a microphone unplugged

  FrameMicrophone(AudioSystem& system, TimerHost& timers, TextChannel& channel, MicrophoneView& view,
                  QString tempFolder);
  // Program exit: a recording under way is closed with its header whole.
  ~FrameMicrophone();

  // The player the recording is replayed on; made after the frame shows.
  void SetRecordingPlayer(MediaPlayer* player) { player_ = player; }

  // On: "请大声说英语" and the meter runs. Off: a practice prepares its
  // next attempt, "准备中...".
  void SetListeningState(bool on);
  // The practice stop: nothing listens any more, and the pane says nothing.
  void StopListening();
  bool listening() const { return listening_; }

  // True when an input device exists; otherwise the pupil is told to plug
  // one in.
  bool CheckMicrophone();

  // "录音": starts a new recording into record.wav, or ends the one under way.
  void ToggleWordRecording();
  // "播放": plays a copy of the recording, or stops it playing.
  void ReplayWordRecording();
  bool recording() const { return recording_; }
  bool replaying() const { return replaying_; }
  // The ribbon's rules: 录音 checked while recording; 播放 disabled while
  // recording, else checked while replaying.
  bool recordChecked() const { return recording_; }
  bool replayEnabled() const { return !recording_; }
  bool replayChecked() const { return replaying_; }

  // The practice stop: a recording under way ends, the replay stops.
  void StopRecordingAndReplay();

  // True when the id was one of its timers.
  bool OnTimer(int id);

  int meterValue() const { return meterValue_; }
  CPipe& pipe() { return pipe_; }
  QString recordPath() const;
  QString replayPath() const;

  // The recordings a killed program may have left in the temporary folder
  // (record.wav, replay.wav, Audio/*.wav) get their header sizes back from
  // their lengths. Returns how many were mended.
  static int RepairLeftRecordings(const QString& tempFolder);

 private:
  void EndRecording();

  AudioSystem& system_;
  TimerHost& timers_;
  TextChannel& channel_;
  MicrophoneView& view_;
  QString tempFolder_;
  MediaPlayer* player_ = nullptr;
  CPipe pipe_;
  CWaveRecorder recorder_;
  std::unique_ptr<CWaveWriter> writer_;
  bool listening_ = false;
  bool recording_ = false;
  bool replaying_ = false;
  int meterValue_ = 0;
};

}  // namespace qm
