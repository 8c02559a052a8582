// The word reading practice on a virtual clock: a stand-in recogniser
// program that only stays alive (the test writes what it "printed", the
// judgement on the hit line), the real writers on a tiny lexicon, a fake
// page and a fake model player.

#include <gtest/gtest.h>

#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <thread>

#include "FakeMediaPlayer.h"
#include "FakeRandom.h"
#include "ManualTimerHost.h"
#include "QtPrinters.h"
#include "RecordingView.h"
#include "SpokenWav.h"
#include "TestProgramFolder.h"
#include "app/CZAZedIzApp.h"
#include "app/CommandRouter.h"
#include "frame/FrameController.h"
#include "lexicon/UserStores.h"
#include "recognition/Recognizers.h"
#include "recognition/VocabularyWriter.h"
#include "study/WordReadingPractice.h"

namespace qm {
namespace {

using namespace Qt::Literals::StringLiterals;

class FakeReadingView final : public WordReadingView {
 public:
  void ShowReadingList(const QString& text) override { list = text; }
  void HighlightReadingWord(const QString& word, int index) override {
    highlighted.append(u"%1:"_s.arg(index) + word);
  }
  void ResetReadingHighlight() override { ++highlightResets; }
  void AppendResult(const QString& text) override { results += text; }
  void AppendJudgement(const QString& html) override { judgements.append(html); }
  void ShowModelButton(bool shown) override { modelButton = shown; }
  void ClearReadingBoxes() override {
    list.clear();
    results.clear();
    judgements.clear();
    modelButton = false;
  }
  QString list;
  QStringList highlighted;
  int highlightResets = 0;
  QString results;
  QStringList judgements;
  bool modelButton = false;
};

const QHash<QString, QString> kLexicon{{u"hello"_s, u"HH AH L OW"_s},
                                       {u"apple"_s, u"AE P AH L"_s},
                                       {u"happy"_s, u"HH AE P IY"_s},
                                       {u"water"_s, u"W AO T ER"_s},
                                       {u"cat"_s, u"K AE T"_s},
                                       {u"dog"_s, u"D AO G"_s},
                                       {u"zebra"_s, u"Z IY B R AH"_s}};

class WordReadingPracticeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(test::WriteStandInRecognizer(dir.filePath(u"qmasr"_s)));
    timers.setHandler([this](int id) { practice->OnTimer(id); });
    frame.setListeningState = [this](bool on) { listening.append(on); };
    frame.checkMicrophone = [this] { return microphone; };
    practice->Register(router, frame);
    practice->currentWordList = [this] { return wordList; };
  }
  void TearDown() override { recognizers.StopRecognizers(); }

  bool Start() {
    app.RunStartupDataStep(folder.path());
    return true;
  }

  WordReadingPractice::Sources Sources() {
    WordReadingPractice::Sources sources;
    sources.playPronunciation = [this](const QString& word, int accent) {
      models.append((accent == 1 ? u"us:"_s : u"uk:"_s) + word);
      player.Play();
    };
    sources.hasBritishRecording = [this](const QString& word) { return !unrecorded.contains(word); };
    sources.pronunciationPlayer = [this] { return &player; };
    sources.now = [this] { return QDateTime(QDate(2026, 12, 14), QTime(9, 0, 0)).addMSecs(timers.now()); };
    return sources;
  }

  // 100 ms ticks, waiting for the vocabulary worker whenever one runs, so
  // that the virtual clock never outruns it.
  void Advance(qint64 ms) {
    for (qint64 done = 0; done < ms; done += 100) {
      while (app.TaskIdle.load() != 1) std::this_thread::yield();
      timers.advance(100);
    }
  }
  // Listening on the current word: the recognisers run.
  void UntilListening() {
    for (int k = 0; k < 20 && !timers.isRunning(kTimerWordPoll); ++k) Advance(100);
    ASSERT_TRUE(timers.isRunning(kTimerWordPoll));
  }
  // The pupil reads the current word; the recogniser prints its hit line,
  // with its judgement ("75 | apple 75 *ae p ah l") when one is given.
  void Say(const QString& judgement) {
    UntilListening();
    QString line = u"xxxxx"_s + writer.SentenceList.value(0);
    if (!judgement.isEmpty()) line += u" | "_s + judgement;
    recognizers.VocabularyOutput.append((line + u'\n').toUtf8());
    Advance(100);
  }
  // What the recogniser prints for what it refused (the pupil's other word,
  // noise, the model from the loudspeaker).
  void Refused() {
    recognizers.VocabularyOutput.append("INFO: qmasr: bestpath 0.00 CPU 0.000 xRT (nothing recognised)\n");
    Advance(100);
  }
  QString CurrentWord() const { return practice->readingWords().value(practice->readingIndex()); }

