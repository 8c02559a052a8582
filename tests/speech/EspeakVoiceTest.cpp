// espeak-ng for real: its voices as the boxes list them, speech made in
// memory in both languages at the table's speeds and volumes, and the engine
// speaking on its worker without a sound device (status following the
// length of the speech, a cut-off by the next request, one Chinese character
// not spoken). One test uses the default device when the machine has one.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

#include "ManualTimerHost.h"
#include "QtPrinters.h"
#include "RecordingVoiceView.h"
#include "Waits.h"
#include "app/CZAZedIzApp.h"
#include "speech/CSREngine.h"
#include "speech/EspeakVoice.h"
#include "speech/VoiceRules.h"

namespace qm {
namespace {

using namespace Qt::StringLiterals;
using Clock = std::chrono::steady_clock;

const QString kSentence = u"The quick brown fox jumps over the lazy dog and runs into the forest."_s;
const QString kChineseSentence = u"我们今天学习英语，你们好吗？"_s;
const QString kLongText =
    u"Once upon a time there was a little rabbit who lived in a small house near the river, "
    "and every morning he went to the garden to look for fresh carrots and green leaves."_s;

// The engine voice espeak-ng selects for an offered voice.
QString EngineVoice(const char* language, const char* variant = nullptr) {
  // Uses a fresh voice with no output just to list voices. Returns an empty string when creation
  // fails or the offered id is not listed.
  EspeakVoice voice(EspeakVoice::Output::None);
  if (!voice.Create()) return {};
  // The id built from language and variant is the same id that enumeration reports, so the two can
  // be compared directly.
  const QString id = OfferedVoice{language, variant}.id();
  for (const VoiceToken& token : voice.EnumerateVoices().value_or(std::vector<VoiceToken>{}))
    if (token.id == id) return token.engineVoice;
  return {};
}

// Synthesizes in memory with no device. Rate 0 and volume 100 are the neutral settings the engine
// sends when the boxes are unchanged.
SynthesizedSpeech Say(const QString& text, const char* language, int rate = 0, int volume = 100) {
  return EspeakVoice::Synthesize({EngineVoice(language), rate, volume, text});
}

int Peak(const SynthesizedSpeech& speech) {
  int peak = 0;
  // Largest absolute sample. Widening to int before `std::abs` keeps -32768 from overflowing.
  for (qint16 s : speech.samples) peak = std::max(peak, std::abs(int(s)));
  return peak;
}

double Rms(const SynthesizedSpeech& speech) {
  double sum = 0;
  for (qint16 s : speech.samples) sum += double(s) * s;
  // Root mean square of the samples; an empty result gives 0 instead of dividing by zero.
  return speech.samples.empty() ? 0 : std::sqrt(sum / double(speech.samples.size()));
}

TEST(EspeakVoices, OfferedVoicesAreListedAndGoToTheirBoxes) {
  EspeakVoice voice(EspeakVoice::Output::None);
  // Enumeration yields nothing until `Create` has run.
  EXPECT_FALSE(voice.EnumerateVoices().has_value()) << "listed before it was created";
  ASSERT_TRUE(voice.Create());
  const auto tokens = voice.EnumerateVoices();
  ASSERT_TRUE(tokens.has_value());
  QStringList ids, names;
  for (const VoiceToken& token : *tokens) {
    ids.append(token.id);
    names.append(FriendlyVoiceName(token.id));
    EXPECT_FALSE(token.engineVoice.isEmpty()) << token.id.toStdString();
  }
  QStringList offered;
  for (const OfferedVoice& v : OfferedEspeakVoices()) offered.append(v.id());
  // The listed ids match the offered voices one for one and in the same order.
  EXPECT_EQ(ids, offered);  // espeak-ng-data has them all
  const VoiceComboLists lists = SplitVoiceNames(names);
  // Five English names and two Chinese names. The split relies only on the friendly names that
  // `FriendlyVoiceName` builds from the ids.
  EXPECT_EQ(lists.english, (QStringList{u"[美][男]eSpeak 美音"_s, u"[美][女]eSpeak 美音"_s, u"[英][男]eSpeak 英音"_s,
                                        u"[英][女]eSpeak 英音"_s, u"[英][男]eSpeak 标准英音"_s}));
  EXPECT_EQ(lists.chinese, (QStringList{u"[中][男]eSpeak 普通话"_s, u"[中][女]eSpeak 普通话"_s}));
  // A variant is selected by appending "+" and its name to the engine voice, here "+f3".
  EXPECT_TRUE(EngineVoice("en-us", "f3").endsWith(u"+f3"_s));
}

struct SpeechCase {
  const char* language;
  const char* variant;
  QString text;
  double minSeconds;
  double maxSeconds;
};

// Each case has a wide length window in seconds and a peak above 2000, which rules out empty or
// silent output for both languages and for the f3 variant.
TEST(EspeakSynthesis, BothLanguagesSpeakWithPlausibleLengths) {
  const SpeechCase cases[] = {
      {"en-us", nullptr, u"hello"_s, 0.2, 1.5},
      {"en-gb", "f3", u"Good morning, children."_s, 0.8, 4.0},
      {"cmn", nullptr, u"你好"_s, 0.3, 2.0},
      {"cmn", "f3", kChineseSentence, 2.0, 8.0},
  };
  for (const SpeechCase& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    const QString engineVoice = EngineVoice(c.language, c.variant);
    ASSERT_FALSE(engineVoice.isEmpty());
    const SynthesizedSpeech speech = EspeakVoice::Synthesize({engineVoice, 0, 100, c.text});
    // Output always uses the engine's own sample rate, whatever the voice.
    EXPECT_EQ(speech.sampleRate, EspeakVoice::SampleRate());
    EXPECT_GT(speech.sampleRate, 8000);
    EXPECT_GE(speech.seconds(), c.minSeconds);
    EXPECT_LE(speech.seconds(), c.maxSeconds);
    EXPECT_GT(Peak(speech), 2000) << "silence";
  }
  // The voices differ: a female variant is not the plain voice again.
  EXPECT_NE(EspeakVoice::Synthesize({EngineVoice("cmn"), 0, 100, kChineseSentence}).samples,
            EspeakVoice::Synthesize({EngineVoice("cmn", "f3"), 0, 100, kChineseSentence}).samples);
}

// Rate -10 must stretch the sentence 2.4 to 3.8 times and rate 10 must shrink it by the same
// factor. Rates -4 and 5 must fall between their extreme and normal, at least 1.2 times longer and
// 1.3 times shorter.
TEST(EspeakSynthesis, SlowestRateIsAboutAThirdAndFastestAboutThreeTimes) {
  const std::pair<QString, const char*> texts[] = {{kSentence, "en-us"}, {kChineseSentence, "cmn"}};
  for (const auto& [text, language] : texts) {
    SCOPED_TRACE(language);
    const double normal = Say(text, language, 0).seconds();
    const double slowest = Say(text, language, -10).seconds();
    const double slow = Say(text, language, -4).seconds();
    const double fast = Say(text, language, 5).seconds();
    const double fastest = Say(text, language, 10).seconds();
    // Records the three lengths in the test report, so the actual ratios can be seen even when the
    // test passes.
    RecordProperty(std::string(language) + "_seconds_at_-10_0_10",
                   QString(u"%1 %2 %3"_s).arg(slowest).arg(normal).arg(fastest).toStdString());
    EXPECT_GT(slowest / normal, 2.4);
    EXPECT_LT(slowest / normal, 3.8);
    EXPECT_GT(normal / fastest, 2.4);
    EXPECT_LT(normal / fastest, 3.8);
    EXPECT_GT(slow, normal * 1.2);
    EXPECT_LT(slow, slowest);
    EXPECT_LT(fast, normal / 1.3);
    EXPECT_GT(fast, fastest);
  }
}

TEST(EspeakSynthesis, VolumeScalesTheSpeech) {
  const double full = Rms(Say(kSentence, "en-us", 0, 100));
  const double half = Rms(Say(kSentence, "en-us", 0, 50));
  EXPECT_GT(full, 500);
  // Volume 50 must give about half the RMS of volume 100, within 0.15. Volume 0 must give all-zero
  // samples.
  EXPECT_NEAR(half / full, 0.5, 0.15);
  EXPECT_EQ(Peak(Say(kSentence, "en-us", 0, 0)), 0);
}

// The engine over espeak-ng with no sound device, its boxes read once, and a
// tap that counts what reaches the output.
struct SpeakingRig {
  // The tap sees every sample handed to the output. `samples` is atomic because the tap adds to it
  // while the test thread reads it.
  explicit SpeakingRig(EspeakVoice::Output output = EspeakVoice::Output::None) {
    auto voice = std::make_unique<EspeakVoice>(output);
    espeak = voice.get();
    espeak->SetTap([this](const qint16*, int count) {
      // `fetch_add` returns the previous total, so only the first chunk, when the total is still
      // 0, stamps `firstSample`.
      if (samples.fetch_add(count) == 0) firstSample = Clock::now();
    });
    engine = std::make_unique<CSREngine>(app, timers, std::move(voice));
    timers.setHandler([this](int id) { engine->OnTimer(id); });
    engine->SetView(&view);
  }

