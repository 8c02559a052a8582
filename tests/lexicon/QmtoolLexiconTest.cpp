// qmtool's lexicon and userdata commands, run as separate processes over a
// small program folder, as a teacher or developer runs them.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <vector>

#include "LexiconFixtures.h"
#include "TestProgramFolder.h"
#include "lexicon/LexiconKeys.h"

namespace qm::test {
namespace {

using namespace Qt::StringLiterals;

// Outcome of one qmtool process. exitCode stays -1 when the process is still running after the
// wait or ends abnormally, so a hang or crash never matches an expected 0, 1 or 2.
struct ToolRun {
  int exitCode = -1;
  QString out;
  QString err;
};

class QmtoolLexiconTest : public ::testing::Test {
 protected:
  // Each test gets the same set of stores, filled again before it runs. Keys are stored with stars
  // for apostrophes, so "meaning Don't" has to find the row "don*t" even though the word is asked
  // for in another case.
  void SetUp() override {
    const AppPaths& p = folder_.paths();
    MakeStore(p.engWordPhaseMeaning, kWordTable, {{u"don*t", u"不要"}, {u"apple", u"n. 苹果"}});
    MakeStore(p.detailWordMeaning, kWordTable, {{u"apple", u"一种水果"}});
    // One row holds two readings. The phonetics case expects the first under "us" and the second
    // under "uk", and wordinfo prints them under 美 and 英.
    MakeStore(p.engWordPron, kPronTable, {{u"apple", u"'apl", u"'aepl"}});
    // From this one relation text, level 0 prints it whole, level 1 prints only the forms (went,
    // gone) and level 2 prints the synonym (leave).
    MakeStore(p.engWordRelation, kWordTable, {{u"go", u"过去式:went\n过去分词:gone\n同义词:leave\n"}});
    // This row's forms let "baseform went" answer "go". The same row is what lets "examples go"
    // also list "He went home.".
    MakeStore(p.wordInfo, kWordInfoTable, {{u"go", u"走", u"", u"", u"过去式:went\n过去分词:gone\n"}});
    MakeStore(p.engToChnTranslate, kTranslateTable, {{u"_how_are_you_", u"你好吗？"}});
    MakeStore(p.dialogStore, kDialogTable, {{u"_how_are_you_", u"I*m fine."}});
    // The entry holds a literal backslash-n and raw tags. The definition test expects them as <br>
    // and escaped HTML, and expects "Studies" to reach this "Study" row.
    MakeStore(p.engBaseDict, kDictTable, {{u"Study", u"n. 学习\\n<b>learning</b>"}}, u"oxford7"_s);
    MakeStore(p.sentenceStoreFolder + u"school/1.data"_s, kSentenceTable,
              {{u"_i_go_to_school_", u"I go to school.", u"我去上学。", Cell::Bytes("x")},
               {u"_he_went_home_", u"He went home.", u"他回家了。", Cell::Bytes("x")}});
  }

  // Points qmtool at this test's folder through --data-dir and waits up to 60000 ms. Output is
  // read only after the process has ended.
  ToolRun run(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral(QM_TOOLS_DIR) + u"/qmtool"_s, QStringList{u"--data-dir"_s, folder_.path()} + args);
    ToolRun result;
    if (!process.waitForFinished(60000)) return result;
    // A crashed process has no meaningful exit code, so it is recorded as -1.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
  }

