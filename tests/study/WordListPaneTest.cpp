// The word list pane on a recording view: the kinds and the refresh, loading
// an entry with its information, examples and picture, the click delay on a
// virtual clock, 是 and 否 with their notices, the 学习 category's refresh.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <functional>
#include <optional>
#include <vector>

#include "FakeMediaPlayer.h"
#include "ManualTimerHost.h"
#include "QtPrinters.h"
#include "RecordingView.h"
#include "WordListFixture.h"
#include "app/CommandRouter.h"
#include "frame/FrameController.h"
#include "lexicon/LexiconKeys.h"
#include "study/WordListPane.h"

namespace qm {
namespace {

using namespace Qt::Literals::StringLiterals;
using test::Cell;
using test::MakeStore;

// Every call becomes one line of text.
class RecordingPaneView final : public WordListPaneView {
 public:
  // SetRows logs "rows " plus the entries joined by '|', so one expected string such as "rows
  // apple|go" pins both the order and the content of the list.
  void SetRows(const QStringList& entries) override { calls.append(u"rows "_s + entries.join(u'|')); }
  void SetListTitle(const QString& title) override { calls.append(u"title "_s + title); }
  void SelectRow(int row) override { calls.append(u"select %1"_s.arg(row)); }
  void ClearPanes() override { calls.append(u"clear"_s); }
  // The full text is kept for content checks, but only the word "info" goes into calls, so
  // call-order expectations do not depend on the dictionary text.
  void SetInfoText(const QString& text) override {
    info = text;
    calls.append(u"info"_s);
  }
  void SetExamplePane(const ExamplePaneText& pane) override {
    examples = pane;
    calls.append(u"examples"_s);
  }
  // Only the file name is logged, or "-" for an empty path; the tests read "picture -" as a
  // blanked picture.
  void ShowPicture(const QString& path) override {
    calls.append(u"picture "_s + (path.isEmpty() ? u"-"_s : QFileInfo(path).fileName()));
  }

  QStringList calls;
  QString info;
  ExamplePaneText examples;
};

// Each test starts a program over a fresh temporary folder, with the stores, lexicon, word list
// and fake word text window already wired by WordListFixture.
class WordListPaneTest : public ::testing::Test, public test::WordListFixture {
 protected:
  // Every manual timer id is routed to the pane and the pane's commands are registered with the
  // router and frame. The reading hooks become lines of readingSteps, so tests can check which
  // reading steps ran and in what order.
  WordListPaneTest() {
    timers.setHandler([this](int id) { pane.OnTimer(id); });
    pane.Register(router, frame);
    pane.hooks.entryLoading = [this] { readingSteps.append(u"loading"_s); };
    pane.hooks.startReading = [this] { readingSteps.append(u"reading"_s); };
    pane.hooks.readExample = [this](const QString& s) { readingSteps.append(u"example "_s + s); };
    // With this one sentence pattern, "how are you" falls into the Patterns kind while "look at"
    // falls into Phrases.
    app.lists.sentencePatterns = {u"how are you"_s};
  }

