// The pupil's own stores: word book, learned words, user and prepared
// libraries, study log, and what the playlist pane and the word menu make of
// them. Each test works on stores in a temporary program folder.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>

#include <optional>
#include <vector>

#include "LexiconFixtures.h"
#include "TestProgramFolder.h"
#include "lexicon/LexiconKeys.h"
#include "lexicon/UserStores.h"
#include "platform/TextChannel.h"

namespace qm {
namespace {

using namespace Qt::StringLiterals;
using test::MakeStore;
using test::ReadBytes;

const QString kLibraryTable = u"create table tablename( strkeyword varchar(200) primary key, strcontent "
                              u"varchar(5000), displayno int );"_s;

class UserStoresTest : public ::testing::Test {
 protected:
  const AppPaths& paths() const { return folder_.paths(); }

  // The entry's content exactly as stored, or nullopt when there is no row.
  std::optional<QString> storedContent(const QString& storedName) {
    DataStore store;
    if (!store.open(paths().mainText, StoreOpen::ReadOnly)) return std::nullopt;
    const auto table = store.queryTable(u"select strcontent from tablename where strkeyword = ?;"_s, {storedName});
    if (!table || table->rows.isEmpty()) return std::nullopt;
    return Cp936Decode(table->rows[0][0]);
  }

  void setWordBook(const QString& storedText) {
    QFile::remove(paths().mainText);
    MakeStore(paths().mainText, kLibraryTable, {{kWordBookEntry, storedText, test::Cell::Int(1)}});
  }

