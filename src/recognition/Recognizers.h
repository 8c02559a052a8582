#pragma once
// The recogniser processes: the vocabulary listener (language model and
// dictionary; given the words of the entries, it also judges how an entry
// heard was said, on the same line) and the phoneme listener (phoneme
// grammar), which no practice needs any more but which still works for
// anyone measuring it. Each runs as a child of the program, started with an
// argument list, its standard output and error captured into a
// RecognizerOutput.
//
// Output arrives on the thread that owns this object (the user-interface
// thread) as the process writes it; the outputs are locked all the same,
// because the poll tests, copies and clears them in one step.

#include <QString>
#include <QStringList>

#include <memory>

#include "recognition/RecognizerOutput.h"

class QProcess;

namespace qm {

class ProcessRegistry;
struct AppPaths;

struct RecognizerFiles {
  QString program;            // AppData/Tools/qmasr
  QString modelFolder;        // AppData/Tools/model
  QString languageModel;      // AppData/Tools/qmsoft.lm
  QString dictionary;         // AppData/Tools/qmsoft.dict
  QString grammar;            // AppData/Tools/JsgfFile.data
  QString phonemeDictionary;  // AppData/Tools/PhonemesDictFile.data
  QString words = {};         // AppData/Tools/qmsoft.words, given when judging
  // A recording heard instead of the audio input, decoded as fast as the
  // machine allows, after which the recogniser ends (qmtool's checks).
  QString inputFile = {};

  static RecognizerFiles FromPaths(const AppPaths& paths);
};

// The arguments of the two configurations (paths are whole arguments, so
// spaces and Chinese need no quoting). judge adds the words of the entries,
// when there is a words file.
QStringList VocabularyArguments(const RecognizerFiles& files, bool judge = false);
QStringList PhonemeArguments(const RecognizerFiles& files);

class Recognizers {
 public:
  Recognizers(ProcessRegistry& registry, RecognizerFiles files);
  ~Recognizers();
  Recognizers(const Recognizers&) = delete;
  Recognizers& operator=(const Recognizers&) = delete;

  // Ends every recogniser of ours that runs, then starts the vocabulary
  // listener; its output is cleared once the process has started. Judging,
  // every hit line also says how the entry was said (SpokenJudgement.h).
  void StartRecognizer(bool judgePronunciation = false);
  // Clears the phoneme output and starts the pronunciation listener beside
  // the vocabulary one.
  void StartPhonemeRecognizer();
  // Ends every recogniser process of ours.
  void StopRecognizers();

  // False once the vocabulary listener has failed to start or has ended
  // (it ends only on an error or when it is stopped).
  bool VocabularyListening() const;
  bool PhonemeListening() const;

  const RecognizerFiles& files() const { return files_; }

  RecognizerOutput VocabularyOutput;
  RecognizerOutput PhonemeOutput;

 private:
  std::unique_ptr<QProcess> startListener(const QStringList& arguments, RecognizerOutput& output,
                                          bool clearWhenStarted);

  ProcessRegistry& registry_;
  RecognizerFiles files_;
  std::unique_ptr<QProcess> vocabulary_;
  std::unique_ptr<QProcess> phoneme_;
};

}  // namespace qm
