#pragma once
// Test generation: for each switched-on question type and each test word
// that suits it, one question with four options, written as a pair of pages
// (the question page with clickable options, the answer page that also
// names the right answer), and the answer tables the test dialog uses.
//
// Runs on the thread that calls Run (the test mode's worker): it reads only
// its own copies of the words, its word data and the random seam given to
// it, writes the page files and shows notices through the text channel,
// which takes them from any thread.

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <vector>

#include "exercise/FillerWords.h"

namespace qm {

struct AppPaths;
class Random;
class TextChannel;

inline constexpr int kTestTableSlots = 1000;
inline constexpr int kTestQuestionLimit = 500;
inline constexpr int kTestTypeCount = 9;

// What the generator asks about a word. Each answer comes from the stores;
// an empty answer means the word lacks that kind of data.
class TestWordData {
 public:
  virtual ~TestWordData() = default;
  virtual QString Meaning(const QString& word) = 0;
  virtual bool HasRecording(const QString& word) = 0;
  virtual QString EnglishExplanation(const QString& word) = 0;
  // The values of the word's synonym (antonym) line, or nothing when it has
  // no such line.
  virtual QStringList Synonyms(const QString& word) = 0;
  virtual QStringList Antonyms(const QString& word) = 0;
  // The word's forms (plural, past, …) as the relation store lists them.
  virtual QStringList Forms(const QString&) { return {}; }
  // The first example sentence that holds the word, or empty.
  virtual QString Sentence(const QString& word) = 0;
  // Writes the picture of one letter (image store kind 100) to the file.
  virtual bool WriteLetterPicture(const QString& letter, const QString& file) = 0;
  // The primary-school grade word lists, the lowest grade first, each word
  // as written; nothing when the program has none.
  virtual QList<QStringList> GradeWordLists() { return {}; }
};

// The four answer tables, slot = question number − 1, each kTestTableSlots
// long: the correct option ("1" to "4"), the pupil's option (empty while
// unanswered), the text heard with the question, the number of its pages.
struct TestTables {
  QStringList correctOptions;
  QStringList pupilOptions;
  QStringList soundTexts;
  QStringList pageNumbers;
  int questionCount = 0;

  // Empty tables of kTestTableSlots slots each, no questions.
  void Reset();
};

// One question as it was written (for qmtool and the tests).
struct GeneratedQuestion {
  int number = 0;  // from 1
  int type = 0;    // 1 to 9
  QString word;
  int correct = 0;  // 1 to 4
  QStringList options;  // the four option texts as shown
};

// SimilarEngWords.data read as line pairs: a word, then its similar words
// separated by commas (full-width "，" counts as ","). Keys lower-cased.
QHash<QString, QStringList> ParseSimilarWords(const QStringList& lines);

// The English explanation as a question shows it: its numbering "2." to
// "6." taken out, spaces tidied.
QString ExplanationWithoutNumbering(const QString& explanation);

// The sentence with every whole-word occurrence of the word (any case) left
// out as a blank; empty when the sentence does not hold the word.
QString SentenceWithBlank(const QString& sentence, const QString& word);

// The text with every whole-word occurrence of any of the words (any case)
// left out as a blank, so that an explanation never names its own answer
// ("consisting of six items" asked for six); unchanged when none occurs.
QString WithWordsBlanked(const QString& text, const QStringList& words);

// The halves of a word for types 7 and 9: the first floor(n/2) letters and
// the rest; nothing for a word of fewer than four letters or with anything
// but the letters a to z.
bool SplitWordHalves(const QString& word, QString* first, QString* second);

struct TestRequest {
  QStringList words;           // the test words, in order
  QStringList candidateWords;  // the word text window's lines that are candidates
  std::array<bool, kTestTypeCount> types{};  // type 1 to 9 switched on
};

class TestGenerator {
 public:
  enum class Outcome { Finished, Cancelled, TooMany };

  TestGenerator(const AppPaths& paths, TestWordData& data, Random& random, TextChannel& channel,
                const QHash<QString, QStringList>& similarWords);

  // Generates the whole test; stops after the question it is writing when
  // `cancel` is set, and after the question that passes the limit.
  Outcome Run(const TestRequest& request, const std::atomic<bool>& cancel);

  const TestTables& tables() const { return tables_; }
  const std::vector<GeneratedQuestion>& questions() const { return questions_; }

 private:
  struct Page;
  enum class Step { Next, Stop };

  Step Generate(int type, const QString& word);
  // The correct option of the question being written (1 to 4).
  int DrawCorrectOption();
  // Four word candidates for the question's other options, none of them
  // the word (any case) or one of `exclude`, none twice; fewer only when
  // neither the grade words nor the pupil's words have enough. Candidate
  // `hidden` (1 to 4, 0 for none) gives way to the right answer; when the
  // words found are short of four, that place is left empty instead, so
  // all three others are shown.
  QStringList DistractorWords(const QString& word, const QStringList& exclude, int hidden = 0);
  QString LetterSet(const QString& letters);
  QStringList LetterSetOptions(const QString& word, int correct);
  QStringList HalfOptions(const QString& half, bool front, int correct, const QString& word);
  QString LetterPictures(const QString& text, int number, int cell);
  bool WritePages(const Page& page);
  Step Count(const Page& page);

  const AppPaths& paths_;
  TestWordData& data_;
  Random& random_;
  TextChannel& channel_;
  const QHash<QString, QStringList>& similarWords_;
  FillerWords fillers_;
  TestRequest request_;
  const std::atomic<bool>* cancel_ = nullptr;
  TestTables tables_;
  std::vector<GeneratedQuestion> questions_;
  Outcome outcome_ = Outcome::Finished;
};

}  // namespace qm
