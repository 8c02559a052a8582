// The main frame's logic on a virtual clock: the text channels, notices and
// status text, the start-up timers, the playback display and the status-bar
// sliders, the category switch, StopPractice and compact mode. The window is a
// view that records what it is told.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "FakeMediaPlayer.h"
#include "ManualTimerHost.h"
#include "QtPrinters.h"
#include "TestProgramFolder.h"
#include "app/CZAZedIzApp.h"
#include "frame/FrameController.h"
#include "frame/FrameTimers.h"
#include "frame/FrameView.h"
#include "RecordingView.h"

namespace qm {
namespace {

using namespace Qt::StringLiterals;
using test::FakeMediaPlayer;
using test::RecordingView;
using test::Rgb;

using Calls = std::vector<QString>;

// The app loads data from a temporary program folder with an output folder inside it. timers is a
// manual clock whose every expiry is routed to frame.OnTimer, and the six fake players are plugged
// into frame.players before any test starts the frame.
class FrameControllerTest : public ::testing::Test {
 protected:
  FrameControllerTest() {
    app.RunStartupDataStep(folder.path(), folder.path() + u"QMOutputFiles"_s);
    // Without this handler, advancing the manual clock would fire nothing in the frame.
    timers.setHandler([this](int id) { frame.OnTimer(id); });
    frame.players.lesson = &lesson;
    frame.players.sentencePractice = &sentencePractice;
    frame.players.pronunciation = &pronunciation;
    frame.players.second = &second;
    frame.players.wordListExamples = &wordListExamples;
    frame.players.authoring = &authoring;
  }

  // Runs the start-up timers to their end, lets the start-up notice go and
  // forgets what the view was told.
  void StartUp() {
    frame.Start();
    // Five seconds covers showing the frame, the second start-up step at 1001 ms and the display
    // time of the start-up notice, so each test begins with an empty call log.
    timers.advance(5000);
    view.calls.clear();
  }

  // One tick of the 100 ms timers.
  void Tick() { timers.advance(100); }

