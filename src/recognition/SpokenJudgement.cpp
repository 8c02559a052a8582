/*
 * Reads the judgement that follows a hit line's entry, checking every piece, and renders it as
 * rich text. A line that breaks the form anywhere gives an empty SpokenJudgement, with no score
 * and no words.
 */
#include "recognition/SpokenJudgement.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

// A score as the recogniser writes it: plain digits, 0 to 100.
std::optional<int> ReadScore(QStringView text) {
  // More than three characters is rejected before any conversion, and the digit check rejects
  // signs and spaces. So "100" passes and "101" fails only on the range check.
  if (text.isEmpty() || text.size() > 3) return std::nullopt;
  for (QChar c : text)
    if (c < u'0' || c > u'9') return std::nullopt;
  const int score = text.toInt();
  if (score > 100) return std::nullopt;
  return score;
}

// "are 55 aa *r"
std::optional<JudgedWord> ReadWord(const QString& piece) {
  const QStringList fields = piece.split(u' ', Qt::SkipEmptyParts);
  if (fields.size() < 2) return std::nullopt;
  const std::optional<int> score = ReadScore(fields[1]);
  if (!score) return std::nullopt;
  // Example: "are 55 aa *r" gives word "are", score 55, and phones aa (right) and r (wrong).
  JudgedWord word{fields[0], *score, {}};
  for (qsizetype k = 2; k < fields.size(); ++k) {
    const bool wrong = fields[k].startsWith(u'*');
    const QString phone = wrong ? fields[k].mid(1) : fields[k];
    // A bare "*" leaves an empty phone, and "**r" still holds a "*". Either one rejects the word.
    if (phone.isEmpty() || phone.contains(u'*')) return std::nullopt;
    word.phones.append({phone, wrong});
  }
  return word;
}

}  // namespace

SpokenJudgement ParseSpokenJudgement(const QString& hypothesisLine) {
  QString line = hypothesisLine;
  // Tabs become spaces because the words are split on spaces only.
  line.replace(u'\t', u' ');
  const QStringList pieces = line.split(u'|');
  // pieces[0] is the entry itself, and pieces[1] is the sentence score.
  if (pieces.size() < 2) return {};
  const std::optional<int> score = ReadScore(pieces[1].trimmed());
  if (!score) return {};
  SpokenJudgement judgement;
  for (qsizetype k = 2; k < pieces.size(); ++k) {
    std::optional<JudgedWord> word = ReadWord(pieces[k]);
    // One bad word rejects the whole line, so a partial judgement is never returned.
    if (!word) return {};
    judgement.words.append(std::move(*word));
  }
  // The score is set last, so every early return leaves it nullopt.
  judgement.score = score;
  return judgement;
}

QString JudgedWordsHtml(const SpokenJudgement& judgement) {
  QStringList lines;
  for (const JudgedWord& word : judgement.words) {
    QStringList phones;
    for (const JudgedPhone& phone : word.phones) {
      // The phones are escaped before being wrapped in a span, so the output of another program
      // cannot inject markup.
      const QString text = phone.text.toHtmlEscaped();
      phones.append(phone.wrong ? u"<span style=\"color:%1\">%2</span>"_s.arg(QLatin1StringView(kWrongPhoneColour), text)
                                : text);
    }
    lines.append(word.text.toHtmlEscaped() + u" %1分 ["_s.arg(word.score) + phones.join(u' ') + u']');
  }
  return lines.join(u"<br>"_s);
}

}  // namespace qm