  test::TestProgramFolder folder_;
  UserStores stores_{folder_.paths()};
};

TEST_F(UserStoresTest, EntriesKeepApostrophesAsStars) {
  ASSERT_TRUE(stores_.SaveUserEntry(u"Tom's list"_s, u"don't\nI'm"_s));
  EXPECT_EQ(storedContent(u"Tom*s list"_s), u"don*t\nI*m"_s);
  EXPECT_EQ(stores_.LoadUserEntry(u"Tom's list"_s), u"don*t\nI*m"_s) << "callers restore the apostrophes";
  EXPECT_EQ(PlaylistItemText(stores_, u""_s, u"Tom's list"_s), u"don't\nI'm"_s);
  EXPECT_EQ(stores_.ListUserEntries(), (QStringList{u"用户资料库"_s, u"Tom's list"_s}));

  // The store was created with its own create statement; a second save replaces.
  DataStore store;
  ASSERT_TRUE(store.open(paths().mainText, StoreOpen::ReadOnly));
  const auto schema = store.queryTable(u"select sql from sqlite_master where name = 'tablename';"_s);
  ASSERT_TRUE(schema && schema->rows.size() == 1);
  // SQLite keeps the statement as given, with its first two words in capitals.
  EXPECT_EQ((QString::fromUtf8(schema->rows[0][0]) + u';').toLower(), kLibraryTable);
  store.close();
  ASSERT_TRUE(stores_.SaveUserEntry(u"Tom's list"_s, u"new"_s));
  EXPECT_EQ(stores_.LoadUserEntry(u"Tom's list"_s), u"new"_s);
  const auto rows = [&] {
    DataStore s;
    s.open(paths().mainText, StoreOpen::ReadOnly);
    return s.queryTable(u"select * from tablename;"_s);
  }();
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->rows.size(), 1);
  EXPECT_EQ(rows->rows[0][2], QByteArray("1")) << "displayno is written as 1";
}

TEST_F(UserStoresTest, AddToWordBook) {
  struct Case {
    const char* name;
    std::optional<QString> book;  // stored text; nullopt: no store yet
    QString word;
    bool saved;
    QString after;
  };
  const std::vector<Case> cases = {
      {"first word ever", std::nullopt, u"apple"_s, true, u"apple\n"_s},
      {"new words go on top", u"apple\npear"_s, u"kiwi"_s, true, u"kiwi\napple\npear"_s},
      {"already the first line", u"apple\npear"_s, u"apple"_s, false, u"apple\npear"_s},
      {"already the last line", u"apple\npear"_s, u"pear"_s, false, u"apple\npear"_s},
      {"part of a line is not the word", u"pineapple\npears"_s, u"apple"_s, true, u"apple\npineapple\npears"_s},
      {"apostrophe stored as a star", u"don*t\nyes"_s, u"don't"_s, false, u"don*t\nyes"_s},
      {"new word with an apostrophe", u"yes"_s, u"it's"_s, true, u"it*s\nyes"_s},
      {"nothing to add", u"apple"_s, u""_s, false, u"apple"_s},
  };
  for (const Case& c : cases) {
    if (c.book)
      setWordBook(*c.book);
    else
      QFile::remove(paths().mainText);
    EXPECT_EQ(stores_.AddToWordBook(c.word), c.saved) << c.name;
    EXPECT_EQ(storedContent(kWordBookEntry), c.after) << c.name;
  }
}

TEST_F(UserStoresTest, RemoveFromWordBook) {
  struct Case {
    const char* name;
    std::optional<QString> book;
    QString word;
    bool removed;
    std::optional<QString> after;
  };
  const std::vector<Case> cases = {
      {"the only word leaves line feeds", u"apple"_s, u"apple"_s, true, u"\n"_s},
      {"a middle word", u"apple\npear\nplum"_s, u"pear"_s, true, u"\napple\nplum\n"_s},
      {"every copy", u"pear\npear\napple\npear"_s, u"pear"_s, true, u"\napple\n"_s},
      {"with an apostrophe", u"don*t\nyes"_s, u"don't"_s, true, u"\nyes\n"_s},
      {"not there", u"apple\npear"_s, u"peach"_s, false, u"apple\npear"_s},
      {"no word book", std::nullopt, u"apple"_s, false, std::nullopt},
  };
  for (const Case& c : cases) {
    if (c.book)
      setWordBook(*c.book);
    else
      QFile::remove(paths().mainText);
    EXPECT_EQ(stores_.RemoveFromWordBook(c.word), c.removed) << c.name;
    EXPECT_EQ(storedContent(kWordBookEntry), c.after) << c.name;
  }
}

TEST_F(UserStoresTest, LearnedWordsAreAppendedOnce) {
  // A word already learned or an empty one is no failure.
  EXPECT_TRUE(stores_.RecordLearnedWord(u" cat "_s));
  EXPECT_TRUE(stores_.RecordLearnedWord(u"cat"_s));
  EXPECT_TRUE(stores_.RecordLearnedWord(u"don't"_s));
  EXPECT_TRUE(stores_.RecordLearnedWord(u"don't"_s));
  EXPECT_TRUE(stores_.RecordLearnedWord(u"   "_s));
  EXPECT_EQ(storedContent(kLearnedWordsEntry), u"\ncat\ndon*t"_s);
}

TEST_F(UserStoresTest, GroupsAndTheTree) {
  MakeStore(paths().mainText, kLibraryTable,
            {{u"Unit1+Lesson2", u"l2", test::Cell::Int(2)},
             {u"Unit1+Lesson1", u"l1", test::Cell::Int(1)},
             {u"Unit10+Lesson9", u"l9", test::Cell::Int(1)},
             {u"a+b+c", u"abc", test::Cell::Int(1)},
             {u"+plus", u"p", test::Cell::Int(1)},
             {u"My notes", u"It*s mine", test::Cell::Int(1)},
             {kWordBookEntry, u"apple", test::Cell::Int(1)}});
  MakeStore(paths().userTxtDbFile, kLibraryTable,
            {{u"用户资料库+Story A", u"Once*", test::Cell::Int(1)},
             {u"用户资料库+Story B", u"", test::Cell::Int(1)},
             {u"Unit1+Hidden", u"", test::Cell::Int(1)}});

  const QStringList entries = stores_.ListUserEntries();
  ASSERT_FALSE(entries.isEmpty());
  EXPECT_EQ(entries.first(), u"用户资料库"_s);
  EXPECT_EQ(QSet<QString>(entries.begin(), entries.end()),
            (QSet<QString>{u"用户资料库"_s, u"Unit1"_s, u"Unit10"_s, u"a"_s, u"+plus"_s, u"My notes"_s, kWordBookEntry}));
  EXPECT_EQ(entries.size(), 7) << "each group once";

  EXPECT_EQ(stores_.ListGroupEntries(u"Unit1"_s), (QStringList{u"Lesson1"_s, u"Lesson2"_s})) << "in displayno order";
  EXPECT_EQ(stores_.ListGroupEntries(u"a"_s), QStringList{u"b+c"_s});
  EXPECT_EQ(stores_.ListGroupEntries(u"用户资料库"_s), (QStringList{u"Story A"_s, u"Story B"_s}));
  EXPECT_TRUE(stores_.ListGroupEntries(u"My notes"_s).isEmpty());

  // The tree: the word book, the user library's names from the last back to
  // the second, then the three fixed items; nothing twice.
  QStringList expected{kWordBookEntry};
  for (qsizetype i = entries.size() - 1; i >= 1; --i)
    if (!expected.contains(entries[i])) expected.append(entries[i]);
  expected << u"常用词组"_s << u"常用句型"_s << u"学习记录"_s;
  EXPECT_EQ(PlaylistTopLevelItems(stores_), expected);
  EXPECT_EQ(PlaylistTopLevelItems(stores_).count(kWordBookEntry), 1);

  EXPECT_EQ(PlaylistItemText(stores_, u"Unit1"_s, u" Lesson2 "_s), u"l2"_s);
  EXPECT_EQ(PlaylistItemText(stores_, u""_s, u"My notes"_s), u"It's mine"_s);
  EXPECT_EQ(PlaylistItemText(stores_, u"用户资料库"_s, u"Story A"_s), u"Once'"_s);
  EXPECT_EQ(PlaylistItemText(stores_, u"Unit1"_s, u"Missing"_s), u""_s);
}

// The groups of prepared lists show the prepared library's lists of their
// name after the user's own, in the builder's numbering; the user's entry of
// the same name is the one loaded.
TEST_F(UserStoresTest, PreparedListsInTheirGroups) {
  MakeStore(paths().userTxtDbFile, kLibraryTable,
            {{u"年级单词+四年级", u"tiger", test::Cell::Int(2)},
             {u"年级单词+六年级", u"hospital", test::Cell::Int(3)},
             {u"年级单词+三年级", u"don*t", test::Cell::Int(1)},
             {u"常用词组+三年级", u"get up", test::Cell::Int(4)},
             {u"常用句型+句型1-1", u"I*m from China.", test::Cell::Int(5)},
             {u"Unit1+Hidden", u"h", test::Cell::Int(6)}});
  ASSERT_TRUE(stores_.SaveUserEntry(u"常用词组+我的词组"_s, u"look after"_s));
  ASSERT_TRUE(stores_.SaveUserEntry(u"常用词组+三年级"_s, u"my own"_s));
  ASSERT_TRUE(stores_.SaveUserEntry(u"Unit1+Lesson1"_s, u"l1"_s));

  struct Case {
    QString group;
    QStringList entries;
  };
  const QList<Case> cases = {
      {kGradeWordsGroup, {u"三年级"_s, u"四年级"_s, u"六年级"_s}},
      {kTopicWordsGroup, {}},
      {u"常用词组"_s, {u"我的词组"_s, u"三年级"_s}},
      {u"常用句型"_s, {u"句型1-1"_s}},
      {u"Unit1"_s, {u"Lesson1"_s}},  // a user group shows no prepared entries
  };
  for (const Case& c : cases) EXPECT_EQ(stores_.ListGroupEntries(c.group), c.entries) << c.group.toStdString();

  EXPECT_EQ(PlaylistItemText(stores_, kGradeWordsGroup, u"三年级"_s), u"don't"_s);
  EXPECT_EQ(PlaylistItemText(stores_, u"常用句型"_s, u"句型1-1"_s), u"I'm from China."_s);
  EXPECT_EQ(PlaylistItemText(stores_, u"常用词组"_s, u"三年级"_s), u"my own"_s) << "the user's entry first";
  EXPECT_EQ(PlaylistItemText(stores_, u"Unit1"_s, u"Hidden"_s), u""_s);

  // The user's "常用词组" is a first-level name of the user library, so it
  // comes before the prepared groups; "主题单词" has no lists.
  const QStringList top = PlaylistTopLevelItems(stores_);
  EXPECT_EQ(top.mid(top.size() - 3), (QStringList{kGradeWordsGroup, u"常用句型"_s, u"学习记录"_s}));
  EXPECT_EQ(top.count(u"常用词组"_s), 1);
  EXPECT_FALSE(top.contains(kTopicWordsGroup));
}

TEST_F(UserStoresTest, StudyLogNewestFirst) {
  EXPECT_EQ(stores_.StudyLogText(), u""_s);
  EXPECT_FALSE(QFileInfo::exists(paths().studyLog)) << "reading creates nothing";
  EXPECT_TRUE(stores_.AppendStudyLog(u"20210303080509"_s, u"单词游戏 得分 90"_s));
  EXPECT_TRUE(stores_.AppendStudyLog(u"20210304101112"_s, u"Test's done"_s));
  EXPECT_FALSE(stores_.AppendStudyLog(u"20210303080509"_s, u"same second"_s));
  EXPECT_EQ(stores_.StudyLogText(),
            u"2021/03/04 10时11分:Test's done\n2021/03/03 08时05分:单词游戏 得分 90\n"_s);
  EXPECT_EQ(PlaylistItemText(stores_, u""_s, u"学习记录"_s), stores_.StudyLogText());

  // At most 1000 rows are listed.
  QList<test::Row> rows;
  for (int i = 0; i < 1005; ++i) rows.append({u"2022%1"_s.arg(i, 10, 10, QChar(u'0')), u"run %1"_s.arg(i)});
  QFile::remove(paths().studyLog);
  MakeStore(paths().studyLog, u"create table tablename( strkeyword varchar(100) primary key,strlog varchar(1000) );"_s,
            rows);
  const QStringList lines = stores_.StudyLogText().split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 1000);
  EXPECT_TRUE(lines.first().endsWith(u":run 1004"_s)) << lines.first().toStdString();
}

