#pragma once
// What an attempt was worth: which offered target was said, the result
// lines of each listening practice and the summary of a practice run for the
// study log. How well it was said comes from the recogniser itself, on the
// hit line (SpokenJudgement.h).

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

#include "lexicon/UserStores.h"
#include "recognition/SpokenJudgement.h"

namespace qm {

// The share of the expected phonemes a phoneme line holds, on an alignment of
// the two sequences: a phoneme dropped, inserted or said as another costs one
// position each. "0" when either list is empty or nothing matched. No
// practice scores with it any more (the recogniser's judgement does); the
// recognition bench still measures the phoneme listener with it.
QString ScorePronunciation(const QStringList& expected, const QStringList& recognized);

// The index of the normalised target equal to the first entry of the
// hypothesis line, −1 when none is.
int MatchTarget(const QString& hypothesisLine, const QStringList& normalizedTargets);

// What the pupil is told about an attempt (kind 1 notices, 3 seconds,
// unless a mode says otherwise).
inline const QString kNoticeInaccurate = QStringLiteral("朗读不准确");      // not the answer / not a target
inline const QString kNoticeUnrecognized = QStringLiteral("无法识别");      // nothing usable heard
inline const QString kNoticeRecognitionFailed = QStringLiteral("识别失败");  // a sentence not in the lesson
inline const QString kWordReadingFailedLine = QStringLiteral("识别失败\n");  // word reading's result box
inline const QString kNoticeReadingFinished = QStringLiteral("已经完成朗读练习");  // kind 3
inline const QString kNoticeGameOver = QStringLiteral("游戏结束");                 // kind 3, 5 seconds

// Word reading: "Scores : 75分" adding 75 for a judged attempt, or
// "Scores : 不计分" adding nothing for a hit the recogniser did not judge
// (skipped, or the third unusable attempt). Counting such a word as 60 would
// reward a word never said: the recogniser refuses every other sound, so an
// unjudged hit says nothing about the pupil's reading.
struct WordReadingResult {
  QString line;
  int points = 0;
};
WordReadingResult JudgeWordReading(const SpokenJudgement& judgement);

// Sentence interpretation and dialogue: "朗读得分 : 75分" or "朗读得分 : 低分".
QString SentenceReadingLine(const QString& score);

// Counts an unusable attempt at word reading. True on the third in a row:
// the count starts over and the practice moves on to the next word.
bool CountUnusableWordReading(int& recognitionAttempts);
// What the vocabulary output is given on the third unusable attempt (and by
// the skip command), so that the next poll takes the word as finished.
inline constexpr char kSkipAttemptText[] = "xxxxxyouarewelcome";

// Word games: what the pupil's answer was.
enum class GameAnswer {
  NotATarget,  // "朗读不准确", counts as a wrong try
  Wrong,       // another offered word: shown in the answer area, "朗读不准确"
  Right,       // the question is answered
};
struct GameJudgement {
  GameAnswer answer = GameAnswer::NotATarget;
  QString shownAnswer;         // the offered word said, for a wrong one
  bool closeQuestion = false;  // right, or the third wrong try
};
// Judges target index k (−1: none) against the question's answer, counting
// wrong tries in recognitionAttempts.
GameJudgement JudgeGameAnswer(int index, const QStringList& rawTargets, const QString& answer,
                              int& recognitionAttempts);

// Random sentence reading: "3. The sentence said" for target index 2.
QString RecognizedSentenceLine(int index, const QStringList& rawTargets);

// "0分20秒" for the whole seconds between the two moments; empty unless the
// end is later than the start.
QString ElapsedText(const QString& practiceStartTime, const QString& practiceEndTime);

// One listening practice run, from its start to its summary.
struct PracticeRun {
  QString PracticeStartTime;
  QString PracticeEndTime;
  int ReadingScoreTotal = 0;
  int HintCount = 0;
  QString PracticeSummary;
  // Each judged word of the run, in the order read; kept in the study log
  // beside the summary.
  QList<WordScore> WordScores;

  // A new run: the start taken now (as the study log keys it), the totals at 0.
  void Start(const QDateTime& now);
};

// "【朗读】共4题，得分:71分，用时:0分20秒。" (the average of the run's scores).
QString WordReadingSummary(int words, const PracticeRun& run);
// "【填词】共5题，得83分，用时:…。" for game "填词" or "口译" (hints lower the score).
QString GameSummary(const QString& game, int questions, const PracticeRun& run);

// Ends a run normally: takes the end time, builds the summary with
// makeSummary and writes it to the study log — only when the run was started
// and had at least one item. The start time is cleared after the write.
// False when nothing was written.
bool FinishPracticeRun(PracticeRun& run, int items, const QDateTime& now,
                       const std::function<QString(const PracticeRun&)>& makeSummary, UserStores& stores);

// Writes (start time, summary) and the run's word scores to the study log,
// then clears the start time and the word scores.
bool WritePracticeSummary(PracticeRun& run, UserStores& stores);

}  // namespace qm
