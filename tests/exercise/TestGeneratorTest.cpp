// Generation of the nine question types on fake word data and a fixed clock.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>

#include "ExerciseTestSupport.h"
#include "FakeRandom.h"
#include "TestProgramFolder.h"
#include "exercise/ExercisePages.h"
#include "exercise/TestGenerator.h"
#include "platform/TextCodec.h"

namespace qm {
namespace {

using namespace Qt::Literals::StringLiterals;
using test::FakeWord;

class TestGeneratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data_.words[u"apple"_s] = FakeWord{u"苹果 <红>"_s, true, u"1. a round fruit 2. the tree"_s,
                                       {u"pome, fruit"_s}, {u"orange"_s}, u"I eat an Apple a day."_s};
    data_.words[u"bare"_s] = FakeWord{};
    data_.words[u"don't"_s] = FakeWord{u"不要"_s, true, {}, {}, {}, u"Don't run."_s};
  }

  TestGenerator::Outcome Run(const QStringList& words, std::initializer_list<int> types,
                             const QStringList& candidates = {}) {
    TestRequest request;
    request.words = words;
    request.candidateWords = candidates;
    for (int type : types) request.types[type - 1] = true;
    generator_ = std::make_unique<TestGenerator>(folder_.paths(), data_, random_, folder_.channel(), similar_);
    return generator_->Run(request, cancel_);
  }

