// The look-ups of the reference stores on tiny stores in a temporary program
// folder, run through SQLite for real.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <vector>

#include "FakeMediaPlayer.h"
#include "LexiconFixtures.h"
#include "TestProgramFolder.h"
#include "app/CZAZedIzApp.h"
#include "lexicon/Lexicon.h"
#include "lexicon/LexiconKeys.h"

namespace qm {
namespace {

using namespace Qt::StringLiterals;
using test::Cell;
using test::MakeStore;
using test::ReadBytes;
using test::Row;

// The play script of a lesson: the lines one second apart.
void SetLesson(PlayScript& script, const QStringList& english, const QStringList& chinese) {
  // Clearing first keeps the lines of an earlier lesson from surviving into this one.
  script.ClearPlayScript();
  for (qsizetype i = 0; i < english.size(); ++i) {
    ScriptLine line;
    // Line i runs from i seconds to 900 ms later, so neighbouring lines never overlap: 0 to 900,
    // 1000 to 1900, and so on.
    line.starttime = static_cast<std::int32_t>(1000 * i);
    line.endtime = line.starttime + 900;
    line.fgntxt = english[i];
    // value(i) gives an empty string past the end, so a shorter Chinese list leaves the last lines
    // without a translation.
    line.chntxt = chinese.value(i);
    script.append(line);
  }
}

// Each test gets a fresh program folder. Stores must be written before start(), which reads the
// start-up lists such as the sentence store paths.
class LexiconTest : public ::testing::Test {
 protected:
  const AppPaths& paths() const { return folder_.paths(); }
  QString file(const QString& relative) const { return folder_.file(relative); }

  // Reads the start-up lists (the sentence stores among them) and makes the lexicon.
  Lexicon& start() {
    // The output folder is the QMOutputFiles folder inside the temporary program folder.
    app_.RunStartupDataStep(folder_.path(), folder_.path() + u"QMOutputFiles"_s);
    lexicon_ = std::make_unique<Lexicon>(app_);
    return *lexicon_;
  }

