// Machine reading driven by a virtual clock, fake voices and a fake box.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "FakeSpeechEngine.h"
#include "ManualTimerHost.h"
#include "QtPrinters.h"
#include "RecordingView.h"
#include "TestProgramFolder.h"
#include "app/CZAZedIzApp.h"
#include "app/CommandRouter.h"
#include "frame/FrameController.h"
#include "platform/TextFile.h"
#include "study/MachineReading.h"

namespace qm {
namespace {

using namespace Qt::Literals::StringLiterals;
using test::FakeSpeechEngine;

class FakeBox final : public ReadingBoxView {
 public:
  QString Text() const override { return lines.join(u'\n'); }
  // A final newline ends the last line rather than starting an empty one, so "a\n" holds one line.
  void SetText(const QString& text) override {
    lines = text.split(u'\n');
    if (text.endsWith(u'\n')) lines.removeLast();
  }
  // Splitting empty text still leaves one empty line, so the count comes from the joined text
  // instead.
  int LineCount() const override { return Text().isEmpty() ? 0 : static_cast<int>(lines.size()); }
  QString LineText(int line) const override { return lines.value(line); }
  // A line out of range reads as empty, so a selection beyond the text records an empty string.
  void Select(int line, int start, int length) override {
    selection = lines.value(line).mid(start, length);
    selections.append(selection);
  }
  void ClearSelection() override { selection.clear(); }
  QStringList lines;
  QString selection;       // the text shown as read now
  QStringList selections;  // every text shown as read, in order
};

class MachineReadingTest : public ::testing::Test {
 protected:
  // Loads startup data from the temporary folder and marks the voices ready so reading is allowed.
  // Every virtual timer is routed to the reading.
  void SetUp() override {
    app.RunStartupDataStep(folder.path());
    app.VoicesReady = 1;
    timers.setHandler([this](int id) { reading.OnTimer(id); });
  }
  // What the voices were asked to say, "eng:" or "chn:" and the text.
  QStringList Said() const {
    QStringList said;
    for (const auto& r : speech.requests) said.append(r.language + u':' + r.text);
    return said;
  }
  // One second passes and the voice has finished what it said.
  void Tick() {
    // Clearing speaking first lets the reading's timer see the voice as done; advancing without it
    // models a voice that is still busy.
    speech.speaking = false;
    timers.advance(1000);
  }

