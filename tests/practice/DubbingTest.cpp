// Dubbing on a virtual clock: the pane's timers on a ManualTimerHost, fake
// players whose time runs while they play, the practice stop of the real
// frame logic, and a recorder fed by hand (or by the file input) that writes
// a real WAV file.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <memory>

#include "FakeAudioSystem.h"
#include "FakeMediaPlayer.h"
#include "FakeSentencePaneView.h"
#include "ManualTimerHost.h"
#include "QtPrinters.h"
#include "RecordingView.h"
#include "TestProgramFolder.h"
#include "TestWav.h"
#include "Waits.h"
#include "app/CZAZedIzApp.h"
#include "app/CommandRouter.h"
#include "audio/FileAudioInput.h"
#include "audio/WavFile.h"
#include "frame/FrameController.h"
#include "platform/TextCodec.h"
#include "practice/Dubbing.h"
#include "practice/SentencePane.h"

namespace qm {
namespace {

using namespace Qt::Literals::StringLiterals;

// The time of day when the run starts: 10:00:00.000.
constexpr qint64 kRunStart = 10LL * 3600 * 1000;

// The texts of the first three lines; SetSentences names any further line "Line N.".
const QStringList kSentences = {u"Good morning."_s, u"How are you?"_s, u"Sit down, please."_s};

// A real app, frame controller, sentence pane and Dubbing, with the pane's timers on virtual time.
// Advancing the timers fires the handler, which moves the fake players and then passes the timer
// to Dubbing.
class DubbingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lesson file sits under Chinese folder names. Full dubbing opens this path in the lesson
    // player.
    app.currentMediaPath = folder.write(u"我的资料库/第一课/lesson1.mp3"_s, "a lesson");
    SetSentences(3);
    // The voice player is the frame's pronunciation player; playback opens the recording in it.
    frame.players.pronunciation = &voice;
    pane.SetPlayer(&player);
    // The players move first, so Dubbing reads media times already advanced to the moment the
    // timer fires.
    timers.setHandler([this](int id) {
      MovePlayers();
      dubbing->OnTimer(id);
    });
    dubbing = std::make_unique<Dubbing>(app, pane, frame, Audio());
    // The clock reads kRunStart plus virtual time plus clockJump, so every mark is kRunStart plus
    // an offset, which Offset recovers.
    dubbing->timeOfDayMs = [this] { return int(kRunStart + timers.now() + clockJump); };
    dubbing->Register(router);
    view.onLineShown = [this](const QString& text) {
      // Countdown digits are skipped; only sentences are recorded, with the virtual time and the
      // lesson's position at that moment.
      if (!text.front().isDigit()) shown.append({text, timers.now(), player.time});
    };
  }

  // Called from SetUp while Dubbing is built; DubbingFileInputTest overrides it to record from a
  // file.
  virtual AudioSystem& Audio() { return fakeAudio; }

  // Sentence i starts at 2 s + 3 s × i and lasts 2 s.
  void SetSentences(int count) {
    ScriptSentences& s = app.playScript.sentences;
    // Clearing first means that calling SetSentences again, as the loop tests do, replaces the
    // lists instead of growing them; a count of 0 leaves them empty.
    s = {};
    for (int i = 0; i < count; ++i) {
      s.fgnSentences.append(kSentences.value(i, u"Line %1."_s.arg(i + 1)));
      s.chnSentences.append(u"第%1句。"_s.arg(i + 1));
      s.sentenceStarts.append(2000 + 3000 * i);
      s.sentenceEnds.append(4000 + 3000 * i);
    }
  }

  // The fake players' media time runs while they play.
  void MovePlayers() {
    const qint64 now = timers.now();
    for (test::FakeMediaPlayer* p : {&player, &voice})
      if (p->IsPlaying()) p->time += qint32(now - lastMove);
    lastMove = now;
    // With mediaLength 9500, a lesson that plays past 9500 is held there in the ended state.
    if (mediaLength > 0 && player.IsPlaying() && player.time >= mediaLength) {
      player.time = mediaLength;
      player.state = 6;  // ended
    }
  }

  // Buffers of sound from the microphone, as the device delivers them.
  void Speak(int buffers) {
    // An ASSERT in a void helper leaves only Speak, so the test goes on afterwards.
    ASSERT_NE(fakeAudio.last(), nullptr);
    for (int i = 0; i < buffers; ++i) fakeAudio.last()->Push(1000, -1000);
    // Mono 16-bit audio takes 2 bytes per frame, so the total is buffers × framesPerBuffer × 2;
    // the tests compare this with the WAV data size.
    spokenBytes += quint32(buffers * fakeAudio.last()->framesPerBuffer * 2);
  }

  // With no notice, the empty default Notice makes the text checks fail cleanly.
  Notice TakeNotice() { return app.channel.TakeNotice().value_or(Notice{}); }

