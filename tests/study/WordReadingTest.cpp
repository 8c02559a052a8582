// The reading of the word list on two virtual clocks (the pane's timers and
// the frame's), with players that play their recording for a set time and
// tell which one it was, and a voice the test lets finish.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <vector>

#include "FakeSpeechEngine.h"
#include "ManualTimerHost.h"
#include "QtPrinters.h"
#include "RecordingView.h"
#include "WordListFixture.h"
#include "app/CommandRouter.h"
#include "frame/FrameController.h"
#include "lexicon/LexiconKeys.h"
#include "platform/MediaPlayer.h"
#include "study/WordListPane.h"
#include "study/WordReading.h"

namespace qm {
namespace {

using namespace Qt::Literals::StringLiterals;
using test::Cell;
using test::MakeStore;

// Plays what it opened for lengthMs of the test's clock; the bytes of the
// opened file name what was played.
class TimedPlayer final : public MediaPlayer {
 public:
  // All three players write to the same log, so the order of plays across them shows in one list.
  explicit TimedPlayer(QStringList& log) : log_(log) {}
  void Open(const QString& path) override {
    QFile file(path);
    // The opened file's bytes are what each play logs; a file that cannot be opened logs "?".
    opened = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : u"?"_s;
    state = 0;
    time = 0;
  }
  void Play() override {
    // A play from state 0 (just opened) or 5 (stopped) starts at the beginning; one from a pause
    // resumes at the time reached.
    if (state == 0 || state == 5) time = 0;
    state = kPlayerPlaying;
    if (!opened.isEmpty()) log_.append(opened);
  }
  // Pause toggles between playing and paused and does nothing in any other state.
  void Pause() override {
    if (state == kPlayerPlaying)
      state = kPlayerPaused;
    else if (state == kPlayerPaused)
      state = kPlayerPlaying;
  }
  // Stop sets 5, which differs from the 6 that Tick sets when a recording runs out.
  void Stop() override { state = 5; }
  int GetState() const override { return state; }
  qint32 GetTime() const override { return time; }
  void SeekTo(qint32 ms) override {
    time = ms;
    seeks.append(ms);
  }
  qint32 GetLength() const override { return lengthMs; }
  void SetRate(float r) override { rate = r; }
  void SetVolume(int v) override { volume = v; }
  void SetSubtitleFile(const QString&) override {}
  void SelectSubtitleTrack(int) override {}
  void SelectAudioTrack(int) override {}
  bool IsFullscreen() const override { return false; }
  QStringList ListSubtitleTracks() const override { return {}; }
  void BindWindow(quintptr) override {}

  // The clock moved on: a recording ends after lengthMs, a lesson medium
  // (lengthMs 0) plays on.
  void Tick(int ms) {
    // Only a playing player moves its time on.
    if (state != kPlayerPlaying) return;
    time += ms;
    // With lengthMs 0 the player never ends by itself; at the default 300 ms, three ticks of 100
    // ms end it.
    if (lengthMs > 0 && time >= lengthMs) state = 6;
  }

  QString opened;
  int state = 0;
  qint32 time = 0;
  qint32 lengthMs = 300;
  float rate = 1.0f;
  // -1 marks a volume never set; the combo test resets to it before each case.
  int volume = -1;
  QList<qint32> seeks;