  TestProgramFolder folder_;
};

// Each case is a fresh process over the same stores. An unknown word and a bare "%" both exit 1
// with empty output, so the "%" is not taken as a pattern that matches everything.
TEST_F(QmtoolLexiconTest, LookUps) {
  struct Case {
    QStringList args;
    int exitCode;
    QString out;
  };
  const std::vector<Case> cases = {
      {{u"lexicon"_s, u"meaning"_s, u"Don't"_s}, 0, u"不要\n"_s},
      {{u"lexicon"_s, u"detail"_s, u"apple"_s}, 0, u"一种水果\n"_s},
      {{u"lexicon"_s, u"phonetics"_s, u"apple"_s}, 0, u"us\t'apl\nuk\t'aepl\n"_s},
      {{u"lexicon"_s, u"relations"_s, u"0"_s, u"go"_s}, 0, u"过去式:went\n过去分词:gone\n同义词:leave\n"_s},
      {{u"lexicon"_s, u"relations"_s, u"1"_s, u"go"_s}, 0, u"went\ngone\n"_s},
      {{u"lexicon"_s, u"relations"_s, u"2"_s, u"go"_s}, 0, u"leave\n"_s},
      {{u"lexicon"_s, u"baseform"_s, u"went"_s}, 0, u"go\n"_s},
      {{u"lexicon"_s, u"translate"_s, u"How are you?"_s}, 0, u"你好吗？\n"_s},
      {{u"lexicon"_s, u"translate"_s, u"How"_s, u"are"_s, u"you?"_s}, 0, u"你好吗？\n"_s},
      {{u"lexicon"_s, u"next"_s, u"How are you?"_s}, 0, u"I'm fine.\n"_s},
      {{u"lexicon"_s, u"examples"_s, u"go"_s}, 0, u"school/1.data\tI go to school.\nschool/1.data\tHe went home.\n"_s},
      {{u"lexicon"_s, u"wordinfo"_s, u"apple"_s}, 0,
       u"apple:n. 苹果\n美:['apl]    英:['aepl]\n详细解释:一种水果\n"_s},
      {{u"lexicon"_s, u"meaning"_s, u"pear"_s}, 1, u""_s},
      {{u"lexicon"_s, u"baseform"_s, u"%"_s}, 1, u""_s},
  };
  for (const Case& c : cases) {
    const ToolRun r = run(c.args);
    // The joined arguments and stderr name the failing case, since all cases share one test.
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(u' ').toStdString() << ": " << r.err.toStdString();
    EXPECT_EQ(r.out, c.out) << c.args.join(u' ').toStdString();
  }
}

TEST_F(QmtoolLexiconTest, DefinitionPageGoesToStandardOutputOnly) {
  const ToolRun r = run({u"lexicon"_s, u"definition"_s, u"Studies"_s});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains(u"n. 学习<br>&lt;b&gt;learning&lt;/b&gt;"_s)) << r.out.toStdString();
  // The page must reach only standard output; the program's own page file must not be created.
  EXPECT_FALSE(QFileInfo::exists(folder_.paths().dictWordHtml)) << "the program's own page is left alone";
  EXPECT_EQ(run({u"lexicon"_s, u"definition"_s, u"pear"_s}).exitCode, 1);
}

// The steps share one folder and run in order, so each depends on the ones before. "don't" lands
// above "apple", a second "apple" is refused with exit 1, and removing "pear" fails.
TEST_F(QmtoolLexiconTest, WordBookAndStudyLog) {
  struct Step {
    QStringList args;
    int exitCode;
    QString out;
  };
  const std::vector<Step> steps = {
      {{u"userdata"_s, u"wordbook"_s, u"list"_s}, 0, u""_s},
      {{u"userdata"_s, u"wordbook"_s, u"add"_s, u"apple"_s}, 0, u"saved\tapple\n"_s},
      {{u"userdata"_s, u"wordbook"_s, u"add"_s, u"don't"_s}, 0, u"saved\tdon't\n"_s},
      {{u"userdata"_s, u"wordbook"_s, u"add"_s, u"apple"_s}, 1, u""_s},
      {{u"userdata"_s, u"wordbook"_s, u"list"_s}, 0, u"don't\napple\n"_s},
      {{u"userdata"_s, u"wordbook"_s, u"remove"_s, u"don't"_s}, 0, u"removed\tdon't\n"_s},
      {{u"userdata"_s, u"wordbook"_s, u"remove"_s, u"pear"_s}, 1, u""_s},
      {{u"userdata"_s, u"wordbook"_s, u"list"_s}, 0, u"apple\n"_s},
      {{u"userdata"_s, u"studylog"_s}, 0, u""_s},
  };
  for (const Step& s : steps) {
    const ToolRun r = run(s.args);
    EXPECT_EQ(r.exitCode, s.exitCode) << s.args.join(u' ').toStdString() << ": " << r.err.toStdString();
    EXPECT_EQ(r.out, s.out) << s.args.join(u' ').toStdString();
  }

  // The log is written directly with its own schema. Its key 20210303080509 prints as 2021/03/03
  // 08时05分, with the seconds dropped.
  MakeStore(folder_.paths().studyLog,
            u"create table tablename( strkeyword varchar(100) primary key,strlog varchar(1000) );"_s,
            {{u"20210303080509", u"单词游戏 得分 90"}});
  const ToolRun log = run({u"userdata"_s, u"studylog"_s});
  EXPECT_EQ(log.exitCode, 0);
  EXPECT_EQ(log.out, u"2021/03/03 08时05分:单词游戏 得分 90\n"_s);
}

