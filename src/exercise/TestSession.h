#pragma once
// Taking a generated test: the question shown, the pupil's answers, 交卷
// (marking and the score in the study log) and 重做 (the wrong questions
// again). The view is the test page: its question tree "第%d题" and its
// browser. User-interface thread only; the sound of a question is played
// and polled on the session's timers.

#include <QDateTime>
#include <QString>

#include <functional>

#include "exercise/TestGenerator.h"

namespace qm {

struct AppPaths;
class TextChannel;
class TimerHost;

// The session's timers.
inline constexpr int kTimerTestSoundDelay = 5110;   // once, 100 ms after a question with sound shows
inline constexpr int kTimerTestSoundSettle = 5111;  // once, 500 ms after the American recording starts
inline constexpr int kTimerTestSoundPoll = 5112;    // 100 ms, until the American recording ends

// Tree item images.
inline constexpr int kItemUnanswered = 0;
inline constexpr int kItemAnswered = 1;
inline constexpr int kItemRight = 2;
inline constexpr int kItemWrong = 3;

// What the session asks of the test page.
class TestView {
 public:
  virtual ~TestView() = default;
  // The tree holds the items "第1题" … "第<count>题", all with image 0.
  virtual void SetQuestionItems(int count) = 0;
  virtual void SetItemImage(int number, int image) = 0;
  // Selects the item "第<number>题" (found by its text); nothing when gone.
  virtual void SelectItem(int number) = 0;
  virtual void RemoveItem(int number) = 0;
  // Shows a page file; the page calls OnPageShown once it is there.
  virtual void ShowPage(const QString& path) = 0;
  // Swaps a picture of the shown page (a line of JavaScript in it).
  virtual void RunScript(const QString& script) = 0;
  // Asks with 确定 and 取消; true for 确定.
  virtual bool Confirm(const QString& question) = 0;
};

// "【测试】共%d题，对%d题，得%d分，用时:%d分%d秒。"
QString TestResultText(int count, int right, qint64 elapsedSeconds);

class TestSession {
 public:
  TestSession(const AppPaths& paths, TextChannel& channel, TimerHost& timers, TestView& view);

  // Hooks set by the owner: the study log, the pronunciation player.
  std::function<bool(const QString& startTime, const QString& result)> appendStudyLog;
  // Plays the recording of a word (accent 1 American, 2 British); false
  // when it has none.
  std::function<bool(const QString& word, int accent)> playPronunciation;
  std::function<bool()> pronunciationPlaying;
  std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
  // Looks a selected text up (the dictionary's selection look-up).
  std::function<void(const QString& text)> lookUpSelection;

  // A new test: its tables, its start time ("%4d%02d%02d%02d%02d%02d"); the
  // review flag is cleared and the tree rebuilt. Shows question 1.
  void Start(const TestTables& tables, const QString& startTime);

  // A tree click, or a move: shows question N (its answer page in review).
  void ShowQuestion(int number);
  // The shown page is there: its option marks are swapped in.
  void OnPageShown();
  // The page links. Each argument is checked before it is acted on: an
  // option number 1 to 4 of the shown question while answering, the sound
  // text of a question of this test. False when refused.
  bool Answer(const QString& argument);
  bool PlayAudio(const QString& argument);

  // The pupil released the mouse over the page with this text selected:
  // looked up while the answers are shown (never while answering).
  void OnSelectionMade(const QString& selection);

  void Submit();  // 交卷
  void Redo();    // 重做
  void OnTimer(int id);

  const TestTables& tables() const { return tables_; }
  int questionCount() const { return tables_.questionCount; }
  int currentQuestion() const { return current_; }
  bool review() const { return review_; }
  const QString& startTime() const { return startTime_; }
  const QString& resultText() const { return result_; }

 private:
  void Play(const QString& text);
  int NextUnanswered(int after) const;

  const AppPaths& paths_;
  TextChannel& channel_;
  TimerHost& timers_;
  TestView& view_;
  TestTables tables_;
  QString startTime_;
  QString result_;
  int current_ = 0;
  bool review_ = false;
  QString soundText_;  // what the sound timers play
};

}  // namespace qm
