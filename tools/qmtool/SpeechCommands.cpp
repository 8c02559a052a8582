#include "SpeechCommands.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

#include "Console.h"
#include "app/CZAZedIzApp.h"
#include "app/ProgramFolder.h"
#include "audio/WavFile.h"
#include "lexicon/Lexicon.h"
#include "platform/TimerHost.h"
#include "recognition/Evaluation.h"
#include "recognition/ListeningCycle.h"
#include "recognition/Recognizers.h"
#include "recognition/TargetText.h"
#include "recognition/VocabularyWriter.h"

namespace qm::tool {
namespace {

using namespace Qt::StringLiterals;

// The word games' timers; nothing else runs in this process.
constexpr int kReadyTimer = 66;
constexpr int kPollTimer = 67;
// How long the recogniser may take beyond the recording itself.
constexpr int kGraceMs = 15000;

int BadUsage(const QString& message) {
  Err() << "qmtool: " << message << "\n"
        << "usage: qmtool [--data-dir DIR] speech match --wav FILE TARGET...\n"
        << "       qmtool [--data-dir DIR] speech score --wav FILE TARGET\n";
  Err().flush();
  return 2;
}

int Fail(const QString& message) {
  Err() << "qmtool: " << message << "\n";
  Err().flush();
  return 1;
}

// What one listening produced.
struct Listening {
  QString attempt;         // the vocabulary output of the hit; empty without one
  QString phonemeOutput;   // what the pronunciation listener printed
  QString failure;         // why the recogniser gave nothing
};

// The program's pieces over a private copy of the recogniser's files: the
// program folder's recogniser, model and phoneme dictionary, the vocabulary
// written into a scratch folder so that a running program's files stay.
class SpeechSession {
 public:
  SpeechSession(const QString& dataDir, const QString& scratch) {
    app_.RunStartupDataStep(ResolveProgramFolder(dataDir));
    files_ = RecognizerFiles::FromPaths(app_.paths);
    files_.languageModel = scratch + u"/qmsoft.lm"_s;
    files_.dictionary = scratch + u"/qmsoft.dict"_s;
    files_.grammar = scratch + u"/JsgfFile.data"_s;
    lexicon_ = std::make_unique<Lexicon>(app_);
    writer_ = std::make_unique<VocabularyWriter>(
        VocabularyWriter::Files{files_.languageModel, files_.dictionary, files_.grammar},
        [this](const QString& word) { return lexicon_->LookupPhonemes(word); });
  }

  VocabularyWriter& writer() { return *writer_; }
  const RecognizerFiles& files() const { return files_; }

  // Targets the recogniser cannot be given (no pronunciation) are named.
  void WarnUnpronounceable(const QStringList& targets) {
    for (const QString& target : targets)
      for (const QString& word : SplitWordsForWarning(target))
        if (!ContainsDigit(word) && writer_->LookUpPronunciation(word).isEmpty())
          Err() << "qmtool: no pronunciation for \"" << word << "\"; the recogniser cannot hear it\n";
    Err().flush();
  }

