// The play-data script reader: ".script" and ".jar" databases read through
// LoadPlayScript, their storage conventions and their failures.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <random>

#include "ScriptDbFixture.h"
#include "TestProgramFolder.h"
#include "platform/TextFile.h"
#include "script/PlayScript.h"
#include "script/ScriptDatabase.h"
#include "script/ScriptLoader.h"

namespace qm {
namespace {

using test::Cell;
using test::Cp936;
using test::ScriptDbWriter;
using test::ScriptRow;

// Text the notice must carry when a file cannot be opened as a database;
// UnusableFilesGiveAnEmptyScript compares it to the text of the notice taken from the channel.
const QString kOpenFailed = QStringLiteral("打开播放数据文件失败!");

using test::ReadAll;

// A row with the usual integer columns and CP936 texts.
ScriptRow Row(qint64 linecnt, qint64 start, qint64 end, const QString& english, const QString& chinese) {
  // Only the integer timing columns and the two texts are set here; the four position and length
  // columns keep whatever ScriptRow gives them by default, and tests that need them set them after
  // the call.
  ScriptRow r;
  r.linecnt = linecnt;
  r.starttime = start;
  r.endtime = end;
  r.fgntxt = Cp936(english);
  r.chntxt = Cp936(chinese);
  return r;
}

// Every test runs once for each of the two extensions of the format.
class ScriptDatabaseTest : public ::testing::TestWithParam<const char*> {
 protected:
  // Builds the database path inside a folder with a Chinese name, with the extension under test;
  // with the defaults and ".jar" the name ends in "我的资料库/lesson.jar", so every test also exercises
  // a non-ASCII folder.
  QString dbPath(const QString& baseName = QStringLiteral("lesson")) const {
    return folder.file(QStringLiteral("我的资料库/") + baseName + QString::fromLatin1(GetParam()));
  }

  // Loads path the way the media library does and returns the script.
  PlayScript& load(const QString& path) {
    // The loader picks the file from currentScriptPath, so the path must be set before
    // LoadPlayScript runs.
    script.currentScriptPath = path;
    LoadPlayScript(script, folder.env());
    return script;
  }

  // Creates the standard table and inserts all rows inside one begin/commit pair. A failing ASSERT
  // here returns only from this helper, not from the calling test, which then loads whatever was
  // written.
  void writeRows(const QString& path, const std::vector<ScriptRow>& rows) {
    ScriptDbWriter db(path);
    ASSERT_TRUE(db.exec(test::kScriptTableSql)) << db.error().toStdString();
    ASSERT_TRUE(db.exec(QStringLiteral("begin;")));
    for (const ScriptRow& r : rows) ASSERT_TRUE(db.insert(r)) << db.error().toStdString();
    ASSERT_TRUE(db.exec(QStringLiteral("commit;")));
  }

