#pragma once
// What the builder knows about each word and phrase before it writes the
// stores: the Chinese meaning, both transcriptions, forms, synonyms and
// antonyms, English senses and example sentences with translations.

#include <QList>
#include <QString>
#include <QStringList>

#include "SourceTables.h"
#include "WordForms.h"

namespace qm::databuild {

class ChineseGlosses;
class IpaTranscriber;
class WordNet;

struct EnglishSense {
  QString partOfSpeech;  // "n.", "v.", "adj.", "adv."
  QString definition;
  QStringList examples;
};

struct TranslatedSentence {
  QString english;
  QString chinese;
};

struct LexiconEntry {
  QString headword;  // as written: "apple", "Monday", "don't", "get up"
  QString meaning;   // Chinese meanings with parts of speech
  bool phrase = false;
  bool core = true;  // written by us, not from the long tail
  QString american;  // dictionary-style IPA
  QString british;
  QList<FormLine> forms;
  QStringList synonyms;
  QStringList antonyms;
  QList<EnglishSense> senses;
  QList<TranslatedSentence> examples;
};

struct EntrySources {
  WordNet* wordNet = nullptr;
  IpaTranscriber* ipa = nullptr;
  const WordForms* forms = nullptr;
  // Synonyms and antonyms are kept only when this dictionary knows them
  // (everyday words, not "locomote"); without it every one is kept.
  const PronouncingDictionary* dictionary = nullptr;
  // The English glosses of the Chinese meanings, which tell the senses a
  // word shows first; without them, WordNet's commonest senses come first.
  const ChineseGlosses* glosses = nullptr;
};

// The core words and phrases of a source, one entry per word key (entries
// whose keys meet are merged: their meanings are joined with "；").
QList<LexiconEntry> BuildCoreEntries(const CoreSource& source, const EntrySources& with);

// Fills transcriptions, English senses, synonyms and antonyms of an entry
// from the engines (forms only for core words). The senses are the ones a
// pupil is shown, chosen and ordered once here (SenseChoice.h,
// SenseExclusions.h): the detail lines, the dictionary article and the
// English explanation all take them as they stand. Synonyms come from the
// first shown sense of each part of speech, antonyms from the shown senses;
// a phrase takes only phrases as synonyms and antonyms ("good morning" is
// not "morning").
void Enrich(LexiconEntry& entry, const CoreWord* coreWord, const EntrySources& with);

// The relation text: a "label:form" line per form, then "同义词:" and
// "反义词:" lines; lines joined by line feeds. Empty when there is nothing.
QString RelationText(const LexiconEntry& entry);
// Only the form lines, each ending with a line feed, as WordInfo.data holds
// them so that a form f stands as ":f" followed by a line feed.
QString FormLinesText(const LexiconEntry& entry);

// The explanation shown after "详细解释:": meanings, English senses and
// example sentences (apostrophes as ’, since the text is shown as stored).
QString DetailText(const LexiconEntry& entry);
// The local dictionary article, lines separated by the two characters "\n",
// apostrophes stored as "*".
QString DictionaryArticle(const LexiconEntry& entry);
// The English explanation line without the "word:" head: the first sense of
// each part of speech; empty without senses.
QString EnglishExplanation(const LexiconEntry& entry);

}  // namespace qm::databuild