  // A full dubbing of every line, to its end.
  void DubEveryLine() {
    ASSERT_TRUE(router.run(kCmdFullDubbing));
    Speak(3);
    // 20 s covers all three lines, the last of which ends at 10 s, together with their countdowns
    // and end marks.
    timers.advance(20000);
  }

  // Marks are times of day in decimal milliseconds; for example, "36083456" gives 83456.
  qint64 Offset(const QString& mark) const { return mark.toLongLong() - kRunStart; }

  struct Shown {
    QString text;
    qint64 at;          // virtual time
    qint32 mediaTime;  // where the lesson was then
  };

  // The frame reads the program folder when it is made.
  struct StartedApp {
    // Declared between app and frame, this member runs the startup step after app is built and
    // before FrameController is built, because members are built in declaration order.
    StartedApp(CZAZedIzApp& app, const QString& folder) { app.RunStartupDataStep(folder); }
  };

  // The declaration order matters: dubbing is declared last, so it is destroyed first, while the
  // pane, players and audio it uses still exist.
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
  test::FakeMediaPlayer voice;
  test::FakeAudioSystem fakeAudio;
  CommandRouter router;
  qint64 lastMove = 0;
  qint64 clockJump = 0;
  qint32 mediaLength = 0;  // the lesson ends there; 0: never
  quint32 spokenBytes = 0;
  QList<Shown> shown;
  std::unique_ptr<Dubbing> dubbing;
};

// The refusals: each tells the pupil why, and nothing starts.
struct Refusal {
  // Each refusal holds the command tried and the notice's text, kind and seconds expected in
  // return.
  const char* name;
  int command;
  const char* notice;
  int kind;
  int seconds;
};

