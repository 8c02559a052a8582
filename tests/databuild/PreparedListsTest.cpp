// The prepared library the data builder writes: the lists made from the core
// tables, the store written from a small source set and read back by the
// program's own stores, and the build's own program folder.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "BuildSources.h"
#include "PreparedListsStep.h"
#include "SourceTables.h"
#include "app/AppPaths.h"
#include "lexicon/UserStores.h"
#include "platform/TextFile.h"

namespace qm::databuild {
namespace {

using namespace Qt::StringLiterals;

// Builds a core word whose meaning is always "n. 词", so the cases below differ only in word, grade
// and topic.
CoreWord Word(const QString& word, int grade, const QString& topic) { return {word, u"n. 词"_s, grade, topic}; }

TEST(PreparedListsTest, GradesTopicsPhrasesAndPatternsInTheTreeOrder) {
  CoreSource source;
  // The second "cat" repeats the first and must show only once in each list. "odd" has grade 9,
  // which makes no grade list, yet it still joins its topic. "robotics" has no Chinese theme name
  // and keeps its own.
  source.words = {Word(u"run"_s, 4, u"verb"_s), Word(u"cat"_s, 3, u"animal"_s), Word(u"red"_s, 3, u"colour"_s),
                  Word(u"robot"_s, 4, u"robotics"_s), Word(u"dog"_s, 4, u"animal"_s), Word(u"cat"_s, 3, u"animal"_s),
                  Word(u"odd"_s, 9, u"animal"_s)};
  // Phrase lists come in grade order (三年级 before 五年级), and each list keeps the source order, so
  // "get up" stays before "go home".
  source.phrases = {{u"get up"_s, u"起床"_s, 5}, {u"good morning"_s, u"早上好"_s, 3}, {u"go home"_s, u"回家"_s, 5}};
  // Seventeen patterns: the first sixteen fill the 句型1-16 list and the seventeenth starts 句型17-17.
  // Pattern 17 has no example, so its list shows the pattern text instead.
  for (int i = 1; i <= 17; ++i)
    source.patterns.append({u"Pattern %1 ..."_s.arg(i), u"句型"_s, i == 17 ? QString() : u"Example %1."_s.arg(i)});

  struct Expected {
    QString name;
    QStringList lines;
  };
  // The lists come in order: grade words, then topic words, then phrases, then patterns. Within
  // the topics, the named themes come first, then unnamed topics, then parts of speech.
  const QList<Expected> expected = {
      {u"年级单词+三年级"_s, {u"cat"_s, u"red"_s}},
      {u"年级单词+四年级"_s, {u"run"_s, u"robot"_s, u"dog"_s}},
      // The themes in the textbook's order, a topic without a name as it
      // stands, the parts of speech last.
      {u"主题单词+颜色"_s, {u"red"_s}},
      {u"主题单词+动物"_s, {u"cat"_s, u"dog"_s, u"odd"_s}},
      {u"主题单词+robotics"_s, {u"robot"_s}},
      {u"主题单词+动词"_s, {u"run"_s}},
      {u"常用词组+三年级"_s, {u"good morning"_s}},
      {u"常用词组+五年级"_s, {u"get up"_s, u"go home"_s}},
      {u"常用句型+句型1-16"_s, [] {
         QStringList l;
         for (int i = 1; i <= 16; ++i) l.append(u"Example %1."_s.arg(i));
         return l;
       }()},
      {u"常用句型+句型17-17"_s, {u"Pattern 17 ..."_s}},
  };
  const QList<PreparedList> lists = PreparedLists(source);
  ASSERT_EQ(lists.size(), expected.size());
  // The lists are compared by index, so a list with the right name but in the wrong place still
  // fails.
  for (qsizetype i = 0; i < lists.size(); ++i) {
    EXPECT_EQ(lists[i].name, expected[i].name) << i;
    EXPECT_EQ(lists[i].lines, expected[i].lines) << expected[i].name.toStdString();
  }
  // Only grades 1 to 6 have a name. An empty name is why the grade-9 word above makes no grade
  // list.
  EXPECT_EQ(GradeListName(6), u"六年级"_s);
  EXPECT_TRUE(GradeListName(0).isEmpty());
  EXPECT_TRUE(GradeListName(7).isEmpty());
}

// Writes a table the way the core files are written: one leading comment line, a tab-separated
// header, the rows, and a final newline, all encoded as UTF-8.
QByteArray Table(const QString& header, const QStringList& rows) {
  return (u"# fixture\n"_s + header + u'\n' + rows.join(u'\n') + u'\n').toUtf8();
}

// The store from a small source set, read back as the 选词语 page reads it.
TEST(PreparedListsTest, WrittenLibraryLoadsInTheTreeByProfile) {
  QTemporaryDir dir;
  const QString core = dir.filePath(u"data/core/"_s);
  ASSERT_TRUE(WriteWholeFile(core + u"words.tsv"_s,
                             Table(u"word\tpos_meaning\tgrade\ttopic"_s,
                                   {u"apple\tn. 苹果\t3\tfood"_s, u"don't\tabbr. 不\t3\tfunction"_s,
                                    u"hospital\tn. 医院\t6\tplace"_s, u"tiger\tn. 老虎\t4\tanimal"_s})));
  ASSERT_TRUE(WriteWholeFile(core + u"phrases.tsv"_s,
                             Table(u"phrase\tmeaning\tgrade"_s, {u"get up\t起床\t3"_s, u"look after\t照顾\t6"_s})));
  ASSERT_TRUE(WriteWholeFile(core + u"patterns.tsv"_s,
                             Table(u"pattern\tchinese\texample"_s, {u"I'm from ...\t我来自……\tI'm from China."_s})));
  // Starts from the default sources and changes only the data folder, so the build reads the three
  // fixture tables written above.
  BuildSources sources = DefaultSources();
  sources.dataFolder = dir.filePath(u"data"_s);

  struct Case {
    QString profile;
    QStringList grades, topics, phrases;
  };
  // The test profile keeps only the grade-3 entries of this fixture, together with their topics
  // (food, function) and their phrases. Both profiles get the single pattern list.
  const QList<Case> cases = {
      // In the builder's order, not the store's key order (六 sorts before 三).
      {u"full"_s, {u"三年级"_s, u"四年级"_s, u"六年级"_s}, {u"动物"_s, u"食物"_s, u"地点"_s, u"功能词"_s},
       {u"三年级"_s, u"六年级"_s}},
      {u"test"_s, {u"三年级"_s}, {u"食物"_s, u"功能词"_s}, {u"三年级"_s}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile.toStdString());
    // Each profile is written to its own program folder and read back with a fresh, empty user
    // folder, so nothing from an earlier case is seen.
    const QString program = dir.filePath(c.profile);
    ASSERT_TRUE(WritePreparedLibrary(sources, program, c.profile));
    QTemporaryDir user;
    UserStores stores(AppPaths::Build(program, user.path(), user.path()));
    EXPECT_EQ(stores.ListGroupEntries(kGradeWordsGroup), c.grades);
    EXPECT_EQ(stores.ListGroupEntries(kTopicWordsGroup), c.topics);
    EXPECT_EQ(stores.ListGroupEntries(kCommonPhrasesItem), c.phrases);
    EXPECT_EQ(stores.ListGroupEntries(kSentencePatternsItem), QStringList{u"句型1-1"_s});
    EXPECT_EQ(PlaylistItemText(stores, kGradeWordsGroup, u"三年级"_s), u"apple\ndon't"_s) << "apostrophes kept";
    EXPECT_EQ(PlaylistItemText(stores, kSentencePatternsItem, u"句型1-1"_s), u"I'm from China."_s);
    const QStringList top = PlaylistTopLevelItems(stores);
    EXPECT_TRUE(top.contains(kGradeWordsGroup) && top.contains(kTopicWordsGroup));
    // The group that holds the prepared library is never shown at the top level of the tree; only
    // its grade and topic groups are.
    EXPECT_FALSE(top.contains(kPreparedLibraryGroup));
  }
  // A second build replaces the library instead of adding to it.
  ASSERT_TRUE(WritePreparedLibrary(sources, dir.filePath(u"full"_s), u"test"_s));
  QTemporaryDir user;
  // A fresh user folder again, so what is read comes only from the rebuilt program folder, which
  // now has the test profile's single grade.
  UserStores again(AppPaths::Build(dir.filePath(u"full"_s), user.path(), user.path()));
  EXPECT_EQ(again.ListGroupEntries(kGradeWordsGroup), QStringList{u"三年级"_s});
}

TEST(PreparedListsTest, MissingWordTableWritesNothing) {
  QTemporaryDir dir;
  BuildSources sources = DefaultSources();
  sources.dataFolder = dir.filePath(u"nowhere"_s);
  // There is no data folder at "nowhere", so the word table cannot be read and the build must
  // fail.
  EXPECT_FALSE(WritePreparedLibrary(sources, dir.filePath(u"program"_s), u"full"_s));
  // Checks that the failed build did not leave even the user text store file behind.
  EXPECT_FALSE(QFileInfo::exists(AppPaths::Build(dir.filePath(u"program"_s), QString()).userTxtDbFile));
}

// The build's own program folder holds every list its profile makes from our
// tables, and each loads as the tree loads it.
TEST(ProgramFolderListsTest, EveryListOfTheProfileLoads) {
  const QString program = QStringLiteral(QM_PROGRAM_DIR);
  // A stamp file in the program folder marks a test-profile build. Without it the folder is taken
  // to hold the full profile.
  const QString profile =
      QFileInfo::exists(program + u"/AppData/.databuild-test.stamp"_s) ? u"test"_s : u"full"_s;
  bool ok = false;
  // Reads the real core tables and filters them to the same profile, so the lists are rebuilt in
  // memory for comparison.
  const CoreSource source = SelectProfile(ReadCoreSource(DefaultSources().coreFolder(), &ok), profile);
  ASSERT_TRUE(ok);
  const QList<PreparedList> lists = PreparedLists(source);
  QTemporaryDir user;
  UserStores stores(AppPaths::Build(program, user.path(), user.path()));

  QMap<QString, QStringList> shown;
  // Each of the four groups in the tree must hold at least one entry.
  for (const QString& group : {kGradeWordsGroup, kTopicWordsGroup, kCommonPhrasesItem, kSentencePatternsItem}) {
    shown[group] = stores.ListGroupEntries(group);
    EXPECT_FALSE(shown[group].isEmpty()) << group.toStdString();
  }
  QMap<QString, QStringList> built;
  qsizetype phrases = 0, patterns = 0;
  for (const PreparedList& list : lists) {
    // A list name is "group+item". section(u'+', 1) keeps everything after the first '+', so an
    // item name that contains '+' still comes back whole.
    const QString group = list.name.section(u'+', 0, 0);
    const QString item = list.name.section(u'+', 1);
    built[group].append(item);
    EXPECT_EQ(PlaylistItemText(stores, group, item), list.lines.join(u'\n')) << list.name.toStdString();
    if (group == kCommonPhrasesItem) phrases += list.lines.size();
    if (group == kSentencePatternsItem) patterns += list.lines.size();
  }
  // The tree must show the same items, in the same order, as the builder makes.
  EXPECT_EQ(shown, built);
  // Each phrase and each pattern lands in exactly one list, so the line counts must add up to the
  // source counts. Words are not counted this way because a word appears in both a grade list and
  // a topic list.
  EXPECT_EQ(phrases, source.phrases.size());
  EXPECT_EQ(patterns, source.patterns.size());
}

}  // namespace
}  // namespace qm::databuild
