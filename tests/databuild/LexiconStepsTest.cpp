// The word, sentence and list steps of the data builder on a tiny source set:
// the builder writes a program folder, and the program's own lexicon reads it
// back (meanings, phonetics, relations, base forms, translations, dialogue
// replies, the dictionary page, example sentences, the text lists). WordNet,
// the pronouncing dictionary and espeak-ng are the real Debian ones.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include "LexiconStoresStep.h"
#include "ListsStep.h"
#include "Phonetics.h"
#include "SentenceStoresStep.h"
#include "SourceTables.h"
#include "StoreWriter.h"
#include "TestProgramFolder.h"
#include "app/CZAZedIzApp.h"
#include "lexicon/Lexicon.h"
#include "lexicon/LexiconKeys.h"
#include "platform/DataStore.h"
#include "platform/TextCodec.h"
#include "platform/TextFile.h"

namespace qm::databuild {
namespace {

using namespace Qt::StringLiterals;

// The tiny source set: the same table layout as data/core.
struct SourceWord {
  QString word, meaning;
};
const QList<SourceWord> kWords = {
    {u"apple"_s, u"n. 苹果"_s},        {u"go"_s, u"v. 去；走"_s},
    {u"big"_s, u"adj. 大的"_s},        {u"water"_s, u"n. 水；v. 浇水"_s},
    {u"don't"_s, u"abbr. 不（do not的缩写）"_s}, {u"Monday"_s, u"n. 星期一"_s},
    {u"went"_s, u"v. 去（go的过去式）"_s},
};
const QList<SourceWord> kPhrases = {{u"get up"_s, u"起床"_s}};
struct SourceSentence {
  QString word, english, chinese;
};
const QList<SourceSentence> kExamples = {
    {u"apple"_s, u"I eat an apple every day."_s, u"我每天吃一个苹果。"_s},
    {u"go"_s, u"Let's go to the park."_s, u"我们去公园吧。"_s},
    {u"go"_s, u"He went to school by bus."_s, u"他坐公共汽车去上学。"_s},
    {u"big"_s, u"The elephant is very big."_s, u"大象非常大。"_s},
};
const QString kQuestion = u"How are you?"_s;
const QString kReply = u"I'm fine, thank you."_s;

QByteArray Utf8Table(const QString& header, const QStringList& rows) {
  return (u"# fixture\n"_s + header + u'\n' + rows.join(u'\n') + u'\n').toUtf8();
}

// Writes the source set and builds a program folder from it.
class BuiltFolder {
 public:
  BuiltFolder() {
    QStringList words;
    for (const SourceWord& w : kWords) words.append(w.word + u'\t' + w.meaning + u"\t3\ttopic"_s);
    QStringList phrases;
    for (const SourceWord& p : kPhrases) phrases.append(p.word + u'\t' + p.meaning + u"\t3"_s);
    QStringList examples;
    for (const SourceSentence& e : kExamples) examples.append(e.word + u'\t' + e.english + u'\t' + e.chinese);
    write(u"data/core/words.tsv"_s, Utf8Table(u"word\tpos_meaning\tgrade\ttopic"_s, words));
    write(u"data/core/phrases.tsv"_s, Utf8Table(u"phrase\tmeaning\tgrade"_s, phrases));
    write(u"data/core/examples.tsv"_s, Utf8Table(u"word\tenglish\tchinese"_s, examples));
    write(u"data/core/dialogs.tsv"_s,
          Utf8Table(u"question\treply\tquestion_chinese\treply_chinese"_s,
                    {kQuestion + u'\t' + kReply + u"\t你好吗？\t我很好，谢谢。"_s}));
    write(u"data/core/patterns.tsv"_s,
          Utf8Table(u"pattern\tchinese\texample"_s, {u"What's your name?\t你叫什么名字？\tWhat's your name?"_s}));
    write(u"data/core/similar.tsv"_s, Utf8Table(u"word\tsimilar_words"_s, {u"where\twear were"_s}));
    write(u"data/core/irregular_verbs.tsv"_s, Utf8Table(u"base\tpast\tpast_participle"_s, {u"go\twent\tgone\tgoes"_s}));
    // A stand-in for the acoustic model folder: the builder copies it.
    for (const char* name : {"mdef", "means", "variances", "transition_matrices", "feat.params"})
      write(u"model/"_s + QLatin1String(name), QByteArray("model part ") + name);

    sources = DefaultSources();
    sources.dataFolder = dir.filePath(u"data"_s);
    sources.acousticModel = dir.filePath(u"model"_s);
    sources.longTailFolder.clear();
    folder = dir.filePath(u"program"_s);
    built = WriteLexiconStores(sources, folder, u"full"_s, &report) &&
            WriteSentenceStores(sources, folder, u"full"_s) && WriteTextLists(sources, folder, u"full"_s) &&
            WriteSpeechFiles(sources, folder, u"full"_s);
  }

