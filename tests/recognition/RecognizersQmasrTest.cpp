// The recognisers as the program runs them: the real qmasr started by the
// process side on files the writers wrote, driven by the listening cycle on
// real timers, fed espeak-ng recordings through QM_AUDIO_INPUT.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

#include "QtPrinters.h"
#include "SpokenWav.h"
#include "Waits.h"
#include "app/AppPaths.h"
#include "app/CZAZedIzApp.h"
#include "audio/WavFile.h"
#include "lexicon/Lexicon.h"
#include "platform/ProcessRegistry.h"
#include "platform/TimerHost.h"
#include "recognition/Evaluation.h"
#include "recognition/ListeningCycle.h"
#include "recognition/RecognizerOutput.h"
#include "recognition/Recognizers.h"
#include "recognition/SpokenJudgement.h"
#include "recognition/VocabularyWriter.h"

using namespace Qt::StringLiterals;
using qm::test::WriteSpokenWav;

namespace qm {
namespace {

// Silent WAVs are 16-bit mono at this rate, so each second takes 32000 bytes of samples; two
// seconds take 64000.
constexpr int kRate = 16000;
// Timer ids handed to ListeningCycle as {kReady, kPoll}. The host's callback forwards whichever id
// fires to OnTimer.
constexpr int kReady = 66;
constexpr int kPoll = 67;

// Writes the header from WavHeader for one channel and the data size, then that many zero bytes.
// It returns false if the file cannot be opened or a write failed.
bool WriteSilentWav(const QString& path, int seconds) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  const QByteArray samples(seconds * kRate * 2, '\0');
  file.write(WavHeader(kRate, 1, quint32(samples.size())));
  file.write(samples);
  return file.error() == QFileDevice::NoError;
}

// Children of this test whose program is qmasr.
int RunningRecognizerChildren() {
  int count = 0;
  const QString parent = QString::number(getpid());
  for (const QString& entry : QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile stat(u"/proc/"_s + entry + u"/stat"_s);
    if (!stat.open(QIODevice::ReadOnly)) continue;
    const QString text = QString::fromUtf8(stat.readAll());
    // The stat text is "pid (name) state ppid …". The name may itself hold spaces or ')', so the
    // fields are split after the last ')': fields[0] is the state and fields[1] the parent pid.
    // Zombies ("Z") are not counted, so a child that has ended is not reported as running.
    const qsizetype close = text.lastIndexOf(u')');
    if (close < 0 || !text.mid(text.indexOf(u'(') + 1).startsWith(u"qmasr)"_s)) continue;
    const QStringList fields = text.mid(close + 2).split(u' ');
    if (fields.size() > 1 && fields[0] != u"Z"_s && fields[1] == parent) ++count;
  }
  return count;
}

// The program's files in a fresh folder: the model and the phoneme
// dictionary of the built program, the writers' files written here, the
// pronunciations from the built program's lexicon.
class RecognizersQmasrTest : public testing::Test {
 protected:
  // The built qmasr, model and phoneme dictionary are used where they lie. The writers' four files
  // go into a fresh Tools folder whose path holds a space and non-ASCII characters. files_ follows
  // RecognizerFiles' order, as the explicit construction in AMissingModelStopsTheCycle shows:
  // program, model, language model, dictionary, grammar, phoneme dictionary, words.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    const QString built = QStringLiteral(QM_PROGRAM_DIR "/AppData/Tools/");
    const QString tools = dir_.filePath(u"程序 folder/AppData/Tools/"_s);
    ASSERT_TRUE(QDir().mkpath(tools));
    files_ = {built + u"qmasr"_s,         built + u"model"_s,         tools + u"qmsoft.lm"_s,
              tools + u"qmsoft.dict"_s,   tools + u"JsgfFile.data"_s, built + u"PhonemesDictFile.data"_s,
              tools + u"qmsoft.words"_s};
    ASSERT_TRUE(QFileInfo(files_.program).isExecutable()) << files_.program.toStdString();
    // The third argument is a predicate that answers false for every path.
    app_.paths = PathsForProgramFolder(QStringLiteral(QM_PROGRAM_DIR), dir_.filePath(u"out"_s),
                                       [](const QString&) { return false; });
    lexicon_ = std::make_unique<Lexicon>(app_);
    // The lookup lambda dereferences lexicon_, which is created on the line before.
    writer_ = std::make_unique<VocabularyWriter>(
        VocabularyWriter::Files{files_.languageModel, files_.dictionary, files_.grammar, files_.words},
        [this](const QString& word) { return lexicon_->LookupPhonemes(word); });
    // registry_ is declared before recognizers_, so it outlives it. Destroying Recognizers, as
    // StoppingLeavesNoRecognizerBehind does, therefore happens while the registry still exists.
    recognizers_ = std::make_unique<Recognizers>(registry_, files_);
  }

  // The variable is cleared so that a later test does not inherit this test's recording.
  void TearDown() override {
    if (recognizers_) recognizers_->StopRecognizers();
    qunsetenv("QM_AUDIO_INPUT");
  }

