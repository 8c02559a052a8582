// PortAudio capture for real on any machine: the test's own ALSA
// configuration makes the default device a file plugin over ALSA's null
// device whose capture side reads a raw file the test writes, so the test
// knows what the "microphone" hears.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "audio/PortAudioSystem.h"
#include "audio/WavFile.h"
#include "audio/WaveRecorder.h"
#include "audio/WaveWriter.h"

namespace qm {
namespace {

using namespace Qt::StringLiterals;
using Clock = std::chrono::steady_clock;

// Sets up a fake microphone for the whole program before any test runs. SetUp writes ten seconds
// of a known 16 kHz mono sample pattern to a raw file in a temporary folder. It also writes an
// .asoundrc in that folder and points HOME at the folder, so ALSA's default PCM becomes a file
// plugin that captures from the raw file. The first test reads from PortAudio's default input and
// compares what it hears against the pattern. The second test records through CWaveRecorder into a
// CWaveWriter and checks that the WAV header agrees with the data.
class FileMicrophone : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(home_.isValid());
    QFile raw(input());
    ASSERT_TRUE(raw.open(QIODevice::WriteOnly));
    // Ten seconds of a known 16 kHz mono pattern.
    for (int i = 0; i < 160000; ++i) {
      char bytes[2];
      // Sample i is 1000 + i % 100, so the values cycle from 1000 to 1099; for example, sample 250
      // is 1050.
      qToLittleEndian<qint16>(qint16(1000 + i % 100), bytes);
      raw.write(bytes, 2);
    }
    raw.close();
    QFile config(home_.filePath(u".asoundrc"_s));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    // pcm.!default replaces the default device. The capture side reads infile, playback goes to
    // /dev/null, and the slave is ALSA's null device, so no sound hardware is involved.
    config.write("pcm.!default {\n  type file\n  slave.pcm \"null\"\n  file \"/dev/null\"\n  infile \"" +
                 input().toUtf8() + "\"\n  format \"raw\"\n}\n");
    config.close();
    // These variables must be set before any PortAudioSystem exists. HOME makes ALSA find this
    // .asoundrc, and the two unset variables stop other configuration locations from taking part.
    setenv("HOME", home_.path().toUtf8().constData(), 1);
    setenv("JACK_NO_START_SERVER", "1", 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("ALSA_CONFIG_PATH");
  }
  static QString input() { return home_.filePath(u"microphone.raw"_s); }

 private:
  // Static, so that input() can be static and the folder lasts until the program exits.
  static QTemporaryDir home_;
};
QTemporaryDir FileMicrophone::home_;
// The registration happens at static initialisation. Google Test takes ownership of the
// environment and runs its SetUp before the first test.
[[maybe_unused]] ::testing::Environment* const kMicrophone = ::testing::AddGlobalTestEnvironment(new FileMicrophone);

TEST(PortAudioInput, TheDefaultDeviceIsCountedAndHeard) {
  PortAudioSystem system;
  EXPECT_GE(system.InputDeviceCount(), 1);
  std::unique_ptr<AudioInput> input = system.MakeInput();
  std::mutex mutex;
  std::vector<qint16> heard;
  // The callback asks for 1600 frames, a tenth of a second at 16 kHz. It runs on PortAudio's
  // thread, so appends go under the mutex.
  ASSERT_TRUE(input->Start(AudioFormat{16000, 1}, 1600, [&](const qint16* samples, int frames) {
    std::lock_guard lock(mutex);
    heard.insert(heard.end(), samples, samples + frames);
  })) << input->error().toStdString();
  EXPECT_TRUE(input->isRunning());
  const auto start = Clock::now();
  for (;;) {
    {
      std::lock_guard lock(mutex);
      // 8000 samples is half a second of the pattern.
      if (heard.size() >= 8000) break;
    }
    ASSERT_LT(Clock::now() - start, std::chrono::seconds(30));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_FALSE(input->lost());
  input->Stop();
  EXPECT_FALSE(input->isRunning());
  std::lock_guard lock(mutex);
  // The comparison starts at index 0, so a dropped, doubled or shifted sample anywhere in the
  // first half second fails.
  for (size_t i = 0; i < 8000; ++i) ASSERT_EQ(heard[i], qint16(1000 + i % 100)) << "sample " << i;
}

TEST(PortAudioInput, RecordsThroughTheRecorderIntoAWholeFile) {
  QTemporaryDir dir;
  PortAudioSystem system;
  CWaveRecorder recorder(system);
  CWaveWriter writer(dir.filePath(u"take.wav"_s), 16000, 1);
  ASSERT_TRUE(recorder.SetDataStore(&writer));
  ASSERT_TRUE(recorder.Start()) << recorder.error().toStdString();
  const auto start = Clock::now();
  // 16000 bytes is half a second of 16 kHz mono 16-bit sound.
  while (writer.dataBytes() < 16000 && Clock::now() - start < std::chrono::seconds(30))
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  recorder.Stop();
  // The store is detached before Close so the recorder can no longer write into the writer once
  // the file is finished.
  recorder.SetDataStore(nullptr);
  ASSERT_TRUE(writer.Close());
  const WavCheck check = CheckWav(dir.filePath(u"take.wav"_s));
  EXPECT_TRUE(check.sizesAgree);
  EXPECT_GE(check.dataSize, 16000u);
}

}  // namespace
}  // namespace qm
