#pragma once
// What qmasr decodes with, built from the files it is given:
//  - the vocabulary configuration decodes with a grammar in which exactly
//    one entry of the dictionary is said (the unigram model lets the
//    decoder hear several short entries, or nothing, in one word);
//  - the phoneme configuration keeps the order of the target's phonemes but
//    lets each be heard as itself, as its similar-sounding alternative, as
//    any other phone of the phoneme dictionary, or not at all, so that a
//    word said differently gives the phones actually said instead of no
//    line (the strict grammar had no path for it) or the target's own
//    phones (a forced choice between a phoneme and its alternative).

#include <sphinxbase/fsg_model.h>
#include <sphinxbase/logmath.h>

#include <string>
#include <vector>

namespace qmasr {

// The words of a dictionary file with their phones (variants "word(2)"
// are left out).
struct DictionaryEntry {
  std::string word;
  std::vector<std::string> phones;
};
std::vector<DictionaryEntry> ReadDictionary(const std::string& path);

// The entry as a British speaker says it, empty when the same: the
// pronunciations are American (as the acoustic model's), so a pupil taught
// British English would otherwise be misheard. R is not said after a vowel
// unless a vowel follows (car: K AA; chair: CH EH AH), "a" before f, s, th
// and n-s/t/ch is long (dance: D AA N S), the short "o" is rounded (hot:
// HH AO T), and a final -er is a plain "uh" (teacher: T IY CH AH).
std::vector<std::string> BritishPronunciation(const std::vector<std::string>& phones);

// One position of a phoneme grammar: the phone expected first, then its
// alternatives.
using PhonemePosition = std::vector<std::string>;

// The positions of a JSGF phoneme grammar's public rule ("sil <eh> <l> …
// [ sil ]", each <x> a rule "<x> = x | y;"); empty when the grammar has
// another shape, which is then decoded as it stands.
std::vector<PhonemePosition> ReadPhonemeGrammar(const std::string& path);

// How likely each way of hearing a phoneme position is, against the
// expected phone (measured: a phone heard as any other must be rare, or the
// right word loses phones to chance; common enough that a wrong word is
// heard as what it is, not as the target's phones).
struct PhonemeWeights {
  double alternative = 0.3;
  double other = 0.0002;
  double skipped = 0.0003;
};

// The acoustic model's phones (the dictionary's words for them are the
// same names), without silence.
const std::vector<std::string>& ModelPhones();

// One of the entries, with silence or noise allowed before and after it:
// the cut utterance keeps a little of the room on each side.
fsg_model_t* BuildEntryGrammar(const std::vector<std::string>& entries, logmath_t* lmath, float lw);
// The words' phones in order, with silence allowed between words and a
// whole word skipped at a cost (a skipped word is heard as skipped, not
// squeezed into a few frames).
fsg_model_t* BuildAlignmentGrammar(const std::vector<std::vector<std::string>>& words, double skipProbability,
                                   logmath_t* lmath, float lw);
// Only silence: what the decoder searches while it waits for speech.
fsg_model_t* BuildQuietGrammar(logmath_t* lmath, float lw);
// The positions in order, each heard in one of the weighted ways; phones
// are the phoneme dictionary's words other than silence.
fsg_model_t* BuildPhonemeGrammar(const std::vector<PhonemePosition>& positions,
                                 const std::vector<std::string>& phones, const PhonemeWeights& weights,
                                 logmath_t* lmath, float lw);

}  // namespace qmasr
