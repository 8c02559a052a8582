#include "SenseChoice.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

#include "LongTail.h"
#include "WordNet.h"

namespace qm::databuild {

namespace {

// Words of a gloss that tell nothing about a sense.
bool IsEmptyWord(const QString& word) {
  static const QSet<QString> words = [] {
    QSet<QString> set;
    for (const char* w : {"the", "and", "for", "with", "from", "into", "onto", "out", "off", "one", "ones", "one's",
                          "oneself", "sb", "sth", "something", "someone", "somebody", "etc", "esp", "especially",
                          "used", "also", "sth's", "sb's", "its", "his", "her", "their", "that", "this", "which",
                          "who", "what", "not", "any", "all", "some", "very", "kind", "sort", "type", "get", "make",
                          "have", "has", "was", "are", "were", "been", "being", "used"})
      set.insert(QString::fromLatin1(w));
    return set;
  }();
  return word.size() < 3 || words.contains(word);
}

QStringList Tokens(const QString& text) {
  static const QRegularExpression word(QStringLiteral("[a-z]+(?:'[a-z]+)?"));
  QStringList tokens;
  auto it = word.globalMatch(text.toLower());
  while (it.hasNext()) tokens.append(it.next().captured());
  return tokens;
}

// A rough stem, so that "banks" meets "bank" and "rivers" meets "river".
QString Stem(const QString& word) {
  if (word.size() > 4 && word.endsWith(QStringLiteral("ies"))) return word.left(word.size() - 3) + u'y';
  if (word.size() > 3 && word.endsWith(u's') && !word.endsWith(QStringLiteral("ss"))) return word.left(word.size() - 1);
  return word;
}

// Whether two words are one: the same stem, one a longer form of the other
// ("pigment", "pigmentation"; "river", "riverside"), or six letters in
// common at the start ("computing", "computer").
bool SameWord(const QString& a, const QString& b) {
  const QString sa = Stem(a);
  const QString sb = Stem(b);
  if (sa == sb) return true;
  if (std::min(sa.size(), sb.size()) >= 5 && (sa.startsWith(sb) || sb.startsWith(sa))) return true;
  // "computing" and "computer"
  qsizetype common = 0;
  while (common < sa.size() && common < sb.size() && sa[common] == sb[common]) ++common;
  return common >= 6;
}

bool MeetsAny(const QString& word, const QStringList& tokens) {
  return std::any_of(tokens.begin(), tokens.end(), [&word](const QString& t) { return SameWord(word, t); });
}

// A gloss as words: pinyin in brackets, Chinese characters and a leading
// "to" (of verbs) left out; words in parentheses kept ("pupil (of the eye)").
QString PlainGloss(const QString& gloss) {
  static const QRegularExpression pinyin(QStringLiteral("\\[[^\\]]*\\]"));
  QString text = gloss;
  text.remove(pinyin);
  for (QChar& c : text)
    if (c.unicode() > 0x7F) c = u' ';
  text = text.toLower().simplified();
  if (text.startsWith(QStringLiteral("to "))) text = text.mid(3);
  return text;
}

struct Spelling {
  const char* british;
  const char* american;
};

// The ways a British spelling differs from the American one: endings and
// parts of words, then words of their own.
constexpr Spelling kSpellingParts[] = {{"our", "or"},       {"tre", "ter"},     {"isation", "ization"}, {"ise", "ize"},
                                       {"ised", "ized"},    {"ising", "izing"}, {"yse", "yze"},         {"ogue", "og"},
                                       {"ence", "ense"},    {"lled", "led"},    {"lling", "ling"},      {"ller", "ler"},
                                       {"mme", "m"},        {"aeo", "eo"},      {"oeu", "eu"}};
constexpr Spelling kSpellingWords[] = {{"grey", "gray"},       {"mum", "mom"},           {"tyre", "tire"},
                                       {"cheque", "check"},    {"plough", "plow"},       {"pyjamas", "pajamas"},
                                       {"aluminium", "aluminum"}, {"kerb", "curb"},      {"mould", "mold"},
                                       {"moustache", "mustache"}, {"jewellery", "jewelry"}, {"storey", "story"},
                                       {"draught", "draft"},   {"aeroplane", "airplane"}, {"maths", "math"},
                                       {"sceptical", "skeptical"}, {"doughnut", "donut"}};

}  // namespace

QList<MeaningGroup> MeaningGroups(const QString& meaning) {
  static const QRegularExpression notes(QStringLiteral("（[^）]*）|\\([^)]*\\)"));
  static const QRegularExpression label(QStringLiteral("(?:^|(?<=[；;，,\\s]))([a-z]{1,6})\\.\\s*"));
  static const QRegularExpression separators(QStringLiteral("[；;，,、/]"));
  QString text = meaning;
  text.remove(notes);
  QList<MeaningGroup> groups;
  auto addMeanings = [&groups](const QString& part) {
    for (const QString& m : part.split(separators, Qt::SkipEmptyParts)) {
      const QString trimmed = m.trimmed();
      if (!trimmed.isEmpty() && !groups.back().meanings.contains(trimmed)) groups.back().meanings.append(trimmed);
    }
  };
  qsizetype at = 0;
  auto it = label.globalMatch(text);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    if (m.capturedStart() > at) {
      if (groups.isEmpty()) groups.append({QString(), {}});
      addMeanings(text.mid(at, m.capturedStart() - at));
    }
    const QString part = m.captured(1) + u'.';
    groups.append({part, {}});
    at = m.capturedEnd();
  }
  if (at < text.size()) {
    if (groups.isEmpty()) groups.append({QString(), {}});
    addMeanings(text.mid(at));
  }
  // Labels of one part of speech met twice (from joined rows) make one group.
  QList<MeaningGroup> merged;
  for (const MeaningGroup& g : groups) {
    auto same = std::find_if(merged.begin(), merged.end(),
                             [&g](const MeaningGroup& m) { return m.partOfSpeech == g.partOfSpeech; });
    if (same == merged.end()) {
      merged.append(g);
      continue;
    }
    for (const QString& m : g.meanings)
      if (!same->meanings.contains(m)) same->meanings.append(m);
  }
  return merged;
}