  QTemporaryDir dir;
  test::TestProgramFolder folder;
  CZAZedIzApp app;
  bool started = Start();
  ManualTimerHost timers;
  test::RecordingView frameView;
  FrameController frame{app, timers, frameView};
  CommandRouter router;
  FakeReadingView view;
  test::FakeRandom random;
  UserStores stores{app.paths};
  ProcessRegistry& registry = app.processes;
  Recognizers recognizers{registry, RecognizerFiles{dir.filePath(u"qmasr"_s), dir.filePath(u"model"_s),
                                                    dir.filePath(u"qmsoft.lm"_s), dir.filePath(u"qmsoft.dict"_s),
                                                    dir.filePath(u"JsgfFile.data"_s), dir.filePath(u"phones"_s),
                                                    dir.filePath(u"qmsoft.words"_s)}};
  VocabularyWriter writer{{dir.filePath(u"qmsoft.lm"_s), dir.filePath(u"qmsoft.dict"_s), dir.filePath(u"JsgfFile.data"_s),
                           dir.filePath(u"qmsoft.words"_s)},
                          [](const QString& word) { return kLexicon.value(word.trimmed().toLower()); }};
  test::FakeMediaPlayer player;
  QStringList models;
  QStringList unrecorded;
  QStringList wordList;
  QList<bool> listening;
  bool microphone = true;
  std::unique_ptr<WordReadingPractice> practice = std::make_unique<WordReadingPractice>(
      app, timers, view, random, stores, recognizers, writer, Sources());
};

// Four words judged 100, 75, not at all (the skip's stand-in) and 50 end
// with the average (100 + 75 + 0 + 50) ÷ 4 = 56: a word not judged earns
// nothing. Each judged word shows its sounds, and its score goes to the
// study log with the run; the run starts over with the first word.
TEST_F(WordReadingPracticeTest, EachWordIsJudgedAndTheRunAveraged) {
  wordList = {u"hello"_s, u"apple"_s, u"happy"_s, u"water"_s};
  ASSERT_TRUE(router.run(kCmdWordReading));
  EXPECT_EQ(app.practiceMode, kPracticeWordReading);
  EXPECT_TRUE(router.isChecked(kCmdWordReading));
  const QString runStart = practice->run().PracticeStartTime;
  const QStringList order = practice->readingWords();
  ASSERT_EQ(order.size(), 4);
  EXPECT_EQ(view.list, u"1: "_s + order[0] + u"\n2: "_s + order[1] + u"\n3: "_s + order[2] + u"\n4: "_s + order[3] + u"\n"_s);

  const int scores[] = {100, 75, -1, 50};
  for (int k = 0; k < 4; ++k) {
    UntilListening();
    EXPECT_EQ(view.highlighted.last(), u"%1:"_s.arg(k) + order[k]);
    // The recogniser is given the word with its phonemes, to judge by.
    EXPECT_EQ(test::ReadAll(dir.filePath(u"qmsoft.words"_s)),
              (u"xxxxx"_s + order[k] + u'\t' + order[k] + u' ' + kLexicon.value(order[k]) + u'\n').toUtf8());
    QStringList phones = kLexicon.value(order[k]).toLower().split(u' ');
    if (scores[k] == 75) phones[0].prepend(u'*');
    if (scores[k] == 50) {
      phones[2].prepend(u'*');
      phones[3].prepend(u'*');
    }
    const QString judgement = scores[k] < 0 ? QString()
                                            : u"%1 | %2 %1 %3"_s.arg(scores[k]).arg(order[k], phones.join(u' '));
    Say(judgement);
  }
  EXPECT_EQ(view.results, u"Scores : 100分\nScores : 75分\nScores : 不计分\nScores : 50分\n"_s);
  ASSERT_EQ(view.judgements.size(), 3) << "the unjudged word shows no sounds";
  const QString red = u"<span style=\"color:#d03030\">"_s;
  const QStringList second = kLexicon.value(order[1]).toLower().split(u' ');
  EXPECT_EQ(view.judgements[1], order[1] + u" 75分 ["_s + red + second[0] + u"</span> "_s + second.mid(1).join(u' ') + u']');
  EXPECT_TRUE(view.modelButton);
  EXPECT_EQ(practice->judgedWord(), order[3]);
  UntilListening();  // the run starts over
  EXPECT_EQ(practice->readingIndex(), 0);
  EXPECT_EQ(view.highlightResets, 1);
  EXPECT_TRUE(stores.StudyLogText().contains(u"【朗读】共4题，得分:56分，"_s)) << stores.StudyLogText().toStdString();
  EXPECT_EQ(stores.StudyLogWordScores(runStart),
            (QList<WordScore>{{order[0], 100}, {order[1], 75}, {order[3], 50}}));
}

