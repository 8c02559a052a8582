// The sentence loop on a virtual clock. The fake player's position moves
// with the clock while it plays, so a test hears the lesson as a pupil
// would: the log records each line heard (its middle played through), each
// pause with its length, what the voice was asked to say and each notice.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <Qt>

#include <functional>
#include <memory>
#include <vector>

#include "FakeMediaPlayer.h"
#include "FakeSpeechEngine.h"
#include "ManualTimerHost.h"
#include "QtPrinters.h"
#include "RecordingLessonView.h"
#include "app/CZAZedIzApp.h"
#include "app/CommandRouter.h"
#include "player/SentenceLoop.h"
#include "script/CommonHanZiList.h"

namespace qm {
namespace {

using namespace Qt::StringLiterals;
using test::FakeMediaPlayer;
using test::FakeSpeechEngine;
using test::RecordingLessonView;
using Log = std::vector<QString>;

// One script line: start and end in milliseconds, plus its English and Chinese text. Rig turns
// each into a ScriptLine.
struct Line {
  int start;
  int end;
  QString eng;
  QString chn;
};

// Three lines back to back; line 1 lasts 1200 ms, the others shorter.
std::vector<Line> ThreeLines() {
  return {
      {1000, 2000, u"Hello, Tom."_s, u"你好，汤姆。"_s},
      {2000, 3200, u"How are you?"_s, u"你好吗？"_s},
      {3200, 4000, u"I am fine."_s, u"我很好。"_s},
  };
}

// Each step moves both the player position and the timer clock by 10 ms, so every logged pause is
// a multiple of 10.
constexpr int kStepMs = 10;

// One lesson page's worth of collaborators around a loop.
class Rig {
 public:
  explicit Rig(std::vector<Line> lines = ThreeLines()) : lines_(std::move(lines)) {
    // Only these characters count as common, so SentenceLoop can tell which lines hold words
    // outside the list.
    app.lists.commonHanZi = CommonHanZiList(QStringList{u"你"_s, u"好"_s, u"汤"_s, u"姆"_s, u"吗"_s, u"我"_s,
                                                        u"很"_s, u"谢"_s, u"朋"_s, u"友"_s});
    // Voices are marked ready so that "播放中文" is enabled. The tests that need it disabled set this
    // back to 0.
    app.VoicesReady = 1;
    // The medium must exist on disk. Replay is disabled once the file is removed.
    mediaPath = dir.filePath(u"lesson.mp3"_s);
    QFile media(mediaPath);
    EXPECT_TRUE(media.open(QIODevice::WriteOnly));
    // Observe runs after each timer, so whatever a timer did to the player, the voice or the
    // notices lands in the log at that moment.
    timers.setHandler([this](int id) {
      loop.OnTimer(id);
      Observe();
    });
    loop.hooks.loadPlayScript = [this] { return LoadScript(); };
    loop.hooks.writeProgramSubtitles = [this](int offset) { subtitleWrites.push_back(offset); };
    // The file name carries the choice (25 gives Both) and how many writes have happened. After
    // the first write the player gets Script/Both1.ass, after the second Script/Both2.ass, which
    // shows which write the player is using.
    loop.hooks.programSubtitleFile = [this](int choice) {
      return u"Script/%1%2.ass"_s.arg(choice == 25 ? u"Both"_s : u"Other"_s).arg(subtitleWrites.size());
    };
    loop.hooks.showRibbonText = [this](int id, const QString& text) { ribbon.push_back(u"%1 %2"_s.arg(id).arg(text)); };
    loop.Register(router);
  }

  // The play script is rebuilt from lines_ each time the loop asks. The result is false for an
  // empty list, so an empty Rig acts as a medium without a script.
  bool LoadScript() {
    app.playScript.ClearPlayScript();
    for (const Line& l : lines_) {
      ScriptLine line;
      line.starttime = l.start;
      line.endtime = l.end;
      line.fgntxt = l.eng;
      line.chntxt = l.chn;
      app.playScript.append(line);
    }
    app.playScript.currentScriptPath = dir.filePath(u"lesson.srt"_s);
    return !lines_.empty();
  }

  void Open() {
    loop.OpenMedium(mediaPath);
    // The opening state is recorded so the first Observe does not read it as a change.
    lastState_ = player.state;
  }

  // Moves the clock; a playing player moves its position with it.
  void Run(int ms) {
    // The time moves in whole steps, rounded up. Run(15) runs two steps, 20 ms.
    for (int done = 0; done < ms; done += kStepMs) Step();
  }
  // Runs until done() holds, at most maxMs; false when it never did.
  bool RunUntil(const std::function<bool()>& done, int maxMs = 30000) {
    // done is tested before each step and once more at the end, so a condition met on the last
    // step still counts.
    for (int t = 0; t < maxMs; t += kStepMs) {
      if (done()) return true;
      Step();
    }
    return done();
  }

  // After a call from the test itself: note what it changed.
  void Observe() {
    // A pause is timed from the playing-to-paused change to the paused-to-playing change and
    // logged as "P<ms>". A stop (state 5) starts no timing.
    if (lastState_ == kPlayerPlaying && player.state == kPlayerPaused) pausedAt_ = timers.now();
    if (lastState_ == kPlayerPaused && player.state == kPlayerPlaying) log.push_back(u"P%1"_s.arg(timers.now() - pausedAt_));
    lastState_ = player.state;
    while (spoken_ < speech.requests.size()) log.push_back(u"S"_s + speech.requests[spoken_++].text);
    // At most one notice is taken per call, logged as "N<kind> <text> <seconds>".
    if (const auto notice = app.channel.TakeNotice())
      log.push_back(u"N%1 %2 %3"_s.arg(notice->kind).arg(notice->text).arg(notice->seconds));
  }

  // The log without the entries of some kinds ("L", "P", "S", "N").
  Log Only(const QString& kinds) const {
    // An entry is kept when its first character is one of the letters in kinds. Every logged entry
    // starts with such a letter, so at(0) is never reached on an empty entry.
    Log kept;
    for (const QString& entry : log)
      if (kinds.contains(entry.at(0))) kept.push_back(entry);
    return kept;
  }

  std::vector<QString> CallsSince(size_t from) const {
    // The player's calls from index from onward. from comes from an earlier size() of the same
    // list.
    return std::vector<QString>(player.calls.begin() + qsizetype(from), player.calls.end());
  }

  QTemporaryDir dir;
  QString mediaPath;
  CZAZedIzApp app;
  FakeMediaPlayer player;
  FakeSpeechEngine speech;
  ManualTimerHost timers;
  RecordingLessonView view;
  CommandRouter router;
  // loop is declared after everything it takes, so those members are built before it and destroyed
  // after it.
  SentenceLoop loop{app, player, timers, view, &speech};
  std::vector<int> subtitleWrites;
  std::vector<QString> ribbon;
  Log log;

