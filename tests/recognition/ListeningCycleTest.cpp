// The listening cycle on a virtual clock: the ready timer waits for the
// vocabulary worker, the poll hands over hits, reports unusable attempts and
// notices a recogniser that has stopped. The recogniser here is a stand-in
// program named qmasr that notes its arguments and stays alive; the test
// writes its output.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <condition_variable>
#include <mutex>

#include "ManualTimerHost.h"
#include "QtPrinters.h"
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
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho \"$@\" >> \"$0.arguments\"\nexec sleep 600\n");
    script.close();
    ASSERT_TRUE(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    files_.program = program;
    files_.words = dir_.filePath(u"qmsoft.words"_s);
  }

  // The argument lines of every start of the stand-in so far, once each has
  // written its line.
  QStringList StartedArguments(int starts) {
    for (QDeadlineTimer deadline(5000);; QThread::msleep(20)) {
      QStringList lines;
      QFile file(files_.program + u".arguments"_s);
      if (file.open(QIODevice::ReadOnly)) lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
      if (lines.size() >= starts || deadline.hasExpired()) return lines;
    }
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

// A pronunciation mode starts one listener, which judges what it hears.
TEST_F(ListeningCycleTest, ReadyWaitsForTheVocabularyWorkerThenStartsTheJudgingListener) {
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
  EXPECT_FALSE(recognizers_->PhonemeListening());
  EXPECT_EQ(registry_.runningCount(), 1);
  EXPECT_EQ(StartedArguments(1), QStringList{VocabularyArguments(files_, true).join(u' ')});
  EXPECT_TRUE(StartedArguments(1).value(0).contains(u"-words "_s + files_.words));
}

TEST_F(ListeningCycleTest, AModeThatDoesNotScoreStartsTheListenerWithoutTheWords) {
  Make({});
  Listen();
  EXPECT_EQ(StartedArguments(1), QStringList{VocabularyArguments(files_).join(u' ')});
  EXPECT_FALSE(StartedArguments(1).value(0).contains(u"-words"_s));
}

// The hit line carries the judgement: it is handed over at once, with
// nothing else to wait for.
TEST_F(ListeningCycleTest, AJudgedHitIsHandedOverOnTheNextPoll) {
  Make({.scorePronunciation = true, .wordReading = true});
  Listen();
  recognizers_->VocabularyOutput.append("xxxxxhello | 80 | hello 80 hh ah *l ow\n");
  timers_.advance(100);
  EXPECT_EQ(calls_.attempts, QStringList{u"xxxxxhello | 80 | hello 80 hh ah *l ow\n"_s});
  EXPECT_FALSE(timers_.isRunning(kPoll));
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
  int unusable;
};

class UnusableTest : public ListeningCycleTest, public testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableTest, NothingUsableIsReportedAndPollingGoesOn) {
  const UnusableCase& c = GetParam();
  Make({.scorePronunciation = true, .wordReading = c.wordReading});
  Listen();
  recognizers_->VocabularyOutput.append(c.vocabulary);
  timers_.advance(100);
  EXPECT_EQ(calls_.unusable, c.unusable);
  EXPECT_TRUE(calls_.attempts.isEmpty());
  EXPECT_TRUE(timers_.isRunning(kPoll));
  if (c.unusable > 0) {
    EXPECT_EQ(recognizers_->VocabularyOutput.text(), u""_s);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, UnusableTest,
    testing::Values(
        UnusableCase{"NothingRecognized", false, "INFO: qmasr: bestpath 0.00 CPU 0.000 xRT\n", 1},
        // What the recogniser refused (noise, a sentence not offered) reads the same.
        UnusableCase{"Refused", true, "INFO: qmasr: bestpath 0.00 CPU 0.000 xRT (nothing recognised)\n", 1},
        // In word reading a hit that comes with an error line is no hit.
        UnusableCase{"WordReadingErrorHit", true, "ERROR: x\nxxxxxapple | 90 | apple 90 ae p ah l\n", 0},
        UnusableCase{"StillListening", false, "INFO: qmasr: listening\n", 0}),
    [](const testing::TestParamInfo<UnusableCase>& info) { return info.param.name; });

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
  recognizers_->StartPhonemeRecognizer();  // as anyone measuring the phoneme listener starts it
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
  RecognizerFiles files{u"/p/qmasr"_s,         u"/p 程序/model"_s,
                        u"/p/qmsoft.lm"_s,      u"/p/qmsoft.dict"_s,
                        u"/p/JsgfFile.data"_s,  u"/p/PhonemesDictFile.data"_s,
                        u"/p/qmsoft.words"_s};
  const QStringList vocabulary{u"-inmic"_s, u"yes"_s, u"-hmm"_s, u"/p 程序/model"_s, u"-lm"_s,
                               u"/p/qmsoft.lm"_s, u"-dict"_s, u"/p/qmsoft.dict"_s};
  const QStringList phonemes{u"-inmic"_s, u"yes"_s, u"-hmm"_s, u"/p 程序/model"_s, u"-jsgf"_s,
                             u"/p/JsgfFile.data"_s, u"-dict"_s, u"/p/PhonemesDictFile.data"_s};
  const QStringList words{u"-words"_s, u"/p/qmsoft.words"_s};
  const QStringList input{u"-infile"_s, u"/r 录音/said.wav"_s};
  EXPECT_EQ(VocabularyArguments(files), vocabulary);
  EXPECT_EQ(VocabularyArguments(files, true), vocabulary + words);
  EXPECT_EQ(PhonemeArguments(files), phonemes);
  // No words file: nothing to judge with, the listener only recognises.
  RecognizerFiles wordless = files;
  wordless.words.clear();
  EXPECT_EQ(VocabularyArguments(wordless, true), vocabulary);
  // A recording instead of the microphone, for either configuration.
  files.inputFile = u"/r 录音/said.wav"_s;
  EXPECT_EQ(VocabularyArguments(files, true), vocabulary + words + input);
  EXPECT_EQ(VocabularyArguments(files), vocabulary + input);
  EXPECT_EQ(PhonemeArguments(files), phonemes + input);
}

}  // namespace
}  // namespace qm
