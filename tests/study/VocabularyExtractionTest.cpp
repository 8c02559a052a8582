// The vocabulary extraction: the lesson's search text, the exact " word "
// search, the base forms answered as the store's own search answers them,
// the words found in a small lesson with their NewWordFlags, and the worker.

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <atomic>
#include <vector>

#include "LexiconFixtures.h"
#include "QtPrinters.h"
#include "TestProgramFolder.h"
#include "app/CZAZedIzApp.h"
#include "lexicon/Lexicon.h"
#include "platform/TextChannel.h"
#include "study/VocabularyExtraction.h"

namespace qm {
namespace {

using namespace Qt::Literals::StringLiterals;
using test::MakeStore;

// NormaliseLessonText lowercases, turns the listed punctuation into spaces and pads each end with
// a space so a word can be searched as " word "; the cases pin which characters count as
// separators (tabs and the closing curly quote stay) and how runs of spaces shrink.
TEST(VocabularyExtractionTest, TheSearchTextOfALesson) {
  struct Case {
    QString text;
    QString normalised;
  };
  const std::vector<Case> cases = {
      {u"Hello, Tom!"_s, u" hello tom "_s},
      {u"Wait... what?"_s, u" wait what "_s},
      {u"It’s “OK”"_s, u" it's ok” "_s},  // only the opening quote is a separator
      {u"a     b"_s, u" a  b "_s},          // five spaces: three, then two, become one each
      {u"(a) [b] {c} d@e #f &g *h: i; j"_s, u" a b c d e f g h i j "_s},
      {u"Tab\there"_s, u" tab\there "_s},
      {u""_s, u" "_s},
  };
  for (const Case& c : cases) EXPECT_EQ(NormaliseLessonText(c.text), c.normalised) << c.text.toStdString();
  // LessonSearchText normalises each line and joins them so neighbouring lines share one
  // separating space; an empty lesson still yields a single space.
  EXPECT_EQ(LessonSearchText({u"Good morning."_s, u"Sit down, please."_s}), u" good morning sit down please "_s);
  EXPECT_EQ(LessonSearchText({}), u" "_s);
}

// ContainsSpaced must answer exactly as a plain substring search for " word " does, including
// words whose inner double spaces survive normalisation.
TEST(VocabularyExtractionTest, SpacedSearchAnswersAsASubstringSearch) {
  const QString text = NormaliseLessonText(u"Look at the  apples... An apple a day; look   at   me.  Ice cream!"_s);
  // Every run of one to four tokens of the text, and texts that are not in it.
  QStringList words = {u"look at"_s, u"apple"_s, u"apples"_s, u"ice cream"_s, u"ice  cream"_s, u"at the"_s,
                       u"the  apples"_s, u"the apples"_s, u"look"_s, u"me"_s, u"pear"_s, u"a"_s,
                       u"an apple a"_s, u"cream!"_s, u"look at me"_s, u"look  at"_s};
  // Splitting on single spaces keeps empty tokens where the text has double spaces, so joining a
  // run such as "the", "", "apples" gives "the  apples" and the runs cover those spacings too.
  const QStringList tokens = text.split(u' ');
  for (qsizetype i = 0; i < tokens.size(); ++i)
    for (qsizetype n = 1; n <= 4 && i + n <= tokens.size(); ++n) words.append(tokens.mid(i, n).join(u' '));

  SpacedText spaced(text);
  for (const QString& word : words) {
    // An empty token is skipped: it is no word to search for.
    if (word.isEmpty()) continue;
    EXPECT_EQ(spaced.ContainsSpaced(word), text.contains(u' ' + word + u' ')) << word.toStdString();
  }
  // True because "ice cream" occurs in the text though "pear" does not; one hit is enough.
  const SpacedWordSet set({u"ice cream"_s, u"pear"_s});
  EXPECT_TRUE(set.AnyIn(text));
  EXPECT_FALSE(SpacedWordSet({u"pear"_s, u"the  apples"_s, u"look at me"_s}).AnyIn(NormaliseLessonText(u"no"_s)));
  // An empty set matches nothing.
  EXPECT_FALSE(SpacedWordSet({}).AnyIn(text));
}

// Seed 7 makes the 200 texts the same on every run; the alphabet mixes letters, single and double
// spaces and a dot so normalisation leaves odd spacings to search.
TEST(VocabularyExtractionTest, SpacedSearchOnGeneratedTexts) {
  QRandomGenerator generator(7);
  const QStringList alphabet = {u"a"_s, u"b"_s, u"ab"_s, u" "_s, u"  "_s, u"."_s};
  for (int round = 0; round < 200; ++round) {
    QString raw;
    for (int i = 0; i < 12; ++i) raw += alphabet[generator.bounded(alphabet.size())];
    const QString text = NormaliseLessonText(raw);
    SpacedText spaced(text);
    QString word;
    // One to four pieces, trimmed at the ends; inner spaces or a dot may remain, and a word of
    // only spaces trims to empty and is skipped.
    for (int i = 0, n = 1 + generator.bounded(4); i < n; ++i) word += alphabet[generator.bounded(alphabet.size())];
    word = word.trimmed();
    if (word.isEmpty()) continue;
    EXPECT_EQ(spaced.ContainsSpaced(word), text.contains(u' ' + word + u' '))
        << text.toStdString() << " | " << word.toStdString();
  }
}

// Builds a word-info store whose last column holds label:form lines, then runs the startup data
// step on the folder that holds it.
class BaseFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The rows are edge cases: bigger is listed under two words, run's last line ends in a
    // carriage return, late's form has no line feed after it, per%cent holds a percent sign and
    // time has a note whose value itself contains a colon.
    MakeStore(folder.paths().wordInfo, test::kWordInfoTable,
              {{u"go", u"走", u"", u"", u"过去式:went\n过去分词:gone\n同义词:leave\n"},
               {u"leave", u"离开", u"", u"", u"过去式:left\n"},
               {u"big", u"大的", u"", u"", u"比较级:bigger\n反义词:small\n"},
               {u"percent", u"百分比", u"", u"", u"复数:per%cent\n"},
               {u"run", u"跑", u"", u"", u"过去式:Ran\n现在分词:running\r\n"},
               {u"time", u"时间", u"", u"", u"复数:times\n注:a:b\n"},
               {u"small", u"小的", u"", u"", u"比较级:smaller\n"},
               {u"last", u"最后", u"", u"", u"比较级:bigger\n"},
               {u"late", u"晚的", u"", u"", u"最高级:last"}});
    app.RunStartupDataStep(folder.path());
  }

