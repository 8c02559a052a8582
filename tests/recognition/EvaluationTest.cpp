// What an attempt is worth: the aligned phoneme score, the matched target,
// the result lines and counts of each practice, the elapsed time and the
// summary written to the study log with the run's word scores.

#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "TestProgramFolder.h"
#include "lexicon/UserStores.h"
#include "recognition/Evaluation.h"

using namespace Qt::StringLiterals;

namespace qm {
namespace {

// Splits on spaces and drops empty parts, so an empty string gives an empty list.
QStringList Phonemes(const QString& text) { return text.split(u' ', Qt::SkipEmptyParts); }

// The name becomes the test's suffix. The score is the expected percentage as text.
struct ScoreCase {
  const char* name;
  QString expected;
  QString recognized;
  QString score;
};

class ScoreTest : public testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreTest, ShareOfExpectedPhonemesOnAnAlignment) {
  const ScoreCase& c = GetParam();
  EXPECT_EQ(ScorePronunciation(Phonemes(c.expected), Phonemes(c.recognized)), c.score);
}

// Each phoneme the alignment drops, substitutes or inserts costs one of the expected count, so "hh
// eh l ow" keeps 3 of 4, 75. For "b ae n ae n ah" against "b n eh n ah", one drop and one
// substitution leave 4 of 6, 66.67, cut to 66. With one expected phoneme and four inserted the
// result stops at 0, and an empty side gives 0.
INSTANTIATE_TEST_SUITE_P(
    Hello, ScoreTest,
    testing::Values(ScoreCase{"AllSaid", u"hh ah l ow"_s, u"hh ah l ow"_s, u"100"_s},
                    ScoreCase{"AlternativeCostsOnePosition", u"hh ah l ow"_s, u"hh eh l ow"_s, u"75"_s},
                    // Position by position this scored 0: every later phoneme shifted.
                    ScoreCase{"FirstDroppedCostsOnlyItself", u"hh ah l ow"_s, u"ah l ow"_s, u"75"_s},
                    ScoreCase{"InsertedCostsOnlyItself", u"hh ah l ow"_s, u"hh ah ah l ow"_s, u"75"_s},
                    ScoreCase{"LastDroppedCostsItself", u"hh ah l ow"_s, u"hh ah l"_s, u"75"_s},
                    ScoreCase{"DroppedAndSubstituted", u"b ae n ae n ah"_s, u"b n eh n ah"_s, u"66"_s},
                    ScoreCase{"NothingAlike", u"hh ah l ow"_s, u"k ae t"_s, u"0"_s},
                    ScoreCase{"MoreInsertedThanExpected", u"ae"_s, u"k ae t s iy"_s, u"0"_s},
                    ScoreCase{"NothingHeard", u"hh ah l ow"_s, u""_s, u"0"_s},
                    ScoreCase{"NothingExpected", u""_s, u"hh ah"_s, u"0"_s}),
    [](const testing::TestParamInfo<ScoreCase>& info) { return info.param.name; });

// Only the output's first entry is compared, so the apple after icecream is ignored, and a first
// entry of banana gives -1 even though apple follows. The entry must equal a target whole:
// "icecreamx" does not match "icecream".
TEST(MatchTargetTest, FirstEntryAgainstTheNormalisedTargets) {
  const QStringList targets{u"apple"_s, u"icecream"_s, u"whereareyougoing"_s};
  EXPECT_EQ(MatchTarget(u"xxxxxicecream xxxxxapple"_s, targets), 1);
  EXPECT_EQ(MatchTarget(u"xxxxxwhereareyougoing"_s, targets), 2);
  EXPECT_EQ(MatchTarget(u"xxxxxbanana xxxxxapple"_s, targets), -1);
  EXPECT_EQ(MatchTarget(u""_s, targets), -1);
  EXPECT_EQ(MatchTarget(u"xxxxxApple"_s, targets), -1);  // byte for byte
  // A judged hit: the entry counts, never the words of its judgement.
  EXPECT_EQ(MatchTarget(u"xxxxxicecream | 80 | ice 80 ay s | cream 80 k r iy m"_s, targets), 1);
  EXPECT_EQ(MatchTarget(u"xxxxxbanana | 80 | apple 80 ae p ah l"_s, targets), -1);
  EXPECT_EQ(MatchTarget(u"xxxxxicecreamx | 80 | icecream 80 ay s"_s, targets), -1);
}

// A run of five words judged 100, 75, not at all (skipped), 0 and 50: the
// unjudged word adds nothing, a judged 0 is a score; the average is
// (100 + 75 + 0 + 0 + 50) ÷ 5 = 45.
TEST(WordReadingTest, ResultLinesPointsAndTheRunsAverage) {
  PracticeRun run;
  // Start stamps the run at 10:59:50, and the summary measures the elapsed time from this stamp.
  run.Start(QDateTime(QDate(2026, 12, 14), QTime(10, 59, 50)));
  QStringList lines;
  // The third line carries no judgement, so it reads 不计分 with no points. The last line has a score
  // but no word details and still counts 50.
  for (const QString& line : {u"xxxxxcat | 100 | cat 100 k ae t"_s, u"xxxxxcat | 75 | cat 75 *k ae t"_s,
                              u"xxxxxyouarewelcome"_s, u"xxxxxcat | 0 | cat 0 *k *ae *t"_s, u"xxxxxcat | 50"_s}) {
    const WordReadingResult result = JudgeWordReading(ParseSpokenJudgement(line));
    lines.append(result.line);
    run.ReadingScoreTotal += result.points;
  }
  EXPECT_EQ(lines, (QStringList{u"Scores : 100分"_s, u"Scores : 75分"_s, u"Scores : 不计分"_s, u"Scores : 0分"_s,
                                u"Scores : 50分"_s}));
  EXPECT_EQ(run.ReadingScoreTotal, 225);
  // The end stamp is set directly as text. From 10:59:50 to 11:00:10 the summary shows 0分20秒.
  run.PracticeEndTime = u"20261214110010"_s;
  EXPECT_EQ(WordReadingSummary(5, run), u"【朗读】共5题，得分:45分，用时:0分20秒。"_s);
}

// The counter goes 1, then 2. The third call reports true and resets it to 0, so the fourth call
// starts a new count.
TEST(WordReadingTest, TheThirdUnusableAttemptInARowMovesOn) {
  int attempts = 0;
  EXPECT_FALSE(CountUnusableWordReading(attempts));
  EXPECT_EQ(attempts, 1);
  EXPECT_FALSE(CountUnusableWordReading(attempts));
  EXPECT_EQ(attempts, 2);
  EXPECT_TRUE(CountUnusableWordReading(attempts));
  EXPECT_EQ(attempts, 0);
  EXPECT_FALSE(CountUnusableWordReading(attempts));
}

// A score of "0" reads 低分 instead of 0分. Recognised sentences are numbered from 1, so index 2
// reads "3. ", and index -1 gives an empty line.
TEST(SentenceReadingTest, LowScoreForUnscored) {
  EXPECT_EQ(SentenceReadingLine(u"88"_s), u"朗读得分 : 88分"_s);
  EXPECT_EQ(SentenceReadingLine(u"0"_s), u"朗读得分 : 低分"_s);
  EXPECT_EQ(RecognizedSentenceLine(2, {u"a"_s, u"b"_s, u"How are you?"_s}), u"3. How are you?"_s);
  EXPECT_EQ(RecognizedSentenceLine(-1, {u"a"_s}), u""_s);
}

// An answer that is no target (-1) still uses up a try. A wrong answer shows the target it
// matched, apple for index 0.
TEST(GameAnswerTest, WrongTriesCloseTheQuestionOnTheThird) {
  const QStringList targets{u"apple"_s, u"banana"_s, u"cat"_s};
  int attempts = 0;
  GameJudgement judgement = JudgeGameAnswer(-1, targets, u"cat"_s, attempts);
  EXPECT_EQ(judgement.answer, GameAnswer::NotATarget);
  EXPECT_FALSE(judgement.closeQuestion);
  EXPECT_EQ(attempts, 1);

  judgement = JudgeGameAnswer(0, targets, u"cat"_s, attempts);
  EXPECT_EQ(judgement.answer, GameAnswer::Wrong);
  EXPECT_EQ(judgement.shownAnswer, u"apple"_s);
  EXPECT_FALSE(judgement.closeQuestion);
  EXPECT_EQ(attempts, 2);

  judgement = JudgeGameAnswer(1, targets, u"cat"_s, attempts);
  EXPECT_EQ(judgement.answer, GameAnswer::Wrong);
  EXPECT_TRUE(judgement.closeQuestion);  // the third wrong try

  // A right answer closes the question at once and leaves the count at 0.
  attempts = 0;
  judgement = JudgeGameAnswer(2, targets, u"cat"_s, attempts);
  EXPECT_EQ(judgement.answer, GameAnswer::Right);
  EXPECT_TRUE(judgement.closeQuestion);
  EXPECT_EQ(attempts, 0);
}

struct ElapsedCase {
  const char* name;
  QString start;
  QString end;
  QString text;
};

class ElapsedTest : public testing::TestWithParam<ElapsedCase> {};

TEST_P(ElapsedTest, MinutesAndSeconds) { EXPECT_EQ(ElapsedText(GetParam().start, GetParam().end), GetParam().text); }

// 23:59:00 to 00:01:05 across the year end is 125 seconds, 2分5秒. One hour, 30 minutes and 1 second
// stays in minutes as 90分1秒. A zero or negative span, or a missing start, gives no text.
INSTANTIATE_TEST_SUITE_P(
    Runs, ElapsedTest,
    testing::Values(ElapsedCase{"AcrossTheHour", u"20261214105950"_s, u"20261214110010"_s, u"0分20秒"_s},
                    ElapsedCase{"AcrossMidnight", u"20261231235900"_s, u"20270101000105"_s, u"2分5秒"_s},
                    ElapsedCase{"LongRun", u"20261214080000"_s, u"20261214093001"_s, u"90分1秒"_s},
                    ElapsedCase{"SameMoment", u"20261214080000"_s, u"20261214080000"_s, u""_s},
                    ElapsedCase{"EndBeforeStart", u"20261214080010"_s, u"20261214080000"_s, u""_s},
                    ElapsedCase{"NoStart", u""_s, u"20261214080000"_s, u""_s}),
    [](const testing::TestParamInfo<ElapsedCase>& info) { return info.param.name; });

// One hint over five questions gives 83, and no hints give 100. The title appears as given inside
// the brackets.
TEST(GameSummaryTest, HintsLowerTheScore) {
  PracticeRun run;
  run.PracticeStartTime = u"20261214080000"_s;
  run.PracticeEndTime = u"20261214080130"_s;
  run.HintCount = 1;
  EXPECT_EQ(GameSummary(u"填词"_s, 5, run), u"【填词】共5题，得83分，用时:1分30秒。"_s);
  run.HintCount = 0;
  EXPECT_EQ(GameSummary(u"口译"_s, 3, run), u"【口译】共3题，得100分，用时:1分30秒。"_s);
}

// 160 points over 2 items average 80, and 08:05:00 to 08:06:02 is 1分2秒. The log line is headed by
// the start's date, hour and minute.
TEST(PracticeSummaryTest, AFinishedRunIsWrittenToTheStudyLogOnce) {
  test::TestProgramFolder folder;
  UserStores stores(folder.paths());
  PracticeRun run;
  run.Start(QDateTime(QDate(2026, 12, 14), QTime(8, 5, 0)));
  EXPECT_EQ(run.PracticeStartTime, u"20261214080500"_s);
  run.ReadingScoreTotal = 160;
  const auto summary = [](const PracticeRun& r) { return WordReadingSummary(2, r); };
  EXPECT_TRUE(FinishPracticeRun(run, 2, QDateTime(QDate(2026, 12, 14), QTime(8, 6, 2)), summary, stores));
  // A successful finish empties the start stamp.
  EXPECT_EQ(run.PracticeStartTime, u""_s);
  EXPECT_EQ(run.PracticeSummary, u"【朗读】共2题，得分:80分，用时:1分2秒。"_s);
  EXPECT_EQ(stores.StudyLogText(), u"2026/12/14 08时05分:【朗读】共2题，得分:80分，用时:1分2秒。\n"_s);

  // Cleared start: a second finish writes nothing.
  EXPECT_FALSE(FinishPracticeRun(run, 2, QDateTime::currentDateTime(), summary, stores));
  // A run without items writes nothing.
  run.Start(QDateTime(QDate(2026, 12, 14), QTime(9, 0, 0)));
  EXPECT_FALSE(FinishPracticeRun(run, 0, QDateTime::currentDateTime(), summary, stores));
  // Neither refused finish wrote to the log, which still has its one line.
  EXPECT_EQ(stores.StudyLogText().count(u'\n'), 1);
}

// The words' scores go with the summary, under the run's start, and are
// gone from the run once written; the log's lines read as before.
TEST(PracticeSummaryTest, TheWordScoresAreKeptBesideTheSummary) {
  test::TestProgramFolder folder;
  UserStores stores(folder.paths());
  PracticeRun run;
  run.Start(QDateTime(QDate(2026, 12, 14), QTime(8, 5, 0)));
  run.WordScores = {{u"cat"_s, 90}, {u"don't"_s, 40}};
  run.ReadingScoreTotal = 130;
  const auto summary = [](const PracticeRun& r) { return WordReadingSummary(2, r); };
  // 130 points over 2 items give 65.
  ASSERT_TRUE(FinishPracticeRun(run, 2, QDateTime(QDate(2026, 12, 14), QTime(8, 6, 2)), summary, stores));
  EXPECT_TRUE(run.WordScores.isEmpty());
  EXPECT_EQ(stores.StudyLogText(), u"2026/12/14 08时05分:【朗读】共2题，得分:65分，用时:1分2秒。\n"_s);
  // The word scores are looked up by the run's start stamp and come back in the order they were
  // set, while the log text keeps only the summary line.
  EXPECT_EQ(stores.StudyLogWordScores(u"20261214080500"_s), (QList<WordScore>{{u"cat"_s, 90}, {u"don't"_s, 40}}));

  // A new run starts without the last one's words.
  run.WordScores = {{u"dog"_s, 10}};
  run.Start(QDateTime(QDate(2026, 12, 14), QTime(9, 0, 0)));
  EXPECT_TRUE(run.WordScores.isEmpty());
}

}  // namespace
}  // namespace qm