class DubbingRefusalTest : public DubbingTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(DubbingRefusalTest, TellsWhyAndStartsNothing) {
  const Refusal& r = GetParam();
  const QString name = QString::fromUtf8(r.name);
  if (name == u"a task runs"_s) app.TaskIdle = 0;
  if (name == u"no sentences"_s) SetSentences(0);
  if (name == u"no microphone"_s) {
    // The microphone check is replaced by one that posts the notice itself and fails; the test
    // sees that notice come through unchanged.
    frame.checkMicrophone = [this] {
      app.channel.ShowNotice(1, u"请插入话筒，否则软件无法正常运行。"_s, 6);
      return false;
    };
  }
  // Starting from mode 0 lets the later check show that the refusal changed nothing.
  app.practiceMode = 0;
  EXPECT_TRUE(router.run(r.command));
  const Notice notice = TakeNotice();
  EXPECT_EQ(notice.text, QString::fromUtf8(r.notice));
  EXPECT_EQ(notice.kind, r.kind);
  EXPECT_EQ(notice.seconds, r.seconds);
  EXPECT_EQ(app.practiceMode, 0);
  // A refusal must not create an audio input, write to the view, or touch the lesson player.
  EXPECT_EQ(fakeAudio.made, 0);
  EXPECT_TRUE(view.sentence.isEmpty());
  EXPECT_TRUE(player.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(
    StartChecks, DubbingRefusalTest,
    ::testing::Values(Refusal{"a task runs", kCmdFullDubbing, "有任务在进行中", 1, 5},
                      Refusal{"no sentences", kCmdPartialDubbing, "没有可供练习的句子", 1, 3},
                      Refusal{"no microphone", kCmdFullDubbing, "请插入话筒，否则软件无法正常运行。", 1, 6},
                      Refusal{"nothing recorded", kCmdDubPlayback, "没有录音可以播放", 1, 3},
                      Refusal{"nothing to save", kCmdDubExport, "没有可以保存的音频", 1, 3}),
    [](const auto& info) {
      // gtest test names cannot contain spaces, so each space becomes an underscore.
      std::string name = info.param.name;
      for (char& c : name)
        if (c == ' ') c = '_';
      return name;
    });

TEST_F(DubbingTest, TheButtonsShowTheActivityAndTheButtonAgainSwitchesItOff) {
  struct State {
    bool partialChecked, fullChecked, pauseEnabled, pauseChecked, stopEnabled, playChecked;
  };
  const auto expect = [&](const char* when, State s) {
    SCOPED_TRACE(when);
    EXPECT_EQ(router.isChecked(kCmdPartialDubbing), s.partialChecked);
    EXPECT_EQ(router.isChecked(kCmdFullDubbing), s.fullChecked);
    EXPECT_EQ(router.isEnabled(kCmdDubPause), s.pauseEnabled);
    EXPECT_EQ(router.isChecked(kCmdDubPause), s.pauseChecked);
    EXPECT_EQ(router.isEnabled(kCmdDubStop), s.stopEnabled);
    EXPECT_EQ(router.isChecked(kCmdDubPlayback), s.playChecked);
    EXPECT_TRUE(router.isEnabled(kCmdDubExport));
    EXPECT_TRUE(router.isEnabled(kCmdPartialDubbing));
    EXPECT_TRUE(router.isEnabled(kCmdDubPlayback));
  };
  expect("idle", {false, false, false, false, false, false});
  ASSERT_TRUE(router.run(kCmdFullDubbing));
  EXPECT_EQ(app.practiceMode, kPracticeFullDubbing);
  EXPECT_FALSE(dubbing->practiceStartTime().isEmpty());
  expect("full dubbing", {false, true, true, false, true, false});
  ASSERT_TRUE(router.run(kCmdDubPause));
  expect("paused", {false, true, true, true, true, false});
  // Pressing Full Dubbing again while it runs, even while paused, switches it off. The mode goes
  // back to 0, the recording stops, and the view is cleared once.
  ASSERT_TRUE(router.run(kCmdFullDubbing));
  EXPECT_EQ(app.practiceMode, 0);
  EXPECT_FALSE(dubbing->DubRecording());
  EXPECT_EQ(view.cleared, 1);
  expect("switched off", {false, false, false, false, false, false});
  ASSERT_TRUE(router.run(kCmdPartialDubbing));
  expect("partial dubbing", {true, false, true, false, true, false});
}

TEST_F(DubbingTest, FullDubbingShowsEachLineAsItBeginsAndRecordsOneFile) {
  ASSERT_TRUE(router.run(kCmdFullDubbing));
  // Every line is listed, numbered, with a newline after each one.
  EXPECT_EQ(view.sentence, u"1. Good morning.\n2. How are you?\n3. Sit down, please.\n"_s);
  EXPECT_EQ(player.openedPath, app.currentMediaPath);
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_EQ(player.volume, 0);
  // The run number is the time of day at the start, which is kRunStart because virtual time is
  // still 0; it also names the WAV file.
  EXPECT_EQ(dubbing->DubRunNumber(), QString::number(kRunStart));
  const QString wav = app.paths.tempFolder + u"Audio/"_s + QString::number(kRunStart) + u".wav"_s;
  EXPECT_EQ(dubbing->DubRecordingPath(), wav);
  EXPECT_TRUE(dubbing->DubRecording());
  ASSERT_NE(fakeAudio.last(), nullptr);
  EXPECT_EQ(fakeAudio.last()->format.sampleRate, 16000);
  EXPECT_EQ(fakeAudio.last()->format.channels, 1);
  Speak(4);

  timers.advance(20000);

  // The pupil sees 3, 2 and 1, then the sentence, just as the line begins.
  EXPECT_EQ(view.lineShown, (QStringList{u"3"_s, u"2"_s, u"1"_s, kSentences[0], u"3"_s, u"2"_s, u"1"_s, kSentences[1],
                                         u"3"_s, u"2"_s, u"1"_s, kSentences[2]}));
  ASSERT_EQ(shown.size(), 3);
  // The first line is shown at 100 + 3 × 333 = 1099 ms, after three countdown steps. Each line
  // appears when the lesson stands 1 ms before that line's start.
  EXPECT_EQ(shown[0].at, 100 + 3 * 333);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(shown[k].mediaTime, app.playScript.sentences.sentenceStarts[k] - 1) << k;
  EXPECT_EQ(view.highlighted, (QStringList{u"1. Good morning."_s, u"2. How are you?"_s, u"3. Sit down, please."_s}));
  // The line turns green from left to right, the whole of it by its end.
  ASSERT_FALSE(view.progress.isEmpty());
  EXPECT_TRUE(std::is_sorted(view.progress.begin(), view.progress.begin() + 5));
  // Progress is counted in Cp936Length units, so reaching the last sentence's length means the
  // whole line is coloured.
  EXPECT_GE(view.progress.last(), Cp936Length(kSentences[2]));

  EXPECT_EQ(dubbing->RecordedLines(), (QStringList{u"0"_s, u"1"_s, u"2"_s}));
  ASSERT_EQ(dubbing->StartMarks().size(), 3);
  ASSERT_EQ(dubbing->EndMarks().size(), 3);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(Offset(dubbing->StartMarks()[k]), shown[k].at) << k;
    // A second after the line ended, which the 100 ms poll saw at most 100 ms late.
    const qint64 lineEnd = shown[k].at + 1 + 2000;
    EXPECT_GE(Offset(dubbing->EndMarks()[k]), lineEnd + 1000) << k;
    EXPECT_LT(Offset(dubbing->EndMarks()[k]), lineEnd + 1100) << k;
  }

  // Done: the recording is whole, the lesson waits at its start, and the
  // playback is asked for.
  const Notice notice = TakeNotice();
  EXPECT_EQ(notice.text, u"配音已经完成"_s);
  EXPECT_EQ(notice.kind, 3);
  EXPECT_FALSE(dubbing->DubRecording());
  EXPECT_TRUE(player.IsPaused());
  // At the end the lesson is sought back to 0 and paused.
  EXPECT_EQ(player.time, 0);
  const test::TestWav recording = test::ReadTestWav(wav);
  EXPECT_TRUE(recording.IsMonoPcm16(16000));
  // Every byte pushed through Speak must be in the file, and the file must hold nothing else.
  EXPECT_EQ(recording.dataSize, spokenBytes);
  EXPECT_EQ(QDir(app.paths.tempFolder + u"Audio"_s).entryList({u"*.wav"_s}).size(), 1);
  // Finishing posts the frame command that starts playback.
  EXPECT_EQ(app.channel.TakeFrameCommand(), u"PlayRecordSentence:"_s);
}

TEST_F(DubbingTest, APausedRunHoldsItsCountdownAndItsLesson) {
  ASSERT_TRUE(router.run(kCmdFullDubbing));
  timers.advance(500);  // "3" and "2" are shown
  ASSERT_TRUE(router.run(kCmdDubPause));
  EXPECT_TRUE(player.IsPaused());
  const qint32 heldAt = player.time;
  // While paused, 3 s pass with no further countdown step and with the lesson's time held.
  timers.advance(3000);
  EXPECT_EQ(view.lineShown, (QStringList{u"3"_s, u"2"_s}));
  EXPECT_EQ(player.time, heldAt);
  ASSERT_TRUE(router.run(kCmdDubPause));
  EXPECT_TRUE(player.IsPlaying());
  // After the resume, 700 ms is enough for "1" and the sentence to appear, so the countdown
  // carries on from where it stopped instead of starting over.
  timers.advance(700);
  EXPECT_EQ(view.lineShown, (QStringList{u"3"_s, u"2"_s, u"1"_s, kSentences[0]}));
}

TEST_F(DubbingTest, ALineWithoutLengthStopsFullDubbingThere) {
  app.playScript.sentences.sentenceEnds[1] = app.playScript.sentences.sentenceStarts[1];
  ASSERT_TRUE(router.run(kCmdFullDubbing));
  timers.advance(20000);
  const Notice notice = TakeNotice();
  EXPECT_EQ(notice.text, u"字幕时间轴错误"_s);
  EXPECT_EQ(notice.kind, 1);
  EXPECT_EQ(notice.seconds, 3);
  EXPECT_EQ(dubbing->RecordedLines(), QStringList{u"0"_s});
  EXPECT_EQ(app.practiceMode, kPracticeFullDubbing);
  EXPECT_TRUE(dubbing->DubRecording());
  EXPECT_TRUE(app.channel.TakeFrameCommand().isEmpty());
}

TEST_F(DubbingTest, ALineThatRunsPastTheEndOfTheLessonEndsWithIt) {
  // The last line ends at 12 s but the lesson ends at 9.5 s, so the lesson's time never reaches
  // the line's end, yet the run still finishes with three end marks.
  app.playScript.sentences.sentenceEnds[2] = 12000;
  mediaLength = 9500;
  DubEveryLine();
  EXPECT_EQ(TakeNotice().text, u"配音已经完成"_s);
  EXPECT_EQ(dubbing->RecordedLines(), (QStringList{u"0"_s, u"1"_s, u"2"_s}));
  EXPECT_EQ(dubbing->EndMarks().size(), 3);

  // Dubbed again on its own, the line starts the ended lesson again.
  SetSentences(3);
  app.playScript.sentences.sentenceEnds[2] = 12000;
  ASSERT_TRUE(router.run(kCmdPartialDubbing));
  // With nothing picked, 9 s of partial dubbing plays the lesson to its held end.
  timers.advance(9000);
  ASSERT_EQ(player.state, 6);
  dubbing->OnSentenceBoxPressed(u"3. Sit down, please."_s);
  EXPECT_TRUE(player.IsPlaying());
  timers.advance(5000);
  EXPECT_EQ(dubbing->RecordedLines(), QStringList{u"2"_s});
  EXPECT_EQ(dubbing->EndMarks().size(), 1);
}

TEST_F(DubbingTest, PlaybackSeeksTheRecordingToEachLineInStepWithTheLesson) {
  DubEveryLine();
  ASSERT_EQ(app.channel.TakeFrameCommand(), u"PlayRecordSentence:"_s);
  view.highlighted.clear();
  player.calls.clear();
  // The frame runs 播放 for the posted command.
  ASSERT_TRUE(frame.frameCommands.dispatch(u"PlayRecordSentence:"_s));
  EXPECT_EQ(app.practiceMode, kPracticeDubPlayback);
  EXPECT_TRUE(router.isChecked(kCmdDubPlayback));
  EXPECT_EQ(voice.openedPath, dubbing->DubRecordingPath());
  EXPECT_TRUE(voice.IsPlaying());
  EXPECT_EQ(voice.volume, 100);
  EXPECT_EQ(player.volume, 0);
  EXPECT_GE(view.scrolledToTop, 1);

  timers.advance(20000);

  std::vector<QString> voiceSeeks, lessonSeeks;
  for (const QString& call : voice.calls)
    if (call.startsWith(u"SeekTo:"_s)) voiceSeeks.push_back(call);
  for (const QString& call : player.calls)
    if (call.startsWith(u"SeekTo:"_s)) lessonSeeks.push_back(call);
  std::vector<QString> expectedVoice, expectedLesson;
  // The recording is sought to each line's start mark, as an offset from the start of the run, and
  // the lesson is sought to each line's start in the script.
  for (int k = 0; k < 3; ++k) {
    expectedVoice.push_back(u"SeekTo:%1"_s.arg(Offset(dubbing->StartMarks()[k])));
    expectedLesson.push_back(u"SeekTo:%1"_s.arg(app.playScript.sentences.sentenceStarts[k]));
  }
  EXPECT_EQ(voiceSeeks, expectedVoice);
  EXPECT_EQ(lessonSeeks, expectedLesson);
  EXPECT_EQ(view.highlighted, (QStringList{u"1. Good morning."_s, u"2. How are you?"_s, u"3. Sit down, please."_s}));
  const Notice notice = TakeNotice();
  EXPECT_EQ(notice.text, u"播放已经完成"_s);
  EXPECT_EQ(notice.kind, 3);
  EXPECT_TRUE(player.IsPaused());

  // 播放 again ends it.
  ASSERT_TRUE(router.run(kCmdDubPlayback));
  EXPECT_EQ(app.practiceMode, 0);
  EXPECT_TRUE(voice.IsPaused());
}

// The last line runs past the end of the lesson, and the lesson's player
// may stand in any state when 播放 starts: paused (as the dubbing left it),
// ended, stopped, or never started on this page. Every line is heard and
// the playback finishes instead of waiting for a time that never comes.
TEST_F(DubbingTest, ThePlaybackFinishesWhateverStateTheLessonStandsIn) {
  const struct {
    const char* name;
    int state;
  } cases[] = {{"paused", kPlayerPaused}, {"ended", kPlayerEnded}, {"stopped", 5}, {"never started", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetSentences(3);
    app.playScript.sentences.sentenceEnds[2] = 12000;
    mediaLength = 9500;
    DubEveryLine();
    ASSERT_EQ(dubbing->EndMarks().size(), 3);
    // The leftover frame command and every notice from the dubbing are cleared, so the first
    // notice taken afterwards is the playback's.
    app.channel.TakeFrameCommand();
    while (app.channel.TakeNotice()) {
    }
    // The lesson player is put into the case's state just before playback starts.
    player.state = c.state;
    view.highlighted.clear();
    ASSERT_TRUE(router.run(kCmdDubPlayback));
    timers.advance(30000);
    EXPECT_EQ(view.highlighted, (QStringList{u"1. Good morning."_s, u"2. How are you?"_s, u"3. Sit down, please."_s}));
    EXPECT_EQ(TakeNotice().text, u"播放已经完成"_s);
    ASSERT_TRUE(router.run(kCmdDubPlayback));
    EXPECT_EQ(app.practiceMode, 0);
  }
}

// The number before the first ". " gives the index minus one, and 1 to 1000 are accepted; for
// example, "12. Good morning." gives 11. Zero, 1001, a missing number, no full stop, an empty
// line, or text before the number ("Mr. 12.") give -1.
TEST(DubbingRules, PickedSentenceIndex) {
  const struct {
    QString line;
    int expected;
  } cases[] = {
      {u"12. Good morning."_s, 11}, {u"1. Hello."_s, 0},        {u"1000. Last."_s, 999}, {u"1001. Too far."_s, -1},
      {u"0. Nothing."_s, -1},       {u"Good morning."_s, -1},   {u"No full stop"_s, -1}, {u""_s, -1},
      {u". Hello."_s, -1},          {u"Mr. 12. Smith"_s, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(PickedSentenceIndex(c.line), c.expected) << c.line.toStdString();
}

TEST_F(DubbingTest, PartialDubbingTakesTheClickedLine) {
  SetSentences(12);
  // Partial dubbing plays the lesson but shows no line until the pupil picks one.
  ASSERT_TRUE(router.run(kCmdPartialDubbing));
  EXPECT_TRUE(player.IsPlaying());
  timers.advance(1000);
  EXPECT_TRUE(view.lineShown.isEmpty());  // no line until the pupil picks one

  // Presses that pick nothing.
  for (const QString& line : {u"Good morning."_s, u""_s, u"13. Beyond the list."_s, u"0. Nothing."_s}) {
    dubbing->OnSentenceBoxPressed(line);
    EXPECT_FALSE(timers.isRunning(kTimerPartCountdown)) << line.toStdString();
  }
  EXPECT_TRUE(view.highlighted.isEmpty());

  player.calls.clear();
  dubbing->OnSentenceBoxPressed(u"12. Line 12."_s);
  EXPECT_EQ(pane.PracticeIndex, 11);
  EXPECT_EQ(view.highlighted, QStringList{u"12. Line 12."_s});
  // The lesson is sought 1 s before the line: 2000 + 3000 × 11 - 1000 = 34000.
  EXPECT_EQ(player.calls, std::vector<QString>{u"SeekTo:%1"_s.arg(2000 + 3000 * 11 - 1000)});
  // The first countdown step, "3", appears at once when the line is pressed.
  EXPECT_EQ(view.lineShown, QStringList{u"3"_s});
  timers.advance(4500);  // countdown, the line, its end mark
  EXPECT_EQ(view.lineShown, (QStringList{u"3"_s, u"2"_s, u"1"_s, u"Line 12."_s}));
  EXPECT_TRUE(player.IsPaused());  // the line ended: the lesson waits for the next pick
  EXPECT_EQ(dubbing->RecordedLines(), QStringList{u"11"_s});
  EXPECT_EQ(dubbing->EndMarks().size(), 1);

  // Outside partial dubbing a press picks nothing.
  ASSERT_TRUE(router.run(kCmdDubStop));
  dubbing->OnSentenceBoxPressed(u"1. Good morning."_s);
  EXPECT_FALSE(timers.isRunning(kTimerPartCountdown));
}

TEST_F(DubbingTest, PartialDubbingPlaysBackTheLinesInTheOrderTheyWereDubbed) {
  ASSERT_TRUE(router.run(kCmdPartialDubbing));
  // The same line may be dubbed twice; lines are recorded in the order they were pressed,
  // duplicates included.
  for (const QString& line : {u"3. Sit down, please."_s, u"3. Sit down, please."_s, u"1. Good morning."_s}) {
    dubbing->OnSentenceBoxPressed(line);
    timers.advance(4500);  // countdown, the line, its end mark
  }
  EXPECT_EQ(dubbing->RecordedLines(), (QStringList{u"2"_s, u"2"_s, u"0"_s}));
  EXPECT_EQ(dubbing->EndMarks().size(), 3);

  view.highlighted.clear();
  voice.calls.clear();
  ASSERT_TRUE(router.run(kCmdDubPlayback));
  // Starting playback stops the recording.
  EXPECT_FALSE(dubbing->DubRecording());
  timers.advance(20000);
  EXPECT_EQ(view.highlighted, (QStringList{u"3. Sit down, please."_s, u"3. Sit down, please."_s, u"1. Good morning."_s}));
  std::vector<QString> voiceSeeks;
  for (const QString& call : voice.calls)
    if (call.startsWith(u"SeekTo:"_s)) voiceSeeks.push_back(call);
  ASSERT_EQ(voiceSeeks.size(), 3u);
  // The recording is sought to the marks in the order the lines were dubbed, not in script order.
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(voiceSeeks[size_t(k)], u"SeekTo:%1"_s.arg(Offset(dubbing->StartMarks()[k]))) << k;
}

TEST_F(DubbingTest, StopDuringTheCountdownAddsNothingAndLeavesAWholeFile) {
  ASSERT_TRUE(router.run(kCmdPartialDubbing));
  // Sound spoken before any line is picked still goes into the file.
  Speak(2);
  dubbing->OnSentenceBoxPressed(u"2. How are you?"_s);
  // Stopping 400 ms into the countdown leaves only "3" and "2" shown and no marks.
  timers.advance(400);
  ASSERT_TRUE(router.run(kCmdDubStop));
  EXPECT_EQ(app.practiceMode, 0);
  // Five more seconds bring no further countdown step, so the stop halted the countdown timers.
  timers.advance(5000);
  EXPECT_EQ(view.lineShown, (QStringList{u"3"_s, u"2"_s}));
  EXPECT_TRUE(dubbing->RecordedLines().isEmpty());
  EXPECT_TRUE(dubbing->StartMarks().isEmpty());
  EXPECT_FALSE(dubbing->DubRecording());
  const test::TestWav recording = test::ReadTestWav(dubbing->DubRecordingPath());
  EXPECT_TRUE(recording.IsMonoPcm16(16000));
  EXPECT_EQ(recording.dataSize, spokenBytes);
  EXPECT_FALSE(player.IsPlaying());
}

TEST_F(DubbingTest, ExportWritesTheLrcAndThePlayerPageAndConvertsTheRecording) {
  // The page template sits at htmlForMedia, with placeholders for the title, the media name, the
  // LRC array and the event array, which the export fills in.
  folder.write(QDir(folder.path()).relativeFilePath(app.paths.htmlForMedia),
               "<title>tempHtmlTitle</title>\n<audio src=\"TempMediaFileName\"></audio>\nTempLrcScriptArr\n"
               "TempScriptEventArr\n");
  ASSERT_TRUE(router.run(kCmdPartialDubbing));
  Speak(2);
  // The pupil waits a while, then dubs the first line: it is shown 1 minute
  // 23.456 seconds after the run began.
  timers.advance(83456 - 999);
  dubbing->OnSentenceBoxPressed(u"1. Good morning."_s);
  timers.advance(4500);
  ASSERT_EQ(dubbing->StartMarks().size(), 1);
  ASSERT_EQ(Offset(dubbing->StartMarks()[0]), 83456);
  EXPECT_TRUE(dubbing->DubRecording());

  QString proposedName, proposedFolder, opened;
  QStringList converted;
  const QString mp3 = folder.file(u"导出/我的配音.mp3"_s);
  // These hooks replace the save dialog, the folder opening and the MP3 conversion; the chosen
  // path lies in a subfolder of the program folder.
  dubbing->chooseMp3Path = [&](const QString& name, const QString& where) {
    proposedName = name;
    proposedFolder = where;
    return mp3;
  };
  dubbing->openFolder = [&](const QString& where) { opened = where; };
  dubbing->startMp3Conversion = [&](const QString& wav, const QString& out) {
    converted = {wav, out};
    // The converter reads a whole file.
    EXPECT_TRUE(test::ReadTestWav(wav).IsMonoPcm16(16000));
    return true;
  };
  ASSERT_TRUE(router.run(kCmdDubExport));
  EXPECT_FALSE(dubbing->DubRecording());
  // The proposed name is the run number and the proposed folder is the output folder, which export
  // creates if it is missing.
  EXPECT_EQ(proposedName, QString::number(kRunStart));
  EXPECT_EQ(proposedFolder, app.paths.outputFolder);
  EXPECT_TRUE(QFileInfo(app.paths.outputFolder).isDir());
  // The folder opened is the chosen MP3's folder, not the output folder.
  EXPECT_EQ(opened, folder.file(u"导出"_s));
  EXPECT_EQ(converted, (QStringList{dubbing->DubRecordingPath(), mp3}));

  QFile lrc(folder.file(u"导出/我的配音.lrc"_s));
  ASSERT_TRUE(lrc.open(QIODevice::ReadOnly));
  // The time is written as minutes:seconds.hundredths with the rest dropped (83456 ms gives
  // 01:23.45), followed by the foreign text and CRLF.
  EXPECT_EQ(lrc.readAll(), QByteArray("[01:23.45]Good morning.\r\n"));
  QFile page(folder.file(u"导出/我的配音.html"_s));
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(page.readAll());
  EXPECT_TRUE(html.contains(u"Good morning."_s)) << html.toStdString();
  EXPECT_TRUE(html.contains(u"第1句。"_s)) << html.toStdString();
  // The page's event times are whole seconds: 83456 ms gives 83.
  EXPECT_TRUE(html.contains(u"setTime(83)"_s)) << html.toStdString();
  // The title comes from the chosen MP3's base name.
  EXPECT_TRUE(html.contains(u"<title>我的配音</title>"_s)) << html.toStdString();
}

TEST_F(DubbingTest, AfterTheCommonStopTheRecordingStillExportsWithoutItsLists) {
  ASSERT_TRUE(router.run(kCmdPartialDubbing));
  dubbing->OnSentenceBoxPressed(u"1. Good morning."_s);
  timers.advance(4500);
  // The frame's common stop empties the line lists but keeps the recording file.
  frame.StopPractice();
  EXPECT_TRUE(dubbing->RecordedLines().isEmpty());
  ASSERT_TRUE(router.run(kCmdDubPlayback));
  EXPECT_EQ(TakeNotice().text, u"没有录音可以播放"_s);

  const QString mp3 = folder.file(u"out/run.mp3"_s);
  bool convertedIt = false;
  dubbing->chooseMp3Path = [&](const QString&, const QString&) { return mp3; };
  dubbing->startMp3Conversion = [&](const QString&, const QString&) { return convertedIt = true; };
  ASSERT_TRUE(router.run(kCmdDubExport));
  EXPECT_TRUE(convertedIt);
  // Without line lists no LRC file is written, and WriteDubLrc reports false.
  EXPECT_FALSE(QFileInfo::exists(folder.file(u"out/run.lrc"_s)));
  EXPECT_FALSE(dubbing->WriteDubLrc(mp3));
}

// However a dubbing ends, its recording is a whole WAV file with everything
// the pupil said.
enum class Ending { Stop, CommonStop, CategorySwitch, NextRun, ProgramExit, MicrophoneUnplugged };

std::string EndingName(const ::testing::TestParamInfo<Ending>& info) {
  static const char* const names[] = {"Stop",    "CommonStop",  "CategorySwitch",
                                      "NextRun", "ProgramExit", "MicrophoneUnplugged"};
  // The names are indexed by the enum's value, so their order must follow Ending.
  return names[int(info.param)];
}

class DubbingEndingTest : public DubbingTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(DubbingEndingTest, LeavesAWholeRecording) {
  ASSERT_TRUE(router.run(kCmdFullDubbing));
  const QString wav = dubbing->DubRecordingPath();
  Speak(3);
  // Only 50 ms have passed, so the run is still in its first countdown.
  timers.advance(50);
  switch (GetParam()) {
    case Ending::Stop:
      ASSERT_TRUE(router.run(kCmdDubStop));
      break;
    case Ending::CommonStop:
      frame.StopPractice();
      break;
    case Ending::CategorySwitch:
      ASSERT_TRUE(frame.SwitchCategory(u"学习"_s));
      break;
    // A new run starts another recording at a different path, and the old file must still be
    // whole.
    case Ending::NextRun:
      ASSERT_TRUE(router.run(kCmdPartialDubbing));
      EXPECT_NE(dubbing->DubRecordingPath(), wav);
      EXPECT_TRUE(dubbing->DubRecording());
      break;
    case Ending::ProgramExit:
      // Destroying Dubbing alone must leave the file complete.
      dubbing.reset();
      break;
    case Ending::MicrophoneUnplugged:
      // The lost input is noticed by the timers within the 500 ms advanced next.
      fakeAudio.last()->isLost = true;
      timers.advance(500);
      EXPECT_EQ(TakeNotice().text, u"话筒已断开，录音已停止。"_s);
      EXPECT_FALSE(dubbing->DubRecording());
      break;
  }
  // NextRun has a new recording running and ProgramExit has no Dubbing left, so both skip this
  // check.
  if (dubbing && GetParam() != Ending::NextRun) {
    EXPECT_FALSE(dubbing->DubRecording());
  }
  const test::TestWav recording = test::ReadTestWav(wav);
  EXPECT_TRUE(recording.IsMonoPcm16(16000));
  EXPECT_EQ(recording.dataSize, spokenBytes);
}

INSTANTIATE_TEST_SUITE_P(Endings, DubbingEndingTest,
                         ::testing::Values(Ending::Stop, Ending::CommonStop, Ending::CategorySwitch, Ending::NextRun,
                                           Ending::ProgramExit, Ending::MicrophoneUnplugged),
                         EndingName);

// The file input as the microphone: the pupil's voice, at its real pace,
// goes into the run's file as 16 kHz mono.
class DubbingFileInputTest : public DubbingTest {
 protected:
  AudioSystem& Audio() override {
    // The samples form a repeating ramp from -3000 to 2999, which is loud enough to pass the peak
    // check later.
    std::vector<qint16> voice(22050);  // half a second at 44.1 kHz
    for (size_t i = 0; i < voice.size(); ++i) voice[i] = qint16((int(i) * 37) % 6000 - 3000);
    const QByteArray samples(reinterpret_cast<const char*>(voice.data()), qsizetype(voice.size() * 2));
    // The WAV is 44.1 kHz mono; FileAudioSystem feeds it as if it were the microphone, and the run
    // stores it as 16 kHz mono.
    const QString path = folder.write(u"voice.wav"_s, WavHeader(44100, 1, quint32(samples.size())) + samples);
    fileAudio = std::make_unique<FileAudioSystem>(path);
    return *fileAudio;
  }
  std::unique_ptr<FileAudioSystem> fileAudio;
};

TEST_F(DubbingFileInputTest, AFullRunRecordsTheVoiceAsSixteenKilohertzMono) {
  ASSERT_TRUE(router.run(kCmdFullDubbing));
  const QString wav = dubbing->DubRecordingPath();
  // The input plays in real time: wait until the half second of voice is in.
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(wav).size() > 44 + 16000; }, test::kRealComponentWaitMs));
  timers.advance(20000);
  EXPECT_EQ(TakeNotice().text, u"配音已经完成"_s);
  EXPECT_EQ(dubbing->RecordedLines(), (QStringList{u"0"_s, u"1"_s, u"2"_s}));
  const test::TestWav recording = test::ReadTestWav(wav);
  EXPECT_TRUE(recording.IsMonoPcm16(16000));
  EXPECT_GE(recording.seconds(), 0.5);
  // A peak above 1000 shows that the voice arrived, not silence.
  EXPECT_GT(recording.peak(), 1000);
}

}  // namespace
}  // namespace qm
