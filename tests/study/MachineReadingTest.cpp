// Machine reading driven by a virtual clock, fake voices and a fake box.

#include <gtest/gtest.h>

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
  void SetText(const QString& text) override {
    lines = text.split(u'\n');
    if (text.endsWith(u'\n')) lines.removeLast();
  }
  int LineCount() const override { return Text().isEmpty() ? 0 : static_cast<int>(lines.size()); }
  QString SelectLine(int line) override {
    selected.push_back(line);
    return lines.value(line);
  }
  QStringList lines;
  std::vector<int> selected;
};

class MachineReadingTest : public ::testing::Test {
 protected:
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
    speech.speaking = false;
    timers.advance(1000);
  }

  test::TestProgramFolder folder;
  CZAZedIzApp app;
  ManualTimerHost timers;
  FakeBox box;
  FakeSpeechEngine speech;
  MachineReading reading{app, timers, box, &speech};
};

TEST_F(MachineReadingTest, LinesAreReadInTheirLanguageAndAgainFromTheTop) {
  box.SetText(u"Good morning.\n早上好，同学们。\nSit down."_s);
  reading.Play();
  EXPECT_EQ(app.practiceMode, kPracticeMachineReading);
  for (int i = 0; i < 5; ++i) Tick();  // three lines, the turn at the end, the first again
  EXPECT_EQ(Said(), (QStringList{u"eng:Let's begin"_s, u"eng:Good morning."_s, u"chn:早上好，同学们。"_s,
                                 u"eng:Sit down."_s, u"eng:Good morning."_s}));
}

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

TEST_F(MachineReadingTest, DesktopTextFollowsTheLineWhenSubtitlesAreOn) {
  app.settings.desktopSubtitlesOn = 1;
  box.SetText(u"Hello."_s);
  reading.Play();
  Tick();
  EXPECT_EQ(app.channel.TakeDesktopText(), u"Hello. "_s);
}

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
  const QString path = folder.write(u"story.txt"_s, test::Cp936(u"  Once upon a time.\r\n\r\n\t从前，\r\n   \r\nThe end."_s));
  EXPECT_EQ(ReadingTextOfFile(path), u"Once upon a time.\n从前，\nThe end.\n"_s);
  reading.LoadTextFile(path);
  EXPECT_EQ(box.lines, (QStringList{u"Once upon a time."_s, u"从前，"_s, u"The end."_s}));
  reading.LoadTextFile(QString());  // a cancelled dialog changes nothing
  EXPECT_EQ(box.lines.size(), 3);
}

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

}  // namespace
}  // namespace qm