  test::TestProgramFolder folder;
  CZAZedIzApp app;
  ManualTimerHost timers;
  RecordingView view;
  FakeMediaPlayer lesson, sentencePractice, pronunciation, second, wordListExamples, authoring;
  FrameController frame{app, timers, view};
};

// --- Text commands -----------------------------------------------------------

TEST_F(FrameControllerTest, FrameCommandsRunByPrefixOrEqualityAndTheSlotIsAlwaysEmptied) {
  // Each text from FrameCommandTexts gets a logging handler, so the cases check matching alone.
  // Commands ending in a colon match as a prefix at the start of the slot, MainWindMaxsize must
  // equal the whole slot, and the slot is emptied on every tick whether or not anything ran.
  StartUp();
  std::vector<QString> ran;
  for (const QString& command : FrameCommandTexts())
    frame.frameCommands.setHandler(command, [&ran, command](const QString& posted) {
      // The handler records both the registered command and the full posted text, which shows that
      // the handler receives the whole slot, suffix included.
      ran.push_back(command + u" <- "_s + posted);
    });

  struct Case {
    QString posted;
    QString ran;  // empty: nothing runs
  };
  const Case cases[] = {
      {u"CombineHanZiPage:3"_s, u"CombineHanZiPage: <- CombineHanZiPage:3"_s},
      {u"CombineSentencePage:"_s, u"CombineSentencePage: <- CombineSentencePage:"_s},
      {u"MainWindMaxsize"_s, u"MainWindMaxsize <- MainWindMaxsize"_s},
      {u"MainWindMaxsize now"_s, QString()},     // must equal the slot
      {u"go CombineHanZiPage:3"_s, QString()},   // found later than at the start
      {u"CreateMarkedAssForMedia:/m/a.mp4"_s, u"CreateMarkedAssForMedia: <- CreateMarkedAssForMedia:/m/a.mp4"_s},
      {u"PlayRecordSentence:"_s, u"PlayRecordSentence: <- PlayRecordSentence:"_s},
      {u"NoSuchCommand:"_s, QString()},          // discarded silently
      {u"M"_s, QString()},                       // one byte: not even tested
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.posted.toStdString());
    ran.clear();
    // Each case posts once and then lets one 100 ms channel tick read the slot.
    app.channel.PostFrameCommand(c.posted);
    Tick();
    EXPECT_EQ(ran, c.ran.isEmpty() ? Calls{} : Calls{c.ran});
    EXPECT_EQ(app.channel.TakeFrameCommand(), QString()) << "the slot is empty after the tick";
  }
}

// The first handler posts a second command while it runs. The slot was already taken for this
// tick, so MainWindMaxsize stays posted and runs only on the next tick.
TEST_F(FrameControllerTest, ACommandPostedWhileOneRunsWaitsForTheNextTick) {
  StartUp();
  int maximised = 0;
  frame.frameCommands.setHandler(u"PlayRecordSentence:"_s, [this](const QString&) {
    app.channel.PostFrameCommand(u"MainWindMaxsize"_s);
  });
  frame.frameCommands.setHandler(u"MainWindMaxsize"_s, [&](const QString&) { ++maximised; });

  app.channel.PostFrameCommand(u"PlayRecordSentence:"_s);
  Tick();
  EXPECT_EQ(maximised, 0);
  Tick();
  EXPECT_EQ(maximised, 1);
}

TEST_F(FrameControllerTest, MaximiseCommandRestoresAndMaximisesTheFrame) {
  StartUp();
  app.channel.PostFrameCommand(u"MainWindMaxsize"_s);
  Tick();
  // The maximise command reaches the view as a single restore-and-maximise call.
  EXPECT_EQ(view.calls, Calls{u"RestoreAndMaximise"_s});
}

TEST_F(FrameControllerTest, ResetAdjustIntervalSetsTheOffsetBoxToZero) {
  StartUp();
  app.channel.PostFrameCommand(u"ResetAdjustInterval:"_s);
  Tick();
  // ResetAdjustInterval sets box 32934 to "0" and does nothing else.
  EXPECT_EQ(view.calls, Calls{u"SetComboText 32934 0"_s});
}

// --- Desktop text --------------------------------------------------------------

TEST_F(FrameControllerTest, DesktopTextIsShownWhenLongerThanOneByteAndSubtitlesAreOn) {
  StartUp();
  // Font size 60 is set so the value passed along with ShowDesktopText can be checked.
  app.settings.desktopSubtitleFontSize = 60;
  struct Case {
    QString text;
    int subtitlesOn;
    bool shown;
    QString leftInSlot;
  };
  // Text longer than one byte is shown when subtitles are on, which starts a 10 s expiry timer.
  // With subtitles off it is still taken from the slot. A one-byte text is never taken and is left
  // for the next writer.
  const Case cases[] = {
      {u"Hello 你好"_s, 1, true, QString()},
      {u"中"_s, 1, true, QString()},       // two bytes in the program's code page
      {u"ab"_s, 1, true, QString()},
      {u"中文"_s, 0, false, QString()},    // subtitles off: taken all the same
      {u"A"_s, 1, false, u"A"_s},          // one byte: never shown, stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    view.calls.clear();
    // The expiry timer is stopped between cases, so isRunning reflects only the current case.
    timers.stop(kTimerDesktopTextExpiry);
    app.settings.desktopSubtitlesOn = c.subtitlesOn;
    app.channel.SetDesktopText(c.text);
    Tick();
    EXPECT_EQ(view.starting(u"ShowDesktopText"_s),
              c.shown ? Calls{u"ShowDesktopText "_s + c.text + u" 60"_s} : Calls{});
    EXPECT_EQ(timers.isRunning(kTimerDesktopTextExpiry), c.shown);
    if (c.shown) {
      EXPECT_EQ(timers.dueIn(kTimerDesktopTextExpiry), 10000);
    }
    EXPECT_EQ(app.channel.TakeDesktopText(), c.leftInSlot);
  }
}

TEST_F(FrameControllerTest, DesktopTextIsClearedAfterTenSecondsOnceNoPlayerSpeaks) {
  StartUp();
  app.settings.desktopSubtitlesOn = 1;
  app.channel.SetDesktopText(u"Good morning"_s);
  Tick();
  // The pronunciation player is set playing after the tick, so the text is already on show when
  // the expiry timer runs.
  pronunciation.state = kPlayerPlaying;
  view.calls.clear();

  // Each 10 s expiry clears the text only when neither the pronunciation player nor the second
  // player is playing. A blocked expiry leaves the timer running for another 10 s.
  timers.advance(10000);
  EXPECT_TRUE(view.starting(u"ClearDesktopText"_s).empty()) << "the pronunciation player still plays";
  pronunciation.state = kPlayerPaused;
  second.state = kPlayerPlaying;
  timers.advance(10000);
  EXPECT_TRUE(view.starting(u"ClearDesktopText"_s).empty()) << "the second player still plays";
  // State 0 counts as not playing, so this third expiry clears the text once and stops the timer.
  second.state = 0;
  timers.advance(10000);
  EXPECT_EQ(view.starting(u"ClearDesktopText"_s).size(), 1u);
  EXPECT_FALSE(timers.isRunning(kTimerDesktopTextExpiry));
}

// --- Notices and status text ---------------------------------------------------------

TEST_F(FrameControllerTest, OfTwoNoticesWithinOneTickOnlyTheNewerIsShownForItsOwnSeconds) {
  StartUp();
  // Both notices land before a single tick, and the second overwrites the first in the channel.
  // Only "请注意" is shown, in kind 2's orange 0xFF9912, with the hide timer set to its own 5 s.
  app.channel.ShowNotice(1, u"出错了"_s, 2);
  app.channel.ShowNotice(2, u"请注意"_s, 5);
  Tick();
  EXPECT_EQ(view.starting(u"ShowNoticeWindow"_s), Calls{u"ShowNoticeWindow 请注意 #ff9912"_s});
  EXPECT_EQ(timers.dueIn(kTimerHideNotice), 5000);

  view.calls.clear();
  // Advancing 4999 ms and then 1 ms pins the hide to exactly 5000 ms after the notice is shown.
  timers.advance(4999);
  EXPECT_TRUE(view.starting(u"HideNoticeWindow"_s).empty());
  timers.advance(1);
  EXPECT_EQ(view.starting(u"HideNoticeWindow"_s).size(), 1u);
  EXPECT_FALSE(timers.isRunning(kTimerHideNotice)) << "the hide timer runs once";
}

TEST_F(FrameControllerTest, ANoticeArrivingWhileOneIsShownReplacesItAndRestartsTheHideTimer) {
  StartUp();
  app.channel.ShowNotice(3, u"第一条"_s, 3);
  Tick();
  timers.advance(1000);
  // The second notice arrives 1000 ms into the first one's 3 s. On the next tick it replaces it in
  // red, and the hide timer restarts at the new notice's 1 s instead of keeping the first notice's
  // remaining time.
  app.channel.ShowNotice(1, u"第二条"_s, 1);
  Tick();
  EXPECT_EQ(view.starting(u"ShowNoticeWindow"_s),
            (Calls{u"ShowNoticeWindow 第一条 #00cd00"_s, u"ShowNoticeWindow 第二条 #ff0000"_s}));
  EXPECT_EQ(timers.dueIn(kTimerHideNotice), 1000);
  // Only one hide is recorded across the next 3 s, so the first notice's countdown did not survive
  // the restart.
  timers.advance(3000);
  EXPECT_EQ(view.starting(u"HideNoticeWindow"_s).size(), 1u);
}

TEST_F(FrameControllerTest, ANoticeOfOneByteIsNeverShownAndStaysUntilOverwritten) {
  StartUp();
  // A one-byte notice is never shown. PeekNotice shows it still waiting in the channel until a
  // longer notice overwrites it.
  app.channel.ShowNotice(3, u"x"_s, 2);
  timers.advance(1000);
  EXPECT_TRUE(view.starting(u"ShowNoticeWindow"_s).empty());
  ASSERT_TRUE(app.channel.PeekNotice().has_value());
  EXPECT_EQ(app.channel.PeekNotice()->text, u"x"_s);

  // "ok" is two bytes, so it is shown in kind 3's green and taken from the channel.
  app.channel.ShowNotice(3, u"ok"_s, 2);  // two bytes are shown
  Tick();
  EXPECT_EQ(view.starting(u"ShowNoticeWindow"_s), Calls{u"ShowNoticeWindow ok #00cd00"_s});
  EXPECT_FALSE(app.channel.PeekNotice().has_value());
}

TEST(NoticeColour, KindOneIsRedKindTwoOrangeAndEveryOtherKindGreen) {
  struct Case {
    int kind;
    quint32 colour;
  };
  // Only kinds 1 and 2 have their own colours. Zero, negative and unknown kinds all fall back to
  // green.
  const Case cases[] = {{1, 0xFF0000}, {2, 0xFF9912}, {3, 0x00CD00}, {0, 0x00CD00}, {-1, 0x00CD00}, {9, 0x00CD00}};
  for (const Case& c : cases) EXPECT_EQ(NoticeColour(c.kind), c.colour) << c.kind;
}

TEST_F(FrameControllerTest, StatusTextGoesToTheLinePaneOnceAndTheSlotEmpties) {
  StartUp();
  app.channel.SetStatusText(u"第3行/共9行"_s);
  // The second tick adds nothing, because the first tick emptied the status slot.
  Tick();
  Tick();
  EXPECT_EQ(view.calls, Calls{u"SetLineCounterText 第3行/共9行"_s});
  EXPECT_EQ(app.channel.TakeStatusText(), QString());
}

// --- Texts of the status bar ------------------------------------------------------------

TEST(FormatMinSec, WritesMinutesAndSecondsWithTwoDigitsAtLeast) {
  struct Case {
    qint64 ms;
    QString text;
  };
  // Seconds are truncated (999 ms gives 00:00) and minutes are not capped at 59: 6000000 ms is
  // 100:00. The last case needs the 64-bit argument.
  const Case cases[] = {
      {0, u"00:00"_s},          {999, u"00:00"_s},         {59999, u"00:59"_s},
      {61000, u"01:01"_s},      {600000, u"10:00"_s},      {3599999, u"59:59"_s},
      {6000000, u"100:00"_s},   {6000000000LL, u"100000:00"_s},  // 64-bit input
  };
  for (const Case& c : cases) EXPECT_EQ(FormatMinSec(c.ms), c.text) << c.ms;
}

TEST(LineCounterText, CountsFromOneAndReadsZeroForAnEmptyScript) {
  struct Case {
    int lines;
    int current;
    QString text;
  };
  // The shown line is current + 1 out of lines. With an empty script both numbers read 0, whatever
  // the current index.
  const Case cases[] = {
      {0, 0, u"第0句/共0句"_s},
      {0, 5, u"第0句/共0句"_s},
      {12, 0, u"第1句/共12句"_s},
      {12, 11, u"第12句/共12句"_s},
  };
  for (const Case& c : cases) EXPECT_EQ(LineCounterText(c.lines, c.current), c.text) << c.lines << "/" << c.current;
}

// --- Start-up ---------------------------------------------------------------------------------

// From Start to the second start-up step: the frame shows at once (1 ms on
// the manual clock), the second step a second later.
constexpr int kUntilSecondStartup = 1001;

TEST_F(FrameControllerTest, StartRunsTheChannelTimersAndShowsTheFrameOnceTheEventLoopRuns) {
  // Start only arms timers: text channels and notices every 100 ms, and showing the frame after at
  // most 1 ms. The view hears nothing until the clock moves.
  frame.Start();
  EXPECT_EQ(timers.dueIn(kTimerTextChannels), 100);
  EXPECT_EQ(timers.dueIn(kTimerNotices), 100);
  EXPECT_LE(timers.dueIn(kTimerShowFrame), 1) << "at once (the manual clock's shortest wait is 1 ms)";
  EXPECT_FALSE(timers.isRunning(kTimerSecondStartup));
  EXPECT_TRUE(view.calls.empty()) << "shown from the event loop, not by Start";

  timers.advance(timers.dueIn(kTimerShowFrame));
  // The frame is shown maximised once. The second start-up step is then due 1000 ms later, and
  // AppMode and StartupDone stay 0 until that step runs.
  EXPECT_EQ(view.calls, Calls{u"ShowMaximised"_s});
  EXPECT_FALSE(timers.isRunning(kTimerShowFrame)) << "runs once";
  EXPECT_EQ(timers.dueIn(kTimerSecondStartup), 1000);
  EXPECT_EQ(app.AppMode, 0);
  EXPECT_EQ(app.StartupDone.load(), 0);

  timers.advance(999);
  EXPECT_EQ(view.calls, Calls{u"ShowMaximised"_s}) << "the second step waits a full second";
  timers.advance(1);
  EXPECT_FALSE(timers.isRunning(kTimerSecondStartup)) << "runs once";
  // Another 10 s later, ShowMaximised and ShowStatusBar are still recorded once each, so neither
  // start-up timer repeats.
  timers.advance(10000);
  EXPECT_EQ(view.starting(u"ShowMaximised"_s).size(), 1u);
  EXPECT_EQ(view.starting(u"ShowStatusBar"_s).size(), 1u);
  // The permanent timers keep running.
  for (int id : {kTimerTextChannels, kTimerNotices, kTimerPlaybackDisplay}) EXPECT_TRUE(timers.isRunning(id)) << id;
}

TEST_F(FrameControllerTest, TheSecondStartUpStepRunsItsStepsInOrder) {
  AppSettings& s = app.settings;
  s.lessonVolume = 67;
  s.wordReadTimes = 2;
  s.wordSpeedName = u"慢速1"_s;
  s.wordRate = 0.75;
  s.wordVolume = 40;
  s.exampleSpeedName = u"快速1"_s;
  s.exampleRate = 1.25;
  s.exampleVolume = 30;
  s.desktopSubtitleFontSize = 70;
  s.desktopSubtitleColour = 1219071;  // red 255, green 153, blue 18 as 0x00BBGGRR
  s.dictationPlays = 5;
  s.dictationIntervalMs = 3500;
  s.ribbonExpanded = 0;
  // The four hooks log into view.calls, so their places among the view calls are checked in one
  // ordered list.
  frame.createVoices = [this] { view.log(u"createVoices"_s); return true; };
  frame.createTaskDialog = [this] { view.log(u"createTaskDialog"_s); };
  frame.testInternet = [this] { view.log(u"testInternet"_s); return true; };
  frame.writeLauncher = [this] { view.log(u"writeLauncher"_s); };

  frame.Start();
  timers.advance(kUntilSecondStartup);

  // The start-up notice may already be on show; it is looked at below.
  Calls steps;
  // The start-up notice may fire within the same advance, so notice calls are filtered out before
  // the order is compared.
  std::copy_if(view.calls.begin(), view.calls.end(), std::back_inserter(steps),
               [](const QString& c) { return !c.startsWith(u"ShowNoticeWindow"_s); });
  // Counts are written with 次, and the dictation interval of 3500 ms is written as 3秒 with the
  // fraction dropped. The desktop windows get size 70 and #ff9912, converted from the stored
  // 1219071.
  const Calls expected = {
      u"ShowMaximised"_s,
      u"ShowStatusBar"_s,
      u"createVoices"_s,
      u"SetVolumeSlider 67"_s,
      u"SetComboText 32898 2次"_s,
      u"SetComboText 32901 慢速1"_s,
      u"SetComboText 32944 快速1"_s,
      u"SetComboText 32943 40"_s,
      u"SetComboText 32945 30"_s,
      u"SetComboText 32836 70"_s,
      u"SetComboText 32954 5次"_s,
      u"SetComboText 32953 3秒"_s,
      u"SetUpDesktopWindows 70 #ff9912"_s,
      u"createTaskDialog"_s,
      u"SetRibbonExpanded 0"_s,
      u"testInternet"_s,
      u"writeLauncher"_s,
      u"ApplyTheme"_s,
      u"ShowModePane 4"_s,
  };
  EXPECT_EQ(steps, expected);
  // Both hooks returned true, so both flags are 1. The step ends in mode 4 with the playback
  // display running every 300 ms.
  EXPECT_EQ(app.VoicesReady.load(), 1);
  EXPECT_EQ(app.InternetOnline.load(), 1);
  EXPECT_EQ(app.AppMode, 4);
  EXPECT_EQ(app.StartupDone.load(), 1);
  EXPECT_EQ(timers.dueIn(kTimerPlaybackDisplay), 300);

  // The players get the saved volumes and rates.
  EXPECT_EQ(lesson.volume, 100);  // 67 * 3 / 2
  // The sentence practice player gets the same lesson volume: 67 * 3 / 2 = 100 in integer
  // arithmetic.
  EXPECT_EQ(sentencePractice.volume, 100);
  EXPECT_EQ(pronunciation.volume, 40);
  EXPECT_FLOAT_EQ(pronunciation.rate, 0.75f);
  EXPECT_EQ(second.volume, 60);  // twice the example volume
  EXPECT_FLOAT_EQ(second.rate, 1.25f);
  EXPECT_EQ(wordListExamples.volume, 60);
  EXPECT_FLOAT_EQ(wordListExamples.rate, 1.25f);
  // The authoring player gets 200, which does not come from any setting set above.
  EXPECT_EQ(authoring.volume, 200);

  // The last step posts the start-up notice, shown within a tick for 3 s.
  timers.advance(100);
  EXPECT_EQ(view.starting(u"ShowNoticeWindow"_s), Calls{u"ShowNoticeWindow 软件启动完成 #00cd00"_s});
  // The hide timer is due between 2900 and 3000 ms, because up to one 100 ms tick may pass between
  // posting the notice and showing it.
  EXPECT_GE(timers.dueIn(kTimerHideNotice), 2900);
  EXPECT_LE(timers.dueIn(kTimerHideNotice), 3000);
}

// With empty speed names, the two speed boxes get no SetComboText call and keep their first text.
// The count box shows the other boxes are still set.
TEST_F(FrameControllerTest, SpeedsNeverChosenKeepTheBoxesInitialText) {
  // A first start: no speed names saved yet.
  app.settings.wordSpeedName.clear();
  app.settings.exampleSpeedName.clear();
  frame.Start();
  timers.advance(kUntilSecondStartup);
  for (const QString& call : view.calls) {
    EXPECT_FALSE(call.startsWith(u"SetComboText 32901"_s)) << call.toStdString();
    EXPECT_FALSE(call.startsWith(u"SetComboText 32944"_s)) << call.toStdString();
  }
  EXPECT_FALSE(view.starting(u"SetComboText 32898"_s).empty()) << "the other boxes are still shown";
}

TEST_F(FrameControllerTest, FailedVoicesAndNoConnectionLeaveTheirFlagsAtZero) {
  // 0x00336699 in 0x00BBGGRR form gives RGB #996633, which is the colour the desktop windows are
  // set up with.
  app.settings.desktopSubtitleColour = 0x00336699;  // blue 0x33, green 0x66, red 0x99
  app.settings.desktopSubtitleFontSize = 40;
  app.settings.ribbonExpanded = 1;
  frame.createVoices = [] { return false; };
  frame.testInternet = [] { return false; };
  // InternetOnline is set to 1 beforehand, so the test shows the failed check resets it to 0
  // rather than just leaving it alone.
  app.InternetOnline = 1;

  frame.Start();
  timers.advance(kUntilSecondStartup);
  EXPECT_EQ(app.VoicesReady.load(), 0);
  EXPECT_EQ(app.InternetOnline.load(), 0);
  EXPECT_EQ(view.starting(u"SetUpDesktopWindows"_s), Calls{u"SetUpDesktopWindows 40 #996633"_s});
  EXPECT_EQ(view.starting(u"SetRibbonExpanded"_s), Calls{u"SetRibbonExpanded 1"_s});
}

// --- Playback display and the status-bar sliders ---------------------------------------

TEST_F(FrameControllerTest, PlaybackDisplayFollowsThePlayingLesson) {
  StartUp();
  struct Case {
    int state;
    qint32 time;
    qint32 length;
    int lines;
    int currentLine;
    Calls shown;
  };
  // While the lesson plays with a length above 0, the progress value is time * 10000 / length in
  // 64 bits. For example, 61000 * 10000 / 125000 = 4880, and 1999999999 of 2000000000 gives 9999
  // and 33333:19. A negative time shows 0 and 00:00. Paused, stopped or zero-length lessons show
  // nothing.
  const Case cases[] = {
      {kPlayerPlaying, 61000, 125000, 12, 0,
       {u"SetProgress 4880 01:01/02:05"_s, u"SetLineCounterText 第1句/共12句"_s}},
      {kPlayerPlaying, 999, 125000, 0, 0, {u"SetProgress 79 00:00/02:05"_s, u"SetLineCounterText 第0句/共0句"_s}},
      {kPlayerPlaying, -1, 125000, 12, 11, {u"SetProgress 0 00:00/02:05"_s, u"SetLineCounterText 第12句/共12句"_s}},
      // position × 10000 needs 64 bits
      {kPlayerPlaying, 1999999999, 2000000000, 12, 3,
       {u"SetProgress 9999 33333:19/33333:20"_s, u"SetLineCounterText 第4句/共12句"_s}},
      {kPlayerPlaying, 5000, 0, 12, 0, {}},  // no length yet
      {kPlayerPaused, 5000, 125000, 12, 0, {}},
      {0, 5000, 125000, 12, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "state " << c.state << " at " << c.time << " of " << c.length);
    // The script is rebuilt with c.lines lines for each case, so the line counter gets its count
    // from playScript.
    app.playScript.ClearPlayScript();
    for (int i = 0; i < c.lines; ++i) {
      ScriptLine line;
      line.starttime = i * 1000;
      line.endtime = i * 1000 + 900;
      line.fgntxt = u"Line"_s;
      app.playScript.append(line);
    }
    app.playScript.currentLine = c.currentLine;
    lesson.state = c.state;
    lesson.time = c.time;
    lesson.length = c.length;
    view.calls.clear();
    // 300 ms is one period of the playback display timer.
    timers.advance(300);
    EXPECT_EQ(view.calls, c.shown);
  }
}

TEST_F(FrameControllerTest, ProgressSliderSeeksOrGoesBackToZeroWithoutALength) {
  struct Case {
    qint32 length;
    int position;
    Calls playerCalls;
    Calls viewCalls;
  };
  // The seek target is position * length / 10000 in 64 bits: 2500 of 200000 gives 50000, and 3333
  // of 2000000000 gives 666600000. With a length of 0 or less nothing seeks and the slider goes
  // back to 0.
  const Case cases[] = {
      {200000, 2500, {u"SeekTo:50000"_s}, {}},
      {200000, 0, {u"SeekTo:0"_s}, {}},
      {2000000000, 10000, {u"SeekTo:2000000000"_s}, {}},  // position × length needs 64 bits
      {2000000000, 3333, {u"SeekTo:666600000"_s}, {}},
      {0, 4000, {}, {u"SetProgressSlider 0"_s}},
      {-1, 4000, {}, {u"SetProgressSlider 0"_s}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.position << " of " << c.length);
    lesson.calls.clear();
    view.calls.clear();
    lesson.length = c.length;
    frame.OnProgressSliderMoved(c.position);
    EXPECT_EQ(lesson.calls, c.playerCalls);
    EXPECT_EQ(view.calls, c.viewCalls);
  }
}

TEST_F(FrameControllerTest, ProgressSliderWithoutALessonPlayerGoesBackToZero) {
  // With no lesson player at all, the slider also goes back to 0.
  frame.players.lesson = nullptr;
  frame.OnProgressSliderMoved(5000);
  EXPECT_EQ(view.calls, Calls{u"SetProgressSlider 0"_s});
}

TEST_F(FrameControllerTest, VolumeSliderSetsTheLessonVolumeOfBothLessonPlayers) {
  struct Case {
    int position;
    int volume;
  };
  // The slider position is stored as lessonVolume, and both lesson players get position * 3 / 2:
  // 67 gives 100, 100 gives 150, 1 gives 1.
  const Case cases[] = {{0, 0}, {1, 1}, {67, 100}, {100, 150}};
  for (const Case& c : cases) {
    frame.OnVolumeSliderMoved(c.position);
    EXPECT_EQ(app.settings.lessonVolume, c.position);
    EXPECT_EQ(lesson.volume, c.volume) << c.position;
    EXPECT_EQ(sentencePractice.volume, c.volume) << c.position;
  }
  // The other players keep theirs.
  for (const FakeMediaPlayer* p : {&pronunciation, &second, &wordListExamples, &authoring}) EXPECT_EQ(p->volume, -1);
}

// --- Category switch --------------------------------------------------------------------------

TEST_F(FrameControllerTest, CategorySwitchIsRefusedWhileATaskRunsOrTheVocabularyIsNotReady) {
  StartUp();
  struct Case {
    int taskIdle;
    int vocabReady;
  };
  // Either flag at 0 refuses the switch. SwitchCategory returns false, and even after a tick
  // nothing has stopped, changed mode or paused, and the view has heard nothing.
  const Case cases[] = {{0, 1}, {1, 0}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "TaskIdle " << c.taskIdle << " VocabReady " << c.vocabReady);
    int stopped = 0;
    frame.listeningOffSteps = {[&] { ++stopped; }};
    app.TaskIdle = c.taskIdle;
    app.VocabReady = c.vocabReady;
    app.practiceMode = 41;
    app.AppMode = 4;
    lesson.state = kPlayerPlaying;
    view.calls.clear();

    EXPECT_FALSE(frame.SwitchCategory(u"学习"_s));
    Tick();
    EXPECT_EQ(stopped, 0);
    EXPECT_EQ(app.practiceMode, 41);
    EXPECT_EQ(app.TaskIdle.load(), c.taskIdle);
    EXPECT_EQ(app.AppMode, 4);
    EXPECT_EQ(lesson.state, kPlayerPlaying);
    EXPECT_TRUE(view.calls.empty()) << view.calls.front().toStdString();
  }
}

