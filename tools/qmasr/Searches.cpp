/*
 * Reads the files qmasr is given (a pronunciation dictionary, a JSGF phoneme grammar) and derives
 * British variants of American pronunciations. It then builds the sphinxbase finite-state grammars
 * the decoder searches. Each builder sizes an fsg_model, sets its start and final states, and adds
 * word transitions weighted by LogProbability. AddRoomLoop lets silence and noise repeat on a
 * state. Builders that add null transitions compute the null closure before returning the grammar,
 * which is not freed here.
 */
#include "Searches.h"

#include <sphinxbase/glist.h>

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <set>

namespace qmasr {

namespace {

// An unreadable file yields an empty array, so readers return no entries or positions instead of
// failing.
QByteArray ReadAll(const std::string& path) {
  QFile file(QFile::decodeName(path.c_str()));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

constexpr char kSilenceWord[] = "<sil>";
constexpr char kNoiseWord[] = "[NOISE]";

// The log of the probability in logmath's units, scaled by the language weight and truncated. A
// probability of 1 gives 0, the free transition.
int LogProbability(logmath_t* lmath, float lw, double probability) {
  return int(logmath_log(lmath, probability) * lw);
}

}  // namespace

std::vector<DictionaryEntry> ReadDictionary(const std::string& path) {
  std::vector<DictionaryEntry> entries;
  for (const QByteArray& line : ReadAll(path).split('\n')) {
    const QList<QByteArray> parts = line.simplified().split(' ');
    // A line needs a word and at least one phone. Variant lines such as "word(2)" are skipped.
    if (parts.size() < 2 || parts[0].isEmpty() || parts[0].contains('(')) continue;
    DictionaryEntry entry{parts[0].toStdString(), {}};
    for (qsizetype k = 1; k < parts.size(); ++k) entry.phones.push_back(parts[k].toStdString());
    entries.push_back(std::move(entry));
  }
  return entries;
}

// `at` returns an empty string past either end, so looking one or two phones ahead never reads
// outside the vector.
std::vector<std::string> BritishPronunciation(const std::vector<std::string>& phones) {
  static const std::set<std::string> kVowels{"AA", "AE", "AH", "AO", "AW", "AY", "EH", "ER",
                                             "EY", "IH", "IY", "OW", "OY", "UH", "UW"};
  const auto at = [&](size_t k) { return k < phones.size() ? phones[k] : std::string(); };
  const auto vowel = [&](size_t k) { return kVowels.count(at(k)) > 0; };
  std::vector<std::string> british;
  for (size_t k = 0; k < phones.size(); ++k) {
    const std::string& phone = phones[k];
    const std::string next = at(k + 1);
    // A post-vocalic R is dropped unless a vowel follows. For example, K AA R becomes K AA, and CH
    // EH R becomes CH EH AH because EH leaves a glide.
    if (phone == "R" && k > 0 && vowel(k - 1) && !vowel(k + 1)) {
      // After the front and the short vowels it leaves a glide: chair, here, poor.
      const std::string& before = phones[k - 1];
      if (before == "EH" || before == "IH" || before == "IY" || before == "UH") british.push_back("AH");
      continue;
    }
    // AE before F, S, TH or N plus S/T/CH lengthens: D AE N S becomes D AA N S. AA not before R
    // rounds to AO (HH AA T becomes HH AO T). A word-final ER after another phone becomes AH.
    if (phone == "AE" && (next == "F" || next == "S" || next == "TH" ||
                          (next == "N" && (at(k + 2) == "S" || at(k + 2) == "T" || at(k + 2) == "CH"))))
      british.push_back("AA");
    else if (phone == "AA" && next != "R")
      british.push_back("AO");
    else if (phone == "ER" && k + 1 == phones.size() && k > 0)
      british.push_back("AH");
    else
      british.push_back(phone);
  }
  // Empty when nothing changed, so the caller can tell that no separate British entry is needed.
  return british == phones ? std::vector<std::string>() : british;
}

// Statements are split at ';'. The public rule gives the order of rule names, with brackets
// removed and "sil" dropped. Each "<x> = a | b" rule gives one position's phones, with the first
// one expected. For example, "public <w> = sil <eh> <l> [ sil ]" with "<eh> = eh | ae" gives a
// first position of {eh, ae}. Any token or statement of another shape makes the result empty.
std::vector<PhonemePosition> ReadPhonemeGrammar(const std::string& path) {
  static const QRegularExpression kToken(QStringLiteral("^[A-Za-z0-9_']+$"));
  static const QRegularExpression kRuleName(QStringLiteral("^<[A-Za-z0-9_]+>$"));
  QStringList sequence;
  QHash<QString, PhonemePosition> rules;
  for (const QString& statement : QString::fromUtf8(ReadAll(path)).split(u';')) {
    const QString text = statement.simplified();
    const qsizetype equals = text.indexOf(u'=');
    if (equals < 0) continue;  // the header and the grammar's name
    const QString name = text.left(equals).trimmed();
    const QString body = text.mid(equals + 1).trimmed();
    // The name part of the public rule still holds the keyword, as in "public <w>".
    if (name.startsWith(QStringLiteral("public "))) {
      QString spaced = body;
      spaced.replace(u'[', u' ').replace(u']', u' ');
      for (const QString& token : spaced.split(u' ', Qt::SkipEmptyParts)) {
        if (token == QStringLiteral("sil")) continue;  // silence is heard anywhere
        if (!kRuleName.match(token).hasMatch()) return {};
        sequence.append(token);
      }
    } else if (kRuleName.match(name).hasMatch()) {
      PhonemePosition alternatives;
      for (const QString& part : body.split(u'|')) {
        const QString phone = part.trimmed();
        if (!kToken.match(phone).hasMatch()) return {};
        alternatives.push_back(phone.toStdString());
      }
      rules.insert(name, alternatives);
    } else {
      return {};
    }
  }
  std::vector<PhonemePosition> positions;
  for (const QString& name : sequence) {
    const auto found = rules.constFind(name);
    // Names are resolved only after every statement is read, so rules may be defined after the
    // public rule. An undefined or empty rule empties the whole result.
    if (found == rules.cend() || found->empty()) return {};
    positions.push_back(*found);
  }
  return positions;
}

const std::vector<std::string>& ModelPhones() {
  static const std::vector<std::string> kPhones{"AA", "AE", "AH", "AO", "AW", "AY", "B",  "CH", "D",  "DH",
                                                "EH", "ER", "EY", "F",  "G",  "HH", "IH", "IY", "JH", "K",
                                                "L",  "M",  "N",  "NG", "OW", "OY", "P",  "R",  "S",  "SH",
                                                "T",  "TH", "UH", "UW", "V",  "W",  "Y",  "Z",  "ZH"};
  return kPhones;
}

namespace {

// Silence and noise looping on a state. Noise is made unlikely: heard
// easily, it swallows a last word said softly.
void AddRoomLoop(fsg_model_t* fsg, int state, logmath_t* lmath, float lw) {
  // Self-loops, so either may repeat any number of times. Each pass costs its probability: 0.5 for
  // silence and 0.001 for noise.
  fsg_model_trans_add(fsg, state, state, LogProbability(lmath, lw, 0.5), fsg_model_word_add(fsg, kSilenceWord));
  fsg_model_trans_add(fsg, state, state, LogProbability(lmath, lw, 0.001), fsg_model_word_add(fsg, kNoiseWord));
}

}  // namespace

// Two states, with every entry on its own 0→1 transition at probability 1/n. For example, 4
// entries cost 0.25 each. The max with 1 keeps an empty list from dividing by zero.
fsg_model_t* BuildEntryGrammar(const std::vector<std::string>& entries, logmath_t* lmath, float lw) {
  fsg_model_t* fsg = fsg_model_init("qmasr_entries", lmath, lw, 2);
  fsg->start_state = 0;
  fsg->final_state = 1;
  const int each = LogProbability(lmath, lw, 1.0 / double(std::max<size_t>(1, entries.size())));
  for (const std::string& entry : entries) fsg_model_trans_add(fsg, 0, 1, each, fsg_model_word_add(fsg, entry.c_str()));
  // Only before it: the utterance is cut where the speech ends, and
  // silence allowed after it would take a last word said after a pause.
  AddRoomLoop(fsg, 0, lmath, lw);
  return fsg;
}

// With words {HH AW} and {AA R}, states = 1 + 2 + 2 = 5. The first word runs 0→1→2, the second
// 2→3→4, and state 4 is final. An empty word still takes one state.
fsg_model_t* BuildAlignmentGrammar(const std::vector<std::vector<std::string>>& words, double skipProbability,
                                   logmath_t* lmath, float lw) {
  // States: one before each word (where silence may loop), then one after
  // each of its phones but the last.
  int states = 1;
  for (const std::vector<std::string>& word : words) states += int(std::max<size_t>(1, word.size()));
  fsg_model_t* fsg = fsg_model_init("qmasr_alignment", lmath, lw, states);
  fsg->start_state = 0;
  fsg->final_state = states - 1;
  // Entering a word costs `keep` on its first phone, and its later phones are free. The null
  // transition that bypasses the word costs `skip`, so saying and skipping a word together weigh
  // 1.
  const int skip = LogProbability(lmath, lw, skipProbability);
  const int keep = LogProbability(lmath, lw, 1.0 - skipProbability);
  int state = 0;
  for (const std::vector<std::string>& word : words) {
    AddRoomLoop(fsg, state, lmath, lw);
    const int wordStart = state;
    // An empty word has no phones to match, so it is crossed by a free null transition.
    if (word.empty()) {
      fsg_model_null_trans_add(fsg, state, state + 1, 0);
      ++state;
      continue;
    }
    for (size_t k = 0; k < word.size(); ++k, ++state)
      fsg_model_trans_add(fsg, state, state + 1, k == 0 ? keep : 0, fsg_model_word_add(fsg, word[k].c_str()));
    fsg_model_null_trans_add(fsg, wordStart, state, skip);
  }
  // The final state also loops on silence and noise, so quiet after the last word is absorbed.
  AddRoomLoop(fsg, state, lmath, lw);
  // The closure lets null transitions chain, so several words in a row can be skipped. The list it
  // returns is freed at once.
  glist_free(fsg_model_null_trans_closure(fsg, nullptr));
  return fsg;
}

// One silence transition from start to final, at no cost.
fsg_model_t* BuildQuietGrammar(logmath_t* lmath, float lw) {
  fsg_model_t* fsg = fsg_model_init("qmasr_quiet", lmath, lw, 2);
  fsg->start_state = 0;
  fsg->final_state = 1;
  fsg_model_trans_add(fsg, 0, 1, 0, fsg_model_word_add(fsg, kSilenceWord));
  return fsg;
}

// The grammar has count + 1 states, and each position is one step k→k+1. position[0] must exist:
// ReadPhonemeGrammar returns nothing when a rule is empty.
fsg_model_t* BuildPhonemeGrammar(const std::vector<PhonemePosition>& positions,
                                 const std::vector<std::string>& phones, const PhonemeWeights& weights,
                                 logmath_t* lmath, float lw) {
  const int count = int(positions.size());
  fsg_model_t* fsg = fsg_model_init("qmasr_phonemes", lmath, lw, count + 1);
  fsg->start_state = 0;
  fsg->final_state = count;
  const int alternative = LogProbability(lmath, lw, weights.alternative);
  const int other = LogProbability(lmath, lw, weights.other);
  for (int k = 0; k < count; ++k) {
    const PhonemePosition& position = positions[size_t(k)];
    // Heard as expected, as an alternative, or as another phone; a duplicate
    // transition keeps its best weight, so the expected one wins.
    fsg_model_trans_add(fsg, k, k + 1, 0, fsg_model_word_add(fsg, position[0].c_str()));
    for (size_t a = 1; a < position.size(); ++a)
      fsg_model_trans_add(fsg, k, k + 1, alternative, fsg_model_word_add(fsg, position[a].c_str()));
    for (const std::string& phone : phones)
      fsg_model_trans_add(fsg, k, k + 1, other, fsg_model_word_add(fsg, phone.c_str()));
    // Each position may also be passed without a phone, at the `skipped` weight.
    fsg_model_null_trans_add(fsg, k, k + 1, LogProbability(lmath, lw, weights.skipped));
  }
  // The closure lets several positions in a row be skipped.
  glist_free(fsg_model_null_trans_closure(fsg, nullptr));
  return fsg;
}

}  // namespace qmasr
