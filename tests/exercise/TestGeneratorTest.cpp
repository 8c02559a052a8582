// Generation of the nine question types on fake word data and a fixed clock.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <set>

#include "ExerciseTestSupport.h"
#include "FakeRandom.h"
#include "TestProgramFolder.h"
#include "app/CZAZedIzApp.h"
#include "exercise/ExercisePages.h"
#include "exercise/FillerWords.h"
#include "exercise/TestGenerator.h"
#include "exercise/TestMode.h"
#include "lexicon/Lexicon.h"
#include "platform/TextCodec.h"

namespace qm {
namespace {

using namespace Qt::Literals::StringLiterals;
using test::FakeWord;

// Builds a fresh TestGenerator on every Run over a temporary program folder, fake word data, a
// fake random source and a similar-word table. A test therefore changes data_, random_ or similar_
// before calling Run.
class TestGeneratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // apple has every kind of data. bare has none. don't has a meaning, a recording and a sentence
    // but no explanation and no relations.
    data_.words[u"apple"_s] = FakeWord{u"苹果 <红>"_s, true, u"1. a round fruit 2. the tree"_s,
                                       {u"pome, fruit"_s}, {u"orange"_s}, u"I eat an Apple a day."_s};
    data_.words[u"bare"_s] = FakeWord{};
    data_.words[u"don't"_s] = FakeWord{u"不要"_s, true, {}, {}, {}, u"Don't run."_s};
    // The program's grade words, which fill the options a test cannot.
    data_.gradeLists = {{u"cat"_s, u"dog"_s, u"pen"_s, u"book"_s, u"desk"_s}};
  }

  TestGenerator::Outcome Run(const QStringList& words, std::initializer_list<int> types,
                             const QStringList& candidates = {}) {
    // Type numbers start at 1, so type n switches on slot n - 1; an empty list switches nothing
    // on.
    std::array<bool, kTestTypeCount> switches{};
    for (int type : types) switches[type - 1] = true;
    return Run(words, switches, candidates);
  }

  TestGenerator::Outcome Run(const QStringList& words, const std::array<bool, kTestTypeCount>& types,
                             const QStringList& candidates = {}) {
    TestRequest request;
    request.words = words;
    request.candidateWords = candidates;
    request.types = types;
    // A new generator for each call, so questions() and tables() belong to the latest Run only.
    generator_ = std::make_unique<TestGenerator>(folder_.paths(), data_, random_, folder_.channel(), similar_);
    return generator_->Run(request, cancel_);
  }

  QString Page(int number, bool answer) const {
    // Pages are stored in code page 936, so they are decoded before any text comparison.
    return Cp936Decode(test::ReadAll(TestPagePath(folder_.paths(), number, answer)));
  }

  QString LastNotice() {
    QString text;
    while (auto notice = folder_.channel().TakeNotice()) text = notice->text;
    return text;
  }

  test::TestProgramFolder folder_;
  test::FakeWordData data_;
  test::FakeRandom random_;
  QHash<QString, QStringList> similar_;
  // Passed to the generator on every Run; a test may set it from a data hook to cancel part-way.
  std::atomic<bool> cancel_{false};
  std::unique_ptr<TestGenerator> generator_;
};

// The words each type takes, and what its pages show.
struct TypeCase {
  int type;
  QStringList words;    // the words that get a question, in order
  QString questionHas;  // on the first question page
  QString answerOf;     // the right option of the first question
};