  test::TestProgramFolder folder;
  PlayScript script;
};

// The test name drops the leading dot of the parameter, giving the suffixes "script" and "jar".
INSTANTIATE_TEST_SUITE_P(BothExtensions, ScriptDatabaseTest, ::testing::Values(".script", ".jar"),
                         [](const auto& info) { return std::string(info.param + 1); });

// Rows are stored with start times 9000, 1000 and 5000 and come back as 1000, 5000 and 9000, while
// linecnt keeps the stored 5, 2 and 7 rather than being renumbered.
TEST_P(ScriptDatabaseTest, ReadsRowsInStartTimeOrderKeepingStoredNumbers) {
  const QString path = dbPath();
  ScriptRow third = Row(7, 9000, 9500, QStringLiteral("Goodbye."), QStringLiteral("再见。"));
  third.fgnstartpos = qint64(40);
  third.fgntxtlen = qint64(9);
  third.chnstartpos = qint64(60);
  third.chntxtlen = qint64(3);
  // Empty texts and an end before the start are kept as they are.
  const ScriptRow odd = Row(2, 5000, 4000, QString(), QString());
  // The row with end 4000 before its start 5000 and empty texts must survive unchanged as the
  // middle line.
  writeRows(path, {third, Row(5, 1000, 2500, QStringLiteral("Hello."), QStringLiteral("你好。")), odd});

  const PlayScript& s = load(path);

  ASSERT_EQ(s.count(), 3);
  EXPECT_EQ(s.fgnTexts(), (QStringList{QStringLiteral("Hello."), QString(), QStringLiteral("Goodbye.")}));
  EXPECT_EQ(s.chnTexts(), (QStringList{QStringLiteral("你好。"), QString(), QStringLiteral("再见。")}));
  const std::vector<std::array<int, 3>> expected = {{5, 1000, 2500}, {2, 5000, 4000}, {7, 9000, 9500}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s.line(i).linecnt, expected[i][0]);
    EXPECT_EQ(s.line(i).starttime, expected[i][1]);
    EXPECT_EQ(s.line(i).endtime, expected[i][2]);
  }
  EXPECT_EQ(s.line(2).fgnstartpos, 40);
  EXPECT_EQ(s.line(2).fgntxtlen, 9);
  EXPECT_EQ(s.line(2).chnstartpos, 60);
  EXPECT_EQ(s.line(2).chntxtlen, 3);
  // The loader's after-steps ran on the database lines.
  EXPECT_EQ(s.sentences.sentenceStarts, (QList<std::int32_t>{1000, 5000, 9000}));
  // A successful read leaves no notice for the pupil.
  EXPECT_FALSE(folder.channel().PeekNotice().has_value());
}

TEST_P(ScriptDatabaseTest, TextCellsFollowTheStorageConventions) {
  struct Case {
    const char* what;
    Cell fgn;
    Cell chn;
    QString english;
    QString chinese;
  };
  const std::vector<Case> cases = {
      {"apostrophes stored as stars", Cp936(QStringLiteral("It*s Tom*s *book*")), Cp936(QStringLiteral("汤姆的书")),
       QStringLiteral("It's Tom's 'book'"), QStringLiteral("汤姆的书")},
      {"breaks removed without a space", Cp936(QStringLiteral("Good\nmorning\n")), Cp936(QStringLiteral("早\n上好")),
       QStringLiteral("Goodmorning"), QStringLiteral("早上好")},
      {"tmpchntxt means no Chinese", Cp936(QStringLiteral("One")), QByteArray("tmpchntxt"), QStringLiteral("One"),
       QString()},
      {"tmpchntxt with a break is still the marker", Cp936(QStringLiteral("Two")), QByteArray("tmpchn\ntxt"),
       QStringLiteral("Two"), QString()},
      {"text that only begins with tmpchntxt", Cp936(QStringLiteral("Three")), QByteArray("tmpchntxt2"),
       QStringLiteral("Three"), QStringLiteral("tmpchntxt2")},
      {"marker inside a longer text", Cp936(QStringLiteral("Four")), QByteArray(" tmpchntxt"), QStringLiteral("Four"),
       QStringLiteral(" tmpchntxt")},
      {"NULL Chinese", Cp936(QStringLiteral("Five")), nullptr, QStringLiteral("Five"), QString()},
      {"NULL English", nullptr, Cp936(QStringLiteral("六")), QString(), QStringLiteral("六")},
      {"white space kept", Cp936(QStringLiteral("  Seven  ")), Cp936(QStringLiteral(" 七 ")),
       QStringLiteral("  Seven  "), QStringLiteral(" 七 ")},
      // "你好，世界" written out as GBK bytes, independent of the program's encoder.
      {"GBK bytes decoded", QByteArray("Hello, world"), QByteArray("\xC4\xE3\xBA\xC3\xA3\xAC\xCA\xC0\xBD\xE7"),
       QStringLiteral("Hello, world"), QStringLiteral("你好，世界")},
  };
  // Each case becomes one row whose start time is its index times 1000, so the sorted script lists
  // the cases in the same order as the table.
  std::vector<ScriptRow> rows;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    ScriptRow r;
    r.starttime = qint64(i * 1000);
    r.fgntxt = cases[i].fgn;
    r.chntxt = cases[i].chn;
    rows.push_back(r);
  }
  writeRows(dbPath(), rows);

