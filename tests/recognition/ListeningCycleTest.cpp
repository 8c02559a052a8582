// The listening cycle on a virtual clock: the ready timer waits for the
// grammar worker, the poll hands over hits, reports unusable attempts and
// notices a recogniser that has stopped. The recogniser here is a stand-in
// program named qmasr that only stays alive; the test writes its output.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <condition_variable>
#include <mutex>

#include "ManualTimerHost.h"
#include "QtPrinters.h"
#include "SpokenWav.h"
#include "platform/ProcessRegistry.h"
#include "recognition/ListeningCycle.h"
#include "recognition/Recognizers.h"

using namespace Qt::StringLiterals;

namespace qm {
namespace {

constexpr int kReady = 166;
constexpr int kPoll = 167;

struct Calls {
  QStringList listening;
  QStringList attempts;
  int unusable = 0;
  int stopped = 0;
};

class ListeningCycleTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    const QString program = dir_.filePath(u"qmasr"_s);
    ASSERT_TRUE(test::WriteStandInRecognizer(program));
    files_.program = program;
  }

  // A cycle of the given options over a recogniser at program.
  void Make(ListeningCycle::Options options, const QString& program = {}) {
    if (!program.isEmpty()) files_.program = program;
    recognizers_ = std::make_unique<Recognizers>(registry_, files_);
    ListeningCycle::Handlers handlers;
    handlers.setListeningState = [this](bool on) { calls_.listening.append(on ? u"on"_s : u"off"_s); };
    handlers.attempt = [this](const QString& output) { calls_.attempts.append(output); };
    handlers.unusable = [this] { ++calls_.unusable; };
    handlers.recognizerStopped = [this] { ++calls_.stopped; };
    cycle_ = std::make_unique<ListeningCycle>(timers_, *recognizers_, taskIdle_, ListeningCycle::TimerIds{kReady, kPoll},
                                              options, std::move(handlers));
    timers_.setHandler([this](int id) { cycle_->OnTimer(id); });
  }

  // Prepared and listening after the first ready tick.
  void Listen() {
    cycle_->Prepare();
    timers_.advance(100);
    ASSERT_TRUE(timers_.isRunning(kPoll));
    ASSERT_TRUE(recognizers_->VocabularyListening());
  }

  void TearDown() override {
    if (recognizers_) recognizers_->StopRecognizers();
  }

  QTemporaryDir dir_;
  RecognizerFiles files_;
  ProcessRegistry registry_;
  ManualTimerHost timers_;
  std::atomic<int> taskIdle_{1};
  std::unique_ptr<Recognizers> recognizers_;
  std::unique_ptr<ListeningCycle> cycle_;
  Calls calls_;
};

TEST_F(ListeningCycleTest, ReadyWaitsForTheGrammarWorkerThenStartsBothListeners) {
  Make({.scorePronunciation = true});
  std::mutex mutex;
  std::condition_variable released;
  bool release = false;
  cycle_->Prepare([&] {
    std::unique_lock lock(mutex);
    released.wait(lock, [&] { return release; });
  });
  EXPECT_EQ(taskIdle_.load(), 0);
  timers_.advance(500);
  EXPECT_TRUE(timers_.isRunning(kReady));
  EXPECT_FALSE(timers_.isRunning(kPoll));
  EXPECT_EQ(registry_.runningCount(), 0);
  {
    std::lock_guard lock(mutex);
    release = true;
  }
  released.notify_all();
  while (taskIdle_.load() != 1) std::this_thread::yield();
  timers_.advance(100);
  EXPECT_FALSE(timers_.isRunning(kReady));
  EXPECT_TRUE(timers_.isRunning(kPoll));
  EXPECT_EQ(calls_.listening, QStringList{u"on"_s});
  EXPECT_TRUE(recognizers_->VocabularyListening());
  EXPECT_TRUE(recognizers_->PhonemeListening());
  EXPECT_EQ(registry_.runningCount(), 2);
}

TEST_F(ListeningCycleTest, AHitStopsThePollAndHandsOverTheOutput) {
  Make({});
  Listen();
  recognizers_->VocabularyOutput.append("INFO: qmasr: listening\nxxxxxapple\n");
  timers_.advance(100);
  EXPECT_EQ(calls_.attempts, QStringList{u"INFO: qmasr: listening\nxxxxxapple\n"_s});
  EXPECT_FALSE(timers_.isRunning(kPoll));
  EXPECT_EQ(recognizers_->VocabularyOutput.text(), u""_s);
  EXPECT_TRUE(recognizers_->VocabularyListening());  // keeps listening for the next attempt
  cycle_->ListenAgain();
  recognizers_->VocabularyOutput.append("xxxxxbanana\n");
  timers_.advance(100);
  EXPECT_EQ(calls_.attempts.size(), 2);
}

struct UnusableCase {
  const char* name;
  bool wordReading;
  QByteArray vocabulary;
  QByteArray phonemes;
  int unusable;
  QString phonemesLeft;
};

