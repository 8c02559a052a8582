// Dictation and typing on a virtual clock, a fake pronunciation player that
// plays for a set time, fixed draws and a fake page.

#include <gtest/gtest.h>

#include "FakeMediaPlayer.h"
#include "FakeRandom.h"
#include "ManualTimerHost.h"
#include "QtPrinters.h"
#include "RecordingView.h"
#include "TestProgramFolder.h"
#include "app/CZAZedIzApp.h"
#include "app/CommandRouter.h"
#include "frame/FrameController.h"
#include "lexicon/UserStores.h"
#include "study/WordDrills.h"

namespace qm {
namespace {

using namespace Qt::Literals::StringLiterals;

// Records every call in public fields for the assertions; marks keeps the last mark of each line
// and selected stays -1 until a character is marked wrong.
class FakeDrillView final : public WordDrillView {
 public:
  void SetWordText(const QString& text) override { wordText = text; }
  void SetWordBoxReadOnly(bool readOnly) override { wordReadOnly = readOnly; }
  QString AnswerText() const override { return answer; }
  void SetAnswerText(const QString& text) override { answer = text; }
  // An empty answer gives no lines, not one empty line.
  QStringList AnswerLines() const override { return answer.isEmpty() ? QStringList() : answer.split(u'\n'); }
  void ResetFormats() override { marks.clear(); }
  void MarkAnswerLine(int line, bool right) override { marks[line] = right; }
  void ShowInWordBox(const QString& text) override { shownInWordBox = text; }
  void SelectAnswerCharacter(int position) override { selected = position; }
  void FocusAnswer() override { answerFocused = true; }
  void MoveAnswerCaretToStart() override { caretAtStart = true; }
  void ShowScore(const QString& text) override { score = text; }
  void ShowHint(const QString& text) override { hint = text; }

  QString wordText;
  bool wordReadOnly = false;
  QString answer;
  std::map<int, bool> marks;
  QString shownInWordBox;
  int selected = -1;
  bool answerFocused = false;
  bool caretAtStart = false;
  QString score;
  QString hint;
};

class WordDrillsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set here rather than at the declaration because drills is declared after timers; it routes
    // each virtual timer id to drills.OnTimer.
    timers.setHandler([this](int id) { drills.OnTimer(id); });
    drills.Register(router, frame);
  }

  WordDrills::Sources Sources() {
    WordDrills::Sources sources;
    // Records each saying as us: for accent 1 and uk: otherwise, starts the fake player and sets
    // playingUntil so Advance ends the saying kSayingMs later.
    sources.playPronunciation = [this](const QString& word, int accent) {
      said.append((accent == 1 ? u"us:"_s : u"uk:"_s) + word);
      player.Open(word);
      player.Play();
      playingUntil = timers.now() + kSayingMs;
    };
    // Words listed in unrecorded have no British recording.
    sources.hasBritishRecording = [this](const QString& word) { return !unrecorded.contains(word); };
    sources.wordInfoText = [](const QString& word) { return u"info of "_s + word; };
    sources.infoPrefix = [] { return u"»"_s; };
    sources.pronunciationPlayer = [this] { return &player; };
    // Wall time is a fixed start plus the virtual clock, so durations in the study log come from
    // Advance alone.
    sources.now = [this] { return QDateTime(QDate(2026, 12, 14), QTime(9, 0, 0)).addMSecs(timers.now()); };
    return sources;
  }

  // Peeks so the notice stays in the channel for later reads.
  QString NoticeText() const {
    const std::optional<Notice> notice = app.channel.PeekNotice();
    return notice ? notice->text : QString();
  }

  // The clock moves in 100 ms steps; a saying ends after kSayingMs.
  void Advance(qint64 ms) {
    // The player is ended before each 100 ms step once its time is up, so a saying started at 0
    // ends at the step taken at 700 ms; a span that is not a multiple of 100 rounds up, 250
    // running three steps.
    for (qint64 done = 0; done < ms; done += 100) {
      if (player.IsPlaying() && timers.now() >= playingUntil) player.state = 6;  // ended
      timers.advance(100);
    }
  }

  // When each saying began, in ms of the virtual clock.
  static constexpr qint64 kSayingMs = 700;

  // Runs during member initialisation; its result only initialises started, which places the step
  // after app and before stores and drills are built.
  bool Start() {
    app.RunStartupDataStep(folder.path());
    return true;
  }

