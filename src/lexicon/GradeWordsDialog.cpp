/*
 * Builds the grade-offer dialog and runs it without blocking the caller. ShowGradeWordsOffer asks
 * the GradeWordsOffer whether the offer is due, fills the combo with its grades, and connects the
 * dialog's finished signal back to that offer. Acceptance passes the combo's current text to
 * Accept and reports the result to `answered`; rejection, including closing the window, calls
 * Decline and reports nothing. The dialog deletes itself on close. A copy of the offer lives in
 * the lambda, so the UserStores it refers to must outlive the dialog.
 */
#include "lexicon/GradeWordsDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

GradeWordsDialog::GradeWordsDialog(const QStringList& grades, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("gradeWordsDialog"));
  setWindowTitle(QStringLiteral("我的词库"));
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(QStringLiteral("我的词库还是空的。要把一个年级的单词放进我的词库吗？"), this);
  label->setWordWrap(true);
  layout->addWidget(label);
  gradeBox_ = new QComboBox(this);
  gradeBox_->setObjectName(QStringLiteral("gradeBox"));
  gradeBox_->addItems(grades);
  layout->addWidget(gradeBox_);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* take = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
  take->setObjectName(QStringLiteral("takeGradeWords"));
  // Enter takes the selected grade, because the accept button is the default.
  take->setDefault(true);
  QPushButton* no = buttons->addButton(QStringLiteral("不用了"), QDialogButtonBox::RejectRole);
  no->setObjectName(QStringLiteral("declineGradeWords"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

QString GradeWordsDialog::chosenGrade() const { return gradeBox_->currentText(); }

void ShowGradeWordsOffer(GradeWordsOffer offer, QWidget* parent,
                         const std::function<void(bool filled, const QString& grade)>& answered) {
  if (!offer.ShouldOffer()) return;
  // Grades is read again here. ShouldOffer has just checked that the list is not empty, so the
  // combo always has a current entry.
  auto* dialog = new GradeWordsDialog(offer.Grades(), parent);
  // open() returns at once, so the dialog cannot be deleted by this function. It deletes itself
  // after finished has run the lambda.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // The offer is captured by value, and the lambda is mutable because Accept and Decline are not
  // const. The dialog pointer stays valid because finished is emitted before the close deletes it.
  QObject::connect(dialog, &QDialog::finished, dialog, [offer, dialog, answered](int result) mutable {
    if (result == QDialog::Accepted) {
      const QString grade = dialog->chosenGrade();
      const bool filled = offer.Accept(grade);
      // `answered` may be empty. It is called only after "确定", with Accept's result even when that
      // result is false.
      if (answered) answered(filled, grade);
    } else {
      offer.Decline();
    }
  });
  dialog->open();
}

}  // namespace qm