TEST_F(TestGeneratorTest, EachTypeTakesTheWordsThatSuitItAndWritesBothPages) {
  const QStringList testWords = {u"apple"_s, u"bare"_s, u"don't"_s};
  // The cases follow from SetUp. Type 2 takes the words with a recording. Types 3, 4 and 5 need an
  // explanation or a relation, which only apple has. Types 6, 7 and 9 take apple and bare but
  // leave out don't. Type 3 keeps the leading 1. of the explanation but drops the later 2.
  const TypeCase cases[] = {
      {1, {u"apple"_s, u"don't"_s}, u"苹果 &lt;红&gt;"_s, u"apple"_s},
      {2, {u"apple"_s, u"don't"_s}, u"href=\"playaudio:apple\""_s, u"apple"_s},
      {3, {u"apple"_s}, u"1. a round fruit the tree"_s, u"apple"_s},
      {4, {u"apple"_s}, u"近义词"_s, u"pome"_s},
      {5, {u"apple"_s}, u"反义词"_s, u"orange"_s},
      {6, {u"apple"_s, u"bare"_s}, u"请选择单词的字母组成："_s, QString()},
      {7, {u"apple"_s, u"bare"_s}, u"<strong>前</strong>"_s, u"ap"_s},
      {8, {u"apple"_s, u"don't"_s}, u"I eat an ______ a day."_s, u"apple"_s},
      {9, {u"apple"_s, u"bare"_s}, u"<strong>后</strong>"_s, u"ple"_s},
  };
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(Run(testWords, {c.type}), TestGenerator::Outcome::Finished);
    const auto& questions = generator_->questions();
    QStringList words;
    for (const GeneratedQuestion& q : questions) words.append(q.word);
    EXPECT_EQ(words, c.words);
    EXPECT_EQ(generator_->tables().questionCount, c.words.size());
    // A type that took no word leaves nothing more to check.
    if (questions.empty()) continue;

    for (const GeneratedQuestion& q : questions) {
      SCOPED_TRACE(q.word.toStdString());
      EXPECT_EQ(q.type, c.type);
      ASSERT_EQ(q.options.size(), 4);
      ASSERT_GE(q.correct, 1);
      ASSERT_LE(q.correct, 4);
      // The tables are indexed from 0 while question numbers start at 1, and they hold numbers as
      // text.
      EXPECT_EQ(generator_->tables().correctOptions[q.number - 1], QString::number(q.correct));
      EXPECT_EQ(generator_->tables().pageNumbers[q.number - 1], QString::number(q.number));
      // Four different options.
      QStringList lower;
      for (const QString& option : q.options) lower.append(option.toLower());
      lower.removeDuplicates();
      // Lower-cased first, so two options that differ only in case count as one.
      EXPECT_EQ(lower.size(), 4) << q.options.join(u'|').toStdString();
      const QString question = Page(q.number, false);
      const QString answer = Page(q.number, true);
      // The page files have \r\n line ends, so the expected head is converted before the
      // comparison.
      EXPECT_TRUE(question.startsWith(PageHead(PageKind::TestQuestion).replace(u"\n"_s, u"\r\n"_s)));
      EXPECT_TRUE(answer.startsWith(PageHead(PageKind::TestAnswer).replace(u"\n"_s, u"\r\n"_s)));
      EXPECT_TRUE(question.endsWith(u"</body>\r\n</html>\r\n"_s));
      for (int k = 1; k <= 4; ++k) {
        EXPECT_TRUE(question.contains(u"<a href=\"clickanswer:%1\"><img id =\"%1\" src=\".\\black\\%1.png\" width=60px height=60px /></a>"_s.arg(k)));
        EXPECT_TRUE(answer.contains(u"<td><img id =\"%1\" src=\".\\black\\%1.png\""_s.arg(k)));
      }
      // Only the question page has clickable answer links; the answer page shows the same four
      // marker images without links and names the right answer.
      EXPECT_FALSE(answer.contains(u"clickanswer:"_s));
      EXPECT_FALSE(question.contains(u"正确答案："_s));
      EXPECT_TRUE(answer.contains(u"正确答案：<font color=\"RGB(0,100,0)\">"_s));
    }
    const GeneratedQuestion& first = questions.front();
    EXPECT_TRUE(Page(1, false).contains(c.questionHas)) << Page(1, false).toStdString();
    // Type 6 has no single option text to check, so its case leaves answerOf empty.
    if (!c.answerOf.isEmpty()) {
      EXPECT_EQ(first.options[first.correct - 1], c.answerOf);
      // Only the right option is the word (or its relation).
      EXPECT_EQ(std::count_if(first.options.begin(), first.options.end(),
                              [&](const QString& o) { return o.compare(c.answerOf, Qt::CaseInsensitive) == 0; }),
                1);
    }
  }
}

TEST_F(TestGeneratorTest, TypeOnePagesHaveTheirLines) {
  ASSERT_EQ(Run({u"apple"_s}, {1}), TestGenerator::Outcome::Finished);
  const QString question = Page(1, false);
  const QString answer = Page(1, true);
  EXPECT_TRUE(question.contains(
      u"<p style=\"font-family:微软雅黑; font-size:50px; color:RGB(85,85,85); font-weight:normal;\"> \r\n"
      "请选择合适的单词：\r\n<br>\r\n</p>\r\n<hr color=Gray size=2> \r\n"_s));
  EXPECT_TRUE(question.contains(
      u"<p style=\"font-family:微软雅黑; font-size:40px; color:RGB(85,85,85); font-weight:normal;\"> \r\n"
      "苹果 &lt;红&gt;\r\n</p>\r\n<hr color=Gray size=2> \r\n"_s));
  // The answer page's style attribute has no spaces after the semicolons, unlike the question
  // page's.
  EXPECT_TRUE(answer.contains(
      u"<p style=\"font-family:微软雅黑;font-size:50px;color:RGB(85,85,85);font-weight:normal;\"> \r\n"_s));
  EXPECT_TRUE(question.contains(u"<td><img src=\".\\BlankGray.png\" width=56px /></td>\r\n"_s));
  EXPECT_TRUE(question.contains(u"<tr>\r\n<td><img src=\".\\BlankGray.png\" height=10px /></td>\r\n</tr>\r\n"_s));
  EXPECT_TRUE(answer.contains(u"正确答案：<font color=\"RGB(0,100,0)\">apple</font> \r\n</body>"_s));
  // The page file is code page 936 text.
  EXPECT_TRUE(test::ReadAll(TestPagePath(folder_.paths(), 1, false)).contains(Cp936Encode(u"请选择合适的单词")));
}

