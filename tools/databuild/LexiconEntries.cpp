#include "LexiconEntries.h"

#include <QHash>

#include "Phonetics.h"
#include "SenseChoice.h"
#include "SenseExclusions.h"
#include "WordNet.h"
#include "lexicon/Lexicon.h"
#include "lexicon/LexiconKeys.h"

namespace qm::databuild {

namespace {

constexpr int kSensesPerClass = 3;
constexpr int kSynonymSenses = 1;
constexpr int kSynonymLimit = 5;
constexpr int kAntonymLimit = 3;
constexpr int kExamplesPerEntry = 3;

struct ClassLabel {
  const char* partOfSpeech;  // the label a sense is shown with
  WordClass wordClass;
};
constexpr ClassLabel kNoun{"n.", WordClass::Noun};
constexpr ClassLabel kVerb{"v.", WordClass::Verb};
constexpr ClassLabel kAdjective{"adj.", WordClass::Adjective};
constexpr ClassLabel kAdverb{"adv.", WordClass::Adverb};

// The WordNet classes to read for an entry: those the parts of speech of its
// meaning stand for, in that order (a numeral is read as adjective and noun,
// an abbreviation as noun); a phrase or a word without labels takes every
// class. Pronouns, prepositions and the like have no WordNet senses.
QList<ClassLabel> ClassesOf(const LexiconEntry& entry) {
  QList<ClassLabel> classes;
  auto add = [&classes](const ClassLabel& c) {
    for (const ClassLabel& have : classes)
      if (have.wordClass == c.wordClass) return;
    classes.append(c);
  };
  const QStringList parts = PartsOfSpeech(entry.meaning);
  for (const QString& part : parts) {
    if (part == QLatin1String("n.") || part == QLatin1String("abbr.")) add(kNoun);
    else if (part == QLatin1String("v.")) add(kVerb);
    else if (part == QLatin1String("adj.")) add(kAdjective);
    else if (part == QLatin1String("adv.")) add(kAdverb);
    else if (part == QLatin1String("num.")) {
      add(kAdjective);
      add(kNoun);
    }
  }
  if (classes.isEmpty() && (entry.phrase || parts.isEmpty()))
    for (const ClassLabel& c : {kNoun, kVerb, kAdjective, kAdverb}) add(c);
  return classes;
}

// A synonym or antonym worth showing a pupil: one everyday word of letters
// and hyphens (no "ma'am": stored text holds no apostrophe). A phrase's
// relations are phrases of such words: a word alone is not a phrase's
// synonym ("morning" for "good morning").
bool IsPlainRelation(const QString& relation, bool phrase, const EntrySources& with) {
  const QStringList words = relation.split(u' ');
  if (phrase != (words.size() > 1)) return false;
  for (const QString& word : words) {
    if (word.isEmpty()) return false;
    for (QChar c : word)
      if (!(c >= u'a' && c <= u'z') && c != u'-') return false;
    if (with.dictionary && !with.dictionary->contains(word)) return false;
  }
  return true;
}

// The Chinese meanings an entry gives for a WordNet class, in order: those
// under the labels of that class, or all of them when no label names a
// part of speech (phrases).
QStringList MeaningsOfClass(const QList<MeaningGroup>& groups, WordClass wordClass) {
  QStringList meanings;
  bool labelled = false;
  for (const MeaningGroup& g : groups) {
    const QString& p = g.partOfSpeech;
    labelled = labelled || !p.isEmpty();
    const bool noun = p == QLatin1String("n.") || p == QLatin1String("abbr.") || p == QLatin1String("num.");
    const bool adjective = p == QLatin1String("adj.") || p == QLatin1String("num.");
    const bool fits = (wordClass == WordClass::Noun && noun) || (wordClass == WordClass::Adjective && adjective) ||
                      (wordClass == WordClass::Verb && p == QLatin1String("v.")) ||
                      (wordClass == WordClass::Adverb && p == QLatin1String("adv."));
    if (fits) meanings += g.meanings;
  }
  if (!labelled)
    for (const MeaningGroup& g : groups) meanings += g.meanings;
  return meanings;
}

struct ShownSense {
  qint64 offset = 0;
  Synset synset;
};

// The senses of a word's class a pupil may see, in the order they are
// shown. A British spelling (`head` its American head word) takes the head
// word's senses that are its own too, in the head word's order and with its
// tag counts (grey takes gray's colour, not the people called Grey).
QList<ShownSense> ChooseSenses(WordNet& wordNet, const QString& own, const QString& head, WordClass wordClass,
                               const QList<QStringList>& clues) {
  // The index lists senses commonest first and says how many were tagged:
  // a tagged sense gets a rank that stands for its count, the others 0.
  auto ranks = [&wordNet, wordClass](const QString& lemma, qsizetype senseCount) {
    const int tagged = wordNet.taggedSenses(lemma, wordClass);
    QList<int> found;
    for (qsizetype i = 0; i < senseCount; ++i) found.append(i < tagged ? tagged - static_cast<int>(i) : 0);
    return found;
  };
  QList<qint64> offsets;
  QList<int> counts;
  const QList<qint64> ownOffsets = wordNet.senses(own, wordClass);
  if (!head.isEmpty()) {
    const QList<qint64> headOffsets = wordNet.senses(head, wordClass);
    const QList<int> headRanks = ranks(head, headOffsets.size());
    for (qsizetype i = 0; i < headOffsets.size(); ++i) {
      if (!ownOffsets.contains(headOffsets[i])) continue;
      offsets.append(headOffsets[i]);
      counts.append(headRanks[i]);
    }
  }
  if (offsets.isEmpty()) {
    offsets = ownOffsets;
    counts = ranks(own, ownOffsets.size());
  }
  const QString lemma = head.isEmpty() ? own : head;
  const bool animal = NamesAnAnimal(wordNet, lemma, wordClass);
  QList<ShownSense> kept;
  QList<SenseCandidate> candidates;
  for (qsizetype i = 0; i < offsets.size(); ++i) {
    const auto synset = wordNet.synset(offsets[i], wordClass);
    if (!synset || synset->definition.isEmpty() || !SenseExclusion(wordNet, *synset, lemma, animal).isEmpty()) continue;
    kept.append({offsets[i], *synset});
    candidates.append({synset->words, synset->definition, synset->examples, counts[i]});
  }
  QList<ShownSense> ordered;
  for (int i : OrderSenses(candidates, clues)) ordered.append(kept[i]);
  return ordered;
}

QString TypographicApostrophes(QString text) { return text.replace(u'\'', u'’'); }

}  // namespace

void Enrich(LexiconEntry& entry, const CoreWord* coreWord, const EntrySources& with) {
  if (with.ipa) {
    entry.american = with.ipa->transcribe(entry.headword, Accent::American);
    entry.british = with.ipa->transcribe(entry.headword, Accent::British);
  }
  if (coreWord && with.forms) entry.forms = with.forms->forms(*coreWord);
  if (!with.wordNet) return;
  WordNet& wordNet = *with.wordNet;
  const QString own = entry.headword;
  const QString head = AmericanHeadWord(own, wordNet);
  const QString lemma = head.isEmpty() ? own : head;
  QStringList headwords{own.toLower()};
  if (!head.isEmpty()) headwords.append(head);
  const QList<MeaningGroup> groups = MeaningGroups(entry.meaning);
  for (const ClassLabel& c : ClassesOf(entry)) {
    const QList<QStringList> clues = MeaningClues(MeaningsOfClass(groups, c.wordClass), with.glosses, headwords);
    const QList<ShownSense> shown = ChooseSenses(wordNet, own, head, c.wordClass, clues);
    QList<qint64> offsets;
    for (qsizetype s = 0; s < shown.size() && s < kSensesPerClass; ++s) {
      offsets.append(shown[s].offset);
      entry.senses.append({QString::fromLatin1(c.partOfSpeech), shown[s].synset.definition,
                           shown[s].synset.examples.mid(0, 1)});
    }
    // Later senses are often another thing (the apple tree, hatch a plan):
    // synonyms come from the first shown sense only.
    for (const QString& s : wordNet.synonymsIn(offsets.mid(0, kSynonymSenses), own, c.wordClass, kSynonymLimit * 4))
      if (IsPlainRelation(s, entry.phrase, with) && !entry.synonyms.contains(s) && entry.synonyms.size() < kSynonymLimit)
        entry.synonyms.append(s);
    for (const QString& a : wordNet.antonymsIn(offsets, lemma, c.wordClass, kAntonymLimit * 2))
      if (IsPlainRelation(a, entry.phrase, with) && a != own.toLower() && !entry.antonyms.contains(a) &&
          entry.antonyms.size() < kAntonymLimit)
        entry.antonyms.append(a);
  }
}

QList<LexiconEntry> BuildCoreEntries(const CoreSource& source, const EntrySources& with) {
  QList<LexiconEntry> entries;
  QHash<QString, qsizetype> byKey;

  // Sentences with translations, for the examples of every entry.
  QList<TranslatedSentence> sentences;
  QHash<QString, QList<qsizetype>> dedicated;  // core word → its own example sentences
  for (const ExampleSentence& e : source.examples) {
    dedicated[e.word].append(sentences.size());
    sentences.append({e.english, e.chinese});
  }
  for (const DialogPair& d : source.dialogs) {
    if (!d.questionChinese.isEmpty()) sentences.append({d.question, d.questionChinese});
    if (!d.replyChinese.isEmpty()) sentences.append({d.reply, d.replyChinese});
  }
  QList<QString> sentenceKeys;
  for (const TranslatedSentence& s : sentences) sentenceKeys.append(MakeSentenceKey(s.english));

  auto examplesFor = [&](const QString& headword) {
    QList<TranslatedSentence> found;
    for (qsizetype i : dedicated.value(headword)) found.append(sentences[i]);
    const QString key = MakeSentenceKey(SpeakableText(headword));
    for (qsizetype i = 0; i < sentences.size() && found.size() < kExamplesPerEntry; ++i) {
      if (!sentenceKeys[i].contains(key)) continue;
      bool taken = false;
      for (const TranslatedSentence& f : found) taken = taken || f.english == sentences[i].english;
      if (!taken) found.append(sentences[i]);
    }
    return found.mid(0, kExamplesPerEntry);
  };

  auto add = [&](const QString& headword, const QString& meaning, bool phrase, const CoreWord* coreWord) {
    const QString key = MakeWordKey(headword);
    if (const auto at = byKey.constFind(key); at != byKey.cend()) {
      LexiconEntry& existing = entries[*at];
      if (!existing.meaning.contains(meaning)) existing.meaning += QStringLiteral("；") + meaning;
      return;
    }
    LexiconEntry entry;
    entry.headword = headword;
    entry.meaning = meaning;
    entry.phrase = phrase;
    Enrich(entry, coreWord, with);
    entry.examples = examplesFor(headword);
    byKey.insert(key, entries.size());
    entries.append(entry);
  };
  for (const CoreWord& w : source.words) add(w.word, w.meaning, false, &w);
  for (const CorePhrase& p : source.phrases) add(p.phrase, p.meaning, true, nullptr);
  return entries;
}

QString RelationText(const LexiconEntry& entry) {
  QStringList lines;
  for (const FormLine& f : entry.forms) lines.append(f.label + u':' + f.form);
  if (!entry.synonyms.isEmpty()) lines.append(QStringLiteral("同义词:") + entry.synonyms.join(QStringLiteral(", ")));
  if (!entry.antonyms.isEmpty()) lines.append(QStringLiteral("反义词:") + entry.antonyms.join(QStringLiteral(", ")));
  return lines.join(u'\n');
}

QString FormLinesText(const LexiconEntry& entry) {
  QString text;
  for (const FormLine& f : entry.forms) text += f.label + u':' + f.form + u'\n';
  return text;
}

QString DetailText(const LexiconEntry& entry) {
  QStringList lines{entry.meaning};
  for (const EnglishSense& s : entry.senses.mid(0, 2))
    lines.append(QStringLiteral("【释义】") + s.partOfSpeech + u' ' + s.definition);
  for (const TranslatedSentence& e : entry.examples.mid(0, 2))
    lines.append(QStringLiteral("【例句】") + e.english + u' ' + e.chinese);
  return TypographicApostrophes(lines.join(u'\n'));
}

QString DictionaryArticle(const LexiconEntry& entry) {
  QStringList lines{entry.headword};
  QStringList sounds;
  if (!entry.american.isEmpty()) sounds.append(QStringLiteral("美 [") + entry.american + u']');
  if (!entry.british.isEmpty()) sounds.append(QStringLiteral("英 [") + entry.british + u']');
  if (!sounds.isEmpty()) lines.append(sounds.join(QStringLiteral("    ")));
  lines.append(entry.meaning);
  if (!entry.forms.isEmpty()) {
    QStringList forms;
    for (const FormLine& f : entry.forms) forms.append(f.label + QStringLiteral("：") + f.form);
    lines.append(forms.join(QStringLiteral("；")));
  }
  if (!entry.senses.isEmpty()) {
    lines.append(QString());
    lines.append(QStringLiteral("【英文释义】"));
    QString lastPart;
    int number = 0;
    for (const EnglishSense& s : entry.senses) {
      number = s.partOfSpeech == lastPart ? number + 1 : 1;
      lastPart = s.partOfSpeech;
      lines.append(QStringLiteral("%1 %2. %3").arg(s.partOfSpeech).arg(number).arg(s.definition));
      for (const QString& example : s.examples) lines.append(QStringLiteral("    e.g. ") + example);
    }
  }
  if (!entry.examples.isEmpty()) {
    lines.append(QString());
    lines.append(QStringLiteral("【例句】"));
    for (const TranslatedSentence& e : entry.examples) {
      lines.append(e.english);
      lines.append(e.chinese);
    }
  }
  if (!entry.synonyms.isEmpty() || !entry.antonyms.isEmpty()) lines.append(QString());
  if (!entry.synonyms.isEmpty()) lines.append(QStringLiteral("【同义词】") + entry.synonyms.join(QStringLiteral(", ")));
  if (!entry.antonyms.isEmpty()) lines.append(QStringLiteral("【反义词】") + entry.antonyms.join(QStringLiteral(", ")));
  return StoreApostrophes(lines.join(QStringLiteral("\\n")));
}

QString EnglishExplanation(const LexiconEntry& entry) {
  QStringList parts;
  QString lastPart;
  for (const EnglishSense& s : entry.senses) {
    if (s.partOfSpeech == lastPart) continue;
    lastPart = s.partOfSpeech;
    parts.append(s.partOfSpeech + u' ' + s.definition);
  }
  return parts.join(QStringLiteral("; "));
}

}  // namespace qm::databuild
