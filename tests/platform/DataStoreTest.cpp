// The SQLite wrapper on real database files.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <vector>

#include "platform/DataStore.h"
#include "platform/TextCodec.h"

namespace qm {
namespace {

using namespace Qt::StringLiterals;

class DataStoreTest : public ::testing::Test {
 protected:
  QString path(const QString& name) const { return dir_.filePath(name); }

  // A store with the table layout the reference stores use.
  DataStore makeStore(const QString& name = u"words.data"_s) {
    DataStore store;
    // makeStore uses EXPECT rather than ASSERT because gtest's ASSERT cannot be used in a function
    // that returns a value; a failed open or create still hands back the store, and the test's own
    // checks then fail.
    EXPECT_TRUE(store.open(path(name), StoreOpen::ReadWriteCreate)) << store.lastError().toStdString();
    // The layout has two text columns and one blob column, and later tests insert into it by
    // position.
    EXPECT_TRUE(store.execute(u"create table tablename (strkeyword text, strvalue text, pic blob);"_s))
        << store.lastError().toStdString();
    return store;
  }

  // Each test gets a fresh temporary folder that is removed with the fixture, so database files
  // never carry over between tests.
  QTemporaryDir dir_;
};

// ReadWrite and ReadOnly refuse a missing file without creating it, and only ReadWriteCreate makes
// one; an existing store can then be opened again in another mode.
TEST_F(DataStoreTest, OpenModes) {
  DataStore store;
  EXPECT_FALSE(store.open(path(u"missing.data"_s), StoreOpen::ReadWrite));
  EXPECT_FALSE(store.isOpen());
  EXPECT_FALSE(QFileInfo::exists(path(u"missing.data"_s))) << "a read-write open must not create";
  EXPECT_FALSE(store.open(path(u"missing.data"_s), StoreOpen::ReadOnly));
  EXPECT_FALSE(QFileInfo::exists(path(u"missing.data"_s)));

  ASSERT_TRUE(store.open(path(u"created.data"_s), StoreOpen::ReadWriteCreate));
  EXPECT_TRUE(store.isOpen());
  // The table gives the file real database content, and it lets the read-only insert below fail
  // for the mode rather than for a missing table.
  ASSERT_TRUE(store.execute(u"create table t (a text);"_s));
  store.close();
  EXPECT_FALSE(store.isOpen());
  EXPECT_TRUE(QFileInfo::exists(path(u"created.data"_s)));

  EXPECT_TRUE(store.open(path(u"created.data"_s), StoreOpen::ReadWrite));
  EXPECT_TRUE(store.open(path(u"created.data"_s), StoreOpen::ReadOnly));
  EXPECT_FALSE(store.execute(u"insert into t values ('x');"_s)) << "read-only store accepted a write";
}

// A file name in Chinese characters must survive create, close and reopen.
TEST_F(DataStoreTest, ChineseFileNameOpens) {
  DataStore store = makeStore(u"播放数据.script"_s);
  EXPECT_TRUE(store.isOpen());
  store.close();
  EXPECT_TRUE(QFileInfo::exists(path(u"播放数据.script"_s)));
  EXPECT_TRUE(store.open(path(u"播放数据.script"_s), StoreOpen::ReadWrite));
}

TEST_F(DataStoreTest, AFileThatIsNoDatabaseFailsToOpen) {
  QFile file(path(u"lesson.jar"_s));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The bytes are repeated so the file has real size; open must reject it by its content, not by
  // its size or name.
  file.write(QByteArray("PK\x03\x04 this is a zip archive, not a database. ").repeated(40));
  file.close();
  // The bytes are read before any open attempt and compared at the end, which shows that no mode,
  // not even ReadWriteCreate, rewrote or truncated the file.
  const QByteArray before = [&] {
    QFile f(path(u"lesson.jar"_s));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();

  for (StoreOpen mode : {StoreOpen::ReadWrite, StoreOpen::ReadWriteCreate, StoreOpen::ReadOnly}) {
    DataStore store;
    EXPECT_FALSE(store.open(path(u"lesson.jar"_s), mode));
    EXPECT_FALSE(store.isOpen());
    EXPECT_FALSE(store.lastError().isEmpty());
    // After a failed open, a query must return no table at all.
    EXPECT_FALSE(store.queryTable(u"select 1;"_s).has_value());
  }
  QFile after(path(u"lesson.jar"_s));
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_EQ(after.readAll(), before) << "a failed open changed the file";
}

// Keys full of quotes, wildcards and an injection attempt are bound as parameters; they must come
// back unchanged and the table must still exist, so bound values are never spliced into the SQL
// text.
TEST_F(DataStoreTest, BoundTextStaysData) {
  DataStore store = makeStore();
  const std::vector<QString> keys = {
      u"x'; drop table tablename; --"_s,
      u"it's"_s,
      u"100% sure"_s,
      u"\"quoted\""_s,
      u"a_b"_s,
      u"back\\slash"_s,
  };
  for (const QString& key : keys)
    ASSERT_TRUE(store.execute(u"insert into tablename (strkeyword, strvalue) values (?, ?);"_s, {key, key + u"!"_s}))
        << store.lastError().toStdString();

  // Ordering by rowid returns the rows in insertion order, so row i lines up with keys[i].
  const auto all = store.queryTable(u"select strkeyword from tablename order by rowid;"_s);
  ASSERT_TRUE(all.has_value()) << "the table survived";
  ASSERT_EQ(all->rows.size(), qsizetype(keys.size()));
  // queryTable returns raw cell bytes, which Cp936Decode turns back into text, because text is
  // stored as code-page bytes.
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(Cp936Decode(all->rows[qsizetype(i)][0]), keys[i]);

  for (const QString& key : keys) {
    // Plain equality has no wildcards, so "a_b" or "100% sure" each find exactly one row.
    const auto hit = store.queryTable(u"select strvalue from tablename where strkeyword = ?;"_s, {key});
    ASSERT_TRUE(hit.has_value());
    ASSERT_EQ(hit->rows.size(), 1) << key.toStdString();
    EXPECT_EQ(Cp936Decode(hit->rows[0][0]), key + u"!"_s);
  }
}

TEST_F(DataStoreTest, TextIsStoredAsCodePageBytes) {
  DataStore store = makeStore();
  const QString word = u"苹果，apple"_s;
  ASSERT_TRUE(store.execute(u"insert into tablename (strkeyword, strvalue) values (?, ?);"_s, {word, u"n."_s}));

  // hex() and typeof() let SQLite report the stored bytes and storage class itself, apart from the
  // wrapper's decoding.
  const auto table = store.queryTable(u"select strkeyword, hex(strkeyword), typeof(strkeyword) from tablename;"_s);
  ASSERT_TRUE(table.has_value());
  ASSERT_EQ(table->rows.size(), 1);
  EXPECT_EQ(table->columnCount, 3);
  EXPECT_EQ(table->rows[0][0], Cp936Encode(word));
  // For "苹果，apple", each Chinese character and the full-width comma are two CP936 bytes, and the
  // ASCII letters are one byte each; SQLite's hex() prints them in upper case, hence toUpper.
  EXPECT_EQ(table->rows[0][1], Cp936Encode(word).toHex().toUpper()) << "stored as UTF-8, not the code page";
  // The bytes are stored with the text storage class, not as a blob.
  EXPECT_EQ(table->rows[0][2], QByteArray("text"));

  // The Statement path encodes in bindText and decodes in columnText, and the equality match shows
  // that it uses the same encoding as execute's parameters.
  Statement statement = store.prepare(u"select strkeyword from tablename where strkeyword = ?;"_s);
  ASSERT_TRUE(statement.isValid());
  ASSERT_TRUE(statement.bindText(1, word));
  ASSERT_TRUE(statement.step());
  EXPECT_EQ(statement.columnText(0), word);
  // Stepping past the only row returns false, and failed() tells this normal end apart from an
  // error.
  EXPECT_FALSE(statement.step());
  EXPECT_FALSE(statement.failed());
}

TEST_F(DataStoreTest, BlobRoundTrip) {
  DataStore store = makeStore();
  // After the PNG signature come bytes 0 to 255 repeated; i % 256 produces a zero byte every 256
  // steps, so any handling that stopped at a NUL would shorten the blob.
  QByteArray picture("\x89PNG\r\n\x1a\n", 8);
  for (int i = 0; i < 2000; ++i) picture.append(static_cast<char>(i % 256));  // zeros included
  ASSERT_TRUE(store.execute(u"insert into tablename (strkeyword, pic) values (?, ?);"_s, {u"apple"_s, picture}));

  Statement statement = store.prepare(u"select pic, typeof(pic) from tablename where strkeyword = ?;"_s);
  ASSERT_TRUE(statement.bind(1, u"apple"_s));
  ASSERT_TRUE(statement.step());
  EXPECT_EQ(statement.columnBlob(0), picture);
  // Reading typeof as raw bytes gives "blob", so a QByteArray parameter is stored as a blob rather
  // than as text.
  EXPECT_EQ(statement.columnBytes(1), QByteArray("blob"));

  // The same statement again after a reset, with a direct blob bind.
  ASSERT_TRUE(statement.reset());
  ASSERT_TRUE(statement.bindText(1, u"pear"_s));
  // After reset the statement is rebound; "pear" matches no row, so step returns false without an
  // error.
  EXPECT_FALSE(statement.step());
  EXPECT_FALSE(statement.failed()) << "no row is not an error";
}

TEST_F(DataStoreTest, NullCellsAreNullAndEmptyCellsAreEmpty) {
  DataStore store = makeStore();
  // Default-constructed QVariant parameters bind SQL NULL in both strvalue and pic.
  ASSERT_TRUE(store.execute(u"insert into tablename values (?, ?, ?);"_s, {u"k"_s, QVariant(), QVariant()}));
  ASSERT_TRUE(store.execute(u"insert into tablename values (?, ?, ?);"_s, {u"e"_s, u""_s, QByteArray()}));

  const auto table = store.queryTable(u"select strvalue, pic from tablename order by rowid;"_s);
  ASSERT_TRUE(table.has_value());
  ASSERT_EQ(table->rows.size(), 2);
  // Cells are QByteArrays whose null state carries SQL NULL, so a caller can tell NULL from ""
  // with isNull.
  EXPECT_TRUE(table->rows[0][0].isNull());
  EXPECT_TRUE(table->rows[0][1].isNull());
  EXPECT_FALSE(table->rows[1][0].isNull()) << "an empty text is no NULL";
  EXPECT_TRUE(table->rows[1][0].isEmpty());

  // A Statement gives the same distinction through isNull on the current row.
  Statement statement = store.prepare(u"select strvalue from tablename order by rowid;"_s);
  ASSERT_TRUE(statement.step());
  EXPECT_TRUE(statement.isNull(0));
  ASSERT_TRUE(statement.step());
  EXPECT_FALSE(statement.isNull(0));
}

TEST_F(DataStoreTest, RefusedStatements) {
  DataStore store = makeStore();
  EXPECT_FALSE(store.queryTable(u"select * from no_such_table;"_s).has_value());
  EXPECT_FALSE(store.lastError().isEmpty());
  EXPECT_FALSE(store.queryTable(u"selec strkeyword from tablename;"_s).has_value());
  EXPECT_FALSE(store.prepare(u"not sql at all"_s).isValid());
  EXPECT_FALSE(store.execute(u"insert into no_such_table values (1);"_s));
  // Two values for a statement with one placeholder must fail rather than silently drop the extra
  // value.
  EXPECT_FALSE(store.execute(u"insert into tablename (strkeyword) values (?);"_s, {u"a"_s, u"too many"_s}))
      << "a parameter beyond the statement's count";

  // The unique index turns a second insert of "once" into a constraint violation, and lastError
  // must carry SQLite's message naming it.
  ASSERT_TRUE(store.execute(u"create unique index k on tablename (strkeyword);"_s));
  ASSERT_TRUE(store.execute(u"insert into tablename (strkeyword) values (?);"_s, {u"once"_s}));
  EXPECT_FALSE(store.execute(u"insert into tablename (strkeyword) values (?);"_s, {u"once"_s}));
  EXPECT_TRUE(store.lastError().contains(u"UNIQUE"_s, Qt::CaseInsensitive)) << store.lastError().toStdString();

  // An empty result is a result.
  const auto none = store.queryTable(u"select strkeyword from tablename where strkeyword = ?;"_s, {u"zzz"_s});
  ASSERT_TRUE(none.has_value());
  EXPECT_TRUE(none->rows.isEmpty());
  // columnCount comes from the statement even when no rows match, so "no match" differs from a
  // failed query.
  EXPECT_EQ(none->columnCount, 1);

  // Once the store is closed, every entry point must fail.
  store.close();
  EXPECT_FALSE(store.queryTable(u"select 1;"_s).has_value());
  EXPECT_FALSE(store.execute(u"select 1;"_s));
  EXPECT_FALSE(store.prepare(u"select 1;"_s).isValid());
}

TEST_F(DataStoreTest, EscapedLikePatternsMatchLiterally) {
  DataStore store = makeStore();
  for (const QString& key : {u"50%"_s, u"50% off"_s, u"500"_s, u"a_b"_s, u"axb"_s, u"c\\d"_s, u"cd"_s, u"中_文"_s, u"中x文"_s})
    ASSERT_TRUE(store.execute(u"insert into tablename (strkeyword) values (?);"_s, {key}));

  struct LikeCase {
    QString pattern;  // outside input, escaped before use
    bool prefix;      // followed by an unescaped "%"
    QStringList expected;
  };
  // Left unescaped, "a_b" would also match "axb" and "c\d" would match "cd"; escaped, each matches
  // only itself, while "5" with a prefix % matches the three keys that start with 5, in rowid
  // order.
  const std::vector<LikeCase> cases = {
      {u"50%"_s, false, {u"50%"_s}},
      {u"50%"_s, true, {u"50%"_s, u"50% off"_s}},
      {u"a_b"_s, false, {u"a_b"_s}},
      {u"c\\d"_s, false, {u"c\\d"_s}},
      {u"中_文"_s, false, {u"中_文"_s}},
      {u"5"_s, true, {u"50%"_s, u"50% off"_s, u"500"_s}},
  };
  for (const LikeCase& c : cases) {
    const QString pattern = EscapeLikePattern(c.pattern) + (c.prefix ? u"%"_s : QString());
    const auto table =
        store.queryTable(u"select strkeyword from tablename where strkeyword like ? escape '\\' order by rowid;"_s, {pattern});
    ASSERT_TRUE(table.has_value()) << store.lastError().toStdString();
    QStringList got;
    // Keys come back as code-page bytes and are decoded before they are compared with the expected
    // list.
    for (const auto& row : table->rows) got.append(Cp936Decode(row[0]));
    EXPECT_EQ(got, c.expected) << c.pattern.toStdString();
  }
  // Worked example: a%b_c\d becomes a\%b\_c\\d, with one backslash added before each %, _ and \.
  EXPECT_EQ(EscapeLikePattern(u"a%b_c\\d"_s), u"a\\%b\\_c\\\\d"_s);
}

}  // namespace
}  // namespace qm
