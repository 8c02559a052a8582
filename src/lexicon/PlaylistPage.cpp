/*
 * Shows a tree of stored texts beside the word window, inside a splitter. A click stores the item
 * in clicked_ and restarts a single-shot 200 ms timer, whose timeout calls LoadItem. LoadItem gets
 * the text through PlaylistItemText and WordWindowText. The first click on a first-level name
 * fills in its entries from the stores.
 */
#include "lexicon/PlaylistPage.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QSplitter>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include "lexicon/UserStores.h"

namespace qm {

PlaylistPage::PlaylistPage(UserStores& stores, QWidget* parent) : QWidget(parent), stores_(stores) {
  setObjectName(QStringLiteral("playlistPage"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  layout->addWidget(splitter);
  tree_ = new QTreeWidget(splitter);
  tree_->setObjectName(QStringLiteral("playlistTree"));
  tree_->setHeaderHidden(true);
  wordText_ = new QTextEdit(splitter);
  wordText_->setObjectName(QStringLiteral("wordText"));
  wordText_->setAcceptRichText(false);
  wordText_->setPlaceholderText(QStringLiteral("每行一个单词或词组。可以从左边选择词库，也可以直接输入或粘贴。"));
  QFont font = wordText_->font();
  font.setPointSizeF(15);
  wordText_->setFont(font);
  wordText_->document()->setDocumentMargin(10);
  splitter->addWidget(tree_);
  splitter->addWidget(wordText_);
  splitter->setStretchFactor(1, 2);
  splitter->setSizes({260, 640});

  loadTimer_ = new QTimer(this);
  loadTimer_->setSingleShot(true);
  loadTimer_->setInterval(200);
  // The timer restarts on every click, so of several quick clicks only the last item is loaded.
  connect(loadTimer_, &QTimer::timeout, this, [this] { LoadItem(clicked_); });
  connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    // A first-level name shows its entries the first time it is clicked.
    if (!item->parent() && item->childCount() == 0) {
      for (const QString& name : stores_.ListGroupEntries(item->text(0))) new QTreeWidgetItem(item, {name});
      item->setExpanded(true);
      // When the fill found entries, the item is now a group heading and the click ends. When it
      // found none, the item loads as a plain entry.
      if (item->childCount() > 0) return;
    } else if (IsGroupHeading(item)) {
      item->setExpanded(!item->isExpanded());
    }
    // A group's heading only opens and closes: it names no list, and
    // loading it would empty the pupil's unsaved words.
    if (IsGroupHeading(item)) return;
    clicked_ = item;
    loadTimer_->start();
  });
  RebuildTree();
}

void PlaylistPage::RebuildTree() {
  // Cleared before clear() deletes the items, so a timeout that is still pending reaches LoadItem
  // with null and does nothing.
  clicked_ = nullptr;
  tree_->clear();
  for (const QString& name : PlaylistTopLevelItems(stores_)) tree_->addTopLevelItem(new QTreeWidgetItem({name}));
}

void PlaylistPage::SelectItemWithoutLoading(QTreeWidgetItem* item) {
  if (!item) return;
  tree_->setCurrentItem(item);
  selectedItemName_ = item->text(0).trimmed();
}

bool PlaylistPage::IsGroupHeading(const QTreeWidgetItem* item) { return !item->parent() && item->childCount() > 0; }

void PlaylistPage::LoadItem(QTreeWidgetItem* item) {
  if (!item || IsGroupHeading(item)) return;
  selectedItemName_ = item->text(0).trimmed();
  // A first-level item passes an empty group, which PlaylistItemText reads as a plain entry name.
  const QString group = item->parent() ? item->parent()->text(0).trimmed() : QString();
  const QString loaded = PlaylistItemText(stores_, group, selectedItemName_);
  // Replaced as one edit of the document, not a new document: Ctrl+Z brings
  // back the words the pupil had before.
  QTextCursor all(wordText_->document());
  all.beginEditBlock();
  all.select(QTextCursor::Document);
  all.insertText(WordWindowText(wordText_->toPlainText(), loaded, appendMode_));
  all.endEditBlock();
  // After the text is replaced, the view goes back to the top.
  wordText_->verticalScrollBar()->setValue(0);
}

}  // namespace qm
