// The word list's text rules as tables: the entries of a window text, the
// reshaping commands, the shuffle with fixed draws, the pane's kinds and its
// example sentences.

#include <gtest/gtest.h>

#include <vector>

#include "FakeRandom.h"
#include "QtPrinters.h"
#include "TestProgramFolder.h"
#include "lexicon/Lexicon.h"
#include "platform/Random.h"
#include "study/WordListRules.h"

namespace qm {
namespace {

using namespace Qt::Literals::StringLiterals;
using test::FakeRandom;

// WordListOfText trims each line, drops blank lines and repeats, keeps case, and keeps each entry
// where it first occurs.
TEST(WordListRulesTest, TheEntriesOfAWindowText) {
  struct Case {
    QString text;
    QStringList entries;
  };
  const std::vector<Case> cases = {
      {u""_s, {}},
      {u"\n  \n\t\n"_s, {}},
      {u"apple\napple\napple\n"_s, {u"apple"_s}},                    // three lines, one entry
      {u"  apple \n\napple\nlook at\n"_s, {u"apple"_s, u"look at"_s}},  // trimmed before comparing
      {u"Apple\napple"_s, {u"Apple"_s, u"apple"_s}},                 // case counts
      {u"b\na\nb\nc"_s, {u"b"_s, u"a"_s, u"c"_s}},                    // the first occurrence keeps its place
  };
  for (const Case& c : cases) EXPECT_EQ(WordListOfText(c.text), c.entries) << c.text.toStdString();
}

// The count is the number of line breaks plus one for any non-empty text: "a\nb\n" counts 3 and
// "\n" counts 2; only the empty text counts 0.
TEST(WordListRulesTest, LineCountsAndThePositionText) {
  const std::vector<std::pair<QString, int>> counts = {
      {u""_s, 0}, {u"a"_s, 1}, {u"a\nb"_s, 2}, {u"a\nb\n"_s, 3}, {u"\n"_s, 2}};
  for (const auto& [text, count] : counts) EXPECT_EQ(WindowLineCount(text), count) << text.toStdString();
  EXPECT_EQ(LinePositionText(0, 0), u"第0行/共0行"_s);
  EXPECT_EQ(LinePositionText(2, 15), u"第2行/共15行"_s);
}

TEST(WordListRulesTest, FileLinesAndTheTidiedWindow) {
  // Each kept line is trimmed and ends with a line feed; blank lines are dropped.
  EXPECT_EQ(WindowTextOfLines({u"  apple "_s, u""_s, u"\t"_s, u"look at"_s}), u"apple\nlook at\n"_s);
  EXPECT_EQ(WindowTextOfLines({}), u""_s);

  test::TestProgramFolder folder;
  struct Case {
    QString window;
    QString tidied;
  };
  const std::vector<Case> cases = {
      {u"apple\n苹果\n  look at \n\n我们 go\n"_s, u"apple\nlook at\n"_s},
      {u"中文\n"_s, u""_s},
      {u"It's fine.\n"_s, u"It's fine.\n"_s},
  };
  // TidiedWordText drops every line that holds a character of the folder's common Han list, so "我们
  // go" goes whole while "It's fine." keeps its apostrophe.
  for (const Case& c : cases)
    EXPECT_EQ(TidiedWordText(c.window, folder.commonHanZi()), c.tidied) << c.window.toStdString();
}

TEST(WordListRulesTest, ExportKeepsTheWindowsLineBreaksAndEndsWithOneLineFeed) {
  struct Case {
    QString window;
    QByteArray bytes;
  };
  const std::vector<Case> cases = {
      {u"a\nb"_s, QByteArray("a\rb\n")},
      {u"a\r\nb\n"_s, QByteArray("a\rb\r\n")},
      {u"a\tx\nb"_s, QByteArray("ax\rb\n")},
      {u""_s, QByteArray("\n")},
      {u"苹果"_s, QByteArray("\xC6\xBB\xB9\xFB\n")},  // the program's code page
  };
  // Each window line break, "\n" or "\r\n", becomes "\r", tabs are dropped, and one "\n" is
  // appended, so even the empty window exports as "\n".
  for (const Case& c : cases) EXPECT_EQ(ExportedWordsBytes(c.window), c.bytes) << c.window.toStdString();
  // The file name is the time written as yyyyMMddHHmmss followed by ".txt".
  EXPECT_EQ(ExportFileName(QDateTime(QDate(2021, 3, 3), QTime(8, 5, 9))), u"20210303080509.txt"_s);
}

TEST(WordListRulesTest, TheSystemGeneratorDrawsAsTheCRuntimeDoes) {
  SystemRandom random;
  random.Seed(1);
  EXPECT_EQ(random.Draw(), 41);
  EXPECT_EQ(random.Draw(), 18467);
  EXPECT_EQ(random.Draw(), 6334);
  random.Seed(1);
  // Seeding with the same value restarts the same sequence. NowSeconds reads the real clock, so it
  // only has to be past a recent bound.
  EXPECT_EQ(random.Draw(), 41) << "seeding again starts again";
  EXPECT_GT(random.NowSeconds(), 1'600'000'000);
}

TEST(WordListRulesTest, TheShuffleWithFixedDraws) {
  // The fake draws the seed itself unless told otherwise; the clock reads 1000.
  struct Case {
    const char* name;
    QString window;
    std::map<quint32, int> draws;
    QString shuffled;
  };
  const std::vector<Case> cases = {
      // 1000 % 3 = 1 and 1001 % 3 = 2; the third entry needs 1000 + d × d ≡ 0,
      // which no d gives: after its draws it takes the next free slot (0).
      {"residues", u"one\ntwo\nthree\n"_s, {}, u"three\none\ntwo\n"_s},
      // Drawn slots: 2, then 2 taken so d = 1 (seed 1001) gives 0, then 1.
      {"told draws", u"one\ntwo\nthree"_s, {{1000, 2}, {1001, 0}, {1004, 1}}, u"two\nthree\none\n"_s},
      // Short lines and repeats go; trimming comes first.
      {"kept lines", u" ab \nx\nab\n\ncd\n"_s, {{1000, 1}, {1001, 0}}, u"cd\nab\n"_s},
      {"nothing", u"a\n\n"_s, {}, u""_s},
  };
  for (const Case& c : cases) {
    // A fresh FakeRandom is made for each case, so recorded seeds and told draws do not carry over
    // between cases.
    FakeRandom random;
    random.drawsBySeed = c.draws;
    EXPECT_EQ(ShuffledWordText(c.window, random), c.shuffled) << c.name;
  }
}

TEST(WordListRulesTest, TheShuffleMakesFivePassesOfClockSeededDraws) {
  FakeRandom random;
  random.drawsBySeed = {{1000, 0}, {1001, 1}};
  EXPECT_EQ(ShuffledWordText(u"ab\ncd"_s, random), u"ab\ncd\n"_s);
  // Each pass: "ab" at the first draw (seed 1000), "cd" at the second (1000, 1001).
  const std::vector<quint32> pass = {1000, 1000, 1001};
  std::vector<quint32> expected;
  for (int i = 0; i < 5; ++i) expected.insert(expected.end(), pass.begin(), pass.end());
  // Five passes, each recording the seeds 1000, 1000 and 1001, make fifteen recorded seeds in all.
  EXPECT_EQ(random.seeds, expected);
}

TEST(WordListRulesTest, TheShuffleOfManyEntriesKeepsEveryEntryOnce) {
  QString window;
  for (int i = 0; i < 200; ++i) window += u"word%1\n"_s.arg(i);
  SystemRandom random;
  // This run uses the real generator, so the test checks only that the order changed and that,
  // once sorted, the same 200 entries remain.
  QStringList shuffled = ShuffledWordText(window, random).split(u'\n', Qt::SkipEmptyParts);
  QStringList original = window.split(u'\n', Qt::SkipEmptyParts);
  EXPECT_NE(shuffled, original);
  shuffled.sort();
  original.sort();
  EXPECT_EQ(shuffled, original);
}

TEST(WordListRulesTest, StudyTaskSizesFromTheComboText) {
  struct Case {
    QString item;
    int chosen;  // the combo's own selection
    int button;  // "获取词汇"
  };
  const std::vector<Case> cases = {
      {u"10个"_s, 10, 10},     {u"1000个"_s, 1000, 1000}, {u"5000个"_s, 1000, 1000},
      {u""_s, 0, 20},          {u"0个"_s, 0, 20},         {u"-5个"_s, -5, 20},
      {u"abc"_s, 0, 20},       {u" 30个"_s, 30, 30},
  };
  // StudyTaskSizeOfItem reads the leading number after trimming, caps it at 1000, and keeps zero
  // or negative values; the button version gives 20 whenever the size is not positive.
  for (const Case& c : cases) {
    EXPECT_EQ(StudyTaskSizeOfItem(c.item), c.chosen) << c.item.toStdString();
    EXPECT_EQ(StudyTaskSizeForButton(c.item), c.button) << c.item.toStdString();
  }
}

TEST(WordListRulesTest, TheStudyTaskTakesTheFirstEnglishLines) {
  test::TestProgramFolder folder;
  const QString source = u" apple \n苹果\n\nlook at\nbanana\ncherry\n"_s;
  struct Case {
    int n;
    QString task;
  };
  const std::vector<Case> cases = {
      {0, u""_s}, {1, u"apple\n"_s}, {3, u"apple\nlook at\nbanana\n"_s}, {20, u"apple\nlook at\nbanana\ncherry\n"_s}};
  // StudyTaskText takes up to n trimmed English lines, skipping Chinese and blank ones; when n
  // exceeds the lines available, all of them are taken.
  for (const Case& c : cases) EXPECT_EQ(StudyTaskText(source, c.n, folder.commonHanZi()), c.task) << c.n;
}

TEST(WordListRulesTest, SavingReplacesOrMergesTheWordBook) {
  struct Case {
    const char* name;
    QString book;
    QString window;
    bool replace;
    QString saved;
  };
  const std::vector<Case> cases = {
      {"replace", u"old\nwords\n"_s, u"apple\nlook at\n"_s, true, u"apple\nlook at"_s},
      {"merge", u"old\nwords\n"_s, u"apple\nold\n"_s, false, u"old\nwords\napple"_s},
      {"one-letter lines go", u"a\n"_s, u" b \nbe\n"_s, false, u"be"_s},
      {"repeats go", u""_s, u"go\ngo\n go \n"_s, true, u"go"_s},
      {"empty window", u"old"_s, u""_s, true, u""_s},
  };
  // Replace keeps the window's entries, while merge appends only the new ones after the book.
  // One-letter lines and repeats are dropped, and the result has no trailing line feed.
  for (const Case& c : cases) EXPECT_EQ(WordBookAfterSave(c.book, c.window, c.replace), c.saved) << c.name;
}

TEST(WordListRulesTest, EachKindShowsItsEntries) {
  const QStringList entries = {u"look at"_s, u"apple"_s, u"how are you"_s, u"go"_s, u"what's this"_s};
  const auto isPattern = [](const QString& e) { return e == u"how are you"_s || e == u"go"_s; };
  struct Case {
    ListKind kind;
    QStringList shown;
  };
  const std::vector<Case> cases = {
      {ListKind::Words, {u"apple"_s}},
      {ListKind::Phrases, {u"look at"_s, u"what's this"_s}},
      {ListKind::Patterns, {u"how are you"_s, u"go"_s}},
  };
  // Words are the single words that are not patterns, phrases are the multiword entries that are
  // not patterns, and patterns follow the predicate; "go" counts as a pattern here, so it is not a
  // word.
  for (const Case& c : cases) EXPECT_EQ(EntriesOfKind(entries, c.kind, isPattern), c.shown) << int(c.kind);
  // With no predicate, nothing counts as a pattern.
  EXPECT_EQ(EntriesOfKind(entries, ListKind::Patterns, {}), QStringList{}) << "without a pattern list";
}

TEST(WordListRulesTest, TheExamplePaneListsEachSentenceOnceWithItsLabel) {
  const QStringList sentences = {
      u"I like apples."_s,         // no whole "apple"
      u"An apple a day."_s,
      u"He said: An apple a day."_s,  // contains the one above
      u"Apples are red."_s,
      u"Pineapple juice."_s,
  };
  // The lexicon matches the sentences of the keys; the pane lists them.
  const QStringList keys{u"apple"_s, u"apples"_s};
  // Matches are grouped in key order, so the "apple" sentence comes before the "apples" ones. "He
  // said: An apple a day." contains an already listed sentence and is dropped, and "Pineapple" is
  // not a whole word.
  const ExamplePaneText pane = BuildExamplePane(keys, SentencesMatchingKeys(keys, sentences), false, {});
  EXPECT_EQ(pane.sentences, (QStringList{u"An apple a day."_s, u"I like apples."_s, u"Apples are red."_s}));
  EXPECT_EQ(pane.text, u"A1: An apple a day.\nA2: I like apples.\nA3: Apples are red.\n"_s);
  ASSERT_EQ(pane.links.size(), 3);
  for (int i = 0; i < 3; ++i) {
    const ExampleLink& link = pane.links[i];
    EXPECT_EQ(link.sentence, i);
    // Each link's range covers exactly its label, "A1:" to "A3:", and points at its sentence
    // index.
    EXPECT_EQ(pane.text.mid(link.range.start, link.range.length()), u"A%1:"_s.arg(i + 1));
  }
  QStringList highlighted;
  for (const TextRange& r : pane.highlights) highlighted.append(pane.text.mid(r.start, r.length()));
  EXPECT_EQ(highlighted, (QStringList{u"apple"_s, u"apples"_s, u"Apples"_s}));
}

TEST(WordListRulesTest, TheExamplePaneWithTranslationsAndEmptyKeys) {
  const auto translate = [](const QString& s) { return s == u"Go home."_s ? u"回家。"_s : QString(); };
  const QStringList keys{u"go"_s, u""_s, u"went"_s};
  const ExamplePaneText pane =
      BuildExamplePane(keys, SentencesMatchingKeys(keys, {u"Go home."_s, u"He went out."_s}), true, translate);
  // With translations on, each sentence is followed by a line indented four spaces; a sentence
  // without a translation gets a blank indented line. The empty key matches nothing.
  EXPECT_EQ(pane.text, u"A1: Go home.\n    回家。\nA2: He went out.\n    \n"_s);
  // The second link starts where "A2:" sits, after the translation line of the first sentence.
  EXPECT_EQ(pane.links[1].range.start, static_cast<int>(pane.text.indexOf(u"A2:"_s)));

  // No matched sentences give an empty text, even with translations on.
  EXPECT_TRUE(BuildExamplePane({u"go"_s}, {}, true, translate).text.isEmpty());
  EXPECT_TRUE(SentencesMatchingKeys({}, {u"Go home."_s}).isEmpty());
  EXPECT_TRUE(SentencesMatchingKeys({u" "_s}, {u"Go home."_s}).isEmpty()) << "a blank key matches nothing";
}

}  // namespace
}  // namespace qm
