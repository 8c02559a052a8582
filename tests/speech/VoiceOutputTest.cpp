// The output side of speech without a sound device: the converter to the
// device's rate and channels, the output that keeps real time, and the WAV
// file output.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <vector>

#include "TestWav.h"
#include "speech/VoiceOutput.h"

namespace qm {
namespace {

using Clock = std::chrono::steady_clock;

std::vector<qint16> Ramp(int count) {
  std::vector<qint16> samples(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) samples[size_t(i)] = static_cast<qint16>(i * 10);
  return samples;
}

TEST(SpeechResampler, ConvertsRateAndChannelsTheSameInAnyChunking) {
  const std::vector<qint16> input = Ramp(2205);  // 100 ms at 22050 Hz
  SpeechResampler whole;
  whole.Reset(22050, 48000, 2);
  std::vector<qint16> once;
  whole.Convert(input.data(), int(input.size()), once);
  // 100 ms at 48 kHz, two channels, within one frame.
  EXPECT_NEAR(double(once.size()) / 2, 4800.0, 2.0);
  for (size_t i = 0; i + 1 < once.size(); i += 2) ASSERT_EQ(once[i], once[i + 1]) << "channels differ at " << i;
  // A ramp stays a rising ramp, from the first sample to near the last.
  EXPECT_EQ(once.front(), 0);
  EXPECT_NEAR(once[once.size() - 2], input.back(), 10);
  for (size_t i = 2; i < once.size(); i += 2) ASSERT_GE(once[i], once[i - 2]);

  for (const int chunk : {1, 7, 882}) {
    SCOPED_TRACE(chunk);
    SpeechResampler pieces;
    pieces.Reset(22050, 48000, 2);
    std::vector<qint16> out;
    for (size_t at = 0; at < input.size(); at += size_t(chunk))
      pieces.Convert(input.data() + at, int(std::min(size_t(chunk), input.size() - at)), out);
    EXPECT_EQ(out, once);
  }
}

TEST(SpeechResampler, SameRateMonoIsACopy) {
  const std::vector<qint16> input = Ramp(100);
  SpeechResampler copy;
  copy.Reset(22050, 22050, 1);
  std::vector<qint16> out;
  copy.Convert(input.data(), 60, out);
  copy.Convert(input.data() + 60, 40, out);
  copy.Convert(nullptr, 0, out);
  EXPECT_EQ(out, input);
}

TEST(TimedVoiceOutput, LastsAsLongAsTheSpeechUnlessCutOff) {
  const std::vector<qint16> chunk(2205);  // 100 ms at 22050 Hz
  std::atomic<bool> cutOff{false};
  TimedVoiceOutput output;

  auto start = Clock::now();
  output.Begin(22050);
  for (int i = 0; i < 3; ++i) output.Write(chunk.data(), int(chunk.size()), cutOff);
  // The first chunk is taken at once; the third only once two were heard.
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(190));
  output.End(cutOff);
  const auto whole = Clock::now() - start;
  EXPECT_GE(whole, std::chrono::milliseconds(295));
  EXPECT_LT(whole, std::chrono::milliseconds(600));

  // Cut off half-way through a second: End does not wait for the rest.
  const std::vector<qint16> half(11025);  // 500 ms
  start = Clock::now();
  output.Begin(22050);
  for (int i = 0; i < 2; ++i) output.Write(half.data(), int(half.size()), cutOff);
  cutOff = true;
  output.End(cutOff);
  const auto cut = Clock::now() - start;
  EXPECT_GE(cut, std::chrono::milliseconds(490));
  EXPECT_LT(cut, std::chrono::milliseconds(800));

  // A write that is cut off while it waits returns at once.
  start = Clock::now();
  output.Begin(22050);
  output.Write(half.data(), int(half.size()), cutOff);
  output.Write(half.data(), int(half.size()), cutOff);
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(100));
}

TEST(WavFileOutput, EachUtteranceIsAWholeFileWithItsHeader) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("speech.wav"));
  std::vector<qint16> ramp = Ramp(1234);
  ramp[5] = -1234;  // a negative sample keeps its sign
  std::atomic<bool> cutOff{false};
  WavFileOutput output(path);

  output.Begin(16000);
  output.Write(ramp.data(), 1000, cutOff);
  EXPECT_FALSE(QFileInfo::exists(path)) << "the file appears when the utterance has ended";
  output.Write(ramp.data() + 1000, 234, cutOff);
  output.End(cutOff);
  EXPECT_TRUE(output.written());
  EXPECT_EQ(output.samples(), 1234);
  test::TestWav wav = test::ReadTestWav(path);
  EXPECT_EQ(wav.fileSize, 44 + 1234 * 2);
  EXPECT_TRUE(wav.IsMonoPcm16(16000));
  EXPECT_EQ(wav.samples, ramp);

  // The next utterance replaces the file; one cut off is still complete.
  output.Begin(22050);
  output.Write(ramp.data(), 300, cutOff);
  cutOff = true;
  output.Write(ramp.data() + 300, 100, cutOff);
  output.End(cutOff);
  EXPECT_TRUE(output.written());
  wav = test::ReadTestWav(path);
  EXPECT_EQ(wav.fileSize, 44 + 400 * 2);
  EXPECT_TRUE(wav.IsMonoPcm16(22050));
  EXPECT_EQ(wav.samples, std::vector<qint16>(ramp.begin(), ramp.begin() + 400));
}

TEST(WavFileOutput, AFileThatCannotBeWrittenIsReported) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("no such folder/speech.wav"));
  const std::vector<qint16> ramp = Ramp(100);
  std::atomic<bool> cutOff{false};
  WavFileOutput output(path);
  output.Begin(22050);
  output.Write(ramp.data(), 100, cutOff);
  output.End(cutOff);
  EXPECT_FALSE(output.written());
  EXPECT_FALSE(QFileInfo::exists(path));
}

}  // namespace
}  // namespace qm
