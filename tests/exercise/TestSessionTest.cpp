// Taking a test: answering, 交卷, the study log and 重做, on a recording view
// and virtual timers.

#include <gtest/gtest.h>

#include "ExerciseTestSupport.h"
#include "ManualTimerHost.h"
#include "TestProgramFolder.h"
#include "exercise/ExercisePages.h"
#include "exercise/TestSession.h"
#include "lexicon/UserStores.h"

namespace qm {
namespace {

using namespace Qt::Literals::StringLiterals;

// Timers go only to the session. The study log goes to log_ as "start result", and the clock is
// fixed three minutes seven seconds after the stamp Start passes, which makes every elapsed time
// 3分7秒.
class TestSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    timers_.setHandler([this](int id) { session_.OnTimer(id); });
    session_.appendStudyLog = [this](const QString& start, const QString& result) {
      log_.append(start + u' ' + result);
      return true;
    };
    session_.now = [this] { return now_; };
  }

  // A test whose correct options are the digits of `correct` ("4213").
  void Start(const QString& correct, const QStringList& sounds = {}) {
    // Each digit of `correct` becomes one question with page number n + 1. Sound texts fill only
    // the first questions. Reset comes first so no earlier entry is left in the tables.
    TestTables tables;
    tables.Reset();
    for (int n = 0; n < correct.size(); ++n) {
      tables.correctOptions[n] = correct.mid(n, 1);
      tables.pageNumbers[n] = QString::number(n + 1);
      if (n < sounds.size()) tables.soundTexts[n] = sounds[n];
    }
    tables.questionCount = static_cast<int>(correct.size());
    session_.Start(tables, u"20240101080000"_s);
  }

  // Answers the questions shown one after another with the digits of `answers`.
  void AnswerAll(const QString& answers) {
    // Every answer goes to the question now shown, so this relies on the session moving on to the
    // next open question after each click.
    for (const QChar c : answers) ASSERT_TRUE(session_.Answer(QString(c)));
  }

  QString Page(int number, bool answer) const { return TestPagePath(folder_.paths(), number, answer); }

  test::TestProgramFolder folder_;
  ManualTimerHost timers_;
  test::RecordingTestView view_;
  TestSession session_{folder_.paths(), folder_.channel(), timers_, view_};
  QStringList log_;
  QDateTime now_ = QDateTime(QDate(2024, 1, 1), QTime(8, 3, 7));
};

// The tree is keyed by question number, 1 to 4. After question 4 is answered, the session returns
// to the lowest open one, 2, and selects it in the tree.
TEST_F(TestSessionTest, AClickRecordsTheAnswerAndMovesToTheNextOpenQuestion) {
  Start(u"1234"_s);
  EXPECT_EQ(view_.images.size(), 4u);
  EXPECT_EQ(session_.currentQuestion(), 1);
  EXPECT_EQ(view_.pages.back(), Page(1, false));
  ASSERT_TRUE(session_.Answer(u"2"_s));
  EXPECT_EQ(view_.images[1], kItemAnswered);
  EXPECT_EQ(session_.currentQuestion(), 2);
  // Question 4 answered while 2 and 3 are open: back to 2, then 3.
  session_.ShowQuestion(4);
  ASSERT_TRUE(session_.Answer(u"4"_s));
  EXPECT_EQ(session_.currentQuestion(), 2);
  EXPECT_EQ(view_.selected, 2);
  ASSERT_TRUE(session_.Answer(u"3"_s));
  EXPECT_EQ(session_.currentQuestion(), 3);
  ASSERT_TRUE(session_.Answer(u"1"_s));
  // The last open question was answered, so there is nowhere to move. The page stays and the pupil
  // is told to 交卷.
  EXPECT_EQ(session_.currentQuestion(), 3) << "every question answered: the page stays";
  EXPECT_EQ(folder_.channel().TakeNotice()->text, u"您已经完成测试，确认无误后可以自己交卷。"_s);
  // An answered question shows the pupil's option green while answering.
  view_.scripts.clear();
  // While answering, a question already answered shows the pupil's choice (option 2) green once
  // its page has loaded.
  session_.ShowQuestion(1);
  session_.OnPageShown();
  ASSERT_EQ(view_.scripts.size(), 1u);
  EXPECT_EQ(view_.scripts[0], SwapImageScript(u"2"_s, u".//green//2.png"_s));
}

