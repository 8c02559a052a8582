// qmtool data check as a process: it passes on a folder the builder wrote
// (with small recordings and pictures standing in for the media steps) and
// fails, naming the fault, on copies of it that were broken one way each.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "DataCheck.h"
#include "LexiconStoresStep.h"
#include "ListsStep.h"
#include "SentenceStoresStep.h"
#include "SourceTables.h"
#include "StoreWriter.h"
#include "CommonHanZiStep.h"
#include "lexicon/LexiconKeys.h"
#include "platform/DataStore.h"
#include "platform/TextCodec.h"
#include "platform/TextFile.h"

namespace qm::databuild {
namespace {

using namespace Qt::StringLiterals;

// Builds one good data folder per suite from a tiny core source of four words and one phrase using
// the builder's own steps, plus hand-made blob stores. It runs qmtool data check on that folder as
// a child process and expects it to pass, with full coverage and known counts. For each broken
// case it copies the folder, changes one thing with SQL or a file edit, and expects exit code 1,
// the named fault on stderr and "data check FAILED" on stdout. Separate tests check
// ReviewSampleWords against the default core source and StoredTextProblem on byte strings.
// kMeanings pairs with kWords by index.
const QStringList kWords = {u"cat"_s, u"run"_s, u"happy"_s, u"can't"_s};
// The apostrophe in "can't" is what the key and sentence normalisation cases below rely on.
const QStringList kMeanings = {u"n. 猫"_s, u"v. 跑"_s, u"adj. 快乐的"_s, u"abbr. 不能"_s};

struct ToolRun {
  int exitCode = -1;
  QString out;
  QString err;
};

// Waits up to 120 s. On a timeout or a crash, exitCode stays -1, so exit-code expectations fail
// rather than pass.
ToolRun RunDataCheck(const QString& folder, const QStringList& extra = {}) {
  QProcess process;
  process.start(QStringLiteral(QM_TOOLS_DIR) + u"/qmtool"_s,
                QStringList{u"--data-dir"_s, folder, u"data"_s, u"check"_s} + extra);
  ToolRun run;
  if (!process.waitForFinished(120000)) return run;
  run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.out = QString::fromUtf8(process.readAllStandardOutput());
  run.err = QString::fromUtf8(process.readAllStandardError());
  return run;
}

void CopyTree(const QString& from, const QString& to) {
  // Hidden files are included and each file's relative path is recreated under the target. Folders
  // with no files are not copied.
  QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    const QString target = to + u'/' + QDir(from).relativeFilePath(file);
    QDir().mkpath(QFileInfo(target).absolutePath());
    ASSERT_TRUE(QFile::copy(file, target)) << target.toStdString();
  }
}

// The builder's own steps on a tiny source set, plus blob stores in the
// media steps' layout.
class GoodFolder {
 public:
  // Writes the source tables and model files, then runs the build steps. Each step is joined by
  // &&, so once one fails the rest are skipped and built stays false.
  GoodFolder() {
    QStringList words{u"# fixture"_s, u"word\tpos_meaning\tgrade\ttopic"_s};
    // Each line is word, meaning, grade 3 and topic "t", matching the header line above.
    for (qsizetype i = 0; i < kWords.size(); ++i) words.append(kWords[i] + u'\t' + kMeanings[i] + u"\t3\tt"_s);
    write(u"data/core/words.tsv"_s, words);
    write(u"data/core/phrases.tsv"_s, {u"phrase\tmeaning\tgrade"_s, u"run away\t逃跑\t3"_s});
    write(u"data/core/examples.tsv"_s, {u"word\tenglish\tchinese"_s, u"cat\tThe cat can't run.\t猫跑不了。"_s,
                                        u"happy\tI'm happy.\t我很快乐。"_s, u"run\tRun, Tom!\t快跑，汤姆！"_s});
    write(u"data/core/dialogs.tsv"_s,
          {u"question\treply\tquestion_chinese\treply_chinese"_s, u"Can you run?\tYes, I can.\t你会跑吗？\t是的，我会。"_s});
    write(u"data/core/patterns.tsv"_s, {u"pattern\tchinese\texample"_s, u"I can ...\t我会……\tI can run."_s});
    write(u"data/core/similar.tsv"_s, {u"word\tsimilar_words"_s, u"cat\tcut cap"_s});
    // One-byte files with these names go in the folder that sources.acousticModel points to.
    for (const char* name : {"mdef", "means", "variances", "transition_matrices", "feat.params"})
      WriteWholeFile(dir.filePath(u"model/"_s + QLatin1String(name)), "x");

    BuildSources sources = DefaultSources();
    sources.dataFolder = dir.filePath(u"data"_s);
    sources.acousticModel = dir.filePath(u"model"_s);
    // folder must be set here, before any step or blobStore call uses it.
    folder = dir.filePath(u"good"_s);
    built = WriteLexiconStores(sources, folder, u"test"_s) && WriteSentenceStores(sources, folder, u"test"_s) &&
            WriteTextLists(sources, folder, u"test"_s) && WriteSpeechFiles(sources, folder, u"test"_s) &&
            WriteCommonHanZi(folder);

    // What the media steps write: recordings of every word and phrase,
    // letters, a word picture and the four word images.
    QStringList recorded = kWords;
    recorded.append(u"run away"_s);
    // The explicit length keeps the embedded zero byte, which a constructor taking a C string
    // would stop at.
    const QByteArray mp3("ID3\x03\x00fake recording", 20);
    const QByteArray png("\x89PNG\r\n\x1a\nfake picture", 20);
    // Both pronunciation stores get every word and phrase, which is what the coverage test expects
    // at 100 %.
    built = built && blobStore(u"AppData/Media/Pron/US.data"_s, recorded, mp3) &&
            blobStore(u"AppData/Media/Pron/UK.data"_s, recorded, mp3) &&
            blobStore(u"AppData/Common/Alphabet.data"_s, {u"a"_s, u"b"_s}, mp3) &&
            blobStore(u"AppData/Common/EngWordPng.data"_s, {u"cat"_s}, png);
    for (const char* image : {"HZWeakBlackNoGridPng", "HZGreenNoGridPng", "HZBlueNoGridPng", "HZRedNoGridPng"})
      built = built && blobStore(u"AppData/Common/"_s + QLatin1String(image) + u".data"_s, {u"cat"_s}, png);
  }