TEST_F(FrameControllerTest, EachCategoryShowsItsPageAndPausesAPlayingLessonElsewhere) {
  StartUp();
  struct Case {
    QString category;
    int mode;  // 0: the page stays
  };
  // Category names are trimmed (" 测试 " gives 2). "配置" is accepted but keeps page 8. A playing
  // lesson is paused except when the lesson page 4 is chosen.
  const Case cases[] = {
      {u"选词语"_s, 5}, {u"学习"_s, 3}, {u"练习"_s, 1}, {u"口语"_s, 7},  {u"游戏"_s, 6},
      {u"测试"_s, 2},   {u"机器朗读"_s, 9}, {u" 测试 "_s, 2}, {u"配置"_s, 0}, {u"学课文"_s, 4},
  };
  std::vector<int> refreshed;
  // Modes 1 to 9 log their refresh, so each case can check that exactly its own page was
  // refreshed.
  for (int mode = 1; mode <= 9; ++mode) frame.modeShown[mode] = [&refreshed, mode] { refreshed.push_back(mode); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.category.toStdString());
    int stopped = 0;
    frame.listeningOffSteps = {[&] { ++stopped; }};
    refreshed.clear();
    app.AppMode = 8;
    lesson.state = kPlayerPlaying;
    view.calls.clear();

    EXPECT_TRUE(frame.SwitchCategory(c.category));
    // The listening-off steps run once for every accepted switch, including "配置".
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(app.AppMode, c.mode == 0 ? 8 : c.mode);
    EXPECT_EQ(view.starting(u"ShowModePane"_s),
              c.mode == 0 ? Calls{} : Calls{u"ShowModePane %1"_s.arg(c.mode)});
    EXPECT_EQ(refreshed, c.mode == 0 ? std::vector<int>{} : std::vector<int>{c.mode});
    EXPECT_EQ(lesson.state, c.mode == 4 ? kPlayerPlaying : kPlayerPaused);
    Tick();
    // After one tick the line counter shows the reset text, whichever category was chosen.
    EXPECT_EQ(view.starting(u"SetLineCounterText"_s), Calls{u"SetLineCounterText 第000行/共000行"_s});
  }
}

