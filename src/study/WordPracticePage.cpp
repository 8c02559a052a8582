/*
 * Builds the practice page as two text boxes side by side, a score label under the right-hand box
 * and a 示范 button in that box's lower right corner, and carries out the drills' and the word
 * reading's view calls on them. The page keeps little state: the hint held back for the
 * placeholder, a flag that keeps the page's own edits of the answer box from being reported as
 * typing, and the span of the word the reading has highlighted. Every call that shows or hides the
 * score or the button lays the children out again. Clicks and text changes leave through the
 * std::function members, each checked for being set.
 */
#include "study/WordPracticePage.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>

namespace qm {

namespace {

// Grey of both boxes and of the score label's background.
const QColor kBackground(83, 83, 83);
const QColor kText(220, 220, 220);
const QColor kRight(0, 205, 0);
const QColor kWrong(255, 0, 0);
// The colour table's orange, the colour of warnings: the word being read,
// and the wrongly typed character (the selection the next key replaces).
const QColor kWarning(0xFF, 0x99, 0x12);
// Dark text on the orange selection, so the wrongly typed character stays readable.
const QColor kOnWarning(0x1E, 0x1E, 0x1E);
const QColor kHint(0xB4, 0xB4, 0xB4);

// Makes one of the page's two boxes: plain-text input, grey background, light text, a grey
// placeholder and a scaled font.
QTextEdit* MakeBox(QWidget* parent, const QString& name, double layoutScaleY) {
  auto* box = new QTextEdit(parent);
  box->setObjectName(name);
  box->setAcceptRichText(false);
  QPalette palette = box->palette();
  palette.setColor(QPalette::Base, kBackground);
  palette.setColor(QPalette::Text, kText);
  palette.setColor(QPalette::PlaceholderText, kHint);
  box->setPalette(palette);
  // 500 twips is 25 points, at the window's scale.
  QFont font(QStringLiteral("微软雅黑"));
  // A scale of 1.5 gives 37.5 points; a zero or negative scale falls back to the plain 25 points.
  font.setPointSizeF(25.0 * (layoutScaleY > 0 ? layoutScaleY : 1.0));
  box->setFont(font);
  return box;
}

}  // namespace

WordPracticePage::WordPracticePage(double layoutScaleY, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("wordPracticePage"));
  wordBox_ = MakeBox(this, QStringLiteral("practiceWordBox"), layoutScaleY);
  answerBox_ = MakeBox(this, QStringLiteral("practiceAnswerBox"), layoutScaleY);
  // The filter watches the viewport because the scroll area's mouse presses arrive there rather
  // than at the text edit itself.
  answerBox_->viewport()->installEventFilter(this);
  // Every selection of the answer box the program makes marks a wrong
  // character; the pages' highlight is the green of right answers.
  QPalette answerPalette = answerBox_->palette();
  answerPalette.setColor(QPalette::Highlight, kWarning);
  answerPalette.setColor(QPalette::HighlightedText, kOnWarning);
  answerBox_->setPalette(answerPalette);

  score_ = new QLabel(this);
  score_->setObjectName(QStringLiteral("practiceScore"));
  // Without auto-fill the label would not paint its Window colour behind the text.
  score_->setAutoFillBackground(true);
  QPalette scorePalette = score_->palette();
  scorePalette.setColor(QPalette::Window, kBackground);
  scorePalette.setColor(QPalette::WindowText, kRight);
  score_->setPalette(scorePalette);
  QFont scoreFont = answerBox_->font();
  scoreFont.setBold(true);
  score_->setFont(scoreFont);
  score_->setContentsMargins(8, 4, 8, 4);
  // Hidden until ShowScore gets non-empty text; while hidden LayOut gives it no height.
  score_->hide();

  model_ = new QPushButton(QStringLiteral("示范"), this);
  model_->setObjectName(QStringLiteral("practiceModelButton"));
  model_->setFocusPolicy(Qt::NoFocus);  // the keys stay with the boxes
  model_->hide();
  connect(model_, &QPushButton::clicked, this, [this] {
    if (modelPressed) modelPressed();
  });
  // The page sets settingAnswer_ around its own changes, so only the pupil's edits reach
  // answerChanged.
  connect(answerBox_, &QTextEdit::textChanged, this, [this] {
    if (!settingAnswer_ && answerChanged) answerChanged();
  });
}

void WordPracticePage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayOut();
}