  test::TestProgramFolder folder;
  CZAZedIzApp app;
  bool started = Start();  // the paths before the stores
  ManualTimerHost timers;
  test::RecordingView frameView;
  FrameController frame{app, timers, frameView};
  CommandRouter router;
  FakeDrillView view;
  test::FakeRandom random;
  UserStores stores{app.paths};
  test::FakeMediaPlayer player;
  QStringList said;
  QStringList unrecorded;
  qint64 playingUntil = 0;
  // Declared last because it takes app, timers, view, random, stores and the Sources lambdas that
  // capture this.
  WordDrills drills{app, timers, view, random, stores, Sources()};
};

// The leading number is both the repeat count and, in seconds, the interval; a unit after it is
// not checked, spaces are trimmed, and an empty or non-numeric item gives 0.
TEST(WordDrillRulesTest, ComboItemsAndTypedValues) {
  struct Case {
    QString item;
    int repeats;
    int interval;
  };
  const Case cases[] = {{u"3次"_s, 3, 3000}, {u"100次"_s, 100, 100000}, {u""_s, 0, 0},
                        {u"2秒"_s, 2, 2000}, {u" 7 "_s, 7, 7000},     {u"abc"_s, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item.toStdString());
    EXPECT_EQ(DictationRepeatsOfItem(c.item), c.repeats);
    EXPECT_EQ(DictationIntervalOfItem(c.item), c.interval);
  }
}

// A dictation line is judged on its spelling: the case of a letter, the
// spaces around the line and a full-width input method are no faults.
TEST(WordDrillRulesTest, DictationLinesAreJudgedOnTheirSpelling) {
  struct Case {
    QString answer;
    QString word;
    bool right;
  };
  // Answers are compared ignoring letter case, surrounding whitespace including tabs and the
  // ideographic space, and full-width letters; a space inside the word and any changed, missing or
  // extra letter are faults.
  const Case cases[] = {
      {u"apple"_s, u"apple"_s, true},
      {u"Cat"_s, u"cat"_s, true},            // a capital at the start of the line
      {u"BANANA"_s, u"banana"_s, true},      // Caps Lock
      {u"china"_s, u"China"_s, true},
      {u"cat "_s, u"cat"_s, true},           // a trailing space
      {u"  cat"_s, u"cat"_s, true},          // leading spaces
      {u"cat\t"_s, u"cat"_s, true},
      {u"ｃａｔ"_s, u"cat"_s, true},           // full-width letters
      {u"cat　"_s, u"cat"_s, true},           // an ideographic space
      {u"ca t"_s, u"cat"_s, false},          // a space inside the word
      {u"cta"_s, u"cat"_s, false},
      {u"cats"_s, u"cat"_s, false},
      {u"ca"_s, u"cat"_s, false},
      {u""_s, u"cat"_s, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer.toStdString() + " / " + c.word.toStdString());
    EXPECT_EQ(CheckedDictationLines({c.answer}, {c.word}), QList<bool>{c.right});
  }
  // Lines beyond the words are not judged; missing lines are not either.
  EXPECT_EQ(CheckedDictationLines({u"apple"_s, u"Banana"_s, u"extra"_s}, {u"apple"_s, u"banana"_s}),
            (QList<bool>{true, true}));
  EXPECT_EQ(CheckedDictationLines({u"apple"_s}, {u"apple"_s, u"banana"_s}), QList<bool>{true});
}

// Typing counts a character wrong only when it is another letter.
TEST(WordDrillRulesTest, TypingMismatchesIgnoreTheCaseOfALetter) {
  // Each index is a position where the typed text has another character than the word; a position
  // beyond the word, like the s of dxgs, is not listed.
  EXPECT_EQ(TypingMismatches(u"cx"_s, u"cat"_s), QList<int>{1});
  EXPECT_EQ(TypingMismatches(u"cat"_s, u"cat"_s), QList<int>{});
  EXPECT_EQ(TypingMismatches(u"dxgs"_s, u"cat"_s), (QList<int>{0, 1, 2}));
  EXPECT_EQ(TypingMismatches(u"Cat"_s, u"cat"_s), QList<int>{});
  EXPECT_EQ(TypingMismatches(u"CAx"_s, u"cat"_s), QList<int>{2});
  EXPECT_EQ(TypingMismatches(u"ｃa"_s, u"cat"_s), QList<int>{});
}

