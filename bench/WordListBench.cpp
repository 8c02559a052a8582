// The word list at the size of a real pupil: a word book of 5,000 words with
// their forms, a 3,000-line lesson, and the stores an entry's load reads
// (meanings, phonetics, relations, details, 20,000 word-information rows,
// 20,000 example sentences, a picture).
//
// Goals: the vocabulary extraction of the lesson under 200 ms, the load of
// one entry into the pane under 50 ms. The stores are generated into a
// temporary folder at start.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <random>

#include "BenchStores.h"
#include "ProgramFolderStep.h"
#include "app/CZAZedIzApp.h"
#include "lexicon/Lexicon.h"
#include "lexicon/LexiconKeys.h"
#include "lexicon/UserStores.h"
#include "platform/DataStore.h"
#include "platform/Random.h"
#include "study/VocabularyExtraction.h"
#include "study/WordList.h"
#include "study/WordListPane.h"
#include "platform/TimerHost.h"

namespace {

using namespace Qt::StringLiterals;
using qm::bench::MadeUpWord;

constexpr int kBookWords = 5000;
constexpr int kVocabulary = 8000;   // words the lesson is made of; the book holds the first 5,000
constexpr int kWordInfoRows = 20000;
constexpr int kLessonLines = 3000;
constexpr int kSentences = 20000;

// The forms a word's relation text lists.
QString Forms(const QString& w) { return u"复数:%1s\n过去式:%1ed\n现在分词:%1ing\n"_s.arg(w); }

// A store of `rows` rows of `columns` values each, in table "tablename".
template <typename MakeRow>
bool WriteStore(const QString& path, const QString& create, int columns, int rows, MakeRow row) {
  QString marks = u"?"_s;
  for (int c = 1; c < columns; ++c) marks += u",?"_s;
  return qm::bench::WriteStore(path, create, u"insert into tablename values(%1);"_s.arg(marks), rows, row);
}

class NoWordText final : public qm::WordTextView {
 public:
  QString Text() const override { return text; }
  void SetText(const QString& t) override { text = t; }
  void ScrollToTop() override {}
  QString SelectedTreeItemName() const override { return QString(); }
  void SelectTreeItem(const QString&) override {}
  void SetAppendMode(bool) override {}
  QString text;
};

class NoPaneView final : public qm::WordListPaneView {
 public:
  void SetRows(const QStringList&) override {}
  void SetListTitle(const QString&) override {}
  void SelectRow(int) override {}
  void ClearPanes() override {}
  void SetInfoText(const QString& t) override { info = t; }
  void SetExamplePane(const qm::ExamplePaneText& pane) override { examples = pane.sentences.size(); }
  void ShowPicture(const QString&) override {}
  QString info;
  qsizetype examples = 0;
};

class NoTimers final : public qm::TimerHost {
 public:
  void start(int, int) override {}
  void stop(int) override {}
  bool isRunning(int) const override { return false; }
};

struct Fixture {
  Fixture() {
    qm::databuild::CreateProgramFolders(dir.path());
    const qm::AppPaths paths = qm::AppPaths::Build(dir.path(), dir.path());
    QElapsedTimer timer;
    timer.start();
    const QString wordTable = u"create table tablename(strkeyword varchar(100) primary key, strtext varchar(2000));"_s;
    ok = WriteStore(paths.engWordRelation, wordTable, 2, kVocabulary,
                    [](int i) {
                      const QString w = MadeUpWord(i);
                      return QList<QVariant>{w, Forms(w) + u"同义词:%1\n"_s.arg(MadeUpWord(i + 1))};
                    }) &&
         WriteStore(paths.engWordPhaseMeaning, wordTable, 2, kVocabulary,
                    [](int i) { return QList<QVariant>{MadeUpWord(i), u"n. 生词第%1号"_s.arg(i)}; }) &&
         WriteStore(paths.detailWordMeaning, wordTable, 2, kVocabulary,
                    [](int i) { return QList<QVariant>{MadeUpWord(i), u"详细解释：第%1个词。"_s.arg(i)}; }) &&
         WriteStore(paths.engWordPron,
                    u"create table tablename(strkeyword varchar(100) primary key, strus varchar(100), "
                    u"struk varchar(100));"_s,
                    3, kVocabulary, [](int i) { return QList<QVariant>{MadeUpWord(i), u"'b@k"_s, u"'bak"_s}; }) &&
         // Head words first, then rows of other words; a form is found by a search of the relations.
         WriteStore(paths.wordInfo,
                    u"create table tablename(strkeyword varchar(100), strmeaning varchar(200), strus varchar(100), "
                    u"struk varchar(100), strwordrelation varchar(2000));"_s,
                    5, kWordInfoRows,
                    [](int i) {
                      const QString w = MadeUpWord(i);
                      return QList<QVariant>{w, u"释义"_s, u""_s, u""_s, Forms(w)};
                    }) &&
         WriteStore(paths.engWordPngStore, u"create table tablename(strkeyword varchar(100), bdata blob);"_s, 2, 50,
                    [](int i) { return QList<QVariant>{MadeUpWord(i).toUtf8(), QByteArray(30000, '\x42')}; });

    // Lesson lines and sentences of 5 to 12 words drawn with a skewed
    // distribution, some words in a form, with punctuation.
    std::mt19937 random(20240601);
    std::vector<double> weights(kVocabulary);
    for (int i = 0; i < kVocabulary; ++i) weights[i] = 1.0 / (i + 1);
    std::discrete_distribution<int> word(weights.begin(), weights.end());
    std::uniform_int_distribution<int> length(5, 12);
    std::uniform_int_distribution<int> form(0, 9);
    const auto sentence = [&] {
      QStringList words;
      for (int k = 0, n = length(random); k < n; ++k) {
        QString w = MadeUpWord(word(random));
        const int f = form(random);
        if (f == 0) w += u"s"_s;
        if (f == 1) w += u"ed"_s;
        words.append(w);
      }
      words.first()[0] = words.first()[0].toUpper();
      return words.join(u' ') + (form(random) < 5 ? u", "_s + MadeUpWord(word(random)) + u"!"_s : u"."_s);
    };
    for (int i = 0; i < kLessonLines; ++i) {
      lessonLines.append(sentence());
      lessonChinese.append(u"第%1句的翻译。"_s.arg(i));
    }
    const QString sentenceStore = paths.sentenceStoreFolder + u"Sentences.data"_s;
    ok = ok && WriteStore(sentenceStore,
                          u"create table tablename(strkeyword varchar(300), strsentence varchar(300), "
                          u"strchinese varchar(300), mp3data blob);"
                          // The index the data builder gives the delivered sentence stores.
                          u"create unique index ix_strkeyword_strsentence on tablename(strkeyword, strsentence);"_s,
                          4, kSentences, [&](int i) {
                            const QString s = sentence() + u" Number %1."_s.arg(i);
                            return QList<QVariant>{qm::MakeSentenceKey(s), s, u"例句的中文翻译。"_s,
                                                   QByteArray(6000, '\x55')};
                          });

    app.RunStartupDataStep(dir.path(), dir.path());
    for (int i = 0; i < kLessonLines; ++i) {
      qm::ScriptLine line;
      line.starttime = 2000 * i;
      line.endtime = 2000 * i + 1800;
      line.fgntxt = lessonLines[i];
      line.chntxt = lessonChinese[i];
      app.playScript.append(line);
    }
    app.playScript.RebuildScriptSentences();
    stores = std::make_unique<qm::UserStores>(app.paths);
    QStringList book;
    for (int i = 0; i < kBookWords; ++i) book.append(MadeUpWord(i));
    ok = ok && stores->SaveUserEntry(qm::kWordBookEntry, book.join(u'\n'));
    lexicon = std::make_unique<qm::Lexicon>(app);
    words = std::make_unique<qm::WordList>(app, *stores, *lexicon, wordText, random_);
    pane = std::make_unique<qm::WordListPane>(app, *stores, *lexicon, *words, timers, paneView);
    std::fprintf(stderr, "stores generated in %.1f s\n", timer.elapsed() / 1000.0);
  }