bool ChineseGlosses::load(const QString& packageFolder) {
  // Glosses of another register or place say little about the everyday
  // sense; a field ("(computing) mouse") tells the sense apart and is kept.
  static const QRegularExpression otherRegister(QStringLiteral(
      "\\((?:[^)]*\\b)?(archaic|old|literary|dialect|Tw|slang|Cantonese|classical|obsolete|vulgar|derog|"
      "euphemism|euph|Internet|onom|honorific|polite|humble|Hong Kong|Singapore|Macau|loanword|fig|coll)\\b"));
  static const QRegularExpression classifier(QStringLiteral("\\(?CL:[^)]*\\)?"));
  const QJsonArray entries = ReadCedictEntries(packageFolder);
  for (const QJsonValue& value : entries) {
    const QJsonArray entry = value.toArray();
    if (entry.size() < 4) continue;
    const QString pinyin = entry[2].toString();
    if (pinyin.isEmpty() || pinyin[0].isUpper()) continue;  // names
    QStringList glosses;
    if (entry[3].isArray()) {
      for (const QJsonValue& g : entry[3].toArray()) glosses += g.toString().split(QStringLiteral("; "));
    } else {
      glosses = entry[3].toString().split(QStringLiteral("; "));
    }
    QStringList kept;
    for (QString gloss : glosses) {
      gloss.remove(classifier);
      gloss = gloss.trimmed();
      if (gloss.isEmpty() || gloss.contains(QStringLiteral("variant of")) || gloss.startsWith(QStringLiteral("see ")) ||
          gloss.startsWith(QStringLiteral("used in")) || gloss.contains(QStringLiteral("surname")) ||
          otherRegister.match(gloss).hasMatch())
        continue;
      kept.append(gloss);
    }
    if (!kept.isEmpty()) add(entry[1].toString(), kept);
  }
  return !glosses_.isEmpty();
}

