#include "speech/EspeakVoice.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "speech/VoiceOutput.h"
#include "speech/VoiceRules.h"

namespace qm {
namespace {

// Length of the chunks espeak-ng hands over, in ms: short, so that the first
// sound comes early and a cut-off is quick.
constexpr int kChunkMs = 40;

// The one espeak-ng of the process. Every call into it holds the mutex.
struct Espeak {
  std::mutex mutex;
  bool ready = false;
  int sampleRate = 0;
  QByteArray currentVoice;  // what was last selected, to skip reloading it
  // Takes each chunk of the synthesis in progress; false stops it.
  std::function<bool(const short* samples, int count)> sink;
};

Espeak& Engine() {
  static Espeak engine;
  return engine;
}

int SynthCallback(short* samples, int count, espeak_EVENT*) {
  Espeak& engine = Engine();
  if (!engine.sink) return 0;
  return engine.sink(samples, count) ? 0 : 1;
}

// Initialises espeak-ng once; never exits the process on failure.
bool Initialise() {
  static std::once_flag once;
  std::call_once(once, [] {
    Espeak& engine = Engine();
    std::lock_guard lock(engine.mutex);
    espeak_ng_InitializePath(nullptr);
    espeak_ng_ERROR_CONTEXT context = nullptr;
    espeak_ng_STATUS status = espeak_ng_Initialize(&context);
    espeak_ng_ClearErrorContext(&context);
    if (status != ENS_OK) return;
    status = espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, kChunkMs, nullptr);
    if (status != ENS_OK) return;
    espeak_SetSynthCallback(&SynthCallback);
    engine.sampleRate = espeak_ng_GetSampleRate();
    engine.ready = engine.sampleRate > 0;
  });
  return Engine().ready;
}

// A voice file and the languages it speaks, with their priorities (lower is
// preferred). Copied, because each listing reuses espeak-ng's one array.
struct VoiceFile {
  QByteArray identifier;
  std::vector<std::pair<int, QByteArray>> languages;
};

std::vector<VoiceFile> ListVoiceFiles(espeak_VOICE* wanted) {
  std::vector<VoiceFile> files;
  for (const espeak_VOICE** v = espeak_ListVoices(wanted); v && *v; ++v) {
    VoiceFile file{(*v)->identifier, {}};
    // Languages: priority byte, name, zero; an empty name ends the list.
    for (const char* p = (*v)->languages; p && p[0] != 0; p += std::strlen(p + 1) + 2)
      file.languages.emplace_back(int(p[0]), QByteArray(p + 1));
    files.push_back(std::move(file));
  }
  return files;
}

// The voice file espeak-ng speaks a language with: the one that lists the
// language with the best priority. Empty when none does.
QByteArray VoiceFileOf(const std::vector<VoiceFile>& files, const char* language) {
  QByteArray best;
  int bestPriority = 1 << 30;
  for (const VoiceFile& file : files)
    for (const auto& [priority, name] : file.languages)
      if (qstricmp(name.constData(), language) == 0 && priority < bestPriority) {
        bestPriority = priority;
        best = file.identifier;
      }
  return best;
}

bool HasVariant(const std::vector<VoiceFile>& variants, const char* variant) {
  const QByteArray identifier = QByteArray("!v/") + variant;
  return std::any_of(variants.begin(), variants.end(), [&](const VoiceFile& file) {
    return qstricmp(file.identifier.constData(), identifier.constData()) == 0;
  });
}

// Runs one synthesis with the engine locked by the caller.
void SynthesizeLocked(const VoiceRequest& request, std::function<bool(const short*, int)> sink) {
  Espeak& engine = Engine();
  const QByteArray voice = request.engineVoice.toUtf8();
  if (!voice.isEmpty() && voice != engine.currentVoice && espeak_ng_SetVoiceByName(voice.constData()) == ENS_OK)
    engine.currentVoice = voice;
  const EspeakSpeed speed = EspeakSpeedOfRate(request.rate);
  espeak_ng_SetParameter(espeakRATE, speed.wordsPerMinute, 0);
  espeak_ng_SetParameter(espeakWORDGAP, speed.wordGap, 0);
  espeak_ng_SetParameter(espeakVOLUME, std::clamp(request.volume, 0, 100), 0);
  const QByteArray text = request.text.toUtf8();
  engine.sink = std::move(sink);
  espeak_ng_Synthesize(text.constData(), size_t(text.size()) + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                       nullptr);
  engine.sink = nullptr;
}

}  // namespace

EspeakVoice::EspeakVoice(Output output) : output_(output) {}

EspeakVoice::EspeakVoice(std::unique_ptr<VoiceOutput> sink) : output_(Output::None), sink_(std::move(sink)) {}

EspeakVoice::~EspeakVoice() = default;

bool EspeakVoice::Create() {
  if (!Initialise()) return false;
  if (!created_) {
    if (output_ == Output::DefaultDevice) device_ = OpenDefaultDeviceOutput(Engine().sampleRate);
    timed_ = std::make_unique<TimedVoiceOutput>();
    created_ = true;
  }
  return true;
}

std::optional<std::vector<VoiceToken>> EspeakVoice::EnumerateVoices() {
  if (!created_) return std::nullopt;
  Espeak& engine = Engine();
  std::lock_guard lock(engine.mutex);
  const std::vector<VoiceFile> voices = ListVoiceFiles(nullptr);
  espeak_VOICE variantSpec{};
  variantSpec.languages = "variant";
  const std::vector<VoiceFile> variants = ListVoiceFiles(&variantSpec);
  std::vector<VoiceToken> tokens;
  for (const OfferedVoice& offered : OfferedEspeakVoices()) {
    QByteArray file = VoiceFileOf(voices, offered.language);
    if (file.isEmpty()) continue;
    if (offered.variant) {
      if (!HasVariant(variants, offered.variant)) continue;
      file += QByteArray("+") + offered.variant;
    }
    tokens.push_back({offered.id(), QString::fromUtf8(file)});
  }
  return tokens;
}

void EspeakVoice::Speak(const VoiceRequest& request, const std::atomic<bool>& cutOff) {
  if (!created_ || cutOff) return;
  Espeak& engine = Engine();
  std::lock_guard lock(engine.mutex);
  VoiceOutput& output = sink_ ? *sink_ : device_ ? *device_ : *timed_;
  output.Begin(engine.sampleRate);
  SynthesizeLocked(request, [&](const short* samples, int count) {
    if (cutOff) return false;
    if (samples && count > 0) {
      if (tap_) tap_(samples, count);
      output.Write(samples, count, cutOff);
    }
    return !cutOff;
  });
  output.End(cutOff);
}

bool EspeakVoice::SoundDeviceMissing() const { return created_ && output_ == Output::DefaultDevice && !device_; }

SynthesizedSpeech EspeakVoice::Synthesize(const VoiceRequest& request) {
  SynthesizedSpeech speech;
  if (!Initialise()) return speech;
  Espeak& engine = Engine();
  std::lock_guard lock(engine.mutex);
  speech.sampleRate = engine.sampleRate;
  SynthesizeLocked(request, [&](const short* samples, int count) {
    if (samples && count > 0) speech.samples.insert(speech.samples.end(), samples, samples + count);
    return true;
  });
  return speech;
}

int EspeakVoice::SampleRate() { return Initialise() ? Engine().sampleRate : 0; }

}  // namespace qm
