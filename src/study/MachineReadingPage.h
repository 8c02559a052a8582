#pragma once
// The machine reading page: one editable reading box over the whole page.

#include <QWidget>

#include "study/MachineReading.h"

class QTextEdit;

namespace qm {

class MachineReadingPage : public QWidget, public ReadingBoxView {
  Q_OBJECT

 public:
  explicit MachineReadingPage(QWidget* parent = nullptr);

  QTextEdit* box() const { return box_; }

  QString Text() const override;
  void SetText(const QString& text) override;
  int LineCount() const override;
  QString LineText(int line) const override;
  void Select(int line, int start, int length) override;
  void ClearSelection() override;

 private:
  QTextEdit* box_ = nullptr;
};

}  // namespace qm
