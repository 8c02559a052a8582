#pragma once
// The first start's offer of a grade's words for the word book: a combo of
// the grades with "确定" and "不用了". The dialog only shows the choice; the
// rules are GradeWordsOffer's.

#include <QDialog>

#include <functional>

#include "lexicon/GradeWordsOffer.h"

class QComboBox;

namespace qm {

class GradeWordsDialog : public QDialog {
  Q_OBJECT

 public:
  GradeWordsDialog(const QStringList& grades, QWidget* parent = nullptr);

  QString chosenGrade() const;
  QComboBox* gradeBox() const { return gradeBox_; }

 private:
  QComboBox* gradeBox_ = nullptr;
};

// When the offer is due, opens the dialog over the parent without waiting for
// it; "确定" puts the chosen grade's words into the word book, "不用了" (or
// closing the dialog) keeps the "no". `answered` gets whether words were
// added and the grade.
void ShowGradeWordsOffer(GradeWordsOffer offer, QWidget* parent,
                         const std::function<void(bool filled, const QString& grade)>& answered);

}  // namespace qm