  test::TestProgramFolder folder;
  CZAZedIzApp app;
};

// The in-memory index and Lexicon::FindBaseForm must both give the expected head word for each
// form, so either can answer for the other.
TEST_F(BaseFormTest, TheIndexAnswersAsTheStoresSearch) {
  const BaseFormIndex index = BaseFormIndex::Read(folder.paths().wordInfo);
  Lexicon lexicon(app);
  struct Case {
    QString form;
    QString base;
  };
  // Forms match after trimming and in any letter case; synonym and antonym lines give no base form
  // while time's note line answers both a:b and b; % and _ match only themselves, and blank input
  // finds nothing.
  const std::vector<Case> cases = {
      {u"went"_s, u"go"_s},      {u" Gone "_s, u"go"_s},   {u"left"_s, u"leave"_s},
      {u"leave"_s, u""_s},       // only a synonym of the first row that has it
      {u"small"_s, u""_s},       // only an antonym
      {u"smaller"_s, u"small"_s}, {u"bigger"_s, u"big"_s},  // the first row wins
      {u"ran"_s, u"run"_s},      {u"RAN"_s, u"run"_s},     // letters in any case
      {u"running"_s, u""_s},     // a carriage return stands before the line feed
      {u"last"_s, u""_s},        // no line feed after the form
      {u"a:b"_s, u"time"_s},     {u"b"_s, u"time"_s},      {u"times"_s, u"time"_s},
      {u"per%cent"_s, u"percent"_s}, {u"%"_s, u""_s},     {u"_ent"_s, u""_s},
      {u"wen"_s, u""_s},         {u""_s, u""_s},           {u"  "_s, u""_s},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(index.Find(c.form), c.base) << c.form.toStdString();
    EXPECT_EQ(index.Find(c.form), lexicon.FindBaseForm(c.form)) << c.form.toStdString();
  }
}

