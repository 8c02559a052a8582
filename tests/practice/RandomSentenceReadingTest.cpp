// Random sentence reading on a virtual clock: a stand-in recogniser program
// that only stays alive (the test writes what it "printed"), the real
// writers on a tiny lexicon, the pane over a fake view and a fake player
// whose time runs while it plays.

#include <gtest/gtest.h>

#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <algorithm>
#include <thread>

#include "FakeMediaPlayer.h"
#include "FakeSentencePaneView.h"
#include "ManualTimerHost.h"
#include "QtPrinters.h"
#include "RecordingView.h"
#include "SpokenWav.h"
#include "TestProgramFolder.h"
#include "app/CZAZedIzApp.h"
#include "app/CommandRouter.h"
#include "frame/FrameController.h"
#include "practice/RandomSentenceReading.h"
#include "practice/SentencePane.h"
#include "recognition/Recognizers.h"
#include "recognition/TargetText.h"
#include "recognition/VocabularyWriter.h"

namespace qm {
namespace {

using namespace Qt::Literals::StringLiterals;

TEST(OfferedSentencesTest, TenSpreadOverTheListEachOnce) {
  QStringList twenty;
  for (int i = 0; i < 20; ++i) twenty.append(u"S%1"_s.arg(i));
  // step 20 ÷ 9 = 2
  EXPECT_EQ(OfferedSentences(twenty, 0),
            (QStringList{u"S0"_s, u"S2"_s, u"S4"_s, u"S6"_s, u"S8"_s, u"S10"_s, u"S12"_s, u"S14"_s, u"S16"_s, u"S18"_s}));
  EXPECT_EQ(OfferedSentences(twenty, 15).mid(0, 4), (QStringList{u"S15"_s, u"S17"_s, u"S19"_s, u"S1"_s}));
  EXPECT_EQ(OfferedSentences(twenty, 25).first(), u"S0"_s) << "past the end starts at 0";
  // Fewer than nine: step 0, only the one at the start.
  const QStringList five{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s};
  EXPECT_EQ(OfferedSentences(five, 3), QStringList{u"D"_s});
  // Repeats, ignoring case, are offered once.
  QStringList nine{u"Hi."_s, u"hi."_s, u"Hi."_s, u"HI."_s, u"Yes."_s, u"hi."_s, u"No."_s, u"Hi."_s, u"hi."_s};
  EXPECT_EQ(OfferedSentences(nine, 0), (QStringList{u"Hi."_s, u"Yes."_s, u"No."_s}));
  EXPECT_TRUE(OfferedSentences({}, 0).isEmpty());
}

const QHash<QString, QString> kLexicon{
    {u"good"_s, u"G UH D"_s},  {u"morning"_s, u"M AO R N IH NG"_s}, {u"how"_s, u"HH AW"_s}, {u"are"_s, u"AA R"_s},
    {u"you"_s, u"Y UW"_s},     {u"sit"_s, u"S IH T"_s},            {u"down"_s, u"D AW N"_s}, {u"i"_s, u"AY"_s},
    {u"am"_s, u"AE M"_s},      {u"seven"_s, u"S EH V AH N"_s}};

class RandomSentenceReadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(test::WriteStandInRecognizer(dir.filePath(u"qmasr"_s)));
    ScriptSentences& s = app.playScript.sentences;
    s.fgnSentences = {u"Good morning."_s, u"How are you?"_s, u"Sit down."_s, u"I am 7."_s};
    for (int i = 0; i < 4; ++i) {
      s.chnSentences.append(u"第%1句"_s.arg(i + 1));
      s.sentenceStarts.append(1000 + 2000 * i);
      s.sentenceEnds.append(2500 + 2000 * i);
    }
    pane.SetPlayer(&player);
    player.state = kPlayerPaused;
    timers.setHandler([this](int id) {
      if (player.IsPlaying()) player.time += 100;
      if (mediaLength > 0 && player.IsPlaying() && player.time >= mediaLength) {
        player.time = mediaLength;
        player.state = kPlayerEnded;
      }
      reading->OnTimer(id);
    });
    frame.setListeningState = [this](bool on) { listening.append(on); };
    frame.checkMicrophone = [] { return true; };
    reading->Register(router);
  }
  void TearDown() override { recognizers.StopRecognizers(); }

  void Advance(qint64 ms) {
    for (qint64 done = 0; done < ms; done += 100) {
      while (app.TaskIdle.load() != 1) std::this_thread::yield();
      timers.advance(100);
    }
  }
  void UntilListening() {
    for (int k = 0; k < 20 && !timers.isRunning(kTimerRandomPoll); ++k) Advance(100);
    ASSERT_TRUE(timers.isRunning(kTimerRandomPoll));
  }
  // The recogniser heard the sentence (its vocabulary form), and judged it
  // when a judgement ("80 | good 90 g uh d | …") is given.
  void Hear(const QString& sentence, const QString& judgement = {}) {
    UntilListening();
    QString line = u"xxxxx"_s + StripForVocabulary(SpellOutNumbers(sentence));
    if (!judgement.isEmpty()) line += u" | "_s + judgement;
    recognizers.VocabularyOutput.append((line + u'\n').toUtf8());
    Advance(100);
  }
  QString NoticeText() {
    const std::optional<Notice> notice = app.channel.TakeNotice();
    return notice ? notice->text : QString();
  }