  void write(const QString& relative, const QByteArray& bytes) const {
    ASSERT_TRUE(WriteWholeFile(dir.filePath(relative), bytes));
  }

  QTemporaryDir dir;
  BuildSources sources;
  QString folder;
  LexiconStoresReport report;
  bool built = false;
};

class LexiconStepsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { built_ = std::make_unique<BuiltFolder>(); }
  static void TearDownTestSuite() { built_.reset(); }

  void SetUp() override {
    ASSERT_TRUE(built_->built) << built_->report.notes.join(u"; "_s).toStdString();
    app_.RunStartupDataStep(built_->folder);
    app_.paths.dictWordHtml = scratch_.filePath(u"dictword.html"_s);
  }

  QString page() const { return QString::fromUtf8(ReadBytes(app_.paths.dictWordHtml)); }
  static QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  static std::unique_ptr<BuiltFolder> built_;
  QTemporaryDir scratch_;
  CZAZedIzApp app_;
  Lexicon lexicon_{app_};
};

std::unique_ptr<BuiltFolder> LexiconStepsTest::built_;

TEST_F(LexiconStepsTest, MeaningsOfEveryWordAndPhraseUnderTheirKeys) {
  // The look-up lower-cases, trims and stores the apostrophe as "*".
  for (const SourceWord& w : kWords + kPhrases) {
    EXPECT_EQ(lexicon_.LookupMeaning(w.word), w.meaning) << w.word.toStdString();
    EXPECT_EQ(lexicon_.LookupMeaning(u"  "_s + w.word.toUpper() + u' '), w.meaning) << w.word.toStdString();
    EXPECT_TRUE(lexicon_.LookupDetailedMeaning(w.word).startsWith(w.meaning)) << w.word.toStdString();
  }
  EXPECT_EQ(built_->report.coreEntries, kWords.size() + kPhrases.size());
  EXPECT_TRUE(lexicon_.LookupMeaning(u"banana"_s).isEmpty());
  // The detailed text is shown as stored: no "'" and no "*" for the apostrophe.
  const QString detail = lexicon_.LookupDetailedMeaning(u"don't"_s);
  EXPECT_FALSE(detail.contains(u'*')) << detail.toStdString();
}

TEST_F(LexiconStepsTest, PhoneticsReadBackExactlyWithTheirPhoneticSymbols) {
  std::unique_ptr<IpaTranscriber> ipa = std::make_unique<IpaTranscriber>();
  ASSERT_TRUE(ipa->isReady());
  for (const SourceWord& w : kWords + kPhrases) {
    const Phonetics phonetics = lexicon_.LookupPhonetics(w.word);
    EXPECT_EQ(phonetics.american, ipa->transcribe(w.word, Accent::American)) << w.word.toStdString();
    EXPECT_EQ(phonetics.british, ipa->transcribe(w.word, Accent::British)) << w.word.toStdString();
    EXPECT_FALSE(phonetics.american.isEmpty() || phonetics.british.isEmpty()) << w.word.toStdString();
    EXPECT_FALSE(phonetics.american.contains(u'#')) << w.word.toStdString();
  }
  // Symbols outside GBK (æ, ɡ, ʊ…) survive the store.
  EXPECT_TRUE(lexicon_.LookupPhonetics(u"apple"_s).american.contains(u'æ'));
  EXPECT_TRUE(lexicon_.LookupPhonetics(u"go"_s).british.contains(u"əʊ"_s));
  // The word information text shows them as the word list does.
  EXPECT_TRUE(lexicon_.BuildWordInfoText(u"apple"_s)
                  .contains(u"美:["_s + lexicon_.LookupPhonetics(u"apple"_s).american + u']'));
}

TEST_F(LexiconStepsTest, RelationsGiveFormsSynonymsAndAntonyms) {
  struct Case {
    QString word;
    int mode;
    QStringList expectedValues;  // each must be among RelationValues (for modes 2 and 3: inside the one value)
  };
  const QList<Case> cases = {
      {u"go"_s, 1, {u"goes"_s, u"went"_s, u"gone"_s, u"going"_s}},
      {u"apple"_s, 1, {u"apples"_s}},
      {u"big"_s, 1, {u"bigger"_s, u"biggest"_s}},
      {u"water"_s, 1, {u"waters"_s, u"watered"_s, u"watering"_s}},
      {u"big"_s, 2, {u"large"_s}},
      {u"big"_s, 3, {u"little"_s}},
      {u"go"_s, 3, {u"come"_s}},
  };
  for (const Case& c : cases) {
    const QString text = lexicon_.LookupRelations(c.word, c.mode);
    ASSERT_FALSE(text.isEmpty()) << c.word.toStdString();
    for (const QString& value : c.expectedValues) {
      const bool found = c.mode == 1 ? lexicon_.RelationValues().contains(value)
                                     : lexicon_.RelationValues().value(0).contains(value);
      EXPECT_TRUE(found) << c.word.toStdString() << " mode " << c.mode << " lacks " << value.toStdString() << " in "
                         << lexicon_.RelationValues().join(u'|').toStdString();
    }
  }
  // A word that is itself a form of another gets no forms of its own.
  EXPECT_TRUE(lexicon_.LookupRelations(u"went"_s, 0).isEmpty());
}

TEST_F(LexiconStepsTest, BaseFormsComeFromTheWordInformationStore) {
  const QList<QPair<QString, QString>> cases = {
      {u"went"_s, u"go"_s}, {u"Gone"_s, u"go"_s},   {u"apples"_s, u"apple"_s},
      {u"biggest"_s, u"big"_s}, {u"large"_s, QString()}, {u"go"_s, QString()},
  };
  for (const auto& [form, base] : cases) EXPECT_EQ(lexicon_.FindBaseForm(form), base) << form.toStdString();
}

TEST_F(LexiconStepsTest, SentencesTranslateAndDialoguesReply) {
  for (const SourceSentence& e : kExamples) {
    EXPECT_EQ(lexicon_.TranslateSentence(e.english), e.chinese) << e.english.toStdString();
    // The key ignores punctuation and case.
    QString bare = e.english.toLower();
    bare.remove(u'.');
    EXPECT_EQ(lexicon_.TranslateSentence(bare), e.chinese) << bare.toStdString();
  }
  EXPECT_EQ(lexicon_.TranslateSentence(kReply), u"我很好，谢谢。"_s);
  EXPECT_EQ(lexicon_.LookupNextSentence(kQuestion), kReply);  // the apostrophe restored
  EXPECT_EQ(lexicon_.LookupNextSentence(u"how are you"_s), kReply);
  EXPECT_TRUE(lexicon_.LookupNextSentence(kReply).isEmpty());
}

TEST_F(LexiconStepsTest, ExampleSentencesWithTheirTranslations) {
  lexicon_.CollectExampleSentences(u"apple"_s);
  ASSERT_EQ(lexicon_.ExampleSentences(), QStringList{kExamples[0].english});
  EXPECT_EQ(lexicon_.ExampleTranslations(), QStringList{kExamples[0].chinese});

  // The word list searches the word and its forms: "went" finds the third example.
  lexicon_.ClearExampleLists();
  lexicon_.LookupRelations(u"go"_s, 1);
  lexicon_.FindExampleSentences(u"go"_s);
  EXPECT_TRUE(lexicon_.MatchedSentences().contains(kExamples[1].english));
  EXPECT_TRUE(lexicon_.MatchedSentences().contains(kExamples[2].english));
  // Sentence text keeps its apostrophe for the pupil.
  EXPECT_TRUE(lexicon_.MatchedSentences().contains(u"Let's go to the park."_s));
  // Every sentence store starts without recordings: the audio step fills them.
  EXPECT_EQ(app_.lists.sentenceStorePaths.size(), 2);
}

TEST_F(LexiconStepsTest, DictionaryPagesForWordsCapitalsAndIrregularForms) {
  struct Case {
    QString asked;
    QStringList pageHolds;
  };
  const QList<Case> cases = {
      {u"apple"_s, {u"苹果"_s, u"fruit"_s, kExamples[0].english}},
      {u"apples"_s, {u"苹果"_s}},        // the page's own base-form rule
      {u"Monday"_s, {u"星期一"_s}},
      {u"monday"_s, {u"星期一"_s}},      // the lower-case alias
      {u"went"_s, {u"去（go的过去式）"_s}},      // a form with its own entry keeps it
      {u"gone"_s, {u"去；走"_s, u"go"_s}},  // an irregular form leads to its base
      {u"don't"_s, {u"don't"_s}},        // the stored "*" back as "'"
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(lexicon_.WriteDefinitionPage(c.asked)) << c.asked.toStdString();
    for (const QString& part : c.pageHolds) EXPECT_TRUE(page().contains(part)) << c.asked.toStdString() << ": " << part.toStdString();
  }
  EXPECT_FALSE(lexicon_.WriteDefinitionPage(u"zzyzx"_s));
}

TEST_F(LexiconStepsTest, TextListsAndRecogniserFiles) {
  EXPECT_TRUE(lexicon_.LookupEnglishExplanation(u"apple"_s).contains(u"fruit"_s));
  EXPECT_EQ(lexicon_.LookupPhonemes(u"apple"_s), u"AE P AH L"_s);
  EXPECT_EQ(lexicon_.LookupPhonemes(u"Get"_s), u"G EH T"_s);
  // A phrase line would give its second word with the phones: there is none.
  EXPECT_TRUE(lexicon_.LookupPhonemes(u"get up"_s).isEmpty());
  EXPECT_TRUE(lexicon_.IsSentencePattern(u" What's your name? "_s));
  EXPECT_EQ(ReadTextLines(app_.paths.similarEngWords), (QStringList{u"where"_s, u"wear,were"_s}));
  EXPECT_TRUE(app_.lists.frenchPrefix.isEmpty());

  const QStringList phones = ReadTextLines(app_.paths.phonemesDictFile);
  EXPECT_TRUE(phones.contains(u"ae AE"_s));
  EXPECT_TRUE(phones.contains(u"sil SIL"_s));
  EXPECT_TRUE(app_.lists.usYinBiaoAsr.contains(u"AE æ"_s));
  EXPECT_EQ(ReadBytes(app_.paths.modelFolder + u"mdef"_s), QByteArray("model part mdef"));
}

TEST(StoredTextTest, GbkWhereItCanAndGb18030ForPhoneticSymbols) {
  // The builder writes its texts with the program's one codec.
  const QList<QString> texts = {u"apple"_s, u"n. 苹果；v. 吃"_s, u"ˈæpəl"_s, u"美 [ˈwɔːtər] #1"_s, u"ɡ"_s};
  for (const QString& text : texts) {
    const QByteArray bytes = Cp936Encode(text);
    EXPECT_EQ(Cp936Decode(bytes), text) << text.toStdString();
    EXPECT_FALSE(bytes.contains('#') && !text.contains(u'#')) << text.toStdString();
  }
  // Chinese and the GBK phonetic letters keep their two-byte codes.
  EXPECT_EQ(Cp936Encode(u"苹果ɡ"_s).toHex(), QByteArray("c6bbb9fba8c0"));
  EXPECT_EQ(Cp936Encode(u"æ"_s).size(), 4);
}

TEST(DictionaryIpaTest, EspeakSymbolsRewrittenInDictionaryStyle) {
  struct Case {
    const char* espeak;
    Accent accent;
    const char* spelling;
    const char* expected;
  };
  const Case cases[] = {
      {"wˈɔːɾɚ", Accent::American, "water", "ˈwɔːtər"},
      {"wˈɔːtɐ", Accent::British, "water", "ˈwɔːtə"},
      {"lˈædɚ", Accent::American, "ladder", "ˈlædər"},
      {"lˈæɾɚ", Accent::American, "ladder", "ˈlædər"},
      {"bᵻtwˈiːn", Accent::American, "between", "bɪˈtwiːn"},
      {"dˈɪnɚ", Accent::American, "dinner", "ˈdɪnər"},
      {"ɪnstɹˈʌkʃən", Accent::American, "instruction", "ɪnˈstrʌkʃən"},
      {"bˈɪɡ", Accent::American, "big", "bɪɡ"},
      {"bˈɜːd", Accent::American, "bird", "bɜːrd"},
      {"ɚɹˈaɪv", Accent::American, "arrive", "əˈraɪv"},
      {"ɹˈɪʔn̩", Accent::American, "written", "ˈrɪtən"},
      {"ˌɛni", Accent::American, "any", "ˈeni"},
      {"ˈapəl", Accent::British, "apple", "ˈæpəl"},
      {"mˈaɪ", Accent::British, "my", "maɪ"},
      {"ɡɛt ˈʌp", Accent::American, "get up", "ɡet ʌp"},
      {"ɛkstɹˈiːm", Accent::American, "extreme", "ekˈstriːm"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DictionaryIpa(QString::fromUtf8(c.espeak), c.accent, QString::fromUtf8(c.spelling)),
              QString::fromUtf8(c.expected))
        << c.espeak;
  }
}

}  // namespace
}  // namespace qm::databuild