// A run's word scores live in a table of their own beside the log's rows:
// the rows read as before (also by a reader that selects every column), a
// row refused takes its scores back with it, and a log written before there
// were scores takes them from then on.
TEST_F(UserStoresTest, StudyLogKeepsARunsWordScoresApart) {
  const QString key = u"20210303080509"_s;
  MakeStore(paths().studyLog, u"create table tablename( strkeyword varchar(100) primary key,strlog varchar(1000) );"_s,
            {{u"20210301080000"_s, u"【测试】共2题"_s}});
  const QList<WordScore> scores{{u"cat"_s, 90}, {u"don't"_s, 35}, {u"cat"_s, 60}};
  EXPECT_TRUE(stores_.AppendStudyLog(key, u"【朗读】共3题，得分:61分，"_s, scores));
  EXPECT_EQ(stores_.StudyLogWordScores(key), scores) << "in their order, repeats kept";
  EXPECT_EQ(stores_.StudyLogText(), u"2021/03/03 08时05分:【朗读】共3题，得分:61分，\n2021/03/01 08时00分:【测试】共2题\n"_s);
  {
    DataStore store;
    ASSERT_TRUE(store.open(paths().studyLog, StoreOpen::ReadOnly));
    const auto table = store.queryTable(u"select * from tablename order by strKeyWord desc;"_s, {});
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(table->columnCount, 2);
    EXPECT_EQ(table->rows.size(), 2);
  }

  // The same second again: neither the row nor its scores.
  EXPECT_FALSE(stores_.AppendStudyLog(key, u"again"_s, {{u"dog"_s, 10}}));
  EXPECT_EQ(stores_.StudyLogWordScores(key), scores);
  EXPECT_EQ(stores_.StudyLogText().count(u'\n'), 2);

  // A run without scores, and a start with none kept.
  EXPECT_TRUE(stores_.AppendStudyLog(u"20210305090000"_s, u"【填词】共5题"_s));
  EXPECT_TRUE(stores_.StudyLogWordScores(u"20210305090000"_s).isEmpty());
  EXPECT_TRUE(stores_.StudyLogWordScores(u"20210301080000"_s).isEmpty());
}

