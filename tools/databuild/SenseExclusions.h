#pragma once
// The English senses a pupil is never shown: senses WordNet marks as
// colloquial, slang, disparaging or obscene (in the gloss or by a usage
// domain), a person sense of an animal's name ("dog": a dull unattractive
// girl or woman), and senses whose gloss speaks of race, sex, violence or
// drugs. The words that keep a gloss away are one reviewed list, kept here;
// the builder leaves such senses out and the data check counts shown senses
// that still hold one.

#include <QList>
#include <QString>

namespace qm::databuild {

class WordNet;
struct Synset;
enum class WordClass;

struct ExcludedGlossWord {
  const char* text;   // a word or phrase; a trailing "*" stands for any ending
  const char* topic;  // "register", "race", "sex", "violence", "drugs"
};

// The reviewed list.
const QList<ExcludedGlossWord>& ExcludedGlossWords();

// The list's entry a shown text (a definition and its examples) holds, as
// "topic: word", or empty when it holds none. Whole words, any case.
QString ExcludedGlossHit(const QString& text);

// Why WordNet's sense `synset` of `lemma` is kept from a pupil, or empty
// when it may be shown: a word of the list in its definition or examples, a
// usage domain of the synset or of the lemma in it, or, with
// `personOfAnimal` (the lemma's commonest sense is an animal: the dog, the
// cat), a person sense.
QString SenseExclusion(WordNet& wordNet, const Synset& synset, const QString& lemma, bool personOfAnimal);

// Whether the person senses of a lemma's class are names for people taken
// from the animal the lemma commonly names.
bool NamesAnAnimal(WordNet& wordNet, const QString& lemma, WordClass wordClass);

// WordNet's lexicographer files the rules above read.
constexpr int kAnimalFile = 5;   // noun.animal
constexpr int kPersonFile = 18;  // noun.person

}  // namespace qm::databuild