  struct StartedApp {
    StartedApp(CZAZedIzApp& app, const QString& folder) { app.RunStartupDataStep(folder); }
  };

  QTemporaryDir dir;
  test::TestProgramFolder folder;
  CZAZedIzApp app;
  StartedApp started{app, folder.path()};
  ManualTimerHost frameTimers;
  test::RecordingView frameView;
  FrameController frame{app, frameTimers, frameView};
  ManualTimerHost timers;
  test::FakeSentencePaneView view;
  SentencePane pane{app, view, timers};
  test::FakeMediaPlayer player;
  qint32 mediaLength = 0;  // the medium ends there; 0: it plays on
  CommandRouter router;
  QList<bool> listening;
  Recognizers recognizers{app.processes, RecognizerFiles{dir.filePath(u"qmasr"_s), dir.filePath(u"model"_s),
                                                         dir.filePath(u"qmsoft.lm"_s), dir.filePath(u"qmsoft.dict"_s),
                                                         dir.filePath(u"JsgfFile.data"_s), dir.filePath(u"phones"_s),
                                                         dir.filePath(u"qmsoft.words"_s)}};
  VocabularyWriter writer{{dir.filePath(u"qmsoft.lm"_s), dir.filePath(u"qmsoft.dict"_s), dir.filePath(u"JsgfFile.data"_s),
                           dir.filePath(u"qmsoft.words"_s)},
                          [](const QString& word) {
                            QStringList phonemes;
                            for (const QString& w : word.toLower().split(u' ', Qt::SkipEmptyParts))
                              phonemes.append(kLexicon.value(w));
                            return phonemes.join(u' ');
                          }};
  std::unique_ptr<RandomSentenceReading> reading =
      std::make_unique<RandomSentenceReading>(app, pane, frame, recognizers, writer);
};

// With "3次" the recognised sentence plays three times, then the next offer
// begins after it.
TEST_F(RandomSentenceReadingTest, TheSentenceReadIsPlayedAsOftenAsAskedThenTheNextOffered) {
  ASSERT_TRUE(router.runText(kCmdSentenceRepeats, u"3次"_s));
  ASSERT_TRUE(router.run(kCmdRandomReading));
  EXPECT_EQ(app.practiceMode, kPracticeRandomReading);
  EXPECT_TRUE(router.isChecked(kCmdRandomReading));
  // Four sentences: step 0, one offered.
  EXPECT_EQ(view.sentence, u"1. Good morning.\n"_s);
  Hear(u"Good morning."_s);
  EXPECT_EQ(view.highlighted.last(), u"1. Good morning."_s);
  EXPECT_EQ(view.highlightColour, 0xff00cd00u);
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_EQ(player.time, 1000);
  Advance(6000);
  int seeks = 0;
  for (const QString& call : player.calls) seeks += call == u"SeekTo:1000"_s;
  EXPECT_EQ(seeks, 3);
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(reading->readingStart(), 1);
  EXPECT_EQ(view.sentence, u"1. How are you?\n"_s);
  EXPECT_EQ(writer.RawTargets, QStringList{u"How are you?"_s});
}

// The lesson's last sentence ends with the medium, before the sentence's
// end: it is played as often as asked all the same, and the next offer comes.
TEST_F(RandomSentenceReadingTest, TheLastSentenceEndingWithTheMediumGoesOn) {
  ScriptSentences& s = app.playScript.sentences;
  s.fgnSentences = {u"Sit down."_s};
  s.chnSentences = {u"坐下。"_s};
  s.sentenceStarts = {1000};
  s.sentenceEnds = {2500};
  mediaLength = 2000;
  ASSERT_TRUE(router.runText(kCmdSentenceRepeats, u"2次"_s));
  ASSERT_TRUE(router.run(kCmdRandomReading));
  Hear(u"Sit down."_s);
  ASSERT_TRUE(player.IsPlaying());
  Advance(1500);
  EXPECT_EQ(player.calls.back(), u"SeekTo:1000"_s) << "the second play starts again at the sentence";
  EXPECT_TRUE(player.IsPlaying());
  Advance(1500);
  EXPECT_FALSE(timers.isRunning(kTimerRandomPlay)) << "both plays done";
  EXPECT_EQ(view.sentence, u"1. Sit down.\n"_s);
  UntilListening();
  EXPECT_EQ(app.practiceMode, kPracticeRandomReading);
}

TEST_F(RandomSentenceReadingTest, NumbersAreOfferedAsWords) {
  ScriptSentences& s = app.playScript.sentences;
  s.fgnSentences = {u"I am 7."_s};
  router.run(kCmdRandomReading);
  UntilListening();
  EXPECT_EQ(writer.VocabularyList, QStringList{SpellOutNumbers(u"I am 7."_s)});
  Hear(u"I am 7."_s);
  EXPECT_TRUE(player.IsPlaying());
}

