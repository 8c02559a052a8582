// PortAudio on a machine without a microphone: the test's own ALSA
// configuration (and nothing else of ALSA's) names a default device on a
// card that does not exist. No input device is counted, and a start fails
// with a reason instead of hanging or crashing.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

#include "audio/PortAudioSystem.h"
#include "audio/WaveRecorder.h"

namespace qm {
namespace {

using namespace Qt::StringLiterals;

class NoSoundDevice : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(home_.isValid());
    const QString configPath = home_.filePath(u"alsa.conf"_s);
    QFile config(configPath);
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("pcm.!default {\n  type hw\n  card 99\n}\n");
    config.close();
    setenv("ALSA_CONFIG_PATH", configPath.toUtf8().constData(), 1);
    setenv("HOME", home_.path().toUtf8().constData(), 1);
    setenv("JACK_NO_START_SERVER", "1", 1);
    unsetenv("XDG_CONFIG_HOME");
  }

 private:
  QTemporaryDir home_;
};
[[maybe_unused]] ::testing::Environment* const kNoDevice = ::testing::AddGlobalTestEnvironment(new NoSoundDevice);

// A store for the format only.
class Store final : public CWaveDataStore {
 public:
  void GetFormat(int& rate, int& bits, int& channels) override { rate = 44100, bits = 16, channels = 2; }
  void Reopen() override {}
};

TEST(PortAudioWithoutMicrophone, CountsNoneAndRefusesToStart) {
  PortAudioSystem system;
  EXPECT_EQ(system.InputDeviceCount(), 0);
  std::unique_ptr<AudioInput> input = system.MakeInput();
  EXPECT_FALSE(input->Start(AudioFormat{44100, 2}, 4410, [](const qint16*, int) {}));
  EXPECT_FALSE(input->isRunning());
  EXPECT_FALSE(input->error().isEmpty());

  CWaveRecorder recorder(system);
  Store store;
  ASSERT_TRUE(recorder.SetDataStore(&store));
  EXPECT_FALSE(recorder.Start());
  EXPECT_FALSE(recorder.isRunning());
}

}  // namespace
}  // namespace qm
