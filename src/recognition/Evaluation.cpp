/*
 * Turns recogniser results and practice runs into scores, result lines and study-log summaries,
 * using plain functions with no shared state. The per-mode counter recognitionAttempts is owned by
 * the caller and passed by reference. A PracticeRun is opened by Start and closed by
 * FinishPracticeRun, which fills in the end time and summary before WritePracticeSummary stores
 * them.
 */
#include "recognition/Evaluation.h"

#include <algorithm>
#include <vector>

#include "recognition/RecognizerOutput.h"

using namespace Qt::StringLiterals;

namespace qm {

QString ScorePronunciation(const QStringList& expected, const QStringList& recognized) {
  if (expected.isEmpty() || recognized.isEmpty()) return u"0"_s;
  // Edit distance between the two sequences, one row at a time.
  const qsizetype n = expected.size();
  const qsizetype m = recognized.size();
  std::vector<qsizetype> previous(m + 1), current(m + 1);
  // Row 0 is the cost of inserting the first j recognized phonemes.
  for (qsizetype j = 0; j <= m; ++j) previous[j] = j;
  for (qsizetype i = 1; i <= n; ++i) {
    current[0] = i;
    for (qsizetype j = 1; j <= m; ++j) {
      const qsizetype substitution = previous[j - 1] + (expected[i - 1] == recognized[j - 1] ? 0 : 1);
      current[j] = std::min({substitution, previous[j] + 1, current[j - 1] + 1});
    }
    // After the swap, previous holds the finished row, so previous[m] is the full distance once
    // the loop ends.
    std::swap(previous, current);
  }
  // Many insertions can push the distance above n; the clamp then gives "0".
  const qsizetype matched = std::max<qsizetype>(0, n - previous[m]);
  return QString::number(matched * 100 / n);
}

int MatchTarget(const QString& hypothesisLine, const QStringList& normalizedTargets) {
  const QString word = TakeFirstHypothesisWord(hypothesisLine);
  // Gives −1 when the word is in no target. A line without the marker gives an empty word, which
  // matches only an empty target.
  return int(normalizedTargets.indexOf(word));
}

WordReadingResult JudgeWordReading(const SpokenJudgement& judgement) {
  if (!judgement.score) return {u"Scores : 不计分"_s, 0};
  return {u"Scores : %1分"_s.arg(*judgement.score), *judgement.score};
}

QString SentenceReadingLine(const QString& score) {
  // "0" is what ScorePronunciation returns for nothing matched, so it is shown as the low-score
  // wording rather than as 0.
  return score == u"0"_s ? u"朗读得分 : 低分"_s : u"朗读得分 : "_s + score + u"分"_s;
}

bool CountUnusableWordReading(int& recognitionAttempts) {
  // The counts go 0→1, 1→2, then 2→0 with true, so only the third unusable attempt in a row
  // reports true.
  const bool third = recognitionAttempts >= 2;
  recognitionAttempts = third ? 0 : recognitionAttempts + 1;
  return third;
}

GameJudgement JudgeGameAnswer(int index, const QStringList& rawTargets, const QString& answer,
                              int& recognitionAttempts) {
  GameJudgement judgement;
  // A target that is not offered counts as a try but never closes the question on its own.
  if (index < 0 || index >= rawTargets.size()) {
    ++recognitionAttempts;
    return judgement;
  }
  if (rawTargets[index] == answer) {
    judgement.answer = GameAnswer::Right;
    judgement.closeQuestion = true;
    return judgement;
  }
  judgement.answer = GameAnswer::Wrong;
  judgement.shownAnswer = rawTargets[index];
  // This is checked before the increment, so the first two wrong tries (0 and 1) keep the question
  // open and the third (2) closes it.
  judgement.closeQuestion = recognitionAttempts >= 2;
  ++recognitionAttempts;
  return judgement;
}

QString RecognizedSentenceLine(int index, const QStringList& rawTargets) {
  if (index < 0 || index >= rawTargets.size()) return {};
  return u"%1. "_s.arg(index + 1) + rawTargets[index];
}

namespace {

QDateTime PracticeMoment(const QString& text) {
  // A malformed key gives an invalid QDateTime, which makes ElapsedText empty.
  QDateTime moment = QDateTime::fromString(text, u"yyyyMMddHHmmss"_s);
  moment.setTimeSpec(Qt::LocalTime);
  return moment;
}

}  // namespace

QString ElapsedText(const QString& practiceStartTime, const QString& practiceEndTime) {
  const QDateTime start = PracticeMoment(practiceStartTime);
  const QDateTime end = PracticeMoment(practiceEndTime);
  if (!start.isValid() || !end.isValid() || end <= start) return {};
  const qint64 seconds = start.secsTo(end);
  // Example: 80 seconds gives "1分20秒".
  return u"%1分%2秒"_s.arg(seconds / 60).arg(seconds % 60);
}

void PracticeRun::Start(const QDateTime& now) {
  PracticeStartTime = StudyLogKey(now);
  PracticeEndTime.clear();
  ReadingScoreTotal = 0;
  HintCount = 0;
  PracticeSummary.clear();
  WordScores.clear();
}

QString WordReadingSummary(int words, const PracticeRun& run) {
  // Example: 4 words totalling 285 give 71, truncated.
  const int average = words > 0 ? run.ReadingScoreTotal / words : 0;
  return u"【朗读】共%1题，得分:%2分，"_s.arg(words).arg(average) + u"用时:"_s +
         ElapsedText(run.PracticeStartTime, run.PracticeEndTime) + u"。"_s;
}

QString GameSummary(const QString& game, int questions, const PracticeRun& run) {
  const int asked = questions + run.HintCount;
  // Example: 5 questions and 1 hint give 500/6 = 83.
  const int score = asked > 0 ? questions * 100 / asked : 0;
  return u"【%1】共%2题，得%3分，"_s.arg(game).arg(questions).arg(score) + u"用时:"_s +
         ElapsedText(run.PracticeStartTime, run.PracticeEndTime) + u"。"_s;
}

bool WritePracticeSummary(PracticeRun& run, UserStores& stores) {
  const bool written = stores.AppendStudyLog(run.PracticeStartTime, run.PracticeSummary, run.WordScores);
  // This clears even when the write failed, so a failed run is never written twice.
  run.PracticeStartTime.clear();
  run.WordScores.clear();
  return written;
}

bool FinishPracticeRun(PracticeRun& run, int items, const QDateTime& now,
                       const std::function<QString(const PracticeRun&)>& makeSummary, UserStores& stores) {
  // An empty start time means the run was never started or was already written.
  if (run.PracticeStartTime.size() < 2 || items < 1) return false;
  // The end time must be set before makeSummary runs, because the summaries call ElapsedText on
  // it.
  run.PracticeEndTime = StudyLogKey(now);
  run.PracticeSummary = makeSummary ? makeSummary(run) : QString();
  return WritePracticeSummary(run, stores);
}

}  // namespace qm
