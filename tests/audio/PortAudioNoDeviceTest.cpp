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

// The machine has no sound device: NoSoundDeviceEnvironment.cpp.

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
