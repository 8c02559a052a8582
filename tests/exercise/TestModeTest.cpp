// The 测试 category: switches, 生成 and 取消 with the real worker on fake word
// data, the poll timer on a virtual clock.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTest>

#include <set>

#include "ExerciseTestSupport.h"
#include "FakeRandom.h"
#include "ManualTimerHost.h"
#include "TestProgramFolder.h"
#include "Waits.h"
#include "app/CZAZedIzApp.h"
#include "app/CommandRouter.h"
#include "exercise/ExercisePages.h"
#include "exercise/TestMode.h"
#include "exercise/TestSession.h"

namespace qm {
namespace {

using namespace Qt::Literals::StringLiterals;

// Each test sets wordList_, words_, gradeLists_ and asked_ before it runs 生成, because the lambdas
// installed in SetUp read these members only when TestMode calls them.
class TestModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_.paths = folder_.paths();
    // One ManualTimerHost serves both objects, so a single advance() drives them both. The handler
    // sends the generation poll timer to the mode and every other id to the session, which owns
    // the sound timers.
    timers_.setHandler([this](int id) {
      if (id == kTimerTestGeneration)
        mode_.OnTimer(id);
      else
        session_.OnTimer(id);
    });
    // The commands have to be registered before any router_.run, isChecked or isEnabled call,
    // since every test reaches the mode through the router.
    mode_.Register(router_);
    mode_.wordList = [this] { return wordList_; };
    // The word list and the window lines both return wordList_, so CandidateLinesOf and
    // TestWordsOf work on the same lines.
    mode_.windowLines = [this] { return wordList_; };
    // Each call builds a new FakeWordData and copies the fixture's words, grade lists and asked_
    // hook as they are at that moment.
    mode_.makeWordData = [this] {
      auto data = std::make_unique<test::FakeWordData>();
      data->words = words_;
      data->gradeLists = gradeLists_;
      data->asked = asked_;
      return std::unique_ptr<TestWordData>(std::move(data));
    };
  }

  // Drains every queued notice and keeps only the text of the last one. It returns an empty string
  // when no notice was posted.
  QString LastNotice() {
    QString text;
    while (auto notice = app_.channel.TakeNotice()) text = notice->text;
    return text;
  }

  test::TestProgramFolder folder_;
  CZAZedIzApp app_;
  ManualTimerHost timers_;
  test::FakeRandom random_;
  test::RecordingTestView view_;
  // Members are built in declaration order. folder_, app_, timers_ and view_ must come before
  // session_, and session_ before mode_, because each is passed by reference to the next.
  TestSession session_{folder_.paths(), app_.channel, timers_, view_};
  TestMode mode_{app_, timers_, random_, session_};
  CommandRouter router_;
  QStringList wordList_;
  std::map<QString, test::FakeWord> words_;
  QList<QStringList> gradeLists_;
  std::function<void(const QString&)> asked_;
};

// Command ids run from kCmdTestType1 for type 1 and settings are indexed from 0. For example, type
// 2 is command kCmdTestType1 + 1 and setting index 1.
TEST_F(TestModeTest, BatchSwitchesAllTypesOnThenOffAndEachSwitchShowsItsType) {
  // A primary pupil starts with 看义找词, 听音识义, 单词构造 and 选词填空.
  const std::set<int> defaults = {1, 2, 6, 8};
  for (int type = 1; type <= 9; ++type)
    EXPECT_EQ(router_.isChecked(kCmdTestType1 + type - 1), defaults.count(type) == 1) << type;
  EXPECT_FALSE(router_.isChecked(kCmdTestBatch));
  // Type 2 is on by default, so this press turns it off. Type 3 is off, so the next press turns it
  // on.
  ASSERT_TRUE(router_.run(kCmdTestType1 + 1));
  EXPECT_EQ(app_.settings.testQuestionTypes[1], 0);
  EXPECT_FALSE(router_.isChecked(kCmdTestType1 + 1));
  ASSERT_TRUE(router_.run(kCmdTestType1 + 2));
  EXPECT_EQ(app_.settings.testQuestionTypes[2], 1);
  EXPECT_TRUE(router_.isChecked(kCmdTestType1 + 2));
  // The first 批量 press switches all nine types on, even after the single switches above. The
  // second press clears all nine.
  ASSERT_TRUE(router_.run(kCmdTestBatch));
  EXPECT_TRUE(router_.isChecked(kCmdTestBatch));
  for (int type = 1; type <= 9; ++type) EXPECT_TRUE(router_.isChecked(kCmdTestType1 + type - 1)) << type;
  ASSERT_TRUE(router_.run(kCmdTestBatch));
  EXPECT_FALSE(router_.isChecked(kCmdTestBatch));
  for (int type = 1; type <= 9; ++type) EXPECT_EQ(app_.settings.testQuestionTypes[type - 1], 0) << type;
}

TEST_F(TestModeTest, GenerationIsRefusedWhileBusyAndWithoutTestWords) {
  // "good morning" contains a space and the other line is blank, so neither is a test word. With
  // nothing left to test, generation stops at the notice.
  wordList_ = {u"good morning"_s, u"  "_s};
  ASSERT_TRUE(router_.run(kCmdTestGenerate));
  EXPECT_EQ(LastNotice(), u"没有可供测试的词汇"_s);
  EXPECT_FALSE(mode_.generating());

  wordList_ = {u"apple"_s};
  // TaskIdle 0 marks another task as running. 生成 is then refused with the notice, no worker
  // starts, and 交卷 and 重做 stay disabled.
  app_.TaskIdle = 0;
  ASSERT_TRUE(router_.run(kCmdTestGenerate));
  EXPECT_EQ(LastNotice(), u"正在生成试题......"_s);
  EXPECT_FALSE(mode_.generating());
  EXPECT_FALSE(router_.isEnabled(kCmdTestSubmit));
  EXPECT_FALSE(router_.isEnabled(kCmdTestRedo));
}

