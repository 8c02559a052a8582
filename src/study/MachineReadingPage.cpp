/*
 * Fills the page with one plain-text edit box, dark with light text, and serves the ReadingBoxView
 * calls through it. A line is one text block of the box: LineCount, LineText and Select all
 * address lines by block number. Select highlights a range inside one block and scrolls to keep it
 * in view; ClearSelection drops the highlight but leaves the caret where it is.
 */
#include "study/MachineReadingPage.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QVBoxLayout>

namespace qm {

MachineReadingPage::MachineReadingPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("machineReadingPage"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  box_ = new QTextEdit(this);
  box_->setObjectName(QStringLiteral("readingBox"));
  // Rich text is refused, so pasted text stays plain and each paragraph is one block, which is
  // what the line calls count.
  box_->setAcceptRichText(false);
  box_->setPlaceholderText(QStringLiteral("在这里输入或粘贴要朗读的文字，然后点“播放”。"));
  QPalette palette = box_->palette();
  palette.setColor(QPalette::Base, QColor(83, 83, 83));
  palette.setColor(QPalette::Text, QColor(220, 220, 220));
  box_->setPalette(palette);
  QFont font = box_->font();
  font.setPointSizeF(20);  // read along from across the room
  box_->setFont(font);
  box_->document()->setDocumentMargin(10);
  layout->addWidget(box_);
}

QString MachineReadingPage::Text() const { return box_->toPlainText(); }

void MachineReadingPage::SetText(const QString& text) { box_->setPlainText(text); }

int MachineReadingPage::LineCount() const {
  // A plain text that ends with a line break has an empty last block; it is
  // not a line of the text.
  int count = box_->document()->blockCount();
  // E.g. "a\nb\n" has three blocks, the last one empty, so the count is 2; an empty box still has
  // one empty block, which the next line turns into 0.
  if (count > 0 && box_->document()->lastBlock().text().isEmpty() && box_->toPlainText().endsWith(u'\n')) --count;
  return box_->toPlainText().isEmpty() ? 0 : count;
}

QString MachineReadingPage::LineText(int line) const {
  const QTextBlock block = box_->document()->findBlockByNumber(line);
  return block.isValid() ? block.text() : QString();
}

void MachineReadingPage::Select(int line, int start, int length) {
  const QTextBlock block = box_->document()->findBlockByNumber(line);
  if (!block.isValid()) return;
  box_->setFocus();
  // E.g. a block "hello" has length 6, so start 3 with length 10 selects positions 3 to 5 only;
  // both ends are clamped into the block, and an unknown line number does nothing.
  const int blockLength = block.length() - 1;  // without its paragraph end
  const int from = block.position() + qBound(0, start, blockLength);
  QTextCursor cursor(block);
  cursor.setPosition(from);
  cursor.setPosition(block.position() + qBound(0, start + length, blockLength), QTextCursor::KeepAnchor);
  box_->setTextCursor(cursor);
  // Scroll once the sentence comes within three lines of the bottom.
  const int lineHeight = qMax(10, box_->fontMetrics().lineSpacing());
  const int visible = box_->viewport()->height() / lineHeight;
  const QRect rect = box_->cursorRect(cursor);
  // E.g. a 400-pixel viewport with 40-pixel lines shows 10 lines; a selection whose top lies below
  // 280 pixels scrolls the view by 6 lines, and otherwise the box scrolls only as far as it must.
  if (rect.top() > box_->viewport()->height() - 3 * lineHeight && visible > 4)
    box_->verticalScrollBar()->setValue(box_->verticalScrollBar()->value() + (visible - 4) * lineHeight);
  else
    box_->ensureCursorVisible();
}

void MachineReadingPage::ClearSelection() {
  QTextCursor cursor = box_->textCursor();
  cursor.clearSelection();
  box_->setTextCursor(cursor);
}

}  // namespace qm
