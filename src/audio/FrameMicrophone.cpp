/*
 * Holds the frame's microphone work: the listening monitor with its level meter, a single
 * record-and-replay slot in the temporary folder, and the repair of recordings left there. OnTimer
 * claims the meter, replay and recording-watch ids and returns false for any other, so the owner
 * can pass every timer id through.
 */
#include "audio/FrameMicrophone.h"

#include <QDir>
#include <QFile>

#include "audio/WavFile.h"
#include "platform/MediaPlayer.h"
#include "platform/TextChannel.h"
#include "platform/TimerHost.h"

namespace qm {
namespace {

const QString kNoMicrophone = QStringLiteral("请插入话筒，否则软件无法正常运行。");
constexpr int kPlayerOpening = 1;
constexpr int kPlayerBuffering = 2;

}  // namespace

FrameMicrophone::FrameMicrophone(AudioSystem& system, TimerHost& timers, TextChannel& channel, MicrophoneView& view,
                                 QString tempFolder)
    : system_(system),
      timers_(timers),
      channel_(channel),
      view_(view),
      tempFolder_(std::move(tempFolder)),
      pipe_(system),
      recorder_(system) {}

FrameMicrophone::~FrameMicrophone() {
  if (recording_) EndRecording();
}

QString FrameMicrophone::recordPath() const { return QDir(tempFolder_).filePath(QStringLiteral("record.wav")); }
QString FrameMicrophone::replayPath() const { return QDir(tempFolder_).filePath(QStringLiteral("replay.wav")); }

void FrameMicrophone::SetListeningState(bool on) {
  listening_ = on;
  if (on) {
    view_.SetListeningText(QStringLiteral("请大声说英语"));
    // A monitor that cannot open its input tells the pupil once, as a notice:
    // a box would stop the frame.
    if (!pipe_.StartMonitor() && !pipe_.capturing())
      channel_.ShowNotice(1, QStringLiteral("WAVEIN:%1 in Start()").arg(pipe_.error()), 5);
    pipe_.SetRingMode(true);
    timers_.start(kTimerMeter, 100);
  } else {
    view_.SetListeningText(QStringLiteral("准备中..."));
    timers_.stop(kTimerMeter);
  }
}

void FrameMicrophone::StopListening() {
  SetListeningState(false);
  view_.SetListeningText(QString());
}

bool FrameMicrophone::CheckMicrophone() {
  if (system_.InputDeviceCount() >= 1) return true;
  channel_.ShowNotice(1, kNoMicrophone, 6);
  return false;
}

void FrameMicrophone::ToggleWordRecording() {
  // Checked before anything is stopped, so with no device a running replay or recording goes on.
  if (system_.InputDeviceCount() < 1) {
    channel_.ShowNotice(1, kNoMicrophone, 6);
    return;
  }
  // Each press stops any replay first, then either ends a running recording or starts a new one,
  // so the same call toggles.
  if (player_) player_->Stop();
  replaying_ = false;
  timers_.stop(kTimerReplay);
  if (recording_) {
    EndRecording();
    return;
  }
  // The recorder is detached from the old writer before the writer is replaced, so it never holds
  // the freed one.
  recorder_.SetDataStore(nullptr);
  writer_ = std::make_unique<CWaveWriter>(recordPath(), 44100, 2);
  // On any failure the writer is dropped and the recorder is left without a store, so no
  // half-started recording remains.
  if (!writer_->isOpen() || !recorder_.SetDataStore(writer_.get()) || !recorder_.Start()) {
    recorder_.SetDataStore(nullptr);
    writer_.reset();
    channel_.ShowNotice(1, QStringLiteral("录音失败！"), 5);
    return;
  }
  recording_ = true;
  timers_.start(kTimerRecordingWatch, 500);
}

void FrameMicrophone::EndRecording() {
  // The writer is closed last, only once the recorder has stopped, closed its device and let go of
  // it.
  recording_ = false;
  timers_.stop(kTimerRecordingWatch);
  recorder_.Stop();
  recorder_.CloseDevice();
  recorder_.SetDataStore(nullptr);
  recorder_.FreeBuffers();
  if (writer_) writer_->Close();
}

void FrameMicrophone::ReplayWordRecording() {
  if (replaying_) {
    replaying_ = false;
    timers_.stop(kTimerReplay);
    if (player_) player_->Stop();
    return;
  }
  if (!QFile::exists(recordPath())) {
    channel_.ShowNotice(3, QStringLiteral("音频文件不存在。"), 5);
    return;
  }
  // The old copy is removed first because QFile::copy does not overwrite an existing file.
  QFile::remove(replayPath());
  if (!QFile::copy(recordPath(), replayPath()) || !player_) {
    channel_.ShowNotice(1, QStringLiteral("录音播放失败！"), 5);
    return;
  }
  player_->Open(replayPath());
  player_->Play();
  player_->SetVolume(200);
  replaying_ = true;
  timers_.start(kTimerReplay, 100);
}

void FrameMicrophone::StopRecordingAndReplay() {
  if (recording_) EndRecording();
  if (replaying_ && player_) player_->Stop();
  replaying_ = false;
  timers_.stop(kTimerReplay);
}

bool FrameMicrophone::OnTimer(int id) {
  switch (id) {
    case kTimerMeter:
      meterValue_ = MeterValue(pipe_.meterSample());
      view_.SetMicrophoneLevel(MeterBarPosition(meterValue_));
      return true;
    case kTimerReplay: {
      // A player still opening the copy has not finished it.
      const int state = player_ ? player_->GetState() : 0;
      // Any other state, including 0 when there is no player, ends the replay and its timer.
      if (state != kPlayerPlaying && state != kPlayerOpening && state != kPlayerBuffering) {
        timers_.stop(kTimerReplay);
        replaying_ = false;
      }
      return true;
    }
    case kTimerRecordingWatch:
      // Checked every 500 ms: a lost device ends the recording and closes the file with what was
      // written.
      if (recording_ && recorder_.deviceLost()) {
        EndRecording();
        channel_.ShowNotice(1, QStringLiteral("话筒已断开，录音已停止。"), 5);
      }
      return true;
    default:
      return false;
  }
}

// Checks record.wav, replay.wav and every .wav directly in the Audio folder. A file is mended only
// when it reads as a WAV file but its header sizes disagree, and the number mended is returned.
int FrameMicrophone::RepairLeftRecordings(const QString& tempFolder) {
  QStringList paths;
  const QDir temp(tempFolder);
  for (const char* name : {"record.wav", "replay.wav"})
    if (temp.exists(QString::fromLatin1(name))) paths << temp.filePath(QString::fromLatin1(name));
  const QDir audio(temp.filePath(QStringLiteral("Audio")));
  for (const QString& name : audio.entryList({QStringLiteral("*.wav")}, QDir::Files)) paths << audio.filePath(name);
  int mended = 0;
  for (const QString& path : paths) {
    const WavCheck check = CheckWav(path);
    if (check.readable && !check.sizesAgree && RepairWav(path)) ++mended;
  }
  return mended;
}

}  // namespace qm