// The page's 示范 plays the word just judged; what the recogniser hears
// while it plays, and a moment after, is neither an attempt nor a failure.
TEST_F(WordReadingPracticeTest, TheModelOfTheJudgedWordIsNotTakenForThePupil) {
  wordList = {u"cat"_s, u"dog"_s};
  router.run(kCmdWordReading);
  practice->PlayModel();
  EXPECT_TRUE(models.isEmpty()) << "no word judged yet";
  UntilListening();
  const QString first = CurrentWord();
  Say(u"80 | "_s + first + u" 80 "_s + kLexicon.value(first).toLower());
  UntilListening();
  ASSERT_TRUE(view.modelButton);

  practice->PlayModel();
  EXPECT_EQ(models, QStringList{u"us:"_s + first});
  Refused();  // the model, heard while it plays
  player.state = 6;  // ended
  for (int k = 0; k < WordReadingPractice::kModelEchoPolls - 2; ++k) Refused();
  EXPECT_EQ(view.results, u"Scores : 80分\n"_s);
  EXPECT_EQ(app.recognitionAttempts, 0);
  Advance(200);
  Refused();  // the pupil again
  EXPECT_EQ(view.results, u"Scores : 80分\n识别失败\n"_s);
  EXPECT_EQ(app.recognitionAttempts, 1);

  // 跳过 during the model is still a skip.
  practice->PlayModel();
  ASSERT_TRUE(router.run(kCmdSkipWord));
  Advance(100);
  EXPECT_EQ(view.results, u"Scores : 80分\n识别失败\nScores : 不计分\n"_s);
}

TEST_F(WordReadingPracticeTest, ThreeUnusableAttemptsMoveOnUnscored) {
  wordList = {u"cat"_s, u"dog"_s};
  router.run(kCmdWordReading);
  const QString first = [&] {
    UntilListening();
    return CurrentWord();
  }();
  for (int k = 0; k < 3; ++k) Refused();
  EXPECT_EQ(view.results, u"识别失败\n识别失败\n识别失败\n"_s);
  Advance(100);  // the next poll takes the word as passed, not judged
  EXPECT_EQ(view.results, u"识别失败\n识别失败\n识别失败\nScores : 不计分\n"_s);
  EXPECT_EQ(practice->run().ReadingScoreTotal, 0) << "a word never said earns nothing";
  EXPECT_TRUE(practice->run().WordScores.isEmpty());
  UntilListening();
  EXPECT_NE(CurrentWord(), first);
}