 private:
  QStringList& log_;
};

// Keeps only the selected rows and the last example pane; the other calls are ignored.
class RecordingPaneView final : public WordListPaneView {
 public:
  void SetRows(const QStringList&) override {}
  void SetListTitle(const QString&) override {}
  void SelectRow(int row) override { selected.append(row); }
  void ClearPanes() override {}
  void SetInfoText(const QString&) override {}
  void SetExamplePane(const ExamplePaneText& pane) override { examples = pane; }
  void ShowPicture(const QString&) override {}
  QList<int> selected;
  ExamplePaneText examples;
};

// Each call is logged as a string such as "highlight 1" or "scroll 2", so both order and arguments
// can be compared.
class RecordingExampleView final : public ExampleReadingView {
 public:
  void HighlightExample(int sentence) override { calls.append(u"highlight %1"_s.arg(sentence)); }
  void ScrollExamples(int lines) override { calls.append(u"scroll %1"_s.arg(lines)); }
  void ScrollExamplesToTop() override { calls.append(u"top"_s); }
  void SetVocabularyText(const QString& text) override { vocabulary = text; }
  QStringList calls;
  QString vocabulary;
};

class WordReadingTest : public ::testing::Test, public test::WordListFixture {
 protected:
  WordReadingTest() {
    // The pane's clock serves both objects: the entry-click timer goes to the pane, and every
    // other id goes to the reading.
    paneTimers.setHandler([this](int id) {
      if (id == kTimerEntryClick)
        pane.OnTimer(id);
      else
        reading.OnTimer(id);
    });
    // Every frame timer goes to the reading.
    frameTimers.setHandler([this](int id) { reading.OnTimer(id); });
    // The frame's player slots point at the three fakes, so everything the reading plays lands in
    // the shared log.
    frame.players.pronunciation = &pronunciation;
    frame.players.wordListExamples = &examples;
    frame.players.second = &second;
    pane.Register(router, frame);
    reading.Register(router, frame);
    reading.Connect(pane);
    // One read with accent 1, which plays the American recording only, is the default for tests
    // that set neither.
    app.settings.wordReadTimes = 1;
    app.settings.pronunciation = 1;

    MakeStore(paths().engWordPhaseMeaning, test::kWordTable, {{u"go", u"v. 去"}, {u"apple", u"n. 苹果"}});
    MakeStore(paths().engWordRelation, test::kWordTable, {{u"go", u"过去式:went\n"}});
    QList<test::Row> us, uk;
    for (const QString& word : {u"go"_s, u"apple"_s}) {
      // Each recording's bytes name it, so playing go's American recording logs "US:go".
      us.append({Cell::Utf8(MakePronunciationKey(word)), Cell::Bytes(("US:" + word).toUtf8())});
      uk.append({Cell::Utf8(MakePronunciationKey(word)), Cell::Bytes(("UK:" + word).toUtf8())});
    }
    MakeStore(paths().usPronStore, test::kBlobTable, us);
    MakeStore(paths().ukPronStore, test::kBlobTable, uk);
    const QString sentences = paths().sentenceStoreFolder + u"a.data"_s;
    // Three sentences with recordings that log as "S:" and the sentence. The stored text has *
    // where the key's sentence has an apostrophe, and the pane lists it as "Let's go.".
    MakeStore(sentences, test::kSentenceTable,
              {{MakeSentenceKey(u"Let's go."_s), u"Let*s go.", u"我们走吧。", Cell::Bytes("S:Let's go.")},
               {MakeSentenceKey(u"We go home."_s), u"We go home.", u"我们回家。", Cell::Bytes("S:We go home.")},
               {MakeSentenceKey(u"I like the apple."_s), u"I like the apple.", u"我喜欢这个苹果。",
                Cell::Bytes("S:I like the apple.")}});
    app.lists.sentenceStorePaths = {sentences};
  }

  // Types the list into the window, then rebuilds the pane from it.
  void List(const QString& text) {
    view.Type(text);
    pane.RefreshWordListPane();
  }

  // Moves both clocks on in steps of 100 ms; the players play on, the voice
  // finishes 1.5 s after it was asked. A request of the voice goes into the
  // log as "chn:" and its text, in its place among the recordings.
  void Run(qint64 ms) {
    for (qint64 done = 0; done < ms; done += 100) {
      // Players tick before the timers fire, so a timer at this step already sees a recording that
      // has just ended.
      for (TimedPlayer* player : {&pronunciation, &examples, &second}) player->Tick(100);
      paneTimers.advance(100);
      frameTimers.advance(100);
      // Each new speech request is logged after any recording started in this step and restarts
      // the 1.5-second count.
      while (spoken < speech.requests.size()) {
        log.append(u"chn:"_s + speech.requests[spoken++].text);
        speakingSince = paneTimers.now();
      }
      // speaking is cleared once 1500 ms of the pane's clock have passed since the last request.
      if (speech.speaking && paneTimers.now() - speakingSince >= 1500) speech.speaking = false;
    }
  }