  // Listens to the recording until a hit, or until nothing usable came after
  // the recording ended, or the recogniser stopped.
  Listening Listen(const QString& wav, double seconds, ListeningCycle::Options options,
                   const std::function<void()>& writeVocabulary) {
    qputenv("QM_AUDIO_INPUT", (u"file:"_s + QFileInfo(wav).absoluteFilePath()).toUtf8());
    Recognizers recognizers(app_.processes, files_);
    Listening result;
    bool done = false;
    QElapsedTimer sinceStart;
    ListeningCycle::Handlers handlers;
    handlers.attempt = [&](const QString& output) {
      result.attempt = output;
      done = true;
    };
    // Quiet before the speech is no answer yet; after the recording it is.
    handlers.unusable = [&] {
      if (sinceStart.isValid() && sinceStart.elapsed() > qint64(seconds * 1000)) done = true;
    };
    handlers.recognizerStopped = [&] {
      result.failure = recognizers.VocabularyOutput.text().trimmed();
      done = true;
    };
    handlers.setListeningState = [&](bool on) {
      if (on) sinceStart.start();
    };
    ListeningCycle* cycle = nullptr;
    QtTimerHost timers([&](int id) { cycle->OnTimer(id); });
    ListeningCycle listening(timers, recognizers, app_.TaskIdle, {kReadyTimer, kPollTimer}, options,
                             std::move(handlers));
    cycle = &listening;
    listening.Prepare(writeVocabulary);
    QDeadlineTimer deadline(qint64(seconds * 1000) + kGraceMs);
    while (!done && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    listening.Stop();
    result.phonemeOutput = recognizers.PhonemeOutput.text();
    if (!done) result.failure = u"no answer from the recogniser in time"_s;
    recognizers.StopRecognizers();
    return result;
  }

 private:
  static QStringList SplitWordsForWarning(const QString& target) {
    return target.toLower().split(QRegularExpression(u"[^a-z0-9']+"_s), Qt::SkipEmptyParts);
  }

  CZAZedIzApp app_;
  RecognizerFiles files_;
  std::unique_ptr<Lexicon> lexicon_;
  std::unique_ptr<VocabularyWriter> writer_;
};

int Match(SpeechSession& session, const QString& wav, double seconds, const QStringList& targets) {
  VocabularyWriter& writer = session.writer();
  session.WarnUnpronounceable(targets);
  // Sentences are offered as the sentence modes offer them (numbers read
  // as words); words as the word games do.
  const bool sentences = std::any_of(targets.begin(), targets.end(), [](const QString& target) {
    return target.trimmed().contains(u' ') || ContainsDigit(target);
  });
  const Listening heard = session.Listen(wav, seconds, {}, [&writer, targets, sentences] {
    if (!sentences) {
      writer.WriteWordVocabulary(targets);
      return;
    }
    writer.SentenceList = targets;
    writer.SentenceIndex = 0;
    writer.WriteSentenceVocabulary();
  });
  if (heard.attempt.isEmpty() && !heard.failure.isEmpty()) return Fail(u"the recogniser gave no answer: "_s + heard.failure);
  const int index = MatchTarget(ParseRecognizerOutput(heard.attempt), writer.NormalizedTargets);
  if (index < 0)
    Out() << "-1\n";
  else
    Out() << index << '\t' << writer.RawTargets[index] << '\n';
  Out().flush();
  return 0;
}

int Score(SpeechSession& session, const QString& wav, double seconds, const QString& target) {
  VocabularyWriter& writer = session.writer();
  session.WarnUnpronounceable({target});
  if (!writer.WritePhonemeGrammar(target)) return Fail(u"cannot write the phoneme grammar"_s);
  writer.SetSingleTarget(target);
  writer.SentenceIndex = 0;
  const Listening heard = session.Listen(wav, seconds, {.scorePronunciation = true, .wordReading = true},
                                         [&writer] { writer.WriteSentenceVocabulary(); });
  if (heard.attempt.isEmpty() && !heard.failure.isEmpty()) return Fail(u"the recogniser gave no answer: "_s + heard.failure);
  const QStringList phonemes = ParsePhonemeOutput(heard.phonemeOutput);
  const QString score = ScorePronunciation(writer.ExpectedPhonemes, phonemes);
  Out() << "expected\t" << writer.ExpectedPhonemes.join(u' ') << '\n'
        << "heard\t" << phonemes.join(u' ') << '\n'
        << "score\t" << score << (score == u"0"_s ? u"\t(unscored)"_s : QString()) << '\n';
  Out().flush();
  return 0;
}

}  // namespace

int RunSpeech(const QString& dataDir, const QStringList& arguments) {
  QStringList args = arguments;
  if (args.isEmpty()) return BadUsage(u"speech takes match or score"_s);
  const QString command = args.takeFirst();
  if (command != u"match"_s && command != u"score"_s) return BadUsage(u"unknown speech command "_s + command);
  QString wav;
  QStringList targets;
  while (!args.isEmpty()) {
    const QString arg = args.takeFirst();
    if (arg == u"--wav"_s) {
      if (args.isEmpty()) return BadUsage(u"--wav needs a file"_s);
      wav = args.takeFirst();
    } else {
      targets.append(arg);
    }
  }
  if (wav.isEmpty()) return BadUsage(u"--wav FILE is needed"_s);
  if (targets.isEmpty()) return BadUsage(u"at least one target is needed"_s);
  if (command == u"score"_s && targets.size() != 1) return BadUsage(u"score takes one target"_s);

  QString error;
  const std::optional<WavSound> sound = ReadWav(wav, &error);
  if (!sound) return Fail(wav + u": "_s + error);
  const double seconds = sound->sampleRate > 0 && sound->channels > 0
                             ? double(sound->samples.size()) / sound->channels / sound->sampleRate
                             : 0.0;
  QTemporaryDir scratch;
  if (!scratch.isValid()) return Fail(u"cannot create a temporary folder"_s);
  SpeechSession session(dataDir, scratch.path());
  if (!QFileInfo(session.files().program).isExecutable())
    return Fail(u"the recogniser is missing: "_s + session.files().program);
  return command == u"match"_s ? Match(session, wav, seconds, targets) : Score(session, wav, seconds, targets.first());
}

}  // namespace qm::tool
