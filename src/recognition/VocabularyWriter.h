#pragma once
// What the recogniser may hear: the language model and dictionary of the
// vocabulary listener, the phoneme grammar of the pronunciation listener,
// and the lists the listening modes read afterwards.

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <thread>

namespace qm {

// A word's phonemes from the pronunciation lexicon, empty when it has none
// (the program passes the lexicon's LookupPhonemes).
using PronunciationLookUp = std::function<QString(const QString& word)>;

class VocabularyWriter {
 public:
  // The three files are written where the recogniser is started on them.
  struct Files {
    QString languageModel;  // AppData/Tools/qmsoft.lm
    QString dictionary;     // AppData/Tools/qmsoft.dict
    QString grammar;        // AppData/Tools/JsgfFile.data
    // AppData/Tools/qmsoft.words: each entry's words with their phonemes,
    // by which the recogniser judges how an entry was said; not written
    // when empty.
    QString words = {};
  };

  VocabularyWriter(Files files, PronunciationLookUp lookUp);

  QString LookUpPronunciation(const QString& word) const;

  // Word games: the caller's list as it stands.
  bool WriteWordVocabulary(const QStringList& entries);
  // Word reading: SentenceList from SentenceIndex, the current sentence first.
  bool WriteSentenceVocabulary();
  // Sentence modes: the VocabularyList the caller prepared, less likely entries.
  bool WritePreparedVocabulary();
  // The phoneme grammar of a target; fills ExpectedPhonemes.
  bool WritePhonemeGrammar(const QString& target);
  // SentenceList holds only the word, lower case, without spaces.
  void SetSingleTarget(const QString& word);

  QStringList VocabularyList;
  QStringList RawTargets;
  QStringList NormalizedTargets;
  QStringList SentenceList;
  int SentenceIndex = 0;
  QStringList ExpectedPhonemes;

 private:
  enum class Weights { Common, Low };
  bool writeFiles(const QStringList& forms, const QStringList& entries, const QStringList& phonemes, Weights weights,
                  bool silenceLine);
  QString sentencePhonemes(const QString& entry) const;
  // "word PH PH<TAB>word PH…", empty when a word has no pronunciation.
  QString wordsLine(const QString& entry) const;

  Files files_;
  PronunciationLookUp lookUp_;
};

// Runs a writer on its own thread: TaskIdle is 0 from the call until the
// write is over, so the main thread waits on it before it reads the lists.
std::thread StartVocabularyWorker(std::atomic<int>& taskIdle, std::function<void()> write);

}  // namespace qm