  const PlayScript& s = load(dbPath());

  ASSERT_EQ(s.count(), static_cast<int>(cases.size()));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_EQ(s.fgnText(static_cast<int>(i)), cases[i].english);
    EXPECT_EQ(s.chnText(static_cast<int>(i)), cases[i].chinese);
  }
}

// The expected values follow a leading-number rule: optional blanks and sign, then digits up to
// the first other character, so "12.9" gives 12, while "abc", "" and NULL give 0.
TEST_P(ScriptDatabaseTest, NumericCellsReadAsTheirLeadingDecimalNumber) {
  struct Case {
    const char* what;
    Cell cell;
    int value;
  };
  const std::vector<Case> cases = {
      {"integer", qint64(42), 42},
      {"negative integer", qint64(-7), -7},
      {"decimal text", QByteArray("1500"), 1500},
      {"signed text", QByteArray("-250"), -250},
      {"plus sign", QByteArray("+12"), 12},
      {"leading blanks", QByteArray("  77"), 77},
      {"digits then letters", QByteArray("12abc"), 12},
      {"fraction", QByteArray("12.9"), 12},
      {"letters only", QByteArray("abc"), 0},
      {"empty text", QByteArray(""), 0},
      {"NULL", nullptr, 0},
  };
  // Without declared types the cells keep exactly the kind they were given.
  const QString path = dbPath();
  {
    // Columns without declared types keep text cells as text, so the reader itself must turn "
    // 77" or "12abc" into numbers.
    ScriptDbWriter db(path);
    ASSERT_TRUE(db.exec(QStringLiteral("create table tablename(linecnt, starttime, endtime, fgnstartpos, "
                                       "fgntxtlen, chnstartpos, chntxtlen, fgntxt, chntxt);")));
    for (std::size_t i = 0; i < cases.size(); ++i) {
      ScriptRow r;
      // The same cell goes into all six numeric columns; only starttime differs, at ten times the
      // index, so the row order stays fixed.
      r.linecnt = r.endtime = r.fgnstartpos = r.fgntxtlen = r.chnstartpos = r.chntxtlen = cases[i].cell;
      r.starttime = qint64(i * 10);
      r.fgntxt = QByteArray("x");
      ASSERT_TRUE(db.insert(r)) << db.error().toStdString();
    }
  }

  const PlayScript& s = load(path);

  ASSERT_EQ(s.count(), static_cast<int>(cases.size()));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    const ScriptLine& l = s.line(static_cast<int>(i));
    EXPECT_EQ(l.starttime, static_cast<int>(i * 10));
    for (int field : {l.linecnt, l.endtime, l.fgnstartpos, l.fgntxtlen, l.chnstartpos, l.chntxtlen})
      EXPECT_EQ(field, cases[i].value);
  }
}