TEST(WordDrillRulesTest, ScoresAndHintsOfThePage) {
  // Dictation scores right × 100 ÷ total, 4 of 5 giving 80; typing gives 4 words with 2 errors 400
  // ÷ 6 = 66, truncated; no items give no text.
  EXPECT_EQ(DictationScoreText(5, 4), u"听写得分：80分（共5题，对4题）"_s);
  EXPECT_EQ(DictationScoreText(3, 0), u"听写得分：0分（共3题，对0题）"_s);
  EXPECT_EQ(TypingScoreText(4, 2), u"打字得分：66分（共4个单词，打错2次）"_s);
  EXPECT_EQ(TypingScoreText(4, 0), u"打字得分：100分（共4个单词，打错0次）"_s);
  EXPECT_EQ(DictationScoreText(0, 0), u""_s);
  EXPECT_EQ(TypingScoreText(0, 0), u""_s);
  // Without words the hint is the with-words hint preceded by an instruction to pick words first.
  EXPECT_FALSE(WordPracticeHint(true).contains(u"选词语"_s));
  EXPECT_TRUE(WordPracticeHint(false).startsWith(u"请先在「选词语」中"_s));
  EXPECT_TRUE(WordPracticeHint(false).endsWith(WordPracticeHint(true)));
}

// repeats and intervalMs read the settings, and the combo commands write back the parsed values,
// 10秒 giving 10000 ms.
TEST_F(WordDrillsTest, RepeatsAndIntervalAreThePupilsSettings) {
  app.settings.dictationPlays = 5;
  app.settings.dictationIntervalMs = 3000;
  EXPECT_EQ(drills.repeats(), 5) << "what the combos show at start-up";
  EXPECT_EQ(drills.intervalMs(), 3000);
  router.runText(kCmdDictationRepeats, u"2次"_s);
  router.runText(kCmdDictationInterval, u"10秒"_s);
  EXPECT_EQ(app.settings.dictationPlays, 2);
  EXPECT_EQ(app.settings.dictationIntervalMs, 10000);
}

TEST_F(WordDrillsTest, PracticeWordsFollowTheWordListWithoutPhrases) {
  // ice cream has a space, so it is left out of the practice words.
  drills.FollowWordList({u"apple"_s, u"ice cream"_s, u"banana"_s});
  EXPECT_EQ(drills.practiceWords(), (QStringList{u"apple"_s, u"banana"_s}));
}

// 3次 and 2秒 over two words: each word said three times (American then
// British each time), 2 s apart, the next word 100 ms after the last saying.
TEST_F(WordDrillsTest, DictationSaysEachWordRepeatedlyAndRevealsTheList) {
  drills.FollowWordList({u"apple"_s, u"banana"_s});
  router.runText(kCmdDictationRepeats, u"3次"_s);
  router.runText(kCmdDictationInterval, u"2秒"_s);
  ASSERT_TRUE(router.run(kCmdDictationStart));
  EXPECT_EQ(app.practiceMode, kPracticeDictation);
  EXPECT_TRUE(router.isChecked(kCmdDictationStart));
  // The drill may reorder the words through random, so the test reads the order it chose.
  const QStringList order = drills.practiceWords();
  ASSERT_EQ(order.size(), 2);
  EXPECT_TRUE(view.wordReadOnly);

  // 30 s covers six sayings of 700 ms with their intervals; at the end practiceMode drops to 0 and
  // the word box reveals the numbered list.
  Advance(30000);
  QStringList expected;
  for (const QString& word : order)
    for (int k = 0; k < 3; ++k) expected << u"us:"_s + word << u"uk:"_s + word;
  EXPECT_EQ(said, expected);
  EXPECT_EQ(app.practiceMode, 0);
  EXPECT_EQ(view.wordText, u"1: "_s + order[0] + u"\n2: "_s + order[1] + u"\n"_s);
  EXPECT_EQ(app.channel.TakeStatusText(), u"第2句/共2句"_s);
}

TEST_F(WordDrillsTest, TheIntervalSeparatesTheSayingsAndPauseHolds) {
  drills.FollowWordList({u"apple"_s});
  router.runText(kCmdDictationRepeats, u"2次"_s);
  router.runText(kCmdDictationInterval, u"5秒"_s);
  router.run(kCmdDictationStart);
  Advance(2000);  // US and UK said, the interval running
  EXPECT_EQ(said.size(), 2);
  router.run(kCmdDictationPause);
  EXPECT_TRUE(router.isChecked(kCmdDictationPause));
  // While paused no saying comes, however far the clock runs.
  Advance(10000);
  EXPECT_EQ(said.size(), 2) << "paused";
  router.run(kCmdDictationPause);
  Advance(6000);  // the interval timer's next tick
  EXPECT_EQ(said.size(), 4) << "the second saying once the pause ends";
}