TEST_F(UserStoresTest, FailedInsertKeepsTheOldEntry) {
  setWordBook(u"apple\npear"_s);
  {
    // The insert fails after the delete has run.
    DataStore store;
    ASSERT_TRUE(store.open(paths().mainText, StoreOpen::ReadWrite));
    ASSERT_TRUE(store.execute(
        u"create trigger refuse before insert on tablename begin select raise(abort, 'disk full'); end;"_s));
  }
  EXPECT_FALSE(stores_.AddToWordBook(u"kiwi"_s));
  EXPECT_FALSE(stores_.SaveUserEntry(kWordBookEntry, u"replaced"_s));
  EXPECT_FALSE(stores_.RemoveFromWordBook(u"apple"_s));
  EXPECT_EQ(storedContent(kWordBookEntry), u"apple\npear"_s);
}

TEST_F(UserStoresTest, BadStoresChangeNothing) {
  // Not a database.
  folder_.write(u"AppData/UserData/MainText.data"_s, QByteArray("plain text, not a store"));
  folder_.write(u"AppData/Common/StudyLog.data"_s, QByteArray("plain text, not a store"));
  EXPECT_EQ(stores_.LoadUserEntry(kWordBookEntry), u""_s);
  EXPECT_FALSE(stores_.SaveUserEntry(kWordBookEntry, u"x"_s));
  EXPECT_FALSE(stores_.AddToWordBook(u"x"_s));
  EXPECT_EQ(stores_.ListUserEntries(), QStringList{u"用户资料库"_s});
  EXPECT_TRUE(stores_.ListGroupEntries(u"Unit1"_s).isEmpty());
  EXPECT_FALSE(stores_.AppendStudyLog(u"20210303080509"_s, u"x"_s));
  EXPECT_FALSE(stores_.AppendStudyLog(u"20210303080509"_s, u"x"_s, {{u"cat"_s, 90}}));
  EXPECT_EQ(stores_.StudyLogText(), u""_s);
  EXPECT_TRUE(stores_.StudyLogWordScores(u"20210303080509"_s).isEmpty());
  EXPECT_EQ(ReadBytes(paths().mainText), QByteArray("plain text, not a store"));
  EXPECT_EQ(ReadBytes(paths().studyLog), QByteArray("plain text, not a store"));

  // A store without the table: reads are empty, the first save creates it.
  QFile::remove(paths().mainText);
  MakeStore(paths().mainText, u"create table other(a text);"_s, {});
  EXPECT_EQ(stores_.LoadUserEntry(kWordBookEntry), u""_s);
  EXPECT_EQ(stores_.ListUserEntries(), QStringList{u"用户资料库"_s});
  EXPECT_TRUE(stores_.AddToWordBook(u"apple"_s));
  EXPECT_EQ(storedContent(kWordBookEntry), u"apple\n"_s);

  // Names that would break a pasted statement or widen a pattern.
  const QString hostile = u"x'); drop table tablename; --"_s;
  EXPECT_TRUE(stores_.SaveUserEntry(hostile, u"100% _sure_"_s));
  EXPECT_EQ(stores_.LoadUserEntry(hostile), u"100% _sure_"_s);
  EXPECT_EQ(stores_.LoadUserEntry(u"%"_s), u""_s);
  EXPECT_EQ(stores_.LoadUserEntry(u"_"_s), u""_s);
  EXPECT_EQ(storedContent(kWordBookEntry), u"apple\n"_s);
  EXPECT_TRUE(stores_.ListGroupEntries(u"%"_s).isEmpty());
}

