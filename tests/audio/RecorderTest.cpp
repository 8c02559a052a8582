// The recorder on the file input: a known sound comes back from the WAV file
// sample for sample after the conversion to the recording's format, and the
// engine's own rules (a store is needed, a second start keeps one engine,
// detaching frees the buffers).

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "audio/FileAudioInput.h"
#include "audio/WavFile.h"
#include "audio/WaveRecorder.h"
#include "audio/WaveWriter.h"

namespace qm {
namespace {

using namespace Qt::StringLiterals;
using Clock = std::chrono::steady_clock;
constexpr auto kGenerousWait = std::chrono::seconds(30);

QString WriteSound(const QString& path, int rate, int channels, const std::vector<qint16>& samples) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(WavHeader(rate, channels, quint32(samples.size() * 2)));
  file.write(reinterpret_cast<const char*>(samples.data()), qint64(samples.size() * 2));
  return path;
}

// A store that counts what reaches it, for the engine's rules.
class CountingStore final : public CWaveDataStore {
 public:
  void Write(const char*, qint64& count) override { bytes += count; }
  void GetFormat(int& rate, int& bits, int& channels) override { rate = 16000, bits = 16, channels = 1; }
  void Reopen() override { bytes = 0; }
  std::atomic<qint64> bytes{0};
};

struct RecordCase {
  const char* name;
  int fileRate, fileChannels;
  int recordRate, recordChannels;
  // The expected recorded sample of the file's samples, frame f, channel c.
  std::function<qint16(const std::vector<qint16>& in, qint64 f, int c)> expected;
  qint64 expectedFrames;  // of the file's sound, after conversion
};

TEST(WaveRecorder, RecordsTheFileInputSampleExactAfterConversion) {
  // Even samples, so that interpolated midpoints are whole.
  std::vector<qint16> mono(11025);
  for (size_t i = 0; i < mono.size(); ++i) mono[i] = qint16((int(i) * 6) % 20000 - 10000);
  const std::vector<RecordCase> cases = {
      {"22.05 kHz mono as the word recording (44.1 kHz stereo)", 22050, 1, 44100, 2,
       [](const std::vector<qint16>& in, qint64 f, int) {
         const qint64 k = f / 2;
         if (f % 2 == 0) return in[k];
         return qint16(k + 1 < qint64(in.size()) ? (in[k] + in[k + 1]) / 2 : in[k]);
       },
       22050},
      {"16 kHz stereo as the dubbing (16 kHz mono)", 16000, 2, 16000, 1,
       [](const std::vector<qint16>& in, qint64 f, int) { return qint16((in[2 * f] + in[2 * f + 1]) / 2); },
       5512},
      {"44.1 kHz stereo unchanged", 44100, 2, 44100, 2,
       [](const std::vector<qint16>& in, qint64 f, int c) { return in[2 * f + c]; }, 5512},
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    std::vector<qint16> in = mono;
    if (c.fileChannels == 2)  // left and right differ
      for (size_t i = 1; i < in.size(); i += 2) in[i] = qint16(-in[i] / 2 * 2);
    const QString source = WriteSound(dir.filePath(u"voice.wav"_s), c.fileRate, c.fileChannels, in);
    FileAudioSystem system(source);
    CWaveRecorder recorder(system);
    const QString out = dir.filePath(u"record.wav"_s);
    CWaveWriter writer(out, c.recordRate, c.recordChannels);
    ASSERT_TRUE(writer.isOpen());
    ASSERT_TRUE(recorder.SetDataStore(&writer));
    ASSERT_TRUE(recorder.Start()) << recorder.error().toStdString();
    // Until the whole file and some silence have been written.
    const quint32 wanted = quint32((c.expectedFrames + c.recordRate / 5) * c.recordChannels * 2);
    const auto start = Clock::now();
    while (writer.dataBytes() < wanted && Clock::now() - start < kGenerousWait)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    recorder.Stop();
    recorder.SetDataStore(nullptr);
    ASSERT_TRUE(writer.Close());

    const WavCheck check = CheckWav(out);
    EXPECT_TRUE(check.sizesAgree);
    ASSERT_GE(check.dataSize, wanted);
    const std::optional<WavSound> back = ReadWav(out);
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->channels, c.recordChannels);
    ASSERT_EQ(back->sampleRate, c.recordRate);
    int mismatches = 0;
    for (qint64 f = 0; f < back->frames(); ++f)
      for (int ch = 0; ch < c.recordChannels; ++ch) {
        const qint16 want = f < c.expectedFrames ? c.expected(in, f, ch) : qint16(0);  // then silence
        if (back->samples[f * c.recordChannels + ch] != want && mismatches++ < 3)
          ADD_FAILURE() << "frame " << f << " channel " << ch << ": " << back->samples[f * c.recordChannels + ch]
                        << " instead of " << want;
      }
    EXPECT_EQ(mismatches, 0);
  }
}

TEST(WaveRecorder, NeedsAStoreAndKeepsOneEngine) {
  QTemporaryDir dir;
  const QString source = WriteSound(dir.filePath(u"voice.wav"_s), 16000, 1, std::vector<qint16>(1600, 5));
  FileAudioSystem system(source);
  CWaveRecorder recorder(system);
  EXPECT_FALSE(recorder.Start());

  CountingStore store;
  ASSERT_TRUE(recorder.SetDataStore(&store));
  // A tenth of a second of 16 kHz mono.
  EXPECT_EQ(recorder.bufferBytes(), 3200);
  ASSERT_TRUE(recorder.Start());
  EXPECT_TRUE(recorder.Start());
  EXPECT_TRUE(recorder.isRunning());
  const auto start = Clock::now();
  while (store.bytes < 3 * 3200 && Clock::now() - start < kGenerousWait)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  recorder.Stop();
  EXPECT_FALSE(recorder.isRunning());
  const qint64 stopped = store.bytes;
  EXPECT_GE(stopped, 3 * 3200);
  // Whole buffers only, and nothing after the stop.
  EXPECT_EQ(stopped % 3200, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  EXPECT_EQ(store.bytes, stopped);

  EXPECT_TRUE(recorder.SetDataStore(nullptr));
  EXPECT_FALSE(recorder.Start());
}

TEST(WaveRecorder, AnUnreadableInputFailsTheStartWithItsReason) {
  QTemporaryDir dir;
  FileAudioSystem system(dir.filePath(u"missing.wav"_s));
  CWaveRecorder recorder(system);
  CountingStore store;
  ASSERT_TRUE(recorder.SetDataStore(&store));
  EXPECT_FALSE(recorder.Start());
  EXPECT_FALSE(recorder.isRunning());
  EXPECT_TRUE(recorder.error().contains(u"missing.wav"_s));
}

}  // namespace
}  // namespace qm
