// What the program reads from a recogniser's output: the hypothesis line,
// its first entry and the phonemes; and the locked output text.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <thread>

#include "QtPrinters.h"
#include "TestProgramFolder.h"
#include "recognition/RecognizerOutput.h"

using namespace Qt::StringLiterals;

namespace qm {
namespace {

// One recogniser output with the line ParseRecognizerOutput should return and the entry
// TakeFirstHypothesisWord should take from that line; name becomes the test suffix through the
// generator lambda at the end of the instantiation.
struct HypothesisCase {
  const char* name;
  QString output;
  QString hypothesis;
  QString firstWord;
};

class HypothesisTest : public testing::TestWithParam<HypothesisCase> {};

// The two functions are checked in a chain: the first word is taken from the parsed line, so a
// case whose parse is empty must also expect an empty first word.
TEST_P(HypothesisTest, LastMarkedLineWithoutErrorAndItsFirstEntry) {
  const HypothesisCase& c = GetParam();
  const QString line = ParseRecognizerOutput(c.output);
  EXPECT_EQ(line, c.hypothesis);
  EXPECT_EQ(TakeFirstHypothesisWord(line), c.firstWord);
}

// In "ErrorLineIsNeverTaken" the ERROR line carries the marker and comes last, yet the earlier
// line is returned trimmed. "TextBeforeTheMarkerIsDropped" keeps the whole line as the hypothesis,
// while the first word is only what follows the marker, up to the space. The CRLF ends in
// "LastLineWins" must leave no '\r' behind.
INSTANTIATE_TEST_SUITE_P(
    Outputs, HypothesisTest,
    testing::Values(
        HypothesisCase{"ErrorLineIsNeverTaken",
                       u"INFO: qmasr: listening\n  xxxxxapple  \nERROR: qmasr: xxxxxbanana No pronunciation\n"_s,
                       u"xxxxxapple"_s, u"apple"_s},
        HypothesisCase{"TwoEntriesGiveTheFirst", u"xxxxxicecream xxxxxapple\n"_s, u"xxxxxicecream xxxxxapple"_s,
                       u"icecream"_s},
        HypothesisCase{"LastLineWins", u"xxxxxapple\r\nINFO: bestpath 0.00 CPU\r\nxxxxxbanana\r\n"_s,
                       u"xxxxxbanana"_s, u"banana"_s},
        HypothesisCase{"NothingMarked", u"INFO: qmasr: bestpath 0.00 CPU 0.000 xRT\n"_s, u""_s, u""_s},
        HypothesisCase{"TextBeforeTheMarkerIsDropped", u"sil xxxxxwhereareyougoing sil"_s,
                       u"sil xxxxxwhereareyougoing sil"_s, u"whereareyougoing"_s},
        HypothesisCase{"EmptyOutput", u""_s, u""_s, u""_s}),
    [](const testing::TestParamInfo<HypothesisCase>& info) { return info.param.name; });

struct PhonemeCase {
  const char* name;
  QString output;
  QStringList phonemes;
};

class PhonemeTest : public testing::TestWithParam<PhonemeCase> {};

// From the last line holding sil, every token except sil is kept. The line need not end with sil,
// and "OnlySilence" gives an empty list.
TEST_P(PhonemeTest, LastSilLineWithoutSil) { EXPECT_EQ(ParsePhonemeOutput(GetParam().output), GetParam().phonemes); }

INSTANTIATE_TEST_SUITE_P(
    Outputs, PhonemeTest,
    testing::Values(PhonemeCase{"Hello", u"sil hh ah l ow sil\n"_s, {u"hh"_s, u"ah"_s, u"l"_s, u"ow"_s}},
                    PhonemeCase{"WithoutClosingSil", u"INFO: listening\n sil ae p ah l \n"_s,
                                {u"ae"_s, u"p"_s, u"ah"_s, u"l"_s}},
                    PhonemeCase{"LastLineWins", u"sil hh ah sil\nsil k ae t sil\n"_s, {u"k"_s, u"ae"_s, u"t"_s}},
                    PhonemeCase{"OnlyErrors", u"ERROR: qmasr: the grammar cannot be read\n"_s, {}},
                    PhonemeCase{"OnlySilence", u"sil sil\n"_s, {}}),
    [](const testing::TestParamInfo<PhonemeCase>& info) { return info.param.name; });

// Given a second path, each parser writes the raw text it received to that file with one line feed
// added, and still returns its parsed result.
TEST(RecognizerOutputCopyTest, TheParsedTextIsKeptWithALineFeed) {
  test::TestProgramFolder folder;
  const QString copy = folder.file(u"AppData/Common/AsrRst.data"_s);
  EXPECT_EQ(ParseRecognizerOutput(u"xxxxxapple"_s, copy), u"xxxxxapple"_s);
  EXPECT_EQ(test::ReadAll(copy), QByteArray("xxxxxapple\n"));
  const QString phonemeCopy = folder.file(u"AppData/Tools/ProEvaluate.data"_s);
  EXPECT_EQ(ParsePhonemeOutput(u"sil ae sil"_s, phonemeCopy), QStringList{u"ae"_s});
  EXPECT_EQ(test::ReadAll(phonemeCopy), QByteArray("sil ae sil\n"));
}

// contains() searches all text appended so far, so a marker split over two appends is found only
// once its second half arrives. take() hands back the whole buffer and leaves it empty.
TEST(RecognizerOutputTest, TakeReturnsEverythingAppendedAndClears) {
  RecognizerOutput output;
  output.append("INFO: qmasr: listening\n");
  output.append("xxxxx");
  EXPECT_FALSE(output.contains(u"xxxxxapple"_s));
  output.append("apple\n");
  EXPECT_TRUE(output.contains(u"xxxxxapple"_s));
  EXPECT_EQ(output.take(), u"INFO: qmasr: listening\nxxxxxapple\n"_s);
  EXPECT_EQ(output.text(), u""_s);
  output.set(u"xxxxxyouarewelcome"_s);
  EXPECT_TRUE(output.contains(u"xxxxx"_s));
}

// A reader appending while the poll takes loses no byte.
TEST(RecognizerOutputTest, NothingIsLostBetweenAWriterAndTheTaker) {
  RecognizerOutput output;
  // Each "xxxxxword\n" is 10 characters, so the taker stops at 20000 × 10 = 200000 characters.
  constexpr int kLines = 20000;
  std::thread writer([&] {
    for (int i = 0; i < kLines; ++i) output.append("xxxxxword\n");
  });
  QString taken;
  while (taken.size() < kLines * 10) {
    taken += output.take();
    std::this_thread::yield();
  }
  writer.join();
  EXPECT_EQ(taken.size(), kLines * 10);
  // The size check alone would miss chunks that were reordered or cut apart. Counting whole lines
  // proves that each append arrived intact.
  EXPECT_EQ(taken.count(u"xxxxxword\n"_s), kLines);
}

}  // namespace
}  // namespace qm