// The table lists its columns in reverse, adds two extra columns, and a second table holds a row,
// so a reader that went by position or table order would fail.
TEST_P(ScriptDatabaseTest, ColumnsAreFoundByNameAndExtrasIgnored) {
  const QString path = dbPath();
  {
    ScriptDbWriter db(path);
    ASSERT_TRUE(db.exec(QStringLiteral(
        "create table notes(text);"
        "insert into notes values('not a line');"
        "create table tablename(remark text, chntxt text, fgntxt text, chntxtlen integer, chnstartpos integer, "
        "fgntxtlen integer, fgnstartpos integer, endtime integer, starttime integer, linecnt integer, spare);")));
    // Values bind in declared order, so remark gets "remark", chntxtlen 4, chnstartpos 3,
    // fgntxtlen 2, fgnstartpos 1, endtime 800, starttime 300 and linecnt 9; the expectations below
    // check each one reached its own field.
    ASSERT_TRUE(db.run(QStringLiteral("insert into tablename values (?,?,?,?,?,?,?,?,?,?,?);"),
                       {QByteArray("remark"), Cp936(QStringLiteral("苹果")), QByteArray("apple"), qint64(4),
                        qint64(3), qint64(2), qint64(1), qint64(800), qint64(300), qint64(9), qint64(99)}));
  }

  const PlayScript& s = load(path);

  ASSERT_EQ(s.count(), 1);
  const ScriptLine& l = s.line(0);
  EXPECT_EQ(l.linecnt, 9);
  EXPECT_EQ(l.starttime, 300);
  EXPECT_EQ(l.endtime, 800);
  EXPECT_EQ(l.fgnstartpos, 1);
  EXPECT_EQ(l.fgntxtlen, 2);
  EXPECT_EQ(l.chnstartpos, 3);
  EXPECT_EQ(l.chntxtlen, 4);
  EXPECT_EQ(l.fgntxt, QStringLiteral("apple"));
  EXPECT_EQ(l.chntxt, QStringLiteral("苹果"));
}

// The base name mixes Chinese characters and a space, inside the already Chinese folder.
TEST_P(ScriptDatabaseTest, OpensAFileWithAChineseName) {
  const QString path = dbPath(QStringLiteral("第一课 你好"));
  writeRows(path, {Row(0, 0, 1000, QStringLiteral("Hi."), QStringLiteral("嗨。"))});

  const PlayScript& s = load(path);

  ASSERT_EQ(s.count(), 1);
  EXPECT_EQ(s.fgnText(0), QStringLiteral("Hi."));
  EXPECT_FALSE(folder.channel().PeekNotice().has_value());
}

// Captures the bytes, the modification time and the folder listing with hidden files before the
// load, so any change to the file or any side file left next to it shows up afterwards.
TEST_P(ScriptDatabaseTest, ReadingLeavesTheFileAndItsFolderUntouched) {
  const QString path = dbPath();
  writeRows(path, {Row(0, 0, 1000, QStringLiteral("Hi."), QStringLiteral("嗨。")),
                   Row(1, 1000, 2000, QStringLiteral("Bye."), QStringLiteral("再见。"))});
  const QByteArray before = ReadAll(path);
  const QDateTime modified = QFileInfo(path).lastModified();
  const QStringList entries = QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden);

  ASSERT_EQ(load(path).count(), 2);

  EXPECT_EQ(ReadAll(path), before);
  EXPECT_EQ(QFileInfo(path).lastModified(), modified);
  EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden), entries);
}

TEST_P(ScriptDatabaseTest, StopsAtTheLineTableCapacity) {
  // Stored newest first, so the cut must come after the sort.
  std::vector<ScriptRow> rows;
  // Writes MaxScriptLines plus five rows, newest first. After sorting, the kept lines run from
  // start 0 up to (MaxScriptLines - 1) * 10; cutting before the sort would keep the highest lines
  // instead.
  for (int i = MaxScriptLines + 4; i >= 0; --i)
    rows.push_back(Row(i, i * 10, i * 10 + 5, QStringLiteral("Line %1").arg(i), QStringLiteral("第%1句").arg(i)));
  writeRows(dbPath(), rows);

  const PlayScript& s = load(dbPath());

  ASSERT_EQ(s.count(), MaxScriptLines);
  EXPECT_EQ(s.fgnTexts().size(), MaxScriptLines);
  EXPECT_EQ(s.chnTexts().size(), MaxScriptLines);
  EXPECT_EQ(s.starttime(0), 0);
  EXPECT_EQ(s.starttime(MaxScriptLines - 1), (MaxScriptLines - 1) * 10);
  EXPECT_EQ(s.fgnText(MaxScriptLines - 1), QStringLiteral("Line %1").arg(MaxScriptLines - 1));
}