TEST_F(TestGeneratorTest, AWordWithAnApostropheIsEscapedInTheTextAndEncodedInTheSoundLink) {
  data_.words[u"it's"_s] = FakeWord{u"它是"_s, true, {}, {}, {}, {}};
  // One word with types 1 and 2 gives two questions, the type 1 page first and the sound-link page
  // second.
  ASSERT_EQ(Run({u"it's"_s}, {1, 2}), TestGenerator::Outcome::Finished);
  ASSERT_EQ(generator_->tables().questionCount, 2);
  EXPECT_TRUE(Page(1, true).contains(u">it&#39;s</font>"_s));
  EXPECT_FALSE(Page(1, false).contains(u"it's"_s));
  EXPECT_TRUE(Page(2, false).contains(u"href=\"playaudio:it%27s\""_s));
  // soundTexts keeps the raw word, at index 1 for question 2 by the tables' zero-based indexing.
  EXPECT_EQ(generator_->tables().soundTexts[1], u"it's"_s);
}

// The grade words hold the tested word and its synonym: the word is shown
// once, as the right option, and never as one of the others.
TEST_F(TestGeneratorTest, TheWordIsNeverAmongItsDistractors) {
  // The grade list holds the tested words themselves and book, their synonym, so drawing fillers
  // must skip them.
  data_.gradeLists = {{u"cat"_s, u"dog"_s, u"pen"_s, u"book"_s, u"bag"_s}};
  for (const QString& word : {u"cat"_s, u"Dog"_s, u"pen"_s}) {
    SCOPED_TRACE(word.toStdString());
    // Each word gets book as its synonym, which makes book the right option of its type 4
    // question.
    data_.words[word] = FakeWord{u"意思"_s, true, {}, {u"book"_s}, {}, {}};
    for (int correct = 1; correct <= 4; ++correct) {
      // The draw under seed 1000 decides question 0's right position: a draw of correct - 1 puts
      // it at option correct, so each of the four positions is tried.
      random_.drawsBySeed[1000] = correct - 1;
      ASSERT_EQ(Run({word}, {1, 4}), TestGenerator::Outcome::Finished);
      ASSERT_EQ(generator_->questions().size(), 2u) << "a question is never lost for want of fillers";
      EXPECT_EQ(generator_->questions()[0].correct, correct);
      for (const GeneratedQuestion& q : generator_->questions()) {
        QStringList lower;
        for (const QString& option : q.options) lower.append(option.toLower());
        // The word is an option only in the type 1 question, where it is the answer; the synonym
        // question never offers it.
        EXPECT_EQ(lower.count(word.toLower()), q.type == 1 ? 1 : 0) << lower.join(u' ').toStdString();
        if (q.type == 4) {
          // book appears once, as the right answer, and never again as a filler.
          EXPECT_EQ(lower.count(u"book"_s), 1) << lower.join(u' ').toStdString();
        }
        lower.removeDuplicates();
        EXPECT_EQ(lower.size(), 4);
      }
    }
  }
}

TEST_F(TestGeneratorTest, ShortSimilarWordsAreCompletedWithSameLengthWordsThenGradeWords) {
  data_.words[u"cat"_s] = test::WithMeaning(u"猫"_s);
  // Only cap shares cat's length among the grade words; pen is the grade word used in the last
  // case.
  data_.gradeLists = {{u"pen"_s, u"cap"_s, u"desk"_s}};
  struct Case {
    QStringList similar;
    int correct;
    QStringList options;
  };
  const QList<Case> cases = {
      // Four candidates: candidate 1 ("cap") gives way to the word.
      {{u"cap"_s, u"cat"_s, u"cut"_s, u"cot"_s}, 1, {u"cat"_s, u"cut"_s, u"cot"_s, u"dog"_s}},
      // Three: all are shown. One: the same-length word of the word list,
      // then a grade word drawn after the correct option's draw (2, then
      // 3): 3 % 3 is "pen".
      {{u"cap"_s, u"cat"_s, u"cut"_s}, 3, {u"cap"_s, u"cut"_s, u"cat"_s, u"dog"_s}},
      {{u"cap"_s}, 3, {u"cap"_s, u"dog"_s, u"cat"_s, u"pen"_s}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.similar.join(u' ').toStdString());
    similar_[u"cat"_s] = c.similar;
    random_.drawsBySeed[1000] = c.correct - 1;
    // Question 0 is even: the similar words first.
    ASSERT_EQ(Run({u"cat"_s}, {1}, {u"dog"_s, u"cat"_s, u"pear"_s}), TestGenerator::Outcome::Finished);
    ASSERT_EQ(generator_->questions().size(), 1u);
    EXPECT_EQ(generator_->questions()[0].correct, c.correct);
    // Compared in order: the right option sits at the drawn position and the others keep their
    // filling order.
    EXPECT_EQ(generator_->questions()[0].options, c.options);
  }
}

