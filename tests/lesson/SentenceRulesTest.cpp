// The table rules of sentence playback: the ribbon boxes, the lesson and
// desktop texts, the highlight search and the passage search.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "QtPrinters.h"
#include "player/SentenceRules.h"
#include "script/CommonHanZiList.h"
#include "script/PlayScript.h"

namespace qm {
namespace {

using namespace Qt::StringLiterals;

// Each pair becomes one script line, English text first and Chinese second, and each line lasts
// 1000 ms right after the one before it. For example, three pairs give the spans 0–1000, 1000–2000
// and 2000–3000.
PlayScript Script(const std::vector<std::pair<QString, QString>>& texts) {
  PlayScript script;
  int start = 0;
  for (const auto& [eng, chn] : texts) {
    ScriptLine line;
    line.starttime = start;
    line.endtime = start + 1000;
    line.fgntxt = eng;
    line.chntxt = chn;
    script.append(line);
    start += 1000;
  }
  return script;
}

// Only exact item strings give a rate. The empty item, an unlisted level and an item with a
// leading space all fall back to 1.0, so the item is not trimmed before it is matched.
TEST(SentenceRulesTest, SpeedBoxGivesItsRateAndAnythingElseNormal) {
  const struct {
    QString item;
    float rate;
  } cases[] = {
      {u"快速3"_s, 1.5f}, {u"快速2"_s, 1.3f}, {u"快速1"_s, 1.1f}, {u"正常"_s, 1.0f}, {u"慢速1"_s, 0.9f},
      {u"慢速2"_s, 0.8f}, {u"慢速3"_s, 0.7f}, {u"慢速4"_s, 0.6f}, {u"慢速5"_s, 0.5f}, {u""_s, 1.0f},
      {u"慢速6"_s, 1.0f}, {u" 快速3"_s, 1.0f},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(RateOfSpeedItem(c.item), c.rate) << c.item.toStdString();
}

// The line is 1700 ms so that each length can be traced. Mode 3 gives 2×1700=3400, and mode 8
// gives 1700+3000=4700. An unlisted item such as the 2-second one, or an empty item, gives mode 1,
// and mode 1 gives no pause.
TEST(SentenceRulesTest, PauseBoxGivesItsModeAndTheModeItsLength) {
  const int lineMs = 1700;
  const struct {
    QString item;
    int mode;
    int length;
  } cases[] = {
      {u"句间不停顿"_s, 1, 0},
      {u"停顿1倍对白时长"_s, 2, 1700},
      {u"停顿2倍对白时长"_s, 3, 3400},
      {u"停顿3倍对白时长"_s, 4, 5100},
      {u"停顿1秒"_s, 5, 1000},
      {u"停顿3秒"_s, 6, 3000},
      {u"停顿6秒"_s, 7, 6000},
      {u"停顿1倍对白时长+3秒"_s, 8, 4700},
      {u"停顿1倍对白时长+6秒"_s, 9, 7700},
      {u"停顿2秒"_s, 1, 0},
      {u""_s, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item.toStdString());
    EXPECT_EQ(PauseModeOfItem(c.item), c.mode);
    EXPECT_EQ(PauseLengthFor(c.mode, lineMs), c.length);
  }
}

// The number before the suffix is used as it stands. An empty item, a missing number, zero or a
// negative number each give 1.
TEST(SentenceRulesTest, PlaysBoxGivesTheNumberAndAtLeastOne) {
  const std::pair<QString, int> cases[] = {
      {u"1次"_s, 1}, {u"3次"_s, 3}, {u"100次"_s, 100}, {u""_s, 1}, {u"次"_s, 1}, {u"0次"_s, 1}, {u"-2次"_s, 1},
  };
  for (const auto& [item, plays] : cases) EXPECT_EQ(PlaysOfItem(item), plays) << item.toStdString();
}

// Each script line gives its texts, each followed by a break. An empty Chinese text still leaves
// an empty line, which is why the text ends in two breaks. Mode 0 is read as mode 1, and an empty
// script gives an empty text.
TEST(SentenceRulesTest, LessonTextOfEachMode) {
  const PlayScript script = Script({{u"Hello."_s, u"你好。"_s}, {u"Bye."_s, u""_s}});
  const std::pair<int, QString> cases[] = {
      {1, u"Hello.\n你好。\nBye.\n\n"_s},
      {2, u"Hello.\nBye.\n"_s},
      {3, u"你好。\n\n"_s},
      {0, u"Hello.\n你好。\nBye.\n\n"_s},  // a settings file without the line
  };
  for (const auto& [mode, text] : cases) EXPECT_EQ(LessonText(script, mode), text) << mode;
  EXPECT_EQ(LessonText(PlayScript(), 1), u""_s);
}

// An empty or unlisted setting shows both languages, as "EngChn" does.
TEST(SentenceRulesTest, DesktopTextOfEachLanguageSetting) {
  const std::pair<QString, QString> cases[] = {
      {u"EngChn"_s, u"Hello.\n你好。\n"_s},
      {u"Eng"_s, u"Hello.\n"_s},
      {u"Chn"_s, u"你好。\n"_s},
      {u""_s, u"Hello.\n你好。\n"_s},
  };
  for (const auto& [setting, text] : cases)
    EXPECT_EQ(DesktopSubtitleText(u"Hello."_s, u"你好。"_s, setting), text) << setting.toStdString();
}

// Both the ASCII space and the ideographic space U+3000 become a full stop.
TEST(SentenceRulesTest, SpokenChineseTurnsEverySpaceIntoAFullStop) {
  EXPECT_EQ(SpokenChineseText(u"你好 世界\u3000朋友"_s), u"你好。世界。朋友"_s);
  EXPECT_EQ(SpokenChineseText(u"你好"_s), u"你好"_s);
}

TEST(SentenceRulesTest, TextLineRangeCoversOneLineWithoutItsBreak) {
  const QString text = u"ab\n\ncde\n"_s;
  const std::pair<int, TextRange> cases[] = {
      {0, {0, 2}}, {1, {3, 3}}, {2, {4, 7}}, {3, {}}, {-1, {}}, {9, {}},
  };
  for (const auto& [index, range] : cases) EXPECT_EQ(TextLineRange(text, index), range) << index;
  EXPECT_EQ(TextLineRange(u"last"_s, 0), (TextRange{0, 4}));
}

// The search starts at the end of the previous range and wraps to the start when nothing follows.
// With copies at {0,3} and {8,11}, a previous range of {8,11} leads back to {0,3}. A previous
// range past the end of the text also wraps. An empty or absent needle gives an empty range.
TEST(SentenceRulesTest, HighlightSearchGoesForwardThenWrapsToTheStart) {
  const QString text = u"Hi.\n你好。\nHi.\n再见。\n"_s;
  const struct {
    QString needle;
    TextRange previous;
    TextRange found;
  } cases[] = {
      {u"Hi."_s, {}, {0, 3}},
      {u"Hi."_s, {0, 3}, {8, 11}},     // the next copy, after the current one
      {u"Hi."_s, {8, 11}, {0, 3}},     // none after it: from the start
      {u"再见。"_s, {0, 3}, {12, 15}},
      {u"Bye."_s, {0, 3}, {}},
      {u""_s, {0, 3}, {}},
      {u"Hi."_s, {90, 99}, {0, 3}},    // a range beyond a rebuilt text
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.needle.toStdString());
    EXPECT_EQ(FindHighlight(text, c.needle, c.previous), c.found);
  }
}

// The listed characters mark a line as Chinese. Lines are split at both \n and U+2029, trimmed,
// and then dropped when they are empty or hold a listed character.
TEST(SentenceRulesTest, PassageSearchMatchesConsecutiveEnglishLines) {
  const CommonHanZiList hanZi(QStringList{u"你"_s, u"好"_s, u"再"_s, u"见"_s});
  const PlayScript script =
      Script({{u"Hello."_s, u"你好。"_s}, {u"Hi, Tom."_s, u""_s}, {u"Bye, Tom."_s, u"再见。"_s}, {u"Hi, Tom."_s, u""_s}});

  EXPECT_EQ(EnglishLinesOf(u"lo.\n你好。\u2029 Hi, Tom. \n\n再见"_s, hanZi), (QStringList{u"lo."_s, u"Hi, Tom."_s}));
  EXPECT_TRUE(EnglishLinesOf(u"你好。\n再见。"_s, hanZi).isEmpty());

  const struct {
    QStringList lines;
    int first;
  } cases[] = {
      {{u"Hi, Tom."_s}, 1},                     // the first line that holds it
      {{u"Tom."_s, u"Hi"_s}, 2},                // the check moves on past line 1
      {{u"lo."_s, u"Hi"_s, u"Bye"_s}, 0},
      {{u"Bye, Tom."_s, u"Hi, Tom."_s, u"Hello."_s}, -1},  // runs past the last line
      {{u"Hello."_s, u"Bye"_s}, -1},
      {{}, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(FindPassageStart(script, c.lines), c.first) << c.lines.join(u'|').toStdString();
}

// "Disable" in any letter case gives the off caption. A leading "Track " is replaced by 字幕 and the
// rest of the name is kept, so the number in the name wins over the argument. A blank name uses
// the argument. "Tracker" has no space after "Track", so it passes through unchanged, as other
// names do.
TEST(SentenceRulesTest, MediaSubtitleTracksAreCaptionedInChinese) {
  const struct {
    QString name;
    int number;
    QString caption;
  } cases[] = {
      {u"Disable"_s, 0, u"关闭"_s},
      {u"disable"_s, 0, u"关闭"_s},
      {u"Track 1"_s, 1, u"字幕 1"_s},
      {u"Track 3"_s, 2, u"字幕 3"_s},  // the player's own number
      {u"Track 2 - [English]"_s, 2, u"字幕 2 - [English]"_s},
      {u""_s, 4, u"字幕 4"_s},
      {u"  "_s, 1, u"字幕 1"_s},
      {u"English"_s, 1, u"English"_s},
      {u"中文字幕"_s, 1, u"中文字幕"_s},
      {u"Tracker"_s, 1, u"Tracker"_s},
  };
  for (const auto& c : cases) EXPECT_EQ(MediaSubtitleCaption(c.name, c.number), c.caption) << c.name.toStdString();
}

}  // namespace
}  // namespace qm
