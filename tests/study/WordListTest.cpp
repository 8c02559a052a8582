// The 选词语 commands and the word text window on a fake window, with the
// pupil's stores and the reference stores for real; the vocabulary
// extraction from a loaded lesson through the event loop.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <optional>
#include <vector>

#include "QtPrinters.h"
#include "WordListFixture.h"
#include "app/CommandRouter.h"
#include "lexicon/LexiconKeys.h"
#include "platform/TextFile.h"
#include "study/WordListRules.h"

namespace qm {
namespace {

using namespace Qt::Literals::StringLiterals;
using test::MakeStore;

// Each test gets a fresh fixture and its own router, and the word list's commands are reached only
// by their ids through it. The enabled and checked state the tests read is the router's.
// Registering in the constructor is therefore what every test below relies on.
class WordListTest : public ::testing::Test, public test::WordListFixture {
 protected:
  WordListTest() { words.Register(router); }

  // The pending notice as "kind text seconds", or "" for none; taken.
  QString TakeNotice() {
    // Taking the notice empties the channel, so a second call returns an empty string; the case
    // loops rely on that to start each case without the notice of the one before.
    const std::optional<Notice> notice = app.channel.TakeNotice();
    // For example a notice of kind 1, text 剪贴板为空！ and 3 seconds comes out as "1 剪贴板为空！ 3"; with
    // none pending the empty QString compares equal to u""_s.
    return notice ? u"%1 %2 %3"_s.arg(notice->kind).arg(notice->text).arg(notice->seconds) : QString();
  }

