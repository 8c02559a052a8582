/*
 * Implements the three places speech can go, plus the resampler and WAV header they use. Every
 * utterance is one Begin, any number of Write calls and one End. Begin resets the start time and
 * sample count. The device and timed outputs then sleep until start time plus samples written
 * divided by the rate, so an utterance lasts as long as its sound. PortAudioOutput resamples each
 * chunk to the device's format and feeds a blocking stream. If that stream fails, it keeps the
 * same pace in silence. WavFileOutput collects one utterance in a QSaveFile that replaces the
 * target only when End succeeds.
 */
#include "speech/VoiceOutput.h"

#include <portaudio.h>

#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <thread>

#include "audio/PortAudioSystem.h"
#include "audio/WavFile.h"

namespace qm {
namespace {

using Clock = std::chrono::steady_clock;

// How long a wait for real time may sleep before it looks at the cut-off.
constexpr auto kCutOffPoll = std::chrono::milliseconds(5);

// For example, 11025 samples at 22050 Hz give half a second. Callers replace rates of zero or less
// with 22050 first, so the division always has a positive divisor.
Clock::duration DurationOf(qint64 samples, int sampleRate) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(double(samples) / sampleRate));
}

// Sleeps until the time, looking at the cut-off every few milliseconds.
void SleepUntil(Clock::time_point until, const std::atomic<bool>& cutOff) {
  // Each sleep lasts at most kCutOffPoll, so a cut-off is noticed within about 5 ms. The loop
  // returns at once when the time has already passed or cutOff is already true.
  for (Clock::time_point now = Clock::now(); now < until && !cutOff; now = Clock::now())
    std::this_thread::sleep_for(std::min<Clock::duration>(until - now, kCutOffPoll));
}

// A blocking stream, started for each utterance. An utterance never ends
// before its length has passed, also on a device that takes samples faster
// than it plays them; a device that fails goes on in time without sound.
class PortAudioOutput final : public VoiceOutput {
 public:
  PortAudioOutput(PaStream* stream, int deviceRate, int channels)
      : stream_(stream), deviceRate_(deviceRate), channels_(channels) {}
  ~PortAudioOutput() override {
    Pa_AbortStream(stream_);
    Pa_CloseStream(stream_);
  }

  void Begin(int sampleRate) override {
    speechRate_ = sampleRate > 0 ? sampleRate : 22050;
    // Resetting for each utterance starts the output position again at frame zero.
    resampler_.Reset(speechRate_, deviceRate_, channels_);
    start_ = Clock::now();
    samples_ = 0;
    // A stream that will not start marks the utterance failed. Write and End then only sleep
    // through its length.
    failed_ = Pa_StartStream(stream_) != paNoError;
  }

  void Write(const qint16* samples, int count, const std::atomic<bool>& cutOff) override {
    if (!failed_) WriteToDevice(samples, count, cutOff);
    // This also runs when WriteToDevice failed partway through this chunk. samples_ does not yet
    // include the chunk, so the wait ends when the earlier samples would have been heard.
    if (failed_) SleepUntil(start_ + DurationOf(samples_, speechRate_), cutOff);
    samples_ += count;
  }

  void End(const std::atomic<bool>& cutOff) override {
    if (cutOff) {
      // Aborting drops the queued frames, so a cut-off is silent at once and is not waited out.
      if (!failed_) Pa_AbortStream(stream_);
      return;
    }
    if (!failed_) Pa_StopStream(stream_);  // returns once the queued samples have been played
    // Stopping can return before the speech's length has passed if the device took samples faster
    // than real time. This sleep keeps the utterance at its full length.
    SleepUntil(start_ + DurationOf(samples_, speechRate_), cutOff);
  }

 private:
  void WriteToDevice(const qint16* samples, int count, const std::atomic<bool>& cutOff) {
    // frames_ is reused between chunks, and Convert appends to it, so it must be emptied first.
    frames_.clear();
    resampler_.Convert(samples, count, frames_);
    // Small pieces, so that a cut-off is heard within a few milliseconds.
    const int piece = deviceRate_ / 100;
    const int total = static_cast<int>(frames_.size()) / channels_;
    for (int done = 0; done < total && !cutOff;) {
      const int n = std::min(piece, total - done);
      const PaError error = Pa_WriteStream(stream_, frames_.data() + size_t(done) * channels_, n);
      // An underflow only means a gap in playback, so writing goes on. Any other error ends device
      // output until the next Begin restarts the stream.
      if (error != paNoError && error != paOutputUnderflowed) {
        failed_ = true;
        Pa_AbortStream(stream_);
        return;
      }
      done += n;
    }
  }

  PaStream* stream_;
  int deviceRate_;
  int channels_;
  int speechRate_ = 22050;
  SpeechResampler resampler_;
  std::vector<qint16> frames_;
  Clock::time_point start_;
  qint64 samples_ = 0;  // speech samples of this utterance so far
  bool failed_ = false;
};

// The stream is opened without a callback, which makes it blocking for Pa_WriteStream. The result
// is null when the device has too few output channels or refuses the format.
PaStream* OpenStream(PaDeviceIndex device, int channels, int rate) {
  const PaDeviceInfo* info = Pa_GetDeviceInfo(device);
  if (!info || info->maxOutputChannels < channels) return nullptr;
  PaStreamParameters parameters{};
  parameters.device = device;
  parameters.channelCount = channels;
  parameters.sampleFormat = paInt16;
  parameters.suggestedLatency = info->defaultLowOutputLatency;
  PaStream* stream = nullptr;
  if (Pa_OpenStream(&stream, nullptr, &parameters, rate, paFramesPerBufferUnspecified, paClipOff, nullptr,
                    nullptr) != paNoError)
    return nullptr;
  return stream;
}

}  // namespace

