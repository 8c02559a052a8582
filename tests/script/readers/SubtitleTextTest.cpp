// The text rules the subtitle readers share: language test, credit lines,
// cleaning, override tags and the repair of ASS event lines.

#include <gtest/gtest.h>

#include <vector>

#include "ScriptLines.h"
#include "script/SubtitleText.h"

namespace qm::test {
namespace {

using namespace Qt::StringLiterals;

// A string and the expected result of the predicate under test.
struct TextCase {
  QString input;
  bool expected;
};

// These cases show blank text counts as not foreign. A single character from the common list makes
// a line Chinese, but full-width punctuation and characters outside the list do not.
TEST(IsForeignTextTest, EmptyIsNotForeignAndOneCommonCharacterMakesChinese) {
  const std::vector<TextCase> cases = {
      {u""_s, false},
      {u"   "_s, false},
      {u"\t\n \n"_s, false},
      {u"Hello"_s, true},
      {u"\tHello there\n"_s, true},
      {u"123 ?!"_s, true},
      {u"你好"_s, false},
      {u"Hello 你"_s, false},           // one common character is enough
      {u"I said 好 twice"_s, false},
      {u"Hello，world！"_s, true},       // full-width punctuation is no character of the list
      {u"Hello 亍"_s, true},            // a rare character outside the common list
      {u"{\\fn微软雅黑}Hello"_s, false},  // the plain test sees the font name
  };
  // SharedHanZi holds the list in a function-local static, so the file is read once for all tests
  // in the program.
  for (const TextCase& c : cases)
    EXPECT_EQ(IsForeignText(c.input, SharedHanZi()), c.expected) << c.input.toStdString();
}

// Brace tags are removed before the test, so a font name inside a tag no longer makes the line
// Chinese. A line of nothing but a tag ends up empty and so not foreign.
TEST(IsForeignTextTest, SubtitleLineTestIgnoresOverrideTags) {
  const std::vector<TextCase> cases = {
      {u"{\\fn微软雅黑\\fs14}Hello there"_s, true},
      {u"Hello {\\fn黑体}there"_s, true},
      {u"{\\fn微软雅黑\\fs14}你好"_s, false},
      {u"{\\fn微软雅黑}"_s, false},  // nothing but a tag is empty, so not foreign
      {u"Hello"_s, true},
      {u"你好"_s, false},
  };
  for (const TextCase& c : cases)
    EXPECT_EQ(IsForeignSubtitleLine(c.input, SharedHanZi()), c.expected) << c.input.toStdString();
}

// A line counts as a credit line when, after trimming, it is wholly bracketed or parenthesised, or
// when it holds a marker anywhere, or when it takes the drawing form shown in the cases. A lone
// "m", or "m" inside words, does not count.
TEST(IsCreditLineTest, BracketsParenthesesAndMarkers) {
  // Not const, because the marker and drawing cases are appended below.
  std::vector<TextCase> cases = {
      {u"[Music playing]"_s, true},
      {u"   [Music]   "_s, true},  // judged after trimming
      {u"(laughs)"_s, true},
      {u"[Music] starts"_s, false},
      {u"(laughs) Hello"_s, false},
      {u"Hello (there)"_s, false},
      {u"Hello there"_s, false},
      {u"你好朋友"_s, false},
      {u""_s, false},
      {u"Common sense"_s, false},  // "com" without its dot
      {u"www is not an address"_s, false},
      {u"m x 10"_s, false},
      {u"Sam-I-am"_s, false},
      {u"m"_s, false},
      {u"m "_s, false},
      {u"Drawing m -5 0"_s, true},
      {u"a\\h\\hb"_s, true},
  };
  // Each marker is placed between other words, showing that a marker counts anywhere in the line
  // and not only as the whole line.
  for (const char16_t* marker : {u"yyets", u"人人影视", u"字幕组", u"zimuzu", u"仅供学习", u"字幕", u"翻译:",
                                 u"校对:", u"商业用途", u"时间轴：", u"校对监制：", u"http:", u"www.", u".com"})
    cases.push_back({u"before "_s + QString::fromUtf16(marker) + u" after"_s, true});
  // One drawing line per leading digit. For '3' the input is "{\p1}m 30 0 l 10 10".
  for (char digit = '0'; digit <= '9'; ++digit)
    cases.push_back({u"{\\p1}m "_s + QChar::fromLatin1(digit) + u"0 0 l 10 10"_s, true});
  for (const TextCase& c : cases) EXPECT_EQ(IsCreditLine(c.input), c.expected) << c.input.toStdString();
}

// An input string and the string the function under test must return.
struct CleanCase {
  QString input;
  QString expected;
};

// The text is trimmed first, and the markup is then replaced by spaces without trimming again. For
// example, "0000,0000,0000,,你好" loses "0000,," to give "0000,0000, 你好", and then each "0000,"
// becomes a space, giving three spaces before the text.
TEST(CleanTextTest, ChineseCleaningTrimsThenBlanksOutMarkup) {
  const std::vector<CleanCase> cases = {
      {u"  你好  "_s, u"你好"_s},
      {u"—你好"_s, u" 你好"_s},
      {u"<i>你好</i>"_s, u" 你好 "_s},  // trimmed before the replacements, not after
      {u"0000,,你好"_s, u" 你好"_s},     // the double comma goes before the single one
      {u"0000,你好"_s, u" 你好"_s},
      {u"0000,0000,0000,,你好"_s, u"   你好"_s},
      {u"你好\\N再见"_s, u"你好 再见"_s},
      {u"{\\r}你好"_s, u" 你好"_s},
      {u"你好。"_s, u"你好。"_s},  // Chinese punctuation stays
  };
  for (const CleanCase& c : cases) EXPECT_EQ(CleanChineseText(c.input), c.expected) << c.input.toStdString();
}

// The same trimming and blanking as the Chinese cleaning, with full-width punctuation also mapped
// to ASCII, so "。" becomes ".".
TEST(CleanTextTest, ForeignCleaningAlsoTurnsFullWidthPunctuationToAscii) {
  const std::vector<CleanCase> cases = {
      {u"  Hello  "_s, u"Hello"_s},
      {u"<i>Hello。</i>"_s, u" Hello. "_s},
      {u"0000,,Hi"_s, u" Hi"_s},
      {u"Why？"_s, u"Why?"_s},
      {u"Stop！"_s, u"Stop!"_s},
      {u"Yes，sir；no"_s, u"Yes,sir;no"_s},
      {u"“Hi”"_s, u"\"Hi\""_s},
      {u"It’s ‘fine’"_s, u"It's 'fine'"_s},
      {u"（aside）"_s, u"(aside)"_s},
      {u"Line one\\NLine two"_s, u"Line one Line two"_s},
  };
  for (const CleanCase& c : cases) EXPECT_EQ(CleanForeignText(c.input), c.expected) << c.input.toStdString();
}

// A group runs from a "{" to the first "}" after it. So in "{{\\3a&H00&}Hi}" the first "{" through
// the first "}" goes, leaving "Hi}". A "{" with no "}" after it stays as text.
TEST(StripBraceTagsTest, RemovesTagGroupsAndAlwaysEnds) {
  const std::vector<CleanCase> cases = {
      {u"{\\an8}Hello"_s, u"Hello"_s},
      {u"Hello {\\b1}there{\\b0} friend"_s, u"Hello there friend"_s},
      {u"{\\an8}{\\fs20}Hi"_s, u"Hi"_s},                 // adjacent groups
      {u"{{\\3a&H00&}Hi}"_s, u"Hi}"_s},                  // nested: the first "}" closes the group
      {u"{\\i1}one{\\i1}two"_s, u"onetwo"_s},           // every copy of a group goes at once
      {u"a}b{\\c}d"_s, u"a}bd"_s},                       // a "}" before the first "{" is text
      {u"}}{{"_s, u"}}{{"_s},
      {u"{unclosed"_s, u"{unclosed"_s},
      {u"Hi {\\b1}there {unclosed"_s, u"Hi there {unclosed"_s},
      {u"No tags"_s, u"No tags"_s},
      {u""_s, u""_s},
  };
  for (const CleanCase& c : cases) EXPECT_EQ(StripBraceTags(c.input), c.expected) << c.input.toStdString();
}

TEST(NormaliseDialogueLineTest, EachRepair) {
  // The form every repair reaches: layer, two times, style, three four-digit margins, an empty
  // effect and the text.
  const QString good = u"Dialogue: 0,0:00:01.00,0:00:02.00,Default,0000,0000,0000,,Hi"_s;
  // A non-zero margin such as "0010" is reset to "0000". The hour-3 case shows a layerless line
  // gets "0," put in front and its hour kept, not taken as a layer.
  const std::vector<CleanCase> cases = {
      {good, good},
      {u"Dialogue: Marked=0,0:00:01.00,0:00:02.00,Default,0000,0000,0000,,Hi"_s, good},
      {u"Dialogue: 0,0:00:01.00,0:00:02.00,Default,0000,0000,0000,!Effect,Hi"_s, good},
      {u"Dialogue: 0,0:00:01.00,0:00:02.00,Default,0000,0000,0010,,Hi"_s, good},
      {u"Dialogue: 0,0:00:01.00,0:00:02.00,Main,0,0,0,,Hi"_s,
       u"Dialogue: 0,0:00:01.00,0:00:02.00,Main,0000,0000,0000,,Hi"_s},
      {u"Dialogue: 0,0:00:01.00,0:00:02.00,Main,00,00,00,,Hi"_s,
       u"Dialogue: 0,0:00:01.00,0:00:02.00,Main,0000,0000,0000,,Hi"_s},
      {u"Dialogue: 0,0:00:01.00,0:00:02.00,Main,000,000,000,,Hi"_s,
       u"Dialogue: 0,0:00:01.00,0:00:02.00,Main,0000,0000,0000,,Hi"_s},
      {u"Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0000,0000,0000,,Hi"_s, good},
      {u"Dialogue: 0,0:00:01.00,0:00:02.00,default,,0000,0000,0000,,Hi"_s,
       u"Dialogue: 0,0:00:01.00,0:00:02.00,default,0000,0000,0000,,Hi"_s},
      {u"Dialogue:, 0,0:00:01.00,0:00:02.00,Default,0000,0000,0000,,Hi"_s, good},
      {u"Dialogue:: 0,0:00:01.00,0:00:02.00,Default,0000,0000,0000,,Hi"_s, good},
      {u"Dialogue:. 0,0:00:01.00,0:00:02.00,Default,0000,0000,0000,,Hi"_s, good},
      {u"Dialogue:' 0,0:00:01.00,0:00:02.00,Default,0000,0000,0000,,Hi"_s, good},
      {u"Dialogue: ,0,0:00:01.00,0:00:02.00,Default,0000,0000,0000,,Hi"_s, good},
      {u"Dialogue: :0,0:00:01.00,0:00:02.00,Default,0000,0000,0000,,Hi"_s, good},
      {u"Dialogue: .0,0:00:01.00,0:00:02.00,Default,0000,0000,0000,,Hi"_s, good},
      {u"Dialogue: '0,0:00:01.00,0:00:02.00,Default,0000,0000,0000,,Hi"_s, good},
      {u"Dialogue: 0:00:01.00,0:00:02.00,Default,0000,0000,0000,,Hi"_s, good},
      {u"Dialogue: 3:00:01.00,3:00:02.00,Default,0000,0000,0000,,Hi"_s,
       u"Dialogue: 0,3:00:01.00,3:00:02.00,Default,0000,0000,0000,,Hi"_s},
      {u"Dialogue: 0,0:00:01.00,0:00:02.00,Default,0000,0000,0000,Hi"_s, good},
      // The margin group at the very start of a line is left alone.
      {u"0000,0000,0000,Hi"_s, u"0000,0000,0000,Hi"_s},
      // The repairs build on each other: the stray "," goes before the
      // layer is added, the margins before the doubled comma is cut.
      {u"Dialogue: ,0:00:01.00,0:00:02.00,Default,,0,0,0,,Hi"_s, good},
      {u"Dialogue: 0:00:01.00,0:00:02.00,Default,,0,0,0,,Hello"_s,
       u"Dialogue: 0,0:00:01.00,0:00:02.00,Default,0000,0000,0000,,Hello"_s},
  };
  // Each case is fed on its own, so the repairs that build on each other are tested only by the
  // last two inputs.
  for (const CleanCase& c : cases) EXPECT_EQ(NormaliseDialogueLine(c.input), c.expected) << c.input.toStdString();
}

// Hours 0 through 4 check that any single-digit hour is read as a time and not as a layer.
TEST(NormaliseDialogueLineTest, EveryLayerlessHourGetsLayerZero) {
  for (int hour = 0; hour <= 4; ++hour) {
    const QString h = QString::number(hour);
    const QString line = u"Dialogue: "_s + h + u":00:01.00,"_s + h + u":00:02.00,Default,0000,0000,0000,,Hi"_s;
    // line.mid(10) skips the ten characters of "Dialogue: ". For hour 2, the expected line is
    // "Dialogue: 0,2:00:01.00,2:00:02.00,Default,0000,0000,0000,,Hi".
    EXPECT_EQ(NormaliseDialogueLine(line), u"Dialogue: 0,"_s + line.mid(10)) << hour;
  }
}

}  // namespace
}  // namespace qm::test