TEST_F(TestSessionTest, HostileOrStrayLinksAreRefused) {
  Start(u"12"_s, {u"apple"_s});
  // The refused links cover an out-of-range number, an injected script, zero, an empty argument,
  // option 5 of 4 and a trailing quote. None of them records an answer.
  for (const QString& argument : {u"99"_s, u"1;alert(1)"_s, u"0"_s, u""_s, u"5"_s, u"2'"_s}) {
    EXPECT_FALSE(session_.Answer(argument)) << argument.toStdString();
  }
  EXPECT_TRUE(session_.tables().pupilOptions[0].isEmpty());
  EXPECT_EQ(view_.images[1], kItemUnanswered);
  // PlayAudio only plays a word that is one of this test's sound texts.
  EXPECT_FALSE(session_.PlayAudio(u"banana"_s)) << "not a word of this test";
  EXPECT_FALSE(session_.PlayAudio(u""_s));
}

TEST_F(TestSessionTest, ASoundQuestionPlaysAmericanThenBritishWhenThePlayerHasStopped) {
  std::vector<std::pair<QString, int>> played;
  bool playing = false;
  // The stub reports playing until the test clears the flag, which shows that the second accent
  // waits for the player to stop.
  session_.playPronunciation = [&](const QString& word, int accent) {
    played.emplace_back(word, accent);
    playing = true;
    return true;
  };
  session_.pronunciationPlaying = [&] { return playing; };
  Start(u"12"_s, {u"apple"_s});
  EXPECT_TRUE(played.empty());
  // Nothing plays at Start. The first 100 ms tick plays accent 1, and accent 2 plays only on a
  // tick after playing turns false.
  timers_.advance(100);
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0], std::make_pair(u"apple"_s, 1));
  timers_.advance(1000);
  EXPECT_EQ(played.size(), 1u) << "the British recording waits for the American one";
  playing = false;
  timers_.advance(100);
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[1], std::make_pair(u"apple"_s, 2));
  // The sound cell of the page plays the word again.
  EXPECT_TRUE(session_.PlayAudio(u"apple"_s));
  EXPECT_EQ(played.size(), 3u);
}

struct ScoreCase {
  const char16_t* correct;
  const char16_t* answers;
  int right;
  int score;
};

// The score is truncated: 5 × 100 / 7 = 71 and 2 × 100 / 3 = 66. Each case restarts with an empty
// log, and a second Submit must add nothing.
TEST_F(TestSessionTest, SubmittingMarksScoresAndRecordsOnce) {
  const ScoreCase cases[] = {
      {u"1234123", u"1234144", 5, 71},  // 5 × 100 / 7
      {u"1", u"1", 1, 100},
      {u"12", u"34", 0, 0},
      {u"111", u"112", 2, 66},
  };
  for (const ScoreCase& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.correct).toStdString());
    log_.clear();
    Start(QString::fromUtf16(c.correct));
    AnswerAll(QString::fromUtf16(c.answers));
    session_.Submit();
    EXPECT_TRUE(session_.review());
    EXPECT_TRUE(view_.questions.empty()) << "nothing open, nothing asked";
    const int count = static_cast<int>(QString::fromUtf16(c.correct).size());
    const QString result = u"【测试】共%1题，对%2题，得%3分，用时:3分7秒。"_s.arg(count).arg(c.right).arg(c.score);
    EXPECT_EQ(session_.resultText(), result);
    EXPECT_EQ(log_, QStringList{u"20240101080000 "_s + result});
    int right = 0;
    // After 交卷, every tree item is marked right or wrong. No item is left in the answering state.
    for (const auto& [number, image] : view_.images) {
      EXPECT_TRUE(image == kItemRight || image == kItemWrong);
      right += image == kItemRight ? 1 : 0;
    }
    EXPECT_EQ(right, c.right);
    session_.Submit();
    EXPECT_EQ(log_.size(), 1) << "a second submission records nothing";
  }
}

// Only question 1 is answered. When the pupil declines the question, the session selects the first
// open question, 2, and stays out of review with nothing logged.
TEST_F(TestSessionTest, SubmittingWithOpenQuestionsAsksAndCancelKeepsAnswering) {
  Start(u"123"_s);
  AnswerAll(u"1"_s);
  view_.confirm = false;
  session_.Submit();
  EXPECT_EQ(view_.questions, std::vector<QString>{u"您确定要交卷吗！"_s});
  EXPECT_EQ(view_.selected, 2);
  EXPECT_FALSE(session_.review());
  EXPECT_TRUE(log_.isEmpty());
  view_.confirm = true;
  session_.Submit();
  EXPECT_TRUE(session_.review());
  EXPECT_TRUE(session_.resultText().contains(u"共3题，对1题，得33分"_s));
}

