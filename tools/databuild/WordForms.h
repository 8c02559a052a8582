#pragma once
// The pronunciation dictionary (cmudict) and the inflected forms of a word:
// plural, verb forms, comparison. Regular forms are made by the spelling
// rules; where a rule has two candidates (stopped or stoped) the one the
// pronunciation dictionary knows is taken, and a regular form the dictionary
// does not know at all is left out (rices, beautifuler).

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "SourceTables.h"

namespace qm::databuild {

class WordNet;

// cmudict: "word PH ON EMES" lines; alternative pronunciations "word(2)".
class PronouncingDictionary {
 public:
  bool load(const QString& path);
  bool contains(const QString& word) const { return phones_.contains(word.toLower()); }
  // The first pronunciation, phones separated by spaces; empty when unknown.
  QString phones(const QString& word) const { return phones_.value(word.toLower()); }
  // A phrase or hyphenated word from its parts; empty when a part is unknown.
  QString composedPhones(const QString& entry) const;
  // The words in file order, each once.
  const QStringList& words() const { return order_; }
  // Every phone used, upper-case, sorted.
  QStringList phoneSet() const;

 private:
  QHash<QString, QString> phones_;
  QStringList order_;
};

struct FormLine {
  QString label;  // 复数, 第三人称单数, 过去式, 过去分词, 现在分词, 比较级, 最高级
  QString form;
  bool operator==(const FormLine&) const = default;
};

class WordForms {
 public:
  WordForms(const PronouncingDictionary& dictionary, WordNet& wordNet, const QList<IrregularVerb>& verbs);

  // The forms of a word whose meaning text names its parts of speech
  // ("n. …；v. …"). Words that are themselves forms of another word (the
  // meaning says so, or they are listed irregular forms) and modal verbs get
  // none.
  QList<FormLine> forms(const CoreWord& word) const;

  QStringList plural(const QString& noun) const;
  QString thirdPerson(const QString& verb) const;
  QStringList past(const QString& verb) const;
  QStringList pastParticiple(const QString& verb) const;
  QString presentParticiple(const QString& verb) const;
  QString comparative(const QString& adjective) const;
  QString superlative(const QString& adjective) const;

  // Whether the word is a listed inflection of another word.
  bool isListedForm(const QString& word) const;

 private:
  // The first candidate the dictionary knows, or empty.
  QString known(const QStringList& candidates) const;
  QString regularEd(const QString& verb) const;

  const PronouncingDictionary& dictionary_;
  WordNet& wordNet_;
  QHash<QString, IrregularVerb> verbs_;
  QSet<QString> verbForms_;
};

}  // namespace qm::databuild