TEST_F(FrameControllerTest, ReturningToTheLessonsResumesAPausedLesson) {
  StartUp();
  lesson.state = kPlayerPlaying;
  ASSERT_TRUE(frame.SwitchCategory(u"游戏"_s));
  EXPECT_TRUE(lesson.IsPaused());
  ASSERT_TRUE(frame.SwitchCategory(u"学课文"_s));
  EXPECT_TRUE(lesson.IsPlaying());
  // Both transitions call Pause: the first pauses the playing lesson, and the second, made on
  // return to "学课文", resumes it.
  EXPECT_EQ(lesson.calls, (Calls{u"Pause"_s, u"Pause"_s}));

  // A stopped lesson is left alone.
  lesson.calls.clear();
  // State 5 is neither playing nor paused, so leaving the lessons and coming back issues no call.
  lesson.state = 5;
  ASSERT_TRUE(frame.SwitchCategory(u"游戏"_s));
  ASSERT_TRUE(frame.SwitchCategory(u"学课文"_s));
  EXPECT_TRUE(lesson.calls.empty());
}

TEST_F(FrameControllerTest, PracticePagesLoadTheLessonMediumAndPauseIt200MsLater) {
  StartUp();
  // The medium is written into the test folder so the current media path points at a real file.
  const QString medium = folder.write(u"我的资料库/lesson.mp3"_s, "ID3");
  struct Case {
    QString category;
    FakeMediaPlayer* loads;
  };
  // "学习" loads the word-list examples player and "口语" loads the sentence practice player. Each
  // opens and plays the medium, and a one-shot 200 ms timer then pauses it.
  const Case cases[] = {{u"学习"_s, &wordListExamples}, {u"口语"_s, &sentencePractice}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.category.toStdString());
    for (FakeMediaPlayer* p : {&wordListExamples, &sentencePractice}) {
      p->calls.clear();
      p->state = 0;
    }
    app.currentMediaPath = medium;
    ASSERT_TRUE(frame.SwitchCategory(c.category));
    EXPECT_EQ(c.loads->openedPath, medium);
    EXPECT_EQ(c.loads->calls, (Calls{u"Open"_s, u"Play"_s}));
    EXPECT_EQ(timers.dueIn(kTimerPausePracticePlayers), 200);
    timers.advance(199);
    EXPECT_TRUE(c.loads->IsPlaying());
    timers.advance(1);
    EXPECT_TRUE(c.loads->IsPaused());
    EXPECT_FALSE(timers.isRunning(kTimerPausePracticePlayers)) << "runs once";
    FakeMediaPlayer* other = c.loads == &wordListExamples ? &sentencePractice : &wordListExamples;
    EXPECT_TRUE(other->calls.empty());
  }
}