void ChineseGlosses::add(const QString& chinese, const QStringList& glosses) { glosses_[chinese] += glosses; }

QStringList ChineseGlosses::glossesOf(const QString& chinese) const {
  const QStringList found = glosses_.value(chinese);
  if (!found.isEmpty() || chinese.size() < 2) return found;
  if (chinese.endsWith(u'的') || chinese.endsWith(u'地')) return glosses_.value(chinese.left(chinese.size() - 1));
  return found;
}

namespace {

// The gloss without its notes when that is the headword alone ("pupil
// (of the eye)" for pupil), else empty.
QString BareGloss(const QString& plainGloss, const QStringList& headwords) {
  static const QRegularExpression notes(QStringLiteral("\\([^)]*\\)"));
  QString bare = plainGloss;
  bare.remove(notes);
  bare = bare.simplified();
  return headwords.contains(bare) ? bare : QString();
}

bool HasBareGloss(const QStringList& glosses, const QStringList& headwords) {
  return std::any_of(glosses.begin(), glosses.end(),
                     [&headwords](const QString& g) { return !BareGloss(PlainGloss(g), headwords).isEmpty(); });
}

}  // namespace

QStringList MeaningClue(const QStringList& glosses, const QStringList& headwords) {
  QStringList own;    // other words of glosses that hold the headword
  QStringList other;  // words of the glosses that do not
  bool holdsHeadword = false;
  for (const QString& gloss : glosses) {
    const QString plain = PlainGloss(gloss);
    // The headword alone: the meaning is the word's plain sense, told apart
    // only by a note ("pupil (of the eye)").
    if (!BareGloss(plain, headwords).isEmpty()) {
      QStringList noted;
      for (const QString& t : Tokens(plain))
        if (!IsEmptyWord(t) && !headwords.contains(t) && !noted.contains(t)) noted.append(t);
      return noted;
    }
    const QStringList tokens = Tokens(plain);
    QStringList headwordTokens;
    for (const QString& h : headwords) {
      const QStringList ht = Tokens(h);
      const QString padded = u' ' + tokens.join(u' ') + u' ';
      if (!ht.isEmpty() && padded.contains(u' ' + ht.join(u' ') + u' ')) headwordTokens += ht;
    }
    QStringList& into = headwordTokens.isEmpty() ? other : own;
    holdsHeadword = holdsHeadword || !headwordTokens.isEmpty();
    for (const QString& t : tokens)
      if (!IsEmptyWord(t) && !headwordTokens.contains(t) && !into.contains(t)) into.append(t);
  }
  return holdsHeadword ? own : other;
}

QList<QStringList> MeaningClues(const QStringList& meanings, const ChineseGlosses* glosses,
                                const QStringList& headwords) {
  QList<QStringList> clues;
  QList<bool> listed;
  QList<bool> bare;
  for (const QString& m : meanings) {
    const QStringList found = glosses ? glosses->glossesOf(m) : QStringList();
    listed.append(!found.isEmpty());
    bare.append(HasBareGloss(found, headwords));
    clues.append(MeaningClue(found, headwords));
  }
  // A meaning the dictionary does not list is told by one it lies in or
  // holds; so is a plain meaning by one that is the word too (冷 "cold" by
  // 寒冷 "cold (climate)", 班 by 班级 "class (group of students)"), but not
  // by one that is something else (鱼 "fish" is not 鱼肉 "flesh of fish").
  for (qsizetype i = 0; i < meanings.size(); ++i) {
    if (listed[i] && !bare[i]) continue;
    for (qsizetype j = 0; j < meanings.size(); ++j) {
      if (j == i || clues[j].isEmpty() || (listed[i] && !bare[j])) continue;
      if (meanings[j].contains(meanings[i]) || meanings[i].contains(meanings[j])) {
        clues[i] = clues[j];
        break;
      }
    }
  }
  return clues;
}

