/*
 * Builds the 学习 page: a table of numbered words on the left, and on the right a vertical splitter
 * of the information, examples and sentence-vocabulary panes above a picture. Clicks are handed on
 * through the rowClicked and exampleClicked callbacks, and nothing happens while a callback is
 * unset. The example pane is set as plain text, and formats are then applied over character ranges
 * from ExamplePaneText. Its links become "sentence:N" anchors. HighlightExample finds sentences
 * through the pane_ copy kept by SetExamplePane, so it must come after that call.
 */
#include "study/WordListPage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QPainter>
#include <QSplitter>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QUrl>

namespace qm {
namespace {

QTextBrowser* Pane(const QString& name, QWidget* parent) {
  auto* pane = new QTextBrowser(parent);
  pane->setObjectName(name);
  // With links not followed, a click only emits anchorClicked, which the sentence links rely on.
  pane->setOpenLinks(false);
  pane->document()->setDocumentMargin(10);
  QFont font = pane->font();
  font.setPointSizeF(14);
  pane->setFont(font);
  return pane;
}

}  // namespace

// The picture read from its file when it is shown (the same file holds the
// next entry's picture later), drawn centred on white at up to 96 % of the
// view, keeping its proportions; never larger than the picture itself.
class WordListPage::PictureView final : public QWidget {
 public:
  explicit PictureView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("wordPicture"));
    setMinimumSize(80, 80);
  }

  void Show(const QString& path) {
    // The file is read on each Show because it is reused; an empty path or an unreadable file
    // gives a null image, and the view stays white.
    image_ = path.isEmpty() ? QImage() : QImageReader(path).read();
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (image_.isNull()) return;
    // Example: a 500×400 view gives a room of 480×384. A 1000×500 picture is bounded to 480×384
    // and scaled to 480×240, then drawn at (10, 80). A 200×100 picture stays 200×100, never
    // enlarged. expandedTo keeps the size at least 1×1 in a tiny view.
    const QSize room(width() * 96 / 100, height() * 96 / 100);
    const QSize size = image_.size().boundedTo(room).expandedTo(QSize(1, 1));
    const QSize drawn = image_.size().scaled(size, Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - drawn.width()) / 2, (height() - drawn.height()) / 2), drawn);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image_);
  }

 private:
  QImage image_;
};

WordListPage::WordListPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("wordListPage"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* split = new QSplitter(Qt::Horizontal, this);
  layout->addWidget(split);

  // Starts with no rows; SetRows fills it.
  list_ = new QTableWidget(0, 2, split);
  list_->setObjectName(QStringLiteral("wordList"));
  list_->setHorizontalHeaderLabels({QStringLiteral("序号"), QStringLiteral("单词")});
  list_->verticalHeader()->hide();
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->horizontalHeader()->setStretchLastSection(true);
  list_->setColumnWidth(0, 56);
  QFont font = list_->font();
  font.setPointSizeF(14);
  list_->setFont(font);
  // Only the row is passed on, so a click on either column selects the same entry.
  connect(list_, &QTableWidget::cellClicked, this, [this](int row, int) {
    if (rowClicked) rowClicked(row);
  });

  auto* right = new QSplitter(Qt::Vertical, split);
  info_ = Pane(QStringLiteral("wordInfo"), right);
  examples_ = Pane(QStringLiteral("wordExamples"), right);
  vocabulary_ = Pane(QStringLiteral("sentenceVocabulary"), right);
  picture_ = new PictureView(right);
  connect(examples_, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
    // Links are "sentence:N".
    if (exampleClicked && link.scheme() == QLatin1String("sentence")) exampleClicked(link.path().toInt());
  });
  // Indices follow creation order: info 2, examples 3, vocabulary 1, picture 2.
  right->setStretchFactor(0, 2);
  right->setStretchFactor(1, 3);
  right->setStretchFactor(2, 1);
  right->setStretchFactor(3, 2);
  split->setStretchFactor(0, 1);
  split->setStretchFactor(1, 3);
  // The starting widths match the 1:3 stretch.
  split->setSizes({260, 780});
}

