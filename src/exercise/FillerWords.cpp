/*
 * Chooses the filler options for a question once the other sources of options run short. Prepare
 * must run first. It fills two deduplicated pools, the grade words the pupil has met and then the
 * pupil's own words. Both pools share one seen-set, so a word appears only in the first pool that
 * holds it. Prepare also clears the part-of-speech cache. Draw then walks both pools, preferring
 * words whose cached part of speech matches the tested word, and each pick starts at a place drawn
 * from Random.
 */
#include "exercise/FillerWords.h"

#include <QSet>

#include "exercise/TestGenerator.h"
#include "lexicon/Lexicon.h"
#include "platform/Random.h"

namespace qm {
namespace {

bool SameWord(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Adds the trimmed word when it is one word not there yet (without case).
void AddWord(QStringList& words, QSet<QString>& seen, const QString& entry) {
  const QString word = entry.trimmed();
  // Empty entries and entries holding a space are dropped. The lower-cased key makes "Apple" and
  // "apple" one word, and the spelling met first is the one kept.
  if (word.isEmpty() || word.contains(u' ') || seen.contains(word.toLower())) return;
  seen.insert(word.toLower());
  words.append(word);
}

}  // namespace

QList<QStringList> GradeListsMet(const QList<QStringList>& gradeLists, const QStringList& testWords) {
  // Ends as the index of the last grade holding any test word, e.g. matches in grades 0 and 2 out
  // of five lists keep lists 0 to 2.
  qsizetype highest = -1;
  for (qsizetype grade = 0; grade < gradeLists.size(); ++grade)
    for (const QString& entry : gradeLists[grade])
      for (const QString& word : testWords)
        if (SameWord(entry.trimmed(), word.trimmed())) highest = grade;
  // -1 means no test word matched any list, and then every list is returned.
  return highest < 0 ? gradeLists : gradeLists.mid(0, highest + 1);
}

FillerWords::FillerWords(TestWordData& data, Random& random) : data_(data), random_(random) {}

void FillerWords::Prepare(const QList<QStringList>& gradeLists, const QStringList& testWords,
                          const QStringList& pupilWords) {
  // Everything from the previous test is cleared, the part cache included, so a word's meaning is
  // looked up afresh.
  gradeWords_.clear();
  pupilWords_.clear();
  parts_.clear();
  QSet<QString> seen;
  // A single seen-set covers both pools, so a pupil word that is also a grade word stays only in
  // gradeWords_.
  for (const QStringList& list : GradeListsMet(gradeLists, testWords))
    for (const QString& word : list) AddWord(gradeWords_, seen, word);
  for (const QString& word : pupilWords) AddWord(pupilWords_, seen, word);
}

QString FillerWords::PartOfSpeech(const QString& word) {
  // The key is trimmed and lower-cased, so case variants share one entry. An empty part is cached
  // too, so a word without a part is not looked up again.
  const QString key = word.trimmed().toLower();
  const auto found = parts_.constFind(key);
  if (found != parts_.cend()) return *found;
  const QStringList parts = PartsOfSpeech(data_.Meaning(word.trimmed()));
  const QString part = parts.isEmpty() ? QString() : parts.first();
  parts_.insert(key, part);
  return part;
}

QString FillerWords::DrawFrom(const QStringList& pool, const QString& part,
                              const std::function<bool(const QString&)>& usable) {
  if (pool.isEmpty()) return QString();
  // start is the drawn place, and the loop visits each entry once with wraparound, e.g. size 5 and
  // start 3 checks 3, 4, 0, 1, 2.
  const qsizetype start = random_.Draw() % pool.size();
  for (qsizetype i = 0; i < pool.size(); ++i) {
    const QString& candidate = pool[(start + i) % pool.size()];
    // usable is tested first, so the part of speech is looked up only for candidates that pass it.
    if (usable(candidate) && (part.isEmpty() || PartOfSpeech(candidate) == part)) return candidate;
  }
  return QString();
}

QStringList FillerWords::Draw(const QString& word, int count, const std::function<bool(const QString&)>& usable) {
  QStringList taken;
  if (count <= 0) return taken;
  // free refuses the tested word and anything already taken, so repeated DrawFrom calls never
  // return a duplicate.
  const auto free = [&](const QString& candidate) {
    return !SameWord(candidate, word) && !taken.contains(candidate, Qt::CaseInsensitive) && usable(candidate);
  };
  const QString part = PartOfSpeech(word);
  // The grade words of the word's part of speech, then any grade word, then
  // the pupil's own words in the same order.
  for (const QStringList* pool : {&gradeWords_, &pupilWords_}) {
    // With a known part, the pool is searched first for that part and then with an empty part,
    // which accepts any word; with no part, the pool is searched only for any word.
    for (const QString& wanted : part.isEmpty() ? QStringList{QString()} : QStringList{part, QString()}) {
      while (taken.size() < count) {
        const QString drawn = DrawFrom(*pool, wanted, free);
        // An empty result means nothing more in this pool fits this part, so the next pass begins.
        if (drawn.isEmpty()) break;
        taken.append(drawn);
      }
    }
  }
  return taken;
}

}  // namespace qm
