// The lexicon's look-ups at the size of a full data folder: a meaning store of
// 50,000 words (opened and closed for every look-up, as the program does), a
// sentence store of 100,000 sentences with their recordings, and the word
// information text that reads four stores.
//
// The stores are generated into a temporary folder at start. The recordings
// are QM_BENCH_AUDIO_BYTES bytes each (default 6000, about a second and a half
// of speech at 32 kbit/s).

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <random>

#include "ProgramFolderStep.h"
#include "app/CZAZedIzApp.h"
#include "lexicon/Lexicon.h"
#include "lexicon/LexiconKeys.h"
#include "BenchStores.h"
#include "platform/DataStore.h"
#include "platform/TextCodec.h"

namespace {

using namespace Qt::StringLiterals;
using qm::bench::MadeUpWord;
using qm::bench::WriteStore;

// Row count of each word store. The relation store holds one more row.
constexpr int kWords = 50000;
constexpr int kSentences = 100000;
// The sentences use only `MadeUpWord(0)` to `MadeUpWord(2999)`.
constexpr int kVocabulary = 3000;  // words the sentences are made of
// No syllable starts with "no", so `MadeUpWord` never yields this word. It is a key only in the
// relation store's last row.
const QString kAbsentWord = u"nowhere"_s;

// Writes four word stores, a copy of the meanings without the key index, a sentence store and an
// indexed copy of it. It then builds two lexicons over them. `ok` stays false if any store fails.
struct Fixture {
  Fixture() {
    qm::databuild::CreateProgramFolders(dir.path());
    const qm::AppPaths paths = qm::AppPaths::Build(dir.path(), dir.path());
    QElapsedTimer timer;
    // Times the generation, which is reported on stderr below.
    timer.start();

    // Word stores keyed by a unique index on strkeyword.
    const auto wordRow = [](int i) { return QList<QVariant>{MadeUpWord(i), u"n. 生词第%1号；一种东西"_s.arg(i)}; };
    // The insert statement shared by the two-column tables.
    const QString insert2 = u"insert into tablename values(?,?);"_s;
    // The `&&` chain stops at the first store that fails, and the stores after it are not written.
    ok = WriteStore(paths.engWordPhaseMeaning,
                    u"create table tablename(strkeyword varchar(100) primary key, strmeaning varchar(2000));"_s,
                    insert2, kWords, wordRow) &&
         WriteStore(paths.detailWordMeaning,
                    u"create table tablename(strkeyword varchar(100) primary key, strdetail varchar(4000));"_s,
                    insert2, kWords,
                    [](int i) { return QList<QVariant>{MadeUpWord(i), u"详细解释：第%1个词的用法和例句。"_s.arg(i)}; }) &&
         WriteStore(paths.engWordPron,
                    u"create table tablename(strkeyword varchar(100) primary key, strus varchar(100), struk varchar(100));"_s,
                    u"insert into tablename values(?,?,?);"_s, kWords,
                    [](int i) { return QList<QVariant>{MadeUpWord(i), u"'b@k%1"_s.arg(i % 97), u"'bak%1"_s.arg(i % 89)}; }) &&
         WriteStore(paths.engWordRelation,
                    u"create table tablename(strkeyword varchar(100) primary key, strrelation varchar(2000));"_s,
                    insert2, kWords + 1, [](int i) {
                      // The last row: three forms of the word no sentence holds.
                      if (i == kWords)
                        return QList<QVariant>{kAbsentWord, u"复数:%1s\n过去式:%1ed\n现在分词:%1ing\n"_s.arg(kAbsentWord)};
                      // Each word names its two successors as synonym and antonym. For example,
                      // word 0 "ba" gets "bas", "baed", "ke" and "li".
                      const QString w = MadeUpWord(i);
                      return QList<QVariant>{w, u"复数:%1s\n过去式:%1ed\n同义词:%2\n反义词:%3\n"_s.arg(
                                                    w, MadeUpWord(i + 1), MadeUpWord(i + 2))};
                    });
    // The same meanings without the key index, for comparison.
    unindexedMeanings = dir.filePath(u"unindexed/EngWordPhaseMeaning.data"_s);
    // Skipped if an earlier store failed.
    ok = ok && WriteStore(unindexedMeanings,
                          u"create table tablename(strkeyword varchar(100), strmeaning varchar(2000));"_s, insert2,
                          kWords, wordRow);

    // Sentences of 5 to 12 words drawn with a skewed distribution, so a few
    // words are everywhere and most are rare.
    std::mt19937 random(20240601);
    // Weights of 1/(i+1). Word 0 weights 1 and word 2999 weights 1/3000, so the first is about
    // 3000 times as likely to be drawn.
    std::vector<double> weights(kVocabulary);
    for (int i = 0; i < kVocabulary; ++i) weights[i] = 1.0 / (i + 1);
    std::discrete_distribution<int> word(weights.begin(), weights.end());
    // Sentence length, from 5 to 12 words inclusive.
    std::uniform_int_distribution<int> length(5, 12);
    // If the variable is set but not a number, Qt's `qEnvironmentVariableIntValue` gives 0, and
    // the recordings are then empty.
    const int audioBytes = qEnvironmentVariableIsSet("QM_BENCH_AUDIO_BYTES")
                               ? qEnvironmentVariableIntValue("QM_BENCH_AUDIO_BYTES")
                               : 6000;
    // Every sentence row carries the same recording.
    const QByteArray audio(audioBytes, '\x55');
    std::vector<QString> sentences;
    sentences.reserve(kSentences);
    for (int i = 0; i < kSentences; ++i) {
      QStringList words;
      const int n = length(random);
      for (int k = 0; k < n; ++k) words.append(MadeUpWord(word(random)));
      // Capitalizes the first letter of the sentence.
      words.first()[0] = words.first()[0].toUpper();
      sentences.push_back(words.join(u' ') + u" number %1."_s.arg(i));  // every key distinct
    }
    // Captures `sentences` and `audio` by reference. Both stay alive through the two `WriteStore`
    // calls below, the only places this is used.
    const auto sentenceRow = [&](int i) {
      return QList<QVariant>{qm::MakeSentenceKey(sentences[i]), qm::StoreApostrophes(sentences[i]),
                             u"这是第%1个例句的中文翻译。"_s.arg(i), audio};
    };
    // The table has no index, so the plain store is read row by row, recordings included.
    const QString sentenceTable =
        u"create table tablename(strkeyword varchar(300), strsentence varchar(300), strchinese varchar(300), "
        u"mp3data blob);"_s;
    // The plain sentence store goes under the program's sentence store folder, where the startup
    // step can find it.
    sentenceStore = paths.sentenceStoreFolder + u"Sentences.data"_s;
    ok = ok && WriteStore(sentenceStore, sentenceTable, u"insert into tablename values(?,?,?,?);"_s, kSentences,
                          sentenceRow);
    // The same store with an index on key and sentence, which a search can
    // read instead of the rows with their recordings.
    indexedSentenceStore = dir.filePath(u"indexed/Sentences.data"_s);
    // The index statement is added to the create statement, so the index exists before any rows
    // are inserted.
    ok = ok &&
         WriteStore(indexedSentenceStore,
                    sentenceTable + u"create index tablename_sentence on tablename(strkeyword, strsentence);"_s,
                    u"insert into tablename values(?,?,?,?);"_s, kSentences, sentenceRow);
    // Word 0 has the highest weight, and word 2999 the lowest in the vocabulary.
    commonWord = MadeUpWord(0);
    rareWord = MadeUpWord(kVocabulary - 1);
    absentWord = kAbsentWord;
    std::fprintf(stderr, "stores generated in %.1f s (recordings of %d bytes, sentence store %.0f MB)\n",
                 timer.elapsed() / 1000.0, audioBytes, QFileInfo(sentenceStore).size() / 1e6);

    // The startup data step runs after the stores exist. The lexicon is built only after it.
    app.RunStartupDataStep(dir.path(), dir.path());
    lexicon = std::make_unique<qm::Lexicon>(app);
    // The second lexicon: meanings without their key index, sentences with
    // the search index.
    variantApp.RunStartupDataStep(dir.path(), dir.path());
    // The paths are replaced after the startup step and before the lexicon is built, so
    // `variantLexicon` reads the unindexed meanings and only the indexed sentence store.
    variantApp.paths.engWordPhaseMeaning = unindexedMeanings;
    variantApp.lists.sentenceStorePaths = {indexedSentenceStore};
    variantLexicon = std::make_unique<qm::Lexicon>(variantApp);
  }

