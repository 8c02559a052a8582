/*
 * Reads WordNet's index, exception and data files for each word class, in the order noun, verb,
 * adjective, adverb, which is also the order of the WordClass values. open() loads the index and
 * exception files into per-class hashes and keeps each data file open. synset() seeks to an offset
 * taken from the index, parses that line and caches the result per class, so a repeated offset is
 * read only once. Synonym and antonym lookups walk a lemma's offsets through synset(), which is
 * why they are non-const. Every lemma lookup goes through Key().
 */
#include "WordNet.h"

#include <QSet>

namespace qm::databuild {

namespace {

// This order must match WordClass, because classes_ is indexed by the enum's numeric value.
const char* const kClassNames[] = {"noun", "verb", "adj", "adv"};

// Satellite adjectives ("s") fold into Adjective. An unknown mark gives nullopt, which synset()
// turns into Noun.
std::optional<WordClass> ClassOfMark(QStringView mark) {
  if (mark == u"n") return WordClass::Noun;
  if (mark == u"v") return WordClass::Verb;
  if (mark == u"a" || mark == u"s") return WordClass::Adjective;
  if (mark == u"r") return WordClass::Adverb;
  return std::nullopt;
}

// "big(a)" becomes "big" and "ice_cream" becomes "ice cream". A "(" at position 0 is left alone.
QString LemmaText(QString word) {
  const qsizetype marker = word.indexOf(u'(');  // adjective position markers: big(a)
  if (marker > 0) word.truncate(marker);
  return word.replace(u'_', u' ');
}

// A WordNet gloss: the definition, then examples in double quotes, all
// separated by "; ".
void SplitGloss(const QString& gloss, Synset& synset) {
  // For a gloss such as `a large cat; "the lion roared"; "lions hunt"`, the definition is "a large
  // cat", with its trailing semicolon removed, and the two quoted texts become the examples.
  const qsizetype firstQuote = gloss.indexOf(u'"');
  QString definition = firstQuote < 0 ? gloss : gloss.left(firstQuote);
  definition = definition.trimmed();
  while (definition.endsWith(u';')) definition.chop(1);
  synset.definition = definition.trimmed();
  qsizetype at = firstQuote;
  // Walks the gloss in pairs of quotes. An unclosed quote ends the walk, and empty quotes add
  // nothing.
  while (at >= 0) {
    const qsizetype end = gloss.indexOf(u'"', at + 1);
    if (end < 0) break;
    const QString example = gloss.mid(at + 1, end - at - 1).trimmed();
    if (!example.isEmpty()) synset.examples.append(example);
    at = gloss.indexOf(u'"', end + 1);
  }
}

}  // namespace

// " Ice Cream" becomes "ice_cream", the spelling the index files use.
QString WordNet::Key(const QString& lemma) { return lemma.trimmed().toLower().replace(u' ', u'_'); }

// An index line is: lemma, part of speech, synset count, pointer fields, sense count, tagged
// count, then the offsets. If the synset count is 3, the last three fields are offsets and the
// field before them is the tagged count. A missing index or data file returns false, leaving
// earlier classes loaded.
bool WordNet::open(const QString& folder) {
  for (int c = 0; c < 4; ++c) {
    ClassFiles& files = classes_[static_cast<size_t>(c)];
    QFile index(folder + QStringLiteral("/index.") + QLatin1String(kClassNames[c]));
    if (!index.open(QIODevice::ReadOnly)) return false;
    while (!index.atEnd()) {
      const QByteArray line = index.readLine();
      if (line.startsWith(' ')) continue;  // the licence at the head of the file
      const QList<QByteArray> fields = line.simplified().split(' ');
      if (fields.size() < 6) continue;
      const int synsetCount = fields[2].toInt();
      QList<qint64> offsets;
      for (qsizetype i = fields.size() - synsetCount; i < fields.size(); ++i) offsets.append(fields[i].toLongLong());
      files.index.insert(QString::fromLatin1(fields[0]), offsets);
      const int tagged = fields.value(fields.size() - synsetCount - 1).toInt();
      if (tagged > 0) files.tagged.insert(QString::fromLatin1(fields[0]), tagged);
    }
    // Exception files are optional. Each line holds an inflection followed by one or more bases,
    // and both directions are stored.
    QFile exceptions(folder + u'/' + QLatin1String(kClassNames[c]) + QStringLiteral(".exc"));
    if (exceptions.open(QIODevice::ReadOnly)) {
      while (!exceptions.atEnd()) {
        const QList<QByteArray> fields = exceptions.readLine().simplified().split(' ');
        if (fields.size() < 2) continue;
        const QString inflected = QString::fromLatin1(fields[0]);
        for (qsizetype i = 1; i < fields.size(); ++i) {
          const QString base = QString::fromLatin1(fields[i]);
          files.formsOfBase[base].append(inflected);
          files.basesOfForm[inflected].append(base);
        }
      }
    }
    // The data file stays open for synset()'s seeks. It is held by pointer because a QFile cannot
    // be copied into the array.
    files.data = std::make_unique<QFile>(folder + QStringLiteral("/data.") + QLatin1String(kClassNames[c]));
    if (!files.data->open(QIODevice::ReadOnly)) return false;
  }
  return true;
}

// An unknown lemma gives an empty list here and 0 from taggedSenses().
QList<qint64> WordNet::senses(const QString& lemma, WordClass wordClass) const {
  return classes_[static_cast<size_t>(wordClass)].index.value(Key(lemma));
}

int WordNet::taggedSenses(const QString& lemma, WordClass wordClass) const {
  return classes_[static_cast<size_t>(wordClass)].tagged.value(Key(lemma));
}

bool WordNet::hasLemma(const QString& lemma) const {
  const QString key = Key(lemma);
  for (const ClassFiles& files : classes_)
    if (files.index.contains(key)) return true;
  return false;
}

// A data line reads: offset, lexicographer file, type, word count in hex, then word and lex_id
// pairs, a decimal pointer count, and four fields per pointer. Its gloss follows " | ". The first
// field must equal the requested offset, so a wrong offset gives nullopt. Failures are not cached.
std::optional<Synset> WordNet::synset(qint64 offset, WordClass wordClass) {
  ClassFiles& files = classes_[static_cast<size_t>(wordClass)];
  if (const auto cached = files.cache.constFind(offset); cached != files.cache.cend()) return *cached;
  if (!files.data || !files.data->seek(offset)) return std::nullopt;
  const QString line = QString::fromUtf8(files.data->readLine()).trimmed();
  const qsizetype bar = line.indexOf(QStringLiteral(" | "));
  const QStringList fields = (bar < 0 ? line : line.left(bar)).split(u' ', Qt::SkipEmptyParts);
  if (fields.size() < 4 || fields[0].toLongLong() != offset) return std::nullopt;

  Synset synset;
  synset.lexFile = fields[1].toInt();
  bool ok = false;
  // The word count is hexadecimal: "0a" means 10.
  const int wordCount = fields[3].toInt(&ok, 16);
  if (!ok) return std::nullopt;
  qsizetype at = 4;
  for (int w = 0; w < wordCount && at + 1 < fields.size(); ++w, at += 2) synset.words.append(LemmaText(fields[at]));
  const int pointerCount = fields.value(at).toInt();
  ++at;
  for (int p = 0; p < pointerCount && at + 3 < fields.size(); ++p, at += 4) {
    Synset::Pointer pointer;
    pointer.symbol = fields[at];
    pointer.offset = fields[at + 1].toLongLong();
    pointer.wordClass = ClassOfMark(fields[at + 2]).value_or(WordClass::Noun);
    const QString sourceTarget = fields[at + 3];
    // Source and target are two hex digits each: "0102" means word 1 points to word 2, and "0000"
    // means the whole synset.
    pointer.source = sourceTarget.left(2).toInt(nullptr, 16);
    pointer.target = sourceTarget.mid(2, 2).toInt(nullptr, 16);
    synset.pointers.append(pointer);
  }
  if (bar >= 0) SplitGloss(line.mid(bar + 3), synset);
  files.cache.insert(offset, synset);
  return synset;
}

// Only exception-list inflections are stored; regular forms are never listed.
QStringList WordNet::irregularForms(const QString& base, WordClass wordClass) const {
  return classes_[static_cast<size_t>(wordClass)].formsOfBase.value(Key(base));
}

QStringList WordNet::baseForms(const QString& inflected, WordClass wordClass) const {
  return classes_[static_cast<size_t>(wordClass)].basesOfForm.value(Key(inflected));
}

// Takes the first senseCount offsets, or all of them if there are fewer.
QStringList WordNet::synonyms(const QString& lemma, WordClass wordClass, int senseCount, int limit) {
  return synonymsIn(senses(lemma, wordClass).mid(0, senseCount), lemma, wordClass, limit);
}

// Comparing against LemmaText(Key(lemma)) matches how synset words are stored: lower-case with
// spaces. Words containing any capital letter are skipped. Results follow sense order, then word
// order within each synset, up to limit.
QStringList WordNet::synonymsIn(const QList<qint64>& offsets, const QString& lemma, WordClass wordClass, int limit) {
  QStringList found;
  const QString self = LemmaText(Key(lemma));
  for (qsizetype s = 0; s < offsets.size(); ++s) {
    const auto set = synset(offsets[s], wordClass);
    if (!set) continue;
    for (const QString& word : set->words) {
      const QString candidate = word.toLower() == word ? word : QString();  // proper names are left out
      if (candidate.isEmpty() || candidate == self || found.contains(candidate)) continue;
      found.append(candidate);
      if (found.size() >= limit) return found;
    }
  }
  return found;
}

QStringList WordNet::antonyms(const QString& lemma, WordClass wordClass, int senseCount, int limit) {
  return antonymsIn(senses(lemma, wordClass).mid(0, senseCount), lemma, wordClass, limit);
}

// Only lexical antonym pointers ("!") whose source is this lemma's own 1-based word number count.
// Pointers from other words in the synset, or from the whole synset (source 0), are ignored. The
// target is a 1-based word number in the other synset and is range-checked before use.
QStringList WordNet::antonymsIn(const QList<qint64>& offsets, const QString& lemma, WordClass wordClass, int limit) {
  QStringList found;
  const QString self = LemmaText(Key(lemma));
  for (qsizetype s = 0; s < offsets.size(); ++s) {
    const auto set = synset(offsets[s], wordClass);
    if (!set) continue;
    const int position = static_cast<int>(set->words.indexOf(self)) + 1;  // 0 when the lemma is absent
    for (const Synset::Pointer& pointer : set->pointers) {
      if (pointer.symbol != QLatin1String("!") || pointer.source != position || position == 0) continue;
      const auto other = synset(pointer.offset, pointer.wordClass);
      if (!other || pointer.target < 1 || pointer.target > other->words.size()) continue;
      const QString antonym = other->words[pointer.target - 1];
      if (antonym.toLower() != antonym || found.contains(antonym)) continue;
      found.append(antonym);
      if (found.size() >= limit) return found;
    }
  }
  return found;
}

}  // namespace qm::databuild