  void write(const QString& relative, const QStringList& lines) {
    ASSERT_TRUE(WriteWholeFile(dir.filePath(relative), (lines.join(u'\n') + u'\n').toUtf8()));
  }

  // Creates the store with BlobSchema, inserts each key as MakePronunciationKey makes it with the
  // same blob, and returns false as soon as a step fails. Otherwise it returns finish()'s result.
  bool blobStore(const QString& relative, const QStringList& keys, const QByteArray& blob) {
    StoreWriter writer;
    if (!writer.create(folder + u'/' + relative, BlobSchema())) return false;
    for (const QString& key : keys)
      if (!writer.insertWithBlob({MakePronunciationKey(key)}, blob)) return false;
    return writer.finish();
  }

  // The built folder lives inside dir, so it is removed when the GoodFolder is destroyed.
  QTemporaryDir dir;
  QString folder;
  bool built = false;
};

// Runs one statement on a store of the folder.
void Execute(const QString& store, const QString& sql, const QList<QVariant>& params = {}) {
  DataStore db;
  ASSERT_TRUE(db.open(store, StoreOpen::ReadWrite)) << store.toStdString();
  ASSERT_TRUE(db.execute(sql, params)) << sql.toStdString() << ": " << db.lastError().toStdString();
}

class DataCheckTest : public ::testing::Test {
 protected:
  // The folder is built once and shared by every test in the suite. Broken cases work on copies,
  // so it stays unchanged.
  static void SetUpTestSuite() { good_ = std::make_unique<GoodFolder>(); }
  static void TearDownTestSuite() { good_.reset(); }
  // If the shared build failed, every test of the suite stops here instead of reporting misleading
  // check results.
  void SetUp() override { ASSERT_TRUE(good_->built); }
  static std::unique_ptr<GoodFolder> good_;
};

std::unique_ptr<GoodFolder> DataCheckTest::good_;

TEST_F(DataCheckTest, PassesOnTheBuiltFolderAndReportsCoverageAndCounts) {
  const ToolRun run = RunDataCheck(good_->folder, {u"--goals"_s});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString() << run.out.toStdString();
  // Four words from kWords and the single phrase from phrases.tsv.
  EXPECT_TRUE(run.out.contains(u"4 words, 1 phrases"_s)) << run.out.toStdString();
  // Every core word has its meaning, both transcriptions and both recordings.
  for (const char* measure : {"meaning", "US IPA", "UK IPA", "US recording", "UK recording"}) {
    const QStringList lines = run.out.split(u'\n');
    const auto line = std::find_if(lines.begin(), lines.end(), [measure](const QString& l) {
      return l.trimmed().startsWith(QLatin1String(measure));
    });
    ASSERT_NE(line, lines.end()) << measure;
    // Each measure's line must show "100.0 %" exactly twice.
    EXPECT_EQ(line->count(u"100.0 %"_s), 2) << line->toStdString();
  }
  // 5 rows: the four words and the one phrase.
  EXPECT_TRUE(run.out.contains(u"AppData/Common/EngWordPhaseMeaning.data\t5 rows"_s)) << run.out.toStdString();
  EXPECT_TRUE(run.out.contains(u"shown English senses on the exclusion list: 0 core words, 0 core phrases"_s))
      << run.out.toStdString();
  EXPECT_TRUE(run.out.contains(u"data check passed"_s));
}

TEST_F(DataCheckTest, TheReviewSampleShowsMeaningSensesAndExampleOfTheSampleWordsThere) {
  const ToolRun run = RunDataCheck(good_->folder);
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString() << run.out.toStdString();
  // cat, run and happy are sample words; can't is not.
  EXPECT_TRUE(run.out.contains(u"review sample: 3 of its 50 words in this folder"_s)) << run.out.toStdString();
  const QStringList lines = run.out.split(u'\n');
  auto lineOf = [&lines](const QString& word) {
    for (const QString& l : lines)
      if (l.startsWith(u"  "_s + word + u' ')) return l;
    return QString();
  };
  // One line: meaning | first sense | second sense | first example.
  const QStringList cat = lineOf(u"cat"_s).split(u" | "_s);
  ASSERT_EQ(cat.size(), 4) << lineOf(u"cat"_s).toStdString();
  EXPECT_TRUE(cat[0].endsWith(u"n. 猫"_s));
  EXPECT_TRUE(cat[1].startsWith(u"n. feline mammal"_s)) << cat[1].toStdString();
  // The expected text has a typographic apostrophe, although examples.tsv has a straight one.
  EXPECT_EQ(cat[3], u"The cat can’t run. 猫跑不了。"_s);
  EXPECT_TRUE(lineOf(u"can't"_s).isEmpty());
}

TEST(DataCheckReviewTest, TheSampleIsFiftyCoreWords) {
  // Unlike the fixture tests, this reads the core source that DefaultSources() names. The sample
  // must be 50 distinct words, all of them in that source.
  const QStringList sample = ReviewSampleWords();
  EXPECT_EQ(sample.size(), 50);
  EXPECT_EQ(QSet<QString>(sample.begin(), sample.end()).size(), sample.size());
  bool ok = false;
  const CoreSource source = ReadCoreSource(DefaultSources().coreFolder(), &ok);
  ASSERT_TRUE(ok);
  QSet<QString> core;
  for (const CoreWord& w : source.words) core.insert(w.word);
  for (const QString& word : sample) EXPECT_TRUE(core.contains(word)) << word.toStdString();
}

TEST_F(DataCheckTest, FailsOnEachKindOfBrokenFolder) {
  struct Case {
    const char* name;
    std::function<void(const QString& folder)> breakIt;
    QString expected;  // a part of the failure message
    QStringList options;
  };
  // Appended to a folder path, so it starts with a slash.
  const QString meaning = u"/AppData/Common/EngWordPhaseMeaning.data"_s;
  // From the SQL below: stored keys are lower case, the word key for can't is stored as can*t, and
  // stored sentences hold '*' where the text has an apostrophe. In SQL a doubled quote is one
  // quote character.
  const QList<Case> cases = {
      {"a key with capitals",
       [&](const QString& f) { Execute(f + meaning, u"update tablename set strkeyword = 'Cat' where strkeyword = 'cat';"_s); },
       u"EngWordPhaseMeaning.data: key not normalised"_s, {}},
      {"an apostrophe left in a meaning key",
       [&](const QString& f) { Execute(f + meaning, u"update tablename set strkeyword = 'can''t' where strkeyword = 'can*t';"_s); },
       u"EngWordPhaseMeaning.data: key not normalised"_s, {}},
      {"a meaning stored as UTF-8",
       [&](const QString& f) {
         // Binds the meaning's UTF-8 bytes, which the check must recognise as UTF-8 rather than
         // code-page text.
         Execute(f + meaning, u"update tablename set strmeaning = ? where strkeyword = 'cat';"_s,
                 {QVariant(u"n. 猫咪"_s.toUtf8())});
       },
       u"UTF-8 text"_s, {}},
      {"malformed code-page bytes",
       [&](const QString& f) {
         // The cast makes the bound bytes a text value rather than a blob.
         Execute(f + meaning, u"update tablename set strmeaning = cast(? as text) where strkeyword = 'run';"_s,
                 {QVariant(QByteArray("v. \xB7"))});
       },
       u"malformed code-page bytes"_s, {}},
      {"a key twice and no unique index",
       [&](const QString& f) {
         // The index is dropped first so that inserting a copy of cat's row succeeds and leaves a
         // key twice.
         Execute(f + u"/AppData/Common/EngWordPron.data"_s, u"drop index ix_strkeyword;"_s);
         Execute(f + u"/AppData/Common/EngWordPron.data"_s,
                 u"insert into tablename select * from tablename where strkeyword = 'cat';"_s);
       },
       u"EngWordPron.data: key twice"_s, {}},
      {"no index on the sentence store",
       [&](const QString& f) {
         Execute(f + u"/AppData/Media/Sentence/CoreExamples.data"_s, u"drop index ix_strkeyword_strsentence;"_s);
       },
       u"CoreExamples.data: no index on (strkeyword, strsentence)"_s, {}},
      {"an apostrophe in a stored sentence",
       [&](const QString& f) {
         // Turns every stored '*' back into a real apostrophe.
         Execute(f + u"/AppData/Media/Sentence/CoreExamples.data"_s,
                 u"update tablename set strsentence = replace(strsentence, '*', '''');"_s);
       },
       u"apostrophe stored"_s, {}},
      {"a sentence key that is not the sentence's",
       [&](const QString& f) {
         // The normalised key of "The cat can't run." is _the_cat_can_t_run_. Dropping the _t part
         // leaves a key that does not match the sentence.
         Execute(f + u"/AppData/Common/EngToChnTranslate.data"_s,
                 u"update tablename set strkeyword = '_the_cat_can_run_' where strkeyword = '_the_cat_can_t_run_';"_s);
       },
       u"EngToChnTranslate.data: key not normalised"_s, {}},
      {"word information with four columns",
       [&](const QString& f) {
         // Replaces the store with one holding an empty table with these four columns.
         const QString store = f + u"/AppData/Common/WordInfo.data"_s;
         QFile::remove(store);
         DataStore db;
         ASSERT_TRUE(db.open(store, StoreOpen::ReadWriteCreate));
         ASSERT_TRUE(db.execute(u"create table tablename(strkeyword text, strmeaning text, strus text, struk text);"_s));
       },
       u"WordInfo.data"_s, {}},
      {"the dialogue store missing",
       [&](const QString& f) { QFile::remove(f + u"/AppData/Common/Dialog.data"_s); },
       u"AppData/Common/Dialog.data: missing"_s, {}},
      {"the local dictionary under another table",
       [&](const QString& f) {
         // Renames the table, so no table called oxford7 is left.
         Execute(f + u"/AppData/Common/EngBaseDict.data"_s, u"alter table oxford7 rename to tablename;"_s);
       },
       u"EngBaseDict.data: no table oxford7"_s, {}},
      {"a recording that is not MP3",
       [&](const QString& f) {
         Execute(f + u"/AppData/Media/Pron/UK.data"_s, u"update tablename set bdata = ? where strkeyword = 'cat';"_s,
                 {QVariant(QByteArray("RIFF....WAVE"))});
       },
       u"recording is not MP3"_s, {}},
      {"a core word without a recording, goals on",
       [&](const QString& f) {
         // Without happy's US recording, 3 of 4 core words are covered, giving 75.0 %. This case
         // passes --goals because the figure is reported as a failure only then.
         Execute(f + u"/AppData/Media/Pron/US.data"_s, u"delete from tablename where strkeyword = 'happy';"_s);
       },
       u"coverage: US recording of core words 75.0 %"_s, {u"--goals"_s}},
      {"a pronouncing dictionary line without phones",
       [&](const QString& f) {
         QFile dict(f + u"/AppData/Common/word.dict"_s);
         ASSERT_TRUE(dict.open(QIODevice::Append));
         // Adds a CRLF-ended line holding a word and no phones.
         dict.write("kitten\r\n");
       },
       u"word.dict: line"_s, {}},
      {"similar words without their partner line",
       [&](const QString& f) { ASSERT_TRUE(WriteWholeFile(f + u"/AppData/Common/SimilarEngWords.data"_s, "cat\r\n")); },
       u"SimilarEngWords.data: an odd number of lines"_s, {}},
      {"no core list",
       [&](const QString& f) { QFile::remove(CoreListPath(f)); },
       u"no core list"_s, {}},
      {"an excluded sense on the detail lines",
       [&](const QString& f) {
         Execute(f + u"/AppData/Common/DetaiWordMeaning.data"_s,
                 u"update tablename set strdetail = ? where strkeyword = 'cat';"_s,
                 {QVariant(u"n. 猫\n【释义】n. an informal term for a youth or man"_s)});
       },
       u"excluded sense shown: cat (register: informal)"_s, {}},
      {"an excluded sense in the dictionary article",
       [&](const QString& f) {
         Execute(f + u"/AppData/Common/EngBaseDict.data"_s, u"update oxford7 set detailtxt = ? where keyword = 'run';"_s,
                 {QVariant(u"run\\n\\n【英文释义】\\nv. 1. to take illegal drugs\\n"_s)});
       },
       u"excluded sense shown: run (drugs: illegal drug*)"_s, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir copy;
    const QString folder = copy.filePath(u"broken"_s);
    // Each case gets a fresh copy, so one break never leaks into another case.
    CopyTree(good_->folder, folder);
    c.breakIt(folder);
    const ToolRun run = RunDataCheck(folder, c.options);
    EXPECT_EQ(run.exitCode, 1) << run.out.toStdString();
    // The fault is expected on stderr and the verdict on stdout.
    EXPECT_TRUE(run.err.contains(c.expected)) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(u"data check FAILED"_s));
  }
}

TEST(StoredTextProblemTest, TellsCodePageTextFromOtherBytes) {
  struct Case {
    QByteArray bytes;
    bool ok;
  };
  const QList<Case> cases = {
      {Cp936Encode(u"n. 苹果；v. 吃"_s), true},
      {Cp936Encode(u"ˈæpəl"_s), true},           // phonetic symbols as GB18030
      {QByteArray("plain English"), true},
      {u"苹果"_s.toUtf8(), false},                // UTF-8 Chinese
      {u"我们的学校很大。"_s.toUtf8(), false},
      {Cp936Encode(u"n. 恙虫病"_s), true},         // code-page bytes that are valid UTF-8 too
      {QByteArray("\xC6"), false},               // a lead byte alone
      {Cp936Encode(u"😀"_s), false},              // outside GBK, not phonetic
  };
  // A case counts as ok when StoredTextProblem returns an empty string. On failure the bytes are
  // printed in hex along with the problem text.
  for (const Case& c : cases)
    EXPECT_EQ(StoredTextProblem(c.bytes).isEmpty(), c.ok) << c.bytes.toHex().toStdString() << ": "
                                                          << StoredTextProblem(c.bytes).toStdString();
}

}  // namespace
}  // namespace qm::databuild