  // Runs the cycle until the first attempt, unusable report or stop.
  void RunCycle(const QString& wav, ListeningCycle::Options options) {
    // The "file:" form points the recognisers' audio input at the given WAV.
    qputenv("QM_AUDIO_INPUT", (u"file:"_s + wav).toUtf8());
    bool done = false;
    ListeningCycle::Handlers handlers;
    handlers.attempt = [&](const QString& output) {
      attempt_ = output;
      done = true;
    };
    handlers.unusable = [&] {
      ++unusable_;
      done = true;
    };
    handlers.recognizerStopped = [&] { done = true; };
    // The timer host is built before the cycle it calls into, so its callback goes through this
    // pointer. Timers fire only inside processEvents below, after the pointer is set.
    ListeningCycle* cycle = nullptr;
    QtTimerHost timers([&](int id) { cycle->OnTimer(id); });
    ListeningCycle listening(timers, *recognizers_, app_.TaskIdle, {kReady, kPoll}, options, std::move(handlers));
    cycle = &listening;
    listening.Prepare();
    // Events are pumped in 50 ms slices until a handler sets done or three times the shared
    // real-component wait has passed.
    QDeadlineTimer deadline(3 * test::kRealComponentWaitMs);
    while (!done && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    listening.Stop();
    // The recogniser's text is kept after Stop so that failing checks can print it.
    output_ = recognizers_->VocabularyOutput.text();
  }

  QTemporaryDir dir_;
  RecognizerFiles files_;
  CZAZedIzApp app_;
  std::unique_ptr<Lexicon> lexicon_;
  std::unique_ptr<VocabularyWriter> writer_;
  ProcessRegistry registry_;
  std::unique_ptr<Recognizers> recognizers_;
  QString attempt_;
  QString output_;
  int unusable_ = 0;
};

TEST_F(RecognizersQmasrTest, TheSpokenWordIsMatchedAmongTen) {
  const QStringList words{u"apple"_s,  u"banana"_s, u"orange"_s, u"school"_s, u"teacher"_s,
                          u"window"_s, u"yellow"_s, u"rabbit"_s, u"garden"_s, u"morning"_s};
  ASSERT_TRUE(writer_->WriteWordVocabulary(words));
  const QString wav = dir_.filePath(u"单词 teacher.wav"_s);
  ASSERT_TRUE(WriteSpokenWav(wav, u"teacher"_s));
  RunCycle(wav, {});
  ASSERT_FALSE(attempt_.isEmpty()) << output_.toStdString();
  // MatchTarget compares the parsed line with NormalizedTargets. "teacher" sits at index 4 of the
  // list written above.
  const int index = MatchTarget(ParseRecognizerOutput(attempt_), writer_->NormalizedTargets);
  EXPECT_EQ(index, 4) << attempt_.toStdString();
}

TEST_F(RecognizersQmasrTest, ASentenceWithDigitsIsMatchedAmongTen) {
  writer_->SentenceList = {u"Where are you going?"_s,  u"How are you?"_s,      u"Nice to meet you."_s,
                           u"I am 7 years old."_s,      u"This is my book."_s,  u"I like apples."_s,
                           u"What is your name?"_s,     u"I have 2 cats."_s,    u"Good morning, teacher."_s,
                           u"Open the window, please."_s};
  writer_->SentenceIndex = 0;
  ASSERT_TRUE(writer_->WriteSentenceVocabulary());
  const QString wav = dir_.filePath(u"sentence.wav"_s);
  ASSERT_TRUE(WriteSpokenWav(wav, u"I am 7 years old."_s));
  RunCycle(wav, {});
  ASSERT_FALSE(attempt_.isEmpty()) << output_.toStdString();
  const int index = MatchTarget(ParseRecognizerOutput(attempt_), writer_->NormalizedTargets);
  ASSERT_GE(index, 0) << attempt_.toStdString();
  EXPECT_EQ(writer_->RawTargets[index], u"I am 7 years old."_s);
}

// Word reading: the word's own vocabulary; the hit line says how each of
// its sounds was said, and only the one listener runs.
TEST_F(RecognizersQmasrTest, TheReadWordIsJudgedOnItsHitLine) {
  // The single target is written as a one-entry sentence vocabulary, which is why SentenceIndex is
  // set to 0.
  writer_->SetSingleTarget(u"apple"_s);
  writer_->SentenceIndex = 0;
  ASSERT_TRUE(writer_->WriteSentenceVocabulary());
  const QString wav = dir_.filePath(u"apple.wav"_s);
  ASSERT_TRUE(WriteSpokenWav(wav, u"apple"_s));
  RunCycle(wav, {.scorePronunciation = true, .wordReading = true});
  ASSERT_FALSE(attempt_.isEmpty()) << output_.toStdString();
  // In word reading only one recogniser process is registered.
  EXPECT_EQ(registry_.runningCount(), 1);
  const QString line = ParseRecognizerOutput(attempt_);
  const SpokenJudgement judgement = ParseSpokenJudgement(line);
  ASSERT_TRUE(judgement.score.has_value()) << line.toStdString();
  ASSERT_EQ(judgement.words.size(), 1) << line.toStdString();
  EXPECT_EQ(judgement.words[0].text, u"apple"_s);
  QStringList phones;
  for (const JudgedPhone& phone : judgement.words[0].phones) phones.append(phone.text);
  EXPECT_EQ(phones, (QStringList{u"ae"_s, u"p"_s, u"ah"_s, u"l"_s})) << line.toStdString();
}

// Another word than the one offered is refused: an unusable attempt, never
// a hit to be scored.
TEST_F(RecognizersQmasrTest, AWordNotOfferedIsRefused) {
  writer_->SetSingleTarget(u"apple"_s);
  writer_->SentenceIndex = 0;
  ASSERT_TRUE(writer_->WriteSentenceVocabulary());
  const QString wav = dir_.filePath(u"window.wav"_s);
  ASSERT_TRUE(WriteSpokenWav(wav, u"window"_s));
  RunCycle(wav, {.scorePronunciation = true, .wordReading = true});
  EXPECT_TRUE(attempt_.isEmpty()) << attempt_.toStdString();
  EXPECT_EQ(unusable_, 1) << output_.toStdString();
}

TEST_F(RecognizersQmasrTest, SilenceIsUnusableAndListeningGoesOn) {
  ASSERT_TRUE(writer_->WriteWordVocabulary({u"apple"_s, u"banana"_s}));
  const QString wav = dir_.filePath(u"silence.wav"_s);
  ASSERT_TRUE(WriteSilentWav(wav, 2));
  RunCycle(wav, {});
  EXPECT_EQ(unusable_, 1) << output_.toStdString();
  EXPECT_TRUE(attempt_.isEmpty());
  // An unusable attempt leaves the vocabulary recogniser running.
  EXPECT_TRUE(recognizers_->VocabularyListening());
}

// Without the words the judging listener cannot start; the cycle stops
// instead of waiting for ever.
TEST_F(RecognizersQmasrTest, AMissingWordsFileStopsTheJudgingCycle) {
  ASSERT_TRUE(writer_->WriteWordVocabulary({u"apple"_s, u"banana"_s}));
  const QString wav = dir_.filePath(u"apple.wav"_s);
  ASSERT_TRUE(WriteSpokenWav(wav, u"apple"_s));
  // The words file is removed after the vocabulary is written, so only the scoring recogniser
  // lacks its input.
  QFile::remove(files_.words);
  RunCycle(wav, {.scorePronunciation = true});
  EXPECT_TRUE(attempt_.isEmpty());
  EXPECT_TRUE(output_.contains(u"ERROR:"_s)) << output_.toStdString();
  EXPECT_FALSE(recognizers_->VocabularyListening());
}

TEST_F(RecognizersQmasrTest, AMissingModelStopsTheCycle) {
  // The model path names a folder that does not exist; every other file is the working one.
  recognizers_ = std::make_unique<Recognizers>(
      registry_, RecognizerFiles{files_.program, dir_.filePath(u"no model"_s), files_.languageModel,
                                 files_.dictionary, files_.grammar, files_.phonemeDictionary, files_.words});
  ASSERT_TRUE(writer_->WriteWordVocabulary({u"apple"_s}));
  const QString wav = dir_.filePath(u"silence.wav"_s);
  ASSERT_TRUE(WriteSilentWav(wav, 1));
  RunCycle(wav, {});
  EXPECT_TRUE(attempt_.isEmpty());
  EXPECT_TRUE(output_.contains(u"ERROR:"_s)) << output_.toStdString();
  EXPECT_FALSE(recognizers_->VocabularyListening());
}

TEST_F(RecognizersQmasrTest, StoppingLeavesNoRecognizerBehind) {
  ASSERT_TRUE(writer_->WriteWordVocabulary({u"apple"_s}));
  ASSERT_TRUE(writer_->WritePhonemeGrammar(u"apple"_s));
  const QString wav = dir_.filePath(u"silence.wav"_s);
  ASSERT_TRUE(WriteSilentWav(wav, 1));
  qputenv("QM_AUDIO_INPUT", (u"file:"_s + wav).toUtf8());
  // With both vocabularies written, both kinds of recogniser start and two qmasr children exist.
  recognizers_->StartRecognizer();
  recognizers_->StartPhonemeRecognizer();
  EXPECT_EQ(RunningRecognizerChildren(), 2);
  recognizers_->StartRecognizer();  // ends both old ones
  EXPECT_EQ(RunningRecognizerChildren(), 1);
  recognizers_->StopRecognizers();
  EXPECT_EQ(RunningRecognizerChildren(), 0);
  recognizers_->StartRecognizer();
  // Destroying Recognizers ends its child without an explicit StopRecognizers.
  recognizers_.reset();  // the mode's end
  EXPECT_EQ(RunningRecognizerChildren(), 0);
}

}  // namespace
}  // namespace qm