  QTemporaryDir dir;
  bool ok = false;
  QStringList lessonLines;
  QStringList lessonChinese;
  qm::CZAZedIzApp app;
  std::unique_ptr<qm::UserStores> stores;
  std::unique_ptr<qm::Lexicon> lexicon;
  NoWordText wordText;
  qm::SystemRandom random_;
  NoTimers timers;
  NoPaneView paneView;
  std::unique_ptr<qm::WordList> words;
  std::unique_ptr<qm::WordListPane> pane;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

// The candidates: the word book and the forms of its words (5,000 relation
// look-ups), once per run of the program.
void BM_CandidateWords_5000Words(benchmark::State& state) {
  Fixture& f = Shared();
  if (!f.ok) return state.SkipWithError("the stores could not be generated");
  for (auto _ : state) {
    f.app.lists.candidateWords.clear();
    f.words->EnsureCandidateWords();
  }
  state.counters["candidates"] = static_cast<double>(f.app.lists.candidateWords.size());
}
BENCHMARK(BM_CandidateWords_5000Words)->Unit(benchmark::kMillisecond)->Iterations(3);

// The extraction as a lesson load runs it: the worker started, then its
// result taken over. The first run of a program also reads the word
// information once.
void Extract(benchmark::State& state, bool firstRun) {
  Fixture& f = Shared();
  if (!f.ok) return state.SkipWithError("the stores could not be generated");
  f.words->EnsureCandidateWords();
  for (auto _ : state) {
    std::unique_ptr<qm::WordList> fresh;
    if (firstRun) {
      state.PauseTiming();
      fresh = std::make_unique<qm::WordList>(f.app, *f.stores, *f.lexicon, f.wordText, f.random_);
      state.ResumeTiming();
    }
    qm::WordList& words = firstRun ? *fresh : *f.words;
    words.StartVocabularyExtraction();
    words.WaitForVocabulary();
    if (f.app.VocabReady != 1) state.SkipWithError("the extraction did not end");
    state.counters["found"] = static_cast<double>(words.foundWords().size());
    state.counters["entries"] = static_cast<double>(words.CurrentWordList().size());
    qsizetype flagged = 0;
    for (bool flag : words.NewWordFlags()) flagged += flag ? 1 : 0;
    state.counters["newWordLines"] = static_cast<double>(flagged);
    QCoreApplication::processEvents();  // the queued hand-over, already done
  }
}

void BM_VocabularyExtraction_3000Lines_5000Words(benchmark::State& state) { Extract(state, false); }
BENCHMARK(BM_VocabularyExtraction_3000Lines_5000Words)->Unit(benchmark::kMillisecond);

void BM_VocabularyExtraction_3000Lines_5000Words_FirstRun(benchmark::State& state) { Extract(state, true); }
BENCHMARK(BM_VocabularyExtraction_3000Lines_5000Words_FirstRun)->Unit(benchmark::kMillisecond);

// Loading one entry into the pane: learned word, relations, information text,
// example pane, picture. Without a lesson the sentence stores give the
// examples; with one, its 3,000 lines.
void LoadEntries(benchmark::State& state, bool lessonOpen) {
  Fixture& f = Shared();
  if (!f.ok) return state.SkipWithError("the stores could not be generated");
  QStringList entries;
  for (int i = 0; i < 50; ++i) entries.append(MadeUpWord(i * 7));
  f.wordText.SetText(entries.join(u'\n'));
  f.words->OnWordTextChanged();
  f.pane->RefreshWordListPane();
  f.lexicon->ClearExampleLists();
  f.app.currentMediaPath = lessonOpen ? f.dir.filePath(u"lesson.mp3"_s) : QString();
  if (lessonOpen) {
    QFile medium(f.app.currentMediaPath);
    if (!medium.open(QIODevice::WriteOnly)) return state.SkipWithError("no lesson file");
  }
  int row = 0;
  qsizetype examples = 0;
  for (auto _ : state) {
    f.pane->LoadEntry(row);
    row = (row + 1) % static_cast<int>(entries.size());
    examples += f.paneView.examples;
  }
  state.counters["examples"] = static_cast<double>(examples) / static_cast<double>(state.iterations());
  f.app.currentMediaPath.clear();
}

void BM_LoadEntry_SentenceStores(benchmark::State& state) { LoadEntries(state, false); }
BENCHMARK(BM_LoadEntry_SentenceStores)->Unit(benchmark::kMillisecond);

void BM_LoadEntry_LessonOf3000Lines(benchmark::State& state) { LoadEntries(state, true); }
BENCHMARK(BM_LoadEntry_LessonOf3000Lines)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
