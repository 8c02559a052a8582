#pragma once
// The microphone played from a WAV file: the file's sound, converted to the
// format asked for, comes in buffers at the pace it would be heard, then
// silence for as long as the input runs. Used by tests and demos, selected
// with QM_AUDIO_INPUT=file:/path.wav.

#include <atomic>
#include <thread>

#include "audio/AudioInput.h"
#include "audio/WavFile.h"

namespace qm {

class FileAudioInput final : public AudioInput {
 public:
  explicit FileAudioInput(QString path);
  ~FileAudioInput() override;

  // Reads and converts the whole file, then delivers from a thread of its
  // own. False when the file cannot be read as a WAV file of 16-bit PCM.
  bool Start(const AudioFormat& format, int framesPerBuffer, Deliver deliver) override;
  void Stop() override;
  bool isRunning() const override { return worker_.joinable(); }
  bool lost() const override { return false; }
  QString error() const override { return error_; }

  // Frames delivered since the last start (the file's, then silence).
  qint64 framesDelivered() const { return delivered_; }

 private:
  QString path_;
  QString error_;
  WavSound sound_;
  std::thread worker_;
  std::atomic<bool> stop_{false};
  std::atomic<qint64> delivered_{0};
};

class FileAudioSystem final : public AudioSystem {
 public:
  explicit FileAudioSystem(QString path) : path_(std::move(path)) {}
  int InputDeviceCount() override { return 1; }
  std::unique_ptr<AudioInput> MakeInput() override { return std::make_unique<FileAudioInput>(path_); }

 private:
  QString path_;
};

}  // namespace qm