  QString Page(int number, bool answer) const {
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
    if (questions.empty()) continue;

    for (const GeneratedQuestion& q : questions) {
      SCOPED_TRACE(q.word.toStdString());
      EXPECT_EQ(q.type, c.type);
      ASSERT_EQ(q.options.size(), 4);
      ASSERT_GE(q.correct, 1);
      ASSERT_LE(q.correct, 4);
      EXPECT_EQ(generator_->tables().correctOptions[q.number - 1], QString::number(q.correct));
      EXPECT_EQ(generator_->tables().pageNumbers[q.number - 1], QString::number(q.number));
      // Four different options.
      QStringList lower;
      for (const QString& option : q.options) lower.append(option.toLower());
      lower.removeDuplicates();
      EXPECT_EQ(lower.size(), 4) << q.options.join(u'|').toStdString();
      const QString question = Page(q.number, false);
      const QString answer = Page(q.number, true);
      EXPECT_TRUE(question.startsWith(PageHead(PageKind::TestQuestion).replace(u"\n"_s, u"\r\n"_s)));
      EXPECT_TRUE(answer.startsWith(PageHead(PageKind::TestAnswer).replace(u"\n"_s, u"\r\n"_s)));
      EXPECT_TRUE(question.endsWith(u"</body>\r\n</html>\r\n"_s));
      for (int k = 1; k <= 4; ++k) {
        EXPECT_TRUE(question.contains(u"<a href=\"clickanswer:%1\"><img id =\"%1\" src=\".\\black\\%1.png\" width=60px height=60px /></a>"_s.arg(k)));
        EXPECT_TRUE(answer.contains(u"<td><img id =\"%1\" src=\".\\black\\%1.png\""_s.arg(k)));
      }
      EXPECT_FALSE(answer.contains(u"clickanswer:"_s));
      EXPECT_FALSE(question.contains(u"正确答案："_s));
      EXPECT_TRUE(answer.contains(u"正确答案：<font color=\"RGB(0,100,0)\">"_s));
    }
    const GeneratedQuestion& first = questions.front();
    EXPECT_TRUE(Page(1, false).contains(c.questionHas)) << Page(1, false).toStdString();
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
  ASSERT_EQ(Run({u"it's"_s}, {1, 2}), TestGenerator::Outcome::Finished);
  ASSERT_EQ(generator_->tables().questionCount, 2);
  EXPECT_TRUE(Page(1, true).contains(u">it&#39;s</font>"_s));
  EXPECT_FALSE(Page(1, false).contains(u"it's"_s));
  EXPECT_TRUE(Page(2, false).contains(u"href=\"playaudio:it%27s\""_s));
  EXPECT_EQ(generator_->tables().soundTexts[1], u"it's"_s);
}

// The fixed fillers hold "fortune": tested with nothing else to draw on,
// "fortune" must be shown once, as the right option.
TEST_F(TestGeneratorTest, TheWordIsNeverAmongItsDistractors) {
  for (const QString& word : {u"fortune"_s, u"Desire"_s, u"lust"_s}) {
    SCOPED_TRACE(word.toStdString());
    data_.words[word] = FakeWord{u"意思"_s, true, {}, {u"sparkle"_s}, {}, {}};
    for (int correct = 1; correct <= 4; ++correct) {
      random_.drawsBySeed[1000] = correct - 1;
      ASSERT_EQ(Run({word}, {1, 4}), TestGenerator::Outcome::Finished);
      ASSERT_EQ(generator_->questions().size(), 2u) << "a question is never lost for want of fillers";
      EXPECT_EQ(generator_->questions()[0].correct, correct);
      for (const GeneratedQuestion& q : generator_->questions()) {
        QStringList lower;
        for (const QString& option : q.options) lower.append(option.toLower());
        EXPECT_EQ(lower.count(word.toLower()), q.type == 1 ? 1 : 0) << lower.join(u' ').toStdString();
        EXPECT_EQ(lower.count(u"sparkle"_s), q.type == 4 ? 1 : 0) << lower.join(u' ').toStdString();
        lower.removeDuplicates();
        EXPECT_EQ(lower.size(), 4);
      }
    }
  }
}

TEST_F(TestGeneratorTest, ShortSimilarWordsAreCompletedWithSameLengthWordsThenFillers) {
  data_.words[u"cat"_s] = test::WithMeaning(u"猫"_s);
  similar_[u"cat"_s] = {u"cap"_s, u"cat"_s, u"cut"_s};
  // Question 0 is even: the similar words first; the correct option is 1.
  ASSERT_EQ(Run({u"cat"_s}, {1}, {u"dog"_s, u"cat"_s, u"pear"_s}), TestGenerator::Outcome::Finished);
  ASSERT_EQ(generator_->questions().size(), 1u);
  EXPECT_EQ(generator_->questions()[0].correct, 1);
  // Candidate 1 ("cap") gives way to the word.
  EXPECT_EQ(generator_->questions()[0].options, (QStringList{u"cat"_s, u"cut"_s, u"dog"_s, u"abandon"_s}));
}

TEST_F(TestGeneratorTest, TheCorrectPositionIsDrawnFromTheClockPlusTheSquareOfTheIndex) {
  for (int n = 0; n < 3; ++n) data_.words[u"w%1"_s.arg(QChar(u'a' + n))] = test::WithMeaning(u"意思"_s);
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
  EXPECT_EQ(generator_->tables().correctOptions.size(), kTestTableSlots);
}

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
  EXPECT_EQ(notice->text, u"正在生成第1道试题"_s);
}

TEST(TestGeneratorRulesTest, SimilarWordsExplanationsSentencesAndHalves) {
  const auto similar = ParseSimilarWords({u"Cat"_s, u"cap，cut, cot"_s, u"dog"_s});
  EXPECT_EQ(similar.value(u"cat"_s), (QStringList{u"cap"_s, u"cut"_s, u"cot"_s}));
  EXPECT_FALSE(similar.contains(u"dog"_s)) << "a word without its line";

  EXPECT_EQ(ExplanationWithoutNumbering(u"a fruit 2. a tree 6. a colour"_s), u"a fruit a tree a colour"_s);

  EXPECT_EQ(SentenceWithBlank(u"Don't run, don't!"_s, u"don't"_s), u"______ run, ______!"_s);
  EXPECT_EQ(SentenceWithBlank(u"Pineapples are sweet."_s, u"apple"_s), QString());

  QString first;
  QString second;
  ASSERT_TRUE(SplitWordHalves(u"apple"_s, &first, &second));
  EXPECT_EQ(first + u'|' + second, u"ap|ple"_s);
  EXPECT_FALSE(SplitWordHalves(u"cat"_s, &first, &second));
  EXPECT_FALSE(SplitWordHalves(u"don't"_s, &first, &second));
}

}  // namespace
}  // namespace qm
