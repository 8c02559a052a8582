// Machine reading in a real window with the real voices (espeak-ng, no sound
// device): the reading box shows the sentence being read, pause and stop
// hold the reading, and the buttons show what the reading does.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QTextCursor>
#include <QTextEdit>

#include <functional>
#include <memory>

#include "QtPrinters.h"
#include "RecordingVoiceView.h"
#include "TestProgramFolder.h"
#include "Waits.h"
#include "app/CZAZedIzApp.h"
#include "app/CommandRouter.h"
#include "app/FrameServices.h"
#include "platform/TimerHost.h"
#include "speech/CSREngine.h"
#include "speech/EspeakVoice.h"
#include "study/MachineReading.h"
#include "study/MachineReadingPage.h"

namespace qm {
namespace {

using namespace Qt::Literals::StringLiterals;

// The frame as far as the reading needs it: its common stop.
class Frame final : public FrameServices {
 public:
  // Keeps only a reference: the fixture declares app before frame, so app is built first and
  // outlives it.
  explicit Frame(CZAZedIzApp& app) : app_(app) {}
  // Calls the stop registered in practiceStops for the app's current practiceMode; a mode with no
  // registered stop makes this a no-op.
  void StopPractice() override {
    auto it = practiceStops.find(app_.practiceMode);
    if (it != practiceStops.end()) it->second();
  }
  // The reading needs none of the combo or compact-mode services, so these do nothing and compact
  // mode always reads as off.
  void ShowComboText(int, const QString&) override {}
  void SetCompactMode(bool) override {}
  bool compactMode() const override { return false; }

 private:
  CZAZedIzApp& app_;
};

class MachineReadingWindowTest : public ::testing::Test {
 protected:
  // Order matters: the startup data step runs on the folder before the voices start, the view is
  // attached before StartVoices, and VoicesReady is set only once the apply timer has stopped.
  void SetUp() override {
    app.RunStartupDataStep(folder.path());
    engine.SetView(&voices);
    ASSERT_TRUE(engine.StartVoices());
    // Timer 6 applies the voice boxes a second after they were filled.
    ASSERT_TRUE(WaitUntil([this] { return !engineTimers.isRunning(kTimerApplyVoices); }));
    app.VoicesReady = 1;
    // Registering with router is what lets router.run and router.isChecked drive and report the
    // reading in the test below.
    reading.Register(router, frame);
    page.resize(800, 500);
    page.show();
  }

  // Pumps the event loop in 20 ms slices so real timers fire, until done holds or
  // test::kRealComponentWaitMs passes; done is checked once more after the loop, so a condition
  // met right at the deadline still passes.
  bool WaitUntil(const std::function<bool()>& done) {
    QDeadlineTimer deadline(test::kRealComponentWaitMs);
    while (!done() && !deadline.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
  }

  // The reading marks the sentence being read by selecting it in the box, so the selection is what
  // the test compares.
  QString Selected() const { return page.box()->textCursor().selectedText(); }

  test::TestProgramFolder folder;
  CZAZedIzApp app;
  test::RecordingVoiceView voices;
  // Timer ids go to engine.OnTimer; the lambda only runs when a timer fires, which is after
  // engine, declared next, has been built.
  QtTimerHost engineTimers{[this](int id) { engine.OnTimer(id); }};
  CSREngine engine{app, engineTimers, std::make_unique<EspeakVoice>(EspeakVoice::Output::None)};
  MachineReadingPage page;
  QtTimerHost readingTimers{[this](int id) { reading.OnTimer(id); }};
  // Built after app, readingTimers, page and engine, which it takes; declaring it earlier would
  // hand it objects not yet built.
  MachineReading reading{app, readingTimers, page, &engine};
  CommandRouter router;
  Frame frame{app};
};

TEST_F(MachineReadingWindowTest, TheBoxShowsEachSentenceAsItIsReadAndStopEndsTheReading) {
  // Three sentences: the ASCII full stop and question mark end the first two, and the line break
  // and the ideographic full stop bound the third.
  page.SetText(u"Good morning. How are you?\n早上好。"_s);
  ASSERT_TRUE(router.run(kCmdReadPlay));
  EXPECT_TRUE(router.isChecked(kCmdReadPlay));
  EXPECT_FALSE(router.isChecked(kCmdReadPause));

  // The reading runs asynchronously, so each sentence is awaited rather than read at once.
  ASSERT_TRUE(WaitUntil([this] { return !Selected().isEmpty(); })) << "the first sentence is shown";
  EXPECT_EQ(Selected(), u"Good morning."_s);
  ASSERT_TRUE(WaitUntil([this] { return Selected() == u"How are you?"_s; })) << Selected().toStdString();
  ASSERT_TRUE(WaitUntil([this] { return Selected() == u"早上好。"_s; })) << Selected().toStdString();

  // Pause is a toggle: the first run unchecks play and checks pause, the second resumes and checks
  // play again.
  ASSERT_TRUE(router.run(kCmdReadPause));
  EXPECT_FALSE(router.isChecked(kCmdReadPlay)) << "paused, not reading";
  EXPECT_TRUE(router.isChecked(kCmdReadPause));
  ASSERT_TRUE(router.run(kCmdReadPause));
  EXPECT_TRUE(router.isChecked(kCmdReadPlay));

  // Stop clears both checks and disables itself; the voice must then stop speaking and the
  // selection must go.
  ASSERT_TRUE(router.run(kCmdReadStop));
  EXPECT_FALSE(router.isChecked(kCmdReadPlay));
  EXPECT_FALSE(router.isChecked(kCmdReadPause));
  EXPECT_FALSE(router.isEnabled(kCmdReadStop));
  EXPECT_TRUE(WaitUntil([this] { return !engine.IsSpeaking(); })) << "the voice stops with the reading";
  EXPECT_FALSE(page.box()->textCursor().hasSelection()) << "no sentence is shown as read";
}

}  // namespace
}  // namespace qm