TEST_F(WordDrillsTest, TheEmptyRepeatItemSaysEachWordOnce) {
  drills.FollowWordList({u"apple"_s, u"cat"_s});
  // An empty repeat item parses to 0, yet each word is still said once, US then UK: two words give
  // four sayings.
  router.runText(kCmdDictationRepeats, u""_s);
  router.run(kCmdDictationStart);
  Advance(10000);
  EXPECT_EQ(said.size(), 4);
  EXPECT_EQ(app.practiceMode, 0);
}

TEST_F(WordDrillsTest, WordsWithoutABritishRecordingAreLeftOutOfDictationOnly) {
  unrecorded = {u"zebra"_s};
  drills.FollowWordList({u"apple"_s, u"zebra"_s});
  router.run(kCmdDictationStart);
  EXPECT_EQ(drills.practiceWords(), QStringList{u"apple"_s});
  // Stopped before the list changes so the next start begins a fresh run.
  frame.StopPractice();

  drills.FollowWordList({u"zebra"_s});
  said.clear();
  router.run(kCmdDictationStart);
  EXPECT_EQ(NoticeText(), u"没有可供练习的词汇"_s);
  EXPECT_EQ(app.practiceMode, 0);
  EXPECT_TRUE(said.isEmpty());
  // Typing needs no British recording, so zebra alone is enough to start it.
  router.run(kCmdTyping);
  EXPECT_EQ(app.practiceMode, kPracticeTyping);
  EXPECT_EQ(drills.currentWord(), u"zebra"_s);
}

TEST_F(WordDrillsTest, CheckMarksEachLineAndWritesTheSummary) {
  drills.FollowWordList({u"apple"_s, u"banana"_s});
  router.runText(kCmdDictationRepeats, u"1次"_s);
  router.run(kCmdDictationStart);
  Advance(10000);
  const QStringList order = drills.practiceWords();
  // The pupil wrote the first with a capital, the second wrong, then an
  // extra line.
  view.answer = order[0].left(1).toUpper() + order[0].mid(1) + u"\n"_s + order[1] + u"x\nextra"_s;
  ASSERT_TRUE(router.run(kCmdDictationCheck));
  EXPECT_EQ(app.practiceMode, kPracticeDictationChecked);
  EXPECT_TRUE(router.isChecked(kCmdDictationCheck));
  EXPECT_EQ(view.marks, (std::map<int, bool>{{0, true}, {1, false}}));
  // One of two right scores 50, written both to the study log and to the page.
  EXPECT_EQ(drills.dictationCorrect(), 1);
  EXPECT_TRUE(view.caretAtStart);
  EXPECT_TRUE(stores.StudyLogText().contains(u"【听写】共2题，对1题，得50分，用时:0分"_s)) << stores.StudyLogText().toStdString();
  EXPECT_EQ(view.score, u"听写得分：50分（共2题，对1题）"_s) << "the score on the page as well";

  // A press in a line after the check says its word and shows it.
  said.clear();
  // After the check, a press in a judged line past its first character says that line's word and
  // shows it numbered in the word box; the extra line and a press at position 0 say nothing.
  drills.OnAnswerPressed(1, 2);
  EXPECT_EQ(view.shownInWordBox, u"2: "_s + order[1]);
  EXPECT_EQ(said.value(0), u"us:"_s + order[1]);
  said.clear();
  drills.OnAnswerPressed(2, 2);  // the extra line
  drills.OnAnswerPressed(0, 0);  // the line's first character
  EXPECT_TRUE(said.isEmpty());

  // Check toggles: a second run leaves the checked state and practiceMode returns to 0.
  router.run(kCmdDictationCheck);
  EXPECT_EQ(app.practiceMode, 0);
}

TEST_F(WordDrillsTest, CheckRefusesWithoutWordsOrAnswers) {
  // With no words the check refuses with a notice; with words but only whitespace written it
  // refuses with another and marks nothing.
  router.run(kCmdDictationCheck);
  EXPECT_EQ(NoticeText(), u"没有可供练习的词汇"_s);
  drills.FollowWordList({u"apple"_s});
  view.answer = u"  \n "_s;
  router.run(kCmdDictationCheck);
  EXPECT_EQ(NoticeText(), u"您没有写下任何内容"_s);
  EXPECT_TRUE(view.marks.empty());
  EXPECT_EQ(app.practiceMode, 0);
}