class UnusableTest : public ListeningCycleTest, public testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableTest, NothingUsableIsReportedAndPollingGoesOn) {
  const UnusableCase& c = GetParam();
  Make({.scorePronunciation = true, .wordReading = c.wordReading});
  Listen();
  recognizers_->VocabularyOutput.append(c.vocabulary);
  recognizers_->PhonemeOutput.append(c.phonemes);
  timers_.advance(100);
  EXPECT_EQ(calls_.unusable, c.unusable);
  EXPECT_TRUE(calls_.attempts.isEmpty());
  EXPECT_TRUE(timers_.isRunning(kPoll));
  if (c.unusable > 0) EXPECT_EQ(recognizers_->VocabularyOutput.text(), u""_s);
  EXPECT_EQ(recognizers_->PhonemeOutput.text(), c.phonemesLeft);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, UnusableTest,
    testing::Values(
        UnusableCase{"NothingRecognized", false, "INFO: qmasr: bestpath 0.00 CPU 0.000 xRT\n", "", 1, u""_s},
        UnusableCase{"PhonemeListenerError", false, "", "ERROR: qmasr: grammar\n", 1, u"ERROR: qmasr: grammar\n"_s},
        UnusableCase{"WordReadingClearsBoth", true, "INFO: bestpath 0.00 CPU\n", "sil ae sil\n", 1, u""_s},
        // In word reading a hit that comes with an error line is no hit.
        UnusableCase{"WordReadingErrorHit", true, "ERROR: x\nxxxxxapple\n", "", 0, u""_s},
        UnusableCase{"StillListening", false, "INFO: qmasr: listening\n", "", 0, u""_s}),
    [](const testing::TestParamInfo<UnusableCase>& info) { return info.param.name; });

TEST_F(ListeningCycleTest, AHitWaitsBrieflyForThePhonemeLine) {
  Make({.scorePronunciation = true});
  Listen();
  recognizers_->VocabularyOutput.append("xxxxxhello\n");
  timers_.advance(300);
  EXPECT_TRUE(calls_.attempts.isEmpty());
  recognizers_->PhonemeOutput.append("sil hh ah l ow sil\n");
  timers_.advance(100);
  EXPECT_EQ(calls_.attempts.size(), 1);

  // With no phoneme line at all the hit goes on after the wait.
  cycle_->ListenAgain();
  recognizers_->PhonemeOutput.clear();
  recognizers_->VocabularyOutput.append("xxxxxhello\n");
  timers_.advance(100 * ListeningCycle::kPhonemeWaitPolls);
  EXPECT_EQ(calls_.attempts.size(), 1);
  timers_.advance(100);
  EXPECT_EQ(calls_.attempts.size(), 2);
}

TEST_F(ListeningCycleTest, ARecognizerThatCannotStartStopsThePoll) {
  Make({}, dir_.filePath(u"missing/qmasr"_s));
  cycle_->Prepare();
  timers_.advance(200);
  EXPECT_EQ(calls_.stopped, 1);
  EXPECT_FALSE(timers_.isRunning(kPoll));
  EXPECT_TRUE(calls_.attempts.isEmpty());
}

TEST_F(ListeningCycleTest, StartingAgainEndsTheOldListenersAndStopEndsAll) {
  Make({.scorePronunciation = true});
  Listen();
  ASSERT_EQ(registry_.runningCount(), 2);
  recognizers_->StartRecognizer();
  EXPECT_EQ(registry_.runningCount(), 1);
  EXPECT_TRUE(recognizers_->VocabularyListening());
  EXPECT_FALSE(recognizers_->PhonemeListening());
  recognizers_->StopRecognizers();
  EXPECT_EQ(registry_.runningCount(), 0);
  cycle_->Stop();
  EXPECT_FALSE(timers_.isRunning(kPoll));
  EXPECT_FALSE(timers_.isRunning(kReady));
}

TEST(RecognizerArgumentsTest, ArgumentListsOfTheTwoConfigurations) {
  RecognizerFiles files{u"/p/qmasr"_s, u"/p 程序/model"_s, u"/p/qmsoft.lm"_s, u"/p/qmsoft.dict"_s,
                        u"/p/JsgfFile.data"_s, u"/p/PhonemesDictFile.data"_s};
  EXPECT_EQ(VocabularyArguments(files), (QStringList{u"-inmic"_s, u"yes"_s, u"-hmm"_s, u"/p 程序/model"_s, u"-lm"_s,
                                                     u"/p/qmsoft.lm"_s, u"-dict"_s, u"/p/qmsoft.dict"_s}));
  EXPECT_EQ(PhonemeArguments(files), (QStringList{u"-inmic"_s, u"yes"_s, u"-hmm"_s, u"/p 程序/model"_s, u"-jsgf"_s,
                                                  u"/p/JsgfFile.data"_s, u"-dict"_s, u"/p/PhonemesDictFile.data"_s}));
}

}  // namespace
}  // namespace qm