 private:
  void Step() {
    // The position moves before the timers fire, so the loop sees the new position on the same
    // step.
    if (player.state == kPlayerPlaying) {
      const qint32 before = player.time;
      player.time += kStepMs;
      for (int i = 0; i < int(lines_.size()); ++i) {
        const qint32 middle = (lines_[size_t(i)].start + lines_[size_t(i)].end) / 2;
        if (before < middle && middle <= player.time) log.push_back(u"L%1"_s.arg(i));
      }
    }
    timers.advance(kStepMs);
    Observe();
  }

  std::vector<Line> lines_;
  int lastState_ = 0;
  qint64 pausedAt_ = 0;
  size_t spoken_ = 0;
};

// --- Plays per sentence, pauses and the voice ------------------------------------

TEST(SentenceLoopTest, ThreePlaysOfEveryLineTheFirstTooThenOnePauseOfTheLineLength) {
  Rig rig;
  rig.router.runText(kCmdPlaysPerSentence, u"3次"_s);
  rig.Open();
  ASSERT_TRUE(rig.router.runText(kCmdPauseMode, u"停顿1倍对白时长"_s));
  ASSERT_EQ(rig.loop.pauseMode(), 2);
  rig.Run(15000);
  EXPECT_EQ(rig.log, (Log{u"L0"_s, u"L0"_s, u"L0"_s, u"P1000"_s, u"L1"_s, u"L1"_s, u"L1"_s, u"P1200"_s, u"L2"_s,
                          u"L2"_s, u"L2"_s, u"P800"_s}));
}

TEST(SentenceLoopTest, TheFirstLineIsRepeatedWhateverItsStartAndPlaysCount) {
  const struct {
    const char* name;
    std::vector<Line> lines;
    QString plays;
    int heard;  // plays of line 0
  } cases[] = {
      {"line 0 at the start", {{0, 1000, u"Hi."_s, u""_s}, {6000, 7000, u"Bye."_s, u""_s}}, u"3次"_s, 3},
      {"line 0 a second in", {{1000, 2000, u"Hi."_s, u""_s}, {6000, 7000, u"Bye."_s, u""_s}}, u"2次"_s, 2},
      {"five plays", {{1000, 2000, u"Hi."_s, u""_s}, {9000, 9500, u"Bye."_s, u""_s}}, u"5次"_s, 5},
      {"once", {{1000, 2000, u"Hi."_s, u""_s}, {6000, 7000, u"Bye."_s, u""_s}}, u"1次"_s, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(c.lines);
    rig.router.runText(kCmdPlaysPerSentence, c.plays);
    rig.Open();
    rig.Run(c.lines[1].start - 100);
    EXPECT_EQ(rig.Only(u"L"_s), Log(size_t(c.heard), u"L0"_s));
  }
}

TEST(SentenceLoopTest, ChineseIsReadAloudThenTheOneSecondPauseFollows) {
  Rig rig(std::vector<Line>{{1000, 2000, u"Good."_s, u"好"_s},
           {2000, 3000, u"I am fine, thanks."_s, u"我很好 谢谢"_s},
           {3000, 4000, u"Fine."_s, u"好"_s}});
  rig.Open();
  // Reading Chinese aloud and a one-second pause are chosen after opening, so they take effect on
  // the lines still to come.
  ASSERT_TRUE(rig.router.run(kCmdSpeakChinese));
  rig.router.runText(kCmdPauseMode, u"停顿1秒"_s);

  ASSERT_TRUE(rig.RunUntil([&] { return !rig.speech.requests.empty(); }));
  // The player stays paused while the fake voice reports that it is speaking. Clearing speaking
  // lets the lesson go on.
  rig.Run(3000);  // the voice is still speaking: the lesson waits
  EXPECT_EQ(rig.player.state, kPlayerPaused);
  rig.speech.speaking = false;
  rig.Run(5000);
  // The one-character line 0 and line 2 are never read aloud; their pause still comes.
  EXPECT_EQ(rig.log, (Log{u"L0"_s, u"P1000"_s, u"L1"_s, u"S我很好。谢谢"_s, u"P3100"_s, u"P1000"_s, u"L2"_s,
                          u"P1000"_s}));
}

// A line that is a single character once spaces, including U+3000, are trimmed is not spoken, and
// neither is an empty one. An inner space is read as "。", so "你好 朋友" is sent as "你好。朋友".
TEST(SentenceLoopTest, OnlyChineseLongerThanOneCharacterIsReadAloud) {
  const struct {
    QString chinese;
    QString spoken;  // empty: never read aloud
  } cases[] = {
      {u"好"_s, u""_s},
      {u""_s, u""_s},
      {u" 好 "_s, u""_s},
      {u"好\u3000"_s, u""_s},
      {u"你好 朋友"_s, u"你好。朋友"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chinese.toStdString());
    Rig rig(std::vector<Line>{{1000, 2000, u"Hello."_s, c.chinese}, {5000, 6000, u"Bye."_s, u""_s}});
    rig.Open();
    rig.router.run(kCmdSpeakChinese);
    rig.Run(2500);
    if (c.spoken.isEmpty()) {
      EXPECT_TRUE(rig.speech.requests.empty());
      EXPECT_EQ(rig.player.state, kPlayerPlaying);
    } else {
      ASSERT_EQ(rig.speech.requests.size(), 1u);
      EXPECT_EQ(rig.speech.requests[0].language, u"chn"_s);
      EXPECT_EQ(rig.speech.requests[0].text, c.spoken);
      EXPECT_EQ(rig.player.state, kPlayerPaused);
    }
  }
}

TEST(SentenceLoopTest, SentencePauseOrSpeechWaitNeverRestartsAStoppedPlayer) {
  // The case runs once with the voice waiting and once with a plain six-second pause. Both are
  // stopped mid-wait.
  for (const bool speaking : {false, true}) {
    SCOPED_TRACE(speaking);
    Rig rig;
    rig.Open();
    if (speaking) rig.router.run(kCmdSpeakChinese);
    rig.router.runText(kCmdPauseMode, u"停顿6秒"_s);
    ASSERT_TRUE(rig.RunUntil([&] { return rig.player.state == kPlayerPaused; }));
    rig.router.run(kCmdPlayerStop);
    // The voice is marked as finished, so a wait that ignored the stop would now play again.
    rig.speech.speaking = false;
    const size_t before = rig.player.calls.size();
    rig.Run(7000);
    // The run covers the rest of the six-second pause. The player stays at 5, the stopped state,
    // and receives no call.
    EXPECT_EQ(rig.player.state, 5);
    EXPECT_EQ(rig.CallsSince(before), std::vector<QString>{});
  }
}

// --- Jumping ------------------------------------------------------------------------

TEST(SentenceLoopTest, SkipSilenceJumpsToOneSecondBeforeALineBeyondTheGap) {
  // Ticks come every 200 ms from the opening, so the player is at 200 ms on
  // the first tick and at 2200 ms on the first tick after line 1 ends at 2000.
  const struct {
    const char* name;
    std::vector<Line> lines;
    QString seek;  // empty: no jump
  } cases[] = {
      {"first line 10 s in", {{10000, 11000, u"A."_s, u""_s}}, u"SeekTo:9000"_s},
      {"first line 3000 ms after the first tick", {{3200, 4000, u"A."_s, u""_s}}, u""_s},
      {"first line 3001 ms after the first tick", {{3201, 4000, u"A."_s, u""_s}}, u"SeekTo:2201"_s},
      {"gap of 3000 ms after a tick",
       {{0, 1000, u"A."_s, u""_s}, {1000, 2000, u"B."_s, u""_s}, {5200, 6000, u"C."_s, u""_s}},
       u""_s},
      {"gap of 3001 ms after a tick",
       {{0, 1000, u"A."_s, u""_s}, {1000, 2000, u"B."_s, u""_s}, {5201, 6000, u"C."_s, u""_s}},
       u"SeekTo:4201"_s},
  };
  // The cases show the rule. A jump happens when the next line starts more than 3000 ms after the
  // tick position, and it lands 1000 ms before that line. For example, 3201 - 200 = 3001 gives a
  // seek to 2201, while 3200 - 200 = 3000 gives none.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(c.lines);
    rig.Open();
    ASSERT_TRUE(rig.router.run(kCmdJumpPlay));
    const size_t before = rig.player.calls.size();
    // 2400 ms covers the ticks at 200 and at 2200, the two positions the cases are built around.
    rig.Run(2400);
    std::vector<QString> seeks;
    for (const QString& call : rig.CallsSince(before))
      if (call.startsWith(u"SeekTo"_s)) seeks.push_back(call);
    EXPECT_EQ(seeks, c.seek.isEmpty() ? std::vector<QString>{} : std::vector<QString>{c.seek});
  }
}

TEST(SentenceLoopTest, SkipLinesWithoutNewWordsSeeksToTheNextOneOrEnds) {
  const struct {
    const char* name;
    std::vector<bool> flags;
    int runMs;  // where the jump mode is chosen
    QString expected;
    QString notice;
  } cases[] = {
      {"a later line has new words", {false, false, true}, 1000, u"SeekTo:3200"_s, u""_s},
      {"the line under way has new words", {true}, 1000, u""_s, u""_s},
      {"no later line has new words", {true, false, false}, 2400, u"Pause"_s, u"N3 播放结束 3"_s},
      {"the lesson has no new words", {false, false, false}, 1000, u""_s, u"N3 这一课没有生词，按顺序播放。 5"_s},
      {"the words are not analysed yet", {}, 1000, u""_s, u""_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.Open();
    rig.loop.SetNewWordFlags(c.flags);
    rig.Run(c.runMs);
    // Jump play is switched on, then skipping lines without new words is chosen. The next 200 ms
    // is one tick, in which the jump is decided.
    rig.router.run(kCmdJumpPlay);
    rig.router.run(kCmdSkipKnownLines);
    const size_t before = rig.player.calls.size();
    rig.Run(200);
    const std::vector<QString> calls = rig.CallsSince(before);
    EXPECT_EQ(calls, c.expected.isEmpty() ? std::vector<QString>{} : std::vector<QString>{c.expected});
    EXPECT_EQ(rig.Only(u"N"_s), c.notice.isEmpty() ? Log{} : Log{c.notice});
  }
}

TEST(SentenceLoopTest, ALessonWithoutNewWordsPlaysInOrderWhenSkippingLinesWithoutThem) {
  Rig rig;
  rig.Open();
  rig.loop.SetNewWordFlags({false, false, false});
  ASSERT_TRUE(rig.router.run(kCmdJumpPlay));
  // Observe is called after commands from the test too, so notices they post are logged before the
  // clock moves.
  rig.Observe();
  EXPECT_EQ(rig.Only(u"N"_s), Log{}) << "jumping over silence needs no new words";
  ASSERT_TRUE(rig.router.run(kCmdSkipKnownLines));
  rig.Observe();
  rig.Run(5000);
  EXPECT_EQ(rig.Only(u"LNP"_s), (Log{u"N3 这一课没有生词，按顺序播放。 5"_s, u"L0"_s, u"L1"_s, u"L2"_s}));
  EXPECT_EQ(rig.player.state, kPlayerPlaying);

  // Said again when the pupil chooses it again, and when the words are known
  // only after the choice.
  rig.router.run(kCmdJumpPlay);
  rig.router.run(kCmdJumpPlay);
  rig.Observe();
  rig.loop.SetNewWordFlags({});
  rig.loop.SetNewWordFlags({false, false, false});
  rig.Observe();
  EXPECT_EQ(rig.Only(u"N"_s), Log(3, u"N3 这一课没有生词，按顺序播放。 5"_s));
}

// --- Subtitle offset ----------------------------------------------------------------

TEST(SentenceLoopTest, TwoOffsetChangesRewriteTheSubtitleFilesOnceTwoSecondsAfterTheLast) {
  Rig rig;
  rig.Open();
  rig.Run(300);
  // The opening writes the subtitles with offset 0 within its first 300 ms. The player then uses
  // the first file, Both1.
  ASSERT_EQ(rig.subtitleWrites, std::vector<int>{0});  // written for the opened script
  EXPECT_EQ(rig.player.subtitleFile, u"Script/Both1.ass"_s);

  // Each "earlier" press moves the offset by 100 ms, shown on the ribbon at once. The write waits
  // until two seconds after the last press: 1990 ms after the second press nothing has been
  // written, and at 2000 one write with -200 follows.
  rig.router.run(kCmdOffsetEarlier);
  rig.Run(1500);
  rig.router.run(kCmdOffsetEarlier);
  rig.Run(1990);
  EXPECT_EQ(rig.subtitleWrites, std::vector<int>{0});
  rig.Run(10);
  EXPECT_EQ(rig.subtitleWrites, (std::vector<int>{0, -200}));
  EXPECT_EQ(rig.player.subtitleFile, u"Script/Both2.ass"_s);
  EXPECT_EQ(rig.ribbon, (std::vector<QString>{u"32934 -100"_s, u"32934 -200"_s}));

  // The offset box: a number replaces the offset; anything else is ignored.
  rig.router.runText(kCmdOffsetBox, u"abc"_s);
  rig.router.run(kCmdOffsetLater);
  rig.router.runText(kCmdOffsetBox, u"350"_s);
  rig.Run(2000);
  EXPECT_EQ(rig.subtitleWrites, (std::vector<int>{0, -200, 350}));
}

TEST(SentenceLoopTest, OffsetRefreshWithoutAScriptWritesNothing) {
  // With no lines the script does not load. No subtitle file is written, and no line tick runs.
  Rig rig(std::vector<Line>{});
  rig.Open();
  EXPECT_FALSE(rig.loop.scriptLoaded());
  rig.router.run(kCmdOffsetLater);
  rig.Run(3000);
  EXPECT_TRUE(rig.subtitleWrites.empty());
  EXPECT_EQ(rig.player.subtitleFile, u""_s);
  EXPECT_FALSE(rig.timers.isRunning(kTimerLessonTick));
}

TEST(SentenceLoopTest, OpeningResetsTheLessonAndAppliesVolumeAndSubtitleAfter300Ms) {
  Rig rig;
  rig.app.settings.lessonVolume = 80;
  // "慢速2" sets the rate 0.8 at once. The test then resets the fake to 1.0, as a new medium would,
  // to show that Open applies the kept rate again.
  rig.router.runText(kCmdSpeed, u"慢速2"_s);
  EXPECT_FLOAT_EQ(rig.player.rate, 0.8f);  // at once
  rig.player.rate = 1.0f;                  // as a player starts a new medium
  // The shifted offset is cleared by Open, so a new medium starts with offset 0.
  rig.loop.ShiftSubtitleOffset(500);
  rig.Open();
  EXPECT_EQ(rig.app.channel.TakeFrameCommand(), u"ResetAdjustInterval:"_s);
  EXPECT_EQ(rig.loop.subtitleOffset(), 0);
  EXPECT_EQ(rig.app.currentMediaPath, rig.mediaPath);
  EXPECT_FLOAT_EQ(rig.player.rate, 0.8f);  // the speed is kept for the next medium
  EXPECT_EQ(rig.view.text, u"Hello, Tom.\n你好，汤姆。\nHow are you?\n你好吗？\nI am fine.\n我很好。\n"_s);
  rig.Run(290);
  // The fake reports -1 until the volume is set. The volume arrives at 300 ms, turning the stored
  // 80 into 120 on the player.
  EXPECT_EQ(rig.player.volume, -1);
  rig.Run(10);
  EXPECT_EQ(rig.player.volume, 120);
  EXPECT_EQ(rig.player.subtitleFile, u"Script/Both1.ass"_s);
  // The line tick runs every 200 ms from the opening. At 300 ms the next tick is at 400, so it is
  // due in 200 - 300 % 200 = 100.
  EXPECT_EQ(rig.timers.dueIn(kTimerLessonTick), 200 - 300 % 200);
}

// --- Keyboard and the video ---------------------------------------------------------

TEST(SentenceLoopTest, KeysSeekPauseAndPlay) {
  // The cases show the rules. Left seeks back 10000 only when the position is above 10000, so
  // 10500 goes to 500. Right adds 10000. Up and Down go to the previous or next line's start, or
  // nowhere at the ends. Space toggles, and a stopped (5) or ended (6) player is played. None of
  // this happens while paused or stopped, except Space. Only Space reports the key as used.
  const int stopped = 5;
  const struct {
    const char* name;
    int key;
    int state;
    qint32 time;
    int line;
    QString call;  // empty: none
    bool consumed;
  } cases[] = {
      {"left at exactly 10 s", Qt::Key_Left, kPlayerPlaying, 10000, 1, u""_s, false},
      {"left at 10.5 s", Qt::Key_Left, kPlayerPlaying, 10500, 1, u"SeekTo:500"_s, false},
      {"left while paused", Qt::Key_Left, kPlayerPaused, 10500, 1, u""_s, false},
      {"right", Qt::Key_Right, kPlayerPlaying, 1500, 0, u"SeekTo:11500"_s, false},
      {"right while stopped", Qt::Key_Right, stopped, 1500, 0, u""_s, false},
      {"up", Qt::Key_Up, kPlayerPlaying, 3300, 2, u"SeekTo:2000"_s, false},
      {"up on line 0", Qt::Key_Up, kPlayerPlaying, 1500, 0, u""_s, false},
      {"down", Qt::Key_Down, kPlayerPlaying, 1500, 0, u"SeekTo:2000"_s, false},
      {"down on the last line", Qt::Key_Down, kPlayerPlaying, 3300, 2, u""_s, false},
      {"space while playing", Qt::Key_Space, kPlayerPlaying, 1500, 0, u"Pause"_s, true},
      {"space while paused", Qt::Key_Space, kPlayerPaused, 1500, 0, u"Play"_s, true},
      {"space while stopped", Qt::Key_Space, stopped, 1500, 0, u"Play"_s, true},
      {"space at the end", Qt::Key_Space, 6, 8000, 2, u"Play"_s, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    // The script and the medium are set directly, without OpenMedium, so player.calls holds
    // nothing but the key's call.
    rig.LoadScript();
    rig.app.currentMediaPath = rig.mediaPath;
    rig.player.state = c.state;
    rig.player.time = c.time;
    rig.app.playScript.currentLine = c.line;
    EXPECT_EQ(rig.loop.OnKeyPressed(c.key), c.consumed);
    EXPECT_EQ(rig.player.calls, c.call.isEmpty() ? std::vector<QString>{} : std::vector<QString>{c.call});
  }
}

TEST(SentenceLoopTest, EscapeCancelsTheExport) {
  Rig rig;
  int cancelled = 0;
  rig.loop.hooks.cancelExport = [&] { ++cancelled; };
  rig.loop.OnKeyPressed(Qt::Key_Escape);
  EXPECT_EQ(cancelled, 1);
}

TEST(SentenceLoopTest, AClickOnTheVideoTogglesPauseHalfASecondLater) {
  Rig rig;
  rig.Open();
  rig.Run(1000);
  // A click acts after 500 ms. It has not acted at 490 ms and has paused the player at 500.
  rig.loop.OnVideoClicked();
  rig.Run(490);
  EXPECT_EQ(rig.player.state, kPlayerPlaying);
  rig.Run(10);
  EXPECT_EQ(rig.player.state, kPlayerPaused);
  rig.loop.OnVideoClicked();
  rig.Run(500);
  EXPECT_EQ(rig.player.state, kPlayerPlaying);

  // A double click begins with a click; the double click takes it back.
  rig.loop.OnVideoClicked();
  rig.Run(100);
  // A double click within that half second cancels the waiting click, so the player keeps playing.
  rig.loop.OnVideoDoubleClicked();
  rig.Run(1000);
  EXPECT_EQ(rig.player.state, kPlayerPlaying) << "a double click does nothing";

  rig.router.run(kCmdPlayerStop);
  rig.loop.OnVideoClicked();
  // A click on a stopped lesson does not even start the delay timer.
  EXPECT_FALSE(rig.timers.isRunning(kTimerVideoClick));
}

// --- Paragraph repetition -----------------------------------------------------------

TEST(SentenceLoopTest, RepeatThreeTimesPlaysThePassageThreeTimesCountingDownThenRunsOn) {
  Rig rig(std::vector<Line>{{1000, 2000, u"Hello, Tom."_s, u"你好，汤姆。"_s},
                            {2000, 3200, u"How are you?"_s, u"你好吗？"_s},
                            {3200, 4000, u"I am fine."_s, u"我很好。"_s},
                            {4000, 5000, u"Thank you."_s, u"谢谢。"_s}});
  rig.Open();
  rig.Run(1500);
  rig.view.selection = rig.view.RangeOf(u"How are you?"_s, u"我很好。"_s);
  rig.log.clear();
  ASSERT_TRUE(rig.router.run(kCmdRepeatFirst));  // "复读3次"
  rig.Observe();
  EXPECT_TRUE(rig.loop.paragraphActive());
  EXPECT_TRUE(rig.router.isChecked(kCmdBeginRepeat));
  // While a passage repeats, the line tick runs every 300 ms instead of 200.
  EXPECT_EQ(rig.timers.dueIn(kTimerLessonTick), 300);
  rig.Run(12000);
  const QString counting = u"N3 正在复读，还要朗读%1次。 %2"_s;
  EXPECT_EQ(rig.Only(u"LN"_s),
            (Log{counting.arg(3).arg(100), u"L1"_s, u"L2"_s, counting.arg(2).arg(100), u"L1"_s, u"L2"_s,
                 counting.arg(1).arg(100), u"L1"_s, u"L2"_s, counting.arg(0).arg(0), u"L3"_s}));
  EXPECT_FALSE(rig.loop.paragraphActive());
  EXPECT_FALSE(rig.router.isChecked(kCmdBeginRepeat)) << "the button is released at the end";
  EXPECT_EQ(rig.player.state, kPlayerPlaying) << "playback runs on after the passage";
  rig.Run(int(rig.timers.dueIn(kTimerLessonTick)));
  EXPECT_EQ(rig.timers.dueIn(kTimerLessonTick), 200) << "the tick has its normal pace again";
  // The passage is marked once at the start and returned to its normal format once at the end.
  EXPECT_EQ(rig.view.Count(u"Mark "_s + test::RangeText(rig.view.selection)), 1);
  EXPECT_EQ(rig.view.Count(u"Normal "_s + test::RangeText(rig.view.selection)), 1);
}

TEST(SentenceLoopTest, TheChosenRepeatCountIsCheckedAndIsTheCountOfTheButton) {
  Rig rig;
  rig.Open();
  rig.Run(1500);
  // The second count, six, is checked before any choice. "开始复读" uses it, as
  // RepeatRefusalsAndCancelling shows.
  EXPECT_TRUE(rig.router.isChecked(kCmdRepeatFirst + 1)) << "复读6次 is the count before any choice";
  rig.view.selection = rig.view.RangeOf(u"How are you?"_s, u"你好吗？"_s);
  for (int id = kCmdRepeatFirst; id <= kCmdRepeatLast; ++id) {
    // Each count button starts a repetition with its own count from kParagraphRepeatCounts and
    // becomes the only one checked.
    const int count = kParagraphRepeatCounts[id - kCmdRepeatFirst];
    SCOPED_TRACE(count);
    ASSERT_TRUE(rig.router.run(id));
    EXPECT_EQ(rig.loop.paragraphRemaining(), count);
    for (int other = kCmdRepeatFirst; other <= kCmdRepeatLast; ++other)
      EXPECT_EQ(rig.router.isChecked(other), other == id) << other;
    // Pressing "开始复读" again toggles: it cancels, then starts with the chosen count. The third
    // press cancels once more before the next button is tried.
    rig.router.run(kCmdBeginRepeat);  // pressed while repeating: cancels
    EXPECT_FALSE(rig.loop.paragraphActive());
    rig.router.run(kCmdBeginRepeat);  // pressed again: the chosen count
    EXPECT_EQ(rig.loop.paragraphRemaining(), count);
    rig.router.run(kCmdBeginRepeat);
  }
}

TEST(SentenceLoopTest, RepeatRefusalsAndCancelling) {
  Rig rig;
  rig.Open();
  rig.Run(1500);

  // "开始复读" without a selection.
  rig.router.run(kCmdClickRead);
  // Without a selection, "开始复读" is refused with the notice asking for a selection. Afterwards
  // click-to-read is off.
  rig.router.run(kCmdBeginRepeat);
  rig.Observe();
  EXPECT_FALSE(rig.loop.clickReadOn());
  // A selection without English lines: refused, and line tracking goes on.
  rig.view.selection = rig.view.RangeOf(u"你好吗？"_s, u"你好吗？"_s);
  rig.router.run(kCmdRepeatFirst + 1);
  rig.Observe();
  EXPECT_EQ(rig.timers.dueIn(kTimerLessonTick), 200);
  EXPECT_FALSE(rig.loop.paragraphActive());

  // "开始复读" with a selection repeats six times; pressed again it cancels.
  rig.view.selection = rig.view.RangeOf(u"How"_s, u"you?"_s);
  rig.router.run(kCmdBeginRepeat);
  rig.Observe();
  EXPECT_EQ(rig.loop.paragraphRemaining(), 6);
  EXPECT_TRUE(rig.router.isChecked(kCmdBeginRepeat));
  rig.router.run(kCmdBeginRepeat);
  rig.Observe();
  EXPECT_FALSE(rig.loop.paragraphActive());
  EXPECT_EQ(rig.view.calls.back(), u"ClearLineWords"_s);

  // Switching click-to-read on cancels one too, keeping the line words.
  rig.router.run(kCmdRepeatLast);
  rig.Observe();
  rig.router.run(kCmdClickRead);
  rig.Observe();
  EXPECT_TRUE(rig.loop.clickReadOn());
  EXPECT_FALSE(rig.loop.paragraphActive());
  EXPECT_NE(rig.view.calls.back(), u"ClearLineWords"_s);

  const QString counting = u"N3 正在复读，还要朗读%1次。 100"_s;
  const QString how = u"N1 请先选择要复读的段落：在课文中用鼠标选中要复读的句子。 5"_s;
  // In order: two refusals, six plays started, a cancel, 100 plays started, and a cancel. Cancel
  // notices last 2 seconds.
  EXPECT_EQ(rig.Only(u"N"_s), (Log{how, how,
                                  counting.arg(6), u"N3 已取消复读。 2"_s, counting.arg(100), u"N3 已取消复读。 2"_s}));
}

// --- Stopping and going on ------------------------------------------------------------

TEST(SentenceLoopTest, AfterStopPlayIsOfferedAndGoesOnFromTheLineItStoppedOn) {
  Rig rig;
  rig.Open();
  rig.Run(2500);  // in "How are you?", line 1 from 2000
  ASSERT_TRUE(rig.router.run(kCmdPlayerStop));
  // A stopped lesson can still go on, so Pause stays enabled and shows as pressed while Stop is
  // disabled.
  EXPECT_FALSE(rig.router.isEnabled(kCmdPlayerStop));
  EXPECT_TRUE(rig.router.isEnabled(kCmdPlayerPause)) << "a stopped lesson can go on";
  EXPECT_TRUE(rig.router.isChecked(kCmdPlayerPause)) << "pressed while the lesson stands still";
  rig.log.clear();
  const size_t before = rig.player.calls.size();
  ASSERT_TRUE(rig.router.run(kCmdPlayerPause));
  EXPECT_EQ(rig.CallsSince(before), (std::vector<QString>{u"Play"_s, u"SeekTo:2000"_s}));
  EXPECT_EQ(rig.player.state, kPlayerPlaying);
  EXPECT_FALSE(rig.router.isChecked(kCmdPlayerPause));
  rig.Run(4000);
  EXPECT_EQ(rig.Only(u"L"_s), (Log{u"L1"_s, u"L2"_s}));

  // Played to its end, the lesson starts again from the beginning.
  rig.player.state = 6;
  rig.log.clear();
  const size_t ended = rig.player.calls.size();
  EXPECT_TRUE(rig.loop.OnKeyPressed(Qt::Key_Space));
  EXPECT_EQ(rig.CallsSince(ended), std::vector<QString>{u"Play"_s});
  rig.Run(4500);
  EXPECT_EQ(rig.Only(u"L"_s), (Log{u"L0"_s, u"L1"_s, u"L2"_s}));

  // Nothing open: nothing to go on with.
  Rig fresh;
  // Without an open medium, Pause is disabled. Space is still taken as used but sends nothing to
  // the player.
  fresh.player.state = 5;
  EXPECT_FALSE(fresh.router.isEnabled(kCmdPlayerPause));
  EXPECT_TRUE(fresh.loop.OnKeyPressed(Qt::Key_Space));
  EXPECT_EQ(fresh.player.calls, std::vector<QString>{});
}

// A stopped player has no position: playing on starts it again and takes it
// to the start of the line it stopped on ("重播" starts from the beginning).
// Nothing else the loop kept of that line (a repetition under way, a jump
// target, a passage) may act on the new run, and the pupil's toggles move
// nothing meanwhile.
TEST(SentenceLoopTest, AStoppedLessonStaysPutAndGoesOnFromItsLineInOrder) {
  const struct {
    const char* name;
    QString plays;
    bool passage;  // "复读3次" over the last two lines
    int resume;    // Space or "重播"
    std::vector<QString> calls;
    Log heard;
  } cases[] = {
      {"stopped while repeating the last line", u"3次"_s, false, Qt::Key_Space, {u"Play"_s, u"SeekTo:3200"_s},
       {u"L2"_s, u"L2"_s, u"L2"_s}},
      {"stopped while repeating the last passage", u"1次"_s, true, Qt::Key_Space, {u"Play"_s, u"SeekTo:2000"_s},
       {u"L1"_s, u"L2"_s}},
      {"replayed while repeating the last passage", u"1次"_s, true, kCmdPlayerReplay, {}, {u"L0"_s, u"L1"_s, u"L2"_s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.router.runText(kCmdPlaysPerSentence, c.plays);
    rig.Open();
    if (c.passage) {
      rig.Run(1500);
      rig.view.selection = rig.view.RangeOf(u"How are you?"_s, u"我很好。"_s);
      ASSERT_TRUE(rig.router.run(kCmdRepeatFirst));
      rig.Run(2700);  // in the second play
      ASSERT_TRUE(rig.loop.paragraphActive());
    } else {
      ASSERT_TRUE(rig.RunUntil([&] { return rig.loop.currentLine() == 2 && !rig.loop.trackingOn(); }));
      rig.Run(300);
    }
    if (c.resume == kCmdPlayerReplay) {
      rig.log.clear();
      ASSERT_TRUE(rig.router.run(kCmdPlayerReplay));
      EXPECT_FALSE(rig.loop.paragraphActive());
      EXPECT_FALSE(rig.router.isChecked(kCmdBeginRepeat));
      rig.Run(12000);
      EXPECT_EQ(rig.Only(u"L"_s), c.heard);
      continue;
    }
    ASSERT_TRUE(rig.router.run(kCmdPlayerStop));
    // Stopping resets the current line to 0 and ends any passage. The line to go on from is still
    // kept, as the later seek shows.
    EXPECT_EQ(rig.loop.currentLine(), 0);
    EXPECT_FALSE(rig.loop.paragraphActive());

    const size_t before = rig.player.calls.size();
    // Running the toggles twice puts each setting back where it was. Then only their effect on the
    // stopped player is tested.
    for (int twice = 0; twice < 2; ++twice) {
      rig.router.run(kCmdJumpPlay);
      rig.router.run(kCmdSkipKnownLines);
      rig.router.run(kCmdSkipSilence);
      rig.router.run(kCmdClickRead);
      rig.router.runText(kCmdPauseMode, u"句间不停顿"_s);
      rig.router.runText(kCmdPlaysPerSentence, c.plays);
      rig.Run(1000);
    }
    EXPECT_EQ(rig.CallsSince(before), std::vector<QString>{}) << "nothing moves a stopped player";

    rig.log.clear();
    EXPECT_TRUE(rig.loop.OnKeyPressed(Qt::Key_Space));
    // Going on replays the line from its start with its full count of plays (L2 three times). A
    // stopped passage plays its lines once, in order, without repeating.
    EXPECT_EQ(rig.CallsSince(before), c.calls);
    rig.Run(12000);
    EXPECT_EQ(rig.Only(u"L"_s), c.heard);
  }
}

// --- Click-to-read ------------------------------------------------------------------

TEST(SentenceLoopTest, ClickToReadPlaysTheClickedLineAlsoWhenStopped) {
  const int stopped = 5;
  const struct {
    const char* name;
    int state;
    std::vector<QString> calls;
    int stateAfter;  // once the line has played
  } cases[] = {
      {"stopped", stopped, {u"Play"_s, u"SeekTo:2000"_s}, kPlayerPaused},
      {"playing", kPlayerPlaying, {u"SeekTo:2000"_s}, kPlayerPaused},
      {"paused", kPlayerPaused, {u"Play"_s, u"SeekTo:2000"_s}, kPlayerPaused},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.Open();
    rig.Run(500);
    rig.router.run(kCmdClickRead);
    if (c.state == stopped) rig.router.run(kCmdPlayerStop);
    if (c.state == kPlayerPaused) rig.router.run(kCmdPlayerPause);
    const size_t before = rig.player.calls.size();
    rig.loop.OnLessonTextClicked(2);  // "How are you?", line 1
    // A playing player only seeks. A stopped or paused one gets Play first, then the seek to 2000.
    EXPECT_EQ(rig.CallsSince(before), c.calls);
    EXPECT_EQ(rig.view.calls.back(), u"Select How are you?"_s);
    rig.Run(1500);
    // Click-to-read pauses when the clicked line ends (3200), whatever the state before.
    EXPECT_EQ(rig.player.state, c.stateAfter);
    if (c.stateAfter == kPlayerPaused) {
      EXPECT_GE(rig.player.time, 3200);
    }
  }
}

// With click-to-read off, a click on a lesson standing still plays on from
// the clicked line; on a running lesson it is the start of a selection.
TEST(SentenceLoopTest, AClickOnAStoppedLessonPlaysOnFromTheClickedLine) {
  const struct {
    const char* name;
    bool stop;
    std::vector<QString> calls;
  } cases[] = {
      {"stopped", true, {u"Play"_s, u"SeekTo:2000"_s}},
      {"playing", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.Open();
    rig.Run(3500);
    if (c.stop) rig.router.run(kCmdPlayerStop);
    const size_t before = rig.player.calls.size();
    rig.log.clear();
    rig.loop.OnLessonTextClicked(2);  // "How are you?", line 1
    EXPECT_EQ(rig.CallsSince(before), c.calls);
    // On a running lesson the click calls nothing, so there is nothing more to check.
    if (!c.stop) continue;
    rig.Run(2500);
    EXPECT_EQ(rig.player.state, kPlayerPlaying) << "no pause at the line's end: click-to-read is off";
    EXPECT_EQ(rig.Only(u"L"_s), (Log{u"L1"_s, u"L2"_s}));
  }
}

TEST(SentenceLoopTest, ClickToReadFindsChineseLinesAndIgnoresBlankOnes) {
  Rig rig;
  rig.Open();
  rig.Run(500);
  rig.loop.OnLessonTextClicked(5);  // off: nothing
  // With click-to-read off, the last player call is still the Play from the opening.
  EXPECT_EQ(rig.player.calls.back(), u"Play"_s);
  rig.router.run(kCmdClickRead);
  rig.router.run(kCmdClickReadContinue);
  rig.loop.OnLessonTextClicked(5);  // "我很好。", line 2
  EXPECT_EQ(rig.player.calls.back(), u"SeekTo:3200"_s);
  EXPECT_FALSE(rig.timers.isRunning(kTimerClickReadEnd));  // continues after the line
  rig.loop.OnLessonTextClicked(6);  // below the last line
  rig.loop.OnLessonTextClicked(-1);
  rig.loop.OnLessonTextClickedAt(int(rig.view.text.size()) + 1);
  EXPECT_EQ(rig.player.calls.back(), u"SeekTo:3200"_s);
  // A click at a character finds the line it stands in.
  rig.loop.OnLessonTextClickedAt(int(rig.view.text.indexOf(u"are"_s)));
  EXPECT_EQ(rig.player.calls.back(), u"SeekTo:2000"_s);
}

TEST(SentenceLoopTest, ClickingTheRepeatingLineRestartsItsPlaysWithoutAnExtraOne) {
  Rig rig;
  rig.router.runText(kCmdPlaysPerSentence, u"2次"_s);
  rig.Open();
  rig.router.run(kCmdClickRead);
  rig.router.run(kCmdClickReadContinue);
  // Plays per sentence is 2, and "continue" means no pause after a clicked line.
  ASSERT_TRUE(rig.RunUntil([&] { return rig.loop.currentLine() == 1; }));
  rig.Run(800);  // in the first play of line 1
  rig.log.clear();
  rig.loop.OnLessonTextClicked(2);  // line 1 again
  rig.Run(5000);
  EXPECT_EQ(rig.Only(u"L"_s), (Log{u"L1"_s, u"L1"_s, u"L2"_s, u"L2"_s}));
}

// --- Lesson text, desktop text and line words ----------------------------------------

TEST(SentenceLoopTest, EachNewLineIsHighlightedShownOnTheDesktopAndInTheWordPanelOnce) {
  Rig rig;
  // Desktop subtitles are switched on for English only, so each line shows as its English text
  // plus a newline.
  rig.app.settings.desktopSubtitlesOn = 1;
  rig.app.settings.desktopSubtitleLanguages = u"Eng"_s;
  rig.Open();
  rig.Run(1600);  // eight ticks on line 0
  EXPECT_EQ(rig.app.channel.TakeDesktopText(), u"Hello, Tom.\n"_s);
  EXPECT_EQ(rig.view.Count(u"Highlight Hello, Tom."_s), 1);
  EXPECT_EQ(rig.view.Count(u"LineWords 0"_s), 1);
  rig.Run(200);
  // The desktop text is sent again on later ticks while the line stays current. The highlight and
  // the line words are not repeated.
  EXPECT_EQ(rig.app.channel.TakeDesktopText(), u"Hello, Tom.\n"_s);  // line 0 is refreshed while current
  rig.Run(600);
  EXPECT_EQ(rig.loop.currentLine(), 1);
  EXPECT_EQ(rig.app.channel.TakeDesktopText(), u"How are you?\n"_s);
  EXPECT_EQ(rig.view.Count(u"Highlight How are you?"_s), 1);
  EXPECT_EQ(rig.view.Count(u"LineWords 1"_s), 1);

  rig.app.settings.desktopSubtitlesOn = 0;
  rig.Run(1000);
  // With desktop subtitles off, nothing more is sent, and taking the text gives an empty string.
  EXPECT_EQ(rig.app.channel.TakeDesktopText(), u""_s);
}

TEST(SentenceLoopTest, TextModeCommandsRebuildTheTextAndHighlightTheCurrentLine) {
  Rig rig;
  rig.Open();
  rig.Run(2400);  // line 1
  const struct {
    int command;
    QString text;
    QString highlight;
  } cases[] = {
      {kCmdTextEnglish, u"Hello, Tom.\nHow are you?\nI am fine.\n"_s, u"Highlight How are you?"_s},
      {kCmdTextChinese, u"你好，汤姆。\n你好吗？\n我很好。\n"_s, u"Highlight 你好吗？"_s},
      {kCmdTextBilingual, u"Hello, Tom.\n你好，汤姆。\nHow are you?\n你好吗？\nI am fine.\n我很好。\n"_s,
       u"Highlight How are you?"_s},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(rig.router.run(c.command));
    EXPECT_TRUE(rig.router.isChecked(c.command));
    EXPECT_EQ(rig.view.text, c.text);
    EXPECT_EQ(rig.view.calls.back(), c.highlight);
  }
  // The last choice, bilingual, is stored as 1, and the three modes check one another out.
  EXPECT_EQ(rig.app.settings.textMode, 1);
  EXPECT_FALSE(rig.router.isChecked(kCmdTextChinese));
}

// --- Commands -----------------------------------------------------------------------

TEST(SentenceLoopTest, CommandsAreEnabledByScriptPlayerVoicesAndMedium) {
  // Before Open nothing is loaded, so the commands that need a script or a player are disabled.
  // Replay needs an open medium, and Save needs its hook.
  const int needScript[] = {kCmdPauseMode, kCmdJumpPlay, kCmdClickRead, kCmdBeginRepeat, kCmdRepeatFirst, kCmdRepeatLast};
  const int needPlayer[] = {kCmdPlayerStop, kCmdPlayerPause};
  const int always[] = {kCmdPlaysPerSentence, kCmdSpeed, kCmdSkipSilence, kCmdSkipKnownLines, kCmdClickReadPause,
                        kCmdClickReadContinue, kCmdOffsetEarlier, kCmdOffsetLater, kCmdOffsetBox,
                        kCmdTextBilingual, kCmdTextEnglish, kCmdTextChinese};
  Rig rig;
  for (int id : needScript) EXPECT_FALSE(rig.router.isEnabled(id)) << id;
  for (int id : needPlayer) EXPECT_FALSE(rig.router.isEnabled(id)) << id;
  for (int id : always) EXPECT_TRUE(rig.router.isEnabled(id)) << id;
  EXPECT_FALSE(rig.router.isEnabled(kCmdPlayerReplay));
  EXPECT_FALSE(rig.router.isEnabled(kCmdSaveUserSubtitles));  // no writer yet

  rig.Open();
  for (int id : needScript) EXPECT_TRUE(rig.router.isEnabled(id)) << id;
  for (int id : needPlayer) EXPECT_TRUE(rig.router.isEnabled(id)) << id;
  EXPECT_TRUE(rig.router.isEnabled(kCmdPlayerReplay));

  // "播放中文" needs the voices.
  EXPECT_TRUE(rig.router.isEnabled(kCmdSpeakChinese));
  // Whether speech is enabled is decided when asked, from app.VoicesReady.
  rig.app.VoicesReady = 0;
  EXPECT_FALSE(rig.router.isEnabled(kCmdSpeakChinese));
  CommandRouter withoutVoices;
  // A loop built without a speech engine keeps "播放中文" disabled, even with voices ready.
  SentenceLoop mute{rig.app, rig.player, rig.timers, rig.view};
  mute.Register(withoutVoices);
  rig.app.VoicesReady = 1;
  EXPECT_FALSE(withoutVoices.isEnabled(kCmdSpeakChinese));
}

TEST(SentenceLoopTest, ChoiceCommandsAreCheckedWhenTheirValueIsCurrent) {
  const struct {
    int command;
    std::vector<int> checked;
    std::vector<int> unchecked;
  } cases[] = {
      {kCmdSkipKnownLines, {kCmdSkipKnownLines}, {kCmdSkipSilence}},
      {kCmdSkipSilence, {kCmdSkipSilence}, {kCmdSkipKnownLines}},
      {kCmdClickReadContinue, {kCmdClickReadContinue}, {kCmdClickReadPause}},
      {kCmdClickReadPause, {kCmdClickReadPause}, {kCmdClickReadContinue}},
      {kCmdJumpPlay, {kCmdJumpPlay}, {}},
      {kCmdClickRead, {kCmdClickRead}, {}},
      {kCmdSpeakChinese, {kCmdSpeakChinese}, {}},
      {kCmdPlayerPause, {kCmdPlayerPause}, {}},
  };
  Rig rig;
  rig.Open();
  for (int id : {kCmdJumpPlay, kCmdClickRead, kCmdSpeakChinese, kCmdPlayerPause}) EXPECT_FALSE(rig.router.isChecked(id));
  for (const auto& c : cases) {
    ASSERT_TRUE(rig.router.run(c.command)) << c.command;
    for (int id : c.checked) EXPECT_TRUE(rig.router.isChecked(id)) << c.command << " checks " << id;
    for (int id : c.unchecked) EXPECT_FALSE(rig.router.isChecked(id)) << c.command << " unchecks " << id;
  }
  EXPECT_EQ(rig.app.settings.jumpPlay, 1);  // kept with the settings
}

TEST(SentenceLoopTest, SaveHandsTheOffsetToTheWriter) {
  Rig rig;
  std::vector<int> saved;
  rig.loop.hooks.saveUserSubtitles = [&](int offset) {
    saved.push_back(offset);
    return true;
  };
  rig.Open();
  rig.router.run(kCmdOffsetLater);
  ASSERT_TRUE(rig.router.run(kCmdSaveUserSubtitles));
  // One "later" press gives +100. Saving hands the writer the current offset.
  EXPECT_EQ(saved, std::vector<int>{100});
}

TEST(SentenceLoopTest, ReplayStartsAgainWithoutTheRepetitionOfTheLineThatWasPlaying) {
  Rig rig;
  rig.router.runText(kCmdPlaysPerSentence, u"3次"_s);
  rig.Open();
  rig.Run(2500);  // repeating line 1
  ASSERT_FALSE(rig.loop.trackingOn());
  rig.player.subtitleFile.clear();
  ASSERT_TRUE(rig.router.run(kCmdPlayerReplay));
  EXPECT_EQ(rig.player.openedPath, rig.mediaPath);
  EXPECT_EQ(rig.loop.currentLine(), 0);
  EXPECT_TRUE(rig.loop.trackingOn());
  EXPECT_FALSE(rig.timers.isRunning(kTimerSentenceRepeat));
  rig.log.clear();
  ASSERT_TRUE(rig.RunUntil([&] { return rig.loop.currentLine() == 1; }));
  EXPECT_EQ(rig.Only(u"L"_s), (Log{u"L0"_s, u"L0"_s, u"L0"_s}));  // line 0 three times, as on a first play
  // The file name still ends in 1, so the replay reuses the subtitle file already written instead
  // of writing it again.
  EXPECT_EQ(rig.player.subtitleFile, u"Script/Both1.ass"_s);
  EXPECT_EQ(rig.view.Count(u"Highlight Hello, Tom."_s), 2);

  QFile::remove(rig.mediaPath);
  // Replay depends on the medium file existing when asked.
  EXPECT_FALSE(rig.router.isEnabled(kCmdPlayerReplay));
}

}  // namespace
}  // namespace qm
