#pragma once
// The 测试 category: the question type switches and 批量, 生成 and 取消
// (generation on a worker, polled by timer 5100), 交卷 and 重做 (the
// session). No widgets: the page gives the session its view.

#include <QHash>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "exercise/TestGenerator.h"

namespace qm {

class CZAZedIzApp;
class CommandRouter;
class Lexicon;
class MediaPlayer;
class Random;
class TestSession;
class TimerHost;

inline constexpr int kTimerTestGeneration = 5100;  // 500 ms while the worker generates

inline constexpr int kCmdTestBatch = 32859;      // ID_JUDGEUNKOWN "批量"
inline constexpr int kCmdTestType1 = 32986;      // ID_TEST_CHECK1 … ID_TEST_CHECK9 (32994)
inline constexpr int kCmdTestGenerate = 32958;   // ID_ALL_TEST "生成"
inline constexpr int kCmdTestCancel = 32858;     // ID_JUDGEKOWN "取消"
inline constexpr int kCmdTestSubmit = 32967;     // ID_TEST_SUBMIT "交卷"
inline constexpr int kCmdTestRedo = 32968;       // ID_RETEST "重做"

// The word data of the stores, through a lexicon of its own (the worker's).
class LexiconWordData final : public TestWordData {
 public:
  explicit LexiconWordData(CZAZedIzApp& app);
  ~LexiconWordData() override;
  QString Meaning(const QString& word) override;
  bool HasRecording(const QString& word) override;
  QString EnglishExplanation(const QString& word) override;
  QStringList Synonyms(const QString& word) override;
  QStringList Antonyms(const QString& word) override;
  QStringList Forms(const QString& word) override;
  QString Sentence(const QString& word) override;
  bool WriteLetterPicture(const QString& letter, const QString& file) override;
  // The prepared library's lists of the group "年级单词", in its order.
  QList<QStringList> GradeWordLists() override;

 private:
  const AppPaths& paths_;
  std::unique_ptr<Lexicon> lexicon_;
};

// The question types switched on before anyone chose: the settings'
// defaults (qmtool starts from them too).
std::array<bool, kTestTypeCount> DefaultTestTypes();

// The test words: the entries of the word list without a space.
QStringList TestWordsOf(const QStringList& wordList);
// Up to 1000 lines of the word text window that are candidates (compared
// lower-cased), in their order.
QStringList CandidateLinesOf(const QStringList& windowLines, const QStringList& candidateWords);

class TestMode {
 public:
  TestMode(CZAZedIzApp& app, TimerHost& timers, Random& random, TestSession& session);
  ~TestMode();
  TestMode(const TestMode&) = delete;
  TestMode& operator=(const TestMode&) = delete;

  void Register(CommandRouter& router);
  void OnTimer(int id);

  // Set by the owner: the word list's entries, the word text window's
  // lines, the data of the stores (made for each generation, used only on
  // the worker).
  std::function<QStringList()> wordList;
  std::function<QStringList()> windowLines;
  std::function<std::unique_ptr<TestWordData>()> makeWordData;
  // A generation has ended and question 1 is shown.
  std::function<void()> testReady;

  void ToggleBatch();           // 批量
  void ToggleType(int type);    // 1 to 9
  void StartGeneration();       // 生成
  void CancelGeneration();      // 取消
  bool generating() const { return worker_.joinable(); }
  // Waits for the worker and takes its test (tests, shut-down).
  void WaitForGeneration();

  bool batch() const { return batch_; }
  std::optional<TestGenerator::Outcome> lastOutcome() const { return outcome_; }

 private:
  void TakeTest();

  CZAZedIzApp& app_;
  TimerHost& timers_;
  Random& random_;
  TestSession& session_;
  bool batch_ = false;
  std::optional<QHash<QString, QStringList>> similarWords_;  // read once

  std::thread worker_;
  std::atomic<bool> cancel_{false};
  std::atomic<bool> done_{false};
  // Written by the worker before done_, read after it joined.
  TestTables tables_;
  std::optional<TestGenerator::Outcome> outcome_;
  QString startTime_;
};

}  // namespace qm
