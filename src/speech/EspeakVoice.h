#pragma once
// The speech engine over libespeak-ng: the voices the program offers (those
// of OfferedEspeakVoices that espeak-ng has), synthesis in espeak-ng's
// synchronous mode, and the audio streamed to the default output device as
// it is made. Without a device the speech keeps real time without sound. A
// voice made with its own output (a WAV file) speaks into it instead, as
// fast as espeak-ng makes the speech.
//
// espeak-ng is one engine per process: every instance shares it, and all
// calls into it are serialised.

#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "speech/PlatformVoice.h"

namespace qm {

class VoiceOutput;

// Speech made in memory: mono 16-bit samples.
struct SynthesizedSpeech {
  int sampleRate = 0;
  std::vector<qint16> samples;
  double seconds() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0.0; }
};

class EspeakVoice final : public PlatformVoice {
 public:
  enum class Output {
    DefaultDevice,  // the default output device when there is one
    None,           // never a device: speech keeps real time without sound
  };
  explicit EspeakVoice(Output output = Output::DefaultDevice);
  // Speech goes to this output and nowhere else.
  explicit EspeakVoice(std::unique_ptr<VoiceOutput> sink);
  ~EspeakVoice() override;

  bool Create() override;
  std::optional<std::vector<VoiceToken>> EnumerateVoices() override;
  void Speak(const VoiceRequest& request, const std::atomic<bool>& cutOff) override;
  bool SoundDeviceMissing() const override;

  // True once Create found a sound device to play on.
  bool hasDevice() const { return device_ != nullptr; }

  // Sees every chunk of samples as it goes to the output (tests, timing).
  // Set it before speaking; it is called on the speaking thread.
  using Tap = std::function<void(const qint16* samples, int count)>;
  void SetTap(Tap tap) { tap_ = std::move(tap); }

  // The whole text made in memory at espeak-ng's own rate, without playing
  // it; empty when espeak-ng cannot be used.
  static SynthesizedSpeech Synthesize(const VoiceRequest& request);

  // espeak-ng's sample rate, 0 when it cannot be initialised.
  static int SampleRate();

 private:
  Output output_;
  bool created_ = false;
  std::unique_ptr<VoiceOutput> sink_;  // the voice's own output, when it was given one
  std::unique_ptr<VoiceOutput> device_;
  std::unique_ptr<VoiceOutput> timed_;
  Tap tap_;
};

}  // namespace qm
