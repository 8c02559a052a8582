/*
 * Decides whether to make the one-time offer of a grade's word list and records the answer. Grades
 * lists the grade entries of the prepared group whose text holds a non-blank line. ShouldOffer
 * requires that no answer is kept, that the word book can be read and has no words, and that at
 * least one such grade exists. Accept adds the grade's missing words to the top of the word book
 * and only then writes the answer file; Decline writes the answer file directly. Only the answer
 * file's existence marks the offer as answered; its content is never read back.
 */
#include "lexicon/GradeWordsOffer.h"

#include <QFileInfo>

#include "lexicon/LexiconKeys.h"
#include "lexicon/UserStores.h"
#include "platform/TextFile.h"

namespace qm {

namespace {

using namespace Qt::StringLiterals;

// The non-empty trimmed lines of a text.
QStringList WordLines(const QString& text) {
  // Splitting on '\n' alone still handles "\r\n" text, because trimming removes the '\r'. For
  // example, "a\r\n  b \n\n" gives ["a", "b"].
  QStringList lines;
  for (const QString& line : text.split(u'\n')) {
    const QString trimmed = line.trimmed();
    if (!trimmed.isEmpty()) lines.append(trimmed);
  }
  return lines;
}

}  // namespace

GradeWordsOffer::GradeWordsOffer(UserStores& stores, const QString& answerFile)
    : stores_(stores), answerFile_(answerFile) {}

QStringList GradeWordsOffer::Grades() {
  QStringList grades;
  // Each grade's prepared entry is named as the group, '+', and the grade. A grade whose entry is
  // missing or blank is left out.
  for (const QString& grade : stores_.ListGroupEntries(kGradeWordsGroup))
    if (!WordLines(stores_.LoadPreparedEntry(kGradeWordsGroup + u'+' + grade)).isEmpty()) grades.append(grade);
  return grades;
}

// Only existence is checked, so even an empty answer file counts as answered.
bool GradeWordsOffer::Answered() const { return QFileInfo::exists(answerFile_); }

bool GradeWordsOffer::ShouldOffer() {
  if (Answered()) return false;
  // A word book that cannot be read is not known to be empty.
  const std::optional<QString> book = stores_.ReadUserEntry(kWordBookEntry);
  if (!book || !WordLines(*book).isEmpty()) return false;
  // Grades loads every grade's entry, so this check comes last, after the cheaper ones.
  return !Grades().isEmpty();
}

bool GradeWordsOffer::Accept(const QString& grade) {
  const QStringList words = WordLines(stores_.LoadPreparedEntry(kGradeWordsGroup + u'+' + grade));
  if (words.isEmpty()) return false;
  // Stored texts keep "'" as "*": the grade's words are compared as stored.
  const EntryChange change = stores_.ChangeUserEntry(kWordBookEntry, [&words](const QString& book) {
    QStringList added;
    for (const QString& word : words)
      if (!TextHasLine(book, word) && !added.contains(word)) added.append(word);
    if (added.isEmpty()) return std::optional<QString>();
    // A blank book is replaced by the new words alone, with no trailing separator. Otherwise the
    // old book follows the new words after one line feed.
    const QString rest = book.trimmed().isEmpty() ? QString() : u'\n' + book;
    // The whole joined text, old book included, goes through RestoreApostrophes before it is
    // stored.
    return std::optional<QString>(RestoreApostrophes(added.join(u'\n') + rest));
  });
  // Only Failed stops Accept. When every word was already present, the answer is still kept.
  if (change == EntryChange::Failed) return false;
  return KeepAnswer(u"accepted "_s + grade);
}

bool GradeWordsOffer::Decline() { return KeepAnswer(u"declined"_s); }

bool GradeWordsOffer::KeepAnswer(const QString& answer) {
  // The answer is stored as UTF-8 with one line feed. Accept and Decline return this write's
  // success.
  return WriteFileAtomically(answerFile_, (answer + u'\n').toUtf8());
}

}  // namespace qm
