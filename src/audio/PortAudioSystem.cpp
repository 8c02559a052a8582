/*
 * Wraps PortAudio for the microphone. A once-only library start is shared by every caller. A
 * callback input stream on the default input device passes each 16-bit buffer to the caller's
 * Deliver function on PortAudio's thread. Start and Stop run on the caller's thread; stopping_ and
 * lost_ are atomic because the finished callback sets lost_ from PortAudio's side. A device count
 * reports how many inputs exist.
 */
#include "audio/PortAudioSystem.h"

#include <portaudio.h>

#include <atomic>
#include <mutex>

namespace qm {

bool InitialisePortAudio() {
  static std::once_flag once;
  static bool ready = false;
  // call_once makes concurrent first calls wait for a single Pa_Initialize; a failure is kept as
  // the answer and never retried.
  std::call_once(once, [] { ready = Pa_Initialize() == paNoError; });
  return ready;
}

namespace {

// A callback stream on the default input device. The callback hands each
// buffer on as it comes; a stream that ends without being stopped (the
// device went away) is marked lost.
class PortAudioInput final : public AudioInput {
 public:
  ~PortAudioInput() override { Stop(); }

  bool Start(const AudioFormat& format, int framesPerBuffer, Deliver deliver) override {
    // A second Start while a stream exists is refused rather than opening another stream.
    if (stream_) return false;
    error_.clear();
    lost_ = false;
    if (!InitialisePortAudio()) return Fail(QStringLiteral("PortAudio cannot be initialised"));
    const PaDeviceIndex device = Pa_GetDefaultInputDevice();
    if (device == paNoDevice) return Fail(QStringLiteral("no input device"));
    const PaDeviceInfo* info = Pa_GetDeviceInfo(device);
    if (!info || info->maxInputChannels < format.channels)
      return Fail(QStringLiteral("the input device has fewer than %1 channels").arg(format.channels));
    PaStreamParameters parameters{};
    parameters.device = device;
    parameters.channelCount = format.channels;
    parameters.sampleFormat = paInt16;
    parameters.suggestedLatency = info->defaultLowInputLatency;
    // Deliver is stored before the stream opens, since the callback reads deliver_ as soon as the
    // stream starts.
    deliver_ = std::move(deliver);
    PaError result = Pa_OpenStream(&stream_, &parameters, nullptr, format.sampleRate, framesPerBuffer, paClipOff,
                                   &PortAudioInput::Callback, this);
    if (result != paNoError) {
      stream_ = nullptr;
      return Fail(QString::fromUtf8(Pa_GetErrorText(result)));
    }
    // Set between open and start so that any end of the stream is seen; stopping_ is cleared
    // before the start so that such an end counts as a loss.
    Pa_SetStreamFinishedCallback(stream_, &PortAudioInput::Finished);
    stopping_ = false;
    result = Pa_StartStream(stream_);
    if (result != paNoError) {
      Pa_CloseStream(stream_);
      stream_ = nullptr;
      return Fail(QString::fromUtf8(Pa_GetErrorText(result)));
    }
    return true;
  }

  void Stop() override {
    if (!stream_) return;
    // Raised before the abort so that the finished callback, which can fire during the abort, does
    // not mark the stream lost.
    stopping_ = true;
    Pa_AbortStream(stream_);
    Pa_CloseStream(stream_);
    stream_ = nullptr;
    lost_ = false;
  }

  bool isRunning() const override { return stream_ != nullptr; }
  // A loss is either flagged by the finished callback or seen directly: Pa_IsStreamActive returns
  // 1 only while active, so 0 and a negative error both count.
  bool lost() const override { return lost_ || (stream_ && !stopping_ && Pa_IsStreamActive(stream_) != 1); }
  QString error() const override { return error_; }

 private:
  bool Fail(const QString& why) {
    error_ = why;
    return false;
  }

  static int Callback(const void* input, void*, unsigned long frames, const PaStreamCallbackTimeInfo*,
                      PaStreamCallbackFlags, void* user) {
    auto* self = static_cast<PortAudioInput*>(user);
    if (input && self->deliver_) self->deliver_(static_cast<const qint16*>(input), static_cast<int>(frames));
    return paContinue;
  }

  static void Finished(void* user) {
    auto* self = static_cast<PortAudioInput*>(user);
    if (!self->stopping_) self->lost_ = true;
  }

  PaStream* stream_ = nullptr;
  Deliver deliver_;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> lost_{false};
  QString error_;
};

}  // namespace

// Counts the listed devices that have at least one input channel; zero when PortAudio cannot
// start.
int PortAudioSystem::InputDeviceCount() {
  if (!InitialisePortAudio()) return 0;
  int count = 0;
  const PaDeviceIndex devices = Pa_GetDeviceCount();
  for (PaDeviceIndex i = 0; i < devices; ++i)
    if (const PaDeviceInfo* info = Pa_GetDeviceInfo(i); info && info->maxInputChannels > 0) ++count;
  // A default that cannot be found is no microphone, whatever else is listed.
  return Pa_GetDefaultInputDevice() == paNoDevice ? 0 : count;
}

std::unique_ptr<AudioInput> PortAudioSystem::MakeInput() { return std::make_unique<PortAudioInput>(); }

}  // namespace qm
