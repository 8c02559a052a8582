// The recogniser's own rules, without sound: which of the warped decoders'
// lines is printed, the noise floor under digital silence, the trimming of
// the quiet around the speech and the British variants of a pronunciation.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Decoder.h"
#include "Searches.h"

namespace qmasr {
namespace {

struct ChoiceCase {
  const char* name;
  std::vector<WarpedLine> lines;
  std::string chosen;
};

TEST(QmasrDecoderTest, TheLineHeardAtMostWarpsWinsThenTheBestScore) {
  const ChoiceCase cases[] = {
      {"all agree", {{"xxxxxcat", -900}, {"xxxxxcat", -800}, {"xxxxxcat", -700}}, "xxxxxcat"},
      // Two warps outvote the one that scored best.
      {"two against one", {{"xxxxxcat", -900}, {"xxxxxdog", -100}, {"xxxxxcat", -950}}, "xxxxxcat"},
      {"all differ: best score", {{"xxxxxcat", -900}, {"xxxxxdog", -100}, {"xxxxxpig", -950}}, "xxxxxdog"},
      // A warp that heard nothing does not vote for nothing.
      {"nothing twice", {{"", 0}, {"xxxxxdog", -500}, {"", 0}}, "xxxxxdog"},
      {"nothing at all", {{"", 0}, {"", 0}, {"", 0}}, ""},
      {"equal score: the first", {{"xxxxxcat", -500}, {"xxxxxdog", -500}}, "xxxxxcat"},
      {"phoneme lines", {{"hh ah l ow", -300}, {"ah l ow", -200}, {"hh ah l ow", -400}}, "hh ah l ow"},
  };
  for (const ChoiceCase& c : cases) EXPECT_EQ(ChooseLine(c.lines), c.chosen) << c.name;
}

double Deviation(const std::vector<qint16>& sound) {
  double sum = 0;
  for (qint16 s : sound) sum += double(s) * s;
  return std::sqrt(sum / double(sound.size()));
}

TEST(QmasrDecoderTest, DigitalSilenceGetsAFaintFixedFloorAndLoudSoundStaysInRange) {
  std::vector<qint16> silence(16000, 0);
  std::vector<qint16> again = silence;
  AddNoiseFloor(silence);
  AddNoiseFloor(again);
  EXPECT_EQ(silence, again) << "the same sound must always give the same line";
  // Audible to the decoder, far under speech (about 64 dB under full scale).
  EXPECT_GT(Deviation(silence), 10.0);
  EXPECT_LT(Deviation(silence), 40.0);

  std::vector<qint16> loud(16000);
  for (size_t k = 0; k < loud.size(); ++k) loud[k] = k % 2 ? 32767 : -32768;
  AddNoiseFloor(loud);
  for (size_t k = 0; k < loud.size(); ++k) {
    // Near full scale the floor is clipped, never wrapped round.
    ASSERT_GT(std::abs(int(loud[k])), 32000) << k;
    ASSERT_EQ(loud[k] > 0, k % 2 == 1) << k;
  }
}

TEST(QmasrDecoderTest, TrimmingKeepsTheSpeechAndThirtyMillisecondsAroundIt) {
  constexpr size_t kFrame = 160;  // 10 ms
  std::vector<qint16> sound(100 * kFrame, 0);
  // Speech from frame 40 to frame 59, a faint consonant in frame 39.
  for (size_t k = 40 * kFrame; k < 60 * kFrame; ++k) sound[k] = qint16(k % 7 < 3 ? 8000 : -8000);
  for (size_t k = 39 * kFrame; k < 40 * kFrame; ++k) sound[k] = qint16(k % 2 ? 300 : -300);
  const std::vector<qint16> trimmed = TrimQuiet(sound);
  EXPECT_EQ(trimmed.size(), (60 - 39 + 6) * kFrame);
  EXPECT_EQ(trimmed[3 * kFrame + 1], sound[39 * kFrame + 1]);

  const std::vector<qint16> quiet(50 * kFrame, 0);
  EXPECT_EQ(TrimQuiet(quiet).size(), quiet.size()) << "nothing stands out: nothing is cut";
}

TEST(QmasrDecoderTest, BritishVariants) {
  const struct {
    std::vector<std::string> american;
    std::vector<std::string> british;  // empty: the same
  } cases[] = {
      {{"K", "AA", "R"}, {"K", "AA"}},
      {{"CH", "EH", "R"}, {"CH", "EH", "AH"}},
      {{"D", "AE", "N", "S"}, {"D", "AA", "N", "S"}},
      {{"HH", "AA", "T"}, {"HH", "AO", "T"}},
      {{"T", "IY", "CH", "ER"}, {"T", "IY", "CH", "AH"}},
      {{"R", "EH", "D"}, {}},             // r before a vowel stays
      {{"K", "AE", "T"}, {}},             // a short a before t stays
      {{"ER"}, {}},                       // -er alone is no ending
  };
  for (const auto& c : cases) EXPECT_EQ(BritishPronunciation(c.american), c.british) << c.american.size();
}

}  // namespace
}  // namespace qmasr
