#pragma once
// The tables we write in data/: the core vocabulary, phrases, example
// sentences, dialogues, sentence patterns, easily confused words and the
// irregular verbs, read from their tab-separated files and cut down to what a
// build profile takes.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace qm::databuild {

struct CoreWord {
  QString word;        // as written: "apple", "Monday", "don't", "T-shirt"
  QString meaning;     // parts of speech with Chinese meanings: "n. 苹果；v. …"
  int grade = 0;
  QString topic;
};

struct CorePhrase {
  QString phrase;
  QString meaning;
  int grade = 0;
};

struct ExampleSentence {
  QString word;  // the core word the sentence shows
  QString english;
  QString chinese;
};

struct DialogPair {
  QString question;
  QString reply;
  QString questionChinese;
  QString replyChinese;
};

struct SentencePattern {
  QString pattern;
  QString chinese;
  QString example;
};

struct SimilarGroup {
  QString word;
  QStringList similar;
};

struct IrregularVerb {
  QString base;
  QStringList past;        // "was", "were"
  QStringList participle;  // "been"
  QString third;           // only where it is not made by the rule ("has", "is")
};

struct CoreSource {
  QList<CoreWord> words;
  QList<CorePhrase> phrases;
  QList<ExampleSentence> examples;
  QList<DialogPair> dialogs;
  QList<SentencePattern> patterns;
  QList<SimilarGroup> similar;
  QList<IrregularVerb> irregularVerbs;
};

// The lines of a table file: lines beginning with "#" and the first other
// line (the column names) are skipped, every line is split at tabs and its
// cells trimmed; empty lines are dropped. *ok is false when the file cannot
// be read.
QList<QStringList> ReadSourceTable(const QString& path, bool* ok = nullptr);

// Reads data/core (coreFolder) whole. Missing optional tables give empty
// lists; the word table is required (*ok false without it).
CoreSource ReadCoreSource(const QString& coreFolder, bool* ok = nullptr);

// What a profile takes: "full" keeps everything; "test" keeps the grade-3
// words and phrases, the examples of those words and every dialogue,
// pattern, similar-word group and irregular verb.
CoreSource SelectProfile(const CoreSource& all, const QString& profile);

}  // namespace qm::databuild
