// The recogniser's files for small target lists, byte for byte, and the
// worker that writes them.

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <QThread>

#include <condition_variable>
#include <mutex>

#include "QtPrinters.h"
#include "TestProgramFolder.h"
#include "recognition/VocabularyWriter.h"

using namespace Qt::StringLiterals;

namespace qm {
namespace {

// JSGF rules appended after the public rule for every target. Each phoneme may match itself or the
// listed alternatives. The count of 39 lines is checked at the end of the grammar test.
constexpr char kRules[] =
    "<aa> = aa | ah;\n<ae> = ae | eh;\n<ah> = ah | ae;\n<ao> = ao | aa;\n<aw> = aw | aa;\n<ay> = ay | aa;\n"
    "<b> = b | p ;\n<ch> = ch | sh;\n<dh> = dh | th;\n<d> = d | t;\n<eh> = eh | ih;\n<er> = er | eh;\n"
    "<ey> = ey | eh;\n<f> = f | hh;\n<g> = g | k;\n<hh> = hh | th;\n<ih> = ih | iy;\n<iy> = iy | ih;\n"
    "<jh> = jh | ch;\n<k> = k | g;\n<l> = l | r;\n<m> = m | n;\n<ng> = ng | n;\n<n> = n | m | ng;\n"
    "<ow> = ow | ao;\n<oy> = oy | ao;\n<p> = p | t;\n<r> = r | y;\n<sh> = sh | zh;\n<t> = t | ch;\n"
    "<th> = th | s;\n<uh> = uh | ao;\n<uw> = uw | uh;\n<v> = v | f;\n<w> = w | l;\n<y> = y | w;\n"
    "<z> = z | s;\n<s> = s | z;\n<zh> = zh | sh;\n";

class VocabularyWriterTest : public ::testing::Test {
 protected:
  // The writer is built in the initialiser list, but dir_ and lexicon_ are declared before it, so
  // both already exist. The lookup trims and lowercases, so " Apple " finds "apple".
  VocabularyWriterTest()
      : writer_({dir_.filePath(u"Tools/qmsoft.lm"_s), dir_.filePath(u"Tools/qmsoft.dict"_s),
                 dir_.filePath(u"Tools/JsgfFile.data"_s), dir_.filePath(u"Tools/qmsoft.words"_s)},
                [this](const QString& word) { return lexicon_.value(word.trimmed().toLower()); }) {}

  QByteArray lm() const { return test::ReadAll(dir_.filePath(u"Tools/qmsoft.lm"_s)); }
  QByteArray dict() const { return test::ReadAll(dir_.filePath(u"Tools/qmsoft.dict"_s)); }
  QByteArray grammar() const { return test::ReadAll(dir_.filePath(u"Tools/JsgfFile.data"_s)); }
  QByteArray words() const { return test::ReadAll(dir_.filePath(u"Tools/qmsoft.words"_s)); }

