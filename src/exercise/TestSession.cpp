/*
 * Holds a generated test's tables and runs one sitting of it against a TestView: showing question
 * pages, recording the pupil's options, marking them on the page, submitting and scoring, and
 * redoing the wrong ones. Start must come first; it copies the tables and shows question 1. The
 * session works in two states, answering and review (after Submit, until Redo), and the state
 * decides which page of a pair is shown and how options are marked. A question's sound plays in
 * sequence: a delay, the first playback, a settle wait, a poll until the player stops, then a
 * second playback.
 */
#include "exercise/TestSession.h"

#include "app/AppPaths.h"
#include "exercise/ExercisePages.h"
#include "platform/TextChannel.h"
#include "platform/TimerHost.h"

namespace qm {

QString TestResultText(int count, int right, qint64 elapsedSeconds) {
  // The score is truncated by integer division, and an empty test scores 0: 7 right of 9 gives 700
  // / 9 = 77.
  const int score = count > 0 ? right * 100 / count : 0;
  // A negative elapsed time is shown as 0; 125 seconds shows as 2分5秒.
  const qint64 seconds = qMax<qint64>(0, elapsedSeconds);
  return QStringLiteral("【测试】共%1题，对%2题，得%3分，用时:%4分%5秒。")
      .arg(count)
      .arg(right)
      .arg(score)
      .arg(seconds / 60)
      .arg(seconds % 60);
}

TestSession::TestSession(const AppPaths& paths, TextChannel& channel, TimerHost& timers, TestView& view)
    : paths_(paths), channel_(channel), timers_(timers), view_(view) {
  tables_.Reset();
}

void TestSession::Start(const TestTables& tables, const QString& startTime) {
  tables_ = tables;
  startTime_ = startTime;
  result_.clear();
  review_ = false;
  current_ = 0;
  view_.SetQuestionItems(tables_.questionCount);
  if (tables_.questionCount > 0) ShowQuestion(1);
}

void TestSession::ShowQuestion(int number) {
  if (number < 1 || number > tables_.questionCount) return;
  view_.SelectItem(number);
  current_ = number;
  bool numbered = false;
  const int page = tables_.pageNumbers[number - 1].toInt(&numbered);
  // A page number that does not parse falls back to the question number: "7" for question 3 opens
  // page 7, and an empty entry opens page 3.
  const QString path = TestPagePath(paths_, numbered ? page : number, review_);
  const QString sound = tables_.soundTexts[number - 1];
  timers_.stop(kTimerTestSoundSettle);
  timers_.stop(kTimerTestSoundPoll);
  if (!sound.isEmpty()) {
    soundText_ = sound;
    // The sound starts 100 ms after the page is asked for; a question without sound stops any
    // pending delay, so the previous question's sound does not play.
    timers_.start(kTimerTestSoundDelay, 100);
  } else {
    timers_.stop(kTimerTestSoundDelay);
  }
  view_.ShowPage(path);
}

void TestSession::OnPageShown() {
  if (current_ < 1 || current_ > tables_.questionCount) return;
  // Options outside 1 to 4, and empty entries, give no value, so an unanswered question gets no
  // mark.
  const auto option = [](const QString& text) { return LinkNumber(text.trimmed(), 1, 4); };
  const auto correct = option(tables_.correctOptions[current_ - 1]);
  const auto pupil = option(tables_.pupilOptions[current_ - 1]);
  const auto swap = [this](int n, const QString& path) { view_.RunScript(SwapImageScript(QString::number(n), path)); };
  if (review_) {
    if (correct) swap(*correct, GreenMarker(*correct));
    // In review the right option is marked green, and the pupil's option red only when it differs
    // from the right one.
    if (pupil && pupil != correct) swap(*pupil, RedMarker(*pupil));
  } else if (pupil) {
    swap(*pupil, GreenMarker(*pupil));
  }
}

int TestSession::NextUnanswered(int after) const {
  for (int n = after + 1; n <= tables_.questionCount; ++n)
    if (tables_.pupilOptions[n - 1].isEmpty()) return n;
  // Wraps around to the start, so with 5 questions, after 3, and only question 2 open, this
  // returns 2; it returns 0 when every question is answered.
  for (int n = 1; n <= qMin(after, tables_.questionCount); ++n)
    if (tables_.pupilOptions[n - 1].isEmpty()) return n;
  return 0;
}

bool TestSession::Answer(const QString& argument) {
  // The answer pages have no option links: a click in review is no answer.
  if (review_ || current_ < 1 || current_ > tables_.questionCount) return false;
  const auto option = LinkNumber(argument.trimmed(), 1, 4);
  if (!option) return false;
  tables_.pupilOptions[current_ - 1] = QString::number(*option);
  view_.SetItemImage(current_, kItemAnswered);
  if (const int next = NextUnanswered(current_)) {
    ShowQuestion(next);
  } else {
    // No new page loads after the last open question is answered, so the mark is set on the
    // current page here.
    OnPageShown();
    channel_.ShowNotice(3, QStringLiteral("您已经完成测试，确认无误后可以自己交卷。"), 5);
  }
  return true;
}

bool TestSession::PlayAudio(const QString& argument) {
  const QString text = argument.trimmed();
  if (text.isEmpty()) return false;
  for (int n = 0; n < tables_.questionCount; ++n) {
    // Plays only a text that some question carries as its sound, so a page link cannot play an
    // arbitrary word.
    if (tables_.soundTexts[n] == text) {
      Play(text);
      return true;
    }
  }
  return false;
}

void TestSession::Play(const QString& text) {
  timers_.stop(kTimerTestSoundSettle);
  timers_.stop(kTimerTestSoundPoll);
  soundText_ = text;
  // The settle wait starts only when the first playback began; the 1 and 2 passed as the second
  // argument are the two playbacks' variants.
  if (playPronunciation && playPronunciation(text, 1)) timers_.start(kTimerTestSoundSettle, 500);
}

void TestSession::OnTimer(int id) {
  switch (id) {
    case kTimerTestSoundDelay:
      timers_.stop(id);
      Play(soundText_);
      break;
    case kTimerTestSoundSettle:
      timers_.stop(id);
      timers_.start(kTimerTestSoundPoll, 100);
      break;
    case kTimerTestSoundPoll:
      // Polls every 100 ms while the player is still playing; the second playback starts once it
      // has stopped.
      if (pronunciationPlaying && pronunciationPlaying()) break;
      timers_.stop(id);
      if (playPronunciation) playPronunciation(soundText_, 2);
      break;
    default: break;
  }
}

void TestSession::OnSelectionMade(const QString& selection) {
  const QString text = selection.trimmed();
  if (!review_ || text.isEmpty() || !lookUpSelection) return;
  lookUpSelection(text);
}

void TestSession::Submit() {
  const int count = tables_.questionCount;
  if (count == 0) return;
  // Unanswered questions need the pupil's confirmation; when it is refused, nothing is marked.
  if (const int open = NextUnanswered(0)) {
    view_.SelectItem(open);
    channel_.ShowNotice(1, QStringLiteral("您的考题还没有完成！"), 5);
    if (!view_.Confirm(QStringLiteral("您确定要交卷吗！"))) return;
  }
  review_ = true;
  int right = 0;
  for (int n = 1; n <= count; ++n) {
    // An unanswered question holds an empty option, which never equals a correct option, so it
    // counts as wrong.
    const bool ok = tables_.pupilOptions[n - 1] == tables_.correctOptions[n - 1];
    right += ok ? 1 : 0;
    view_.SetItemImage(n, ok ? kItemRight : kItemWrong);
  }
  if (!startTime_.isEmpty()) {
    const QDateTime start = QDateTime::fromString(startTime_, QStringLiteral("yyyyMMddHHmmss"));
    // A start time that does not parse gives an elapsed time of 0 rather than failing.
    const qint64 elapsed = start.isValid() ? start.secsTo(now()) : 0;
    result_ = TestResultText(count, right, elapsed);
    if (appendStudyLog) appendStudyLog(startTime_, result_);
    channel_.ShowNotice(3, result_, 10);
    // A second submission marks again but records nothing.
    startTime_.clear();
  }
  ShowQuestion(current_ >= 1 ? current_ : 1);
}

void TestSession::Redo() {
  if (!review_) return;
  const int count = tables_.questionCount;
  int firstWrong = 0;
  for (int n = 1; n <= count && firstWrong == 0; ++n)
    if (tables_.pupilOptions[n - 1].trimmed() != tables_.correctOptions[n - 1].trimmed()) firstWrong = n;
  if (firstWrong == 0) {
    channel_.ShowNotice(3, QStringLiteral("您没有错题！"), 3);
    return;
  }
  // Right questions are removed from the tree but keep their options in the table, so
  // NextUnanswered skips them and a new Submit counts them right again.
  for (int n = 1; n <= count; ++n) {
    if (tables_.pupilOptions[n - 1].trimmed() != tables_.correctOptions[n - 1].trimmed()) {
      view_.SetItemImage(n, kItemUnanswered);
      tables_.pupilOptions[n - 1].clear();
    } else {
      view_.RemoveItem(n);
    }
  }
  review_ = false;
  ShowQuestion(firstWrong);
}

}  // namespace qm
