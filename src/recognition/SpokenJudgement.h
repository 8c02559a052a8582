#pragma once
// How well an entry was said, as the recogniser prints it after the entry on
// the hit line when it is given the words of the entries:
//   "xxxxxhowareyou | 72 | how 80 hh aw | are 55 aa *r | you 0 *y *uw"
// the sentence score, then each word with its score and its phones, lower
// case, a phone said wrong marked with "*" (a word left out scores 0 with
// every phone marked). Reading it, and showing it, are pure functions here.

#include <QList>
#include <QString>

#include <optional>

namespace qm {

struct JudgedPhone {
  QString text;  // "aw"
  bool wrong = false;
};

struct JudgedWord {
  QString text;  // "how"
  int score = 0;  // 0–100
  QList<JudgedPhone> phones;
};

struct SpokenJudgement {
  std::optional<int> score;  // the sentence, 0–100; nullopt: not scored
  QList<JudgedWord> words;   // empty when not scored
};

// The judgement of a hit line. A line without one (the recogniser was not
// asked to judge, the skip command's stand-in hit) or with any piece out of
// form (a score that is no number from 0 to 100, a word without a score, a
// bare "*") is not scored at all: half a judgement is not shown as a whole.
SpokenJudgement ParseSpokenJudgement(const QString& hypothesisLine);

// The colour of a phone said wrong in the pages' result boxes.
inline constexpr char kWrongPhoneColour[] = "#d03030";

// One line per judged word, as rich text for a result box: the word, its
// score and its phones in brackets, each wrong phone in red:
//   how 80分 [hh aw]<br>are 55分 [aa <span style="color:#d03030">r</span>]
// Words and phones are escaped (they come from another program's output).
// Empty when no word was judged.
QString JudgedWordsHtml(const SpokenJudgement& judgement);

}  // namespace qm
