#pragma once
// Read access to the WordNet database files (index.*, data.*, *.exc): the
// senses of a lemma in frequency order and how many of them were tagged in
// the semantic concordance, their synonyms, antonyms and glosses, and the
// irregular inflections. (Debian's cntlist.rev belongs to another release of
// the database: its sense numbers do not fit the index for some 280 lemmas,
// "fine" has 6 adjective senses in the index and 10 in the list, so the
// index's own count of tagged senses is read instead.)

#include <QFile>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>

namespace qm::databuild {

enum class WordClass { Noun = 0, Verb = 1, Adjective = 2, Adverb = 3 };

struct Synset {
  struct Pointer {
    QString symbol;  // "!" antonym, "@" hypernym, "&" similar to, …
    qint64 offset = 0;
    WordClass wordClass = WordClass::Noun;
    int source = 0;  // word number in this synset (1-based); 0 for the whole synset
    int target = 0;
  };
  int lexFile = -1;    // the lexicographer file: 5 noun.animal, 18 noun.person, …
  QStringList words;  // lemmas with "_" turned into spaces, adjective markers removed
  QList<Pointer> pointers;
  QString definition;      // the gloss before its examples
  QStringList examples;    // the quoted examples of the gloss
};

class WordNet {
 public:
  // Reads the index and exception files of folder; data files are read on
  // demand. False when an index file is missing.
  bool open(const QString& folder);

  // The synset offsets of a lemma, most frequent sense first.
  QList<qint64> senses(const QString& lemma, WordClass wordClass) const;
  // How many of those senses, from the first, were tagged in WordNet's
  // semantic concordance (the senses after them never were).
  int taggedSenses(const QString& lemma, WordClass wordClass) const;
  bool hasLemma(const QString& lemma) const;
  std::optional<Synset> synset(qint64 offset, WordClass wordClass);

  // Irregular inflected forms listed for a base form ("children" for child).
  QStringList irregularForms(const QString& base, WordClass wordClass) const;
  // The base forms of an irregular inflection ("child" for children).
  QStringList baseForms(const QString& inflected, WordClass wordClass) const;

  // The word's synonyms from its first `senses` senses, in sense order,
  // at most `limit`, the word itself left out.
  QStringList synonyms(const QString& lemma, WordClass wordClass, int senseCount, int limit);
  // The same from the given senses (synset offsets of the lemma's class).
  QStringList synonymsIn(const QList<qint64>& offsets, const QString& lemma, WordClass wordClass, int limit);
  // The word's own antonyms over its first `senses` senses, at most `limit`.
  QStringList antonyms(const QString& lemma, WordClass wordClass, int senseCount, int limit);
  // The same over the given senses.
  QStringList antonymsIn(const QList<qint64>& offsets, const QString& lemma, WordClass wordClass, int limit);

  static QString Key(const QString& lemma);  // lower-case, spaces as "_"

 private:
  struct ClassFiles {
    QHash<QString, QList<qint64>> index;
    QHash<QString, int> tagged;  // lemma → tagged senses
    QHash<QString, QStringList> formsOfBase;
    QHash<QString, QStringList> basesOfForm;
    std::unique_ptr<QFile> data;
    QHash<qint64, Synset> cache;
  };
  std::array<ClassFiles, 4> classes_;
};

}  // namespace qm::databuild
