#pragma once
// The speech engine underneath the voices: it lists its voices and speaks one
// text synchronously with a chosen voice, rate and volume until it has been
// said or cut off. CSREngine keeps the rules and the worker; EspeakVoice is
// the real engine, tests give a fake.

#include <QString>

#include <atomic>
#include <optional>
#include <vector>

namespace qm {

// One installed voice: the identifier it is listed and named by, and what
// the engine selects it by.
struct VoiceToken {
  QString id;
  QString engineVoice;
  bool operator==(const VoiceToken&) const = default;
};

// Everything one utterance needs; settings travel with the text, so the
// engine is only ever touched by the thread that speaks.
struct VoiceRequest {
  QString engineVoice;  // empty: the engine's default voice
  int rate = 0;         // −10 … 10
  int volume = 100;     // 0 … 100
  QString text;
  bool operator==(const VoiceRequest&) const = default;
};

class PlatformVoice {
 public:
  virtual ~PlatformVoice() = default;

  // Makes the engine and its audio output. False when the engine cannot be
  // made; a missing sound device is no failure (speech then keeps time
  // without sound).
  virtual bool Create() = 0;

  // The installed voices in list order; nothing when they cannot be listed.
  virtual std::optional<std::vector<VoiceToken>> EnumerateVoices() = 0;

  // Speaks on the calling thread and returns once the text has been said,
  // or soon after cutOff turns true.
  virtual void Speak(const VoiceRequest& request, const std::atomic<bool>& cutOff) = 0;

  // True once Create found no sound device for speech meant to be heard:
  // the voice then speaks in time, but nothing is heard.
  virtual bool SoundDeviceMissing() const { return false; }
};

}  // namespace qm