// The score, when there is one, takes a line under the answer box.
void WordPracticePage::LayOut() {
  const int cx = width();
  const int cy = height();
  // Capped at the page height, so the answer box's height never goes below zero.
  const int scoreHeight = score_->isHidden() ? 0 : qMin(cy, score_->sizeHint().height());
  // At width 1000 the word box runs from x 10 with width 390, and the answer box starts at 400
  // with width 600.
  wordBox_->setGeometry(10, 0, qMax(0, (2 * cx) / 5 - 10), cy);
  answerBox_->setGeometry((2 * cx) / 5, 0, (3 * cx) / 5, cy - scoreHeight);
  score_->setGeometry((2 * cx) / 5, cy - scoreHeight, (3 * cx) / 5, scoreHeight);
  // In the answer box's lower right corner, clear of its scroll bar.
  const QSize button = model_->sizeHint();
  // Clamped at 0, so a page smaller than the button does not push it past the left or top edge.
  model_->setGeometry(qMax(0, cx - button.width() - 30), qMax(0, cy - scoreHeight - button.height() - 12),
                      button.width(), button.height());
  model_->raise();
}

void WordPracticePage::ShowScore(const QString& text) {
  score_->setText(text);
  // An empty text hides the label and gives its line back to the answer box.
  score_->setVisible(!text.isEmpty());
  LayOut();
}

void WordPracticePage::ShowHint(const QString& text) {
  hint_ = text;
  SetPlaceholder(true);
}

// Hiding clears only the placeholder, not hint_, so SetPlaceholder(true) brings back the last
// hint.
void WordPracticePage::SetPlaceholder(bool shown) { answerBox_->setPlaceholderText(shown ? hint_ : QString()); }

bool WordPracticePage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == answerBox_->viewport() && event->type() == QEvent::MouseButtonPress) {
    auto* press = static_cast<QMouseEvent*>(event);
    // A press that gives the box focus is not reported; only a press in a box that already had it.
    if (press->button() == Qt::LeftButton && answerBox_->hasFocus() && answerPressed) {
      const QTextCursor cursor = answerBox_->cursorForPosition(press->position().toPoint());
      answerPressed(cursor.blockNumber(), cursor.positionInBlock());
    }
  }
  // The press is never swallowed: the text edit still moves its caret as usual.
  return QWidget::eventFilter(watched, event);
}

void WordPracticePage::SetWordText(const QString& text) { wordBox_->setPlainText(text); }

void WordPracticePage::SetWordBoxReadOnly(bool readOnly) { wordBox_->setReadOnly(readOnly); }

QString WordPracticePage::AnswerText() const { return answerBox_->toPlainText(); }

// Text the drills put in is not the pupil's typing.
void WordPracticePage::SetAnswerText(const QString& text) {
  settingAnswer_ = true;
  answerBox_->setPlainText(text);
  settingAnswer_ = false;
}

QStringList WordPracticePage::AnswerLines() const {
  QStringList lines;
  for (QTextBlock block = answerBox_->document()->begin(); block.isValid(); block = block.next())
    lines.append(block.text());
  // An empty document still holds one empty block, reported as no lines; a text ending in a
  // newline keeps its empty last line.
  if (lines.size() == 1 && lines.first().isEmpty()) lines.clear();
  return lines;
}

// Merges only the foreground into the range, keeping the characters' other formatting.
void WordPracticePage::ColourRange(QTextEdit* box, int from, int to, const QColor& colour) {
  QTextCursor cursor(box->document());
  cursor.setPosition(from);
  cursor.setPosition(to, QTextCursor::KeepAnchor);
  QTextCharFormat format;
  format.setForeground(colour);
  cursor.mergeCharFormat(format);
}

void WordPracticePage::ResetFormats() {
  for (QTextEdit* box : {wordBox_, answerBox_}) {
    const bool wasSetting = settingAnswer_;
    settingAnswer_ = true;  // formats are no typing
    // characterCount includes the closing paragraph separator, so minus one covers exactly the
    // text. The flag is restored, not cleared, in case a caller had already set it.
    ColourRange(box, 0, box->document()->characterCount() - 1, kText);
    settingAnswer_ = wasSetting;
  }
}

void WordPracticePage::MarkAnswerLine(int line, bool right) {
  // A line past the end gives an invalid block, and nothing is coloured.
  const QTextBlock block = answerBox_->document()->findBlockByNumber(line);
  if (!block.isValid()) return;
  settingAnswer_ = true;
  // block.length counts the line's separator; minus one colours only its characters.
  ColourRange(answerBox_, block.position(), block.position() + block.length() - 1, right ? kRight : kWrong);
  settingAnswer_ = false;
}

