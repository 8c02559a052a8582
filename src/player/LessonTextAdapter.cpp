#include "player/LessonTextAdapter.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace qm {

LessonTextAdapter::LessonTextAdapter(QTextEdit& text, QTextEdit& wordPanel) : text_(text), wordPanel_(wordPanel) {}

void LessonTextAdapter::SetLessonText(const QString& text) {
  // The loop's text ends each line with "\n"; a plain-text document keeps one
  // position per break, so the ranges match.
  text_.setPlainText(text);
  ClearFormats();
  // Space and the arrows reach the loop through the text, so a lesson on
  // screen takes the keys; a hidden one (its text emptied while the pupil
  // types a word list on another page) must not take them from there.
  if (text_.isVisible()) text_.setFocus();
}

void LessonTextAdapter::ScrollToTop() { text_.verticalScrollBar()->setValue(0); }

void LessonTextAdapter::ClearFormats() {
  QTextCursor all(text_.document());
  all.select(QTextCursor::Document);
  QTextCharFormat normal;
  normal.setForeground(NormalText());
  normal.setBackground(Qt::transparent);
  normal.setFontWeight(QFont::Normal);
  all.setCharFormat(normal);
  QTextCursor start(text_.document());
  text_.setTextCursor(start);
}

void LessonTextAdapter::Format(TextRange range, const QColor& foreground, const QColor& background, bool bold) {
  const int last = text_.document()->characterCount() - 1;
  const int start = qBound(0, range.start, last);
  const int end = qBound(0, range.end, last);
  if (end <= start) return;
  QTextCursor cursor(text_.document());
  cursor.setPosition(start);
  cursor.setPosition(end, QTextCursor::KeepAnchor);
  QTextCharFormat format;
  format.setForeground(foreground);
  format.setBackground(background);
  format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  cursor.setCharFormat(format);
}

void LessonTextAdapter::SetNormalFormat(TextRange range) { Format(range, NormalText(), Qt::transparent, false); }

void LessonTextAdapter::ShowHighlight(TextRange range) {
  Format(range, HighlightText(), Qt::transparent, true);
  QTextCursor caret(text_.document());
  caret.setPosition(qBound(0, range.start, text_.document()->characterCount() - 1));
  // A selection the pupil made (a passage to repeat, a word for the menu)
  // stays while the lesson plays on; the highlight shows the line anyway.
  const bool keepSelection = text_.textCursor().hasSelection();
  if (!keepSelection) text_.setTextCursor(caret);

  // Keep the line three lines above the bottom: scroll down by the visible
  // lines less four once it comes closer.
  const QRect line = text_.cursorRect(caret);
  QTextCursor second(text_.document());
  second.movePosition(QTextCursor::NextBlock);
  int lineHeight = text_.cursorRect(second).top() - text_.cursorRect(QTextCursor(text_.document())).top();
  if (lineHeight <= 0) lineHeight = text_.fontMetrics().lineSpacing();
  if (lineHeight <= 0) lineHeight = 10;
  const int visibleLines = text_.viewport()->height() / lineHeight;
  if (line.bottom() > text_.viewport()->height() - 3 * lineHeight && visibleLines > 4) {
    QScrollBar* bar = text_.verticalScrollBar();
    bar->setValue(bar->value() + (visibleLines - 4) * lineHeight);
  } else if (line.top() < 0) {
    QScrollBar* bar = text_.verticalScrollBar();  // a jump backwards
    bar->setValue(bar->value() + line.top() - lineHeight);
  }
}

void LessonTextAdapter::MarkPassage(TextRange range) { Format(range, QColor(0x1E, 0x1E, 0x1E), QColor(0xFF, 0x99, 0x12), false); }

TextRange LessonTextAdapter::Selection() const {
  const QTextCursor cursor = text_.textCursor();
  return {cursor.selectionStart(), cursor.selectionEnd()};
}

void LessonTextAdapter::SelectRange(TextRange range) {
  const int last = text_.document()->characterCount() - 1;
  QTextCursor cursor(text_.document());
  cursor.setPosition(qBound(0, range.end, last));
  cursor.setPosition(qBound(0, range.start, last), QTextCursor::KeepAnchor);
  text_.setTextCursor(cursor);
}

void LessonTextAdapter::ClearLineWords() { wordPanel_.clear(); }

void LessonTextAdapter::ShowLineWords(int line) {
  if (!lineWordEntries) return;
  const QStringList entries = lineWordEntries(line);
  if (entries.isEmpty()) return;
  // The newest line's words on top, the earlier ones below the separator.
  QTextCursor top(wordPanel_.document());
  QTextCharFormat highlight;
  highlight.setForeground(HighlightText());
  QString block;
  for (const QString& entry : entries) block += entry + u'\n';
  block += QStringLiteral("----------------------------------\n");
  top.insertText(block, highlight);
}

}  // namespace qm