// Dubbing started at once after choosing 口语 plays the lesson itself; the
// page's pending pause must not stop it.
TEST_F(FrameControllerTest, APracticeStartedAtOnceKeepsThePlayerPlaying) {
  StartUp();
  app.currentMediaPath = folder.write(u"我的资料库/lesson.mp3"_s, "ID3");
  ASSERT_TRUE(frame.SwitchCategory(u"口语"_s));
  timers.advance(100);
  // StopPractice cancels the pending pause timer, so the sentence practice player keeps playing
  // past the 200 ms mark.
  frame.StopPractice();  // what every practice does as it starts
  timers.advance(300);
  EXPECT_TRUE(sentencePractice.IsPlaying());
  EXPECT_FALSE(timers.isRunning(kTimerPausePracticePlayers));
}

TEST_F(FrameControllerTest, PracticePagesLeaveTheirPlayersAloneWithoutALessonMedium) {
  StartUp();
  // An empty path, a file that does not exist and a folder all leave both players untouched, with
  // no pause timer started.
  for (const QString& medium : {QString(), folder.path() + u"gone.mp3"_s, folder.path()}) {
    SCOPED_TRACE(medium.toStdString());
    app.currentMediaPath = medium;
    ASSERT_TRUE(frame.SwitchCategory(u"学习"_s));
    ASSERT_TRUE(frame.SwitchCategory(u"口语"_s));
    EXPECT_TRUE(wordListExamples.calls.empty());
    EXPECT_TRUE(sentencePractice.calls.empty());
    EXPECT_FALSE(timers.isRunning(kTimerPausePracticePlayers));
  }
}

