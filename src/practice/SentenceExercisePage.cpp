/*
 * Builds the page's three read-only text boxes and a hidden video widget, and implements
 * SentencePaneView by editing those boxes directly through QTextCursor ranges. All three boxes
 * share one default character format (the pane's text colour and the page font), which every
 * clear, restore and plain append writes back so that later text never inherits a colour. The page
 * filters mouse events on each box's viewport: any left press moves focus to the sentence box, and
 * a press inside the sentence box reports the line under it through sentencePressed. Geometry
 * comes from LayOutSentencePane on each resize, and the 示范 button is then placed over the result
 * box.
 */
#include "practice/SentenceExercisePage.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace qm {
namespace {

// A pane box: read-only, its text 5 pixels in from the left edge, no
// context menu.
class PaneBox final : public QTextEdit {
 public:
  explicit PaneBox(QWidget* parent) : QTextEdit(parent) {
    setReadOnly(true);
    setContextMenuPolicy(Qt::NoContextMenu);
    setViewportMargins(5, 0, 0, 0);
    setFrameShape(QFrame::NoFrame);
  }
};

// Both ends are clamped to 0 … characterCount−1, because the document counts a final paragraph
// separator that no cursor position lies past. Example: 20 characters of text give characterCount
// 21, so last is 20 and a range 15..40 becomes 15..20. An empty box clamps both ends to 0 and
// selects nothing.
QTextCursor RangeCursor(QTextEdit* box, int start, int end) {
  QTextCursor cursor(box->document());
  const int last = qMax(0, box->document()->characterCount() - 1);
  cursor.setPosition(qBound(0, start, last));
  cursor.setPosition(qBound(0, end, last), QTextCursor::KeepAnchor);
  return cursor;
}

}  // namespace

SentenceExercisePage::SentenceExercisePage(const QString& fontFace, double layoutScaleY, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("sentenceExercisePage"));
  QFont font(fontFace);
  // 350 twips are 17.5 points, multiplied by the scale; a scale of 0 or below counts as 1.
  // Example: a scale of 0.8 gives 14 points.
  font.setPointSizeF(350.0 / 20.0 * (layoutScaleY > 0 ? layoutScaleY : 1.0));  // 350 twips
  // default_ has to be complete before MakeBox runs, since each box takes it as its current
  // character format.
  default_.setForeground(QColor::fromRgb(kPaneText));
  default_.setFont(font);
  result_ = MakeBox(QStringLiteral("resultBox"), font);
  sentence_ = MakeBox(QStringLiteral("sentenceBox"), font);
  line_ = MakeBox(QStringLiteral("lineBox"), font);
  video_ = new QWidget(this);
  video_->setObjectName(QStringLiteral("videoWindow"));
  video_->hide();
  model_ = new QPushButton(QStringLiteral("示范"), this);
  model_->setObjectName(QStringLiteral("sentenceModelButton"));
  model_->setFocusPolicy(Qt::NoFocus);
  model_->hide();
  // An unset modelPressed makes the click do nothing.
  connect(model_, &QPushButton::clicked, this, [this] {
    if (modelPressed) modelPressed();
  });
}

// HighlightedText is given the plain text colour so that selected text keeps the pane's look. The
// filter goes on the viewport because a QTextEdit receives its mouse presses there, not on itself.
QTextEdit* SentenceExercisePage::MakeBox(const QString& name, const QFont& font) {
  auto* box = new PaneBox(this);
  box->setObjectName(name);
  QPalette palette = box->palette();
  palette.setColor(QPalette::Base, QColor::fromRgb(kPaneBackground));
  palette.setColor(QPalette::Text, QColor::fromRgb(kPaneText));
  palette.setColor(QPalette::HighlightedText, QColor::fromRgb(kPaneText));
  palette.setColor(QPalette::PlaceholderText, QColor(0xB4, 0xB4, 0xB4));
  box->setPalette(palette);
  box->setFont(font);
  box->setCurrentCharFormat(default_);
  box->viewport()->installEventFilter(this);
  return box;
}

void SentenceExercisePage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const SentencePaneLayout layout = LayOutSentencePane(width(), height());
  result_->setGeometry(layout.result);
  sentence_->setGeometry(layout.sentence);
  line_->setGeometry(layout.line);
  PlaceModelButton();
}

// In the result box's lower right corner, clear of its scroll bar.
void SentenceExercisePage::PlaceModelButton() {
  const QRect box = result_->geometry();
  const QSize size = model_->sizeHint();
  // The button sits 24 pixels in from the right edge (clear of the scroll bar) and 8 above the
  // bottom, but never starts left of or above the box. Example: a box spanning x 0 to 399 with an
  // 80-pixel-wide hint puts the button at x 295.
  model_->setGeometry(qMax(box.left(), box.right() - size.width() - 24), qMax(box.top(), box.bottom() - size.height() - 8),
                      size.width(), size.height());
  model_->raise();
}

void SentenceExercisePage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // An unset idleHint leaves the hint empty, so no placeholder appears.
  hint_ = idleHint ? idleHint() : QString();
  ShowHintIfEmpty();
}

void SentenceExercisePage::ShowHintIfEmpty() {
  // The placeholder is cleared while the box holds text and put back only through this call once
  // it is empty again.
  sentence_->setPlaceholderText(sentence_->document()->isEmpty() ? hint_ : QString());
}

void SentenceExercisePage::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) sentence_->setFocus();
  QWidget::mousePressEvent(event);
}

