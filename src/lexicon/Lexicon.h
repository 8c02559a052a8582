#pragma once
// The one data-access layer over the reference stores and text lists: word
// meanings, phonetics, relations, base forms, sentence translations and
// replies, the local dictionary, recorded pronunciations, letter sounds,
// pictures and example sentences.
//
// Every operation opens its store, runs one statement and closes the store
// again before it returns; no store stays open. Values that come from a word
// or a sentence are bound parameters, and "like" patterns escape "%" and "_"
// of the key. Nothing is reported to the pupil: a store that does not open, a
// missing table, a refused statement or a missing row give an empty text,
// false or an empty list.
//
// Lives beside the application object and reads its paths, start-up lists,
// settings, the open lesson medium and the text channel. User-interface
// thread only; not re-entrant.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace qm {

class CZAZedIzApp;
class MediaPlayer;
struct AppPaths;

struct Phonetics {
  QString american;
  QString british;
  bool operator==(const Phonetics&) const = default;
};

// The image store of an ExtractImage kind (1, 2, 6, 11, 12, 100 to 103, 200,
// 201, 1000); empty for any other kind.
QString ImageStorePath(const AppPaths& paths, int kind);

// Writes column `column` (a blob) of every row of `store` whose strkeyword is
// `key` (compared as UTF-8) into outputFile; a later row overwrites an earlier
// one. False when the statement would not fit its UTF-8 buffer of
// bufferBytes, when the store or the file cannot be opened, or when no row
// was written.
inline constexpr int kBlobStatementBuffer = 4000;
inline constexpr int kSmallBlobStatementBuffer = 200;  // word pictures, character cards
bool ExtractBlobToFile(const QString& store, const QString& key, int column, const QString& outputFile,
                       int bufferBytes = kBlobStatementBuffer);

// The keys WriteDefinitionPage tries, in order: the word itself, then its
// base forms (capital first letter lowered; without a final "s" or "d";
// without "es"/"ed", then "ies" → "y"; without "ing", then that stem + "e").
QStringList DefinitionAttempts(const QString& word);

// The dictionary page for a stored article: "*" back to "'", the stored "\n"
// pairs as "<br>", one leading "<br>" dropped, every other text escaped.
QByteArray DefinitionPageHtml(const QString& article);

// The relation text as the word information shows it: line feeds as spaces,
// a line feed before "同义词:" and "反义词:" (not at the very start).
QString FlattenRelationText(const QString& relationText);

// The part-of-speech labels a meaning text names, in order, each once:
// "num. 一；一个；pron. 一个" gives "num.", "pron.". Empty for a meaning
// without labels.
QStringList PartsOfSpeech(const QString& meaning);

// The sentences that hold a key, key by key in the keys' order and each
// key's sentences in their order: a sentence holds a key when its sentence
// key contains the key's sentence key; a sentence that contains, or is
// contained in, one already taken is left out. Empty keys match nothing.
QStringList SentencesMatchingKeys(const QStringList& keys, const QStringList& sentences);

class Lexicon {
 public:
  explicit Lexicon(CZAZedIzApp& app);

  // Word stores.
  QString LookupMeaning(const QString& word);
  QString LookupDetailedMeaning(const QString& word);
  Phonetics LookupPhonetics(const QString& word);
  // Mode 0: the relation text only. Modes 1 (forms), 2 (synonyms) and 3
  // (antonyms) also fill RelationLines and RelationValues; for a word
  // without relations they empty them, so that they never hold the values of
  // a word asked before.
  QString LookupRelations(const QString& word, int mode);
  // The head word whose forms hold `form`; empty when the form stands only
  // as a synonym or antonym of that word.
  QString FindBaseForm(const QString& form);

  // Sentences. With no lesson medium open the translation store answers;
  // with one open, the translation of the equal entry of ExampleSentences.
  QString TranslateSentence(const QString& sentence);
  // The dialogue reply, apostrophes restored.
  QString LookupNextSentence(const QString& sentence);

  // The local dictionary: writes the page (paths.dictWordHtml) for the word's
  // article. WriteDefinitionPage also tries the base forms.
  bool LookupDefinition(const QString& word);
  bool WriteDefinitionPage(const QString& word);