  // Declared first, so it is destroyed last, after the lexicons and apps that use its files.
  QTemporaryDir dir;
  // Stays false unless every store was written.
  bool ok = false;
  QString unindexedMeanings;
  QString sentenceStore;
  QString indexedSentenceStore;
  QString commonWord, rareWord, absentWord;
  qm::CZAZedIzApp app;
  // Declared after `app`, so it is destroyed before the app it was built from.
  std::unique_ptr<qm::Lexicon> lexicon;
  qm::CZAZedIzApp variantApp;
  std::unique_ptr<qm::Lexicon> variantLexicon;
};

// Built on first use and shared by all benchmarks. The store generation runs before the first
// timing loop.
Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

// Words looked up in a random order over the whole store.
std::vector<QString> LookupOrder(bool hits) {
  std::vector<QString> words;
  std::mt19937 random(7);
  std::uniform_int_distribution<int> any(0, kWords - 1);
  for (int i = 0; i < 1024; ++i) words.push_back(hits ? MadeUpWord(any(random)) : u"zz"_s + MadeUpWord(any(random)));
  return words;
}

void LookupMeanings(benchmark::State& state, qm::Lexicon& lexicon, bool hits) {
  // Without the stores, every look-up would miss, so the benchmark is skipped.
  if (!Shared().ok) return state.SkipWithError("the stores could not be generated");
  const std::vector<QString> words = LookupOrder(hits);
  size_t i = 0;
  int found = 0;
  for (auto _ : state) {
    // Cycles through the 1024 words, wrapping back to the first.
    const QString meaning = lexicon.LookupMeaning(words[i++ % words.size()]);
    found += meaning.isEmpty() ? 0 : 1;
    benchmark::DoNotOptimize(meaning);
  }
  // For hits, every iteration must find a meaning. For misses, none may.
  if (hits && found != static_cast<int>(state.iterations())) state.SkipWithError("a word was not found");
  if (!hits && found != 0) state.SkipWithError("a missing word was found");
}

void BM_LookupMeaning_50000Words(benchmark::State& state) { LookupMeanings(state, *Shared().lexicon, true); }
BENCHMARK(BM_LookupMeaning_50000Words)->Unit(benchmark::kMicrosecond);

void BM_LookupMeaning_50000Words_Missing(benchmark::State& state) { LookupMeanings(state, *Shared().lexicon, false); }
BENCHMARK(BM_LookupMeaning_50000Words_Missing)->Unit(benchmark::kMicrosecond);

void BM_LookupMeaning_50000Words_NoKeyIndex(benchmark::State& state) {
  LookupMeanings(state, *Shared().variantLexicon, true);
}
BENCHMARK(BM_LookupMeaning_50000Words_NoKeyIndex)->Unit(benchmark::kMicrosecond);

// FindExampleSentences for one word, with or without three forms of it.
void FindExamples(benchmark::State& state, const QString& word, bool withForms, bool searchIndex = false) {
  Fixture& f = Shared();
  if (!f.ok) return state.SkipWithError("the stores could not be generated");
  // The variant lexicon has the indexed sentence store.
  qm::Lexicon& lexicon = searchIndex ? *f.variantLexicon : *f.lexicon;
  // The forms come from the relation store, as for the word list: the
  // absent word has three there, a blank word none.
  lexicon.LookupRelations(withForms ? word : QString(), 1);
  // The absent word's relation row holds exactly three forms: plural, past tense and present
  // participle.
  if (withForms && lexicon.RelationValues().size() != 3) return state.SkipWithError("the forms were not found");
  qsizetype found = 0;
  for (auto _ : state) {
    // Cleared each iteration so each search starts from empty lists.
    lexicon.ClearExampleLists();
    lexicon.FindExampleSentences(word);
    found = lexicon.MatchedSentences().size();
  }
  // Reports the match count of the last iteration.
  state.counters["sentences"] = static_cast<double>(found);
}

void BM_FindExampleSentences_100000_CommonWord(benchmark::State& state) {
  FindExamples(state, Shared().commonWord, false);
}
BENCHMARK(BM_FindExampleSentences_100000_CommonWord)->Unit(benchmark::kMillisecond);

void BM_FindExampleSentences_100000_RareWord(benchmark::State& state) { FindExamples(state, Shared().rareWord, false); }
BENCHMARK(BM_FindExampleSentences_100000_RareWord)->Unit(benchmark::kMillisecond);

void BM_FindExampleSentences_100000_AbsentWord(benchmark::State& state) {
  FindExamples(state, Shared().absentWord, false);
}
BENCHMARK(BM_FindExampleSentences_100000_AbsentWord)->Unit(benchmark::kMillisecond);

void BM_FindExampleSentences_100000_AbsentWordAndThreeForms(benchmark::State& state) {
  FindExamples(state, Shared().absentWord, true);
}
BENCHMARK(BM_FindExampleSentences_100000_AbsentWordAndThreeForms)->Unit(benchmark::kMillisecond);

void BM_FindExampleSentences_100000_RareWord_SearchIndex(benchmark::State& state) {
  FindExamples(state, Shared().rareWord, false, true);
}
BENCHMARK(BM_FindExampleSentences_100000_RareWord_SearchIndex)->Unit(benchmark::kMillisecond);

void BM_FindExampleSentences_100000_AbsentWord_SearchIndex(benchmark::State& state) {
  FindExamples(state, Shared().absentWord, false, true);
}
BENCHMARK(BM_FindExampleSentences_100000_AbsentWord_SearchIndex)->Unit(benchmark::kMillisecond);

void BM_FindExampleSentences_100000_AbsentWordAndThreeForms_SearchIndex(benchmark::State& state) {
  FindExamples(state, Shared().absentWord, true, true);
}
BENCHMARK(BM_FindExampleSentences_100000_AbsentWordAndThreeForms_SearchIndex)->Unit(benchmark::kMillisecond);

void CollectExamples(benchmark::State& state, const QString& word, bool searchIndex) {
  Fixture& f = Shared();
  if (!f.ok) return state.SkipWithError("the stores could not be generated");
  qm::Lexicon& lexicon = searchIndex ? *f.variantLexicon : *f.lexicon;
  for (auto _ : state) lexicon.CollectExampleSentences(word);
  // The absent word matches no sentence, so it is exempt from the translation check.
  if (!word.startsWith(u"nowhere"_s) && lexicon.ExampleTranslations().value(0).isEmpty())
    state.SkipWithError("a collected sentence has no translation");
  state.counters["sentences"] = static_cast<double>(lexicon.ExampleSentences().size());
}

void BM_CollectExampleSentences_100000_CommonWord(benchmark::State& state) {
  CollectExamples(state, Shared().commonWord, false);
}
BENCHMARK(BM_CollectExampleSentences_100000_CommonWord)->Unit(benchmark::kMillisecond);

void BM_CollectExampleSentences_100000_AbsentWord(benchmark::State& state) {
  CollectExamples(state, Shared().absentWord, false);
}
BENCHMARK(BM_CollectExampleSentences_100000_AbsentWord)->Unit(benchmark::kMillisecond);

void BM_CollectExampleSentences_100000_AbsentWord_SearchIndex(benchmark::State& state) {
  CollectExamples(state, Shared().absentWord, true);
}
BENCHMARK(BM_CollectExampleSentences_100000_AbsentWord_SearchIndex)->Unit(benchmark::kMillisecond);

void BM_BuildWordInfoText(benchmark::State& state) {
  Fixture& f = Shared();
  if (!f.ok) return state.SkipWithError("the stores could not be generated");
  const std::vector<QString> words = LookupOrder(true);
  size_t i = 0;
  for (auto _ : state) {
    const QString text = f.lexicon->BuildWordInfoText(words[i++ % words.size()]);
    // Every relation row below `kWords` has a synonym line, and `LookupOrder(true)` draws only
    // from 0 to `kWords - 1`, so each text must contain one.
    if (!text.contains(u"同义词:"_s)) state.SkipWithError("the information text lacks its relations");
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_BuildWordInfoText)->Unit(benchmark::kMicrosecond);

}  // namespace

// Uses the library's own main, with no Qt application object, unlike the other benchmarks.
BENCHMARK_MAIN();