// The page filters all three viewports, so a left press in any box focuses the sentence box, but
// only a press in the sentence box is reported. cursorForPosition maps the press to the nearest
// text position, and its block is one sentence line, because ListSentences ends each sentence with
// a newline. Presses are not consumed, so the box still handles them.
bool SentenceExercisePage::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    auto* press = static_cast<QMouseEvent*>(event);
    if (press->button() == Qt::LeftButton) {
      sentence_->setFocus();
      if (watched == sentence_->viewport() && sentencePressed) {
        const QTextBlock block = sentence_->cursorForPosition(press->position().toPoint()).block();
        if (block.isValid()) sentencePressed(block.text());
      }
    }
  }
  // Right-button releases open nothing.
  if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
    return true;
  return QWidget::eventFilter(watched, event);
}

QString SentenceExercisePage::SentenceBoxText() const { return sentence_->toPlainText(); }

// The format is reset before inserting, because insertPlainText uses the current character format.
// Moving the cursor to the start shows the top of the list.
void SentenceExercisePage::SetSentenceBoxText(const QString& text) {
  sentence_->clear();
  sentence_->setCurrentCharFormat(default_);
  sentence_->insertPlainText(text);
  sentence_->moveCursor(QTextCursor::Start);
  ShowHintIfEmpty();
}

void SentenceExercisePage::RestoreSentenceRange(int start, int end) {
  RangeCursor(sentence_, start, end).setCharFormat(default_);
}

// mergeCharFormat changes only the foreground, so the font and size of the range stay.
void SentenceExercisePage::ColourSentenceRange(int start, int end, quint32 colour) {
  QTextCursor cursor = RangeCursor(sentence_, start, end);
  QTextCharFormat format;
  format.setForeground(QColor::fromRgb(colour));
  cursor.mergeCharFormat(format);
  // The cursor stays at the line's start; a selection would hide its colour.
  cursor.setPosition(cursor.selectionStart());
  sentence_->setTextCursor(cursor);
}

// The distance is measured between the tops of the first two blocks; fewer than two blocks give 0.
int SentenceExercisePage::SentenceLineHeight() const {
  const QTextDocument* document = sentence_->document();
  if (document->blockCount() < 2) return 0;
  QAbstractTextDocumentLayout* layout = document->documentLayout();
  const qreal first = layout->blockBoundingRect(document->firstBlock()).top();
  const qreal second = layout->blockBoundingRect(document->firstBlock().next()).top();
  return int(second - first);
}

int SentenceExercisePage::SentenceClientHeight() const { return sentence_->viewport()->height(); }

// cursorRect is relative to the viewport, so the value drops as the box scrolls down and goes
// negative once the character is above the visible area.
int SentenceExercisePage::SentenceCharacterTop(int position) const {
  return sentence_->cursorRect(RangeCursor(sentence_, position, position)).top();
}

// QTextEdit's scroll bar counts pixels, so lines are converted at the line height, or at 10 pixels
// when it is 0. Example: 3 lines of 24 pixels move the bar by 72.
void SentenceExercisePage::ScrollSentenceBox(int lines) {
  const int height = SentenceLineHeight() > 0 ? SentenceLineHeight() : 10;
  QScrollBar* bar = sentence_->verticalScrollBar();
  bar->setValue(bar->value() + lines * height);
}

void SentenceExercisePage::ScrollSentenceBoxToTop() { sentence_->verticalScrollBar()->setValue(0); }

void SentenceExercisePage::SetLineBoxText(const QString& text) {
  line_->clear();
  line_->setCurrentCharFormat(default_);
  line_->insertPlainText(text);
}

// The cursor ends at selectionEnd, which is n after clamping to the box's text.
void SentenceExercisePage::ColourLineBoxStart(int n, quint32 text, quint32 background) {
  QTextCursor cursor = RangeCursor(line_, 0, n);
  QTextCharFormat format;
  format.setForeground(QColor::fromRgb(text));
  format.setBackground(QColor::fromRgb(background));
  cursor.mergeCharFormat(format);
  cursor.setPosition(cursor.selectionEnd());
  line_->setTextCursor(cursor);
}

void SentenceExercisePage::AppendResult(const QList<ResultRun>& runs) {
  QTextCursor cursor(result_->document());
  cursor.movePosition(QTextCursor::End);
  for (const ResultRun& run : runs) {
    // Each run starts again from default_, so bold and the highlight colour never carry over to
    // the next run.
    QTextCharFormat format = default_;
    if (run.emphasised) {
      format.setFontWeight(QFont::Bold);
      format.setForeground(QColor::fromRgb(kPaneHighlight));
    }
    cursor.insertText(run.text, format);
  }
  result_->setTextCursor(cursor);
  result_->ensureCursorVisible();
}

void SentenceExercisePage::AppendResultHtml(const QString& html) {
  QTextCursor cursor(result_->document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertHtml(html);
  // insertHtml may leave the cursor in the HTML's last format, so the newline is inserted in
  // default_ to make later text start plain.
  cursor.insertText(QStringLiteral("\n"), default_);
  result_->setTextCursor(cursor);
  result_->ensureCursorVisible();
}

void SentenceExercisePage::ShowModelButton(bool shown) {
  model_->setVisible(shown);
  PlaceModelButton();
}

// Each box gets default_ back after clearing, so text inserted afterwards carries no colour left
// from the cleared contents.
void SentenceExercisePage::ClearBoxes() {
  for (QTextEdit* box : {sentence_, line_, result_}) {
    box->clear();
    box->setCurrentCharFormat(default_);
  }
  ShowHintIfEmpty();
}

}  // namespace qm