// The sentence read shows its score and each word's sounds, the wrong ones
// marked; one the recogniser did not judge is shown unscored.
TEST_F(RandomSentenceReadingTest, TheSentenceReadIsJudgedInTheResultBox) {
  router.run(kCmdRandomReading);
  UntilListening();
  EXPECT_EQ(test::ReadAll(dir.filePath(u"qmsoft.words"_s)),
            QByteArray("xxxxxgoodmorning\tgood G UH D\tmorning M AO R N IH NG\n"))
      << "the recogniser judges by the words of the offer";
  Hear(u"Good morning."_s, u"72 | good 90 g uh d | morning 60 m *ao r n ih *ng"_s);
  EXPECT_EQ(view.result, u"Scores : 72分\ngood 90分 [g uh d]<br>morning 60分 [m <span style=\"color:#d03030\">ao</span> "
                         u"r n ih <span style=\"color:#d03030\">ng</span>]\n"_s);
  EXPECT_EQ(view.emphasised, QStringList{u"Scores : 72分\n"_s});
  EXPECT_TRUE(view.modelButton);
  EXPECT_TRUE(player.IsPlaying());

  Advance(3000);  // played; the next sentence is offered
  Hear(u"How are you?"_s);
  EXPECT_TRUE(view.result.endsWith(u"]\nScores : 不计分\n"_s)) << view.result.toStdString();
}

// 示范 plays the sentence read once more from the lesson, with the
// recogniser not listening, then listens again on the same offer.
TEST_F(RandomSentenceReadingTest, TheModelPlaysAgainThenTheSameOfferIsListenedTo) {
  reading->PlayModel();
  EXPECT_TRUE(player.calls.empty()) << "not running: nothing to play";
  router.run(kCmdRandomReading);
  Hear(u"Good morning."_s, u"90 | good 90 g uh d | morning 90 m ao r n ih ng"_s);
  Advance(2000);
  UntilListening();
  ASSERT_EQ(view.sentence, u"1. How are you?\n"_s);
  player.calls.clear();

  reading->PlayModel();
  EXPECT_FALSE(timers.isRunning(kTimerRandomPoll)) << "the lesson's voice is not the pupil's";
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_NE(std::find(player.calls.begin(), player.calls.end(), u"SeekTo:1000"_s), player.calls.end())
      << "from the sentence's start";
  EXPECT_EQ(listening.last(), false);
  Advance(1600);
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(view.sentence, u"1. How are you?\n"_s);
  EXPECT_EQ(writer.RawTargets, QStringList{u"How are you?"_s});
  UntilListening();
  EXPECT_EQ(listening.last(), true);

  router.run(kCmdRandomReading);  // stopped: the button goes
  EXPECT_FALSE(view.modelButton);
}

// Not an offered sentence: "朗读不准确", nothing shown or played, and the
// pupil may try again on the same sentences (the run used to wait for ever).
TEST_F(RandomSentenceReadingTest, AnotherSentenceIsInaccurateAndListeningGoesOn) {
  router.run(kCmdRandomReading);
  UntilListening();
  NoticeText();
  recognizers.VocabularyOutput.append("xxxxxsitdown | 95 | sit 95 s ih t | down 95 d aw n\n");
  Advance(100);
  EXPECT_EQ(NoticeText(), u"朗读不准确"_s);
  EXPECT_TRUE(timers.isRunning(kTimerRandomPoll));
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(view.result, u""_s) << "a sentence not offered is not judged";
  EXPECT_FALSE(view.modelButton);
  recognizers.VocabularyOutput.append("INFO: bestpath 0.00 CPU\n");
  Advance(100);
  EXPECT_EQ(NoticeText(), u"无法识别"_s);
  Hear(u"Good morning."_s);
  EXPECT_TRUE(player.IsPlaying());
}

TEST_F(RandomSentenceReadingTest, RefusalsAndTheSecondPressStop) {
  app.TaskIdle = 0;
  router.run(kCmdRandomReading);
  EXPECT_EQ(NoticeText(), u"有任务在进行中"_s);
  app.TaskIdle = 1;
  ScriptSentences saved = app.playScript.sentences;
  app.playScript.sentences = {};
  router.run(kCmdRandomReading);
  EXPECT_EQ(NoticeText(), u"没有可供练习的句子"_s);
  EXPECT_EQ(app.practiceMode, 0);
  app.playScript.sentences = saved;

  router.run(kCmdRandomReading);
  UntilListening();
  EXPECT_EQ(app.processes.runningCount(), 1);
  app.TaskIdle = 0;  // the next offer being written: stopping is still allowed
  router.run(kCmdRandomReading);
  app.TaskIdle = 1;
  EXPECT_EQ(app.practiceMode, 0);
  EXPECT_EQ(app.processes.runningCount(), 0);
  EXPECT_FALSE(timers.isRunning(kTimerRandomPoll));
  EXPECT_EQ(view.sentence, u""_s);
  EXPECT_EQ(pane.SentenceRepeatCount, 1);
}

}  // namespace
}  // namespace qm