  // The reference stores of the entries "go" and "apple".
  void MakeReferenceStores() {
    // Both go and apple get a meaning. Only go gets phonetics, relations, a detailed meaning and a
    // picture, so apple serves as a partly known entry.
    MakeStore(paths().engWordPhaseMeaning, test::kWordTable, {{u"go", u"v. 去"}, {u"apple", u"n. 苹果"}});
    MakeStore(paths().engWordPron, test::kPronTable, {{u"go", u"gou", u"g@u"}});
    MakeStore(paths().engWordRelation, test::kWordTable, {{u"go", u"过去式:went\n同义词:leave\n"}});
    MakeStore(paths().detailWordMeaning, test::kWordTable, {{u"go", u"to move"}});
    // The picture is stored as raw bytes; loading go writes them to paths().engWordPngJpg, which
    // the load test reads back.
    MakeStore(paths().engWordPngStore, test::kBlobTable, {{Cell::Utf8(u"go"_s), Cell::Bytes("PICTURE")}});
    // The stored English uses '*' where the pane later shows an apostrophe: "Let*s go." is
    // displayed as "Let's go.".
    const QString sentences = paths().sentenceStoreFolder + u"a.data"_s;
    MakeStore(sentences, test::kSentenceTable,
              {{u"_let_s_go_", u"Let*s go.", u"我们走吧。", Cell::Bytes("mp3")},
               {u"_he_went_home_", u"He went home.", u"他回家了。", Cell::Bytes("mp3")},
               {u"_i_like_apples_", u"I like apples.", u"我喜欢苹果。", Cell::Bytes("mp3")}});
    // Only this store is registered, so examples taken without a lesson can come only from these
    // three sentences.
    app.lists.sentenceStorePaths = {sentences};
  }

  // The kind, text and seconds are joined into one line, such as "3 删除成功 3"; an empty string means
  // no notice was waiting.
  QString TakeNotice() {
    const std::optional<Notice> notice = app.channel.TakeNotice();
    return notice ? u"%1 %2 %3"_s.arg(notice->kind).arg(notice->text).arg(notice->seconds) : QString();
  }