TEST_F(TestModeTest, TheWorkerGeneratesAndThePollTimerShowsQuestionOne) {
  // Only 看义找词 (index 0) is switched on. "good morning" is dropped, which leaves apple and pear and
  // so two questions.
  wordList_ = {u"apple"_s, u"good morning"_s, u"pear"_s};
  words_[u"apple"_s] = test::WithMeaning(u"苹果"_s);
  words_[u"pear"_s] = test::WithMeaning(u"梨"_s);
  gradeLists_ = {{u"cat"_s, u"dog"_s, u"pen"_s}};
  for (int& on : app_.settings.testQuestionTypes) on = 0;
  app_.settings.testQuestionTypes[0] = 1;
  ASSERT_TRUE(router_.run(kCmdTestGenerate));
  EXPECT_TRUE(mode_.generating());
  // The worker runs on a real thread, while the poll timer runs on the virtual clock. Each real
  // wait step moves the clock one 500 ms poll until a poll finds the worker finished.
  EXPECT_EQ(timers_.dueIn(kTimerTestGeneration), 500);
  // The poll takes the test once the worker is done.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        timers_.advance(500);
        return !mode_.generating();
      },
      test::kRealComponentWaitMs));
  // After the poll has taken the test, TaskIdle is back to 1 and the poll timer is stopped. The
  // session shows question 1 with one tree image per question, and its start stamp has 14
  // characters.
  EXPECT_EQ(app_.TaskIdle, 1);
  EXPECT_FALSE(timers_.isRunning(kTimerTestGeneration));
  EXPECT_EQ(mode_.lastOutcome(), TestGenerator::Outcome::Finished);
  EXPECT_EQ(session_.questionCount(), 2);
  EXPECT_EQ(session_.currentQuestion(), 1);
  EXPECT_EQ(view_.images.size(), 2u);
  EXPECT_EQ(view_.pages.back(), TestPagePath(folder_.paths(), 1, false));
  EXPECT_EQ(session_.startTime().size(), 14);
  EXPECT_TRUE(router_.isEnabled(kCmdTestSubmit));
}

TEST_F(TestModeTest, CancelMidRunKeepsTheQuestionsWritten) {
  // The names are "word" plus two letters, i % 26 then i / 26. For example, i = 27 gives "wordbb",
  // so all 50 names differ.
  for (int i = 0; i < 50; ++i) {
    const QString word = u"word"_s + QChar(u'a' + i % 26) + QChar(u'a' + i / 26);
    wordList_.append(word);
    words_[word] = test::WithMeaning(u"意思"_s);
  }
  // The worker holds at the tenth word until the pupil has pressed 取消.
  std::atomic<bool> cancelled{false};
  std::atomic<bool> holding{false};
  // The worker calls asked_ once for each word it writes. At wordList_[9] it signals holding and
  // spins until cancelled is set, which keeps the run halfway.
  asked_ = [&, tenth = wordList_[9]](const QString& word) {
    if (word != tenth) return;
    holding = true;
    while (!cancelled) std::this_thread::yield();
  };
  ASSERT_TRUE(router_.run(kCmdTestGenerate));
  ASSERT_TRUE(QTest::qWaitFor([&] { return holding.load(); }, test::kRealComponentWaitMs));
  EXPECT_TRUE(router_.isEnabled(kCmdTestCancel));
  EXPECT_EQ(app_.TaskIdle, 0);
  // 取消 is pressed while the worker is still held and only then released. The worker finishes the
  // tenth question before it sees the cancel, which gives exactly 10 questions.
  ASSERT_TRUE(router_.run(kCmdTestCancel));
  cancelled = true;
  // Joins the worker so that the outcome, the question count and the notice are final before they
  // are checked.
  mode_.WaitForGeneration();
  EXPECT_EQ(mode_.lastOutcome(), TestGenerator::Outcome::Cancelled);
  EXPECT_EQ(session_.questionCount(), 10) << "the question being written is finished";
  EXPECT_EQ(LastNotice(), u"已经取消生成试题。"_s);
  EXPECT_EQ(app_.TaskIdle, 1);
}

TEST(TestModeRulesTest, TestWordsAndCandidateLines) {
  // Words are trimmed. Empty lines and lines with a space are dropped, and an apostrophe is kept.
  EXPECT_EQ(TestWordsOf({u" apple "_s, u"good morning"_s, u""_s, u"don't"_s}), (QStringList{u"apple"_s, u"don't"_s}));
  // A line is kept, trimmed but with its own case, when it matches a test word. So "Apple" stays,
  // " pear " becomes "pear", and "xyz" is dropped.
  EXPECT_EQ(CandidateLinesOf({u"Apple"_s, u"xyz"_s, u" pear "_s}, {u"apple"_s, u"pear"_s}),
            (QStringList{u"Apple"_s, u"pear"_s}));
}

}  // namespace
}  // namespace qm
