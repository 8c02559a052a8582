// The sentence pane's rules: where its boxes go, how far a line turns green,
// when the sentence box scrolls, which words a sentence gets notes for, the
// highlight of a sentence line and the pane's reset.

#include <gtest/gtest.h>

#include "FakeMediaPlayer.h"
#include "FakeSentencePaneView.h"
#include "ManualTimerHost.h"
#include "QtPrinters.h"
#include "TestProgramFolder.h"
#include "app/CZAZedIzApp.h"
#include "practice/SentencePane.h"

namespace qm {
namespace {

using namespace Qt::Literals::StringLiterals;

// Each case gives the pane's size and the boxes expected: the result box takes the left third, and
// the line box is 150 high under the sentence box. At 1000 wide the third is 333 and the right
// part 666, one pixel short of the width. At 1 by 100 the widths are 0 and the sentence box's
// height comes back as -50.
TEST(SentencePaneLayout, ResultLeftSentenceAboveLine) {
  const struct {
    int cx, cy;
    QRect result, sentence, line;
  } cases[] = {
      {900, 600, {0, 0, 300, 600}, {300, 0, 600, 450}, {300, 450, 600, 150}},
      {1000, 700, {0, 0, 333, 700}, {333, 0, 666, 550}, {333, 550, 666, 150}},
      {1, 100, {0, 0, 0, 100}, {0, 0, 0, -50}, {0, -50, 0, 150}},
  };
  for (const auto& c : cases) {
    const SentencePaneLayout layout = LayOutSentencePane(c.cx, c.cy);
    EXPECT_EQ(layout.result, c.result) << c.cx << "x" << c.cy;
    EXPECT_EQ(layout.sentence, c.sentence) << c.cx << "x" << c.cy;
    EXPECT_EQ(layout.line, c.line) << c.cx << "x" << c.cy;
  }
}

// Cases are the time, the line length, the line's start and end, and the characters expected
// green. For 1550 in 1000 to 2000, 550/1000 of 10 is 5.5, cut to 5. The last case needs 64-bit
// arithmetic: 4000000000/4000000001 of 50 is just under 50, so 49.
TEST(SentencePaneRules, LineProgress) {
  const struct {
    qint64 t;
    int length;
    qint64 start, end;
    int expected;
  } cases[] = {
      {999, 10, 1000, 2000, 0},    // before the line
      {1000, 10, 1000, 2000, 0},   // at its start
      {1550, 10, 1000, 2000, 5},   // cut, not rounded
      {2000, 10, 1000, 2000, 10},  // at its end
      {3000, 10, 1000, 2000, 20},  // twice the length is still shown
      {3100, 10, 1000, 2000, 0},   // beyond it nothing
      {1500, 10, 2000, 2000, 0},   // a line without length
      {4000000000LL, 50, 0, 4000000001LL, 49},  // 64-bit times
  };
  for (const auto& c : cases)
    EXPECT_EQ(LineProgressValue(c.t, c.length, c.start, c.end), c.expected) << c.t << " " << c.start << "-" << c.end;
}

// Cases are the highlighted line's top, the box's client height and the line height. At 20 pixels,
// three lines are 60: 340 of 400 leaves exactly 60 and stays, and 341 scrolls 400/20 - 4 = 16. A
// line height of 0 counts as 10, giving 400/10 - 4 = 36. 60/20 - 4 would be -1 and is held at 0.
TEST(SentencePaneRules, ScrollOnlyNearTheBottom) {
  const struct {
    int top, client, lineHeight, expected;
  } cases[] = {
      {300, 400, 20, 0},   // 100 pixels above the bottom: three lines and more
      {340, 400, 20, 0},   // exactly three lines
      {341, 400, 20, 16},  // less: 20 visible lines less 4
      {375, 400, 0, 36},   // lines at the same height count 10 pixels
      {90, 100, 20, 1},
      {90, 60, 20, 0},     // a box of three lines never scrolls back
  };
  for (const auto& c : cases)
    EXPECT_EQ(SentenceScrollLines(c.top, c.client, c.lineHeight), c.expected) << c.top << " " << c.client;
}

// Matching ignores case, and the order follows the sentence, not the found list. A phrase takes
// its words out of play, so "morning" and "you" are not listed beside "good morning" and "how are
// you". Only whole words match, so "apple" is not found in "apples".
TEST(SentencePaneRules, WordsOfASentenceInTheirOrderPhrasesFirst) {
  const struct {
    QString sentence;
    QStringList found;
    QStringList expected;
  } cases[] = {
      {u"Good morning, how are you?"_s,
       {u"you"_s, u"morning"_s, u"how are you"_s, u"good morning"_s},
       {u"good morning"_s, u"how are you"_s}},
      {u"Sit down, please. It is a desk."_s, {u"it"_s, u"desk"_s, u"please"_s, u"sit"_s}, {u"sit"_s, u"please"_s, u"it"_s, u"desk"_s}},
      {u"I like apples."_s, {u"apple"_s, u"like"_s}, {u"like"_s}},  // whole words only
      {u"No words here."_s, {u"cat"_s}, {}},
      {QString(600, u'x') + u" cat"_s, {u"cat"_s}, {}},  // past the first 500 characters
  };
  for (const auto& c : cases) EXPECT_EQ(WordsInSentence(c.sentence, c.found), c.expected) << c.sentence.toStdString();
}

// Members are constructed in declaration order, so the pane comes last, after the app, view and
// timers its initialiser takes.
class SentencePaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.RunStartupDataStep(folder.path());
    pane.SetPlayer(&player);
  }
  test::TestProgramFolder folder;
  CZAZedIzApp app;
  ManualTimerHost timers;
  test::FakeSentencePaneView view;
  test::FakeMediaPlayer player;
  SentencePane pane{app, view, timers};
};

