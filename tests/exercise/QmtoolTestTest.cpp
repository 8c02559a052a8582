// qmtool test generate as a separate process over a small program folder
// with real stores: the same generator, the stores read through the lexicon.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "LexiconFixtures.h"
#include "TestProgramFolder.h"
#include "ToolRun.h"
#include "platform/TextCodec.h"

namespace qm::test {
namespace {

using namespace Qt::StringLiterals;

const QString kLibraryTable = u"create table tablename( strkeyword varchar(200) primary key, strcontent "
                              u"varchar(5000), displayno int );"_s;

class QmtoolTestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const AppPaths& p = folder_.paths();
    MakeStore(p.engWordPhaseMeaning, kWordTable,
              {{u"go", u"v. 走"}, {u"don*t", u"不要"}, {u"fortune", u"n. 财富 <运气>"}, {u"run", u"v. 跑"},
               {u"swim", u"v. 游泳"}, {u"cat", u"n. 猫"}, {u"dog", u"n. 狗"}, {u"jump", u"v. 跳"}});
    // The prepared library's grade words, as the data builder writes them.
    MakeStore(p.userTxtDbFile, kLibraryTable,
              {{u"年级单词+三年级", u"go\nrun\nswim\ncat\ndog\ndon*t", Cell::Int(1)},
               {u"年级单词+四年级", u"jump", Cell::Int(2)}});
    MakeStore(p.engWordRelation, kWordTable, {{u"go", u"过去式:went\n同义词:leave,depart\n"}});
    MakeStore(p.sentenceStoreFolder + u"school/1.data"_s, kSentenceTable,
              {{u"_i_go_to_school_every_day_", u"I go to school every day.", u"我每天去上学。", Cell::Bytes("x")}});
    words_ = folder_.write(u"words.txt"_s, "go\ndon't\nfortune\ngood morning\n");
    out_ = folder_.path() + u"out"_s;
  }

  QStringList Generate(const QStringList& types) const {
    QStringList args = {u"--data-dir"_s, folder_.path(), u"test"_s, u"generate"_s, u"--word-list"_s, words_, out_};
    if (!types.isEmpty()) args += QStringList{u"--types"_s, types.join(u',')};
    const ToolRun run = RunTool(u"qmtool"_s, args);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Number, type and word of each question.
    QStringList questions;
    for (const QString& line : run.out.split(u'\n', Qt::SkipEmptyParts)) questions.append(line.section(u'\t', 0, 2));
    return questions;
  }

  QString Page(int number, bool answer) const {
    return Cp936Decode(ReadAll(out_ + u"/TestQst%1%2.html"_s.arg(number).arg(answer ? u"Answer"_s : QString())));
  }

  TestProgramFolder folder_;
  QString words_;
  QString out_;
};

TEST_F(QmtoolTestTest, GenerateWritesThePagesAndPrintsEachQuestion) {
  const ToolRun run = RunTool(u"qmtool"_s, {u"--data-dir"_s, folder_.path(), u"test"_s, u"generate"_s,
                                            u"--word-list"_s, words_, out_, u"--types"_s, u"1,4,6,8"_s});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
  const QStringList expected = {u"1\t1\tgo"_s, u"2\t1\tdon't"_s, u"3\t1\tfortune"_s, u"4\t4\tgo"_s,
                                u"5\t6\tgo"_s, u"6\t6\tfortune"_s, u"7\t8\tgo"_s};
  ASSERT_EQ(lines.size(), expected.size()) << run.out.toStdString();
  QList<int> correct;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i].toStdString());
    EXPECT_TRUE(lines[i].startsWith(expected[i] + u'\t'));
    const int option = lines[i].section(u'\t', 3).toInt();
    EXPECT_GE(option, 1);
    EXPECT_LE(option, 4);
    correct.append(option);
    EXPECT_TRUE(QFileInfo::exists(out_ + u"/TestQst%1.html"_s.arg(i + 1)));
    EXPECT_TRUE(QFileInfo::exists(out_ + u"/TestQst%1Answer.html"_s.arg(i + 1)));
  }
  EXPECT_TRUE(Page(1, false).contains(u"v. 走"_s));
  EXPECT_TRUE(Page(2, true).contains(u">don&#39;t</font>"_s));
  EXPECT_TRUE(Page(3, false).contains(u"n. 财富 &lt;运气&gt;"_s));
  EXPECT_EQ(Page(3, false).count(u"&nbsp;fortune</p>"_s), 1);
  EXPECT_TRUE(Page(4, true).contains(u"正确答案：<font color=\"RGB(0,100,0)\">leave</font>"_s));
  EXPECT_FALSE(Page(4, false).contains(u"depart"_s)) << "another synonym is no distractor";
  EXPECT_TRUE(Page(4, false).contains(u"&nbsp;leave</p>"_s));
  EXPECT_TRUE(Page(7, false).contains(u"I ______ to school every day."_s));
  EXPECT_TRUE(Page(7, false).contains(u"<a href=\"clickanswer:%1\">"_s.arg(correct[6])));
}