  QStringList log;
  TimedPlayer pronunciation{log};
  TimedPlayer examples{log};
  TimedPlayer second{log};
  test::FakeSpeechEngine speech;
  size_t spoken = 0;
  qint64 speakingSince = 0;
  ManualTimerHost paneTimers;
  ManualTimerHost frameTimers;
  test::RecordingView frameView;
  FrameController frame{app, frameTimers, frameView};
  CommandRouter router;
  RecordingPaneView paneView;
  RecordingExampleView exampleView;
  WordListPane pane{app, stores, lexicon, words, paneTimers, paneView, &examples};
  WordReading reading{app, lexicon, pane, paneTimers, frameTimers, frame.players, exampleView, &speech};
};

TEST_F(WordReadingTest, EachAccentAndReadTimesPlayTheRecordingsThenTheMeaning) {
  struct Case {
    int accent;
    int readTimes;
    bool readChinese;
    QStringList expected;
  };
  const QString us = u"US:go"_s, uk = u"UK:go"_s, meaning = u"chn:v. 去"_s;
  // Accent 3 plays American then British for each read, 1 plays American only and 2 British only.
  // The meaning is spoken once, after all reads. Accent 3 with three reads thus gives six
  // recordings and then the meaning.
  const std::vector<Case> cases = {
      {3, 3, true, {us, uk, us, uk, us, uk, meaning}},
      {1, 2, false, {us, us}},
      {2, 3, true, {uk, uk, uk, meaning}},
      {3, 1, false, {us, uk}},
      // No accent chosen yet (a first start): American, not silence for good.
      {0, 1, true, {us, meaning}},
  };
  List(u"go\n"_s);
  // With the voices ready, the meaning is spoken rather than switched off.
  app.VoicesReady = 1;
  for (const Case& c : cases) {
    log.clear();
    app.settings.pronunciation = c.accent;
    app.settings.wordReadTimes = c.readTimes;
    app.settings.readChineseMeaning = c.readChinese ? 1 : 0;
    // Loading the entry starts its reading at once, so the word is busy straight after.
    pane.LoadEntry(0);
    EXPECT_FALSE(reading.wordIdle());
    // 15 seconds covers the longest case: six 300 ms recordings and a 1.5-second meaning.
    Run(15000);
    EXPECT_EQ(log, c.expected) << c.accent << " " << c.readTimes;
    // playCount matches the read count whatever the accent.
    EXPECT_EQ(reading.playCount(), c.readTimes);
    EXPECT_TRUE(reading.wordIdle());
  }
}

TEST_F(WordReadingTest, AutoReadingGoesThroughTheListAndWrapsToTheFirstRow) {
  List(u"apple\ngo\n"_s);
  ASSERT_EQ(pane.rows(), (QStringList{u"apple"_s, u"go"_s}));
  ASSERT_TRUE(router.run(kCmdWordAutoReading));
  EXPECT_TRUE(router.isChecked(kCmdWordAutoReading));
  Run(4000);
  ASSERT_GE(log.size(), 4);
  // Two rows read in turn, and the third play is back on row 0: apple, go, apple, go.
  EXPECT_EQ(log.mid(0, 4), (QStringList{u"US:apple"_s, u"US:go"_s, u"US:apple"_s, u"US:go"_s}));
  EXPECT_EQ(paneView.selected.mid(0, 3), (QList<int>{0, 1, 0}));

  // Off: no further entry.
  ASSERT_TRUE(router.run(kCmdWordAutoReading));
  EXPECT_FALSE(router.isChecked(kCmdWordAutoReading));
  // One second after switching off lets the entry under way finish; the five seconds after must
  // add nothing.
  Run(1000);
  const qsizetype played = log.size();
  Run(5000);
  EXPECT_EQ(log.size(), played);
}

TEST_F(WordReadingTest, AutoReadingAnEmptyListShowsTheNoticeAndReadsNothing) {
  List(QString());
  ASSERT_TRUE(router.run(kCmdWordAutoReading));
  Run(3000);
  const std::optional<Notice> notice = app.channel.TakeNotice();
  ASSERT_TRUE(notice.has_value());
  EXPECT_EQ(notice->kind, 1);
  EXPECT_EQ(notice->text, u"没有可以播放的单词。"_s);
  EXPECT_EQ(notice->seconds, 5);
  // The empty-list notice is given once, not again at each tick of the three seconds.
  EXPECT_FALSE(app.channel.TakeNotice().has_value());  // once, not every tick
  EXPECT_TRUE(log.isEmpty());
}

TEST_F(WordReadingTest, TheCombosSetTheSettingsAndThePlayers) {
  struct Case {
    int command;
    QString item;
    double wordRate;
    double exampleRate;
    int wordVolume;    // the pronunciation player's
    int exampleVolume; // the example players'
    int readTimes;
  };
  // 0 and -1: the player was not told.
  const std::vector<Case> cases = {
      {kCmdWordSpeed, u"快速2"_s, 1.3, 0, -1, -1, 1},
      {kCmdWordSpeed, u"慢速5"_s, 0.5, 0, -1, -1, 1},
      {kCmdWordSpeed, u"极快"_s, 1.0, 0, -1, -1, 1},
      {kCmdExampleSpeed, u"快速2"_s, 0, 1.3, -1, -1, 1},
      {kCmdExampleSpeed, u"慢速1"_s, 0, 0.9, -1, -1, 1},
      {kCmdWordVolume, u"50"_s, 0, 0, 50, -1, 1},
      {kCmdWordVolume, u"55"_s, 0, 0, 100, -1, 1},
      {kCmdExampleVolume, u"50"_s, 0, 0, -1, 100, 1},
      {kCmdExampleVolume, u"0"_s, 0, 0, -1, 0, 1},
      {kCmdExampleVolume, u"大"_s, 0, 0, -1, 200, 1},
      {kCmdWordReadTimes, u"3次"_s, 0, 0, -1, -1, 3},
      {kCmdWordReadTimes, u"10次"_s, 0, 0, -1, -1, 10},
      {kCmdWordReadTimes, u"0次"_s, 0, 0, -1, -1, 1},
      {kCmdWordReadTimes, u"次"_s, 0, 0, -1, -1, 1},
  };
  // The cases trace the parsing. 快速2 gives 1.3, 慢速5 0.5, 慢速1 0.9 and 极快 1.0. A word volume of 55
  // puts 100 on the player. Example volumes 50, 0 and 大 put 100, 0 and 200. 3次 and 10次 set the
  // read count, while 0次 and 次 leave the 1 set before.
  for (const Case& c : cases) {
    // Rates go to 0 and volumes to -1 before each case, so a player the command did not touch
    // still shows those.
    for (TimedPlayer* player : {&pronunciation, &examples, &second}) {
      player->rate = 0.0f;
      player->volume = -1;
    }
    app.settings.wordReadTimes = 1;
    ASSERT_TRUE(router.runText(c.command, c.item)) << c.command;
    EXPECT_FLOAT_EQ(pronunciation.rate, static_cast<float>(c.wordRate)) << c.item.toStdString();
    EXPECT_FLOAT_EQ(examples.rate, static_cast<float>(c.exampleRate)) << c.item.toStdString();
    // The second player takes the example rate and volume just as the example player does.
    EXPECT_FLOAT_EQ(second.rate, static_cast<float>(c.exampleRate)) << c.item.toStdString();
    EXPECT_EQ(pronunciation.volume, c.wordVolume) << c.item.toStdString();
    EXPECT_EQ(examples.volume, c.exampleVolume) << c.item.toStdString();
    EXPECT_EQ(second.volume, c.exampleVolume) << c.item.toStdString();
    EXPECT_EQ(app.settings.wordReadTimes, c.readTimes) << c.item.toStdString();
  }
  // The settings lines keep the choices.
  EXPECT_EQ(app.settings.wordSpeedName, u"极快"_s);
  EXPECT_DOUBLE_EQ(app.settings.wordRate, 1.0);
  EXPECT_EQ(app.settings.exampleSpeedName, u"慢速1"_s);
  EXPECT_DOUBLE_EQ(app.settings.exampleRate, 0.9);
  EXPECT_EQ(app.settings.wordVolume, 100);
  EXPECT_EQ(app.settings.exampleVolume, 100);
}

TEST_F(WordReadingTest, AutomaticExamplesWithoutAutoReadingLoopTheEntrysSentencesTwoSecondsApart) {
  List(u"go\n"_s);
  // Sentences of 700 ms, shorter than the gap, so the 2-second spacing is not just the recording's
  // length.
  examples.lengthMs = 700;
  pane.LoadEntry(0);
  ASSERT_EQ(pane.examplePane().sentences, (QStringList{u"Let's go."_s, u"We go home."_s}));
  ASSERT_TRUE(router.run(kCmdExampleAutoReading));
  EXPECT_TRUE(router.isChecked(kCmdExampleAutoReading));

  std::vector<qint64> starts;
  QStringList sentences;
  // Up to 200 steps of 100 ms, stopping at five sentence starts, each timed on the pane's clock.
  for (int i = 0; i < 200 && starts.size() < 5; ++i) {
    const qsizetype before = log.size();
    Run(100);
    for (qsizetype k = before; k < log.size(); ++k)
      if (log[k].startsWith(u"S:"_s)) {
        starts.push_back(paneTimers.now());
        sentences.append(log[k].mid(2));
      }
  }
  // The word first, then the sentences round and round.
  EXPECT_EQ(log.value(0), u"US:go"_s);
  ASSERT_EQ(sentences.size(), 5);
  EXPECT_EQ(sentences, (QStringList{u"Let's go."_s, u"We go home."_s, u"Let's go."_s, u"We go home."_s,
                                    u"Let's go."_s}));
  // Each start comes at least 2000 ms after the one before.
  for (size_t i = 1; i < starts.size(); ++i) EXPECT_GE(starts[i] - starts[i - 1], 2000) << i;
  // Each read sentence is highlighted; the pane goes back to the top for the next round.
  EXPECT_TRUE(exampleView.calls.contains(u"highlight 0"_s));
  EXPECT_TRUE(exampleView.calls.contains(u"highlight 1"_s));
  EXPECT_TRUE(exampleView.calls.contains(u"top"_s));

  // Off: the example player stops, the highlight goes, nothing more is read.
  exampleView.calls.clear();
  ASSERT_TRUE(router.run(kCmdExampleAutoReading));
  // Switching off stops the example player (Stop's 5) and clears the highlight with -1.
  EXPECT_EQ(examples.state, 5);
  EXPECT_EQ(exampleView.calls, QStringList{u"highlight -1"_s});
  const qsizetype played = log.size();
  Run(6000);
  EXPECT_EQ(log.size(), played);
}

TEST_F(WordReadingTest, AutomaticExamplesWithAutoReadingReadTheSentencesThenTheNextEntry) {
  List(u"apple\ngo\n"_s);
  examples.lengthMs = 500;
  ASSERT_TRUE(router.run(kCmdExampleAutoReading));
  ASSERT_TRUE(router.run(kCmdWordAutoReading));
  Run(15000);
  ASSERT_GE(log.size(), 6);
  // With word auto-reading on, each word's sentences follow it, then the next row: apple has one
  // sentence, go two, and the list wraps back to apple.
  EXPECT_EQ(log.mid(0, 6), (QStringList{u"US:apple"_s, u"S:I like the apple."_s, u"US:go"_s, u"S:Let's go."_s,
                                        u"S:We go home."_s, u"US:apple"_s}));
}

TEST_F(WordReadingTest, StopPracticeEndsBothReadings) {
  List(u"go\napple\n"_s);
  ASSERT_TRUE(router.run(kCmdWordAutoReading));
  ASSERT_TRUE(router.run(kCmdExampleAutoReading));
  Run(300);
  // StopPractice clears both checks. The entry under way may still finish in the next three
  // seconds. After that the log must not grow and neither timer may run.
  frame.StopPractice();
  EXPECT_FALSE(router.isChecked(kCmdWordAutoReading));
  EXPECT_FALSE(router.isChecked(kCmdExampleAutoReading));
  Run(3000);  // the entry under way finishes
  const qsizetype played = log.size();
  Run(10000);
  EXPECT_EQ(log.size(), played);
  EXPECT_FALSE(frameTimers.isRunning(kTimerExampleReading));
  EXPECT_FALSE(paneTimers.isRunning(kTimerNextEntry));
}

TEST_F(WordReadingTest, ReadChineseNeedsTheVoices) {
  List(u"go\n"_s);
  // Without voices the command is disabled.
  app.VoicesReady = 0;
  EXPECT_FALSE(router.isEnabled(kCmdReadChinese));
  // Switched on in a saved settings file, it goes off at the first meaning.
  app.settings.readChineseMeaning = 1;
  pane.LoadEntry(0);
  Run(3000);
  EXPECT_EQ(log, QStringList{u"US:go"_s});
  EXPECT_EQ(app.settings.readChineseMeaning, 0);
  EXPECT_TRUE(reading.wordIdle());

  app.VoicesReady = 1;
  EXPECT_TRUE(router.isEnabled(kCmdReadChinese));
  ASSERT_TRUE(router.run(kCmdReadChinese));
  EXPECT_TRUE(router.isChecked(kCmdReadChinese));
  ASSERT_TRUE(router.run(kCmdReadChinese));
  EXPECT_FALSE(router.isChecked(kCmdReadChinese));
}

TEST_F(WordReadingTest, AClickedSentenceOfTheLessonPlaysFromItsStartAndPausesAtItsEnd) {
  SetLesson({u"Hello."_s, u"Let's go."_s, u"Go home."_s}, {u"你好。"_s, u"我们走吧。"_s, u"回家。"_s});
  // lengthMs 0 and the paused state make the example player a lesson medium that plays on until
  // paused.
  examples.lengthMs = 0;  // the lesson plays on
  examples.state = kPlayerPaused;
  List(u"go\n"_s);
  // A word list typed in leaves the lesson; this one is opened afterwards.
  app.currentMediaPath = folder.write(u"lesson.mp3"_s, "ID3");
  pane.LoadEntry(0);
  Run(1000);
  ASSERT_TRUE(pane.examplePane().sentences.contains(u"Let's go."_s));

  exampleView.calls.clear();
  const int link = static_cast<int>(pane.examplePane().sentences.indexOf(u"Let's go."_s));
  pane.OnExampleLinkClicked(link);
  // "Let's go." is the lesson's second line, which starts at 1000 ms, so the click seeks there.
  EXPECT_EQ(examples.seeks, QList<qint32>{1000});
  EXPECT_TRUE(examples.IsPlaying());
  EXPECT_EQ(exampleView.calls, QStringList{u"highlight %1"_s.arg(link)});
  // After 800 ms the time is 1800 and it still plays; within the next 200 ms it pauses between
  // 1900 and 2000, where the next line starts.
  Run(800);
  EXPECT_TRUE(examples.IsPlaying());
  Run(200);
  EXPECT_TRUE(examples.IsPaused());
  EXPECT_GE(examples.time, 1900);
  EXPECT_LE(examples.time, 2000);
  // The highlight goes 2 s after the start, once the player is quiet.
  Run(1200);
  EXPECT_EQ(exampleView.calls.last(), u"highlight -1"_s);
}

// Lesson B opened after lesson A: a label of A still on show seeks nothing,
// and the entry loaded again seeks its sentence where B has it.
TEST_F(WordReadingTest, ASentenceIsSoughtInTheLessonOpenNow) {
  examples.lengthMs = 0;  // the lesson plays on
  examples.state = kPlayerPaused;
  List(u"go\n"_s);
  app.currentMediaPath = folder.write(u"a.mp3"_s, "ID3");
  SetLesson({u"Hello."_s, u"Let's go."_s, u"Go home."_s});  // lines start at 0, 1000 and 2000 ms
  pane.LoadEntry(0);
  Run(1000);
  ASSERT_EQ(pane.examplePane().sentences, (QStringList{u"Let's go."_s, u"Go home."_s}));

  app.currentMediaPath = folder.write(u"b.mp3"_s, "ID3");
  SetLesson({u"We go now."_s, u"Sit down."_s, u"Let's go."_s});
  // Link 0 is still lesson A's label; with lesson B open it seeks nothing.
  pane.OnExampleLinkClicked(0);
  EXPECT_TRUE(examples.seeks.isEmpty()) << "line 1 of lesson A is not line 1 of lesson B";

  pane.LoadEntry(0);
  Run(1000);
  const int link = static_cast<int>(pane.examplePane().sentences.indexOf(u"Let's go."_s));
  ASSERT_GE(link, 0);
  pane.OnExampleLinkClicked(link);
  // Loaded again, the entry's "Let's go." is lesson B's third line, at 2000 ms.
  EXPECT_EQ(examples.seeks, QList<qint32>{2000}) << "its line in lesson B";
}

// The automatic example reading of lesson A's lines stops once a lesson
// without subtitles is open: nothing of A is sought or played.
TEST_F(WordReadingTest, TheAutomaticExamplesOfALessonNoLongerOpenAreNotRead) {
  examples.lengthMs = 0;
  examples.state = kPlayerPaused;
  List(u"go\n"_s);
  app.currentMediaPath = folder.write(u"a.mp3"_s, "ID3");
  SetLesson({u"Hello."_s, u"Let's go."_s, u"We go home."_s});
  pane.LoadEntry(0);
  Run(1000);
  ASSERT_TRUE(router.run(kCmdExampleAutoReading));
  Run(5000);
  ASSERT_FALSE(examples.seeks.isEmpty()) << "lesson A's lines are read";

  app.currentMediaPath = folder.write(u"b.mp3"_s, "ID3");
  // Lesson B has no script, so none of its lines can match the entry's sentences.
  app.playScript.ClearPlayScript();
  examples.seeks.clear();
  log.clear();
  Run(8000);
  // With A no longer open nothing is sought, no stored sentence recording plays in its place, and
  // the matched sentences are emptied.
  EXPECT_TRUE(examples.seeks.isEmpty());
  EXPECT_TRUE(log.filter(u"S:"_s).isEmpty()) << log.join(u' ').toStdString();
  EXPECT_TRUE(lexicon.MatchedSentences().isEmpty());
}

TEST_F(WordReadingTest, AClickedSentenceWithoutALessonPlaysItsRecording) {
  List(u"go\n"_s);
  pane.LoadEntry(0);
  Run(1000);
  log.clear();
  // With no lesson open, link 1 plays the stored recording of "We go home." and highlights it.
  pane.OnExampleLinkClicked(1);
  EXPECT_EQ(log, QStringList{u"S:We go home."_s});
  EXPECT_EQ(exampleView.calls.last(), u"highlight 1"_s);
}

TEST_F(WordReadingTest, AReadSentenceListsItsWordsWithTheirMeanings) {
  app.lists.candidateWords = {u"apple"_s, u"go"_s, u"let's go"_s};
  List(u"go\n"_s);
  pane.LoadEntry(0);
  pane.OnExampleLinkClicked(0);  // "Let's go."
  // The phrase let's go is listed rather than the go inside it; no meaning is stored for it, so
  // nothing follows the colon.
  EXPECT_EQ(exampleView.vocabulary, u"let's go : \n"_s);
  reading.ReadExample(u"Go and eat an apple."_s);
  // go and apple are listed in sentence order with their stored meanings, whatever their case in
  // the sentence.
  EXPECT_EQ(exampleView.vocabulary, u"go : v. 去\napple : n. 苹果\n"_s);
}

TEST(WordReadingRules, TheWordsOfASentenceInTheirOrderPhrasesFirst) {
  // look, look at and at are all candidates, so each case shows which one wins.
  const QStringList candidates = {u"go"_s, u"look"_s, u"look at"_s, u"at"_s, u"apple"_s, u"red"_s};
  struct Case {
    QString sentence;
    QStringList expected;
  };
  // Phrases win over their parts, case is ignored, and a repeated word is listed once. Forms such
  // as Going and apples do not match, and a comma stops a phrase. apple at index 601 is not found,
  // while at index 481 it is.
  const std::vector<Case> cases = {
      {u"Look at the red apple."_s, {u"look at"_s, u"red"_s, u"apple"_s}},
      {u"An apple, a red one; look!"_s, {u"apple"_s, u"red"_s, u"look"_s}},
      {u"Go, go, GO."_s, {u"go"_s}},
      {u"Going to the apples"_s, {}},
      {u"Look, at"_s, {u"look"_s, u"at"_s}},  // no phrase across a comma
      {QString(600, u'x') + u" apple"_s, {}},    // too far in
      {QString(480, u'x') + u" apple"_s, {u"apple"_s}},
  };
  for (const Case& c : cases) EXPECT_EQ(SentenceVocabulary(c.sentence, candidates), c.expected) << c.sentence.left(40).toStdString();
}

TEST_F(WordReadingTest, ShowChineseBuildsTheExamplePaneAgain) {
  // Only "Let's go." has a stored translation.
  MakeStore(paths().engToChnTranslate, test::kTranslateTable, {{MakeSentenceKey(u"Let's go."_s), u"我们走吧。"}});
  List(u"go\n"_s);
  pane.LoadEntry(0);
  ASSERT_FALSE(paneView.examples.text.contains(u"我们走吧。"_s));
  ASSERT_TRUE(router.run(kCmdExampleShowChinese));
  EXPECT_TRUE(router.isChecked(kCmdExampleShowChinese));
  // With show Chinese on, the translation follows its sentence indented four spaces; off again, it
  // is gone.
  EXPECT_TRUE(paneView.examples.text.contains(u"    我们走吧。"_s)) << paneView.examples.text.toStdString();
  ASSERT_TRUE(router.run(kCmdExampleShowChinese));
  EXPECT_FALSE(paneView.examples.text.contains(u"我们走吧。"_s));
}

TEST_F(WordReadingTest, WithDesktopSubtitlesTheWordAndTheSentenceShowOnTheDesktop) {
  MakeStore(paths().engToChnTranslate, test::kTranslateTable, {{MakeSentenceKey(u"We go home."_s), u"我们回家。"}});
  List(u"go\n"_s);
  app.settings.desktopSubtitlesOn = 1;
  app.settings.desktopSubtitleLanguages = u"EngChn"_s;
  pane.LoadEntry(0);
  Run(200);
  // The word goes to the desktop as the word and its meaning, one line each.
  EXPECT_EQ(app.channel.TakeDesktopText(), u"go\nv. 去\n"_s);
  Run(1000);
  ASSERT_TRUE(router.run(kCmdExampleAutoReading));
  Run(1000);
  // A sentence's desktop text is the sentence, its translation and a blank line; "Let's go." has
  // no stored translation, so that line is empty.
  EXPECT_EQ(app.channel.TakeDesktopText(), u"Let's go.\n\n\n"_s);  // no translation stored
  Run(2000);
  EXPECT_EQ(app.channel.TakeDesktopText(), u"We go home.\n我们回家。\n\n"_s);

  // Off: nothing goes to the desktop.
  ASSERT_TRUE(router.run(kCmdExampleAutoReading));
  app.settings.desktopSubtitlesOn = 0;
  pane.LoadEntry(0);
  Run(2000);
  // With desktop subtitles off, reloading and reading put nothing on the desktop.
  EXPECT_TRUE(app.channel.TakeDesktopText().isEmpty());
}

TEST_F(WordReadingTest, TheExamplePaneScrollsWithTheSentencesRead) {
  const QString store = paths().sentenceStoreFolder + u"b.data"_s;
  QList<test::Row> rows;
  QStringList many;
  // Five sentences for go in a store of their own, read 2 s apart once automatic reading runs.
  for (int i = 1; i <= 5; ++i) {
    const QString sentence = u"We go there %1 times."_s.arg(i);
    many.append(sentence);
    rows.append({MakeSentenceKey(sentence), sentence, u"我们去。"_s, Cell::Bytes(("S:" + sentence).toUtf8())});
  }
  MakeStore(store, test::kSentenceTable, rows);
  app.lists.sentenceStorePaths = {store};
  struct Case {
    bool showChinese;
    QStringList scrolls;  // after the sentences 0 to 4 are read
  };
  // Without Chinese the pane scrolls one line, only after the fifth sentence; with Chinese it
  // scrolls two lines after each sentence from the third on.
  const std::vector<Case> cases = {
      {false, {u"-"_s, u"-"_s, u"-"_s, u"-"_s, u"scroll 1"_s}},
      {true, {u"-"_s, u"-"_s, u"scroll 2"_s, u"scroll 2"_s, u"scroll 2"_s}},
  };
  List(u"go\n"_s);
  for (const Case& c : cases) {
    app.settings.exampleShowChinese = c.showChinese ? 1 : 0;
    pane.LoadEntry(0);
    ASSERT_EQ(pane.examplePane().sentences, many);
    Run(1000);
    ASSERT_TRUE(router.run(kCmdExampleAutoReading));
    QStringList scrolls;
    for (int i = 0; i < 5; ++i) {
      exampleView.calls.clear();
      Run(2000);
      QString scroll = u"-"_s;
      for (const QString& call : exampleView.calls)
        if (call.startsWith(u"scroll"_s)) scroll = call;
      scrolls.append(scroll);
    }
    EXPECT_EQ(scrolls, c.scrolls) << c.showChinese;
    // Switching the reading off ends the case, so the next case starts from a fresh load.
    ASSERT_TRUE(router.run(kCmdExampleAutoReading));
  }
}

TEST(WordReadingRules, TheDesktopTextOfAWordFollowsTheLanguageChoice) {
  struct Case {
    QString languages;
    QString expected;
  };
  // EngChn gives the word and the meaning, each ending in a newline; Eng gives the word line
  // alone. Chn gives the meaning with no newline, and any other value gives an empty string.
  const std::vector<Case> cases = {
      {u"EngChn"_s, u"go\n去\n"_s},
      {u"Eng"_s, u"go\n"_s},
      {u"Chn"_s, u"去"_s},
      {u"other"_s, QString()},
  };
  for (const Case& c : cases) EXPECT_EQ(WordDesktopText(u"go"_s, u"去"_s, c.languages), c.expected) << c.languages.toStdString();
}

}  // namespace
}  // namespace qm
