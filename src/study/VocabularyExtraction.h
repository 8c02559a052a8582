#pragma once
// The vocabulary of a lesson: which of the candidate words (the word book and
// the forms of its words) stand in the lesson's English lines, the head words
// of those found, and which lines hold a word of the resulting word list.
//
// The search runs on a worker thread that reads only what it was given at the
// start and its own connection to the word-information store; it reports its
// progress through the text channel and never touches a window. The owner
// takes the result on the user-interface thread.

#include <QHash>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace qm {

class TextChannel;

// A text as the extraction searches it: lower-cased; line feeds, the
// punctuation . , ; ! : ? " [ ] ( ) “ { } @ # & * as spaces and ’ as ';
// a space before and after; runs of three and then of two spaces as one.
QString NormaliseLessonText(const QString& text);

// The lesson's search text: a space, then every English line followed by a
// space, normalised.
QString LessonSearchText(const QStringList& englishLines);

// Whether a normalised text holds a word with a space on each side, for many
// words at once: a word with k spaces of its own stands between a space of
// the text and the (k + 1)th space after it, so the text's spans between
// spaces answer exactly what a substring search for " word " would.
class SpacedText {
 public:
  explicit SpacedText(const QString& text);
  SpacedText(const SpacedText&) = delete;
  SpacedText& operator=(const SpacedText&) = delete;

  // text contains " " + word + " ".
  bool ContainsSpaced(const QString& word);

 private:
  const QHash<QStringView, bool>& SpansOf(int spaces);

  QString text_;
  std::vector<qsizetype> spaces_;
  std::map<int, QHash<QStringView, bool>> spans_;  // by the spaces inside a span
};

// Whether a normalised text holds any of the words with a space on each side;
// the words are grouped by the spaces they hold.
class SpacedWordSet {
 public:
  explicit SpacedWordSet(const QStringList& words);
  bool AnyIn(const QString& normalisedText) const;

 private:
  std::map<int, QHash<QString, bool>> words_;
};

// The head word of a word form, answered from one reading of the
// word-information store: the head word of the first row whose relation text
// holds ":form" followed by a line feed (letters A to Z in any case), empty
// when there is none or when that row has the form only as a synonym or an
// antonym. The same answers as Lexicon::FindBaseForm, without a table scan
// for every word.
class BaseFormIndex {
 public:
  // A missing or unreadable store gives an empty index.
  static BaseFormIndex Read(const QString& wordInfoStore);

  QString Find(const QString& form) const;
  bool isEmpty() const { return rows_.empty(); }

 private:
  struct Row {
    QString headWord;
    QString relation;
  };
  std::vector<Row> rows_;
  QHash<QString, int> firstRow_;  // form (A to Z lower-cased) → first row holding it
};

struct VocabularyResult {
  QStringList wordList;            // the head words of the words found, each once
  QStringList foundWords;          // the candidates found in the lesson, each once
  std::vector<bool> newWordFlags;  // per script line: holds an entry of wordList
};

// The extraction itself, on the calling thread. After each candidate,
// progress (when set) gets the percentage 100 × index / count. Stops early
// when cancel is set; the partial result is then meaningless.
VocabularyResult ExtractVocabulary(const QStringList& englishLines, const QStringList& candidates,
                                   const std::function<QString(const QString&)>& baseForm,
                                   const std::atomic<bool>* cancel = nullptr,
                                   const std::function<void(int percent)>& progress = {});

// The progress notice, "正在解析词汇，请稍等......%d% ".
QString VocabularyProgressText(int percent);

// The candidates: every line of the word book (apostrophes restored),
// trimmed, non-empty, each once; then each of their forms that is not in
// the list yet.
QStringList BuildCandidateWords(const QString& storedWordBook,
                                const std::function<QStringList(const QString& word)>& formsOf);

// Runs ExtractVocabulary on a worker thread. The word-information store is
// read once, on the first run, and its index kept for the later ones.
class VocabularyExtraction {
 public:
  VocabularyExtraction() = default;
  VocabularyExtraction(const VocabularyExtraction&) = delete;
  VocabularyExtraction& operator=(const VocabularyExtraction&) = delete;
  // Cancels a running extraction and waits for it.
  ~VocabularyExtraction();

  // Cancels a running extraction, waits for it, forgets an untaken result and
  // starts again. The progress notices go to `channel` (may be null); `done`
  // runs on the worker when a run ends without being cancelled, after its
  // result can be taken.
  void Start(QStringList englishLines, QStringList candidates, QString wordInfoStore, TextChannel* channel,
             std::function<void()> done);
  // Sets the cancel flag and waits for the worker; a result not yet taken
  // is dropped.
  void Cancel();
  // Waits for the worker to end.
  void Wait();
  bool running() const { return running_; }

  // The result of the last run that ended uncancelled; once.
  std::optional<VocabularyResult> TakeResult();

 private:
  std::thread worker_;
  std::atomic<bool> cancel_{false};
  std::atomic<bool> running_{false};
  std::mutex mutex_;  // result_ and index_
  std::optional<VocabularyResult> result_;
  std::shared_ptr<const BaseFormIndex> index_;
  QString indexStore_;
};

}  // namespace qm