void WordListPage::SetRows(const QStringList& entries) {
  // The selection is cleared first so no stale row stays selected after the rows change;
  // setRowCount drops any rows beyond the new count.
  list_->clearSelection();
  list_->setRowCount(static_cast<int>(entries.size()));
  for (int row = 0; row < entries.size(); ++row) {
    // Numbers are 1-based: entries [a, b] give rows "1 a" and "2 b".
    auto* number = new QTableWidgetItem(QString::number(row + 1));
    number->setTextAlignment(Qt::AlignCenter);
    list_->setItem(row, 0, number);
    list_->setItem(row, 1, new QTableWidgetItem(entries[row]));
  }
}

void WordListPage::SetListTitle(const QString& title) {
  list_->setHorizontalHeaderItem(1, new QTableWidgetItem(title));
}

void WordListPage::SelectRow(int row) {
  // Out-of-range rows, negatives included, are ignored.
  if (row < 0 || row >= list_->rowCount()) return;
  list_->selectRow(row);
  list_->scrollToItem(list_->item(row, 1));
}

// Only the information and example panes are cleared; the vocabulary pane and the picture keep
// their content.
void WordListPage::ClearPanes() {
  info_->clear();
  examples_->clear();
}

void WordListPage::SetInfoText(const QString& text) { info_->setPlainText(text); }

void WordListPage::SetExamplePane(const ExamplePaneText& pane) {
  pane_ = pane;
  // setPlainText discards the earlier block backgrounds, so there is no highlighted sentence any
  // more.
  highlighted_ = -1;
  examples_->setPlainText(pane.text);
  QTextCharFormat highlight;
  highlight.setForeground(QColor(0x00, 0xCD, 0x00));
  highlight.setFontWeight(QFont::Bold);
  // Ranges are character positions in pane.text. Links are merged after the highlights, so a range
  // in both takes the link's colour and underline and keeps the bold weight.
  for (const TextRange& range : pane.highlights) {
    QTextCursor cursor(examples_->document());
    cursor.setPosition(range.start);
    cursor.setPosition(range.end, QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(highlight);
  }
  for (const ExampleLink& link : pane.links) {
    QTextCursor cursor(examples_->document());
    cursor.setPosition(link.range.start);
    cursor.setPosition(link.range.end, QTextCursor::KeepAnchor);
    QTextCharFormat anchor;
    anchor.setAnchor(true);
    anchor.setAnchorHref(QStringLiteral("sentence:%1").arg(link.sentence));
    anchor.setForeground(QColor(0xFF, 0x99, 0x12));
    anchor.setFontUnderline(true);
    cursor.mergeCharFormat(anchor);
  }
}

void WordListPage::HighlightExample(int sentence) {
  // The sentence being read gets a soft background; the one before loses it.
  const auto lineOf = [this](int n) -> QTextBlock {
    // An index of -1, or one outside the links, gives an invalid block, which the loop skips.
    if (n < 0 || n >= pane_.links.size()) return {};
    return examples_->document()->findBlock(pane_.links[n].range.start);
  };
  // The previous line is cleared first and the new one then set, so the sentence keeps its
  // background even when it is the same as the previous one.
  for (int n : {highlighted_, sentence}) {
    const QTextBlock block = lineOf(n);
    if (!block.isValid()) continue;
    QTextCursor cursor(block);
    QTextBlockFormat format = cursor.blockFormat();
    if (n == sentence)
      format.setBackground(QColor(0x3C, 0x5A, 0x3C));
    else
      format.clearBackground();
    cursor.setBlockFormat(format);
  }
  highlighted_ = sentence;
}

void WordListPage::ScrollExamples(int lines) {
  QScrollBar* bar = examples_->verticalScrollBar();
  // A negative count scrolls up; the scroll bar keeps the value within its range.
  bar->setValue(bar->value() + lines * examples_->fontMetrics().lineSpacing());
}

void WordListPage::ScrollExamplesToTop() { examples_->verticalScrollBar()->setValue(0); }

void WordListPage::SetVocabularyText(const QString& text) { vocabulary_->setPlainText(text); }

QWidget* WordListPage::picture() const { return picture_; }

void WordListPage::ShowPicture(const QString& imagePath) { picture_->Show(imagePath); }

}  // namespace qm