// The other options are grade words the pupil met (grade 3: go is one),
// of the tested word's part of speech first: go's are the two other verbs.
TEST_F(QmtoolTestTest, OtherOptionsAreGradeWordsOfTheSamePartOfSpeech) {
  ASSERT_EQ(Generate({u"1"_s}), (QStringList{u"1\t1\tgo"_s, u"2\t1\tdon't"_s, u"3\t1\tfortune"_s}));
  const QString go = Page(1, false);
  EXPECT_TRUE(go.contains(u"&nbsp;run</p>"_s)) << go.toStdString();
  EXPECT_TRUE(go.contains(u"&nbsp;swim</p>"_s)) << go.toStdString();
  for (int number = 1; number <= 3; ++number) {
    EXPECT_FALSE(Page(number, false).contains(u"&nbsp;jump</p>"_s)) << "a grade 4 word in a grade 3 test";
    for (const QString& adult : {u"abandon"_s, u"lust"_s, u"desire"_s, u"prescribe"_s, u"sparkle"_s})
      EXPECT_FALSE(Page(number, false).contains(adult)) << number << ' ' << adult.toStdString();
  }
  // fortune's other options: the grade's nouns first.
  EXPECT_TRUE(Page(3, false).contains(u"&nbsp;cat</p>"_s));
  EXPECT_TRUE(Page(3, false).contains(u"&nbsp;dog</p>"_s));
}

// Without the grade lists only the test's own words are left: too few for
// a word question, which is left out; the rest of the test is written.
TEST_F(QmtoolTestTest, WithoutGradeListsAQuestionShortOfWordsIsLeftOut) {
  ASSERT_TRUE(QFile::remove(folder_.paths().userTxtDbFile));
  EXPECT_EQ(Generate({u"1"_s, u"4"_s, u"6"_s, u"8"_s}), (QStringList{u"1\t6\tgo"_s, u"2\t6\tfortune"_s}));
  EXPECT_FALSE(QFileInfo::exists(out_ + u"/TestQst3.html"_s));
}

// Without --types the program's default kinds: no English explanation,
// synonym, antonym or word halves.
TEST_F(QmtoolTestTest, WithoutTypesTheDefaultKindsAreAsked) {
  EXPECT_EQ(Generate({}), (QStringList{u"1\t1\tgo"_s, u"2\t1\tdon't"_s, u"3\t1\tfortune"_s, u"4\t6\tgo"_s,
                                       u"5\t6\tfortune"_s, u"6\t8\tgo"_s}));
}

TEST_F(QmtoolTestTest, BadCommandLinesAndWordListsFail) {
  EXPECT_EQ(RunTool(u"qmtool"_s, {u"test"_s, u"generate"_s, out_}).exitCode, 2);
  EXPECT_EQ(RunTool(u"qmtool"_s, {u"test"_s, u"generate"_s, u"--word-list"_s, words_, out_, u"--types"_s, u"10"_s})
                .exitCode,
            2);
  const ToolRun missing = RunTool(u"qmtool"_s, {u"--data-dir"_s, folder_.path(), u"test"_s, u"generate"_s,
                                                u"--word-list"_s, folder_.path() + u"none.txt"_s, out_});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_TRUE(missing.err.contains(u"none.txt"_s));
}

}  // namespace
}  // namespace qm::test