// The words a teacher found filling the options before: no pupil should
// read them in a test of primary words.
const QStringList kAdultFillers = {u"abandon"_s, u"lust"_s, u"fortune"_s, u"desire"_s, u"prescribe"_s, u"sparkle"_s};

// Two grades of primary words, each with its part of speech.
class GradeFillerTest : public TestGeneratorTest {
 protected:
  // Grade 3 and grade 4 lists, each word given a meaning whose leading tag, such as n. or v.,
  // marks its part of speech.
  void SetUp() override {
    TestGeneratorTest::SetUp();
    const QList<QPair<QString, QString>> third = {
        {u"cat"_s, u"n. 猫"_s},    {u"dog"_s, u"n. 狗"_s},   {u"pen"_s, u"n. 钢笔"_s},     {u"book"_s, u"n. 书"_s},
        {u"desk"_s, u"n. 书桌"_s}, {u"run"_s, u"v. 跑"_s},   {u"jump"_s, u"v. 跳"_s},      {u"swim"_s, u"v. 游泳"_s},
        {u"big"_s, u"adj. 大的"_s}, {u"small"_s, u"adj. 小的"_s}, {u"red"_s, u"adj. 红色的；n. 红色"_s},
        {u"and"_s, u"conj. 和"_s}};
    const QList<QPair<QString, QString>> fourth = {
        {u"tiger"_s, u"n. 老虎"_s}, {u"lion"_s, u"n. 狮子"_s}, {u"climb"_s, u"v. 爬"_s}, {u"tall"_s, u"adj. 高的"_s},
        {u"or"_s, u"conj. 或者"_s}};
    // Two empty lists first, so the loops below can append at index 0 and index 1.
    data_.gradeLists = {{}, {}};
    for (const auto& [word, meaning] : third) {
      data_.gradeLists[0].append(word);
      data_.words[word] = test::WithMeaning(meaning);
    }
    for (const auto& [word, meaning] : fourth) {
      data_.gradeLists[1].append(word);
      data_.words[word] = test::WithMeaning(meaning);
    }
  }

  QStringList Grade(int index) const { return data_.gradeLists[index]; }
};

// Returns a copy of words with every occurrence of each word in left removed.
QStringList Without(QStringList words, const QStringList& left) {
  for (const QString& word : left) words.removeAll(word);
  return words;
}