// The lookup ignores case and takes the first of the two equal lines. Its start, 17, is the length
// of "1. Good morning.\n". Its end, 29, adds the 12 characters of "2. Sit down.", so the newline
// is not coloured.
TEST_F(SentencePaneTest, HighlightTakesTheFirstMatchAndGivesTheOldOneBack) {
  view.sentence = u"1. Good morning.\n2. Sit down.\n3. Sit down.\n"_s;
  pane.HighlightSentenceLine(u"2. SIT DOWN."_s, kPaneHighlight);
  EXPECT_EQ(view.highlighted, QStringList{u"2. Sit down."_s});
  EXPECT_EQ(view.highlightColour, kPaneHighlight);
  EXPECT_EQ(pane.highlightStart, 17);
  EXPECT_EQ(pane.highlightEnd, 29);
  EXPECT_TRUE(view.restored.isEmpty());

  // A new highlight first hands the previous line back to the view.
  pane.HighlightSentenceLine(u"1. Good morning."_s, kPaneHighlight);
  EXPECT_EQ(view.restored, QStringList{u"2. Sit down."_s});
  EXPECT_EQ(view.highlighted.last(), u"1. Good morning."_s);

  // Not found: the old highlight goes, nothing new is coloured.
  pane.HighlightSentenceLine(u"9. Nothing."_s, kPaneHighlight);
  EXPECT_EQ(view.restored.last(), u"1. Good morning."_s);
  EXPECT_EQ(view.highlighted.size(), 2);
  EXPECT_EQ(view.scrolledLines, 0);
}

// The inline tops put line n at (n - 1) × 20 in a 400-pixel box.
TEST_F(SentencePaneTest, AHighlightNearTheBottomScrollsTheBoxDown) {
  for (int i = 1; i <= 30; ++i) view.sentence += u"%1. Line.\n"_s.arg(i);
  pane.HighlightSentenceLine(u"17. Line."_s, kPaneHighlight);  // top at 320 of 400: more than three lines up
  EXPECT_EQ(view.scrolledLines, 0);
  pane.HighlightSentenceLine(u"19. Line."_s, kPaneHighlight);  // top at 360: less
  EXPECT_EQ(view.scrolledLines, 400 / 20 - 4);
}