// Each case rebuilds the book as pear/plum while another connection holds a lock. A lock held past
// the run must fail with exit 1, name the word book on stderr and leave the book as it was. A lock
// released after kStoreBusyTimeoutMs/6 lets the add wait and put apple on top.
TEST_F(QmtoolLexiconTest, WordBookIsNeverLostToABusyOrBrokenStore) {
  const QString library = u"create table tablename( strkeyword varchar(200) primary key, strcontent "
                          u"varchar(5000), displayno int );"_s;
  const QString mainText = folder_.paths().mainText;
  struct Case {
    const char* name;
    const char* lock;
    int releaseAfterMs;  // negative: held until qmtool has ended
    int exitCode;
    QString out;
    QString book;
  };
  const std::vector<Case> cases = {
      {"write lock held", "begin immediate;", -1, 1, u""_s, u"pear\nplum\n"_s},
      {"readers shut out", "begin exclusive;", -1, 1, u""_s, u"pear\nplum\n"_s},
      {"lock released before the time-out", "begin immediate;", kStoreBusyTimeoutMs / 6, 0, u"saved\tapple\n"_s,
       u"apple\npear\nplum\n"_s},
  };
  for (const Case& c : cases) {
    QFile::remove(mainText);
    MakeStore(mainText, library, {{u"我的词库", u"pear\nplum", Cell::Int(1)}});
    // The lock is taken before qmtool starts, so qmtool meets it on its first access.
    StoreLockHolder other(mainText, QString::fromLatin1(c.lock), c.releaseAfterMs);
    ASSERT_TRUE(other.locked()) << c.name;
    const ToolRun add = run({u"userdata"_s, u"wordbook"_s, u"add"_s, u"apple"_s});
    // The lock is released before the list run, so that run can read the book.
    other.release();
    EXPECT_EQ(add.exitCode, c.exitCode) << c.name << ": " << add.err.toStdString();
    EXPECT_EQ(add.out, c.out) << c.name;
    if (c.exitCode != 0) {
      EXPECT_TRUE(add.err.contains(u"word book"_s)) << c.name << ": " << add.err.toStdString();
    }
    const ToolRun list = run({u"userdata"_s, u"wordbook"_s, u"list"_s});
    EXPECT_EQ(list.out, c.book) << c.name;
  }

  // A table of another shape cannot be read: nothing is listed as if the
  // book were empty, and nothing is written over it.
  QFile::remove(mainText);
  // This table has strtext where strcontent is expected. Every command must fail with exit 1
  // rather than treat the book as empty.
  MakeStore(mainText,
            u"create table tablename( strkeyword varchar(200) primary key, strtext varchar(5000), displayno int );"_s,
            {{u"我的词库", u"pear\nplum", Cell::Int(1)}});
  for (const QStringList& args : std::vector<QStringList>{{u"userdata"_s, u"wordbook"_s, u"add"_s, u"apple"_s},
                                                          {u"userdata"_s, u"wordbook"_s, u"remove"_s, u"pear"_s},
                                                          {u"userdata"_s, u"wordbook"_s, u"list"_s}}) {
    const ToolRun r = run(args);
    EXPECT_EQ(r.exitCode, 1) << args.join(u' ').toStdString();
    EXPECT_EQ(r.out, u""_s) << args.join(u' ').toStdString();
  }
  // The book is read back outside qmtool to show the refused commands left the old text in place.
  DataStore store;
  ASSERT_TRUE(store.open(mainText, StoreOpen::ReadOnly));
  const auto rows = store.queryTable(u"select strtext from tablename;"_s);
  ASSERT_TRUE(rows && rows->rows.size() == 1);
  // Stored text is decoded with Cp936Decode, as the tool's entries are kept.
  EXPECT_EQ(Cp936Decode(rows->rows[0][0]), u"pear\nplum"_s);
}

// Each invocation is a usage error and must exit 2, not 1, with "usage" on stderr. They cover a
// missing word, a relation level of 4, a missing level, an unknown subcommand and an add with no
// word.
TEST_F(QmtoolLexiconTest, BadInvocations) {
  for (const QStringList& args : std::vector<QStringList>{{u"lexicon"_s},
                                                          {u"lexicon"_s, u"meaning"_s},
                                                          {u"lexicon"_s, u"relations"_s, u"4"_s, u"go"_s},
                                                          {u"lexicon"_s, u"relations"_s, u"go"_s},
                                                          {u"lexicon"_s, u"explode"_s, u"go"_s},
                                                          {u"userdata"_s, u"wordbook"_s, u"add"_s},
                                                          {u"userdata"_s, u"nothing"_s}}) {
    const ToolRun r = run(args);
    EXPECT_EQ(r.exitCode, 2) << args.join(u' ').toStdString();
    EXPECT_TRUE(r.err.contains(u"usage"_s)) << args.join(u' ').toStdString();
  }
}

}  // namespace
}  // namespace qm::test
