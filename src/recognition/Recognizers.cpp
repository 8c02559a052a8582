/*
 * Starts and ends the recogniser child processes through the ProcessRegistry, one QProcess per
 * listener. Each process feeds its merged output into VocabularyOutput or PhonemeOutput. The
 * argument builders turn RecognizerFiles into command lines. StartRecognizer ends every running
 * instance before starting the vocabulary listener again.
 */
#include "recognition/Recognizers.h"

#include <QFileInfo>
#include <QProcess>

#include "app/AppPaths.h"
#include "platform/ProcessRegistry.h"

using namespace Qt::StringLiterals;

namespace qm {

RecognizerFiles RecognizerFiles::FromPaths(const AppPaths& paths) {
  // The positional order follows the struct's fields: program, modelFolder, languageModel,
  // dictionary, grammar, phonemeDictionary, words. inputFile is left empty.
  return {paths.recognizer, paths.modelFolder, paths.qmsoftLm,         paths.qmsoftDict,
          paths.jsgfFile,   paths.phonemesDictFile, paths.qmsoftWords};
}

QStringList VocabularyArguments(const RecognizerFiles& files, bool judge) {
  QStringList arguments{u"-inmic"_s, u"yes"_s, u"-hmm"_s, files.modelFolder, u"-lm"_s, files.languageModel,
                        u"-dict"_s, files.dictionary};
  // The words file is passed only when judging and when a path is set, so judging without one runs
  // a plain listener.
  if (judge && !files.words.isEmpty()) arguments << u"-words"_s << files.words;
  if (!files.inputFile.isEmpty()) arguments << u"-infile"_s << files.inputFile;
  return arguments;
}

QStringList PhonemeArguments(const RecognizerFiles& files) {
  QStringList arguments{u"-inmic"_s, u"yes"_s, u"-hmm"_s, files.modelFolder, u"-jsgf"_s, files.grammar,
                        u"-dict"_s, files.phonemeDictionary};
  if (!files.inputFile.isEmpty()) arguments << u"-infile"_s << files.inputFile;
  return arguments;
}

Recognizers::Recognizers(ProcessRegistry& registry, RecognizerFiles files)
    : registry_(registry), files_(std::move(files)) {}

Recognizers::~Recognizers() { StopRecognizers(); }

std::unique_ptr<QProcess> Recognizers::startListener(const QStringList& arguments, RecognizerOutput& output,
                                                     bool clearWhenStarted) {
  auto process = std::make_unique<QProcess>();
  // Its log and its hypotheses are read as one text, in the order printed.
  process->setProcessChannelMode(QProcess::MergedChannels);
  QProcess* raw = process.get();
  // The process is the connection's context, so the slot goes away with it. output is a member of
  // this object, which also owns the process.
  QObject::connect(raw, &QProcess::readyReadStandardOutput, raw,
                   [raw, &output] { output.append(raw->readAllStandardOutput()); });
  // A listener that cannot start leaves its output without a hypothesis;
  // the listening cycle sees that it has stopped.
  if (registry_.start(*process, files_.program, arguments) && clearWhenStarted) output.clear();
  return process;
}

void Recognizers::StartRecognizer(bool judgePronunciation) {
  const QString name = QFileInfo(files_.program).fileName();
  // Processes are matched by the program's file name, so this also ends a phoneme listener started
  // by this object.
  if (registry_.isRunning(name)) registry_.endProcesses(name);
  // The old QProcess objects are dropped before the new listener is made. Only the vocabulary
  // listener is started again.
  vocabulary_.reset();
  phoneme_.reset();
  vocabulary_ = startListener(VocabularyArguments(files_, judgePronunciation), VocabularyOutput, true);
}

void Recognizers::StartPhonemeRecognizer() {
  // Unlike the vocabulary output, this one is cleared before the start, whether or not the start
  // succeeds.
  PhonemeOutput.clear();
  phoneme_.reset();
  phoneme_ = startListener(PhonemeArguments(files_), PhonemeOutput, false);
}

void Recognizers::StopRecognizers() {
  registry_.endProcesses(QFileInfo(files_.program).fileName());
  vocabulary_.reset();
  phoneme_.reset();
}

bool Recognizers::VocabularyListening() const {
  // No process object, or one that has finished or never started, counts as not listening.
  return vocabulary_ && vocabulary_->state() != QProcess::NotRunning;
}

bool Recognizers::PhonemeListening() const { return phoneme_ && phoneme_->state() != QProcess::NotRunning; }

}  // namespace qm