  // Recordings and pictures. accent 1 is American, any other value British.
  // True when a recording was written and handed to the player.
  bool PlayWordPronunciation(const QString& word, int accent, MediaPlayer& player);
  // Whether UK.data has the word; its keys are read once and kept.
  bool HasRecordedPronunciation(const QString& word);
  bool PlayLetterSound(const QString& letter, MediaPlayer& player);
  // Both delete outputFile first.
  bool ExtractWordPicture(const QString& word, const QString& outputFile);
  bool ExtractImage(const QString& key, const QString& outputFile, int kind);

  // Example sentences (see the lists below).
  void FindExampleSentences(const QString& word);
  void CollectExampleSentences(const QString& word);
  // The open lesson's lines as the example sentences: the play script's
  // English lines and their Chinese lines, trimmed, replace ExampleSentences
  // and ExampleTranslations (line n of the script is entry n); no store
  // paths, no matched sentences.
  void CollectLessonSentences();
  // Replaces MatchedSentences with the entries of ExampleSentences that hold
  // one of the keys (SentencesMatchingKeys) and returns them.
  const QStringList& MatchExampleSentences(const QStringList& keys);
  void FilterSentencesForWord(const QString& word);
  bool ExtractSentenceAudio(const QString& outputFile);
  // Plays the recording of the last sentence store that has the sentence on
  // the example player; with the desktop subtitles on, also sets the
  // desktop text from MatchedSentences at ExampleSentenceIndex.
  bool PlaySentenceAudio(const QString& sentence, MediaPlayer& player);
  // Empties the four example lists and sets the cursor to 0.
  void ClearExampleLists();

  // Text lists: WordEngExplanation.data and word.dict are read on first use.
  QString LookupEnglishExplanation(const QString& word);
  QString LookupPhonemes(const QString& word);
  bool IsSentencePattern(const QString& text) const;

  // The information text of the word list: prefix, word, meaning,
  // transcriptions, relations and the detailed explanation.
  QString BuildWordInfoText(const QString& word);

  // Results kept for the callers. Only the operations above fill and empty
  // these lists; every other part reads them here.
  const QStringList& RelationLines() const { return relationLines_; }    // the lines of the last relation text
  const QStringList& RelationValues() const { return relationValues_; }  // the values picked from them
  const QStringList& ExampleStorePaths() const { return exampleStorePaths_; }  // the store each example came from
  const QStringList& ExampleSentences() const { return exampleSentences_; }    // English, apostrophes restored
  // Chinese (CollectExampleSentences, CollectLessonSentences)
  const QStringList& ExampleTranslations() const { return exampleTranslations_; }
  // FindExampleSentences, MatchExampleSentences, FilterSentencesForWord
  const QStringList& MatchedSentences() const { return matchedSentences_; }
  // The cursor: the position in MatchedSentences of the sentence the
  // practice works on; the practice modes move it.
  int ExampleSentenceIndex() const { return exampleSentenceIndex_; }
  void SetExampleSentenceIndex(int index) { exampleSentenceIndex_ = index; }

 private:
  // Column `column` of the first row of "select * ... where strkeyword = key".
  std::optional<QString> firstCell(const QString& store, const QString& key, int column);
  bool writeDefinition(const QString& key);
  bool playRecording(const QString& store, const QString& key, const QString& file, MediaPlayer& player);
  void loadEnglishExplanations();
  void loadPhonemeDictionary();

  CZAZedIzApp& app_;
  QStringList relationLines_;
  QStringList relationValues_;
  QStringList exampleStorePaths_;
  QStringList exampleSentences_;
  QStringList exampleTranslations_;
  QStringList matchedSentences_;
  int exampleSentenceIndex_ = 0;
  std::optional<QSet<QString>> ukKeys_;
  bool explanationsLoaded_ = false;
  QStringList explanationLines_;
  QHash<QString, qsizetype> explanationFirstLine_;  // text before the first ":" → its first line
  bool phonemesLoaded_ = false;
  QStringList phonemeLines_;
  QHash<QString, qsizetype> phonemeFirstLine_;  // first token → its first line
};

}  // namespace qm