TEST_F(BaseFormTest, AMissingStoreGivesNoBaseForms) {
  // Reading a path with no file gives an empty index and must not create the file.
  const BaseFormIndex index = BaseFormIndex::Read(folder.file(u"AppData/Common/none.data"_s));
  EXPECT_TRUE(index.isEmpty());
  EXPECT_EQ(index.Find(u"went"_s), u""_s);
  EXPECT_FALSE(QFileInfo::exists(folder.file(u"AppData/Common/none.data"_s))) << "never created";
}

// A small lesson and a word book with the forms of its words.
const QStringList kLesson = {
    u"Good morning, Tom!"_s,   // 0: Tom
    u"He went to school."_s,   // 1: went, whose head word "go" is not in the line
    u"Look at the apples."_s,  // 2: look at, apples
    u"I like ICE CREAM."_s,    // 3: ice cream
    u"Let’s go!"_s,            // 4: go
    u"Nothing new here."_s,    // 5
};
// went appears twice, gone not at all in the lesson and apple only in its plural, so the results
// show order, repeats and misses.
const QStringList kCandidates = {u"apple"_s, u"go"_s,    u"look at"_s, u"ice cream"_s, u"Tom"_s,
                                 u"let's"_s, u"apples"_s, u"went"_s,    u"gone"_s,      u"went"_s};

// A fake base-form lookup: an empty QString means the word stands for itself, and the padded " let
// " shows base forms are trimmed before they enter wordList.
QString BaseOf(const QString& word) {
  if (word == u"apples"_s) return u"apple"_s;
  if (word == u"went"_s || word == u"gone"_s) return u"go"_s;
  if (word == u"let's"_s) return u" let "_s;
  return QString();
}

TEST(VocabularyExtractionTest, WordsOfASmallLessonWithTheirBaseFormsAndLineFlags) {
  std::vector<int> percents;
  const VocabularyResult result =
      ExtractVocabulary(kLesson, kCandidates, BaseOf, nullptr, [&percents](int p) { percents.push_back(p); });
  // foundWords keeps candidate order with each found word once: apple and gone do not occur as
  // whole words, and the second went is dropped.
  EXPECT_EQ(result.foundWords,
            (QStringList{u"go"_s, u"look at"_s, u"ice cream"_s, u"Tom"_s, u"let's"_s, u"apples"_s, u"went"_s}));
  // wordList holds the base form of each found word, or the word itself, once each: went adds
  // nothing because go is already there, and Tom keeps its capital though the search text is lower
  // case.
  EXPECT_EQ(result.wordList, (QStringList{u"go"_s, u"look at"_s, u"ice cream"_s, u"Tom"_s, u"let"_s, u"apple"_s}));
  EXPECT_EQ(result.newWordFlags, (std::vector<bool>{true, false, true, true, true, false}));
  // One report per candidate: candidate i of 10 gives i × 100 ÷ 10, so 0 through 90 and never 100.
  EXPECT_EQ(percents, (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90}));
  EXPECT_EQ(VocabularyProgressText(42), u"正在解析词汇，请稍等......42% "_s);
}

TEST(VocabularyExtractionTest, EmptyInputsAndACancelledSearch) {
  // No candidates: nothing found, but newWordFlags still has one false entry per lesson line.
  const VocabularyResult none = ExtractVocabulary(kLesson, {}, {});
  EXPECT_TRUE(none.foundWords.isEmpty());
  EXPECT_EQ(none.newWordFlags, std::vector<bool>(6, false));

  const VocabularyResult noLesson = ExtractVocabulary({}, kCandidates, BaseOf);
  EXPECT_TRUE(noLesson.wordList.isEmpty());
  EXPECT_TRUE(noLesson.newWordFlags.empty());

  // A cancel flag already set ends the run before any candidate, so nothing is found and progress
  // is never reported.
  const std::atomic<bool> cancel{true};
  int progressCalls = 0;
  const VocabularyResult cancelled =
      ExtractVocabulary(kLesson, kCandidates, BaseOf, &cancel, [&progressCalls](int) { ++progressCalls; });
  EXPECT_TRUE(cancelled.foundWords.isEmpty());
  EXPECT_EQ(progressCalls, 0);
}

