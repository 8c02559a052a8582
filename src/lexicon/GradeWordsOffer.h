#pragma once
// The first start's offer: when the word book ("我的词库") is empty, the pupil
// may put the words of a grade of the prepared library into it, so that the
// lesson page has new words to show and jump to. The offer is made once: the
// answer, a grade taken or "no", is kept in the user's folder (written
// through a temporary file and a rename) and the offer is never made again.
// No widgets: a dialog shows the choice and calls Accept or Decline.

#include <QString>
#include <QStringList>

namespace qm {

class UserStores;

class GradeWordsOffer {
 public:
  // answerFile: AppPaths::gradeWordsOfferFile.
  GradeWordsOffer(UserStores& stores, const QString& answerFile);

  // The grades the offer lists ("三年级" …): the prepared library's grade
  // word lists, in the library's order.
  QStringList Grades();
  // True when the offer is to be made: it was never answered, the word book
  // holds no word and there is a grade to offer.
  bool ShouldOffer();
  // Puts the grade's words on top of the word book (words it holds already
  // are not repeated) and keeps the answer. False when the grade has no
  // words or the word book could not be written; the answer is then not kept,
  // so the offer comes again at the next start.
  bool Accept(const QString& grade);
  // Keeps the pupil's "no"; false when it could not be written.
  bool Decline();
  // True once an answer is kept.
  bool Answered() const;

 private:
  bool KeepAnswer(const QString& answer);

  UserStores& stores_;
  QString answerFile_;
};

}  // namespace qm
