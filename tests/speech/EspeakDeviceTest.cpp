// Speech through PortAudio to a sound device, on any machine: the test's own
// ALSA configuration makes the default device a file (over ALSA's null
// device), so the test sees exactly what the device was given. Its own
// program, because ALSA reads the configuration once per process.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "ManualTimerHost.h"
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

// A home folder whose ALSA configuration sends the default device to a file.
class FileSoundDevice : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(home_.isValid());
    QFile config(home_.filePath(u".asoundrc"_s));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("pcm.!default {\n  type file\n  slave.pcm \"null\"\n  file \"" + output().toUtf8() +
                 "\"\n  format \"raw\"\n}\n");
    config.close();
    setenv("HOME", home_.path().toUtf8().constData(), 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("ALSA_CONFIG_PATH");
  }
  static QString output() { return home_.filePath(u"device.raw"_s); }

 private:
  static QTemporaryDir home_;
};
QTemporaryDir FileSoundDevice::home_;

[[maybe_unused]] ::testing::Environment* const kDevice = ::testing::AddGlobalTestEnvironment(new FileSoundDevice);

TEST(EspeakOnADevice, HelloReachesTheDeviceAt48kStereoAndLastsItsLength) {
  CZAZedIzApp app;
  ManualTimerHost timers;
  test::RecordingVoiceView view;
  auto voice = std::make_unique<EspeakVoice>(EspeakVoice::Output::DefaultDevice);
  EspeakVoice* espeak = voice.get();
  CSREngine engine(app, timers, std::move(voice));
  timers.setHandler([&](int id) { engine.OnTimer(id); });
  engine.SetView(&view);
  ASSERT_TRUE(engine.StartVoices());
  ASSERT_TRUE(espeak->hasDevice());
  timers.advance(1000);

  QString enUs;
  const std::optional<std::vector<VoiceToken>> voices = espeak->EnumerateVoices();
  ASSERT_TRUE(voices.has_value());
  for (const VoiceToken& token : *voices)
    if (token.id == u"eSpeak_en-us"_s) enUs = token.engineVoice;
  const SynthesizedSpeech hello = EspeakVoice::Synthesize({enUs, 0, 100, u"hello"_s});
  ASSERT_GT(hello.seconds(), 0.2);

  const auto start = Clock::now();
  engine.SpeakEnglish(u"hello"_s);
  EXPECT_TRUE(engine.IsSpeaking());
  while (engine.IsSpeaking()) {
    ASSERT_LT(Clock::now() - start, std::chrono::milliseconds(test::kRealComponentWaitMs));
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // This device takes samples at once; the speech still lasts its length.
  EXPECT_GE(std::chrono::duration<double>(Clock::now() - start).count(), hello.seconds() * 0.95);

  QFile device(FileSoundDevice::output());
  ASSERT_TRUE(device.open(QIODevice::ReadOnly));
  const QByteArray bytes = device.readAll();
  // 48 kHz, two channels of 16 bits; the device may add up to a buffer of silence.
  const double expectedBytes = hello.seconds() * 48000 * 4;
  EXPECT_GE(bytes.size(), expectedBytes * 0.99);
  EXPECT_LE(bytes.size(), expectedBytes + 0.5 * 48000 * 4);
  const auto* frames = reinterpret_cast<const qint16*>(bytes.constData());
  const qsizetype count = bytes.size() / 2;
  int peak = 0;
  for (qsizetype i = 0; i + 1 < count; i += 2) {
    ASSERT_EQ(frames[i], frames[i + 1]) << "channels differ at frame " << i / 2;
    peak = std::max(peak, std::abs(int(frames[i])));
  }
  EXPECT_GT(peak, 2000) << "the device got silence";
}

}  // namespace
}  // namespace qm
