#pragma once
// Which English senses a word shows and in which order, as a pupil knows the
// word: the senses of the parts of speech its Chinese meaning names, first
// those the Chinese meanings stand for, in their order, then the rest by
// WordNet's sense frequency. A Chinese meaning is matched to WordNet senses
// through the English glosses CC-CEDICT gives it (河岸: "riverside", "river
// bank" → the sloping land "beside a body of water … the bank of the
// river"); a meaning without telling glosses (银行: just "bank") takes the
// commonest sense no other meaning stands for. Senses WordNet's concordance
// never met are left out when others were met, unless a meaning asks for
// them. The British spelling takes the senses of its American head word
// (colour those of color), whose frequencies WordNet knows. Excluded senses
// (SenseExclusions.h) are never candidates.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace qm::databuild {

class WordNet;
enum class WordClass;

// The Chinese meanings of a meaning text under each part-of-speech label, in
// order: "n. 银行；河岸；v. 存钱" → {"n.", [银行, 河岸]}, {"v.", [存钱]}. Notes
// in brackets are dropped ("颜色（美式拼法）" → 颜色); a text without labels
// gives one group with an empty label.
struct MeaningGroup {
  QString partOfSpeech;
  QStringList meanings;
};
QList<MeaningGroup> MeaningGroups(const QString& meaning);

// The English glosses of Chinese words, from CC-CEDICT.
class ChineseGlosses {
 public:
  // Reads the cc-cedict package folder; false when it is not there.
  bool load(const QString& packageFolder);
  void add(const QString& chinese, const QStringList& glosses);
  // The glosses of a Chinese meaning (without a final 的 or 地 when the
  // meaning itself is not listed); register-marked glosses are left out.
  QStringList glossesOf(const QString& chinese) const;
  bool isEmpty() const { return glosses_.isEmpty(); }

 private:
  QHash<QString, QStringList> glosses_;
};

// What one Chinese meaning says about the senses of a headword (its
// spellings, lower-case): the words of its glosses that tell a sense apart.
// A gloss that is the headword alone makes the meaning the word's plain
// sense: only its note tells ("pupil (of the eye)" → eye; 跑 "to run" →
// nothing, whatever "to run away" says). Otherwise glosses that hold the
// headword ("river bank") give their other words ("river"); a meaning
// without such a gloss gives the words of all its glosses ("student",
// "schoolchild" for 学生 of "pupil").
QStringList MeaningClue(const QStringList& glosses, const QStringList& headwords);

// The clues of a word's Chinese meanings in order; a meaning CC-CEDICT does
// not list that lies inside another meaning, or holds it (给…涂颜色 and
// 涂颜色), takes that meaning's clue. Empty clues without glosses.
QList<QStringList> MeaningClues(const QStringList& meanings, const ChineseGlosses* glosses,
                                const QStringList& headwords);

struct SenseCandidate {
  QStringList words;  // the synset's lemmas
  QString definition;
  QStringList examples;
  int tagCount = 0;  // how often the sense was tagged, or a rank standing for it; 0: never
};

// The candidates shown, in the order they are shown (indexes into
// `candidates`). Candidates come in WordNet's order; `clues` in the order of
// the Chinese meanings, meanings with one clue standing for one sense. A
// meaning's clue words claim the sense they fit best (among its lemmas
// most, in its definition less, in an example least). In the order of the
// meanings each claimed sense comes; a meaning without a clue (its glosses
// only repeat the word: 银行 "bank") takes the commonest sense no other
// meaning claimed (the river bank is 河岸's), one whose clue fits no sense
// (钢笔 "fountain pen") the commonest sense. The others follow, commonest
// first. When some candidate was tagged, an untagged one is shown only when
// a meaning claimed it.
QList<int> OrderSenses(const QList<SenseCandidate>& candidates, const QList<QStringList>& clues);

// The American spelling whose senses a British spelling takes ("colour" →
// "color", "centre" → "center", "grey" → "gray"): a spelling of the word by
// the usual rules that WordNet lists in a synset with it. Empty when the
// word has none.
QString AmericanHeadWord(const QString& word, WordNet& wordNet);

}  // namespace qm::databuild
