// The play script itself: the time search, the capacity and the after-load
// steps (no-Chinese flag, trimmed sentences).

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "ScriptLines.h"
#include "script/PlayScript.h"

namespace qm::test {
namespace {

using namespace Qt::StringLiterals;

ScriptLine MakeLine(std::int32_t start, std::int32_t end, const QString& fgn = u"Line"_s,
                    const QString& chn = QString()) {
  ScriptLine l;
  l.starttime = start;
  l.endtime = end;
  l.fgntxt = fgn;
  l.chntxt = chn;
  return l;
}

PlayScript ScriptOf(const std::vector<ScriptLine>& lines) {
  PlayScript script;
  for (const ScriptLine& l : lines) EXPECT_TRUE(script.append(l));
  return script;
}

struct FindCase {
  std::int32_t t;
  std::int32_t offset;
  int expected;
};

TEST(FindLineAtTimeTest, FirstLineWhoseShiftedIntervalHoldsTheTime) {
  const PlayScript script = ScriptOf({
      MakeLine(1000, 2000),                 // 0
      MakeLine(2000, 3000),                 // 1: starts where 0 ends
      MakeLine(3000, 4000),                 // 2
      MakeLine(3000, 4000),                 // 3: same times as 2
      MakeLine(5000, 6000),                 // 4: after a gap
      MakeLine(1500, 2500),                 // 5: overlaps 0 and 1 but comes later
      MakeLine(2000000000, 2100000000),     // 6: near the end of the int32 range
  });
  const std::vector<FindCase> cases = {
      {999, 0, -1},    // before the first line
      {1000, 0, 0},
      {1999, 0, 0},
      {2000, 0, 1},    // an end belongs to the next line
      {2999, 0, 1},
      {3500, 0, 2},    // equal times: the lower index
      {4000, 0, -1},   // gap
      {4999, 0, -1},
      {5999, 0, 4},
      {6000, 0, -1},   // after the last short line
      {1800, 0, 0},    // overlapping lines: the lower index, not the later start
      {1499, 500, -1},
      {1500, 500, 0},
      {2500, 500, 1},
      {6499, 500, 4},
      {6500, 500, -1},
      {499, -500, -1},
      {500, -500, 0},
      {1500, -500, 1},
      {5499, -500, 4},
      {5500, -500, -1},
      {std::numeric_limits<std::int32_t>::max(), 0, -1},
      // Shifted bounds past the int32 range must not wrap around.
      {std::numeric_limits<std::int32_t>::max(), 100000000, 6},
  };
  for (const FindCase& c : cases)
    EXPECT_EQ(script.FindLineAtTime(c.t, c.offset), c.expected) << "t=" << c.t << " offset=" << c.offset;
}

TEST(FindLineAtTimeTest, EmptyScriptHoldsNoTime) {
  const PlayScript script;
  EXPECT_EQ(script.FindLineAtTime(0, 0), -1);
  EXPECT_EQ(script.FindLineAtTime(1000, -1000), -1);
}

TEST(PlayScriptTest, TableStopsTakingLinesWhenFullAndClearEmptiesIt) {
  PlayScript script;
  for (int i = 0; i < MaxScriptLines; ++i) ASSERT_TRUE(script.append(MakeLine(i, i + 1)));
  EXPECT_FALSE(script.append(MakeLine(9999, 10000, u"One too many"_s)));
  EXPECT_EQ(script.count(), MaxScriptLines);
  EXPECT_EQ(script.fgnTexts().size(), MaxScriptLines);
  EXPECT_EQ(script.starttime(MaxScriptLines - 1), MaxScriptLines - 1);

  script.ClearPlayScript();
  EXPECT_TRUE(script.isEmpty());
  EXPECT_TRUE(script.fgnTexts().isEmpty());
  EXPECT_TRUE(script.chnTexts().isEmpty());
}

struct NoChineseCase {
  const char* name;
  std::vector<QString> chineseTexts;
  bool expected;
};

// The 99/100-byte threshold and the 30-line window through real files are in
// the loader's tests; here the joining and trimming of the texts.
TEST(PlayScriptTest, NoChineseTextJoinsTheTextsAndTrimsOnlyTheOuterWhiteSpace) {
  const QString hao = u"好"_s;
  const std::vector<NoChineseCase> cases = {
      {"no lines", {}, true},
      {"100 bytes over two lines", {hao.repeated(20), hao.repeated(30)}, false},
      {"outer white space is not counted", {u"   "_s + hao.repeated(49), u"1   "_s}, true},
      {"inner white space is counted", {hao.repeated(49), u" "_s, u"1"_s, u" "_s}, false},
  };
  for (const NoChineseCase& c : cases) {
    PlayScript script;
    for (const QString& chn : c.chineseTexts) script.append(MakeLine(0, 1, u"English"_s, chn));
    script.NoChineseText = !c.expected;
    script.ComputeNoChineseText();
    EXPECT_EQ(script.NoChineseText, c.expected) << c.name;
  }
}

TEST(PlayScriptTest, SentencesAreTheTrimmedTextsAndTimes) {
  PlayScript script = ScriptOf({MakeLine(100, 200, u"  Hello there \t"_s, u" 你好 "_s),
                                MakeLine(300, 400, u"Bye"_s, QString())});
  script.sentences.fgnSentences = QStringList{u"stale"_s};
  script.RebuildScriptSentences();
  EXPECT_EQ(script.sentences.fgnSentences, (QStringList{u"Hello there"_s, u"Bye"_s}));
  EXPECT_EQ(script.sentences.chnSentences, (QStringList{u"你好"_s, u""_s}));
  EXPECT_EQ(script.sentences.sentenceStarts, (QList<std::int32_t>{100, 300}));
  EXPECT_EQ(script.sentences.sentenceEnds, (QList<std::int32_t>{200, 400}));
  // The table itself keeps the untrimmed text.
  EXPECT_EQ(script.fgnText(0), u"  Hello there \t"_s);
}

}  // namespace
}  // namespace qm::test