// Progress is based on the line's length in code-page bytes, not characters. Halfway through 1000
// to 2000, the 13 bytes of the English line give 6 (6.5 cut). The three Chinese characters give 3,
// half of their two bytes each.
TEST_F(SentencePaneTest, LineProgressCountsCodePageBytes) {
  pane.LineStart = 1000;
  pane.LineEnd = 2000;
  const struct {
    QString text;
    qint64 t;
    int expected;
  } cases[] = {{u"Good morning."_s, 1500, 6}, {u"早上好"_s, 1500, 3}, {u"早上好"_s, 500, 0}};
  for (const auto& c : cases) {
    pane.ShowLine(c.text);
    EXPECT_EQ(view.line, c.text);
    pane.ShowLineProgressAt(c.t);
    EXPECT_EQ(view.progress.last(), c.expected) << c.text.toStdString();
  }
  EXPECT_EQ(view.progressColour, kPaneHighlight);
  EXPECT_EQ(view.progressBackground, kPaneBackground);
}

// With VocabReady 0 nothing is written, and "Sit down." holds none of the found words. A written
// note starts with a separator, the sentence and its translation, then each word present with its
// meaning, in sentence order. "desk" is absent and left out, and only the "word : " heads are
// emphasised.
TEST_F(SentencePaneTest, WordNotesOnlyOnceTheVocabularyIsReadyAndOnlyWithWords) {
  pane.foundWords = [] { return QStringList{u"good morning"_s, u"class"_s, u"desk"_s}; };
  pane.lookupMeaning = [](const QString& word) { return word == u"class"_s ? u"班级"_s : u"早上好"_s; };
  pane.translateSentence = [](const QString&) { return u"同学们早上好。"_s; };

  app.VocabReady = 0;
  pane.AppendWordNotes(u"1. Good morning, class."_s);
  EXPECT_TRUE(view.result.isEmpty());

  app.VocabReady = 1;
  pane.AppendWordNotes(u"2. Sit down."_s);
  EXPECT_TRUE(view.result.isEmpty());

  pane.AppendWordNotes(u"1. Good morning, class."_s);
  EXPECT_EQ(view.result, u"----------------------------------\n1. Good morning, class.\n同学们早上好。\n"
                         u"good morning : 早上好\nclass : 班级\n"_s);
  EXPECT_EQ(view.emphasised, (QStringList{u"good morning : "_s, u"class : "_s}));
}

// Every timer is started first, so the test sees which ones the reset stops; the two end-mark
// timers must keep running.
TEST_F(SentencePaneTest, ResetEmptiesTheBoxesAndStopsTheLineTimersButNotTheEndMarks) {
  app.settings.lessonVolume = 61;
  for (int id : {kTimerDubNextLine, kTimerDubCountdown, kTimerDubProgress, kTimerDubEndMark, kTimerDubPlaybackNext,
                 kTimerDubPlaybackProgress, kTimerPartCountdown, kTimerPartProgress, kTimerPartEndMark})
    timers.start(id, 100);
  view.sentence = u"1. Good morning.\n"_s;
  pane.HighlightSentenceLine(u"1. Good morning."_s, kPaneHighlight);
  pane.SentenceRepeatCount = 3;
  int steps = 0;
  pane.resetSteps.push_back([&] { ++steps; });
  player.Open(u"lesson.mp3"_s);
  player.Play();
  player.SetVolume(0);

  pane.ResetSentencePane();

  for (int id : {kTimerDubNextLine, kTimerDubCountdown, kTimerDubProgress, kTimerDubPlaybackNext,
                 kTimerDubPlaybackProgress, kTimerPartCountdown, kTimerPartProgress})
    EXPECT_FALSE(timers.isRunning(id)) << id;
  EXPECT_TRUE(timers.isRunning(kTimerDubEndMark));
  EXPECT_TRUE(timers.isRunning(kTimerPartEndMark));
  EXPECT_EQ(view.cleared, 1);
  EXPECT_TRUE(view.sentence.isEmpty());
  EXPECT_EQ(pane.highlightStart, 0);
  EXPECT_EQ(pane.highlightEnd, 0);
  // The repeat count goes back to 1, and each registered reset step runs once.
  EXPECT_EQ(pane.SentenceRepeatCount, 1);
  EXPECT_EQ(steps, 1);
  // The volume is set from the lesson setting, 61 × 3 / 2 = 91 in integer arithmetic, and the
  // player ends up paused.
  EXPECT_EQ(player.volume, 61 * 3 / 2);
  EXPECT_TRUE(player.IsPaused());
}

}  // namespace
}  // namespace qm