  CommandRouter router;
};

TEST_F(WordListTest, EveryCommandOfTheCategoryIsRegistered) {
  // Right after registration, with nothing loaded, each of these nine ids must already be present
  // and enabled; streaming the id names the one that fails.
  for (int id : {kCmdWordsFromClipboard, kCmdWordsFromFile, kCmdExportWords, kCmdShuffleWords, kCmdTidyWords,
                 kCmdAppendMode, kCmdStudyTaskSize, kCmdStudyTask, kCmdSaveWords})
    EXPECT_TRUE(router.has(id) && router.isEnabled(id)) << id;
}

TEST_F(WordListTest, TheClipboardReplacesTheWindowUnlessEmptyOrBusy) {
  struct Case {
    const char* name;
    int taskIdle;
    std::optional<QString> clipboard;  // nullopt: no clipboard at all
    QString window;
    QString notice;
  };
  // Whitespace alone counts as a missing clipboard and gets the same three-second notice. Real
  // text is trimmed line by line and loses its final newline, so "  apple\nlook at \n" becomes
  // "apple\nlook at". With TaskIdle 0 the window is kept and the busy notice lasts 5 seconds.
  const std::vector<Case> cases = {
      {"spaces only", 1, u"   \n \t "_s, u"old\n"_s, u"1 剪贴板为空！ 3"_s},
      {"no clipboard", 1, std::nullopt, u"old\n"_s, u"1 剪贴板为空！ 3"_s},
      {"words", 1, u"  apple\nlook at \n"_s, u"apple\nlook at"_s, u""_s},
      {"a task runs", 0, u"apple"_s, u"old\n"_s, u"1 有任务在进行中 5"_s},
  };
  for (const Case& c : cases) {
    view.text = u"old\n"_s;
    app.TaskIdle = c.taskIdle;
    // The lambda holds c by reference, which stays valid because the command runs within the same
    // iteration; nullptr stands for no clipboard at all.
    words.hooks.clipboardText = c.clipboard ? std::function<QString()>([&c] { return *c.clipboard; }) : nullptr;
    router.run(kCmdWordsFromClipboard);
    EXPECT_EQ(view.text, c.window) << c.name;
    EXPECT_EQ(TakeNotice(), c.notice) << c.name;
  }
}

TEST_F(WordListTest, AChangedWindowRebuildsTheListAndLeavesTheLesson) {
  int leftLesson = 0;
  words.hooks.leaveLesson = [&leftLesson] { ++leftLesson; };
  app.currentMediaPath = u"/lessons/one.mp4"_s;
  SetLesson({u"Hello."_s}, {u"你好。"_s});
  app.playScript.currentScriptPath = u"/lessons/one.srt"_s;
  lexicon.CollectLessonSentences();  // the lesson's lines are the examples
  ASSERT_EQ(lexicon.ExampleSentences(), QStringList{u"Hello."_s});

  // Three lines of apple, one padded with spaces, give one entry in the list, while wordText keeps
  // the lines as typed apart from the final newline.
  view.Type(u"apple\napple\n apple \nlook at\n"_s);
  EXPECT_EQ(words.CurrentWordList(), (QStringList{u"apple"_s, u"look at"_s})) << "the same word on three lines";
  EXPECT_EQ(words.wordText(), u"apple\napple\n apple \nlook at"_s);
  // Taking the status text consumes it, so the later check sees only what the emptied window sets.
  EXPECT_EQ(app.channel.TakeStatusText(), u"第1行/共5行"_s);
  // A window with words leaves the loaded lesson: the hook fires once, and the media path, script
  // path, example sentences and translations are all cleared.
  EXPECT_EQ(leftLesson, 1);
  EXPECT_TRUE(app.currentMediaPath.isEmpty());
  EXPECT_TRUE(app.playScript.currentScriptPath.isEmpty());
  EXPECT_TRUE(lexicon.ExampleSentences().isEmpty());
  EXPECT_TRUE(lexicon.ExampleTranslations().isEmpty());

  // An emptied window leaves the lesson alone.
  app.currentMediaPath = u"/lessons/two.mp4"_s;
  // Blanks and newlines give an empty list and a 0-of-0 status but do not leave the lesson: the
  // hook count stays 1 and the new media path survives.
  view.Type(u" \n\n"_s);
  EXPECT_TRUE(words.CurrentWordList().isEmpty());
  EXPECT_EQ(app.channel.TakeStatusText(), u"第0行/共0行"_s);
  EXPECT_EQ(leftLesson, 1);
  EXPECT_EQ(app.currentMediaPath, u"/lessons/two.mp4"_s);
}

TEST_F(WordListTest, ATextFileFillsTheWindowAndAnUnreadableOneLeavesIt) {
  // The file is Cp936 with CRLF endings. Loading decodes it, trims each line and drops the blank
  // one. Every line, the last included, ends in a lone LF, and the Chinese line is kept.
  const QString file = folder.write(u"words.txt"_s, test::Cp936(u"  apple \r\n\r\n苹果\r\nlook at\r\n"_s));
  QString startedIn;
  // Records the folder the chooser opens in; the program folder is expected.
  words.hooks.chooseTextFile = [&](const QString& folder) {
    startedIn = folder;
    return file;
  };
  view.text = u"old"_s;
  router.run(kCmdWordsFromFile);
  EXPECT_EQ(startedIn, paths().programFolder);
  EXPECT_EQ(view.text, u"apple\n苹果\nlook at\n"_s);

  view.text = u"old"_s;
  // A missing file makes LoadTextFile return false and leaves the window as it was.
  EXPECT_FALSE(words.LoadTextFile(folder.file(u"missing.txt"_s)));
  EXPECT_EQ(view.text, u"old"_s);
  // An empty path from the chooser is a cancelled dialog, after which the window is also
  // untouched.
  words.hooks.chooseTextFile = [](const QString&) { return QString(); };  // cancelled
  router.run(kCmdWordsFromFile);
  EXPECT_EQ(view.text, u"old"_s);
}

TEST_F(WordListTest, ExportWritesTheWordsAndOpensTheFile) {
  const QString target = folder.file(u"out/words.txt"_s);
  QString proposed;
  QString opened;
  words.hooks.chooseExportFile = [&](const QString& path) {
    proposed = path;
    return target;
  };
  words.hooks.openExternally = [&opened](const QString& path) { opened = path; };
  view.text = u"a\nb"_s;
  router.run(kCmdExportWords);
  EXPECT_TRUE(proposed.startsWith(paths().programFolder));
  // Only the shape of the proposed name is fixed: fourteen digits then ".txt", inside the program
  // folder.
  EXPECT_TRUE(QRegularExpression(u"^\\d{14}\\.txt$"_s).match(QFileInfo(proposed).fileName()).hasMatch()) << proposed.toStdString();
  // The window's "a\nb" is written with a lone CR between the lines and an LF at the end.
  EXPECT_EQ(test::ReadBytes(target), QByteArray("a\rb\n"));
  EXPECT_EQ(opened, target);

  // A file that cannot be written is not opened.
  opened.clear();
  // A target ending in a slash cannot be written as a file, so the export fails and openExternally
  // must not be called.
  words.hooks.chooseExportFile = [this](const QString&) { return folder.file(u"words.txt/x/"_s); };
  router.run(kCmdExportWords);
  EXPECT_TRUE(opened.isEmpty());
}

TEST_F(WordListTest, ShuffleAndTidyRewriteTheWindow) {
  // The fake's draws are fixed per seed, so the shuffle below has one known outcome.
  random.drawsBySeed = {{1000, 2}, {1001, 0}, {1004, 1}};
  view.Type(u"one\ntwo\n\nthree\n"_s);
  router.run(kCmdShuffleWords);
  // The shuffle drops the blank line and keeps a final newline, and the word list follows the new
  // order.
  EXPECT_EQ(view.text, u"two\nthree\none\n"_s);
  EXPECT_EQ(words.CurrentWordList(), (QStringList{u"two"_s, u"three"_s, u"one"_s}));

  // While a task runs, the shuffle is refused with the 5-second busy notice and the window is left
  // alone.
  app.TaskIdle = 0;
  router.run(kCmdShuffleWords);
  EXPECT_EQ(view.text, u"two\nthree\none\n"_s);
  EXPECT_EQ(TakeNotice(), u"1 有任务在进行中 5"_s);
  app.TaskIdle = 1;

  view.Type(u"apple\n苹果\n  look at  \n\n"_s);
  router.run(kCmdTidyWords);
  // Tidy drops the line 苹果 and the blank lines and trims "  look at  ".
  EXPECT_EQ(view.text, u"apple\nlook at\n"_s);
}

TEST_F(WordListTest, AppendModeIsToggledAndShown) {
  // Append mode starts off; each run toggles it, and the router's check mark, the view and
  // words.appendMode() all follow.
  EXPECT_FALSE(router.isChecked(kCmdAppendMode));
  router.run(kCmdAppendMode);
  EXPECT_TRUE(router.isChecked(kCmdAppendMode));
  EXPECT_TRUE(view.appendMode);
  router.run(kCmdAppendMode);
  EXPECT_FALSE(words.appendMode());
  EXPECT_FALSE(view.appendMode);
}

TEST_F(WordListTest, StudyTasksFromTheComboAndTheButton) {
  QString many;
  // Thirty lines, word1 to word30, each ending in a newline, so a task of n words is exactly the
  // first n lines.
  for (int i = 1; i <= 30; ++i) many += u"word%1\n"_s.arg(i);
  const auto firstWords = [](int n) {
    QString text;
    for (int i = 1; i <= n; ++i) text += u"word%1\n"_s.arg(i);
    return text;
  };

  view.Type(many);
  // A combo text such as "10个" takes the first ten lines, selects the study task entry in the tree
  // and scrolls the window to the top once.
  router.runText(kCmdStudyTaskSize, u"10个"_s);
  EXPECT_EQ(view.text, firstWords(10));
  EXPECT_EQ(view.selectedItem, kStudyTaskEntry);
  EXPECT_EQ(view.scrolledToTop, 1);

  // The empty entry alone takes nothing and keeps the window; the button then takes 20.
  view.Type(many);
  // An empty entry takes nothing; the button then takes 20, and a later "0个" leaves the window as
  // it was.
  router.runText(kCmdStudyTaskSize, u""_s);
  EXPECT_EQ(view.text, many);
  router.run(kCmdStudyTask);
  EXPECT_EQ(view.text, firstWords(20));
  router.runText(kCmdStudyTaskSize, u"0个"_s);
  EXPECT_EQ(view.text, firstWords(20));

  // The combo's first text is "20个".
  WordList fresh(app, stores, lexicon, view, random);
  EXPECT_EQ(fresh.studyTaskItem(), u"20个"_s);
}

TEST_F(WordListTest, AStudyTaskOfAnEmptyWindowComesFromTheWordBook) {
  // Of the four book lines 苹果 is passed over; a task of two gives don't and look at.
  ASSERT_TRUE(stores.SaveUserEntry(kWordBookEntry, u"don't\n苹果\nlook at\nbanana\n"_s));
  // With no study task entry in the tree, the selection has nowhere to go and stays on the word
  // book.
  view.treeItems = {kWordBookEntry};  // no "我的学习任务" in the tree
  view.selectedItem = kWordBookEntry;
  view.Type(u"  \n"_s);
  words.BuildStudyTask(2);
  EXPECT_EQ(view.text, u"don't\nlook at\n"_s);
  EXPECT_EQ(view.selectedItem, kWordBookEntry) << "nothing else to select";
}

TEST_F(WordListTest, SavingFromTheWordBookReplacesItAndFromElsewhereMerges) {
  ASSERT_TRUE(stores.SaveUserEntry(kWordBookEntry, u"old\ndon't\n"_s));
  struct Case {
    const char* name;
    QString treeItem;
    QString window;
    QString book;
  };
  // With another tree item or none selected, saving merges: old and don't stay in order, apple is
  // added, and neither the repeated don't nor x arrives. With the word book itself selected, the
  // window replaces the book.
  const std::vector<Case> cases = {
      {"merge", u"Unit1"_s, u"apple\ndon't\nx\n"_s, u"old\ndon't\napple"_s},
      {"replace", kWordBookEntry, u"look at\napple\n"_s, u"look at\napple"_s},
      {"merge again", u""_s, u"banana\n"_s, u"look at\napple\nbanana"_s},
  };
  for (const Case& c : cases) {
    view.selectedItem = c.treeItem;
    view.Type(c.window);
    router.run(kCmdSaveWords);
    // The stored entry is compared after RestoreApostrophes, so the check does not depend on how
    // the store writes apostrophes.
    EXPECT_EQ(RestoreApostrophes(stores.LoadUserEntry(kWordBookEntry)), c.book) << c.name;
    EXPECT_EQ(TakeNotice(), u"3 保存成功 3"_s) << c.name;
  }

  // A store that cannot be written keeps the old book and says so.
  QFile::remove(paths().mainText);
  ASSERT_TRUE(QDir().mkpath(paths().mainText));  // a folder where the store should be
  router.run(kCmdSaveWords);
  EXPECT_EQ(TakeNotice(), u"1 保存失败 3"_s);
}

TEST_F(WordListTest, CandidatesAreBuiltOnceFromTheWordBookAndItsForms) {
  // go has two tense forms and a synonym; apple has one plural.
  MakeStore(paths().engWordRelation, test::kWordTable,
            {{u"go", u"过去式:went\n过去分词:gone\n同义词:leave\n"}, {u"apple", u"复数:apples\n"}});
  ASSERT_TRUE(stores.SaveUserEntry(kWordBookEntry, u"go\npear\ndon't\napple\n"_s));
  words.EnsureCandidateWords();
  // The book's words come first in book order, then the forms found: went, gone, apples. The
  // synonym leave is not taken, and pear and don't, having no row, add nothing.
  EXPECT_EQ(app.lists.candidateWords,
            (QStringList{u"go"_s, u"pear"_s, u"don't"_s, u"apple"_s, u"went"_s, u"gone"_s, u"apples"_s}));

  ASSERT_TRUE(stores.SaveUserEntry(kWordBookEntry, u"banana\n"_s));
  words.EnsureCandidateWords();
  // The changed book is not read again while the list still holds seven words.
  EXPECT_EQ(app.lists.candidateWords.size(), 7) << "once per run";
  // Cutting the list to a single word makes the next call rebuild it from the current book.
  app.lists.candidateWords = {u"one"_s};
  words.EnsureCandidateWords();
  EXPECT_EQ(app.lists.candidateWords, QStringList{u"banana"_s}) << "again while at most one word";
}

// Adds two lexicon stores, a three-entry word book and a four-line lesson; the hooks record every
// flags vector handed out and count the ready calls.
class VocabularyTest : public WordListTest {
 protected:
  void SetUp() override {
    MakeStore(paths().engWordRelation, test::kWordTable, {{u"go", u"过去式:went\n"}, {u"apple", u"复数:apples\n"}});
    MakeStore(paths().wordInfo, test::kWordInfoTable,
              {{u"go", u"走", u"", u"", u"过去式:went\n"}, {u"apple", u"苹果", u"", u"", u"复数:apples\n"}});
    ASSERT_TRUE(stores.SaveUserEntry(kWordBookEntry, u"go\napple\nlook at\n"_s));
    SetLesson({u"He went home."_s, u"Look at the apples!"_s, u"Nothing here."_s, u"Go, go, go!"_s});
    words.hooks.newWordFlagsChanged = [this](const std::vector<bool>& flags) { flagsSeen.push_back(flags); };
    words.hooks.vocabularyReady = [this] { ++readyCalls; };
  }
  std::vector<std::vector<bool>> flagsSeen;
  int readyCalls = 0;
};

TEST_F(VocabularyTest, ALoadedLessonGivesItsWordsThroughTheEventLoop) {
  view.Type(u"banana\n"_s);
  // Starting empties the list at once, sets VocabReady to 0 while the worker runs and hands out an
  // empty flags vector first.
  words.StartVocabularyExtraction();
  EXPECT_EQ(app.VocabReady, 0);
  EXPECT_TRUE(words.CurrentWordList().isEmpty());
  ASSERT_EQ(flagsSeen.size(), 1u);
  EXPECT_TRUE(flagsSeen[0].empty()) << "the old flags go at the start";

  ASSERT_TRUE(WaitForVocabReady());
  // The found words include the forms seen in the lesson, went and apples, as they are and not as
  // their base words.
  EXPECT_EQ(words.foundWords(), (QStringList{u"go"_s, u"look at"_s, u"went"_s, u"apples"_s}));
  // The list keeps the window's banana first, then go, look at and apple, without the forms;
  // NewWordFlags has one entry per list item.
  EXPECT_EQ(words.CurrentWordList(), (QStringList{u"banana"_s, u"go"_s, u"look at"_s, u"apple"_s}))
      << "the window's words stay, the lesson's words extend the list";
  const std::vector<bool> expected = {false, true, false, true};
  EXPECT_EQ(words.NewWordFlags(), expected);
  ASSERT_EQ(flagsSeen.size(), 2u);
  EXPECT_EQ(flagsSeen[1], expected);
  EXPECT_EQ(readyCalls, 1);
  EXPECT_EQ(TakeNotice(), u"3 词汇解析已经完成。 1"_s) << "a flash, not three seconds over the lesson";
  EXPECT_EQ(view.text, u"banana\n"_s) << "the window keeps its text";
  EXPECT_EQ(app.lists.candidateWords, (QStringList{u"go"_s, u"apple"_s, u"look at"_s, u"went"_s, u"apples"_s}));
}

TEST_F(VocabularyTest, ANewLessonReplacesTheRunBeforeIt) {
  words.StartVocabularyExtraction();
  SetLesson({u"An apple."_s});
  // The second start, on the one-line lesson, supersedes the first; WaitForVocabulary returns with
  // VocabReady back at 1.
  words.StartVocabularyExtraction();
  words.WaitForVocabulary();
  EXPECT_EQ(app.VocabReady, 1);
  EXPECT_EQ(words.CurrentWordList(), QStringList{u"apple"_s});
  EXPECT_EQ(words.NewWordFlags(), std::vector<bool>{true});
  // Running the event loop delivers whatever the superseded run queued; it must change neither the
  // ready count nor the list.
  QCoreApplication::processEvents();  // the queued hand-over finds nothing more
  EXPECT_EQ(readyCalls, 1);
  EXPECT_EQ(words.CurrentWordList(), QStringList{u"apple"_s});
}

TEST_F(VocabularyTest, ACancelledExtractionLetsThePupilGoOn) {
  view.Type(u"banana\n"_s);
  words.StartVocabularyExtraction();
  // Cancelling puts VocabReady back to 1 at once. After the event loop the list is again the
  // window's words. The ready hook is not called and no completion notice is left.
  words.CancelVocabularyExtraction();
  EXPECT_EQ(app.VocabReady, 1) << "the categories and lessons are not locked for good";
  QCoreApplication::processEvents();
  EXPECT_EQ(words.CurrentWordList(), QStringList{u"banana"_s}) << "the window's words are the list again";
  EXPECT_EQ(readyCalls, 0);
  EXPECT_NE(TakeNotice(), u"3 词汇解析已经完成。 1"_s);
}

TEST_F(VocabularyTest, AnEmptyWordBookFindsNothing) {
  ASSERT_TRUE(stores.SaveUserEntry(kWordBookEntry, u""_s));
  words.StartVocabularyExtraction();
  words.WaitForVocabulary();
  EXPECT_EQ(app.VocabReady, 1);
  EXPECT_TRUE(words.foundWords().isEmpty());
  // Even with nothing found there are four flags, all false.
  EXPECT_EQ(words.NewWordFlags(), std::vector<bool>(4, false));
}

}  // namespace
}  // namespace qm
