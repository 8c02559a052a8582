#pragma once
// The words that fill a question's other options once the similar words,
// the test's other words and the word list's words of the same length have
// run short: primary-school grade words the pupil has met, of the tested
// word's part of speech where the lists hold one ("apple" among "pear",
// "desk", "kite", never among adult words a child should not read).
//
// The pupil has met the words of every grade up to the highest grade that
// holds one of the test words (every grade when none does). Without grade
// lists, or when they run dry, the words of the pupil's own lists are drawn
// the same way. Each filler starts at a place drawn through the Random seam,
// so a test fixes the draw; nothing here reads a clock.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace qm {

class Random;
class TestWordData;

// The grade lists the pupil has met: every list up to the highest one that
// holds a test word (compared without case), all lists when none does.
QList<QStringList> GradeListsMet(const QList<QStringList>& gradeLists, const QStringList& testWords);

class FillerWords {
 public:
  // `data` gives the meanings that tell a word's part of speech.
  FillerWords(TestWordData& data, Random& random);

  // The words to draw from for one test: the grade lists met, then the
  // pupil's own words. Only single words are kept, each once.
  void Prepare(const QList<QStringList>& gradeLists, const QStringList& testWords, const QStringList& pupilWords);

  // Up to `count` words for a question on `word`, each one `usable` says may
  // be shown; words of the tested word's part of speech first. Fewer when
  // the words run out.
  QStringList Draw(const QString& word, int count, const std::function<bool(const QString&)>& usable);

  // The first part of speech of the word's meaning, looked up once per test.
  QString PartOfSpeech(const QString& word);

 private:
  // A word from `pool` that is usable and, when `part` is not empty, of that
  // part of speech: the first from a drawn place on, or empty.
  QString DrawFrom(const QStringList& pool, const QString& part, const std::function<bool(const QString&)>& usable);

  TestWordData& data_;
  Random& random_;
  QStringList gradeWords_;
  QStringList pupilWords_;
  QHash<QString, QString> parts_;  // lower-cased word → its first part of speech
};

}  // namespace qm