// BuildCandidateWords trims each word-book line, reads * as an apostrophe and skips blank lines
// and repeats, then appends the trimmed, non-empty forms of each word in book order, skipping
// forms already listed such as go; a null forms function adds none.
TEST(VocabularyExtractionTest, CandidatesAreTheWordBookThenTheFormsOfItsWords) {
  const auto forms = [](const QString& word) -> QStringList {
    if (word == u"go"_s) return {u"went"_s, u" gone "_s, u""_s};
    if (word == u"don't"_s) return {u"do not"_s, u"go"_s};
    return {};
  };
  EXPECT_EQ(BuildCandidateWords(u"go\n don*t \n\ngo\nTom\n"_s, forms),
            (QStringList{u"go"_s, u"don't"_s, u"Tom"_s, u"went"_s, u"gone"_s, u"do not"_s}));
  EXPECT_EQ(BuildCandidateWords(u""_s, forms), QStringList{});
  EXPECT_EQ(BuildCandidateWords(u"go"_s, {}), QStringList{u"go"_s});
}

// The worker takes base forms from the store, so apples and let's, unknown there, stay as they are
// while went maps to go; done is called once and TakeResult hands the result over only once.
TEST_F(BaseFormTest, TheWorkerFindsTheWordsAndReportsItsProgress) {
  TextChannel channel;
  std::atomic<int> done{0};
  VocabularyExtraction extraction;
  extraction.Start(kLesson, kCandidates, folder.paths().wordInfo, &channel, [&done] { ++done; });
  extraction.Wait();
  EXPECT_FALSE(extraction.running());
  EXPECT_EQ(done, 1);
  std::optional<VocabularyResult> result = extraction.TakeResult();
  ASSERT_TRUE(result);
  // Base forms from the store: went is a form of go; the store knows no
  // head word of apples, which stands for itself.
  EXPECT_EQ(result->wordList,
            (QStringList{u"go"_s, u"look at"_s, u"ice cream"_s, u"Tom"_s, u"let's"_s, u"apples"_s}));
  EXPECT_EQ(result->newWordFlags, (std::vector<bool>{true, false, true, true, true, false}));
  EXPECT_FALSE(extraction.TakeResult()) << "taken once";
  // The notice left in the channel is the last progress report, 90 for ten candidates, with kind 3
  // and one second.
  const std::optional<Notice> notice = channel.TakeNotice();
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->kind, 3);
  EXPECT_EQ(notice->text, VocabularyProgressText(90));
  EXPECT_EQ(notice->seconds, 1);

  // Again, with the store's index kept: the same answer.
  extraction.Start(kLesson, kCandidates, folder.paths().wordInfo, nullptr, {});
  extraction.Wait();
  result = extraction.TakeResult();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->wordList.size(), 6);
}

TEST_F(BaseFormTest, ACancelledRunLeavesNoResult) {
  QStringList many;
  // 200000 candidates keep the run busy so Cancel meets it mid-way; Cancel returns with the worker
  // stopped and its result thrown away.
  for (int i = 0; i < 200000; ++i) many.append(u"word%1"_s.arg(i));
  std::atomic<int> done{0};
  VocabularyExtraction extraction;
  extraction.Start(kLesson, many, folder.paths().wordInfo, nullptr, [&done] { ++done; });
  extraction.Cancel();
  EXPECT_FALSE(extraction.running());
  EXPECT_FALSE(extraction.TakeResult());

  // A new start drops the run before it.
  extraction.Start(kLesson, many, folder.paths().wordInfo, nullptr, [&done] { ++done; });
  extraction.Start(kLesson, kCandidates, folder.paths().wordInfo, nullptr, [&done] { ++done; });
  extraction.Wait();
  const std::optional<VocabularyResult> result = extraction.TakeResult();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->foundWords.size(), 7) << "the second run's words";
  // The dropped first run may or may not report before it ends, so only a lower bound on done is
  // fixed.
  EXPECT_GE(done, 1) << "the run that ended reported it";
}

}  // namespace
}  // namespace qm