  test::TestProgramFolder folder;
  CZAZedIzApp app;
  ManualTimerHost timers;
  FakeBox box;
  FakeSpeechEngine speech;
  // Declared last so the app, timers, box and fake voice it is built from already exist when it is
  // built.
  MachineReading reading{app, timers, box, &speech};
};

// Play says "Let's begin" in English before any line, and each line's language picks its voice.
// One tick at the end reads nothing before the top comes round again.
TEST_F(MachineReadingTest, LinesAreReadInTheirLanguageAndAgainFromTheTop) {
  box.SetText(u"Good morning.\n早上好，同学们。\nSit down."_s);
  reading.Play();
  EXPECT_EQ(app.practiceMode, kPracticeMachineReading);
  for (int i = 0; i < 5; ++i) Tick();  // three lines, the turn at the end, the first again
  EXPECT_EQ(Said(), (QStringList{u"eng:Let's begin"_s, u"eng:Good morning."_s, u"chn:早上好，同学们。"_s,
                                 u"eng:Sit down."_s, u"eng:Good morning."_s}));
}

// The second advance leaves speaking set, so the reading waits. Pausing while a line is spoken
// lets that line end but holds the next one through two ticks.
TEST_F(MachineReadingTest, ALineWaitsForTheVoiceAndPauseHoldsTheNextLine) {
  box.SetText(u"One.\nTwo.\nThree."_s);
  reading.Play();
  Tick();  // "One."
  timers.advance(1000);  // still speaking: nothing new
  EXPECT_EQ(Said().size(), 2);
  reading.TogglePause();  // the line finishes, then the reading holds
  Tick();
  Tick();
  EXPECT_EQ(Said().size(), 2);
  reading.TogglePause();
  Tick();
  EXPECT_EQ(Said().last(), u"eng:Two."_s) << "continues with the next line";
}

// The desktop text is the spoken line with one space after it.
TEST_F(MachineReadingTest, DesktopTextFollowsTheLineWhenSubtitlesAreOn) {
  app.settings.desktopSubtitlesOn = 1;
  box.SetText(u"Hello."_s);
  reading.Play();
  Tick();
  EXPECT_EQ(app.channel.TakeDesktopText(), u"Hello. "_s);
}

// With an empty box, Play posts a notice and leaves practiceMode at 0. Clipboard text counts as
// empty when it is only whitespace, and pasted text is trimmed before it replaces the box.
TEST_F(MachineReadingTest, NothingToReadAndEmptyClipboardAreNoticed) {
  reading.Play();
  std::optional<Notice> notice = app.channel.TakeNotice();
  ASSERT_TRUE(notice.has_value());
  EXPECT_EQ(notice->text, u"没有可以朗读的文本!"_s);
  EXPECT_EQ(app.practiceMode, 0);

  reading.clipboardText = [] { return u"  \n "_s; };
  reading.PasteClipboard();
  notice = app.channel.TakeNotice();
  ASSERT_TRUE(notice.has_value());
  EXPECT_EQ(notice->text, u"剪贴板为空！"_s);
  reading.clipboardText = [] { return u"  Apple. \n"_s; };
  reading.PasteClipboard();
  EXPECT_EQ(box.Text(), u"Apple."_s);
}

TEST_F(MachineReadingTest, TextFilesGiveTheirTrimmedNonEmptyLines) {
  // The file is written in CP936; reading decodes it, trims each line, drops blank ones and ends
  // every kept line with a newline, so five lines, two of them blank, give three.
  const QString path = folder.write(u"story.txt"_s, test::Cp936(u"  Once upon a time.\r\n\r\n\t从前，\r\n   \r\nThe end."_s));
  EXPECT_EQ(ReadingTextOfFile(path), u"Once upon a time.\n从前，\nThe end.\n"_s);
  reading.LoadTextFile(path);
  EXPECT_EQ(box.lines, (QStringList{u"Once upon a time."_s, u"从前，"_s, u"The end."_s}));
  reading.LoadTextFile(QString());  // a cancelled dialog changes nothing
  EXPECT_EQ(box.lines.size(), 3);
}

// Play is disabled while VoicesReady is 0. Pause is pressed twice, so the reading is running again
// when the common stop ends it, and paused() still reports true afterwards.
TEST_F(MachineReadingTest, CommandsThroughTheRibbonAndTheCommonStop) {
  test::RecordingView view;
  FrameController frame(app, timers, view);
  CommandRouter router;
  reading.Register(router, frame);

  app.VoicesReady = 0;
  EXPECT_FALSE(router.isEnabled(kCmdReadPlay)) << "no voices, nothing to read with";
  app.VoicesReady = 1;
  box.SetText(u"One.\nTwo."_s);
  ASSERT_TRUE(router.run(kCmdReadPlay));
  EXPECT_TRUE(router.isChecked(kCmdReadPlay));
  Tick();
  router.run(kCmdReadPause);
  EXPECT_TRUE(router.isChecked(kCmdReadPause));
  router.run(kCmdReadPause);

  // Another activity starts: the common stop ends the reading.
  frame.StopPractice();
  EXPECT_EQ(app.practiceMode, 0);
  EXPECT_TRUE(reading.paused());
  Tick();
  Tick();
  EXPECT_EQ(Said(), (QStringList{u"eng:Let's begin"_s, u"eng:One."_s})) << "nothing more after the stop";
}

// The sentence ends shown here are ".", "?", "!" and runs of them, a closing quote after the end
// mark, Chinese "。", "？", "！" and "……", and U+2028. "Mr." and the point in "3.5" do not cut. Each
// piece is trimmed, and a blank line gives one empty sentence.
TEST(ReadingSentences, ALineIsCutAfterEachSentence) {
  struct Case {
    QString line;
    QStringList sentences;
  };
  const std::vector<Case> cases = {
      {u"Good morning."_s, {u"Good morning."_s}},
      {u"Good morning. How are you?  I'm fine, thank you!"_s,
       {u"Good morning."_s, u"How are you?"_s, u"I'm fine, thank you!"_s}},
      {u"He said, \"Sit down.\" Then he sat down."_s, {u"He said, \"Sit down.\""_s, u"Then he sat down."_s}},
      {u"Wait... What?! No."_s, {u"Wait..."_s, u"What?!"_s, u"No."_s}},
      {u"Mr. Green is 3.5 metres tall. Really"_s, {u"Mr. Green is 3.5 metres tall."_s, u"Really"_s}},
      {u"早上好。你好吗？我很好！谢谢……再见"_s, {u"早上好。"_s, u"你好吗？"_s, u"我很好！"_s, u"谢谢……"_s, u"再见"_s}},
      {u"“你好。”他说。"_s, {u"“你好。”"_s, u"他说。"_s}},
      {u"One line\u2028another line"_s, {u"One line"_s, u"another line"_s}},
      {u"  Hello.  "_s, {u"Hello."_s}},
      {u""_s, {u""_s}},
      {u"   "_s, {u""_s}},
  };
  for (const Case& c : cases) {
    QStringList sentences;
    // Sentences come as a start and a length within the line, so their text is cut back out of the
    // original line.
    for (const ReadingSentence& sentence : SentencesOfLine(c.line))
      sentences.append(c.line.mid(sentence.start, sentence.length));
    EXPECT_EQ(sentences, c.sentences) << c.line.toStdString();
  }
}

// Play selects the first sentence before any tick. The turn at the end leaves the last selection
// in place until the next tick returns to the top.
TEST_F(MachineReadingTest, AParagraphIsReadSentenceBySentenceWithTheSentenceShown) {
  box.SetText(u"Good morning. How are you?\n早上好。你好吗？"_s);
  reading.Play();
  EXPECT_EQ(box.selection, u"Good morning."_s) << "the reading shows where it starts at once";
  QStringList shown;
  for (int i = 0; i < 5; ++i) {
    Tick();
    shown.append(box.selection);
  }
  EXPECT_EQ(shown, (QStringList{u"Good morning."_s, u"How are you?"_s, u"早上好。"_s, u"你好吗？"_s, u"你好吗？"_s}))
      << "one sentence at a time; the turn at the end reads nothing";
  EXPECT_EQ(Said(), (QStringList{u"eng:Let's begin"_s, u"eng:Good morning."_s, u"eng:How are you?"_s,
                                 u"chn:早上好。"_s, u"chn:你好吗？"_s}));
  Tick();
  EXPECT_EQ(box.selection, u"Good morning."_s) << "again from the top";
}

// After "One." the edited line has no second sentence left, so the reading moves on to the next
// line.
TEST_F(MachineReadingTest, ALineEditedShorterWhileReadIsLeftForTheNext) {
  box.SetText(u"One. Two. Three.\nFour."_s);
  reading.Play();
  Tick();  // "One."
  box.SetText(u"One.\nFour."_s);
  Tick();
  EXPECT_EQ(box.selection, u"Four."_s);
  EXPECT_EQ(Said().last(), u"eng:Four."_s);
}

// The buttons show the state of the reading, whatever the pupil pressed: 播放
// while it reads, 暂停 while it holds, 停止 and 暂停 only with a reading.
TEST_F(MachineReadingTest, TheButtonsFollowTheReadingAndStopEndsIt) {
  test::RecordingView view;
  FrameController frame(app, timers, view);
  CommandRouter router;
  reading.Register(router, frame);
  box.SetText(u"One. Two.\nThree."_s);

  // Each step's act runs and then one tick passes before the four button states are compared.
  struct Step {
    const char* what;
    std::function<void()> act;
    bool playChecked, pauseChecked, pauseEnabled, stopEnabled;
  };
  const std::vector<Step> steps = {
      {"idle", [] {}, false, false, false, false},
      {"播放", [&] { router.run(kCmdReadPlay); }, true, false, true, true},
      {"暂停", [&] { router.run(kCmdReadPause); }, false, true, true, true},
      {"暂停 again", [&] { router.run(kCmdReadPause); }, true, false, true, true},
      {"暂停 then 播放", [&] { router.run(kCmdReadPause), router.run(kCmdReadPlay); }, true, false, true, true},
      {"停止", [&] { router.run(kCmdReadStop); }, false, false, false, false},
      {"播放 after 停止", [&] { router.run(kCmdReadPlay); }, true, false, true, true},
      {"暂停 then the common stop", [&] { router.run(kCmdReadPause), frame.StopPractice(); }, false, false, false, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    Tick();
    EXPECT_EQ(router.isChecked(kCmdReadPlay), step.playChecked);
    EXPECT_EQ(router.isChecked(kCmdReadPause), step.pauseChecked);
    EXPECT_EQ(router.isEnabled(kCmdReadPause), step.pauseEnabled);
    EXPECT_EQ(router.isEnabled(kCmdReadStop), step.stopEnabled);
    // 播放 stays enabled in every step, so a new reading can begin from any state.
    EXPECT_TRUE(router.isEnabled(kCmdReadPlay));
  }
}

// Stop during the second sentence cuts the voice with one skip, clears the selection and stops the
// reading timer; the next Play goes back to the first sentence.
TEST_F(MachineReadingTest, StopCutsTheVoiceOffAndTheNextPlayStartsAtTheTop) {
  box.SetText(u"One. Two.\nThree."_s);
  reading.Play();
  Tick();  // "One."
  Tick();  // "Two."
  ASSERT_TRUE(speech.speaking);
  reading.Stop();
  EXPECT_EQ(speech.skips, 1) << "the sentence is cut off";
  EXPECT_TRUE(box.selection.isEmpty()) << "no sentence is shown as read";
  EXPECT_FALSE(timers.isRunning(kTimerMachineReading));
  const qsizetype said = Said().size();
  Tick();
  Tick();
  EXPECT_EQ(Said().size(), said) << "nothing more after the stop";

  reading.Play();
  Tick();
  EXPECT_EQ(Said().last(), u"eng:One."_s);
}

}  // namespace
}  // namespace qm
