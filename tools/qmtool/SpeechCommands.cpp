#include "SpeechCommands.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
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
#include "recognition/RecognizerOutput.h"
#include "recognition/Recognizers.h"
#include "recognition/SpokenJudgement.h"
#include "recognition/TargetText.h"
#include "recognition/VocabularyWriter.h"

namespace qm::tool {
namespace {

using namespace Qt::StringLiterals;

// The word games' timers; nothing else runs in this process.
constexpr int kReadyTimer = 66;
constexpr int kPollTimer = 67;
// How long the recogniser may take for a recording: it decodes faster than
// the sound would play, but a loaded machine and the judgement's second pass
// may slow it down.
constexpr int kGraceMs = 15000;
constexpr double kRealTimeShare = 2.0;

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
  QString attempt;  // the vocabulary output of the hit; empty without one
  QString failure;  // why the recogniser gave nothing, when it failed
};

// The program's pieces over a private copy of the recogniser's files: the
// program folder's recogniser and model, the vocabulary written into a
// scratch folder so that a running program's files stay.
class SpeechSession {
 public:
  SpeechSession(const QString& dataDir, const QString& scratch) {
    app_.RunStartupDataStep(ResolveProgramFolder(dataDir));
    files_ = RecognizerFiles::FromPaths(app_.paths);
    files_.languageModel = scratch + u"/qmsoft.lm"_s;
    files_.dictionary = scratch + u"/qmsoft.dict"_s;
    files_.grammar = scratch + u"/JsgfFile.data"_s;
    files_.words = scratch + u"/qmsoft.words"_s;
    lexicon_ = std::make_unique<Lexicon>(app_);
    writer_ = std::make_unique<VocabularyWriter>(
        VocabularyWriter::Files{files_.languageModel, files_.dictionary, files_.grammar, files_.words},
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

  // The recording decoded as fast as the recogniser can, through the
  // program's listening cycle, until a hit or until the recogniser has
  // heard the whole recording and ended. What it refused, or a recording
  // with nothing in it, is no failure: the result has no attempt then.
  Listening Listen(const QString& wav, double seconds, ListeningCycle::Options options,
                   const std::function<void()>& writeVocabulary) {
    RecognizerFiles files = files_;
    files.inputFile = QFileInfo(wav).absoluteFilePath();
    Recognizers recognizers(app_.processes, files);
    Listening result;
    bool done = false;
    ListeningCycle::Handlers handlers;
    handlers.attempt = [&](const QString& output) {
      result.attempt = output;
      done = true;
    };
    handlers.recognizerStopped = [&] {
      const QString output = recognizers.VocabularyOutput.text().trimmed();
      if (output.contains(QLatin1StringView(kErrorMarker))) result.failure = output;
      done = true;
    };
    ListeningCycle* cycle = nullptr;
    QtTimerHost timers([&](int id) { cycle->OnTimer(id); });
    ListeningCycle listening(timers, recognizers, app_.TaskIdle, {kReadyTimer, kPollTimer}, options,
                             std::move(handlers));
    cycle = &listening;
    listening.Prepare(writeVocabulary);
    QDeadlineTimer deadline(qint64(seconds * 1000 * kRealTimeShare) + kGraceMs);
    while (!done && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    listening.Stop();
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

// A phone as the judgement gives it: "*r" when it was said wrong.
QString MarkedPhone(const JudgedPhone& phone) { return phone.wrong ? u"*"_s + phone.text : phone.text; }

// The target offered alone, as the reading practices offer it (numbers read
// as words), judged by the recogniser. Printed: the target's phones, the
// phones judged (the wrong ones marked "*"), the sentence score and one
// line per word.
int Score(SpeechSession& session, const QString& wav, double seconds, const QString& target) {
  VocabularyWriter& writer = session.writer();
  session.WarnUnpronounceable({target});
  writer.SentenceList = {target.trimmed()};
  writer.SentenceIndex = 0;
  const Listening heard = session.Listen(wav, seconds, {.scorePronunciation = true, .wordReading = true},
                                         [&writer] { writer.WriteSentenceVocabulary(); });
  if (heard.attempt.isEmpty() && !heard.failure.isEmpty()) return Fail(u"the recogniser gave no answer: "_s + heard.failure);
  QStringList expected;
  for (const QString& word : SplitWords(writer.VocabularyList.value(0)))
    if (!word.isEmpty()) expected.append(writer.LookUpPronunciation(word).simplified().toLower());
  const SpokenJudgement judgement = ParseSpokenJudgement(ParseRecognizerOutput(heard.attempt));
  QStringList phones;
  for (const JudgedWord& word : judgement.words)
    for (const JudgedPhone& phone : word.phones) phones.append(MarkedPhone(phone));
  Out() << "expected\t" << expected.join(u' ').simplified() << '\n' << "heard\t" << phones.join(u' ') << '\n';
  if (!judgement.score) {
    Out() << "score\t0\t(unscored)\n";
  } else {
    Out() << "score\t" << *judgement.score << '\n';
    for (const JudgedWord& word : judgement.words) {
      QStringList marked;
      for (const JudgedPhone& phone : word.phones) marked.append(MarkedPhone(phone));
      Out() << "word\t" << word.text << '\t' << word.score << '\t' << marked.join(u' ') << '\n';
    }
  }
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
