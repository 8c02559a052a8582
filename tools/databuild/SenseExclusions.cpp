#include "SenseExclusions.h"

#include <QRegularExpression>

#include "WordNet.h"

namespace qm::databuild {

namespace {

// The usage domains (WordNet's ";u" pointers) of language a pupil should not
// learn from us.
const char* const kExcludedUsages[] = {"colloquialism", "slang",     "disparagement",
                                       "ethnic slur",   "obscenity", "vulgarism"};

struct CompiledWord {
  QRegularExpression pattern;
  QString hit;  // "topic: word"
};

const QList<CompiledWord>& CompiledWords() {
  static const QList<CompiledWord> compiled = [] {
    QList<CompiledWord> list;
    for (const ExcludedGlossWord& w : ExcludedGlossWords()) {
      QString text = QString::fromLatin1(w.text);
      const bool anyEnding = text.endsWith(u'*');
      if (anyEnding) text.chop(1);
      QString pattern = QRegularExpression::escape(text).replace(QStringLiteral("\\ "), QStringLiteral("\\s+"));
      pattern = QStringLiteral("(?<![A-Za-z])") + pattern + (anyEnding ? QStringLiteral("[a-z]*") : QString()) +
                QStringLiteral("(?![A-Za-z])");
      list.append({QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption),
                   QLatin1String(w.topic) + QStringLiteral(": ") + QLatin1String(w.text)});
    }
    return list;
  }();
  return compiled;
}

}  // namespace

const QList<ExcludedGlossWord>& ExcludedGlossWords() {
  // Reviewed against the senses the core words would show; a word that also
  // names something harmless ("sex" in "a young person of either sex",
  // "race" in "a race run on foot") is not listed, only its telling phrases.
  static const QList<ExcludedGlossWord> words = {
      // How WordNet's glosses mark language a pupil should not learn from us.
      {"informal", "register"},
      {"slang", "register"},
      {"offensive", "register"},
      {"offensively", "register"},
      {"derogatory", "register"},
      {"disparaging", "register"},
      {"disparagingly", "register"},
      {"contemptuous*", "register"},
      {"vulgar", "register"},
      {"obscene", "register"},
      {"slur", "register"},
      // Race.
      {"skin pigmentation", "race"},
      {"white race", "race"},
      {"black race", "race"},
      {"blacks", "race"},
      {"racial*", "race"},
      {"negro*", "race"},
      // Sex.
      {"sexual*", "sex"},
      {"sexually", "sex"},
      {"sex act", "sex"},
      {"sex organ*", "sex"},
      {"intercourse", "sex"},
      {"copulat*", "sex"},
      {"genital*", "sex"},
      {"penis", "sex"},
      {"vagina*", "sex"},
      {"erotic*", "sex"},
      {"porn*", "sex"},
      {"prostitut*", "sex"},
      {"brothel*", "sex"},
      {"mistress*", "sex"},
      {"homosexual*", "sex"},
      // Violence.
      {"murder*", "violence"},
      {"torture*", "violence"},
      {"rape", "violence"},
      {"slaughter*", "violence"},
      {"massacre*", "violence"},
      {"strangl*", "violence"},
      {"suicide*", "violence"},
      {"behead*", "violence"},
      {"bloodshed", "violence"},
      // Drugs.
      {"narcotic*", "drugs"},
      {"heroin", "drugs"},
      {"cocaine", "drugs"},
      {"marijuana", "drugs"},
      {"cannabis", "drugs"},
      {"opium", "drugs"},
      {"hashish", "drugs"},
      {"hallucinogen*", "drugs"},
      {"euphoric", "drugs"},
      {"illegal drug*", "drugs"},
  };
  return words;
}

QString ExcludedGlossHit(const QString& text) {
  for (const CompiledWord& w : CompiledWords())
    if (w.pattern.match(text).hasMatch()) return w.hit;
  return QString();
}

QString SenseExclusion(WordNet& wordNet, const Synset& synset, const QString& lemma, bool personOfAnimal) {
  const QString hit = ExcludedGlossHit((QStringList{synset.definition} + synset.examples).join(QStringLiteral("; ")));
  if (!hit.isEmpty()) return hit;
  for (const Synset::Pointer& pointer : synset.pointers) {
    if (pointer.symbol != QLatin1String(";u")) continue;
    // A mark of one word of the synset ("okay" among "all right, fine, …")
    // is not a mark of the others.
    if (pointer.source > 0 &&
        synset.words.value(pointer.source - 1).compare(lemma, Qt::CaseInsensitive) != 0)
      continue;
    const auto domain = wordNet.synset(pointer.offset, pointer.wordClass);
    if (!domain || domain->words.isEmpty()) continue;
    for (const char* usage : kExcludedUsages)
      if (domain->words.first().compare(QLatin1String(usage), Qt::CaseInsensitive) == 0)
        return QStringLiteral("usage: ") + QLatin1String(usage);
  }
  if (personOfAnimal && synset.lexFile == kPersonFile) return QStringLiteral("a person named after an animal");
  return QString();
}

bool NamesAnAnimal(WordNet& wordNet, const QString& lemma, WordClass wordClass) {
  if (wordClass != WordClass::Noun) return false;
  const QList<qint64> offsets = wordNet.senses(lemma, wordClass);
  if (offsets.isEmpty()) return false;
  const auto first = wordNet.synset(offsets.first(), wordClass);
  return first && first->lexFile == kAnimalFile;
}

}  // namespace qm::databuild