  void Start() {
    ASSERT_TRUE(engine->StartVoices());
    // Fires timer 6 so the boxes are read once; the asserted absence of a notice means the read
    // succeeded.
    timers.advance(1000);
    ASSERT_FALSE(app.channel.TakeNotice().has_value());
  }

  // Seconds until the engine stops speaking; negative after the deadline.
  double SecondsUntilSilent(Clock::time_point since, double deadlineSeconds = test::kRealComponentWaitMs / 1000.0) {
    while (engine->IsSpeaking()) {
      if (Clock::now() - since > std::chrono::duration<double>(deadlineSeconds)) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return std::chrono::duration<double>(Clock::now() - since).count();
  }

  // Polls the tap's running total for up to `kRealComponentWaitMs`; false means fewer samples
  // arrived in time.
  bool WaitForSamples(long count) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(test::kRealComponentWaitMs);
    while (samples < count)
      if (Clock::now() > deadline) return false;
      else std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
  }

  CZAZedIzApp app;
  ManualTimerHost timers;
  test::RecordingVoiceView view;
  EspeakVoice* espeak = nullptr;
  std::unique_ptr<CSREngine> engine;
  std::atomic<long> samples{0};
  Clock::time_point firstSample;
};

TEST(EspeakEngine, HelloIsSpokenForAsLongAsItLasts) {
  SpeakingRig rig;
  rig.Start();
  const SynthesizedSpeech hello = Say(u"hello"_s, "en-us");
  const auto start = Clock::now();
  rig.engine->SpeakEnglish(u"hello"_s);
  EXPECT_TRUE(rig.engine->IsSpeaking());
  const double seconds = rig.SecondsUntilSilent(start);
  ASSERT_GT(seconds, 0) << "still speaking after the deadline";
  // Speaking must last at least 90% of the speech's length and at most one second longer. The
  // status therefore follows playback, not the end of synthesis.
  EXPECT_GE(seconds, hello.seconds() * 0.9);
  EXPECT_LE(seconds, hello.seconds() + 1.0);
  // The English box's first voice is en-us. espeak-ng carries a little state
  // from one utterance to the next, so the same text may differ by a few samples.
  EXPECT_NEAR(double(rig.samples), double(hello.samples.size()), hello.samples.size() * 0.01);
  // Latency from the request to the first sample reaching the tap, recorded and printed, not
  // asserted.
  const double firstMs = std::chrono::duration<double, std::milli>(rig.firstSample - start).count();
  RecordProperty("first_sample_ms", QString::number(firstMs, 'f', 1).toStdString());
  std::printf("[ figure ] SpeakEnglish to first sample: %.1f ms; \"hello\" lasts %.2f s, spoken for %.2f s\n",
              firstMs, hello.seconds(), seconds);
}

TEST(EspeakEngine, SecondRequestCutsOffTheFirst) {
  SpeakingRig rig;
  rig.Start();
  const SynthesizedSpeech whole = Say(kLongText, "en-us");
  const SynthesizedSpeech hello = Say(u"hello"_s, "en-us");
  ASSERT_GT(whole.seconds(), 6.0);

  const auto start = Clock::now();
  rig.engine->SpeakEnglish(kLongText);
  // Waits for `sampleRate / 2` samples, half a second of the long text, before cutting it off.
  ASSERT_TRUE(rig.WaitForSamples(whole.sampleRate / 2));  // half a second has been played
  const long beforeCut = rig.samples;
  rig.engine->SpeakEnglish(u"hello"_s);
  EXPECT_TRUE(rig.engine->IsSpeaking());
  const double seconds = rig.SecondsUntilSilent(start);
  ASSERT_GT(seconds, 0);
  EXPECT_LT(seconds, whole.seconds() / 2);
  // The rest of the long text never came; "hello" came whole (give or take
  // one chunk of the long text that was on its way at the cut).
  const long after = rig.samples - beforeCut;
  // After the cut, the output must hold the whole "hello": at most 10 ms (`sampleRate / 100`)
  // short and at most 100 ms (`sampleRate / 10`) over, the excess being a chunk of the long text
  // already in flight.
  EXPECT_GE(after, long(hello.samples.size()) - whole.sampleRate / 100);
  EXPECT_LE(after, long(hello.samples.size()) + whole.sampleRate / 10);
  // The total stays below the long text's full length, so its remainder was never played.
  EXPECT_LT(rig.samples, long(whole.samples.size()));
}

TEST(EspeakEngine, OneChineseCharacterIsNotSpokenTwoAre) {
  SpeakingRig rig;
  rig.Start();
  rig.engine->SpeakChinese(u" 好 "_s);
  EXPECT_FALSE(rig.engine->IsSpeaking());
  // Waits 100 ms of real time to show that no samples trickle out for the dropped single
  // character.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(rig.samples, 0);

  const auto start = Clock::now();
  rig.engine->SpeakChinese(u"你好"_s);
  EXPECT_TRUE(rig.engine->IsSpeaking());
  EXPECT_GT(rig.SecondsUntilSilent(start), 0.2);
  const double expected = double(Say(u"你好"_s, "cmn").samples.size());
  // Two characters are spoken, and the samples output match a direct synthesis within 1%.
  EXPECT_NEAR(double(rig.samples), expected, expected * 0.01);
}

// Runs on whatever device the machine has, or none. The allowance is 1.5 seconds over the speech
// length, wider than the 1 second allowed without a device.
TEST(EspeakEngine, DefaultDeviceOrNoneTheStatusFollowsTheSpeech) {
  SpeakingRig rig(EspeakVoice::Output::DefaultDevice);
  rig.Start();
  RecordProperty("sound_device", rig.espeak->hasDevice() ? "yes" : "no");
  const SynthesizedSpeech hello = Say(u"hello"_s, "en-us");
  const auto start = Clock::now();
  rig.engine->SpeakEnglish(u"hello"_s);
  const double seconds = rig.SecondsUntilSilent(start);
  ASSERT_GT(seconds, 0);
  EXPECT_GE(seconds, hello.seconds() * 0.9);
  EXPECT_LE(seconds, hello.seconds() + 1.5);
}

}  // namespace
}  // namespace qm