// One question on one word: nothing else to draw on, so its three other
// options are all fillers.
TEST_F(GradeFillerTest, FillersAreGradeWordsThePupilMetOfTheTestedWordsPartOfSpeech) {
  struct Case {
    const char* what;
    QString word;
    FakeWord data;
    int type;
    QStringList allowed;   // the words the fillers may be
    QStringList samePart;  // of those, the ones of the word's part of speech
  };
  const QStringList nouns3 = {u"cat"_s, u"dog"_s, u"pen"_s, u"book"_s, u"desk"_s};
  const QStringList adjectives3 = {u"big"_s, u"small"_s, u"red"_s};
  // happy is in no grade, so every grade is met, but its antonyms sad and small may not fill,
  // leaving big, red and tall. and is grade 3's only conjunction, so none of its fillers can share
  // its part of speech.
  const QList<Case> cases = {
      {"a noun of grade 3 among grade 3's nouns", u"cat"_s, test::WithMeaning(u"n. 猫"_s), 1,
       Without(Grade(0), {u"cat"_s}), Without(nouns3, {u"cat"_s})},
      {"two other verbs, then another grade 3 word", u"swim"_s, FakeWord{u"v. 游泳"_s, true, {}, {}, {}, {}}, 2,
       Without(Grade(0), {u"swim"_s}), {u"run"_s, u"jump"_s}},
      {"a grade 4 word meets the adjectives of grades 3 and 4", u"tall"_s,
       FakeWord{u"adj. 高的"_s, false, u"adj. great in vertical dimension"_s, {}, {}, {}}, 3,
       Without(Grade(0) + Grade(1), {u"tall"_s}), adjectives3},
      {"a sentence question", u"lion"_s, FakeWord{u"n. 狮子"_s, false, {}, {}, {}, u"The lion is big."_s}, 8,
       Without(Grade(0) + Grade(1), {u"lion"_s}), Without(nouns3 + QStringList{u"tiger"_s}, {})},
      {"a word of no grade meets every grade; its antonym is no filler", u"happy"_s,
       FakeWord{u"adj. 快乐的"_s, false, {}, {}, {u"sad"_s, u"small"_s}, {}}, 5,
       Without(Grade(0) + Grade(1), {u"small"_s}), {u"big"_s, u"red"_s, u"tall"_s}},
      {"the synonym question's fillers", u"big"_s, FakeWord{u"adj. 大的"_s, false, {}, {u"large"_s}, {}, {}}, 4,
       Without(Grade(0), {u"big"_s}), {u"small"_s, u"red"_s}},
      {"grade 4's conjunction is not met in a grade 3 test", u"and"_s, test::WithMeaning(u"conj. 和"_s), 1,
       Without(Grade(0), {u"and"_s}), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Replaces any data SetUp gave the word, for example swim's, with this case's data.
    data_.words[c.word] = c.data;
    // Other clocks, other draws: the rule holds for each.
    for (qint64 now = 1000; now < 1008; ++now) {
      random_.now = now;
      ASSERT_EQ(Run({c.word}, {c.type}), TestGenerator::Outcome::Finished);
      ASSERT_EQ(generator_->questions().size(), 1u);
      const GeneratedQuestion& q = generator_->questions()[0];
      QStringList fillers = q.options;
      // Removing the right option leaves exactly the three fillers.
      fillers.removeAt(q.correct - 1);
      int samePart = 0;
      for (const QString& filler : fillers) {
        EXPECT_FALSE(kAdultFillers.contains(filler)) << filler.toStdString();
        EXPECT_TRUE(c.allowed.contains(filler)) << filler.toStdString() << " in " << q.options.join(u' ').toStdString();
        if (c.samePart.contains(filler)) ++samePart;
      }
      // Fillers of the word's part of speech come first: all three when at least three exist,
      // otherwise every one there is, as run and jump give 2 for swim.
      EXPECT_EQ(samePart, std::min<int>(3, c.samePart.size())) << q.options.join(u' ').toStdString();
    }
  }
}

// Ten primary words, every type with word options: each option is a word
// of the test, a grade word or the right relation, never an adult filler.
TEST_F(GradeFillerTest, TenPrimaryWordsNeverShowAnAdultFiller) {
  const QStringList words = {u"cat"_s, u"dog"_s, u"run"_s, u"jump"_s, u"big"_s,
                             u"small"_s, u"tiger"_s, u"lion"_s, u"climb"_s, u"tall"_s};
  QStringList relations;
  for (const QString& word : words) {
    // operator[] would add an entry, but all ten words already have one from SetUp.
    FakeWord& w = data_.words[word];
    w.recording = true;
    w.explanation = u"an explanation"_s;
    w.sentence = u"I like the "_s + word + u" best."_s;
  }
  data_.words[u"big"_s].synonyms = {u"large"_s};
  data_.words[u"big"_s].antonyms = {u"small"_s};
  data_.words[u"small"_s].antonyms = {u"big"_s};
  data_.words[u"tall"_s].antonyms = {u"short"_s};
  relations = {u"large"_s, u"small"_s, u"big"_s, u"short"_s};
  ASSERT_EQ(Run(words, {1, 2, 3, 4, 5, 8}), TestGenerator::Outcome::Finished);
  // Types 1, 2, 3 and 8 take all ten words, each having a meaning, a recording, an explanation and
  // a sentence. Type 4 takes only big, and type 5 the three words with antonyms: 40 + 1 + 3.
  ASSERT_EQ(generator_->questions().size(), 4u * 10u + 1u + 3u);
  for (const GeneratedQuestion& q : generator_->questions()) {
    SCOPED_TRACE(q.options.join(u' ').toStdString());
    for (const QString& option : q.options) {
      EXPECT_FALSE(kAdultFillers.contains(option)) << option.toStdString();
      // tall's antonym short is in no grade list, so relations must admit it as a right option.
      EXPECT_TRUE(Grade(0).contains(option) || Grade(1).contains(option) || relations.contains(option))
          << option.toStdString();
    }
  }
}

// Without grade lists the pupil's own words fill the options; when they are
// too few, the question is left out rather than shown with a missing option.
TEST_F(TestGeneratorTest, WithoutGradeListsThePupilsWordsFillTheOptions) {
  // With no grade lists, fillers can come only from the test words and the candidate list.
  data_.gradeLists.clear();
  for (const QString& word : {u"cat"_s, u"dog"_s, u"pen"_s, u"book"_s})
    data_.words[word] = test::WithMeaning(u"n. 意思"_s);
  struct Case {
    const char* what;
    QStringList words;
    QStringList candidates;
    int questions;
  };
  // Alone, cat has no other word to fill three options, so no question and no page come out. Three
  // candidates of lengths 4, 5 and 3 suffice, showing length is no bar here.
  const QList<Case> cases = {
      {"the other test words", {u"cat"_s, u"dog"_s, u"pen"_s, u"book"_s}, {}, 4},
      {"the word list's words of any length", {u"cat"_s}, {u"desk"_s, u"ruler"_s, u"bag"_s}, 1},
      {"one word alone", {u"cat"_s}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the page left by the previous case, so the existence check sees only this run's
    // output.
    QFile::remove(TestPagePath(folder_.paths(), 1, false));
    ASSERT_EQ(Run(c.words, {1}, c.candidates), TestGenerator::Outcome::Finished);
    ASSERT_EQ(generator_->questions().size(), static_cast<size_t>(c.questions));
    EXPECT_EQ(QFileInfo::exists(TestPagePath(folder_.paths(), 1, false)), c.questions > 0);
    for (const GeneratedQuestion& q : generator_->questions())
      for (const QString& option : q.options) {
        EXPECT_FALSE(option.isEmpty());
        EXPECT_TRUE(c.words.contains(option) || c.candidates.contains(option)) << option.toStdString();
      }
  }
}

// Five words with every kind of data: the default kinds ask at most four
// questions a word (every kind asks nine).
TEST_F(TestGeneratorTest, TheDefaultKindsAskAtMostFourQuestionsAWord) {
  const QStringList words = {u"apple"_s, u"table"_s, u"happy"_s, u"water"_s, u"window"_s};
  for (const QString& word : words)
    data_.words[word] = FakeWord{u"n. 意思"_s, true, u"n. an explanation"_s, {u"alike"_s}, {u"unlike"_s},
                                 u"This is the "_s + word + u" here."_s};
  data_.gradeLists = {{u"cat"_s, u"dog"_s, u"pen"_s, u"book"_s}};
  // The defaults switch on types 1, 2, 6 and 8, and each word suits all four, giving 5 × 4 = 20
  // questions; all nine types give 5 × 9 = 45.
  const std::array<bool, kTestTypeCount> defaults = DefaultTestTypes();
  EXPECT_EQ(defaults, (std::array<bool, kTestTypeCount>{true, true, false, false, false, true, false, true, false}));
  ASSERT_EQ(Run(words, defaults), TestGenerator::Outcome::Finished);
  EXPECT_EQ(generator_->questions().size(), 20u);
  std::set<int> types;
  for (const GeneratedQuestion& q : generator_->questions()) types.insert(q.type);
  EXPECT_EQ(types, (std::set<int>{1, 2, 6, 8}));

  std::array<bool, kTestTypeCount> all;
  all.fill(true);
  ASSERT_EQ(Run(words, all), TestGenerator::Outcome::Finished);
  EXPECT_EQ(generator_->questions().size(), 45u);
}

TEST(FillerWordsRulesTest, PartsOfSpeechAndTheGradesMet) {
  // PartsOfSpeech collects each tag ending in a dot once, in order of first appearance; a meaning
  // with no tag, or no meaning, gives an empty list.
  EXPECT_EQ(PartsOfSpeech(u"num. 一；一个；pron. 一个（人或物）"_s), (QStringList{u"num."_s, u"pron."_s}));
  EXPECT_EQ(PartsOfSpeech(u"adj. 红色的；n. 红色；adj. 红的"_s), (QStringList{u"adj."_s, u"n."_s}));
  EXPECT_EQ(PartsOfSpeech(u"苹果"_s), QStringList());
  EXPECT_EQ(PartsOfSpeech(QString()), QStringList());

  const QList<QStringList> grades = {{u"cat"_s, u"dog"_s}, {u"tiger"_s}, {u"rocket"_s}};
  // Matching ignores case. The result runs up to and including the highest grade that holds any
  // given word, and a word in no grade gets every grade.
  EXPECT_EQ(GradeListsMet(grades, {u"Dog"_s}), grades.mid(0, 1));
  EXPECT_EQ(GradeListsMet(grades, {u"cat"_s, u"tiger"_s}), grades.mid(0, 2));
  EXPECT_EQ(GradeListsMet(grades, {u"spaceship"_s}), grades) << "a word of no grade: every grade";
  EXPECT_EQ(GradeListsMet({}, {u"cat"_s}), QList<QStringList>());
}

TEST_F(TestGeneratorTest, TheCorrectPositionIsDrawnFromTheClockPlusTheSquareOfTheIndex) {
  // Makes the words wa, wb and wc, each with a meaning.
  for (int n = 0; n < 3; ++n) data_.words[u"w%1"_s.arg(QChar(u'a' + n))] = test::WithMeaning(u"意思"_s);
  // Question i draws under now + i², so questions 0, 1 and 2 use 5000, 5001 and 5004. A draw maps
  // to option draw % 4 + 1: 2 → 3, 7 → 4, 9 → 2.
  random_.now = 5000;
  random_.drawsBySeed[5000] = 2;  // question 0 → option 3
  random_.drawsBySeed[5001] = 7;  // question 1 → option 4
  random_.drawsBySeed[5004] = 9;  // question 2 → option 2
  ASSERT_EQ(Run({u"wa"_s, u"wb"_s, u"wc"_s}, {1}), TestGenerator::Outcome::Finished);
  const TestTables& tables = generator_->tables();
  EXPECT_EQ(tables.correctOptions.mid(0, 3), (QStringList{u"3"_s, u"4"_s, u"2"_s}));
  // The odd question draws its other test words seeded with the clock plus
  // (attempt + n)²: 5001, 5004, 5009 …
  EXPECT_NE(std::find(random_.seeds.begin(), random_.seeds.end(), 5009u), random_.seeds.end());
}

TEST_F(TestGeneratorTest, NoTypeSwitchedOnGivesNoQuestion) {
  EXPECT_EQ(Run({u"apple"_s}, {}), TestGenerator::Outcome::Finished);
  EXPECT_EQ(generator_->tables().questionCount, 0);
  // The tables keep their fixed number of slots even when there is no question.
  EXPECT_EQ(generator_->tables().correctOptions.size(), kTestTableSlots);
}

// Builds count distinct words: q followed by the base-26 digits of i, lowest first, padded with a
// to at least four characters, so 0 gives qaaa and 27 gives qbba.
QStringList LetterWords(int count) {
  QStringList words;
  for (int i = 0; i < count; ++i) {
    QString word = u"q"_s;
    for (int n = i; n > 0 || word.size() < 4; n /= 26) word += QChar(u'a' + n % 26);
    words.append(word);
  }
  return words;
}

TEST_F(TestGeneratorTest, TheQuestionAfterTheFiveHundredthEndsGeneration) {
  // 600 type 6 questions overrun the limit: question 501 is still written, then generation stops
  // with TooMany.
  EXPECT_EQ(Run(LetterWords(600), {6}), TestGenerator::Outcome::TooMany);
  EXPECT_EQ(generator_->tables().questionCount, kTestQuestionLimit + 1);
  EXPECT_EQ(LastNotice(), u"生成的试题已经太多。"_s);
  EXPECT_TRUE(QFileInfo::exists(TestPagePath(folder_.paths(), 501, true)));
  EXPECT_FALSE(QFileInfo::exists(TestPagePath(folder_.paths(), 502, false)));
  // A generator that would start at the limit does not.
  EXPECT_EQ(Run(LetterWords(500), {6, 7}), TestGenerator::Outcome::Finished);
  EXPECT_EQ(generator_->tables().questionCount, kTestQuestionLimit);
}

TEST_F(TestGeneratorTest, CancelStopsAfterTheQuestionBeingWritten) {
  const QStringList words = LetterWords(10);
  for (const QString& word : words) data_.words[word] = test::WithMeaning(u"意思"_s);
  // Cancelling while the fourth word is asked about still lets the question under way be written,
  // giving four in all.
  data_.asked = [&](const QString& word) {
    if (word == words[3]) cancel_ = true;
  };
  EXPECT_EQ(Run(words, {1, 6}), TestGenerator::Outcome::Cancelled);
  EXPECT_EQ(generator_->tables().questionCount, 4);
  EXPECT_EQ(LastNotice(), u"已经取消生成试题。"_s);
}

TEST_F(TestGeneratorTest, ProgressIsNoticedAfterEachQuestion) {
  data_.words[u"apple"_s].meaning = u"苹果"_s;
  ASSERT_EQ(Run({u"apple"_s}, {1}), TestGenerator::Outcome::Finished);
  const auto notice = folder_.channel().TakeNotice();
  ASSERT_TRUE(notice.has_value());
  EXPECT_EQ(notice->kind, 3);
  // The progress text numbers questions from 1.
  EXPECT_EQ(notice->text, u"正在生成第1道试题"_s);
}

// An explanation that names its answer gives it away: the word and its
// forms are left out of it, nothing else.
TEST_F(TestGeneratorTest, AnExplanationNeverNamesItsAnswer) {
  // The explanation has cat in a plural, inside wildcats and with a capital: only whole-word
  // matches of cat or its form cats, in any case, are blanked.
  data_.words[u"cat"_s] = FakeWord{u"n. 猫"_s, false, u"n. feline mammal: domestic cats; wildcats; a Cat"_s, {}, {}, {}};
  data_.forms[u"cat"_s] = {u"cats"_s};
  ASSERT_EQ(Run({u"cat"_s}, {3}), TestGenerator::Outcome::Finished);
  ASSERT_EQ(generator_->questions().size(), 1u);
  EXPECT_TRUE(Page(1, false).contains(u"n. feline mammal: domestic ______; wildcats; a ______\r\n"_s))
      << Page(1, false).toStdString();
}

// The build's own program folder: an explanation question shows the senses
// the dictionary shows (the data builder chose them once, for a pupil),
// through the lexicon as the program reads them, without its answer.
TEST(TestGeneratorProgramDataTest, AnExplanationQuestionShowsTheDictionarysSenses) {
  // Uses the real program folder named by QM_PROGRAM_DIR, with the page and picture patterns
  // redirected into a temporary folder.
  CZAZedIzApp app;
  app.RunStartupDataStep(QStringLiteral(QM_PROGRAM_DIR));
  QTemporaryDir out;
  ASSERT_TRUE(out.isValid());
  app.paths.testQuestionPagePattern = out.path() + u"/TestQstTempNo.html"_s;
  app.paths.testPicturePattern = out.path() + u"/png/-TestNo--TestQst--TempPngNo-.png"_s;
  Lexicon lexicon(app);
  LexiconWordData data(app);
  test::FakeRandom random;
  const QHash<QString, QStringList> similar;
  TestGenerator generator(app.paths, data, random, app.channel, similar);
  TestRequest request;
  request.words = {u"cat"_s, u"six"_s, u"red"_s};
  // Slot 2 is type 3, the explanation question.
  request.types[2] = true;
  const std::atomic<bool> cancel{false};
  ASSERT_EQ(generator.Run(request, cancel), TestGenerator::Outcome::Finished);
  ASSERT_EQ(generator.questions().size(), 3u);
  for (const GeneratedQuestion& q : generator.questions()) {
    SCOPED_TRACE(q.word.toStdString());
    const QString page = Cp936Decode(test::ReadAll(TestPagePath(app.paths, q.number, false)));
    const qsizetype at = page.indexOf(u"font-size:40px"_s);
    ASSERT_GE(at, 0);
    // The text of the 40px paragraph, where the question's explanation is shown.
    const QString shown = page.mid(at, page.indexOf(u"</p>"_s, at) - at);
    // The first sense the dictionary's detail lines show for the word.
    QString sense;
    for (const QString& line : lexicon.LookupDetailedMeaning(q.word).split(u'\n'))
      if (sense.isEmpty() && line.startsWith(u"【释义】"_s)) sense = line.mid(4);
    ASSERT_FALSE(sense.isEmpty());
    const QStringList answer = QStringList{q.word} + data.Forms(q.word);
    EXPECT_TRUE(shown.contains(PageText(WithWordsBlanked(sense, answer)))) << shown.toStdString();
    for (const QString& word : answer)
      EXPECT_FALSE(shown.contains(QRegularExpression(u"(?<![A-Za-z'])%1(?![A-Za-z'])"_s.arg(word),
                                                     QRegularExpression::CaseInsensitiveOption)))
          << word.toStdString() << " in " << shown.toStdString();
  }
}

TEST(TestGeneratorRulesTest, SimilarWordsExplanationsSentencesAndHalves) {
  // Lines alternate between a word and its similar words. The word becomes a lower-case key, and
  // the list is split on commas, full-width or not, with spaces trimmed. A last word with no
  // following line gets no entry.
  const auto similar = ParseSimilarWords({u"Cat"_s, u"cap，cut, cot"_s, u"dog"_s});
  EXPECT_EQ(similar.value(u"cat"_s), (QStringList{u"cap"_s, u"cut"_s, u"cot"_s}));
  EXPECT_FALSE(similar.contains(u"dog"_s)) << "a word without its line";

  // Each number-and-dot marker after the first sense is dropped together with its space.
  EXPECT_EQ(ExplanationWithoutNumbering(u"a fruit 2. a tree 6. a colour"_s), u"a fruit a tree a colour"_s);

  // Whole-word matches are blanked in any case; a word inside another, as apple in Pineapples,
  // does not count, and with no match the result is empty.
  EXPECT_EQ(SentenceWithBlank(u"Don't run, don't!"_s, u"don't"_s), u"______ run, ______!"_s);
  EXPECT_EQ(SentenceWithBlank(u"Pineapples are sweet."_s, u"apple"_s), QString());

  struct BlankCase {
    QString text;
    QStringList words;
    QString blanked;
  };
  // Longer phrases are matched, so get up is blanked as a whole. Cat's stays, since the apostrophe
  // joins it to s. Special characters match literally, and the empty word blanks nothing.
  const QList<BlankCase> blanks = {
      {u"consisting of six items"_s, {u"six"_s}, u"consisting of ______ items"_s},
      {u"domestic cats; wildcats; Cat's toy"_s, {u"cat"_s, u"cats"_s}, u"domestic ______; wildcats; Cat's toy"_s},
      {u"he ran and runs; a running race"_s, {u"run"_s, u"ran"_s, u"runs"_s, u"running"_s},
       u"he ______ and ______; a ______ race"_s},
      {u"get up early, then got up"_s, {u"get up"_s, u"get"_s, u"got up"_s}, u"______ early, then ______"_s},
      {u"a (1+1) sum, 1+1"_s, {u"(1+1)"_s, QString()}, u"a ______ sum, 1+1"_s},  // taken as text
      {u"nothing here"_s, {}, u"nothing here"_s},
  };
  for (const BlankCase& c : blanks) EXPECT_EQ(WithWordsBlanked(c.text, c.words), c.blanked) << c.text.toStdString();

  QString first;
  QString second;
  // apple splits after two of its five letters; cat and don't are refused.
  ASSERT_TRUE(SplitWordHalves(u"apple"_s, &first, &second));
  EXPECT_EQ(first + u'|' + second, u"ap|ple"_s);
  EXPECT_FALSE(SplitWordHalves(u"cat"_s, &first, &second));
  EXPECT_FALSE(SplitWordHalves(u"don't"_s, &first, &second));
}

}  // namespace
}  // namespace qm