TEST_F(WordReadingPracticeTest, SkipMovesOnUnscored) {
  wordList = {u"cat"_s, u"dog"_s};
  router.run(kCmdWordReading);
  UntilListening();
  ASSERT_TRUE(router.run(kCmdSkipWord));
  EXPECT_EQ(app.recognitionAttempts, 10);
  Advance(100);
  EXPECT_EQ(view.results, u"Scores : 不计分\n"_s);
  EXPECT_TRUE(view.judgements.isEmpty());
  EXPECT_FALSE(view.modelButton);
  EXPECT_EQ(practice->run().ReadingScoreTotal, 0);
  EXPECT_EQ(practice->readingIndex(), 1);
}

TEST_F(WordReadingPracticeTest, DemonstrationPlaysTheAmericanThenTheBritishModel) {
  wordList = {u"cat"_s};
  router.run(kCmdDemonstration);
  EXPECT_TRUE(router.isChecked(kCmdDemonstration));
  router.run(kCmdWordReading);
  UntilListening();
  EXPECT_EQ(models, QStringList{u"us:cat"_s});
  Advance(1000);
  EXPECT_EQ(models, QStringList{u"us:cat"_s}) << "the American recording still plays";
  player.state = 6;  // ended
  Advance(200);
  EXPECT_EQ(models, (QStringList{u"us:cat"_s, u"uk:cat"_s}));
  // Both models come from the loudspeaker: the recogniser hearing them is
  // not the pupil reading the word.
  player.state = 3;  // the British recording plays
  const QString heardModel = u"xxxxxcat | 95 | cat 95 k ae t\n"_s;
  recognizers.VocabularyOutput.append(heardModel.toUtf8());
  Advance(100);
  player.state = 6;
  for (int k = 0; k < WordReadingPractice::kModelEchoPolls; ++k) Refused();
  EXPECT_EQ(view.results, u""_s) << "nothing the model said was judged";
  EXPECT_EQ(practice->readingIndex(), 0);
  Say(u"70 | cat 70 k *ae t"_s);
  EXPECT_EQ(view.results, u"Scores : 70分\n"_s) << "the pupil is heard after it";
}

TEST_F(WordReadingPracticeTest, RefusalsLeaveNothingRunning) {
  struct Case {
    const char* name;
    QStringList words;
    int taskIdle;
    bool microphone;
    QString notice;
  };
  const Case cases[] = {
      {"Busy", {u"cat"_s}, 0, true, u"有任务在进行中"_s},
      {"NoWords", {}, 1, true, u"没有可供练习的词汇"_s},
      {"NoneRecorded", {u"zebra"_s}, 1, true, u"没有可供练习的词汇"_s},
      {"NoMicrophone", {u"cat"_s}, 1, false, u""_s},
  };
  unrecorded = {u"zebra"_s};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app.channel.TakeNotice();
    wordList = c.words;
    app.TaskIdle = c.taskIdle;
    microphone = c.microphone;
    router.run(kCmdWordReading);
    const std::optional<Notice> notice = app.channel.TakeNotice();
    EXPECT_EQ(notice ? notice->text : QString(), c.notice);
    EXPECT_EQ(app.practiceMode, 0);
    EXPECT_FALSE(timers.isRunning(kTimerPrepareWord));
    EXPECT_EQ(registry.runningCount(), 0);
  }
  app.TaskIdle = 1;
}

TEST_F(WordReadingPracticeTest, PressedAgainItStopsWithoutARecognizerLeft) {
  wordList = {u"cat"_s, u"dog"_s};
  router.run(kCmdWordReading);
  UntilListening();
  EXPECT_EQ(registry.runningCount(), 1) << "one listener judges";
  app.TaskIdle = 0;  // a word's vocabulary being written: stopping is still allowed
  router.run(kCmdWordReading);
  app.TaskIdle = 1;
  EXPECT_EQ(app.practiceMode, 0);
  EXPECT_EQ(registry.runningCount(), 0);
  EXPECT_EQ(view.list, u""_s);
  for (int id : {kTimerPrepareWord, kTimerWordGrammarReady, kTimerWordPoll}) EXPECT_FALSE(timers.isRunning(id)) << id;
  EXPECT_FALSE(listening.isEmpty());
  EXPECT_FALSE(listening.last());
  EXPECT_FALSE(view.modelButton);
}

}  // namespace
}  // namespace qm
