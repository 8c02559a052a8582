/*
 * Runs the test category's commands and starts test generation: StartGeneration gathers the test
 * words, candidate lines, switched-on types and similar words into a TestRequest, then runs a
 * TestGenerator on a worker thread with a LexiconWordData or the owner's makeWordData. The worker
 * stores its tables and outcome and then sets done_. The 500 ms timer polls done_, and TakeTest
 * joins the worker and hands the tables to the TestSession. cancel_ is shared with the generator,
 * which checks it between questions; the destructor sets it and joins, so the worker's captured
 * this stays valid until it ends.
 */
#include "exercise/TestMode.h"

#include <QDateTime>
#include <QSet>

#include "app/CZAZedIzApp.h"
#include "app/CommandRouter.h"
#include "exercise/TestSession.h"
#include "lexicon/Lexicon.h"
#include "lexicon/LexiconKeys.h"
#include "lexicon/UserStores.h"
#include "platform/Random.h"
#include "platform/TextFile.h"
#include "platform/TimerHost.h"

namespace qm {

// Each instance builds its own Lexicon, so the worker's lookups share no lexicon state with the
// GUI thread.
LexiconWordData::LexiconWordData(CZAZedIzApp& app) : paths_(app.paths), lexicon_(std::make_unique<Lexicon>(app)) {}
LexiconWordData::~LexiconWordData() = default;

QString LexiconWordData::Meaning(const QString& word) { return lexicon_->LookupMeaning(word); }
bool LexiconWordData::HasRecording(const QString& word) { return lexicon_->HasRecordedPronunciation(word); }
QString LexiconWordData::EnglishExplanation(const QString& word) { return lexicon_->LookupEnglishExplanation(word); }

QStringList LexiconWordData::Synonyms(const QString& word) {
  // LookupRelations fills the lexicon's relation state and RelationValues reads it back, so the
  // two calls must stay together and in this order.
  lexicon_->LookupRelations(word, 2);
  return lexicon_->RelationValues();
}

QStringList LexiconWordData::Antonyms(const QString& word) {
  lexicon_->LookupRelations(word, 3);
  return lexicon_->RelationValues();
}

QStringList LexiconWordData::Forms(const QString& word) {
  lexicon_->LookupRelations(word, 1);
  return lexicon_->RelationValues();
}

QString LexiconWordData::Sentence(const QString& word) {
  // Collecting, then filtering to sentences that hold the word, then taking the first match; each
  // step reads what the one before left in the lexicon.
  lexicon_->CollectExampleSentences(word);
  lexicon_->FilterSentencesForWord(word);
  const QStringList& found = lexicon_->MatchedSentences();
  return found.isEmpty() ? QString() : found.first();
}

bool LexiconWordData::WriteLetterPicture(const QString& letter, const QString& file) {
  return lexicon_->ExtractImage(letter, file, 100);
}

QList<QStringList> LexiconWordData::GradeWordLists() {
  UserStores stores(paths_);
  QList<QStringList> lists;
  // Each grade's words are stored under the group name, "+" and the grade name.
  for (const QString& grade : stores.ListGroupEntries(kGradeWordsGroup)) {
    // Stored texts keep "'" as "*".
    QStringList words;
    for (const QString& line : RestoreApostrophes(stores.LoadPreparedEntry(kGradeWordsGroup + u'+' + grade)).split(u'\n'))
      if (!line.trimmed().isEmpty()) words.append(line.trimmed());
    // A grade whose entry has only blank lines adds no list, so the result can hold fewer lists
    // than there are grade entries.
    if (!words.isEmpty()) lists.append(words);
  }
  return lists;
}

std::array<bool, kTestTypeCount> DefaultTestTypes() {
  std::array<bool, kTestTypeCount> types{};
  // A default-constructed AppSettings carries the defaults, so the user's current choices play no
  // part here.
  const AppSettings defaults;
  for (int i = 0; i < kTestTypeCount; ++i) types[i] = defaults.testQuestionTypes[i] != 0;
  return types;
}

QStringList TestWordsOf(const QStringList& wordList) {
  QStringList words;
  for (const QString& entry : wordList) {
    const QString word = entry.trimmed();
    // Trimmed entries without an inner space are kept: "  apple " gives "apple", while "ice cream"
    // and an empty entry are dropped.
    if (!word.isEmpty() && !word.contains(u' ')) words.append(word);
  }
  return words;
}

QStringList CandidateLinesOf(const QStringList& windowLines, const QStringList& candidateWords) {
  QSet<QString> candidates;
  // Both sides are compared lower-cased, so "Apple" in the window matches a candidate "apple"; the
  // window line is kept as written, trimmed.
  for (const QString& word : candidateWords) candidates.insert(word.trimmed().toLower());
  QStringList lines;
  for (const QString& line : windowLines) {
    // The cap counts lines kept, not lines read: a window of 5000 lines stops once 1000 matches
    // are found.
    if (lines.size() >= 1000) break;
    const QString word = line.trimmed();
    if (!word.isEmpty() && candidates.contains(word.toLower())) lines.append(word);
  }
  return lines;
}

TestMode::TestMode(CZAZedIzApp& app, TimerHost& timers, Random& random, TestSession& session)
    : app_(app), timers_(timers), random_(random), session_(session) {}

TestMode::~TestMode() {
  cancel_ = true;
  if (worker_.joinable()) worker_.join();
}

void TestMode::Register(CommandRouter& router) {
  router.setCommand(kCmdTestBatch, [this] { ToggleBatch(); }, {}, [this] { return batch_; });
  for (int type = 1; type <= kTestTypeCount; ++type) {
    router.setCommand(kCmdTestType1 + type - 1, [this, type] { ToggleType(type); }, {},
                      [this, type] { return app_.settings.testQuestionTypes[type - 1] != 0; });
  }
  router.setCommand(kCmdTestGenerate, [this] { StartGeneration(); });
  router.setCommand(kCmdTestCancel, [this] { CancelGeneration(); }, [this] { return generating(); });
  router.setCommand(kCmdTestSubmit, [this] { session_.Submit(); },
                    [this] { return !generating() && session_.questionCount() > 0; });
  router.setCommand(kCmdTestRedo, [this] { session_.Redo(); }, [this] { return !generating() && session_.review(); });
}

void TestMode::ToggleBatch() {
  batch_ = !batch_;
  // Sets every type to the new batch state, so 批量 turns all nine on or all off whatever was chosen
  // before.
  for (int& on : app_.settings.testQuestionTypes) on = batch_ ? 1 : 0;
}

void TestMode::ToggleType(int type) {
  if (type < 1 || type > kTestTypeCount) return;
  int& on = app_.settings.testQuestionTypes[type - 1];
  on = on != 0 ? 0 : 1;
}

void TestMode::StartGeneration() {
  // TaskIdle is 0 while any task is running, this generation included, so a second 生成 only shows
  // the busy notice.
  if (app_.TaskIdle == 0 || generating()) {
    app_.channel.ShowNotice(1, QStringLiteral("正在生成试题......"), 1);
    return;
  }
  TestRequest request;
  request.words = TestWordsOf(wordList ? wordList() : QStringList());
  if (request.words.isEmpty()) {
    app_.channel.ShowNotice(1, QStringLiteral("没有可供测试的词汇"), 3);
    return;
  }
  request.candidateWords = CandidateLinesOf(windowLines ? windowLines() : QStringList(), app_.lists.candidateWords);
  for (int i = 0; i < kTestTypeCount; ++i) request.types[i] = app_.settings.testQuestionTypes[i] != 0;
  // The similar-words file is read and parsed on the first generation only, and the cache is kept
  // for later ones.
  if (!similarWords_) similarWords_ = ParseSimilarWords(ReadTextLines(app_.paths.similarEngWords));
  startTime_ = StudyLogKey(QDateTime::currentDateTime());
  // Earlier results are cleared before the worker starts, so lastOutcome is empty until this run
  // has ended.
  tables_.Reset();
  outcome_.reset();
  cancel_ = false;
  done_ = false;

  std::unique_ptr<TestWordData> data = makeWordData ? makeWordData() : std::make_unique<LexiconWordData>(app_);
  // TaskIdle is 0 from here until the worker has finished.
  app_.TaskIdle = 0;
  worker_ = std::thread([this, request = std::move(request), data = std::move(data)] {
    TestGenerator generator(app_.paths, *data, random_, app_.channel, *similarWords_);
    const TestGenerator::Outcome outcome = generator.Run(request, cancel_);
    // tables_ and outcome_ are written before done_ is set; the GUI thread reads them only after
    // TakeTest has joined the worker.
    tables_ = generator.tables();
    outcome_ = outcome;
    app_.TaskIdle = 1;
    done_ = true;
  });
  // Polled every 500 ms; OnTimer ignores ticks until done_ is set.
  timers_.start(kTimerTestGeneration, 500);
}

void TestMode::CancelGeneration() { cancel_ = true; }

void TestMode::OnTimer(int id) {
  if (id != kTimerTestGeneration || !done_) return;
  TakeTest();
}

void TestMode::WaitForGeneration() {
  if (!worker_.joinable()) return;
  // Joins without waiting for the timer, for callers that need the test at once.
  worker_.join();
  TakeTest();
}

void TestMode::TakeTest() {
  // Stopping the timer first means a late tick cannot call TakeTest a second time; done_ is
  // cleared for the same reason.
  timers_.stop(kTimerTestGeneration);
  if (worker_.joinable()) worker_.join();
  done_ = false;
  session_.Start(tables_, startTime_);
  if (testReady) testReady();
}

}  // namespace qm