// Files the reader cannot use leave an empty script; only a file that cannot
// be opened as a database tells the pupil.
TEST_P(ScriptDatabaseTest, UnusableFilesGiveAnEmptyScript) {
  // make writes the file for a case, and notice says whether the load must post the open-failure
  // notice.
  struct Case {
    const char* what;
    std::function<void(const QString& path)> make;  // null: no file at all
    bool notice;
  };
  // Turns an SQL text into a maker that creates the database at the path and runs it, failing the
  // case if the SQL is rejected.
  const auto schema = [](const QString& sql) {
    return [sql](const QString& path) {
      ScriptDbWriter db(path);
      ASSERT_TRUE(db.exec(sql)) << db.error().toStdString();
    };
  };
  const std::vector<Case> cases = {
      {"missing file", nullptr, true},
      {"random bytes",
       [](const QString& path) {
         // A fixed seed makes the 4096 bytes the same on every run.
         std::mt19937 random(20240611);
         QByteArray bytes(4096, Qt::Uninitialized);
         for (char& b : bytes) b = static_cast<char>(random() & 0xFF);
         WriteWholeFile(path, bytes);
       },
       true},
      {"text file", [](const QString& path) { WriteWholeFile(path, QByteArray(200, 'a') + "\n-->\n"); }, true},
      {"no table named tablename",
       schema(QStringLiteral("create table lines(linecnt, starttime, endtime, fgnstartpos, fgntxtlen, "
                             "chnstartpos, chntxtlen, fgntxt, chntxt); insert into lines values(1,2,3,4,5,6,7,'a','b');")),
       false},
      {"a column missing",
       schema(QStringLiteral("create table tablename(linecnt, starttime, endtime, fgnstartpos, fgntxtlen, "
                             "chnstartpos, fgntxt, chntxt); insert into tablename values(1,2,3,4,5,6,'a','b');")),
       false},
      {"empty table", schema(test::kScriptTableSql), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own file, named after its description with underscores for spaces, so no
    // case sees another's file.
    const QString path = dbPath(QString::fromLatin1(c.what).replace(u' ', u'_'));
    if (c.make) c.make(path);
    // The file content is read before the load so the comparison at the end shows the read wrote
    // nothing, whether or not the file exists.
    const QByteArray before = ReadAll(path);
    // What the previous lesson left must go.
    script.ClearPlayScript();
    script.append(ScriptLine{0, 0, 1000, 0, 0, 0, 0, QStringLiteral("Old line"), QStringLiteral("旧")});
    // Drains any earlier notice, so the notice taken after the load can only come from this load.
    folder.channel().TakeNotice();

    const PlayScript& s = load(path);

    EXPECT_EQ(s.count(), 0);
    EXPECT_TRUE(s.fgnTexts().isEmpty());
    EXPECT_TRUE(s.sentences.fgnSentences.isEmpty());
    const std::optional<Notice> notice = folder.channel().TakeNotice();
    // Files that cannot be opened post a kind 1 notice for 5 seconds; a database without the
    // usable table fails quietly.
    if (c.notice) {
      ASSERT_TRUE(notice.has_value());
      EXPECT_EQ(notice->kind, 1);
      EXPECT_EQ(notice->text, kOpenFailed);
      EXPECT_EQ(notice->seconds, 5);
    } else {
      EXPECT_FALSE(notice.has_value());
    }
    // A failed read neither creates nor changes the file.
    EXPECT_EQ(QFileInfo::exists(path), c.make != nullptr);
    EXPECT_EQ(ReadAll(path), before);
  }
}

// Passing nullptr as the channel must not stop the reader from clearing the script when the file
// is missing.
TEST(ScriptDatabaseReader, WorksWithoutANoticeChannel) {
  test::TestProgramFolder folder;
  PlayScript script;
  script.append(ScriptLine{0, 0, 1000, 0, 0, 0, 0, QStringLiteral("Old line"), QString()});

  ReadScriptDatabase(folder.file(QStringLiteral("missing.script")), script, nullptr);

  EXPECT_EQ(script.count(), 0);
}

}  // namespace
}  // namespace qm