void WordPracticePage::ShowInWordBox(const QString& text) {
  // Earlier green marks go first, so only the latest text shows.
  ColourRange(wordBox_, 0, wordBox_->document()->characterCount() - 1, kText);
  if (text.isEmpty()) return;
  const QString all = wordBox_->toPlainText();
  // Each search starts after the end of the last match, so matches never overlap: "aa" in "aaaa"
  // is marked at 0 and at 2.
  for (qsizetype at = all.indexOf(text); at >= 0; at = all.indexOf(text, at + text.size()))
    ColourRange(wordBox_, int(at), int(at + text.size()), kRight);
}

void WordPracticePage::SelectAnswerCharacter(int position) {
  QTextCursor cursor(answerBox_->document());
  const int last = answerBox_->document()->characterCount() - 1;
  // last is the text length, and one character must follow the position: for "ab", positions 0 and
  // 1 select, while 2 or any negative does nothing.
  if (position < 0 || position >= last) return;
  cursor.setPosition(position);
  cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
  answerBox_->setTextCursor(cursor);
}

void WordPracticePage::FocusAnswer() { answerBox_->setFocus(); }

void WordPracticePage::MoveAnswerCaretToStart() {
  QTextCursor cursor = answerBox_->textCursor();
  cursor.setPosition(0);
  answerBox_->setTextCursor(cursor);
}

// The word reading runs from its list to its stop, which clears the boxes.
void WordPracticePage::ShowReadingList(const QString& text) {
  // hint_ itself is kept for ClearReadingBoxes to show again.
  SetPlaceholder(false);
  ShowScore({});
  wordBox_->setPlainText(text);
  highlightStart_ = highlightEnd_ = 0;
  wordBox_->verticalScrollBar()->setValue(0);
}

void WordPracticePage::HighlightReadingWord(const QString& word, int index) {
  if (highlightEnd_ > highlightStart_) ColourRange(wordBox_, highlightStart_, highlightEnd_, kText);
  // The word on its own numbered line, not inside another word.
  const QString line = QStringLiteral("%1: ").arg(index + 1) + word;
  const QString all = wordBox_->toPlainText();
  qsizetype at = all.indexOf(line);
  while (at > 0 && all[at - 1] != u'\n') at = all.indexOf(line, at + 1);
  // A word not on the list leaves nothing highlighted.
  if (at < 0) {
    highlightStart_ = highlightEnd_ = 0;
    return;
  }
  // The span leaves out the "n: " prefix: the line "3: cat" at 8 gives start 11 and end 14.
  highlightStart_ = int(at + line.size() - word.size());
  highlightEnd_ = int(at + line.size());
  ColourRange(wordBox_, highlightStart_, highlightEnd_, kWarning);
  // From the seventh word on, each new word scrolls the box down one line.
  if (index >= 6) {
    QScrollBar* bar = wordBox_->verticalScrollBar();
    bar->setValue(bar->value() + wordBox_->fontMetrics().lineSpacing());
  }
}

void WordPracticePage::ResetReadingHighlight() {
  if (highlightEnd_ > highlightStart_) ColourRange(wordBox_, highlightStart_, highlightEnd_, kText);
  highlightStart_ = highlightEnd_ = 0;
  wordBox_->verticalScrollBar()->setValue(0);
}

// Plain lines take the box's own format, never the colour of a judgement
// before them.
void WordPracticePage::AppendResult(const QString& text) {
  settingAnswer_ = true;
  QTextCursor cursor(answerBox_->document());
  cursor.movePosition(QTextCursor::End);
  // The empty format keeps the new text from taking over the colour left at the end by a
  // judgement.
  cursor.insertText(text, QTextCharFormat());
  settingAnswer_ = false;
  answerBox_->verticalScrollBar()->setValue(answerBox_->verticalScrollBar()->maximum());
}

void WordPracticePage::AppendJudgement(const QString& html) {
  settingAnswer_ = true;
  QTextCursor cursor(answerBox_->document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertHtml(html);
  // The newline in the empty format ends the judgement's line, so later text does not carry on its
  // colour.
  cursor.insertText(QStringLiteral("\n"), QTextCharFormat());
  settingAnswer_ = false;
  answerBox_->verticalScrollBar()->setValue(answerBox_->verticalScrollBar()->maximum());
}

void WordPracticePage::ShowModelButton(bool shown) {
  model_->setVisible(shown);
  LayOut();
}

void WordPracticePage::ClearReadingBoxes() {
  settingAnswer_ = true;
  // clear also emits textChanged, so it is guarded like the page's other edits.
  answerBox_->clear();
  settingAnswer_ = false;
  wordBox_->clear();
  highlightStart_ = highlightEnd_ = 0;
  model_->hide();
  SetPlaceholder(true);
}

}  // namespace qm