// --- StopPractice ----------------------------------------------------------------------------------

// A child process whose executable has the given name and that waits.
std::unique_ptr<QProcess> StartChild(CZAZedIzApp& app, const QString& folder, const QString& name) {
  const QString program = folder + name;
  QFile script(program);
  // The script is written only the first time for a given folder and name, and later calls reuse
  // it.
  if (!script.exists()) {
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nexec sleep 30\n");
    script.close();
    // Owner execute permission lets QProcess start the shell script.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  auto process = std::make_unique<QProcess>();
  // Starting through app.processes is what lets isRunning find the child later by its name.
  EXPECT_TRUE(app.processes.start(*process, program, {}));
  return process;
}

TEST_F(FrameControllerTest, StopPracticeRunsItsStepsInOrder) {
  StartUp();
  const QString tools = folder.path() + u"AppData/Tools/"_s;
  QDir().mkpath(tools);
  auto recogniser = StartChild(app, tools, u"qmasr"_s);
  auto converter = StartChild(app, tools, u"ffmpeg"_s);
  ASSERT_TRUE(app.processes.isRunning(u"qmasr"_s));

  app.TaskIdle = 0;
  app.settings.wordAutoReading = 1;
  app.settings.exampleAutoPlay = 1;
  app.practiceMode = 41;
  std::vector<QString> log;
  app.recognitionAttempts = 2;
  frame.listeningOffSteps = {[&] {
    log.push_back(u"listening off: recogniser %1"_s.arg(app.processes.isRunning(u"qmasr"_s)));
  }};
  frame.recordingStopSteps = {[&] {
    log.push_back(u"recording stopped: TaskIdle %1, attempts %2"_s.arg(app.TaskIdle.load()).arg(app.recognitionAttempts));
  }};
  // Order checked through the log: listening-off steps run first, while the recogniser is still
  // alive. TaskIdle is 1 and attempts are 0 by the time the recording steps run, and the
  // practice's own stop comes last, after the recogniser has ended and both auto flags are 0.
  frame.practiceStops[41] = [&] {
    // The practice code's own stop comes last, after the common steps.
    log.push_back(u"sentence activity stopped: recogniser %1, TaskIdle %2, auto %3/%4"_s
                      .arg(app.processes.isRunning(u"qmasr"_s))
                      .arg(app.TaskIdle.load())
                      .arg(app.settings.wordAutoReading)
                      .arg(app.settings.exampleAutoPlay));
    app.practiceMode = 0;
  };

  frame.StopPractice();

  EXPECT_EQ(log, (std::vector<QString>{u"listening off: recogniser 1"_s, u"recording stopped: TaskIdle 1, attempts 0"_s,
                                        u"sentence activity stopped: recogniser 0, TaskIdle 1, auto 0/0"_s}));
  EXPECT_EQ(app.practiceMode, 0);
  EXPECT_FALSE(app.processes.isRunning(u"qmasr"_s));
  // Only the recogniser is ended, so the ffmpeg child keeps running.
  EXPECT_TRUE(app.processes.isRunning(u"ffmpeg"_s)) << "only the recognisers end";
  // Ending every child keeps the sleeping scripts from outliving the test.
  app.processes.endAll();
}

TEST_F(FrameControllerTest, StopPracticeReturnsEveryCodeWithoutItsOwnStopToZero) {
  // None of these codes has an entry in practiceStops, so StopPractice itself returns each one to
  // 0.
  for (int code : {0, 31, 32, 45, 51, 52, 71, 99}) {
    app.practiceMode = code;
    frame.StopPractice();
    EXPECT_EQ(app.practiceMode, 0) << code;
  }
  // A code with its own stop leaves the code to that stop.
  frame.practiceStops[71] = [] {};
  app.practiceMode = 71;
  frame.StopPractice();
  EXPECT_EQ(app.practiceMode, 71) << "the registered stop owns the code";
}

TEST_F(FrameControllerTest, StopPracticeStopsTheMicrophoneMeter) {
  StartUp();
  // Timer 120 is started here at 100 ms, and StopPractice must stop it.
  timers.start(120, 100);
  frame.StopPractice();
  EXPECT_FALSE(timers.isRunning(120));
}

// --- Compact mode -------------------------------------------------------------------------------------

TEST_F(FrameControllerTest, CompactModeEnteredTwiceIsMadeTopmostOnceAndLeavingRestores) {
  StartUp();
  // On a 1366x768 screen the compact layout is a third of each side: 455,256 at 455x256 (1366 / 3
  // truncated).
  app.SetScreenSize(1366, 768);

  frame.SetCompactMode(true);
  // Layout and topmost changes reach the view only on the next tick.
  Tick();
  EXPECT_EQ(view.calls, (Calls{u"EnterCompactLayout 455,256 455x256"_s, u"SetTopmost 1"_s}));
  EXPECT_TRUE(frame.compactMode());
  EXPECT_TRUE(frame.compactTopmost());

  view.calls.clear();
  // The posted mini-style command only lays the frame out again. The frame was already made
  // topmost when compact mode was entered, so no SetTopmost follows.
  app.channel.PostFrameCommand(u"QimaSoftPlayerSetMiniStytle:"_s);
  Tick();
  EXPECT_EQ(view.calls, Calls{u"EnterCompactLayout 455,256 455x256"_s});

  view.calls.clear();
  frame.SetCompactMode(false);
  Tick();
  // Leaving compact mode restores the layout and clears topmost, in that order.
  EXPECT_EQ(view.calls, (Calls{u"LeaveCompactLayout"_s, u"SetTopmost 0"_s}));
  EXPECT_FALSE(frame.compactMode());
  EXPECT_FALSE(frame.compactTopmost());

  // Switched on again, the frame is made topmost again.
  view.calls.clear();
  frame.SetCompactMode(true);
  Tick();
  EXPECT_EQ(view.starting(u"SetTopmost"_s), Calls{u"SetTopmost 1"_s});
}

TEST_F(FrameControllerTest, EscapeLeavesCompactModeOnlyWhenItIsOn) {
  StartUp();
  // Escape outside compact mode produces no view call.
  frame.OnEscape();
  Tick();
  EXPECT_TRUE(view.calls.empty());

  frame.SetCompactMode(true);
  Tick();
  view.calls.clear();
  frame.OnEscape();
  Tick();
  // Escape in compact mode leaves it exactly as SetCompactMode(false) does.
  EXPECT_EQ(view.calls, (Calls{u"LeaveCompactLayout"_s, u"SetTopmost 0"_s}));
  EXPECT_FALSE(frame.compactMode());
}

TEST_F(FrameControllerTest, CompactLayoutCommandsWithoutCompactModeLeaveTopmostAlone) {
  StartUp();
  app.channel.PostFrameCommand(u"QimaSoftPlayerSetMiniStytle:"_s);
  Tick();
  app.channel.PostFrameCommand(u"QimaSoftPlayerCancelMiniStytle:"_s);
  Tick();
  // Without compact mode, the mini-style commands only change the layout, and no SetTopmost is
  // sent. At the default screen size the layout is 640,360 at 640x360.
  EXPECT_EQ(view.calls, (Calls{u"EnterCompactLayout 640,360 640x360"_s, u"LeaveCompactLayout"_s}));
}

}  // namespace
}  // namespace qm