  QTemporaryDir dir_;
  // "ice cream" is present as one key, yet the words file looks up "ice" and "cream" separately.
  QHash<QString, QString> lexicon_{{u"apple"_s, u"AE P AH L"_s},    {u"ice cream"_s, u"AY S K R IY M"_s},
                                   {u"ice"_s, u"AY S"_s},            {u"cream"_s, u"K R IY M"_s},
                                   {u"hello"_s, u"HH AH L OW"_s},    {u"two"_s, u"T UW"_s},
                                   {u"i"_s, u"AY"_s},                {u"have"_s, u"HH AE V"_s},
                                   {u"cats"_s, u"K AE T S"_s}};
  VocabularyWriter writer_;
};

TEST_F(VocabularyWriterTest, WordVocabularyListsEachTargetWithItsPronunciation) {
  ASSERT_TRUE(writer_.WriteWordVocabulary({u" Apple "_s, u"Ice cream"_s, u"Pear!"_s}));
  // "Pear" has no pronunciation: it stays a target but the recogniser is
  // not offered it (it would print an error line carrying its marker).
  EXPECT_EQ(lm(),
            "\\data\\ \nngram 1=4\n\\1-grams: \n-0.7782 </s> -0.3010 \n-0.7782 <s> -0.2218 \n"
            "-1.2553 xxxxxapple -0.2218\n-1.2553 xxxxxicecream -0.2218\n\\end\\ \n");
  EXPECT_EQ(dict(), "xxxxxapple  AE P AH L\nxxxxxicecream  AY S K R IY M\n");
  // RawTargets are trimmed but keep punctuation. NormalizedTargets have it stripped and still
  // include the unoffered "Pear!".
  EXPECT_EQ(writer_.RawTargets, (QStringList{u"Apple"_s, u"Ice cream"_s, u"Pear!"_s}));
  EXPECT_EQ(writer_.NormalizedTargets, (QStringList{u"apple"_s, u"icecream"_s, u"pear"_s}));

  // Rewritten for every target list; the lists start again.
  ASSERT_TRUE(writer_.WriteWordVocabulary({u"hello"_s}));
  EXPECT_EQ(lm(),
            "\\data\\ \nngram 1=3\n\\1-grams: \n-0.7782 </s> -0.3010 \n-0.7782 <s> -0.2218 \n"
            "-1.2553 xxxxxhello -0.2218\n\\end\\ \n");
  EXPECT_EQ(writer_.RawTargets, QStringList{u"hello"_s});
  EXPECT_EQ(writer_.NormalizedTargets, QStringList{u"hello"_s});
}

TEST_F(VocabularyWriterTest, SentenceVocabularyPutsTheCurrentSentenceFirstAndSpellsNumbers) {
  writer_.SentenceList = {u"Hello."_s, u"I have 2 cats."_s, u"Hello."_s, u"Apple"_s};
  writer_.SentenceIndex = 1;
  ASSERT_TRUE(writer_.WriteSentenceVocabulary());
  // The entry at SentenceIndex moves to the front, and the second "Hello." is dropped as a
  // duplicate. VocabularyList spells out the number, and that sentence loses its full stop.
  // Sentence dictionaries start with a "sil" line, and each entry's phonemes run word after word.
  EXPECT_EQ(writer_.RawTargets, (QStringList{u"I have 2 cats."_s, u"Hello."_s, u"Apple"_s}));
  EXPECT_EQ(writer_.VocabularyList, (QStringList{u"I have two cats"_s, u"Hello."_s, u"Apple"_s}));
  EXPECT_EQ(writer_.NormalizedTargets, (QStringList{u"ihavetwocats"_s, u"hello"_s, u"apple"_s}));
  EXPECT_EQ(lm(),
            "\\data\\ \nngram 1=5\n\\1-grams: \n-0.7782 </s> -0.3010 \n-0.7782 <s> -0.2218 \n"
            "-1.2553 xxxxxihavetwocats -0.2218\n-1.2553 xxxxxhello -0.2218\n-1.2553 xxxxxapple -0.2218\n"
            "\\end\\ \n");
  EXPECT_EQ(dict(),
            "sil    SIL\nxxxxxihavetwocats  AY HH AE V T UW K AE T S\nxxxxxhello  HH AH L OW\n"
            "xxxxxapple  AE P AH L\n");
}

// Beside the dictionary, each entry's words with their phonemes, by which
// the recogniser judges how the entry was said; an entry the recogniser is
// not offered has none.
TEST_F(VocabularyWriterTest, TheWordsFileGivesEachOfferedEntrysWords) {
  ASSERT_TRUE(writer_.WriteWordVocabulary({u" Apple "_s, u"Ice cream"_s, u"Pear!"_s}));
  // Each line holds the marker entry, then one tab-separated field per lowercase word with its
  // phonemes.
  EXPECT_EQ(words(), "xxxxxapple\tapple AE P AH L\nxxxxxicecream\tice AY S\tcream K R IY M\n");
  writer_.SentenceList = {u"I have 2 cats."_s, u"Hello."_s};
  writer_.SentenceIndex = 0;
  ASSERT_TRUE(writer_.WriteSentenceVocabulary());
  EXPECT_EQ(words(), "xxxxxihavetwocats\ti AY\thave HH AE V\ttwo T UW\tcats K AE T S\nxxxxxhello\thello HH AH L OW\n");

  // A writer given no words file writes none.
  QFile::remove(dir_.filePath(u"Tools/qmsoft.words"_s));
  // This writer is given only three paths.
  VocabularyWriter plain({dir_.filePath(u"Tools/qmsoft.lm"_s), dir_.filePath(u"Tools/qmsoft.dict"_s),
                          dir_.filePath(u"Tools/JsgfFile.data"_s)},
                         [this](const QString& word) { return lexicon_.value(word.trimmed().toLower()); });
  ASSERT_TRUE(plain.WriteWordVocabulary({u"apple"_s}));
  EXPECT_EQ(dict(), "xxxxxapple  AE P AH L\n");
  EXPECT_FALSE(QFileInfo::exists(dir_.filePath(u"Tools/qmsoft.words"_s)));
}

TEST_F(VocabularyWriterTest, SentenceVocabularyOutsideTheListWritesNothing) {
  writer_.SentenceList = {u"Hello"_s};
  writer_.RawTargets = {u"old"_s};
  // Indexes -1 and 1 both fall outside the one-sentence list. Each returns false, empties
  // RawTargets and VocabularyList, and leaves the language model file empty.
  for (int index : {-1, 1}) {
    writer_.SentenceIndex = index;
    EXPECT_FALSE(writer_.WriteSentenceVocabulary());
    EXPECT_TRUE(writer_.RawTargets.isEmpty());
    EXPECT_TRUE(writer_.VocabularyList.isEmpty());
    EXPECT_TRUE(lm().isEmpty());
  }
}

TEST_F(VocabularyWriterTest, SingleTargetGivesAOneEntryVocabulary) {
  writer_.SentenceList = {u"x"_s, u"y"_s};
  // SentenceList is replaced by one entry with spaces removed, the ideographic one included, and
  // letters lowercased.
  writer_.SetSingleTarget(u"Ice Cream　"_s);
  EXPECT_EQ(writer_.SentenceList, QStringList{u"icecream"_s});
  writer_.SentenceIndex = 0;
  ASSERT_TRUE(writer_.WriteSentenceVocabulary());
  // "icecream" has no lexicon entry, so only <s> and </s> are counted: 0 + 2 = 2.
  EXPECT_EQ(lm(),
            "\\data\\ \nngram 1=2\n\\1-grams: \n-0.7782 </s> -0.3010 \n-0.7782 <s> -0.2218 \n"
            "\\end\\ \n");
  EXPECT_EQ(dict(), "sil    SIL\n");  // the joined word is not in the lexicon
  EXPECT_EQ(writer_.NormalizedTargets, QStringList{u"icecream"_s});
}

TEST_F(VocabularyWriterTest, PreparedVocabularyIsLessLikelyAndKeepsEarlierTargets) {
  writer_.NormalizedTargets = {u"earlier"_s};
  writer_.VocabularyList = {u"Hello, apple!"_s, u"Two cats"_s};
  ASSERT_TRUE(writer_.WritePreparedVocabulary());
  // Compared with the other vocabularies, <s> and </s> are 2 lower (-0.7782 to -2.7782) and each
  // entry is 5 lower (-1.2553 to -6.2553). The new entries are appended to NormalizedTargets
  // instead of replacing them, and no "sil" line is written.
  EXPECT_EQ(lm(),
            "\\data\\ \nngram 1=4\n\\1-grams: \n-2.7782 </s> -2.3010 \n-2.7782 <s> -2.2218 \n"
            "-6.2553 xxxxxhelloapple -0.2218\n-6.2553 xxxxxtwocats -0.2218\n\\end\\ \n");
  EXPECT_EQ(dict(), "xxxxxhelloapple  HH AH L OW AE P AH L\nxxxxxtwocats  T UW K AE T S\n");
  EXPECT_EQ(writer_.NormalizedTargets, (QStringList{u"earlier"_s, u"helloapple"_s, u"twocats"_s}));
}

TEST_F(VocabularyWriterTest, PhonemeGrammarListsTheExpectedPhonemesAndTheAlternatives) {
  struct Case {
    QString target;
    QByteArray publicRule;
    QStringList expected;
  };
  // After the leading sil, each known word's phonemes are lowercased and written as <ph>,
  // separated by two spaces, then an optional [ sil ]. ExpectedPhonemes holds the same phonemes in
  // order.
  for (const Case& c : std::vector<Case>{
           {u"Hello!"_s, "public <strEngSentence> = sil  <hh>  <ah>  <l>  <ow>  [ sil ];\n",
            {u"hh"_s, u"ah"_s, u"l"_s, u"ow"_s}},
           {u"Two apple"_s, "public <strEngSentence> = sil  <t>  <uw>  <ae>  <p>  <ah>  <l>  [ sil ];\n",
            {u"t"_s, u"uw"_s, u"ae"_s, u"p"_s, u"ah"_s, u"l"_s}},
           // No word in the lexicon: nothing between the leading sil and the optional one.
           {u"Zebra crossing"_s, "public <strEngSentence> = sil  [ sil ];\n", {}},
       }) {
    ASSERT_TRUE(writer_.WritePhonemeGrammar(c.target));
    EXPECT_EQ(grammar(), QByteArray("#JSGF V1.0;\ngrammar neighbors;\n") + c.publicRule + kRules)
        << c.target.toStdString();
    EXPECT_EQ(writer_.ExpectedPhonemes, c.expected) << c.target.toStdString();
  }
  EXPECT_EQ(QByteArray(kRules).count('\n'), 39);
}

TEST(VocabularyWorkerTest, TaskIdleIsZeroWhileTheWriterRuns) {
  // StartVocabularyWorker lowers taskIdle to 0 before it returns and raises it to 1 only after the
  // job has ended. The job blocks on the condition variable so the test can see the middle state.
  std::atomic<int> taskIdle{1};
  std::mutex mutex;
  std::condition_variable released;
  bool release = false;
  // -1 marks that the job has not yet run. Once it runs, it records the value of taskIdle it saw.
  std::atomic<int> seenInside{-1};
  std::atomic<bool> wrote{false};

  std::thread worker = StartVocabularyWorker(taskIdle, [&] {
    seenInside = taskIdle.load();
    std::unique_lock lock(mutex);
    released.wait(lock, [&] { return release; });
    wrote = true;
  });
  EXPECT_EQ(taskIdle.load(), 0);  // already lowered when the call returns
  // The 60 s deadlines bound the waits on the thread; the checks after them report a result that
  // never came.
  QDeadlineTimer started(60000);
  while (seenInside.load() == -1 && !started.hasExpired()) QThread::msleep(5);
  EXPECT_EQ(taskIdle.load(), 0);  // still 0 while the write is under way
  {
    std::lock_guard lock(mutex);
    release = true;
  }
  released.notify_all();
  QDeadlineTimer deadline(60000);
  while (taskIdle.load() != 1 && !deadline.hasExpired()) QThread::msleep(5);
  EXPECT_EQ(taskIdle.load(), 1);
  EXPECT_TRUE(wrote.load());  // raised only after the write
  EXPECT_EQ(seenInside.load(), 0);
  worker.join();
}

}  // namespace
}  // namespace qm