void TimedVoiceOutput::Begin(int sampleRate) {
  start_ = Clock::now();
  sampleRate_ = sampleRate > 0 ? sampleRate : 22050;
  written_ = 0;
}

void TimedVoiceOutput::Write(const qint16*, int count, const std::atomic<bool>& cutOff) {
  // The first chunk returns at once. At 22050 Hz, a chunk that follows 2205 samples returns 0.1 s
  // after Begin.
  WaitUntilHeard(written_, cutOff);
  written_ += count;
}

void TimedVoiceOutput::End(const std::atomic<bool>& cutOff) { WaitUntilHeard(written_, cutOff); }

void TimedVoiceOutput::WaitUntilHeard(qint64 samples, const std::atomic<bool>& cutOff) const {
  SleepUntil(start_ + DurationOf(samples, sampleRate_), cutOff);
}

struct WavFileOutput::File {
  explicit File(const QString& path) : file(path) {}
  QSaveFile file;
  bool failed = false;
};

WavFileOutput::WavFileOutput(QString path) : path_(std::move(path)) {}

WavFileOutput::~WavFileOutput() = default;

void WavFileOutput::Begin(int sampleRate) {
  sampleRate_ = sampleRate > 0 ? sampleRate : 22050;
  samples_ = 0;
  written_ = false;
  // Replacing file_ destroys any earlier File that was never committed.
  file_ = std::make_unique<File>(path_);
  // The header's sizes are known at the end; its place is kept until then.
  file_->failed = !file_->file.open(QIODevice::WriteOnly) ||
                  file_->file.write(WavPcm16Header(sampleRate_, 1, 0)) != 44;
}

void WavFileOutput::Write(const qint16* samples, int count, const std::atomic<bool>&) {
  // A Write before Begin, or after a failure, is ignored and not counted.
  if (!file_ || file_->failed || count <= 0) return;
  std::vector<qint16> little(samples, samples + count);
  for (qint16& sample : little) sample = qToLittleEndian(sample);
  const qint64 bytes = qint64(count) * 2;
  if (file_->file.write(reinterpret_cast<const char*>(little.data()), bytes) != bytes) file_->failed = true;
  samples_ += count;
}

void WavFileOutput::End(const std::atomic<bool>&) {
  if (!file_) return;
  const QByteArray header = WavPcm16Header(sampleRate_, 1, samples_ * 2);
  // Each step runs only if the one before it succeeded. Only commit puts the file in place of any
  // earlier one.
  written_ = !file_->failed && file_->file.seek(0) && file_->file.write(header) == header.size() &&
             file_->file.commit();
  file_.reset();  // an uncommitted file is dropped
}

QByteArray WavPcm16Header(int sampleRate, int channels, qint64 dataBytes) {
  return WavHeader(sampleRate, channels, quint32(dataBytes));
}

void SpeechResampler::Reset(int fromRate, int toRate, int channels) {
  // Invalid rates become 1:1, which copies the input unchanged. The channel count is at least 1.
  const bool valid = fromRate > 0 && toRate > 0;
  fromRate_ = valid ? fromRate : 1;
  toRate_ = valid ? toRate : 1;
  channels_ = std::max(1, channels);
  nextFrame_ = 0;
  consumed_ = 0;
  previous_ = 0;
}

void SpeechResampler::Convert(const qint16* samples, int count, std::vector<qint16>& out) {
  if (count <= 0) return;
  const qint64 end = consumed_ + count;  // input samples known so far
  auto at = [&](qint64 index) { return index < consumed_ ? previous_ : samples[index - consumed_]; };
  for (;; ++nextFrame_) {
    // Output frame k sits at input position k·from/to, kept exact.
    const qint64 position = nextFrame_ * fromRate_;
    const qint64 index = position / toRate_;
    const qint64 remainder = position % toRate_;
    // A frame that needs a sample which has not arrived yet is left for the next chunk, and
    // nextFrame_ keeps its value. From 22050 to 48000 Hz, frame 3 sits at 66150/48000: sample 1
    // plus 18150/48000 of the step to sample 2.
    if (index >= end || (remainder != 0 && index + 1 >= end)) break;
    const double a = at(index);
    const double b = remainder != 0 ? at(index + 1) : a;
    const auto value = static_cast<qint16>(std::lround(a + (b - a) * double(remainder) / double(toRate_)));
    // The same value is written to every channel of the frame.
    out.insert(out.end(), size_t(channels_), value);
  }
  consumed_ = end;
  // Only the last sample is kept. A pending frame's index is at least the old end minus one, so
  // at() needs nothing older.
  previous_ = samples[count - 1];
}

std::unique_ptr<VoiceOutput> OpenDefaultDeviceOutput(int speechSampleRate) {
  if (!InitialisePortAudio()) return nullptr;
  const PaDeviceIndex device = Pa_GetDefaultOutputDevice();
  if (device == paNoDevice) return nullptr;
  struct Format {
    int channels;
    int rate;
  };
  // The first format that opens wins, and its rate and channel count become the resampler's
  // target.
  for (const Format format : {Format{2, 48000}, Format{1, speechSampleRate}})
    if (PaStream* stream = OpenStream(device, format.channels, format.rate))
      return std::make_unique<PortAudioOutput>(stream, format.rate, format.channels);
  return nullptr;
}

}  // namespace qm
