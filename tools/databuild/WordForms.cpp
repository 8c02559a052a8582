/*
 * Loads a cmudict-style pronouncing dictionary into a lower-case word-to-phones map and derives
 * inflected forms from spelling rules, the irregular-verb list and WordNet's exception lists. Each
 * rule yields one or two candidate spellings in order of preference, and known() takes the first
 * one the dictionary holds. When no candidate is known, thirdPerson, regularEd and
 * presentParticiple fall back to a rule spelling, while plural, comparative and superlative give
 * nothing. forms() is the entry point: it drops words that are themselves inflections, then adds
 * labelled lines for each part of speech the meaning names. WordForms keeps references to the
 * dictionary and WordNet, so both must outlive it.
 */
#include "WordForms.h"

#include <QFile>
#include <QRegularExpression>

#include "WordNet.h"
#include "lexicon/Lexicon.h"

namespace qm::databuild {

namespace {

// Only the five lower-case letters count, so "y" is treated as a consonant by the rules below.
bool IsVowelLetter(QChar c) { return QStringLiteral("aeiou").contains(c); }

// "carry" passes because "r" precedes the "y"; "play" fails because of the "a"; a lone "y" is too
// short.
bool EndsWithConsonantY(const QString& w) { return w.size() >= 2 && w.endsWith(u'y') && !IsVowelLetter(w[w.size() - 2]); }

// These endings take "es" for the s ending: "box" becomes "boxes" and "church" becomes "churches".
bool EndsWithSibilant(const QString& w) {
  return w.endsWith(u's') || w.endsWith(u'x') || w.endsWith(u'z') || w.endsWith(QStringLiteral("ch")) ||
         w.endsWith(QStringLiteral("sh"));
}

// consonant-vowel-consonant at the end (not w, x, y): the candidate for a
// doubled final letter.
bool EndsCvc(const QString& w) {
  // "stop" passes with t-o-p, so "stopped" is tried. "rain" fails on its vowel "a", and "show"
  // fails on its final "w".
  if (w.size() < 3) return false;
  const QChar c1 = w[w.size() - 3], v = w[w.size() - 2], c2 = w.back();
  return !IsVowelLetter(c1) && IsVowelLetter(v) && !IsVowelLetter(c2) && c2 != u'w' && c2 != u'x' && c2 != u'y';
}

// Only the "s" ending gets special spelling: "city" becomes "cities" and "bus" becomes "buses".
// Any other ending is simply appended.
QString WithEnding(const QString& w, const QString& ending) {
  // +s/+es for nouns and verbs
  if (ending == QLatin1String("s")) {
    if (EndsWithConsonantY(w)) return w.chopped(1) + QStringLiteral("ies");
    if (EndsWithSibilant(w)) return w + QStringLiteral("es");
    return w + u's';
  }
  return w + ending;
}

// Rejects phrases, hyphenated, capitalised and accented entries, so forms() gives them nothing.
bool IsPlainWord(const QString& w) {
  static const QRegularExpression plain(QStringLiteral("^[a-z]+$"));
  return plain.match(w).hasMatch();
}

}  // namespace

// Keys are lower-cased and only the first entry for each spelling is kept. order_ records that
// first appearance, so words() follows file order. An unopenable or empty file both return false.
bool PronouncingDictionary::load(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  while (!file.atEnd()) {
    const QString line = QString::fromUtf8(file.readLine()).trimmed();
    const qsizetype space = line.indexOf(u' ');
    if (space < 1) continue;
    QString word = line.left(space).toLower();
    // Entries such as "read(2)" are dropped, so phones() always gives the first pronunciation.
    if (word.endsWith(u')') && word.contains(u'(')) continue;  // an alternative pronunciation
    QString phones = line.mid(space + 1).simplified();
    const qsizetype comment = phones.indexOf(u'#');
    // Drops a trailing "#" comment from the phones.
    if (comment >= 0) phones = phones.left(comment).trimmed();
    // A spelling already seen, including one that differs only in case, keeps its first
    // pronunciation.
    if (phones.isEmpty() || phones_.contains(word)) continue;
    phones_.insert(word, phones);
    order_.append(word);
  }
  return !phones_.isEmpty();
}

// An entry the dictionary lists whole is used as is, with ellipses first turned into spaces.
// Otherwise the entry is split at spaces and hyphens, and trailing punctuation is cut from each
// part. For example, "ice-cream," becomes phones("ice") + " " + phones("cream"). A single unknown
// part makes the whole result empty.
QString PronouncingDictionary::composedPhones(const QString& entry) const {
  QString text = entry.toLower();
  text.replace(QStringLiteral("..."), QStringLiteral(" "));
  text.replace(u'…', u' ');
  if (const QString whole = phones(text.simplified()); !whole.isEmpty()) return whole;
  QStringList parts;
  for (const QString& word : text.split(QRegularExpression(QStringLiteral("[\\s\\-]+")), Qt::SkipEmptyParts)) {
    QString bare = word;
    while (!bare.isEmpty() && !bare.back().isLetterOrNumber()) bare.chop(1);
    const QString p = phones(bare);
    if (p.isEmpty()) return QString();
    parts.append(p);
  }
  return parts.join(u' ');
}

// Builds the union of all phones over every stored pronunciation, then sorts it.
QStringList PronouncingDictionary::phoneSet() const {
  QSet<QString> set;
  for (const QString& phones : phones_)
    for (const QString& phone : phones.split(u' ', Qt::SkipEmptyParts)) set.insert(phone);
  QStringList sorted(set.begin(), set.end());
  sorted.sort();
  return sorted;
}

// Indexes irregular verbs by base form. Every past, participle and third-person form goes into
// verbForms_, so isListedForm() can recognise "went" as an inflection.
WordForms::WordForms(const PronouncingDictionary& dictionary, WordNet& wordNet, const QList<IrregularVerb>& verbs)
    : dictionary_(dictionary), wordNet_(wordNet) {
  for (const IrregularVerb& verb : verbs) {
    verbs_.insert(verb.base, verb);
    for (const QString& f : verb.past) verbForms_.insert(f);
    for (const QString& f : verb.participle) verbForms_.insert(f);
    if (!verb.third.isEmpty()) verbForms_.insert(verb.third);
  }
  // "be" has more than one present form.
  for (const char* f : {"am", "are", "is"}) verbForms_.insert(QString::fromLatin1(f));
}

// The order of candidates is the order of preference; the first known spelling wins.
QString WordForms::known(const QStringList& candidates) const {
  for (const QString& c : candidates)
    if (dictionary_.contains(c)) return c;
  return QString();
}

// A word listed as an irregular base counts as a base, even if it is also another verb's form.
// Otherwise, any WordNet exception base for a noun, verb or adjective that differs from the word
// marks it as an inflection, such as "children" with base "child". Adverb exceptions are not
// consulted.
bool WordForms::isListedForm(const QString& word) const {
  const QString w = word.toLower();
  if (verbs_.contains(w)) return false;
  if (verbForms_.contains(w)) return true;
  for (WordClass c : {WordClass::Noun, WordClass::Verb, WordClass::Adjective}) {
    const QStringList bases = wordNet_.baseForms(w, c);
    for (const QString& base : bases)
      if (base != w) return true;
  }
  return false;
}

// WordNet's irregular plurals come first, without the noun itself. The stable sort moves
// dictionary-known spellings ahead while keeping WordNet's order among equals, and at most two are
// returned. For regular nouns, "-o" nouns try "es" before "s", and "-f" and "-fe" nouns try "s"
// before "ves". Only a spelling the dictionary knows is returned; otherwise the list is empty.
QStringList WordForms::plural(const QString& noun) const {
  QStringList irregular = wordNet_.irregularForms(noun, WordClass::Noun);
  irregular.removeAll(noun);
  if (!irregular.isEmpty()) {
    // Compounds share the forms of their last word ("policemen"); keep those the dictionary knows first.
    std::stable_sort(irregular.begin(), irregular.end(),
                     [this](const QString& a, const QString& b) { return dictionary_.contains(a) > dictionary_.contains(b); });
    return irregular.mid(0, 2);
  }
  QStringList candidates;
  if (noun.endsWith(u'o')) candidates << noun + QStringLiteral("es") << noun + u's';
  else if (noun.endsWith(u'f')) candidates << noun + u's' << noun.chopped(1) + QStringLiteral("ves");
  else if (noun.endsWith(QStringLiteral("fe"))) candidates << noun + u's' << noun.chopped(2) + QStringLiteral("ves");
  else candidates << WithEnding(noun, QStringLiteral("s"));
  const QString form = known(candidates);
  return form.isEmpty() ? QStringList() : QStringList{form};
}

// A listed third-person form wins. For other verbs the first candidate is the fallback, so an
// unknown "-o" verb gets "es".
QString WordForms::thirdPerson(const QString& verb) const {
  if (const auto v = verbs_.constFind(verb); v != verbs_.cend() && !v->third.isEmpty()) return v->third;
  QStringList candidates;
  if (verb.endsWith(u'o')) candidates << verb + QStringLiteral("es") << verb + u's';
  else candidates << WithEnding(verb, QStringLiteral("s"));
  const QString form = known(candidates);
  // Every verb has a third person: take the rule's form when the dictionary lacks it.
  return form.isEmpty() ? candidates.first() : form;
}

// The doubling rule tries both spellings: "visit" is consonant-vowel-consonant, so "visitted" is
// tried, then "visited", and the dictionary's known one is taken. When neither is known, the last
// and plainer candidate is returned.
QString WordForms::regularEd(const QString& verb) const {
  QStringList candidates;
  if (verb.endsWith(u'e')) candidates << verb + u'd';
  else if (EndsWithConsonantY(verb)) candidates << verb.chopped(1) + QStringLiteral("ied");
  else if (verb.endsWith(u'c')) candidates << verb + QStringLiteral("ked") << verb + QStringLiteral("ed");
  else if (EndsCvc(verb)) candidates << verb + verb.back() + QStringLiteral("ed") << verb + QStringLiteral("ed");
  else candidates << verb + QStringLiteral("ed");
  const QString form = known(candidates);
  return form.isEmpty() ? candidates.last() : form;
}

// Irregular verbs may list several past forms; all are returned.
QStringList WordForms::past(const QString& verb) const {
  if (const auto v = verbs_.constFind(verb); v != verbs_.cend()) return v->past;
  return {regularEd(verb)};
}

// Regular verbs share one "-ed" spelling for past and participle, so both come from regularEd().
QStringList WordForms::pastParticiple(const QString& verb) const {
  if (const auto v = verbs_.constFind(verb); v != verbs_.cend()) return v->participle;
  return {regularEd(verb)};
}

// Examples of the rules: "die" gives "dying", and "make" tries "making" before "makeing". Endings
// "ee", "ye" and "oe" keep their "e", as in "seeing". Two-letter verbs such as "be" fall to the
// plain rule. "panic" gives "panicking", and "run" tries "running" before "runing". When none is
// known, the last candidate is returned.
QString WordForms::presentParticiple(const QString& verb) const {
  QStringList candidates;
  if (verb.endsWith(QStringLiteral("ie"))) candidates << verb.chopped(2) + QStringLiteral("ying");
  else if (verb.endsWith(u'e') && !verb.endsWith(QStringLiteral("ee")) && !verb.endsWith(QStringLiteral("ye")) &&
           !verb.endsWith(QStringLiteral("oe")) && verb.size() > 2)
    candidates << verb.chopped(1) + QStringLiteral("ing") << verb + QStringLiteral("ing");
  else if (verb.endsWith(u'c')) candidates << verb + QStringLiteral("king");
  else if (EndsCvc(verb)) candidates << verb + verb.back() + QStringLiteral("ing") << verb + QStringLiteral("ing");
  else candidates << verb + QStringLiteral("ing");
  const QString form = known(candidates);
  return form.isEmpty() ? candidates.last() : form;
}

// Comparatives and superlatives share WordNet's list, so they are told apart by the "st" ending:
// "better" is taken here and "best" is skipped. Regular comparatives are returned only when the
// dictionary knows them: "big" tries "bigger", then "biger".
QString WordForms::comparative(const QString& adjective) const {
  for (const QString& f : wordNet_.irregularForms(adjective, WordClass::Adjective))
    if (!f.endsWith(QStringLiteral("st"))) return f;
  QStringList candidates;
  if (adjective.endsWith(u'e')) candidates << adjective + u'r';
  else if (EndsWithConsonantY(adjective)) candidates << adjective.chopped(1) + QStringLiteral("ier");
  else if (EndsCvc(adjective)) candidates << adjective + adjective.back() + QStringLiteral("er") << adjective + QStringLiteral("er");
  else candidates << adjective + QStringLiteral("er");
  return known(candidates);
}

// Mirrors comparative(), taking the listed form that ends in "st".
QString WordForms::superlative(const QString& adjective) const {
  for (const QString& f : wordNet_.irregularForms(adjective, WordClass::Adjective))
    if (f.endsWith(QStringLiteral("st"))) return f;
  QStringList candidates;
  if (adjective.endsWith(u'e')) candidates << adjective + QStringLiteral("st");
  else if (EndsWithConsonantY(adjective)) candidates << adjective.chopped(1) + QStringLiteral("iest");
  else if (EndsCvc(adjective)) candidates << adjective + adjective.back() + QStringLiteral("est") << adjective + QStringLiteral("est");
  else candidates << adjective + QStringLiteral("est");
  return known(candidates);
}

// Lines appear in noun, verb, adjective order. A word marked with several parts of speech gets
// lines for each.
QList<FormLine> WordForms::forms(const CoreWord& entry) const {
  QList<FormLine> lines;
  const QString word = entry.word;
  if (!IsPlainWord(word) || entry.topic == QLatin1String("modal") || isListedForm(word)) return lines;
  // Matches a meaning that calls the word the plural, past tense or another form of some word.
  // Such a word is an inflection itself and gets no lines.
  static const QRegularExpression namesAForm(QStringLiteral("的(复数|过去式|过去分词|第三人称单数|现在分词|比较级|最高级)"));
  if (namesAForm.match(entry.meaning).hasMatch()) return lines;

  // Empty forms and exact label-and-form repeats are dropped. The same spelling under two labels,
  // such as past and past participle, is kept twice.
  auto add = [&lines](const char16_t* label, const QString& form) {
    const FormLine line{QString::fromUtf16(label), form};
    if (!form.isEmpty() && !lines.contains(line)) lines.append(line);
  };
  const QStringList parts = PartsOfSpeech(entry.meaning);
  if (parts.contains(QStringLiteral("n."))) {
    for (const QString& p : plural(word)) add(u"复数", p);
  }
  if (parts.contains(QStringLiteral("v."))) {
    add(u"第三人称单数", thirdPerson(word));
    for (const QString& p : past(word)) add(u"过去式", p);
    for (const QString& p : pastParticiple(word)) add(u"过去分词", p);
    add(u"现在分词", presentParticiple(word));
  }
  if (parts.contains(QStringLiteral("adj."))) {
    add(u"比较级", comparative(word));
    add(u"最高级", superlative(word));
  }
  return lines;
}

}  // namespace qm::databuild
