// Speech through PortAudio when the machine has no sound device, on any
// machine: the test's own ALSA configuration (and nothing else of ALSA's)
// names a default device on a card that does not exist. The voices are
// ready, every reading lasts as long as its speech, and the first reading
// tells the pupil once that nothing can be heard. Its own program, because
// ALSA reads the configuration once per process.

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>

#include "ManualTimerHost.h"
#include "RecordingVoiceView.h"
#include "app/CZAZedIzApp.h"
#include "speech/CSREngine.h"
#include "speech/EspeakVoice.h"

namespace qm {
namespace {

using namespace Qt::StringLiterals;
using Clock = std::chrono::steady_clock;

// The machine has no sound device: NoSoundDeviceEnvironment.cpp.

// Seconds until the engine stops speaking; negative after a generous deadline.
double SecondsUntilSilent(const CSREngine& engine, Clock::time_point since) {
  while (engine.IsSpeaking()) {
    if (Clock::now() - since > std::chrono::seconds(20)) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return std::chrono::duration<double>(Clock::now() - since).count();
}

TEST(EspeakWithoutADevice, ReadingsKeepTheirTimeAndTheFirstSaysSoOnce) {
  CZAZedIzApp app;
  ManualTimerHost timers;
  test::RecordingVoiceView view;
  auto voice = std::make_unique<EspeakVoice>(EspeakVoice::Output::DefaultDevice);
  EspeakVoice* espeak = voice.get();
  CSREngine engine(app, timers, std::move(voice));
  timers.setHandler([&](int id) { engine.OnTimer(id); });
  engine.SetView(&view);
  ASSERT_TRUE(engine.StartVoices()) << "the voices work without a device";
  ASSERT_FALSE(espeak->hasDevice());
  timers.advance(1000);
  EXPECT_FALSE(app.channel.TakeNotice().has_value()) << "nothing read yet";

  struct Reading {
    bool english;
    QString text;
  };
  const Reading readings[] = {{true, u"hello"_s}, {false, u"你好"_s}, {true, u"Good morning, children."_s}};
  int notices = 0;
  for (const Reading& reading : readings) {
    SCOPED_TRACE(reading.text.toStdString());
    // What the engine's voice of that box says, made in memory.
    const SynthesizedSpeech speech = EspeakVoice::Synthesize(
        {engine.voiceTokens().at(size_t(reading.english ? engine.englishVoiceIndex() : engine.chineseVoiceIndex()))
             .engineVoice,
         0, 100, reading.text});
    ASSERT_GT(speech.seconds(), 0.2);

    const auto start = Clock::now();
    if (reading.english)
      engine.SpeakEnglish(reading.text);
    else
      engine.SpeakChinese(reading.text);
    EXPECT_TRUE(engine.IsSpeaking());
    if (const std::optional<Notice> notice = app.channel.TakeNotice()) {
      ++notices;
      EXPECT_EQ(notice->kind, 2);
      EXPECT_EQ(notice->text, u"没有找到声音输出设备"_s);
    }
    const double seconds = SecondsUntilSilent(engine, start);
    ASSERT_GT(seconds, 0) << "still speaking after the deadline";
    EXPECT_GE(seconds, speech.seconds() * 0.95) << "the reading keeps its real length";
  }
  EXPECT_EQ(notices, 1);
}

}  // namespace
}  // namespace qm
