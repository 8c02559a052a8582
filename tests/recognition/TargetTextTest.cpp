// The target texts: vocabulary forms, words and numbers read as words.

#include <gtest/gtest.h>

#include <vector>

#include "QtPrinters.h"
#include "recognition/TargetText.h"

using namespace Qt::StringLiterals;

namespace qm {
namespace {

struct TextCase {
  QString input, expected;
};

// ASCII punctuation, spaces and the underscore are removed and letters lowercased. The curly
// apostrophe and the ellipsis go too. The left curly quote and ':' stay.
TEST(TargetTextTest, VocabularyFormDropsMarksSpacesAndCase) {
  for (const TextCase& c : std::vector<TextCase>{{u"Ice-cream, please!"_s, u"icecreamplease"_s},
                                                 {u" What's  your_name? "_s, u"whatsyourname"_s},
                                                 {u"“I’m… \"OK\"; *yes*."_s, u"“imokyes"_s},
                                                 {u"A:B"_s, u"a:b"_s},
                                                 {u""_s, u""_s}})
    EXPECT_EQ(StripForVocabulary(c.input), c.expected) << c.input.toStdString();
}

TEST(TargetTextTest, SplitWordsCutsAtSpacesAndMarks) {
  struct Case {
    QString text;
    QStringList words;
  };
  for (const Case& c : std::vector<Case>{
           {u"Hello world"_s, {u"Hello"_s, u"world"_s}},
           {u"  one  "_s, {u"one"_s}},
           {u"Yes, I can.\nThank-you!"_s, {u"Yes"_s, u"I"_s, u"can"_s, u"Thank"_s, u"you"_s}},
           {u"\"Hi\" Tom"_s, {u""_s, u"Hi"_s, u"Tom"_s}},  // began with a mark
           {u"I’m Tom & Amy: ok?"_s, {u"I'm"_s, u"Tom"_s, u"Amy"_s, u"ok"_s}},
           {u""_s, {u""_s}},  // the appended space is cut like any other
       })
    EXPECT_EQ(SplitWords(c.text), c.words) << c.text.toStdString();
}

TEST(TargetTextTest, SpacesAndDigits) {
  // The ideographic space inside the text is removed along with ASCII spaces.
  EXPECT_EQ(RemoveSpaces(u" ice cream　cone "_s), u"icecreamcone"_s);
  EXPECT_TRUE(ContainsDigit(u"room 9"_s));
  EXPECT_TRUE(ContainsDigit(u"0"_s));
  EXPECT_FALSE(ContainsDigit(u"nine ９"_s));  // full-width digits are not digits here
  EXPECT_FALSE(ContainsDigit(u""_s));
}

TEST(TargetTextTest, SplitToListKeepsTrimmedPieces) {
  // Pieces are trimmed and empties dropped. "b\r\n" becomes "b", and the double ";;" adds nothing.
  EXPECT_EQ(SplitToList(u"hh  ah l ow "_s, u" "_s), (QStringList{u"hh"_s, u"ah"_s, u"l"_s, u"ow"_s}));
  EXPECT_EQ(SplitToList(u"a;b\r\nc;;"_s, u";"_s), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
  EXPECT_TRUE(SplitToList(u"   "_s, u" "_s).isEmpty());
}

TEST(TargetTextTest, NumberToWordsByLengthAndDigitByDigit) {
  struct Case {
    QString context, number, words;
  };
  // Numbers are read digit by digit, each digit followed by a comma, when "Call", "No.", "number"
  // or "NUM" comes right before them. The same happens when the number starts with 0 or holds '-'.
  // Otherwise they are read by value: thousands part, " thousand and", then the hundreds part.
  // Commas and outer spaces are ignored ("3,000", " 2,5 "). A zero hundreds digit is still said
  // ("1045"). Beyond six digits, only the last six are read.
  for (const Case& c : std::vector<Case>{
           {u"Call 110 now."_s, u"110"_s, u"one,one,zero,"_s},
           {u"I have 110 books."_s, u"110"_s, u"one hundred ten"_s},
           {u"Room No. 12"_s, u"12"_s, u"one,two,"_s},
           {u"my number 35"_s, u"35"_s, u"three,five,"_s},
           {u"NUM 7"_s, u"7"_s, u"seven,"_s},
           {u"No, I am 23"_s, u"23"_s, u"twenty three"_s},  // the word must come right before the number
           {u"Agent 007"_s, u"007"_s, u"zero,zero,seven,"_s},
           {u"Phone 555-1234"_s, u"555-1234"_s, u"five,five,five,one,two,three,four,"_s},
           {u"The 3,000 birds"_s, u"3,000"_s, u"three thousand and"_s},
           {u"x"_s, u"5"_s, u"five"_s},
           {u"x"_s, u"0"_s, u"zero,"_s},  // begins with 0
           {u"x"_s, u"13"_s, u"thirteen"_s},
           {u"x"_s, u"20"_s, u"twenty"_s},
           {u"x"_s, u"35"_s, u"thirty five"_s},
           {u"x"_s, u"90"_s, u"ninety"_s},
           {u"x"_s, u"100"_s, u"one hundred"_s},
           {u"x"_s, u"105"_s, u"one hundred five"_s},
           {u"x"_s, u"1000"_s, u"one thousand and"_s},
           {u"x"_s, u"1045"_s, u"one thousand and zero hundred forty five"_s},
           {u"x"_s, u"12345"_s, u"twelve thousand and three hundred forty five"_s},
           {u"x"_s, u"999999"_s, u"nine hundred ninety nine thousand and nine hundred ninety nine"_s},
           {u"x"_s, u"1234567"_s, u"thousand and five hundred sixty seven"_s},  // a leading part too long
           {u"x"_s, u" 2,5 "_s, u"twenty five"_s},
           {u"x"_s, u""_s, u""_s},
           {u"x"_s, u"."_s, u""_s},
       })
    EXPECT_EQ(NumberToWords(c.context, c.number), c.words) << c.context.toStdString() << " / " << c.number.toStdString();
}

TEST(TargetTextTest, SpellOutNumbersReplacesEveryRun) {
  // The trailing full stop is dropped. A decimal point becomes "point", and the digits after it
  // are read one by one with commas. A hyphenated run is read digit by digit as a whole.
  for (const TextCase& c : std::vector<TextCase>{
           {u"Call 110 now."_s, u"Call one,one,zero, now"_s},
           {u"It costs 3.25 yuan."_s, u"It costs three point two,five, yuan"_s},
           {u"There are 3,000 birds."_s, u"There are three thousand and birds"_s},
           {u"I am 12 years old"_s, u"I am twelve years old"_s},
           {u"He is 007, the agent."_s, u"He is zero,zero,seven, the agent"_s},
           {u"I have 2 cats and 2 dogs"_s, u"I have two cats and two dogs"_s},
           {u"Page 45-46"_s, u"Page four,five,four,six,"_s},
       })
    EXPECT_EQ(SpellOutNumbers(c.input), c.expected) << c.input.toStdString();
}

}  // namespace
}  // namespace qm
