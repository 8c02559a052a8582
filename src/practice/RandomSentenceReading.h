#pragma once
// Random sentence reading (随机朗读): ten sentences of the lesson, spread
// over it, are offered in the sentence box; the pupil reads any one aloud,
// the recogniser says which and how well each word was said (shown in the
// result box, the wrong sounds marked), and it is played from the lesson as
// often as "播放" asks. Then the next ten are offered, from the sentence
// after it. The page's 示范 plays the sentence read from the lesson again.
//
// Timers (on the pane's host): 166 waits for the vocabulary worker and
// starts the recogniser, 167 polls it, 168 watches the sentence play.
// User-interface thread only.

#include <QString>
#include <QStringList>

#include <memory>

namespace qm {

class CZAZedIzApp;
class CommandRouter;
class FrameServices;
class ListeningCycle;
class Recognizers;
class SentencePane;
class VocabularyWriter;

inline constexpr int kCmdRandomReading = 32918;     // "随机朗读"
inline constexpr int kCmdSentenceRepeats = 32908;   // "播放" combo: "1次" … "10次"

inline constexpr int kTimerRandomReady = 166;
inline constexpr int kTimerRandomPoll = 167;
inline constexpr int kTimerRandomPlay = 168;

inline constexpr int kPracticeRandomReading = 41;

// The sentences offered from index start: the one there, then every
// (n ÷ 9)-th after it round the list, each once (letter case ignored), at
// most ten. With fewer than nine sentences only the one at start.
QStringList OfferedSentences(const QStringList& sentences, int start);

class RandomSentenceReading {
 public:
  RandomSentenceReading(CZAZedIzApp& app, SentencePane& pane, FrameServices& frame, Recognizers& recognizers,
                        VocabularyWriter& writer);
  ~RandomSentenceReading();

  void Register(CommandRouter& router);
  // True when the id was one of its timers.
  bool OnTimer(int id);

  void Toggle();
  void SetRepeats(const QString& item);
  // 示范: the sentence last read, once more from the lesson; listening
  // starts again after it, on the same offer, so the lesson's voice is never
  // taken for the pupil's.
  void PlayModel();

  int readingStart() const { return readingStart_; }
  int playCount() const { return playCount_; }

 private:
  void Offer();
  void OnAttempt(const QString& output);
  void ListenAgain();
  void PlayPoll();  // 168
  void Stop();

  CZAZedIzApp& app_;
  SentencePane& pane_;
  FrameServices& frame_;
  Recognizers& recognizers_;
  VocabularyWriter& writer_;
  std::unique_ptr<ListeningCycle> cycle_;

  int readingStart_ = 0;
  int found_ = -1;
  int playCount_ = 0;
  qint64 sentenceStart_ = 0;
  qint64 sentenceEnd_ = 0;
};

}  // namespace qm
