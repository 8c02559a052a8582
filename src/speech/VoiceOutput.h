#pragma once
// Where synthesised speech goes while it is spoken: the default sound device
// through PortAudio, or, with no device, nowhere but at the pace it would be
// heard, so that "speaking" lasts as long as the speech; or a WAV file. Used
// by the thread that speaks only.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

namespace qm {

class VoiceOutput {
 public:
  virtual ~VoiceOutput() = default;

  // A new utterance of mono 16-bit samples at sampleRate begins.
  virtual void Begin(int sampleRate) = 0;
  // Plays the samples; returns early when cutOff turns true.
  virtual void Write(const qint16* samples, int count, const std::atomic<bool>& cutOff) = 0;
  // The utterance ends: waits until it has been heard, or drops what is
  // still queued when it was cut off.
  virtual void End(const std::atomic<bool>& cutOff) = 0;
};

// Keeps real time without a device: Write returns once the samples before
// this chunk would have been heard, End once all of them would have been.
class TimedVoiceOutput final : public VoiceOutput {
 public:
  void Begin(int sampleRate) override;
  void Write(const qint16* samples, int count, const std::atomic<bool>& cutOff) override;
  void End(const std::atomic<bool>& cutOff) override;

 private:
  void WaitUntilHeard(qint64 samples, const std::atomic<bool>& cutOff) const;

  std::chrono::steady_clock::time_point start_;
  int sampleRate_ = 22050;
  qint64 written_ = 0;
};

// Writes each utterance to a WAV file (16-bit PCM, mono, at the speech's own
// rate) as fast as the speech is made, replacing the file. The file appears
// only once the utterance has ended, with its header complete, also when it
// was cut off; a failed write leaves any earlier file as it was.
class WavFileOutput final : public VoiceOutput {
 public:
  explicit WavFileOutput(QString path);
  ~WavFileOutput() override;

  void Begin(int sampleRate) override;
  void Write(const qint16* samples, int count, const std::atomic<bool>& cutOff) override;
  void End(const std::atomic<bool>& cutOff) override;

  // True when the last utterance reached the file whole.
  bool written() const { return written_; }
  qint64 samples() const { return samples_; }

 private:
  struct File;
  QString path_;
  std::unique_ptr<File> file_;  // open between Begin and End
  int sampleRate_ = 0;
  qint64 samples_ = 0;
  bool written_ = false;
};

// The 44-byte header of a WAV file of 16-bit PCM samples.
QByteArray WavPcm16Header(int sampleRate, int channels, qint64 dataBytes);

// Linear interpolation of a mono stream to another rate and channel count,
// kept across chunks: the output does not depend on how the input is cut.
class SpeechResampler {
 public:
  void Reset(int fromRate, int toRate, int channels);
  // Appends the converted frames of the chunk to out (interleaved).
  void Convert(const qint16* samples, int count, std::vector<qint16>& out);

 private:
  qint64 fromRate_ = 1;
  qint64 toRate_ = 1;
  int channels_ = 1;
  qint64 nextFrame_ = 0;  // output frames made so far
  qint64 consumed_ = 0;   // input samples before the current chunk
  qint16 previous_ = 0;   // the last sample of the chunk before
};

// The default output device, opened once; null when PortAudio finds none or
// cannot open it in any of its formats (48 kHz stereo first, then the
// speech's own rate in mono).
std::unique_ptr<VoiceOutput> OpenDefaultDeviceOutput(int speechSampleRate);

}  // namespace qm
