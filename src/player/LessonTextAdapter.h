#pragma once
// The lesson text control seen by the sentence loop: formats, selection and
// scrolling over the page's QTextEdit. Positions are plain-text positions;
// each line break is one position, as it is one block boundary here.

#include <QColor>
#include <QStringList>

#include <functional>

#include "player/LessonTextView.h"

class QTextEdit;

namespace qm {

class LessonTextAdapter final : public LessonTextView {
 public:
  LessonTextAdapter(QTextEdit& text, QTextEdit& wordPanel);

  // The entries of a line's vocabulary words ("word : 意思"); until the
  // vocabulary exists there are none and the panel stays empty.
  std::function<QStringList(int line)> lineWordEntries;

  void SetLessonText(const QString& text) override;
  void ScrollToTop() override;
  void ClearFormats() override;
  void SetNormalFormat(TextRange range) override;
  void ShowHighlight(TextRange range) override;
  void MarkPassage(TextRange range) override;
  TextRange Selection() const override;
  void SelectRange(TextRange range) override;
  void ClearLineWords() override;
  void ShowLineWords(int line) override;

  static QColor NormalText() { return QColor(0xDC, 0xDC, 0xDC); }
  static QColor HighlightText() { return QColor(0x00, 0xCD, 0x00); }

 private:
  void Format(TextRange range, const QColor& foreground, const QColor& background, bool bold);

  QTextEdit& text_;
  QTextEdit& wordPanel_;
};

}  // namespace qm