TEST_F(WordDrillsTest, StartDuringARunEndsItAndChecks) {
  drills.FollowWordList({u"apple"_s, u"banana"_s});
  router.run(kCmdDictationStart);
  Advance(300);
  view.answer = drills.practiceWords()[0];
  // Start while a dictation runs checks the answer instead of starting again.
  router.run(kCmdDictationStart);
  EXPECT_EQ(app.practiceMode, kPracticeDictationChecked);
  EXPECT_EQ(view.marks, (std::map<int, bool>{{0, true}}));
  const qsizetype saidAtCheck = said.size();
  // After the check only the British recording of the saying begun at 0 ms still plays; no further
  // saying follows.
  Advance(10000);
  EXPECT_EQ(said.size(), saidAtCheck + 1) << "only the British recording of the saying under way";
}

TEST_F(WordDrillsTest, StopPracticeHoldsADictation) {
  drills.FollowWordList({u"apple"_s, u"banana"_s});
  router.run(kCmdDictationStart);
  Advance(300);
  // The frame's stop pauses the dictation: practiceMode goes to 0, both dictation timers stop and
  // the pending British recording is not said.
  frame.StopPractice();
  EXPECT_EQ(app.practiceMode, 0);
  EXPECT_TRUE(drills.paused());
  const qsizetype before = said.size();
  Advance(20000);
  EXPECT_EQ(said.size(), before) << "not even the British recording";
  EXPECT_FALSE(timers.isRunning(kTimerDictationSaid));
  EXPECT_FALSE(timers.isRunning(kTimerDictationNext));
}

// c, x (wrong), a replacing the x, t: one error. Four words with two errors
// in the first round score 4 × 100 ÷ 6 = 66.
TEST_F(WordDrillsTest, TypingCountsWrongCharactersAndMovesOnWhenRight) {
  // Four words without spaces, so all four are practised.
  drills.FollowWordList({u"cat"_s, u"dog"_s, u"sun"_s, u"pen"_s});
  ASSERT_TRUE(router.run(kCmdTyping));
  EXPECT_TRUE(router.isChecked(kCmdTyping));
  EXPECT_TRUE(view.answerFocused);
  const QStringList order = drills.practiceWords();
  const auto type = [this](const QString& text) {
    view.answer = text;
    drills.OnAnswerTextChanged();
  };
  // The word box shows infoPrefix and the word, then the word with its info text.
  EXPECT_EQ(view.wordText, u"»"_s + order[0] + u"\n"_s + order[0] + u":info of "_s + order[0]);
  EXPECT_EQ(drills.currentWord(), order[0]);

  const QString first = order[0];
  type(first.left(1));
  // The wrong x is selected at index 1 and counted once; deleting it and finishing the word adds
  // no more errors.
  type(first.left(1) + u"x"_s);
  EXPECT_EQ(view.selected, 1);
  type(first.left(2));
  type(first);
  EXPECT_EQ(drills.typingErrors(), 1);
  // The next word follows after a short delay, with the answer cleared; 200 ms covers it.
  Advance(200);
  EXPECT_EQ(drills.wordIndex(), 1);
  EXPECT_EQ(view.answer, u""_s);
  EXPECT_EQ(drills.currentWord(), order[1]);

  type(u"#"_s);  // one more error
  for (int k = 1; k < 4; ++k) {
    type(order[k]);
    Advance(200);
  }
  EXPECT_EQ(drills.typingErrors(), 2);
  // After the last word the round wraps to the first, with a notice, the summary in the study log
  // and the score on the page.
  EXPECT_EQ(drills.wordIndex(), 0) << "round again";
  EXPECT_EQ(NoticeText(), u"已经完成打字练习"_s);
  EXPECT_TRUE(stores.StudyLogText().contains(u"【打字】共4题，得:66分，用时:"_s)) << stores.StudyLogText().toStdString();
  EXPECT_EQ(view.score, u"打字得分：66分（共4个单词，打错2次）"_s) << "the score on the page as well";

  // A second round writes no second summary but shows its own score; 打字
  // again stops.
  for (int k = 0; k < 4; ++k) {
    type(drills.practiceWords()[drills.wordIndex()]);
    Advance(200);
  }
  // Only the first completed round writes to the study log; later rounds still update the page
  // score.
  EXPECT_EQ(stores.StudyLogText().count(u"【打字】"_s), 1);
  EXPECT_EQ(view.score, u"打字得分：100分（共4个单词，打错0次）"_s);
  // Typing toggles: running it again stops the drill, makes the word box writable and clears it.
  router.run(kCmdTyping);
  EXPECT_EQ(app.practiceMode, 0);
  EXPECT_FALSE(view.wordReadOnly);
  EXPECT_EQ(view.wordText, u""_s);
}