TEST_F(UserStoresTest, FailedReadNeverWrites) {
  // A table of another shape: the entry cannot be read (no column
  // strcontent), though a delete and an insert of three values would work.
  // Taking the unread book for an empty one would replace it.
  MakeStore(paths().mainText,
            u"create table tablename( strkeyword varchar(200) primary key, strtext varchar(5000), displayno int );"_s,
            {{kWordBookEntry, u"apple\npear", test::Cell::Int(1)}, {kLearnedWordsEntry, u"\ncat", test::Cell::Int(1)}});
  EXPECT_EQ(stores_.ReadUserEntry(kWordBookEntry), std::nullopt);
  EXPECT_EQ(stores_.LoadUserEntry(kWordBookEntry), u""_s);
  EXPECT_FALSE(stores_.AddToWordBook(u"kiwi"_s));
  EXPECT_FALSE(stores_.RemoveFromWordBook(u"apple"_s));
  EXPECT_FALSE(stores_.RecordLearnedWord(u"dog"_s));
  EXPECT_FALSE(stores_.SaveUserEntry(kWordBookEntry, u"kiwi"_s));

  DataStore store;
  ASSERT_TRUE(store.open(paths().mainText, StoreOpen::ReadOnly));
  const auto rows = store.queryTable(u"select strkeyword, strtext from tablename;"_s);
  ASSERT_TRUE(rows);
  QMap<QString, QString> kept;
  for (const auto& row : rows->rows) kept.insert(Cp936Decode(row[0]), Cp936Decode(row[1]));
  EXPECT_EQ(kept, (QMap<QString, QString>{{kWordBookEntry, u"apple\npear"_s}, {kLearnedWordsEntry, u"\ncat"_s}}));
}

