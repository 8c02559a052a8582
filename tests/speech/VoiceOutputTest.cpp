// The output side of speech without a sound device: the converter to the
// device's rate and channels, and the output that keeps real time.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <vector>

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

}  // namespace
}  // namespace qm