QList<int> OrderSenses(const QList<SenseCandidate>& candidates, const QList<QStringList>& clues) {
  const int count = static_cast<int>(candidates.size());
  // Commonest first: by tag count, WordNet's order among equals.
  QList<int> byFrequency;
  for (int i = 0; i < count; ++i) byFrequency.append(i);
  std::stable_sort(byFrequency.begin(), byFrequency.end(),
                   [&candidates](int a, int b) { return candidates[a].tagCount > candidates[b].tagCount; });

  struct Words {
    QStringList lemmas, definition, examples;
  };
  QList<Words> words;
  for (const SenseCandidate& c : candidates)
    words.append({Tokens(c.words.join(u' ')), Tokens(c.definition), Tokens(c.examples.join(u' '))});
  // A clue word among the synset's lemmas tells most, in the definition
  // less, in an example least.
  auto score = [&words](int candidate, const QStringList& clue) {
    int total = 0;
    for (const QString& w : clue) {
      if (MeetsAny(w, words[candidate].lemmas)) total += 3;
      else if (MeetsAny(w, words[candidate].definition)) total += 2;
      else if (MeetsAny(w, words[candidate].examples)) total += 1;
    }
    return total;
  };

  // Each meaning with telling glosses claims the sense they fit best.
  QList<int> claimed(clues.size(), -1);
  QSet<int> taken;
  for (qsizetype m = 0; m < clues.size(); ++m) {
    // Meanings with one clue stand for one sense.
    const qsizetype same = clues.indexOf(clues[m]);
    if (same < m) {
      claimed[m] = claimed[same];
      continue;
    }
    int best = -1;
    int bestScore = 0;
    for (int i : byFrequency) {
      if (taken.contains(i)) continue;
      const int s = score(i, clues[m]);
      if (s > bestScore) {
        best = i;
        bestScore = s;
      }
    }
    if (best >= 0) {
      claimed[m] = best;
      taken.insert(best);
    }
  }
  // In the order of the meanings: a claimed sense, or else the commonest
  // sense no meaning claimed; then the others, commonest first.
  QList<int> order;
  for (qsizetype m = 0; m < clues.size(); ++m) {
    if (claimed[m] >= 0) {
      if (!order.contains(claimed[m])) order.append(claimed[m]);
      continue;
    }
    const bool told = !clues[m].isEmpty();
    for (int i : byFrequency) {
      if (order.contains(i) || (!told && taken.contains(i))) continue;
      order.append(i);
      break;
    }
  }
  for (int i : byFrequency)
    if (!order.contains(i)) order.append(i);
  // Senses WordNet's concordance never met (the cat-o'-nine-tails, the hot
  // dog) are left out when others were met, unless a meaning claimed them.
  const bool tagged = std::any_of(candidates.begin(), candidates.end(), [](const auto& c) { return c.tagCount > 0; });
  if (!tagged) return order;
  QList<int> shown;
  for (int i : order)
    if (candidates[i].tagCount > 0 || claimed.contains(i)) shown.append(i);
  return shown;
}

QString AmericanHeadWord(const QString& word, WordNet& wordNet) {
  const QString lower = word.toLower();
  QStringList candidates;
  for (const Spelling& s : kSpellingWords)
    if (lower == QLatin1String(s.british)) candidates.append(QLatin1String(s.american));
  for (const Spelling& s : kSpellingParts) {
    const QString british = QLatin1String(s.british);
    for (qsizetype at = lower.indexOf(british, 1); at >= 0; at = lower.indexOf(british, at + 1)) {
      QString american = lower;
      american.replace(at, british.size(), QLatin1String(s.american));
      if (!candidates.contains(american)) candidates.append(american);
    }
  }
  for (const QString& american : candidates) {
    if (american == lower) continue;
    for (WordClass c : {WordClass::Noun, WordClass::Verb, WordClass::Adjective, WordClass::Adverb}) {
      const QList<qint64> own = wordNet.senses(lower, c);
      for (qint64 offset : wordNet.senses(american, c))
        if (own.contains(offset)) return american;
    }
  }
  return QString();
}

}  // namespace qm::databuild