// Once the single answer page has loaded, it swaps the right option green first and the pupil's
// choice red second, in that order.
TEST_F(TestSessionTest, InReviewTheAnswerPageShowsTheRightOptionGreenAndTheWrongChoiceRed) {
  Start(u"4"_s);
  AnswerAll(u"2"_s);
  session_.Submit();
  EXPECT_EQ(view_.pages.back(), Page(1, true));
  view_.scripts.clear();
  session_.OnPageShown();
  EXPECT_EQ(view_.scripts, (std::vector<QString>{SwapImageScript(u"4"_s, u".//green//4.png"_s),
                                                  SwapImageScript(u"2"_s, u".//red//2.png"_s)}));
  EXPECT_FALSE(session_.Answer(u"4"_s)) << "no answers in review";
}

// itemsAfter is the whole tree after 重做, keyed by question number. shown is 0 when the session
// stays in review.
struct RedoCase {
  const char16_t* correct;
  const char16_t* answers;
  std::map<int, int> itemsAfter;  // the tree after 重做
  int shown;                      // the question shown, 0 when none moved
};

// 重做 rebuilds the tree with only the wrong questions, unanswered, and shows the first of them. For
// example, "1334" against "1234" leaves only question 2.
TEST_F(TestSessionTest, RedoClearsOnlyTheWrongAnswers) {
  const RedoCase cases[] = {
      {u"1234", u"1334", {{2, kItemUnanswered}}, 2},
      {u"1234", u"4321", {{1, kItemUnanswered}, {2, kItemUnanswered}, {3, kItemUnanswered}, {4, kItemUnanswered}}, 1},
      {u"12", u"12", {{1, kItemRight}, {2, kItemRight}}, 0},
  };
  for (const RedoCase& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.answers).toStdString());
    Start(QString::fromUtf16(c.correct));
    AnswerAll(QString::fromUtf16(c.answers));
    session_.Submit();
    const int shownBefore = session_.currentQuestion();
    // Earlier notices are drained so the check below sees only the one 重做 posts.
    while (folder_.channel().TakeNotice()) {
    }
    session_.Redo();
    EXPECT_EQ(view_.images, c.itemsAfter);
    if (c.shown == 0) {
      EXPECT_TRUE(session_.review()) << "nothing to redo: the answers stay shown";
      EXPECT_EQ(session_.currentQuestion(), shownBefore);
      EXPECT_EQ(folder_.channel().TakeNotice()->text, u"您没有错题！"_s);
      continue;
    }
    EXPECT_FALSE(session_.review());
    EXPECT_EQ(session_.currentQuestion(), c.shown);
    EXPECT_EQ(view_.pages.back(), Page(c.shown, false));
    // Answers are cleared for exactly the questions put back in the tree. Right answers keep their
    // options.
    for (int n = 1; n <= session_.questionCount(); ++n)
      EXPECT_EQ(session_.tables().pupilOptions[n - 1].isEmpty(), c.itemsAfter.count(n) == 1) << n;
  }
}

// A real UserStores writes the line. The 14-digit start stamp is rewritten with slashes and 时/分,
// then a colon, the result and a newline.
TEST_F(TestSessionTest, TheResultGoesIntoTheStudyLog) {
  UserStores stores(folder_.paths());
  session_.appendStudyLog = [&](const QString& start, const QString& result) {
    return stores.AppendStudyLog(start, result);
  };
  Start(u"12"_s);
  AnswerAll(u"12"_s);
  session_.Submit();
  EXPECT_EQ(stores.StudyLogText(), u"2024/01/01 08时00分:【测试】共2题，对2题，得100分，用时:3分7秒。\n"_s);
}

TEST_F(TestSessionTest, ASelectionIsLookedUpOnlyWhileTheAnswersAreShown) {
  QStringList looked;
  session_.lookUpSelection = [&](const QString& text) { looked.append(text); };
  Start(u"12"_s);
  // Selections are ignored while answering. In review a blank selection is ignored and any other
  // is trimmed before the look-up.
  session_.OnSelectionMade(u"apple"_s);
  EXPECT_TRUE(looked.isEmpty()) << "no look-ups while answering";
  AnswerAll(u"12"_s);
  session_.Submit();
  session_.OnSelectionMade(u"  "_s);
  session_.OnSelectionMade(u" apple \n"_s);
  EXPECT_EQ(looked, QStringList{u"apple"_s});
}

TEST_F(TestSessionTest, AnEmptyTestRecordsNothing) {
  // With zero questions, Submit neither enters review nor logs, and no page is ever shown.
  Start(QString());
  session_.Submit();
  EXPECT_FALSE(session_.review());
  EXPECT_TRUE(log_.isEmpty());
  EXPECT_TRUE(view_.pages.empty());
}

}  // namespace
}  // namespace qm