TEST_F(UserStoresTest, StoreHeldByAnotherConnection) {
  // The other connection holds the store for the whole change, or releases
  // it after one and a half busy time-outs (a read that gave up at the
  // time-out and a write that waited on would then replace the book), or
  // early enough for the change to wait and go through.
  const int heldPastTheTimeOut = kStoreBusyTimeoutMs * 3 / 2;
  const int releasedEarly = kStoreBusyTimeoutMs / 6;
  enum class Change { Add, Remove, Learn };
  struct Case {
    const char* name;
    const char* lock;
    int releaseAfterMs;  // negative: held until the change has returned
    Change change;
    bool done;
    QString book;
    QString learned;
  };
  const std::vector<Case> cases = {
      {"add while the write lock is held", "begin immediate;", -1, Change::Add, false, u"apple\npear"_s, u"\ncat"_s},
      {"remove while the write lock is held", "begin immediate;", -1, Change::Remove, false, u"apple\npear"_s,
       u"\ncat"_s},
      {"add while readers are shut out past the time-out", "begin exclusive;", heldPastTheTimeOut, Change::Add, false,
       u"apple\npear"_s, u"\ncat"_s},
      {"learned word while readers are shut out past the time-out", "begin exclusive;", heldPastTheTimeOut,
       Change::Learn, false, u"apple\npear"_s, u"\ncat"_s},
      {"add after a short exclusive lock", "begin exclusive;", releasedEarly, Change::Add, true,
       u"kiwi\napple\npear"_s, u"\ncat"_s},
      {"add after a short write lock", "begin immediate;", releasedEarly, Change::Add, true, u"kiwi\napple\npear"_s,
       u"\ncat"_s},
      {"learned word after a short write lock", "begin immediate;", releasedEarly, Change::Learn, true,
       u"apple\npear"_s, u"\ncat\nkiwi"_s},
  };
  for (const Case& c : cases) {
    QFile::remove(paths().mainText);
    MakeStore(paths().mainText, kLibraryTable,
              {{kWordBookEntry, u"apple\npear", test::Cell::Int(1)}, {kLearnedWordsEntry, u"\ncat", test::Cell::Int(1)}});
    test::StoreLockHolder other(paths().mainText, QString::fromLatin1(c.lock), c.releaseAfterMs);
    ASSERT_TRUE(other.locked()) << c.name;
    bool done = false;
    switch (c.change) {
      case Change::Add: done = stores_.AddToWordBook(u"kiwi"_s); break;
      case Change::Remove: done = stores_.RemoveFromWordBook(u"apple"_s); break;
      case Change::Learn: done = stores_.RecordLearnedWord(u"kiwi"_s); break;
    }
    EXPECT_EQ(done, c.done) << c.name;
    if (c.releaseAfterMs < 0)
      other.release();
    else
      other.waitUntilReleased();
    EXPECT_EQ(storedContent(kWordBookEntry), c.book) << c.name;
    EXPECT_EQ(storedContent(kLearnedWordsEntry), c.learned) << c.name;
  }
}

TEST_F(UserStoresTest, WordMenuNotices) {
  struct Case {
    const char* name;
    bool save;  // "保存到我的词库", else "从我的词库删除"
    QString selected;
    bool done;
    Notice notice;
  };
  const std::vector<Case> cases = {
      {"save without a word", true, u"  "_s, false, {1, u"请先选择要保存的单词"_s, 5}},
      {"save a new word", true, u" kiwi "_s, true, {3, u"保存成功"_s, 3}},
      {"save a word already there", true, u"kiwi"_s, false, {1, u"保存失败"_s, 3}},
      {"remove without a word", false, u""_s, false, {1, u"请先选择要删除的单词"_s, 5}},
      {"remove a word", false, u"kiwi"_s, true, {3, u"删除成功"_s, 3}},
      {"remove a word not there", false, u"kiwi"_s, false, {1, u"删除失败"_s, 3}},
  };
  TextChannel channel;
  for (const Case& c : cases) {
    const bool done = c.save ? SaveSelectedWordToWordBook(stores_, channel, c.selected)
                             : RemoveSelectedWordFromWordBook(stores_, channel, c.selected);
    EXPECT_EQ(done, c.done) << c.name;
    const std::optional<Notice> notice = channel.TakeNotice();
    ASSERT_TRUE(notice.has_value()) << c.name;
    EXPECT_EQ(notice->kind, c.notice.kind) << c.name;
    EXPECT_EQ(notice->text, c.notice.text) << c.name;
    EXPECT_EQ(notice->seconds, c.notice.seconds) << c.name;
  }
  EXPECT_EQ(storedContent(kWordBookEntry), u"\n\n"_s) << "the book of one word, removed again";
}

}  // namespace
}  // namespace qm