  // Members are destroyed in reverse order, so the lexicon goes before the app and the folder
  // outlives both.
  test::TestProgramFolder folder_;
  CZAZedIzApp app_;
  std::unique_ptr<Lexicon> lexicon_;
};

// The meaning and detailed-meaning stores are keyed "don*t", while the phonetics and relation
// stores are keyed "don't". The decoy row under the other spelling would surface if a store were
// asked with the wrong key.
TEST_F(LexiconTest, ApostrophesAreLookedUpAsEachStoreKeysThem) {
  // Every store also holds the wrong spelling of the key with a wrong value.
  MakeStore(paths().engWordPhaseMeaning, test::kWordTable, {{u"don*t", u"不要"}, {u"don't", u"WRONG"}});
  MakeStore(paths().detailWordMeaning, test::kWordTable, {{u"don*t", u"do not 的缩写"}, {u"don't", u"WRONG"}});
  MakeStore(paths().engWordPron, test::kPronTable,
            {{u"don*t", u"WRONG", u"WRONG"}, {u"don't", u"dount", u"d@unt"}});
  MakeStore(paths().engWordRelation, test::kWordTable, {{u"don*t", u"WRONG"}, {u"don't", u"全写:do not"}});
  MakeStore(paths().sentenceStoreFolder + u"a.data"_s, test::kSentenceTable,
            {{u"_don_t_go_", u"Don*t go.", u"别走。", Cell::Bytes("mp3")},
             {u"_dont_stop_", u"Dont stop.", u"别停。", Cell::Bytes("mp3")}});
  Lexicon& lexicon = start();

  // A padded, capitalised spelling must reach the same rows, so each look-up here trims and lowers
  // before building its key.
  for (const QString& word : {u"don't"_s, u" Don't "_s}) {
    EXPECT_EQ(lexicon.LookupMeaning(word), u"不要"_s);
    EXPECT_EQ(lexicon.LookupDetailedMeaning(word), u"do not 的缩写"_s);
    EXPECT_EQ(lexicon.LookupPhonetics(word), (Phonetics{u"dount"_s, u"d@unt"_s}));
    EXPECT_EQ(lexicon.LookupRelations(word, 0), u"全写:do not"_s);
  }
  // The sentence key "_don_t_go_" matches and the stored "Don*t" comes back with its apostrophe.
  // "_dont_stop_" is a different word and stays out.
  lexicon.FindExampleSentences(u"don't"_s);
  EXPECT_EQ(lexicon.MatchedSentences(), QStringList{u"Don't go."_s});
}

// The meaning store holds "apple" twice, and the first row's value is the one returned.
TEST_F(LexiconTest, MeaningsAndPhoneticsOfPlainWords) {
  MakeStore(paths().engWordPhaseMeaning, test::kWordTable,
            {{u"apple", u"n. 苹果"}, {u"ice cream", u"冰淇淋"}, {u"apple", u"second row loses"}});
  MakeStore(paths().engWordPron, test::kPronTable, {{u"apple", u"'apl", u""}, {u"go", u"", u"g@u"}});
  Lexicon& lexicon = start();

  struct Case {
    QString word;
    QString meaning;
    Phonetics phonetics;
  };
  // Keys are lowered and trimmed, so "APPLE" and "Ice Cream " hit. A word missing from a store, or
  // an empty word, gives an empty string or a default Phonetics.
  const std::vector<Case> cases = {
      {u"APPLE"_s, u"n. 苹果"_s, {u"'apl"_s, u""_s}},
      {u"Ice Cream "_s, u"冰淇淋"_s, {}},
      {u"go"_s, u""_s, {u""_s, u"g@u"_s}},
      {u"pear"_s, u""_s, {}},
      {u""_s, u""_s, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lexicon.LookupMeaning(c.word), c.meaning) << c.word.toStdString();
    EXPECT_EQ(lexicon.LookupPhonetics(c.word), c.phonetics) << c.word.toStdString();
  }
}

// Mode 1 collects the values of the tense lines, mode 2 those of the synonym line and mode 3 those
// of the antonym line, each trimmed after its label. A line without a colon counts whole in mode 1
// but not in mode 2.
TEST_F(LexiconTest, RelationModesFillTheLists) {
  MakeStore(paths().engWordRelation, test::kWordTable,
            {{u"go", u"过去式:went\n\n过去分词: gone\n现在分词:going\n同义词:leave move\n反义词:come 反义词:stay\n"},
             {u"it", u"nocolon\n"}});
  Lexicon& lexicon = start();

  struct Case {
    QString word;
    int mode;
    QStringList values;
  };
  const std::vector<Case> cases = {
      {u"go"_s, 1, {u"went"_s, u"gone"_s, u"going"_s}},
      {u"Go"_s, 2, {u"leave move"_s}},
      {u"go"_s, 3, {u"come stay"_s}},  // every label removed from the line
      {u"it"_s, 1, {u"nocolon"_s}},
      {u"it"_s, 2, {}},
  };
  for (const Case& c : cases) {
    // Looking up "it" before each case proves the lists are replaced, not appended to.
    lexicon.LookupRelations(u"it"_s, 1);  // the values of another look-up are replaced, not added to
    const QString text = lexicon.LookupRelations(c.word, c.mode);
    // Whatever the mode, the returned text is the entry itself, so it is never empty for these
    // words.
    EXPECT_FALSE(text.isEmpty());
    EXPECT_EQ(lexicon.RelationValues(), c.values) << c.word.toStdString() << ' ' << c.mode;
  }
  lexicon.LookupRelations(u"go"_s, 1);
  // The "go" entry has six lines, one of them empty. The empty one is dropped, leaving five.
  EXPECT_EQ(lexicon.RelationLines().size(), 5) << "empty lines are dropped";

  // Mode 0 leaves the lists alone.
  EXPECT_EQ(lexicon.LookupRelations(u"it"_s, 0), u"nocolon\n"_s);
  EXPECT_EQ(lexicon.RelationLines().size(), 5);
  EXPECT_EQ(lexicon.RelationValues(), (QStringList{u"went"_s, u"gone"_s, u"going"_s}));
  // A word without relations empties them: they never hold the values of
  // the word asked before (the example search would take them as its forms).
  for (int mode : {1, 2, 3}) {
    // Refilling the lists from "go" first shows that a word with no entry clears them in every
    // mode.
    lexicon.LookupRelations(u"go"_s, 1);
    EXPECT_EQ(lexicon.LookupRelations(u"pear"_s, mode), u""_s);
    EXPECT_TRUE(lexicon.RelationLines().isEmpty()) << mode;
    EXPECT_TRUE(lexicon.RelationValues().isEmpty()) << mode;
  }
}

// FindBaseForm reads the word information's relation text backwards. A whole, trimmed, lowered
// form from a 过去式, 过去分词 or 复数 line leads to the row's word, while synonyms, antonyms and partial
// forms lead nowhere. "%" and "_ent" find nothing, so these characters match only themselves, and
// "per%cent" finds "percent".
TEST_F(LexiconTest, BaseFormsFromTheWordInformation) {
  MakeStore(paths().wordInfo, test::kWordInfoTable,
            {{u"go", u"走", u"", u"", u"过去式:went\n过去分词:gone\n同义词:leave\n"},
             {u"leave", u"离开", u"", u"", u"过去式:left\n"},
             {u"big", u"大的", u"", u"", u"比较级:bigger\n反义词:small\n"},
             {u"percent", u"百分比", u"", u"", u"复数:per%cent\n"}});
  Lexicon& lexicon = start();

  struct Case {
    QString form;
    QString base;
  };
  const std::vector<Case> cases = {
      {u"went"_s, u"go"_s},     {u" Gone "_s, u"go"_s},  {u"left"_s, u"leave"_s},
      {u"leave"_s, u""_s},      // only a synonym of "go"
      {u"small"_s, u""_s},      // only an antonym
      {u"wen"_s, u""_s},        // a whole form only
      {u"%"_s, u""_s},          {u"_ent"_s, u""_s},  {u"per%cent"_s, u"percent"_s},
      {u""_s, u""_s},
  };
  for (const Case& c : cases) EXPECT_EQ(lexicon.FindBaseForm(c.form), c.base) << c.form.toStdString();
}

TEST_F(LexiconTest, TranslationsAndDialogueReplies) {
  MakeStore(paths().engToChnTranslate, test::kTranslateTable, {{u"_how_are_you_", u"你好吗？"}});
  MakeStore(paths().dialogStore, test::kDialogTable, {{u"_how_are_you_", u"I*m fine, thank you."}});
  Lexicon& lexicon = start();

  EXPECT_EQ(lexicon.TranslateSentence(u"How are you?"_s), u"你好吗？"_s);
  EXPECT_EQ(lexicon.TranslateSentence(u"  how  ARE you "_s), u"你好吗？"_s);
  EXPECT_EQ(lexicon.TranslateSentence(u"Who are you?"_s), u""_s);
  EXPECT_EQ(lexicon.LookupNextSentence(u"How are you?"_s), u"I'm fine, thank you."_s);
  EXPECT_EQ(lexicon.LookupNextSentence(u"Bye."_s), u""_s);

  // With a lesson open the current example sentences (its lines) answer instead.
  app_.currentMediaPath = u"/lessons/one.mp3"_s;
  SetLesson(app_.playScript, {u" How are you?"_s, u"Fine."_s}, {u"你还好吗？ "_s, u"很好。"_s});
  lexicon.CollectLessonSentences();
  EXPECT_EQ(lexicon.TranslateSentence(u" How are you? "_s), u"你还好吗？"_s);
  EXPECT_EQ(lexicon.TranslateSentence(u"how are you?"_s), u""_s) << "an exact match only";
}

// The dictionary table is oxford7. "Studies" and "making" reach "Study" and "make" through
// DefinitionAttempts, and "o'clock" is asked as "o*clock" and restored on the page. "study" fails
// because the store's key keeps its capital.
TEST_F(LexiconTest, DefinitionPagesTryTheBaseForms) {
  MakeStore(paths().engBaseDict, test::kDictTable,
            {{u"Study", u"n. 学习\\nthe act of learning"},
             {u"make", u"\\n\\nv. to build"},
             {u"o*clock", u"adv. o*clock <i>time</i>"}},
            u"oxford7"_s);
  Lexicon& lexicon = start();

  struct Case {
    QString word;
    bool found;
    QString body;
  };
  const std::vector<Case> cases = {
      {u"Studies"_s, true, u"n. 学习<br>the act of learning"_s},
      {u"making"_s, true, u"<br>v. to build"_s},
      {u"o'clock"_s, true, u"adv. o'clock &lt;i&gt;time&lt;/i&gt;"_s},
      {u"study"_s, false, u""_s},  // the case is kept in the key
  };
  for (const Case& c : cases) {
    // The old page is removed so that a miss can be told by the file's absence.
    QFile::remove(paths().dictWordHtml);
    EXPECT_EQ(lexicon.WriteDefinitionPage(c.word), c.found) << c.word.toStdString();
    const QString page = QString::fromUtf8(ReadBytes(paths().dictWordHtml));
    if (c.found)
      EXPECT_TRUE(page.contains(u"<body style=\"font-size:14px\">\n"_s + c.body + u"\n</body>"_s))
          << page.toStdString();
    else
      EXPECT_FALSE(QFileInfo::exists(paths().dictWordHtml));
  }
  // LookupDefinition asks for the word alone, so "Studies" is not found here.
  EXPECT_FALSE(lexicon.LookupDefinition(u"Studies"_s)) << "only WriteDefinitionPage tries the base forms";
}

// Each pass rebuilds the store with the later attempt inserted first, so row order would favour
// it, yet the page must still show the earlier attempt. For "Studies" the pairs run from
// ("Studies", "studies") to ("Studi", "Study").
TEST_F(LexiconTest, DefinitionAttemptsStopAtTheFirstArticle) {
  // Each store holds two neighbouring attempts; the earlier one must win.
  Lexicon& lexicon = start();
  const QStringList attempts = DefinitionAttempts(u"Studies"_s);
  for (qsizetype i = 0; i + 1 < attempts.size(); ++i) {
    QFile::remove(paths().engBaseDict);
    MakeStore(paths().engBaseDict, test::kDictTable,
              {{attempts[i + 1], u"later "_s + attempts[i + 1]}, {attempts[i], u"first "_s + attempts[i]}},
              u"oxford7"_s);
    ASSERT_TRUE(lexicon.WriteDefinitionPage(u"Studies"_s));
    EXPECT_TRUE(QString::fromUtf8(ReadBytes(paths().dictWordHtml)).contains(u"first "_s + attempts[i]))
        << attempts[i].toStdString();
  }
}

// Accent 1 reads the US store, and accents 2 and 3 read the UK store. Keys keep their case, so
// "Apple" gets its own recording. "don't" is asked as "don*t", which the US store lacks.
TEST_F(LexiconTest, WordAndLetterRecordings) {
  MakeStore(paths().usPronStore, test::kBlobTable, {{u"apple", Cell::Bytes("US apple")}});
  MakeStore(paths().ukPronStore, test::kBlobTable,
            {{u"apple", Cell::Bytes("UK apple")},
             {u"Apple", Cell::Bytes("UK Apple")},
             {u"don*t", Cell::Bytes("UK dont")}});
  MakeStore(paths().alphabetStore, test::kBlobTable, {{u"a", Cell::Bytes("letter a")}});
  Lexicon& lexicon = start();
  // The player must receive this volume whenever a recording plays.
  app_.settings.wordVolume = 50;

  struct Case {
    QString word;
    int accent;
    QByteArray recording;  // empty: nothing plays
  };
  const std::vector<Case> cases = {
      {u"apple"_s, 1, "US apple"}, {u"apple"_s, 2, "UK apple"}, {u"apple"_s, 3, "UK apple"},
      {u"Apple"_s, 2, "UK Apple"}, {u"don't"_s, 2, "UK dont"},  {u"pear"_s, 1, ""},
      {u"don't"_s, 1, ""},
  };
  for (const Case& c : cases) {
    // Removing the output first means a stale file cannot satisfy a later case.
    QFile::remove(paths().wordMp3);
    test::FakeMediaPlayer player;
    EXPECT_EQ(lexicon.PlayWordPronunciation(c.word, c.accent, player), !c.recording.isEmpty());
    if (c.recording.isEmpty()) {
      EXPECT_TRUE(player.calls.empty()) << c.word.toStdString();
      continue;
    }
    // A found recording is written to wordMp3, and that file is then opened and played, in that
    // order, at the settings' volume.
    EXPECT_EQ(ReadBytes(paths().wordMp3), c.recording);
    EXPECT_EQ(player.openedPath, paths().wordMp3);
    EXPECT_EQ(player.calls, (std::vector<QString>{u"Open"_s, u"Play"_s}));
    EXPECT_EQ(player.volume, 50);
  }

  test::FakeMediaPlayer letterPlayer;
  // Letter keys are trimmed, so " a " finds "a".
  EXPECT_TRUE(lexicon.PlayLetterSound(u" a "_s, letterPlayer));
  EXPECT_EQ(ReadBytes(paths().alphabetMp3), QByteArray("letter a"));
  EXPECT_EQ(letterPlayer.openedPath, paths().alphabetMp3);
  EXPECT_TRUE(letterPlayer.IsPlaying());
  EXPECT_FALSE(lexicon.PlayLetterSound(u"b"_s, letterPlayer));
}

// With the US store missing, accent 1 plays nothing even though the UK store has the word. No
// output file is written, no notice is posted, and the missing store file is not created.
TEST_F(LexiconTest, MissingRecordingStoreIsSilent) {
  MakeStore(paths().ukPronStore, test::kBlobTable, {{u"apple", Cell::Bytes("UK apple")}});
  Lexicon& lexicon = start();
  test::FakeMediaPlayer player;
  EXPECT_FALSE(lexicon.PlayWordPronunciation(u"apple"_s, 1, player));
  EXPECT_TRUE(player.calls.empty());
  EXPECT_FALSE(QFileInfo::exists(paths().wordMp3));
  EXPECT_FALSE(QFileInfo::exists(paths().usPronStore)) << "the store is never created";
  EXPECT_FALSE(app_.channel.TakeNotice().has_value());
}

// The UK store's keys are read once per run: after the file is deleted, "apple" still counts as
// recorded. Keys keep their case, so "Apple" does not.
TEST_F(LexiconTest, RecordedPronunciationKeysAreReadOnce) {
  MakeStore(paths().ukPronStore, test::kBlobTable,
            {{u"apple", Cell::Bytes("x")}, {u"don*t", Cell::Bytes("x")}, {u"ice cream", Cell::Bytes("x")}});
  Lexicon& lexicon = start();
  EXPECT_TRUE(lexicon.HasRecordedPronunciation(u"apple"_s));
  EXPECT_TRUE(lexicon.HasRecordedPronunciation(u"don't"_s));
  EXPECT_TRUE(lexicon.HasRecordedPronunciation(u"ice cream"_s));
  EXPECT_FALSE(lexicon.HasRecordedPronunciation(u"Apple"_s));
  EXPECT_FALSE(lexicon.HasRecordedPronunciation(u"pear"_s));
  ASSERT_TRUE(QFile::remove(paths().ukPronStore));
  EXPECT_TRUE(lexicon.HasRecordedPronunciation(u"apple"_s)) << "the keys are kept for the run";
}

TEST_F(LexiconTest, PicturesAndImagesOfEachKind) {
  MakeStore(paths().engWordPngStore, test::kBlobTable,
            {{u"apple", Cell::Bytes("apple png")}, {QString(160, u'a'), Cell::Bytes("long")}});
  MakeStore(paths().hzWeakBlackNoGridPngStore, test::kBlobTable,
            {{Cell::Utf8(u"苹果"_s), Cell::Bytes("black 苹果")},
             {u"dup", Cell::Bytes("first")},
             {u"dup", Cell::Bytes("second")},
             {QString(160, u'a'), Cell::Bytes("long")}});
  MakeStore(paths().pinYinPngStore, test::kBlobTable, {{u"ping", Cell::Bytes("pinyin")}});
  Lexicon& lexicon = start();
  const QString out = file(u"AppData/Temp/picture.png"_s);

  struct Case {
    const char* name;
    QString key;
    int kind;  // 0: the word picture
    QByteArray written;
  };
  // The 160-character key fails only in the word picture store. In the image store a duplicate key
  // gives the later row, unlike the meaning store where the first row wins, and Chinese keys are
  // matched as trimmed UTF-8.
  const std::vector<Case> cases = {
      {"word picture", u" apple "_s, 0, "apple png"},
      {"no such word", u"pear"_s, 0, ""},
      {"word picture key too long for its statement", QString(160, u'a'), 0, ""},
      {"long key in an image store", QString(160, u'a'), 100, "long"},
      {"Chinese key", u" 苹果 "_s, 100, "black 苹果"},
      {"later row wins", u"dup"_s, 100, "second"},
      {"kind 1", u"ping"_s, 1, "pinyin"},
      {"store of kind 101 missing", u"苹果"_s, 101, ""},
      {"kind 7 has no store", u"苹果"_s, 7, ""},
  };
  // Each pass first writes an old picture, so a miss proves the old output is deleted before the
  // look-up.
  for (const Case& c : cases) {
    QFile old(out);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old picture");
    old.close();
    const bool written =
        c.kind == 0 ? lexicon.ExtractWordPicture(c.key, out) : lexicon.ExtractImage(c.key, out, c.kind);
    EXPECT_EQ(written, !c.written.isEmpty()) << c.name;
    if (c.written.isEmpty())
      EXPECT_FALSE(QFileInfo::exists(out)) << c.name << ": the old output is deleted first";
    else
      EXPECT_EQ(ReadBytes(out), c.written) << c.name;
  }
}

// Each listed kind maps to a fixed file name under AppData/Common of the program folder. Any other
// kind, zero and negatives included, gives an empty path.
TEST(ImageKinds, EachKindHasItsStore) {
  const AppPaths paths = AppPaths::Build(u"/p"_s, u"/o"_s);
  const std::vector<std::pair<int, QString>> kinds = {
      {1, u"PinYinPng.data"_s},          {2, u"HanZiWeakGrayPng.data"_s},
      {6, u"PinYinBlackShowPng.data"_s}, {11, u"HZOnePartFormGreenPng.data"_s},
      {12, u"HZEryPartFormPng.data"_s},  {100, u"HZWeakBlackNoGridPng.data"_s},
      {101, u"HZGreenNoGridPng.data"_s}, {102, u"HZBlueNoGridPng.data"_s},
      {103, u"HZRedNoGridPng.data"_s},   {200, u"BookWeakBlackHanZiPng.data"_s},
      {201, u"BookWeakGrayHanZiPng.data"_s}, {1000, u"SWF.data"_s},
  };
  for (const auto& [kind, name] : kinds) EXPECT_EQ(ImageStorePath(paths, kind), u"/p/AppData/Common/"_s + name);
  for (int kind : {0, 3, 7, 13, 99, 104, 202, 999, 1001, -1}) EXPECT_TRUE(ImageStorePath(paths, kind).isEmpty());
}

// Sentence texts and keys for the example tests.
Row SentenceRow(const QString& sentence, const QString& chinese, const QByteArray& audio = "mp3") {
  // This builds a sentence row as the stores hold it: the MakeSentenceKey key, the text with
  // apostrophes stored, the translation and the audio blob.
  return {MakeSentenceKey(sentence), StoreApostrophes(sentence), chinese, Cell::Bytes(audio)};
}

// FindExampleSentences searches the word and its relation values store by store, in list order. It
// takes at most ten sentences per store and key, skips a sentence key already taken and ignores
// blank forms. In the third store the scan does not reach the 101st row, so only one "They go
// out." is taken.
TEST_F(LexiconTest, FindExampleSentencesTakesTenPerStoreAndKey) {
  QList<Row> first;
  for (int i = 1; i <= 12; ++i) first.append(SentenceRow(u"I go to school %1."_s.arg(i), u"我上学。"_s));
  first.append(SentenceRow(u"He went home."_s, u"他回家了。"_s));
  first.append(SentenceRow(u"Let's go, Tom."_s, u"走吧。"_s));
  QList<Row> second{SentenceRow(u"I go to school 1."_s, u"重复"_s),  // taken from the first store already
                    {u"_we_go_now_", u"We#re going? No, we go now.", u"", Cell::Bytes("x")},
                    SentenceRow(u"Go away!"_s, u"走开！"_s)};
  QList<Row> third;  // a hundred rows of one sentence, then one the scan never reaches
  for (int i = 0; i < 100; ++i) third.append(SentenceRow(u"They go out."_s, u"他们出去。"_s));
  third.append(SentenceRow(u"You go first."_s, u"你先走。"_s));
  MakeStore(paths().sentenceStoreFolder + u"a.data"_s, test::kSentenceTable, first);
  MakeStore(paths().sentenceStoreFolder + u"b/c.data"_s, test::kSentenceTable, second);
  MakeStore(paths().sentenceStoreFolder + u"d.data"_s, test::kSentenceTable, third);
  // A file in the sentence folder that is not a store is passed over.
  folder_.write(u"AppData/Media/Sentence/e.data"_s, QByteArray("not a store"));  // skipped
  MakeStore(paths().engWordRelation, test::kWordTable, {{u"go", u"过去式:went\n过去分词: \n"}});
  Lexicon& lexicon = start();

  // The relation values feed the search as extra forms: "went" and a blank one.
  lexicon.LookupRelations(u"go"_s, 1);  // its forms: "went" and a blank one
  ASSERT_EQ(lexicon.RelationValues(), (QStringList{u"went"_s, u""_s}));
  lexicon.FindExampleSentences(u"go"_s);

  const QString a = paths().sentenceStoreFolder + u"a.data"_s;
  const QString c = paths().sentenceStoreFolder + u"b/c.data"_s;
  const QString d = paths().sentenceStoreFolder + u"d.data"_s;
  QStringList sentences;
  QStringList stores;
  for (int i = 1; i <= 10; ++i) {
    sentences.append(u"I go to school %1."_s.arg(i));
    stores.append(a);
  }
  sentences << u"He went home."_s << u"We're going? No, we go now."_s << u"Go away!"_s << u"They go out."_s;
  stores << a << c << c << d;
  EXPECT_EQ(lexicon.MatchedSentences(), sentences);
  EXPECT_EQ(lexicon.ExampleStorePaths(), stores);

  // A second search appends.
  lexicon.LookupRelations(u"let's"_s, 1);  // no forms
  // A second search appends to the earlier results. This time "Let's go, Tom.", left out by the
  // ten-sentence limit before, is found.
  lexicon.FindExampleSentences(u"let's"_s);
  EXPECT_EQ(lexicon.MatchedSentences().size(), sentences.size() + 1);
  EXPECT_EQ(lexicon.MatchedSentences().last(), u"Let's go, Tom."_s);
}

// CollectExampleSentences takes up to twenty sentences from the first store, then one from each
// later store. It skips a sentence whose key lies inside one already taken: "_see_apple_number_1_"
// sits inside "_i_see_apple_number_1_". That makes 20 + 1 + 1 = 22.
TEST_F(LexiconTest, CollectExampleSentencesKeepsTwentyThenOnePerStore) {
  QList<Row> first;
  for (int i = 1; i <= 30; ++i)
    first.append(SentenceRow(u"I see apple number %1."_s.arg(i), u"我看到第%1个苹果。"_s.arg(i)));
  MakeStore(paths().sentenceStoreFolder + u"1.data"_s, test::kSentenceTable, first);
  MakeStore(paths().sentenceStoreFolder + u"2.data"_s, test::kSentenceTable,
            {SentenceRow(u"See apple number 1."_s, u"包含在已取的句子里"_s),  // its key lies inside a taken one
             SentenceRow(u"The apple isn't red."_s, u"这个苹果不红。"_s),
             SentenceRow(u"An apple a day."_s, u"一天一个苹果。"_s)});
  MakeStore(paths().sentenceStoreFolder + u"3.data"_s, test::kSentenceTable,
            {SentenceRow(u"Apple pie, please."_s, u"请来苹果派。"_s), SentenceRow(u"Red apple."_s, u"红苹果。"_s)});
  Lexicon& lexicon = start();
  // Lists filled before: the lines of a lesson, and the matches of a search.
  app_.currentMediaPath = u"/lessons/one.mp3"_s;
  SetLesson(app_.playScript, {u"stale"_s}, {u"旧的"_s});
  lexicon.CollectLessonSentences();
  // These lists are filled first so the collection can be seen to replace the lesson lines and the
  // store paths but not the matches.
  lexicon.FindExampleSentences(u"red"_s);
  const QStringList matched = lexicon.MatchedSentences();
  ASSERT_EQ(matched.size(), 2);

  lexicon.CollectExampleSentences(u"Apple"_s);

  ASSERT_EQ(lexicon.ExampleSentences().size(), 22);
  ASSERT_EQ(lexicon.ExampleTranslations().size(), 22);
  EXPECT_EQ(lexicon.ExampleStorePaths().count(paths().sentenceStoreFolder + u"1.data"_s), 20);
  EXPECT_EQ(lexicon.ExampleSentences()[0], u"I see apple number 1."_s);
  EXPECT_EQ(lexicon.ExampleTranslations()[19], u"我看到第20个苹果。"_s);
  EXPECT_EQ(lexicon.ExampleSentences()[20], u"The apple isn't red."_s);
  EXPECT_EQ(lexicon.ExampleTranslations()[20], u"这个苹果不红。"_s);
  EXPECT_EQ(lexicon.ExampleSentences()[21], u"Apple pie, please."_s);
  EXPECT_EQ(lexicon.ExampleStorePaths()[21], paths().sentenceStoreFolder + u"3.data"_s);
  EXPECT_EQ(lexicon.ExampleStorePaths().size(), 22) << "the paths of the search before are replaced";
  EXPECT_EQ(lexicon.MatchedSentences(), matched) << "untouched";
}

// FilterSentencesForWord works on the collected examples and replaces the earlier matches. The two
// sentences it keeps come back trimmed.
TEST_F(LexiconTest, FilterSentencesForWord) {
  MakeStore(paths().sentenceStoreFolder + u"a.data"_s, test::kSentenceTable,
            {SentenceRow(u" I like apples. "_s, u""_s), SentenceRow(u" An apple a day keeps doctors away. "_s, u""_s),
             SentenceRow(u"Apple pie!"_s, u""_s), SentenceRow(u"apple is red today."_s, u""_s),
             SentenceRow(u"I eat an apple every day."_s, u""_s)});
  Lexicon& lexicon = start();
  // The search keeps the stored text untrimmed, spaces included.
  lexicon.FindExampleSentences(u"apples"_s);  // matches of a search before: replaced
  ASSERT_EQ(lexicon.MatchedSentences(), QStringList{u" I like apples. "_s});
  lexicon.CollectExampleSentences(u"apple"_s);
  ASSERT_EQ(lexicon.ExampleSentences().size(), 4);
  lexicon.FilterSentencesForWord(u"apple"_s);
  EXPECT_EQ(lexicon.MatchedSentences(),
            (QStringList{u"An apple a day keeps doctors away."_s, u"I eat an apple every day."_s}));
}

// The lesson's lines as examples, and the matches of the word list's keys
// among them.
TEST_F(LexiconTest, TheLessonsLinesAreTheExamplesTheKeysMatch) {
  Lexicon& lexicon = start();
  app_.currentMediaPath = u"/lessons/one.mp3"_s;
  // There are four English lines but only three translations, so the last line gets an empty
  // translation.
  SetLesson(app_.playScript, {u" Let's go! "_s, u"He went home."_s, u"Let's go! Now!"_s, u"Hello."_s},
            {u"走吧！"_s, u" 他回家了。"_s, u"现在走！"_s});
  // Collecting the lesson must reset this index to 0.
  lexicon.SetExampleSentenceIndex(2);
  // Lesson lines and translations are trimmed, and they carry no store paths.
  lexicon.CollectLessonSentences();
  EXPECT_EQ(lexicon.ExampleSentences(),
            (QStringList{u"Let's go!"_s, u"He went home."_s, u"Let's go! Now!"_s, u"Hello."_s}));
  EXPECT_EQ(lexicon.ExampleTranslations(), (QStringList{u"走吧！"_s, u"他回家了。"_s, u"现在走！"_s, u""_s}));
  EXPECT_TRUE(lexicon.ExampleStorePaths().isEmpty());
  EXPECT_EQ(lexicon.ExampleSentenceIndex(), 0);

  // Key by key; "Let's go! Now!" holds the sentence taken before it.
  EXPECT_EQ(lexicon.MatchExampleSentences({u"went"_s, u"go"_s, u""_s}),
            (QStringList{u"He went home."_s, u"Let's go!"_s}));
  // Matching runs key by key. "went" takes "He went home.", and "go" takes "Let's go!" but skips
  // "Let's go! Now!" because it holds a sentence already taken. The empty key adds nothing, and
  // the result also becomes MatchedSentences.
  EXPECT_EQ(lexicon.MatchedSentences(), (QStringList{u"He went home."_s, u"Let's go!"_s}));
  // Matches are on whole words only, so "hell" misses "Hello.".
  EXPECT_TRUE(lexicon.MatchExampleSentences({u"hell"_s}).isEmpty()) << "whole words only";

  // Another script: the lines of the one before and their matches are gone.
  lexicon.MatchExampleSentences({u"go"_s});
  // Collecting from an empty script clears the examples, their translations and the matches of the
  // script before.
  app_.playScript.ClearPlayScript();
  lexicon.CollectLessonSentences();
  EXPECT_TRUE(lexicon.ExampleSentences().isEmpty());
  EXPECT_TRUE(lexicon.ExampleTranslations().isEmpty());
  EXPECT_TRUE(lexicon.MatchedSentences().isEmpty());
}

TEST_F(LexiconTest, SentenceAudioComesFromItsStore) {
  MakeStore(paths().sentenceStoreFolder + u"a.data"_s, test::kSentenceTable,
            {SentenceRow(u"How are you?"_s, u"你好吗？"_s, "audio A"), SentenceRow(u"I'm fine."_s, u"我很好。"_s, "fine A")});
  MakeStore(paths().sentenceStoreFolder + u"b.data"_s, test::kSentenceTable,
            {SentenceRow(u"How are you?"_s, u"你好吗？"_s, "audio B")});
  MakeStore(paths().engToChnTranslate, test::kTranslateTable, {{u"_how_are_you_", u"你好吗？"}});
  Lexicon& lexicon = start();
  const QString a = paths().sentenceStoreFolder + u"a.data"_s;
  const QString b = paths().sentenceStoreFolder + u"b.data"_s;
  // The start-up step found both sentence stores, in this order.
  ASSERT_EQ(app_.lists.sentenceStorePaths, (QStringList{a, b}));
  // One search takes "How are you?" from a.data only. Setting the store list to b.data alone then
  // appends its copy, so the store paths line up with the matches as a, b, a.
  lexicon.FindExampleSentences(u"you"_s);
  ASSERT_EQ(lexicon.MatchedSentences(), QStringList{u"How are you?"_s})
      << "a sentence key already taken is not taken again";
  ASSERT_EQ(lexicon.ExampleStorePaths(), QStringList{a});
  // The same sentence from the second store as well: a search of that store alone appends it.
  app_.lists.sentenceStorePaths = {b};
  lexicon.FindExampleSentences(u"you"_s);
  app_.lists.sentenceStorePaths = {a, b};
  lexicon.FindExampleSentences(u"fine"_s);
  ASSERT_EQ(lexicon.MatchedSentences(), (QStringList{u"How are you?"_s, u"How are you?"_s, u"I'm fine."_s}));
  ASSERT_EQ(lexicon.ExampleStorePaths(), (QStringList{a, b, a}));
  const QString out = file(u"AppData/Temp/s.mp3"_s);

  struct Case {
    int index;
    QByteArray audio;
  };
  // ExtractSentenceAudio takes the sentence and store at the current index, so index 1 reads the
  // copy in b.data. Indexes 3 and -1 fall outside the list and write nothing.
  for (const Case& c : std::vector<Case>{{0, "audio A"}, {1, "audio B"}, {2, "fine A"}, {3, ""}, {-1, ""}}) {
    QFile::remove(out);
    lexicon.SetExampleSentenceIndex(c.index);
    EXPECT_EQ(lexicon.ExtractSentenceAudio(out), !c.audio.isEmpty()) << c.index;
    EXPECT_EQ(ReadBytes(out), c.audio) << c.index;
  }

  // Playing asks every store; the last one that has the sentence plays.
  app_.settings.desktopSubtitlesOn = 1;
  struct Shown {
    QString languages;
    QString desktop;
  };
  const std::vector<Shown> shown = {
      {u"EngChn"_s, u"How are you?\n你好吗？\n\n"_s},
      {u"Eng"_s, u"How are you?\n\n"_s},
      {u"Chn"_s, u"你好吗？\n\n"_s},
      {u"Other"_s, u""_s},
  };
  // PlaySentenceAudio goes by the text given, not by the index. Every store is asked, and b.data,
  // the last one holding the key, supplies the audio. The desktop text follows the language
  // setting, each form ends in a blank line, and an unknown setting shows nothing.
  lexicon.SetExampleSentenceIndex(0);
  for (const Shown& s : shown) {
    app_.settings.desktopSubtitleLanguages = s.languages;
    test::FakeMediaPlayer player;
    EXPECT_TRUE(lexicon.PlaySentenceAudio(u"how are you"_s, player));
    EXPECT_EQ(ReadBytes(paths().sentenceMp3), QByteArray("audio B"));
    EXPECT_EQ(player.openedPath, paths().sentenceMp3);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(app_.channel.TakeDesktopText(), s.desktop) << s.languages.toStdString();
  }
  app_.settings.desktopSubtitlesOn = 0;
  test::FakeMediaPlayer player;
  // With subtitles off and a sentence that no store holds, nothing plays and no desktop text is
  // posted.
  EXPECT_FALSE(lexicon.PlaySentenceAudio(u"Goodbye."_s, player));
  EXPECT_TRUE(player.calls.empty());
  EXPECT_EQ(app_.channel.TakeDesktopText(), u""_s);
}

TEST_F(LexiconTest, TextListsOnFirstUse) {
  folder_.write(u"AppData/Common/WordEngExplanation.data"_s,
                test::Cp936(u"apple: a round fruit apple:\r\n  go: move  \r\ngo: second\r\napple pie: a dessert\r\n"
                            u"a:b: odd\r\n"_s));
  folder_.write(u"AppData/Common/word.dict"_s,
                QByteArray("a AH\nabc\n apple AE P AH L\nread R EH D\nread R IY D\nice cream AY S K R IY M\n"
                           "a:b EY\n"));
  folder_.write(u"AppData/Common/SentencePartten.data"_s, test::Cp936(u"What's your name?\r\n  I LIKE ...\r\n"_s));
  Lexicon& lexicon = start();

  struct Explanation {
    QString word, text;
  };
  // Explanations are found by the exact word, so "Apple" misses. "go" keeps its first line and
  // ignores "go: second", and the key "a:b" keeps its inner colon.
  for (const Explanation& c : std::vector<Explanation>{{u"apple"_s, u"a round fruit"_s},
                                                       {u"go"_s, u"move"_s},
                                                       {u"apple pie"_s, u"a dessert"_s},
                                                       {u"a:b"_s, u"odd"_s},
                                                       {u"Apple"_s, u""_s},
                                                       {u"pear"_s, u""_s},
                                                       {u""_s, u""_s}})
    EXPECT_EQ(lexicon.LookupEnglishExplanation(c.word), c.text) << c.word.toStdString();

  struct Phonemes {
    QString word, phonemes;
  };
  // Phoneme lines split at their first space, and the looked-up word is trimmed and lowered, so "
  // READ " gets the first "read" line. "abc" has no space and is dropped, and the line with a
  // leading space gives nothing for "apple". "ice cream" gets "cream AY S K R IY M".
  for (const Phonemes& c : std::vector<Phonemes>{{u" READ "_s, u"R EH D"_s},
                                                 {u"a"_s, u"AH"_s},
                                                 {u"abc"_s, u""_s},  // a line without a space is dropped
                                                 {u"apple"_s, u""_s},
                                                 {u"ice cream"_s, u"cream AY S K R IY M"_s},
                                                 {u"a:b"_s, u"EY"_s},
                                                 {u"pear"_s, u""_s}})
    EXPECT_EQ(lexicon.LookupPhonemes(c.word), c.phonemes) << c.word.toStdString();

  // Patterns match after trimming and without regard to case, but only as a whole: "What is your
  // name?" is not "What's your name?".
  EXPECT_TRUE(lexicon.IsSentencePattern(u"  what's YOUR name? "_s));
  EXPECT_TRUE(lexicon.IsSentencePattern(u"i like ..."_s));
  EXPECT_FALSE(lexicon.IsSentencePattern(u"What is your name?"_s));

  // Read once: a changed file is not seen again.
  folder_.write(u"AppData/Common/word.dict"_s, QByteArray("read X\n"));
  // The changed word.dict is not read again; the list from the first look-up stays for the run.
  EXPECT_EQ(lexicon.LookupPhonemes(u"read"_s), u"R EH D"_s);
}

// The text opens with the line from French.data, then "word:meaning". A phonetics line follows
// only when a US or UK value exists, and the US part is followed by four spaces even when it
// stands alone. Then come the flattened relation text and "详细解释:" with the detailed meaning.
TEST_F(LexiconTest, WordInformationText) {
  folder_.write(u"AppData/Common/French.data"_s, test::Cp936(u"◆ \r\n"_s));
  MakeStore(paths().engWordPhaseMeaning, test::kWordTable,
            {{u"apple", u"n. 苹果"}, {u"go", u"v. 去"}, {u"big", u"adj. 大的"}});
  MakeStore(paths().detailWordMeaning, test::kWordTable, {{u"apple", u"一种水果"}});
  MakeStore(paths().engWordPron, test::kPronTable,
            {{u"apple", u"'apl", u"'aepl"}, {u"go", u"gou", u""}, {u"big", u"", u"big"}});
  MakeStore(paths().engWordRelation, test::kWordTable,
            {{u"apple", u"复数:apples\n同义词:fruit\n反义词:none\n"}, {u"big", u"同义词:large\n反义词:small"}});
  Lexicon& lexicon = start();

  struct Case {
    QString word, text;
  };
  const std::vector<Case> cases = {
      {u"apple"_s,
       u"◆ apple:n. 苹果\n美:['apl]    英:['aepl]\n复数:apples \n同义词:fruit \n反义词:none \n详细解释:一种水果\n"_s},
      {u"go"_s, u"◆ go:v. 去\n美:[gou]    \n详细解释:\n"_s},
      {u"big"_s, u"◆ big:adj. 大的\n英:[big]\n同义词:large \n反义词:small\n详细解释:\n"_s},
      {u"pear"_s, u"◆ pear:\n详细解释:\n"_s},
  };
  for (const Case& c : cases) EXPECT_EQ(lexicon.BuildWordInfoText(c.word), c.text) << c.word.toStdString();
}

// Stores that are broken in some way: every look-up gives the empty result,
// nothing crashes and no store changes.
TEST_F(LexiconTest, BadStoresGiveEmptyResults) {
  folder_.write(u"AppData/Common/EngWordPhaseMeaning.data"_s, QByteArray("this is not a database at all"));
  // Each broken store fails in its own way: a file that is not a database, a table under another
  // name, too few columns, or garbage bytes.
  MakeStore(paths().detailWordMeaning, u"create table other(strkeyword text, v text);"_s, {{u"apple", u"x"}},
            u"other"_s);
  MakeStore(paths().engWordPron, u"create table tablename(strkeyword text);"_s, {{u"apple"}});  // too few columns
  folder_.write(u"AppData/Media/Pron/UK.data"_s, QByteArray("garbage"));
  MakeStore(paths().engWordRelation, test::kWordTable, {{u"apple", u"复数:apples"}, {u"abc", u"x"}});
  MakeStore(paths().wordInfo, u"create table tablename(strkeyword text);"_s, {{u"go"}});
  MakeStore(paths().sentenceStoreFolder + u"a.data"_s, test::kSentenceTable,
            {SentenceRow(u"I like apples."_s, u"我喜欢苹果。"_s), SentenceRow(u"A b c."_s, u"x"_s)});
  folder_.write(u"AppData/Media/Sentence/b.data"_s, QByteArray("garbage"));
  MakeStore(paths().sentenceStoreFolder + u"c.data"_s, u"create table tablename(strkeyword text);"_s, {{u"_x_"}});

  // Taking the SHA-1 of each listed store file before and after the look-ups shows that none of
  // them changed.
  auto fingerprint = [this] {
    QByteArray all;
    for (const QString& path : {paths().engWordPhaseMeaning, paths().detailWordMeaning, paths().engWordPron,
                                paths().ukPronStore, paths().engWordRelation, paths().wordInfo,
                                paths().sentenceStoreFolder + u"a.data"_s, paths().sentenceStoreFolder + u"b.data"_s})
      all += QCryptographicHash::hash(ReadBytes(path), QCryptographicHash::Sha1);
    return all;
  };
  const QByteArray before = fingerprint();
  Lexicon& lexicon = start();
  test::FakeMediaPlayer player;

  // Besides "apple", the keys carry quotes, SQL wildcard characters and a backslash. Each must
  // come back empty without matching the rows of the sound stores.
  for (const QString& key : {u"apple"_s, u"o'clock' or '1'='1"_s, u"%"_s, u"_"_s, u"a%"_s, u"\\"_s}) {
    const std::string name = key.toStdString();
    EXPECT_EQ(lexicon.LookupMeaning(key), u""_s) << name;
    EXPECT_EQ(lexicon.LookupDetailedMeaning(key), u""_s) << name;
    EXPECT_EQ(lexicon.LookupPhonetics(key), Phonetics{}) << name;
    EXPECT_EQ(lexicon.FindBaseForm(key), u""_s) << name;
    EXPECT_FALSE(lexicon.PlayWordPronunciation(key, 2, player)) << name;
    EXPECT_FALSE(lexicon.HasRecordedPronunciation(key)) << name;
    EXPECT_FALSE(lexicon.ExtractImage(key, file(u"AppData/Temp/x.png"_s), 100)) << name;
    // "apple" is left out here because the sound relation store holds it.
    if (key != u"apple"_s) {
      EXPECT_EQ(lexicon.LookupRelations(key, 1), u""_s) << name;
      // Clearing first ties an empty list to this key alone.
      lexicon.ClearExampleLists();
      lexicon.FindExampleSentences(key);
      EXPECT_TRUE(lexicon.MatchedSentences().isEmpty()) << name;
      lexicon.CollectExampleSentences(key);
      EXPECT_TRUE(lexicon.ExampleSentences().isEmpty()) << name;
    }
  }
  lexicon.ClearExampleLists();
  lexicon.FindExampleSentences(u"apples"_s);
  EXPECT_EQ(lexicon.MatchedSentences(), QStringList{u"I like apples."_s}) << "the good store still answers";
  EXPECT_TRUE(player.calls.empty());
  EXPECT_EQ(fingerprint(), before);
}

TEST_F(LexiconTest, MissingStoresAreNeverCreated) {
  // A program folder without its reference stores (a broken install): every
  // look-up finds nothing and leaves no file behind, so the data check still
  // names each missing store instead of finding an empty one.
  auto files = [this] {
    QStringList all;
    // Hidden files are listed too, so hidden leftovers count as well.
    QDirIterator it(folder_.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) all.append(it.next());
    all.sort();
    return all;
  };
  const QStringList before = files();
  Lexicon& lexicon = start();
  test::FakeMediaPlayer player;
  const QString word = u"apple"_s;
  EXPECT_EQ(lexicon.LookupMeaning(word), u""_s);
  EXPECT_EQ(lexicon.LookupDetailedMeaning(word), u""_s);
  EXPECT_EQ(lexicon.LookupPhonetics(word), Phonetics{});
  EXPECT_EQ(lexicon.LookupRelations(word, 1), u""_s);
  EXPECT_EQ(lexicon.FindBaseForm(u"apples"_s), u""_s);
  EXPECT_EQ(lexicon.TranslateSentence(u"How are you?"_s), u""_s);
  EXPECT_EQ(lexicon.LookupNextSentence(u"How are you?"_s), u""_s);
  EXPECT_FALSE(lexicon.LookupDefinition(word));
  EXPECT_FALSE(lexicon.WriteDefinitionPage(word));
  EXPECT_FALSE(lexicon.PlayWordPronunciation(word, 1, player));
  EXPECT_FALSE(lexicon.PlayWordPronunciation(word, 2, player));
  EXPECT_FALSE(lexicon.HasRecordedPronunciation(word));
  EXPECT_FALSE(lexicon.PlayLetterSound(u"a"_s, player));
  // Every extraction misses as well, so neither engWordPngJpg nor the temporary picture appears.
  EXPECT_FALSE(lexicon.ExtractWordPicture(word, paths().engWordPngJpg));
  for (int kind : {1, 2, 6, 11, 12, 100, 101, 102, 103, 200, 201, 1000})
    EXPECT_FALSE(lexicon.ExtractImage(word, file(u"AppData/Temp/x.png"_s), kind)) << kind;
  lexicon.FindExampleSentences(word);
  lexicon.CollectExampleSentences(word);
  // No file was added or removed anywhere in the program folder.
  EXPECT_EQ(files(), before);
}

// Another connection holds the meaning store with "begin exclusive;", which shuts out readers, and
// the look-up gives an empty string. After the commit the same lexicon finds the meaning, so the
// failed read was not remembered.
TEST_F(LexiconTest, StoreLockedByAnotherConnection) {
  MakeStore(paths().engWordPhaseMeaning, test::kWordTable, {{u"apple", u"苹果"}});
  Lexicon& lexicon = start();
  DataStore other;
  ASSERT_TRUE(other.open(paths().engWordPhaseMeaning, StoreOpen::ReadWrite));
  ASSERT_TRUE(other.execute(u"begin exclusive;"_s));
  EXPECT_EQ(lexicon.LookupMeaning(u"apple"_s), u""_s);
  ASSERT_TRUE(other.execute(u"commit;"_s));
  EXPECT_EQ(lexicon.LookupMeaning(u"apple"_s), u"苹果"_s);
}

}  // namespace
}  // namespace qm
