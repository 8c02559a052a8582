// The recogniser's judgement on a hit line, read back: whole lines, a word
// left out, every way a piece can be out of form, lines with no judgement;
// and the rich text the result boxes show of it.

#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "recognition/SpokenJudgement.h"

using namespace Qt::StringLiterals;

namespace qm {
namespace {

// "how 80 hh aw" for a judged word, "-" for no judgement.
QString Describe(const SpokenJudgement& judgement) {
  // A parse that kept words but no score yields a text no case expects, so it fails visibly
  // instead of looking like "-".
  if (!judgement.score) return judgement.words.isEmpty() ? u"-"_s : u"words without a score"_s;
  QStringList parts{QString::number(*judgement.score)};
  for (const JudgedWord& word : judgement.words) {
    QString text = word.text + u' ' + QString::number(word.score);
    // Wrong phones get "*" in front, as in the recogniser's own notation, so a correct parse
    // reproduces its line after the marker.
    for (const JudgedPhone& phone : word.phones) text += (phone.wrong ? u" *"_s : u" "_s) + phone.text;
    parts.append(text);
  }
  return parts.join(u" | "_s);
}

struct ParseCase {
  const char* name;
  QString line;
  QString judged;  // Describe() of the result
};

class ParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseTest, TheLineReadsBackAsTheRecogniserWroteIt) {
  EXPECT_EQ(Describe(ParseSpokenJudgement(GetParam().line)), GetParam().judged);
}

// The line is the marker entry, then " | " and a whole score, then one piece per word: its text,
// its score and its phones, with "*" before each wrong one. Scores are unsigned whole numbers from
// 0 to 100. Spaces around bars and between tokens are trimmed and collapsed. Any malformed piece,
// or an empty one, discards the whole judgement, never just that piece.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseTest,
    testing::Values(
        ParseCase{"Sentence", u"xxxxxhowareyou | 72 | how 80 hh aw | are 55 aa *r | you 90 y uw"_s,
                  u"72 | how 80 hh aw | are 55 aa *r | you 90 y uw"_s},
        ParseCase{"SkippedWordHasEveryPhoneWrong", u"xxxxxhowareyou | 41 | how 80 hh aw | are 55 aa r | you 0 *y *uw"_s,
                  u"41 | how 80 hh aw | are 55 aa r | you 0 *y *uw"_s},
        ParseCase{"OneWordFullMarks", u"xxxxxcat | 100 | cat 100 k ae t"_s, u"100 | cat 100 k ae t"_s},
        ParseCase{"ZeroIsAScore", u"xxxxxcat | 0 | cat 0 *k *ae *t"_s, u"0 | cat 0 *k *ae *t"_s},
        ParseCase{"ApostropheAndSpacing", u"  xxxxxdontgo |81|  don't 70 d ow n t  |go 92 g ow "_s,
                  u"81 | don't 70 d ow n t | go 92 g ow"_s},
        ParseCase{"NoWordsJudged", u"xxxxxcat | 64"_s, u"64"_s},
        // No judgement at all: not scored.
        ParseCase{"PlainHit", u"xxxxxcat"_s, u"-"_s},
        ParseCase{"SkipStandIn", u"xxxxxyouarewelcome"_s, u"-"_s},
        ParseCase{"Empty", u""_s, u"-"_s},
        // Any piece out of form: not scored, nothing half shown.
        ParseCase{"ScoreNotANumber", u"xxxxxcat | good | cat 80 k ae t"_s, u"-"_s},
        ParseCase{"ScoreOver100", u"xxxxxcat | 101 | cat 80 k ae t"_s, u"-"_s},
        ParseCase{"NegativeScore", u"xxxxxcat | -5 | cat 80 k ae t"_s, u"-"_s},
        ParseCase{"SignedScore", u"xxxxxcat | +5 | cat 80 k ae t"_s, u"-"_s},
        ParseCase{"EmptyScore", u"xxxxxcat |  | cat 80 k ae t"_s, u"-"_s},
        ParseCase{"WordWithoutScore", u"xxxxxcat | 80 | cat"_s, u"-"_s},
        ParseCase{"WordScoreNotANumber", u"xxxxxcat | 80 | cat k ae t"_s, u"-"_s},
        ParseCase{"WordScoreOver100", u"xxxxxcat | 80 | cat 250 k ae t"_s, u"-"_s},
        ParseCase{"BareStar", u"xxxxxcat | 80 | cat 80 k * t"_s, u"-"_s},
        ParseCase{"DoubleStar", u"xxxxxcat | 80 | cat 80 k **ae t"_s, u"-"_s},
        ParseCase{"EmptyWordPiece", u"xxxxxcat | 80 | | cat 80 k ae t"_s, u"-"_s},
        ParseCase{"TrailingBar", u"xxxxxcat | 80 | cat 80 k ae t |"_s, u"-"_s}),
    [](const testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

// Words are joined by <br>, each shown as "text score分 [phones]". Wrong phones are wrapped in a
// red span.
TEST(JudgedWordsHtmlTest, EachWordWithItsScoreAndItsWrongPhonesInRed) {
  const SpokenJudgement judgement = ParseSpokenJudgement(u"xxxxxhowareyou | 72 | how 80 hh aw | are 55 aa *r"_s);
  EXPECT_EQ(JudgedWordsHtml(judgement),
            u"how 80分 [hh aw]<br>are 55分 [aa <span style=\"color:#d03030\">r</span>]"_s);
}

// Both word and phone text are HTML-escaped: '<', '>' and '&' become entities.
TEST(JudgedWordsHtmlTest, TextFromTheRecogniserIsEscaped) {
  SpokenJudgement judgement;
  judgement.score = 50;
  judgement.words = {{u"<b>&"_s, 50, {{u"<i>"_s, true}, {u"a&b"_s, false}}}};
  EXPECT_EQ(JudgedWordsHtml(judgement),
            u"&lt;b&gt;&amp; 50分 [<span style=\"color:#d03030\">&lt;i&gt;</span> a&amp;b]"_s);
}

// A score with no judged words still gives an empty string.
TEST(JudgedWordsHtmlTest, NothingJudgedShowsNothing) {
  EXPECT_EQ(JudgedWordsHtml(ParseSpokenJudgement(u"xxxxxcat"_s)), u""_s);
  EXPECT_EQ(JudgedWordsHtml(ParseSpokenJudgement(u"xxxxxcat | 64"_s)), u""_s);
}

}  // namespace
}  // namespace qm