// A capital or Caps Lock is no typing fault: the word counts as typed.
TEST_F(WordDrillsTest, TypingTakesALetterInEitherCase) {
  drills.FollowWordList({u"cat"_s, u"dog"_s});
  router.run(kCmdTyping);
  const QString word = drills.practiceWords()[0];
  // An upper-case first letter and then the whole word in capitals count as right.
  view.answer = word.left(1).toUpper();
  drills.OnAnswerTextChanged();
  view.answer = word.toUpper();
  drills.OnAnswerTextChanged();
  EXPECT_EQ(drills.typingErrors(), 0);
  EXPECT_EQ(view.selected, -1) << "nothing selected as wrong";
  Advance(200);
  EXPECT_EQ(drills.wordIndex(), 1) << "the next word follows";
}

// While no drill runs the page says which button starts what; a drill
// takes the hint away, and its stop brings it back. The score of the run
// before goes when the next starts.
TEST_F(WordDrillsTest, TheHintShowsWhileNoDrillRuns) {
  // No words: the hint tells the pupil to pick words first.
  drills.FollowWordList({});
  EXPECT_EQ(view.hint, WordPracticeHint(false));
  drills.FollowWordList({u"apple"_s, u"banana"_s});
  EXPECT_EQ(view.hint, WordPracticeHint(true));

  router.runText(kCmdDictationRepeats, u"1次"_s);
  router.run(kCmdDictationStart);
  EXPECT_EQ(view.hint, u""_s);
  Advance(10000);  // the list revealed
  view.answer = drills.practiceWords().join(u'\n');
  router.run(kCmdDictationCheck);
  EXPECT_EQ(view.score, u"听写得分：100分（共2题，对2题）"_s);

  // Starting typing clears both the hint and the previous dictation score; stopping it by the same
  // command brings the hint back.
  router.run(kCmdTyping);
  EXPECT_EQ(view.hint, u""_s);
  EXPECT_EQ(view.score, u""_s) << "a new run, no old score";
  router.run(kCmdTyping);
  EXPECT_EQ(view.hint, WordPracticeHint(true));

  router.run(kCmdTyping);
  frame.StopPractice();  // another category
  EXPECT_EQ(view.hint, WordPracticeHint(true));
  router.run(kCmdDictationStart);
  EXPECT_EQ(view.hint, u""_s);
  frame.StopPractice();
  drills.FollowWordList({u"apple"_s, u"banana"_s});  // the page shown again
  EXPECT_EQ(view.hint, WordPracticeHint(true));
}

TEST_F(WordDrillsTest, TypingEndsARunningDictation) {
  drills.FollowWordList({u"cat"_s, u"dog"_s});
  router.runText(kCmdDictationRepeats, u"3次"_s);
  router.run(kCmdDictationStart);
  // By 300 ms the dictation is saying its first word.
  Advance(300);
  // Switching to typing ends the dictation: afterwards the only saying is the British recording of
  // the typing word.
  router.run(kCmdTyping);
  EXPECT_EQ(app.practiceMode, kPracticeTyping);
  said.clear();
  Advance(20000);
  EXPECT_EQ(said, QStringList{u"uk:"_s + drills.currentWord()}) << "only the typing word's second recording";
}

TEST_F(WordDrillsTest, AStoppedTypingRunSaysNoMoreWords) {
  drills.FollowWordList({u"cat"_s, u"dog"_s});
  router.run(kCmdTyping);
  view.answer = drills.practiceWords()[0];
  drills.OnAnswerTextChanged();
  // The word was complete before the stop, yet no next word is said after it and later edits count
  // no errors.
  frame.StopPractice();
  said.clear();
  Advance(1000);
  EXPECT_TRUE(said.isEmpty());
  view.answer = u"x"_s;
  drills.OnAnswerTextChanged();
  EXPECT_EQ(drills.typingErrors(), 0) << "no typing after the stop";
}

}  // namespace
}  // namespace qm