  ManualTimerHost timers;
  test::RecordingView frameView;
  FrameController frame{app, timers, frameView};
  CommandRouter router;
  RecordingPaneView paneView;
  test::FakeMediaPlayer player;
  // The pane is declared after every object it takes, because members are constructed in
  // declaration order; the player is passed by pointer.
  WordListPane pane{app, stores, lexicon, words, timers, paneView, &player};
  QStringList readingSteps;
};

TEST_F(WordListPaneTest, EachKindListsItsEntriesAndTheButtonsShowWhichIsOn) {
  // From this text, phrases are the multiword entries that are not patterns, patterns come from
  // sentencePatterns, and words are the single words: apple and go.
  view.Type(u"apple\nlook at\nhow are you\ngo\n"_s);
  struct Case {
    int command;
    ListKind kind;
    QString rows;
  };
  const std::vector<Case> cases = {
      {kCmdListPhrases, ListKind::Phrases, u"rows look at"_s},
      {kCmdListPatterns, ListKind::Patterns, u"rows how are you"_s},
      {kCmdListWords, ListKind::Words, u"rows apple|go"_s},
  };
  for (const Case& c : cases) {
    // Calls are cleared on each pass, so the expectation holds only what this command produced:
    // title, clear, blank picture, then rows.
    paneView.calls.clear();
    router.run(c.command);
    EXPECT_EQ(pane.listKind(), c.kind);
    // The list is named after its kind and no entry of the list before stays.
    const QString title = u"title "_s + (c.command == kCmdListPhrases    ? u"词组"_s
                                         : c.command == kCmdListPatterns ? u"句型"_s
                                                                         : u"单词"_s);
    EXPECT_EQ(paneView.calls, (QStringList{title, u"clear"_s, u"picture -"_s, c.rows}));
    // The kind commands act as one group: only the command of the current kind reads as checked.
    for (const Case& other : cases) EXPECT_EQ(router.isChecked(other.command), other.kind == c.kind) << other.command;
  }
  EXPECT_EQ(app.channel.TakeStatusText(), u"第0行/共2行"_s);

  // Unchanged entries are not listed again.
  paneView.calls.clear();
  // Nothing changed since the Words listing, so this refresh must make no view call at all.
  pane.RefreshWordListPane();
  EXPECT_TRUE(paneView.calls.isEmpty());
}

TEST_F(WordListPaneTest, TheStudyCategoryRefreshesThePane) {
  view.Type(u"apple\ngo\n"_s);
  // Switching to 学习 refreshes the pane, and with the flag ready the rows appear at once.
  ASSERT_TRUE(frame.SwitchCategory(u"学习"_s));
  EXPECT_EQ(paneView.calls, QStringList{u"rows apple|go"_s});
  EXPECT_EQ(pane.rows(), (QStringList{u"apple"_s, u"go"_s}));

  // While VocabReady is 0 the switch is refused and the rows keep the old entries, even though the
  // text now holds only "pear".
  app.VocabReady = 0;  // a lesson's words are still being looked for
  view.Type(u"pear\n"_s);
  EXPECT_FALSE(frame.SwitchCategory(u"学习"_s));
  EXPECT_EQ(pane.rows(), (QStringList{u"apple"_s, u"go"_s}));
}

TEST_F(WordListPaneTest, LoadingAnEntryShowsItsInformationExamplesAndPicture) {
  MakeReferenceStores();
  view.Type(u"apple\ngo\nbanana\n"_s);
  pane.RefreshWordListPane();
  app.channel.TakeStatusText();
  paneView.calls.clear();
  // The player is playing before the load so the test can see that loading pauses it.
  player.state = kPlayerPlaying;

  // Loading selects the row and clears the panes first, then fills the info, the examples and the
  // picture, in that order.
  pane.LoadEntry(1);
  EXPECT_EQ(paneView.calls,
            (QStringList{u"select 1"_s, u"clear"_s, u"info"_s, u"examples"_s, u"picture EngWordPng.jpg"_s}));
  EXPECT_EQ(pane.CurrentWord(), u"go"_s);
  // nextIndex is one past the loaded row, and the status counts lines from 1: row 1 of 3 entries
  // shows as "第2行/共3行".
  EXPECT_EQ(pane.nextIndex(), 2);
  EXPECT_EQ(app.channel.TakeStatusText(), u"第2行/共3行"_s);
  EXPECT_EQ(readingSteps, (QStringList{u"loading"_s, u"reading"_s}));
  // TaskIdle is 1 again once the load is done.
  EXPECT_EQ(app.TaskIdle, 1);
  EXPECT_EQ(player.state, kPlayerPaused) << "the example player pauses";

  EXPECT_EQ(paneView.info, lexicon.BuildWordInfoText(u"go"_s));
  // Phonetics show as 美 and 英 in brackets, each relation line keeps its label with a trailing
  // space after the value, and the detailed meaning closes the block.
  EXPECT_TRUE(paneView.info.contains(u"go:v. 去\n美:[gou]    英:[g@u]\n过去式:went \n同义词:leave \n详细解释:to move\n"_s))
      << paneView.info.toStdString();
  // Without a lesson the sentence stores give the sentences of the word itself.
  EXPECT_EQ(paneView.examples.text, u"A1: Let's go.\n"_s);
  // "He went home." is not matched although went is among go's relations; only the sentence with
  // go itself is.
  EXPECT_EQ(lexicon.MatchedSentences(), QStringList{u"Let's go."_s});
  ASSERT_EQ(paneView.examples.highlights.size(), 1);
  const TextRange word = paneView.examples.highlights[0];
  // The single highlight range covers exactly the word "go" inside the example text.
  EXPECT_EQ(paneView.examples.text.mid(word.start, word.length()), u"go"_s);
  EXPECT_EQ(test::ReadBytes(paths().engWordPngJpg), QByteArray("PICTURE"));
  // Auto reading is off by default, so loading go adds it to the learned words entry.
  EXPECT_TRUE(TextHasLine(stores.LoadUserEntry(kLearnedWordsEntry), u"go"_s)) << "learned while not auto-reading";

  // A label plays its sentence; a label that is not there does nothing.
  pane.OnExampleLinkClicked(0);
  // Label 1 and label -1 lie outside the single example, so readingSteps grows by one step only,
  // giving loading, reading, example.
  pane.OnExampleLinkClicked(1);
  pane.OnExampleLinkClicked(-1);
  EXPECT_EQ(readingSteps.last(), u"example Let's go."_s);
  EXPECT_EQ(readingSteps.size(), 3);
}

TEST_F(WordListPaneTest, AWordWithoutRelationsKeepsNoFormsOfTheWordBefore) {
  MakeReferenceStores();
  view.Type(u"go\napple\n"_s);
  pane.RefreshWordListPane();
  // Loading go first fills the relation values with went, so the second load has something stale
  // to clear.
  pane.LoadEntry(0);
  ASSERT_EQ(lexicon.RelationValues(), QStringList{u"went"_s});
  paneView.calls.clear();
  // Loading apple, which has no relations and no picture, must empty the relation values, leave no
  // example, delete go's copied picture file and blank the picture.
  pane.LoadEntry(1);
  EXPECT_TRUE(lexicon.RelationValues().isEmpty());
  EXPECT_EQ(paneView.examples.sentences, QStringList{}) << "apple is not a whole word of \"I like apples.\"";
  EXPECT_FALSE(QFileInfo::exists(paths().engWordPngJpg)) << "no picture of apple; the one of go is gone";
  EXPECT_EQ(paneView.calls.last(), u"picture -"_s) << "the picture is blank";
}

TEST_F(WordListPaneTest, WhatAutoReadingChangesInTheLoad) {
  MakeReferenceStores();
  view.Type(u"go\n"_s);
  pane.RefreshWordListPane();
  struct Case {
    const char* name;
    int autoReading;
    int autoExamples;
    bool examplesBuilt;
    bool learned;
  };
  // Examples are built unless auto reading is on and example autoplay is off; the word is learned
  // only when both settings are off.
  const std::vector<Case> cases = {
      {"reading on", 1, 0, false, false},
      {"reading and examples on", 1, 1, true, false},
      {"both off", 0, 0, true, true},
  };
  for (const Case& c : cases) {
    // The learned entry is emptied before each case, so the check sees only what this load wrote.
    ASSERT_TRUE(stores.SaveUserEntry(kLearnedWordsEntry, u""_s));
    app.settings.wordAutoReading = c.autoReading;
    app.settings.exampleAutoPlay = c.autoExamples;
    paneView.calls.clear();
    pane.LoadEntry(0);
    EXPECT_EQ(paneView.calls.contains(u"examples"_s), c.examplesBuilt) << c.name;
    EXPECT_EQ(TextHasLine(stores.LoadUserEntry(kLearnedWordsEntry), u"go"_s), c.learned) << c.name;
  }
}

TEST_F(WordListPaneTest, WithALessonOpenTheExamplesAreItsLinesWithTheirTranslations) {
  MakeReferenceStores();
  view.Type(u"go\n"_s);
  pane.RefreshWordListPane();
  // The lesson opens after the word list was made.
  app.currentMediaPath = folder.write(u"lesson.mp3"_s, "ID3");
  // Lesson lines are trimmed, so " Let's go! " shows as "Let's go!". "Hello." has no go and is
  // left out, and the empty Chinese of the third line gives a blank indented translation line.
  SetLesson({u"Hello."_s, u" Let's go! "_s, u"They went away."_s}, {u"你好。"_s, u"我们走吧！"_s, u""_s});
  app.settings.exampleShowChinese = 1;
  pane.LoadEntry(0);
  EXPECT_EQ(paneView.examples.text, u"A1: Let's go!\n    我们走吧！\nA2: They went away.\n    \n"_s);
  // ExampleSentences holds every trimmed lesson line, not only the lines that matched.
  EXPECT_EQ(lexicon.ExampleSentences(), (QStringList{u"Hello."_s, u"Let's go!"_s, u"They went away."_s}));
  EXPECT_EQ(lexicon.TranslateSentence(u"Let's go!"_s), u"我们走吧！"_s) << "the reading finds the lesson's line";
}

// Opening lesson A, loading an entry, then changing what is open: none of
// A's sentences or translations is left, neither in the pane nor in the
// lexicon's lists, and the entry loaded again takes its examples from what
// is open now.
TEST_F(WordListPaneTest, AnotherLessonLeavesNoExampleOfTheOneBefore) {
  MakeReferenceStores();
  view.Type(u"go\n"_s);
  pane.RefreshWordListPane();
  app.settings.exampleShowChinese = 1;
  const QString lessonA = folder.write(u"a.mp3"_s, "ID3");
  const QString lessonB = folder.write(u"b.mp3"_s, "ID3");
  const QStringList englishB{u"Go home."_s, u"Let's go!"_s};
  const QStringList chineseB{u"回家。"_s, u"走吧！"_s};
  struct Case {
    const char* name;
    std::function<void()> change;
    QString examplesAfterReload;
    QStringList sentencesAfterReload;
    QString translationAfterReload;  // of "Let's go!"
  };
  // The four changes are a different media path, a new script under the same path, a lesson with
  // its script cleared, and no media at all.
  const std::vector<Case> cases = {
      {"another lesson",
       [&] {
         app.currentMediaPath = lessonB;
         SetLesson(englishB, chineseB);
       },
       u"A1: Go home.\n    回家。\nA2: Let's go!\n    走吧！\n"_s, englishB, u"走吧！"_s},
      {"another script of the same lesson", [&] { SetLesson(englishB, chineseB); },
       u"A1: Go home.\n    回家。\nA2: Let's go!\n    走吧！\n"_s, englishB, u"走吧！"_s},
      {"a lesson without subtitles",
       [&] {
         app.currentMediaPath = lessonB;
         app.playScript.ClearPlayScript();
       },
       u""_s, {}, u""_s},
      {"the lesson left for a word list",
       [&] {
         app.currentMediaPath.clear();
         app.playScript.ClearPlayScript();
       },
       u"A1: Let's go.\n    \n"_s, {u"Let's go."_s}, u""_s},  // from the sentence stores
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts again from lesson A, so no case depends on the one before it.
    app.currentMediaPath = lessonA;
    SetLesson({u"Hello."_s, u"Let's go!"_s, u"We go to school."_s}, {u"你好。"_s, u"我们走吧！"_s, u"我们去上学。"_s});
    pane.LoadEntry(0);
    ASSERT_EQ(paneView.examples.text, u"A1: Let's go!\n    我们走吧！\nA2: We go to school.\n    我们去上学。\n"_s);
    ASSERT_EQ(lexicon.TranslateSentence(u"Let's go!"_s), u"我们走吧！"_s);

    // The change alone does not touch the pane; the refresh that follows must drop every example
    // of lesson A.
    c.change();
    // The page shown again: the sentences of lesson A are gone at once.
    pane.RefreshWordListPane();
    EXPECT_TRUE(paneView.examples.text.isEmpty());
    EXPECT_TRUE(pane.examplePane().sentences.isEmpty());
    EXPECT_TRUE(lexicon.ExampleSentences().isEmpty());
    EXPECT_TRUE(lexicon.ExampleTranslations().isEmpty());
    EXPECT_TRUE(lexicon.MatchedSentences().isEmpty());
    // After the change, a label click must not read lesson A's sentence.
    pane.OnExampleLinkClicked(0);
    EXPECT_FALSE(readingSteps.contains(u"example Let's go!"_s)) << "a label of lesson A plays nothing";

    pane.LoadEntry(0);
    EXPECT_EQ(paneView.examples.text, c.examplesAfterReload);
    EXPECT_EQ(lexicon.MatchedSentences(), c.sentencesAfterReload);
    const QStringList lists = lexicon.ExampleSentences() + lexicon.ExampleTranslations() + lexicon.MatchedSentences();
    // 我们走吧！ is lesson A's translation of "Let's go!", while B translates the same line as 走吧！;
    // finding it here would mean a translation left over from A.
    for (const QString& ofA : {u"We go to school."_s, u"我们去上学。"_s, u"我们走吧！"_s, u"Hello."_s})
      EXPECT_FALSE(lists.contains(ofA) || paneView.examples.text.contains(ofA)) << ofA.toStdString();
    EXPECT_EQ(lexicon.TranslateSentence(u"Let's go!"_s), c.translationAfterReload);
  }
}

TEST_F(WordListPaneTest, AClickLoadsTheRowAfterTwoHundredMilliseconds) {
  view.Type(u"apple\ngo\n"_s);
  pane.RefreshWordListPane();

  app.TaskIdle = 0;  // a task runs: the click is lost
  // The click is dropped without starting the entry click timer.
  pane.OnRowClicked(1);
  EXPECT_FALSE(timers.isRunning(kTimerEntryClick));
  app.TaskIdle = 1;

  // An accepted click sets TaskIdle to 0 and starts kTimerEntryClick, so the second click is
  // refused.
  pane.OnRowClicked(1);
  EXPECT_EQ(app.TaskIdle, 0);
  pane.OnRowClicked(0);  // refused while the first loads
  // At 199 ms nothing is loaded yet; the 200th millisecond fires the timer, which loads row 1,
  // restores TaskIdle and stops the timer.
  timers.advance(199);
  EXPECT_TRUE(pane.CurrentWord().isEmpty());
  timers.advance(1);
  EXPECT_EQ(pane.CurrentWord(), u"go"_s);
  EXPECT_EQ(app.TaskIdle, 1);
  EXPECT_FALSE(timers.isRunning(kTimerEntryClick));
}

TEST_F(WordListPaneTest, RowsThatAreNotThereLoadNothing) {
  view.Type(u"apple\n"_s);
  pane.RefreshWordListPane();
  paneView.calls.clear();
  // Row 1 is one past the single entry. Each of these rows loads nothing but still sets TaskIdle
  // back to 1.
  for (int row : {-1, 1, 99}) {
    app.TaskIdle = 0;
    pane.LoadEntry(row);
    EXPECT_EQ(app.TaskIdle, 1) << row;
  }
  EXPECT_TRUE(paneView.calls.isEmpty());
  EXPECT_TRUE(readingSteps.isEmpty());
}

TEST_F(WordListPaneTest, MasteredAndNotMasteredWithTheirNotices) {
  ASSERT_TRUE(stores.SaveUserEntry(kWordBookEntry, u"go\napple\n"_s));
  view.Type(u"go\npear\n"_s);
  pane.RefreshWordListPane();

  // With no current word, each command posts a kind 1 notice that stays for 5 seconds.
  router.run(kCmdWordMastered);
  EXPECT_EQ(TakeNotice(), u"1 请先选择要删除的单词 5"_s);
  router.run(kCmdWordNotMastered);
  EXPECT_EQ(TakeNotice(), u"1 请先选择要保存的单词 5"_s);

  struct Case {
    QString word;
    int command;
    QString notice;
    QStringList shown;
  };
  // Mastering go removes it from the book and blanks its shown slot, and a second try fails. Not
  // mastering pear adds it to the book, and a second try fails. Success notices are kind 3,
  // failures kind 1, both for 3 seconds.
  const std::vector<Case> cases = {
      {u"go"_s, kCmdWordMastered, u"3 删除成功 3"_s, {u""_s, u"pear"_s}},
      {u"go"_s, kCmdWordMastered, u"1 删除失败 3"_s, {u""_s, u"pear"_s}},
      {u"pear"_s, kCmdWordNotMastered, u"3 保存成功 3"_s, {u""_s, u"pear"_s}},
      {u"pear"_s, kCmdWordNotMastered, u"1 保存失败 3"_s, {u""_s, u"pear"_s}},  // already there
  };
  for (const Case& c : cases) {
    pane.SetCurrentWord(c.word);
    router.run(c.command);
    EXPECT_EQ(TakeNotice(), c.notice) << c.word.toStdString() << c.command;
    EXPECT_EQ(pane.shownEntries(), c.shown) << c.word.toStdString() << c.command;
  }
  const QStringList book = WordListOfText(stores.LoadUserEntry(kWordBookEntry));
  // go is gone from the book and pear is in it, ahead of apple.
  EXPECT_EQ(book, (QStringList{u"pear"_s, u"apple"_s}));

  // The blank entry makes the next refresh list the words again.
  paneView.calls.clear();
  pane.RefreshWordListPane();
  // The rows come from the window text, which still holds go, so go is listed again.
  EXPECT_EQ(paneView.calls, QStringList{u"rows go|pear"_s});
}

// 词组 after a word: the list says 词组 and the word's entry goes, until a
// phrase is loaded; the same kind again changes nothing.
TEST_F(WordListPaneTest, AnotherKindLeavesNoEntryOfTheKindBefore) {
  MakeReferenceStores();
  view.Type(u"go\nlook at\n"_s);
  pane.RefreshWordListPane();
  pane.LoadEntry(0);
  ASSERT_EQ(pane.CurrentWord(), u"go"_s);
  ASSERT_FALSE(pane.examplePane().sentences.isEmpty());

  paneView.calls.clear();
  // Switching to phrases clears the current word, empties the examples and sets nextIndex back to
  // 0.
  router.run(kCmdListPhrases);
  EXPECT_EQ(paneView.calls, (QStringList{u"title 词组"_s, u"clear"_s, u"picture -"_s, u"rows look at"_s}));
  EXPECT_TRUE(pane.CurrentWord().isEmpty());
  EXPECT_TRUE(pane.examplePane().sentences.isEmpty());
  EXPECT_EQ(pane.nextIndex(), 0);
  router.run(kCmdWordMastered);
  EXPECT_EQ(TakeNotice(), u"1 请先选择要删除的单词 5"_s) << "go is no longer the entry";

  paneView.calls.clear();
  // Running the current kind's command again makes no view call.
  router.run(kCmdListPhrases);
  EXPECT_TRUE(paneView.calls.isEmpty());

  pane.LoadEntry(0);
  EXPECT_EQ(pane.CurrentWord(), u"look at"_s);
}

// An entry the dictionary does not know says so; one it knows, even only in
// part, shows what there is; a sentence pattern shows its information.
TEST_F(WordListPaneTest, AnUnknownEntrySaysItWasNotFound) {
  MakeReferenceStores();
  // The text holds a single word, a phrase and a pattern, so that each kind has an unknown and a
  // known entry to look up.
  view.Type(u"xyzzq\ngo\napple\nzz qq\nhow are you\n"_s);
  struct Case {
    int kindCommand;
    QString entry;
    QString notFound;  // empty: the dictionary's information
  };
  const std::vector<Case> cases = {
      {kCmdListWords, u"xyzzq"_s, u"没有找到这个单词"_s},
      {kCmdListWords, u"go"_s, {}},
      {kCmdListWords, u"apple"_s, {}},  // a meaning, no phonetics
      {kCmdListPhrases, u"zz qq"_s, u"没有找到这个词组"_s},
      {kCmdListPatterns, u"how are you"_s, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry.toStdString());
    router.run(c.kindCommand);
    // The row is found by name in the current kind's rows, since each kind lists a different
    // subset of the text.
    const qsizetype row = pane.rows().indexOf(c.entry);
    ASSERT_GE(row, 0);
    pane.LoadEntry(static_cast<int>(row));
    // Known entries show the lexicon's info text. Unknown ones show frenchPrefix, the entry, a
    // line feed, and the not-found message of their kind.
    if (c.notFound.isEmpty())
      EXPECT_EQ(paneView.info, lexicon.BuildWordInfoText(c.entry));
    else
      EXPECT_EQ(paneView.info, app.lists.frenchPrefix + c.entry + u'\n' + c.notFound);
  }
}

}  // namespace
}  // namespace qm
