// The recogniser's own rules, without sound: which of the warped decoders'
// lines is printed, the noise floor under digital silence, the trimming of
// the quiet around the speech, the British variants of a pronunciation and
// the judgement of an aligned utterance.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Decoder.h"
#include "Judgement.h"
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

// The alignment of "the cat": phones with their frames and scores in units
// of 0.1 (natural log), silence around and between the words.
std::vector<Segment> Aligned(std::vector<Segment> phones) {
  std::vector<Segment> path{{"<sil>", 0, 9, -50.0}};
  path.insert(path.end(), phones.begin(), phones.end());
  path.push_back({"<sil>", 90, 99, -40.0});
  return path;
}

TEST(QmasrJudgementTest, EachPhoneIsScoredByItsScorePerFrame) {
  const std::vector<ExpectedWord> expected{{"the", {"DH", "AH"}}, {"cat", {"K", "AE", "T"}}};
  // Ten frames each: 0 per frame is perfect; −1 per frame scores 100, −4
  // and below 0, and under −4.75 the phone is marked wrong.
  const Judgement judgement = JudgeAlignment(expected,
                                             Aligned({{"DH", 10, 19, -5.0},
                                                      {"AH", 20, 29, -250.0},
                                                      {"[NOISE]", 30, 39, -500.0},
                                                      {"K", 40, 49, -600.0},
                                                      {"AE", 50, 59, 0.0},
                                                      {"T", 60, 69, -10.0}}),
                                             0.1);
  ASSERT_EQ(judgement.words.size(), 2u);
  const WordJudgement& the = judgement.words[0];
  const WordJudgement& cat = judgement.words[1];
  EXPECT_EQ(the.phones[0].score, 100);
  EXPECT_EQ(the.phones[1].score, 50) << "−2.5 per frame is half way";
  EXPECT_EQ(the.score, 75);
  EXPECT_FALSE(the.phones[1].wrong);
  EXPECT_TRUE(cat.phones[0].wrong) << "−6 per frame: another sound";
  EXPECT_EQ(cat.phones[0].score, 0);
  EXPECT_FALSE(cat.skipped);
  EXPECT_EQ(cat.score, 67);
  EXPECT_EQ(judgement.score, 70) << "the mean of its phones: words weigh by their phones";
  EXPECT_EQ(FormatJudgement(judgement), "70 | the 75 dh ah | cat 67 *k ae t");
}

TEST(QmasrJudgementTest, ASkippedWordScoresZeroWithEveryPhoneWrong) {
  const std::vector<ExpectedWord> expected{{"the", {"DH", "AH"}}, {"cat", {"K", "AE", "T"}}, {"sat", {"S", "AE", "T"}}};
  const Judgement judgement =
      JudgeAlignment(expected, Aligned({{"DH", 10, 19, 0.0}, {"AH", 20, 29, 0.0}, {"S", 30, 39, 0.0},
                                        {"AE", 40, 49, 0.0}, {"T", 50, 59, 0.0}}),
                     0.1);
  ASSERT_EQ(judgement.words.size(), 3u);
  EXPECT_TRUE(judgement.words[1].skipped);
  EXPECT_EQ(judgement.words[1].score, 0);
  for (const PhoneJudgement& phone : judgement.words[1].phones) EXPECT_TRUE(phone.wrong);
  EXPECT_EQ(judgement.words[2].score, 100) << "the words after a skipped one are still found";
  EXPECT_EQ(judgement.score, 63) << "five phones of eight at 100";
  EXPECT_EQ(FormatJudgement(judgement), "63 | the 100 dh ah | cat 0 *k *ae *t | sat 100 s ae t");
}

TEST(QmasrJudgementTest, APhonesMarginIsTakenOverTheCompetitorsFramesInProportion) {
  // "cat" aligned on frames 10–39; the competitor heard G on 10–24 and
  // AE on 25–39, so K's frames are two thirds of G's.
  const std::vector<Segment> competitor{{"<sil>", 0, 9, -50.0}, {"G", 10, 24, -30.0}, {"AE", 25, 39, -60.0}};
  const Judgement judgement = JudgeAlignment(
      {{"cat", {"K", "AE", "T"}}}, Aligned({{"K", 10, 19, -50.0}, {"AE", 20, 29, -40.0}, {"T", 30, 39, -20.0}}), 0.1, {},
      competitor);
  ASSERT_EQ(judgement.words.size(), 1u);
  const std::vector<PhoneJudgement>& phones = judgement.words[0].phones;
  EXPECT_NEAR(phones[0].margin, (-50.0 - (-20.0)) * 0.1 / 10, 1e-9) << "G fits K's frames better";
  EXPECT_NEAR(phones[1].margin, (-40.0 - (-10.0 - 20.0)) * 0.1 / 10, 1e-9);
  EXPECT_NEAR(phones[2].margin, (-20.0 - (-40.0)) * 0.1 / 10, 1e-9);
  EXPECT_EQ(JudgeAlignment({{"cat", {"K", "AE", "T"}}}, Aligned({{"K", 10, 19, -50.0}, {"AE", 20, 29, -40.0},
                                                                 {"T", 30, 39, -20.0}}),
                           0.1)
                .words[0]
                .phones[0]
                .margin,
            0.0)
      << "no competitor, no margin";
}

TEST(QmasrJudgementTest, AnAlignmentOfOtherPhonesSkipsTheWord) {
  const Judgement judgement = JudgeAlignment({{"cat", {"K", "AE", "T"}}}, Aligned({{"K", 10, 19, 0.0}}), 0.1);
  ASSERT_EQ(judgement.words.size(), 1u);
  EXPECT_TRUE(judgement.words[0].skipped);
  EXPECT_EQ(judgement.score, 0);
  EXPECT_EQ(JudgeAlignment({}, {}, 0.1).score, 0) << "nothing expected";
}

}  // namespace
}  // namespace qmasr
